#pragma once

// Whether the system runs on battery, as UPower tells on the system bus
// (its OnBattery property), followed as it changes and as UPower comes and
// goes, also when it appears after the start. Everything is asked for
// without waiting on the bus: the answers come in as the watch is looked
// at. Without a system bus, or with no UPower on it, the system counts as
// on mains power, and nothing is said.
#include <poll.h>

struct BatteryWatch;

// Null when the system bus cannot be reached; on_battery(nullptr) is false.
BatteryWatch* start_battery_watch();

// Handles what the bus has sent since the last look, without waiting, and
// tells whether the system runs on battery now. A bus connection that fails
// later leaves the watch on mains power for good.
bool on_battery(BatteryWatch* watch);

// The bus's descriptor and the events to wait for on it (poll's), for a
// caller's wait to end as soon as the bus has something for the watch, and
// on_battery then to hear it at once; taken again before each wait, as the
// events change with what is still to be sent. A descriptor of -1 without a
// bus.
pollfd battery_watch_descriptor(BatteryWatch* watch);

void stop_battery_watch(BatteryWatch* watch);
