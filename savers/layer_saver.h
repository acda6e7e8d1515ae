#pragma once

// The hack on the layers of a Wayland desktop (--overlay, --background): the
// effect drawn on every output through the layer's Wayland way in
// (host/linux/wayland_layer_saver.h) with the host's frame step for several
// surfaces, one effect clock for all of them.
#include <csignal>

#include "effects/effect_record.h"
#include "savers/hack_command_line.h"

// Draws until stop_requested is set (by the hack's SIGTERM and SIGINT
// handlers) or, on the overlay, until the user is back; returns the exit
// code, 0. A start-up failure ends the process with one line and code 1.
int run_layer_saver(const HackOptions& options, const EffectRecord& record,
                    const volatile std::sig_atomic_t& stop_requested);
