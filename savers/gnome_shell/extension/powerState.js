// Whether the computer runs on battery, from UPower's OnBattery on the
// system bus, and who wants to hear when it changes. Without UPower it is
// never on battery.

import Gio from 'gi://Gio';

export class PowerState {
    constructor() {
        this._proxy = null;
        this._listeners = new Map();
        this._cancellable = new Gio.Cancellable();
        Gio.DBusProxy.new_for_bus(Gio.BusType.SYSTEM, Gio.DBusProxyFlags.DO_NOT_AUTO_START, null,
            'org.freedesktop.UPower', '/org/freedesktop/UPower', 'org.freedesktop.UPower',
            this._cancellable, (source, result) => {
                try {
                    this._proxy = Gio.DBusProxy.new_for_bus_finish(result);
                } catch (error) {
                    if (!error.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED))
                        console.warn(`plasma: no power state: ${error.message}`);
                    return;
                }
                this._proxy.connectObject('g-properties-changed', () => this._changed(), this);
                this._changed();
            });
    }

    get onBattery() {
        return this._proxy?.get_cached_property('OnBattery')?.unpack() ?? false;
    }

    connectChanged(callback, owner) {
        this._listeners.set(owner, callback);
    }

    disconnectChanged(owner) {
        this._listeners.delete(owner);
    }

    _changed() {
        this._listeners.forEach(callback => callback());
    }

    destroy() {
        this._cancellable.cancel();
        this._proxy?.disconnectObject(this);
        this._proxy = null;
        this._listeners.clear();
    }
}
