#include "savers/battery_watch.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char upower_name[] = "org.freedesktop.UPower";
constexpr char upower_path[] = "/org/freedesktop/UPower";
constexpr char properties_interface[] = "org.freedesktop.DBus.Properties";
constexpr char on_battery_property[] = "OnBattery";

// The changes of UPower's own properties, whoever sends them: UPower owns
// the name, and the arg0 match keeps other interfaces' changes out.
constexpr char property_changes[] =
    "type='signal',path='/org/freedesktop/UPower',"
    "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
    "arg0='org.freedesktop.UPower'";
// UPower starting, ending or starting again.
constexpr char owner_changes[] =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.freedesktop.UPower'";

}  // namespace

struct BatteryWatch {
    sd_bus* bus;
    bool on_battery;
};

namespace {

BatteryWatch& watch_of(void* data) { return *static_cast<BatteryWatch*>(data); }

int on_property_value(sd_bus_message* reply, void* data, sd_bus_error*) {
    // An error is no UPower (yet): the system counts as on mains power.
    int value = 0;
    if (!sd_bus_message_is_method_error(reply, nullptr) &&
        sd_bus_message_read(reply, "v", "b", &value) >= 0)
        watch_of(data).on_battery = value != 0;
    return 0;
}

void ask_for_on_battery(BatteryWatch& watch) {
    sd_bus_call_method_async(watch.bus, nullptr, upower_name, upower_path, properties_interface,
                             "Get", on_property_value, &watch, "ss", upower_name,
                             on_battery_property);
}

// PropertiesChanged: the interface, the changed values, the names of those
// changed without their values.
int on_properties_changed(sd_bus_message* message, void* data, sd_bus_error*) {
    BatteryWatch& watch = watch_of(data);
    if (sd_bus_message_skip(message, "s") < 0) return 0;
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return 0;
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* name = nullptr;
        int value = 0;
        if (sd_bus_message_read(message, "s", &name) < 0) return 0;
        if (std::strcmp(name, on_battery_property) == 0) {
            if (sd_bus_message_read(message, "v", "b", &value) < 0) return 0;
            watch.on_battery = value != 0;
        } else if (sd_bus_message_skip(message, "v") < 0) {
            return 0;
        }
        if (sd_bus_message_exit_container(message) < 0) return 0;
    }
    if (sd_bus_message_exit_container(message) < 0) return 0;
    char** invalidated = nullptr;
    if (sd_bus_message_read_strv(message, &invalidated) >= 0 && invalidated) {
        for (char** name = invalidated; *name; ++name)
            if (std::strcmp(*name, on_battery_property) == 0) ask_for_on_battery(watch);
        for (char** name = invalidated; *name; ++name) free(*name);
        free(invalidated);
    }
    return 0;
}

// A new owner is UPower (again): ask it. No owner is no UPower.
int on_owner_changed(sd_bus_message* message, void* data, sd_bus_error*) {
    BatteryWatch& watch = watch_of(data);
    const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &old_owner, &new_owner) < 0) return 0;
    if (new_owner && *new_owner)
        ask_for_on_battery(watch);
    else
        watch.on_battery = false;
    return 0;
}

}  // namespace

BatteryWatch* start_battery_watch() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0) return nullptr;
    auto* watch = new BatteryWatch{bus, false};
    // The matches first, then the question: a change between the two is
    // seen either way.
    if (sd_bus_add_match_async(bus, nullptr, property_changes, on_properties_changed, nullptr,
                               watch) < 0 ||
        sd_bus_add_match_async(bus, nullptr, owner_changes, on_owner_changed, nullptr, watch) < 0) {
        stop_battery_watch(watch);
        return nullptr;
    }
    ask_for_on_battery(*watch);
    return watch;
}

bool on_battery(BatteryWatch* watch) {
    if (!watch || !watch->bus) return false;
    int handled;
    while ((handled = sd_bus_process(watch->bus, nullptr)) > 0) {
    }
    if (handled < 0) {
        sd_bus_flush_close_unref(watch->bus);
        watch->bus = nullptr;
        watch->on_battery = false;
    }
    return watch->on_battery;
}

pollfd battery_watch_descriptor(BatteryWatch* watch) {
    if (!watch || !watch->bus) return {-1, 0, 0};
    const int events = sd_bus_get_events(watch->bus);
    if (events < 0) return {-1, 0, 0};
    return {sd_bus_get_fd(watch->bus), static_cast<short>(events), 0};
}

void stop_battery_watch(BatteryWatch* watch) {
    if (!watch) return;
    if (watch->bus) sd_bus_flush_close_unref(watch->bus);
    delete watch;
}
