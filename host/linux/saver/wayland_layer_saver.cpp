#include "wayland_layer_saver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>

#include "failure_exit.h"
#include "monotonic_clock.h"
#include "platform_choice.h"
#include "wayland_layer_surface.h"
#include "wayland_platform.h"
#include "wayland_session.h"
#include "wayland_unplug_watch.h"

// After EGL's own header, which it needs.
#include <EGL/eglext.h>

namespace {

// The overlay reads every device of the seat for the user's return; the
// wallpaper reads nothing.
constexpr InputSubscription overlay_input = {false, false, true};
constexpr InputSubscription no_input = {false, false, false};

// A signal handled during a wait is seen by the saver when the wait ends:
// this long after at most, whatever the compositor sends.
constexpr double longest_wait_seconds = 0.1;

// How often the overlay asks for the keyboard again while it is without it:
// a compositor may give it back only on a later request. The first request
// goes at once.
constexpr double keyboard_claim_repeat_seconds = 0.1;

struct LayerSaver {
    WaylandLayer layer;
    WaylandLayerDrawing drawing;
    std::list<WaylandLayerSurface> surfaces;  // listeners hold their addresses
    std::vector<unsigned> gone;               // the numbers let go of in the last wait
    // Whether the overlay has asked for the keyboard since it last held it,
    // and when it last asked.
    bool keyboard_claimed;
    double keyboard_claimed_at;
    // The overlay's watch for outputs unplugged while a frame is drawn, and
    // what its thread and this one share: the surfaces (made, closed and let
    // go of only under the lock, with the events that do it handled under
    // it) and the keyboard's state.
    WaylandUnplugWatch* unplug_watch;
    std::mutex shared;
    std::atomic<bool> ending;  // the process is ending: the watch waits for nothing
};

LayerSaver& saver() {
    static LayerSaver saver = {};
    return saver;
}

void on_output_described(WaylandOutput& output) {
    LayerSaver& layers = saver();
    layers.surfaces.emplace_back();
    wayland_make_layer_surface(layers.surfaces.back(), layers.layer, output, layers.drawing);
}

// An output that goes away takes its surface with it.
void on_output_removed(WaylandOutput& output) {
    for (WaylandLayerSurface& surface : saver().surfaces)
        if (surface.output == &output) wayland_destroy_layer_surface(surface);
}

// Surfaces the compositor closed, or whose output went, are let go of here,
// outside their listeners.
void forget_closed_surfaces() {
    LayerSaver& layers = saver();
    layers.surfaces.remove_if([&layers](const WaylandLayerSurface& surface) {
        if (surface.surface) return false;
        layers.gone.push_back(surface.number);
        return true;
    });
}

// The overlay holds the keyboard when one of its surfaces has the focus, or
// when the seat has no keyboard to hold.
bool holds_keyboard(const WaylandKeyboard& keyboard) {
    if (!keyboard.keyboard) return true;
    const std::list<WaylandLayerSurface>& surfaces = saver().surfaces;
    return std::any_of(surfaces.begin(), surfaces.end(), [&](const WaylandLayerSurface& surface) {
        return surface.surface && surface.surface == keyboard.focus;
    });
}

// A surface to ask for the keyboard on: the first one shown. With none shown
// there is nothing to give the focus to, and the next surface asks for it as
// it is made.
WaylandLayerSurface* surface_to_claim_on() {
    for (WaylandLayerSurface& surface : saver().surfaces)
        if (surface.surface && surface.shown) return &surface;
    return nullptr;
}

// The overlay is without the keyboard and has not asked for it since it
// lost it, or not for a while.
bool keyboard_claim_due(double now) {
    const LayerSaver& layers = saver();
    if (layers.layer != WaylandLayer::overlay || holds_keyboard(wayland_session().seat.keyboard))
        return false;
    if (!surface_to_claim_on()) return false;
    return !layers.keyboard_claimed ||
           now - layers.keyboard_claimed_at >= keyboard_claim_repeat_seconds;
}

// Asks for the keyboard when it is due, and sends the request at once: a key
// typed before the compositor has it goes to the window under the overlay.
void keep_keyboard() {
    LayerSaver& layers = saver();
    const double now = monotonic_seconds();
    if (holds_keyboard(wayland_session().seat.keyboard)) {
        layers.keyboard_claimed = false;
        return;
    }
    if (!keyboard_claim_due(now)) return;
    // One surface asks: a request on every surface gave the keyboard back
    // no sooner on sway, and each is one more commit for the compositor to
    // handle before the key that follows.
    wayland_claim_keyboard(*surface_to_claim_on());
    wl_display_flush(wayland_session().display);
    layers.keyboard_claimed = true;
    layers.keyboard_claimed_at = now;
}

// The Wayland system as the programs have it, but with the line of a
// start-up that finds no compositor naming what the layers need of one: the
// layer shell, where the programs' windows need xdg-shell.
const LinuxPlatform& wayland_for_the_layers() {
    static const LinuxPlatform platform = [] {
        LinuxPlatform layers_platform = wayland_platform;
        layers_platform.unreachable = "no Wayland compositor with zwlr_layer_shell_v1 to connect to";
        return layers_platform;
    }();
    return platform;
}

// On the unplug watch's thread: the output of that global went. If the
// overlay's surface on it had the keyboard, and this thread has not heard of
// it yet (it is drawing), asks for the keyboard on another output's surface
// now rather than after the frame.
void on_global_removed(uint32_t name) {
    LayerSaver& layers = saver();
    // This thread may hold the lock only for a moment, so it never waits
    // for it blindly: the process may be ending with it held (a failure
    // met while handling events), and then waits for this thread.
    while (!layers.shared.try_lock()) {
        if (layers.ending) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::lock_guard<std::mutex> hold(layers.shared, std::adopt_lock);
    const wl_surface* focus = wayland_session().seat.keyboard.focus;
    bool focus_there = false;
    WaylandLayerSurface* other = nullptr;
    for (WaylandLayerSurface& surface : layers.surfaces) {
        if (!surface.surface || !surface.configured) continue;
        if (surface.output->name == name)
            focus_there = focus_there || surface.surface == focus;
        else if (!other)
            other = &surface;
    }
    if (!focus_there || !other) return;
    wayland_claim_keyboard(*other);
    wl_display_flush(wayland_session().display);
    layers.keyboard_claimed = true;
    layers.keyboard_claimed_at = monotonic_seconds();
}

void stop_unplug_watch() {
    saver().ending = true;
    stop_wayland_unplug_watch(saver().unplug_watch);
}

bool any_ready() {
    const std::list<WaylandLayerSurface>& surfaces = saver().surfaces;
    return std::any_of(surfaces.begin(), surfaces.end(), wayland_layer_surface_ready);
}

}  // namespace

void saver_surfaces_on_wayland_layer(SaverLayer layer) {
    LayerSaver& layers = saver();
    const bool overlay = layer == SaverLayer::overlay;
    layers.layer = overlay ? WaylandLayer::overlay : WaylandLayer::background;
    choose_linux_platform(wayland_for_the_layers(), overlay ? overlay_input : no_input);
    WaylandSession& session = wayland_session();
    if (!session.layer_shell)
        exit_with_failure("the Wayland compositor offers no layer shell (zwlr_layer_shell_v1)");
    // EGL before any surface is shown: should it fail, nothing was.
    layers.drawing.display = egl_display_of(EGL_PLATFORM_WAYLAND_KHR, session.display);
    // Each surface asks for the keyboard as it is made.
    layers.keyboard_claimed = true;
    layers.keyboard_claimed_at = monotonic_seconds();
    wayland_follow_outputs(session, {on_output_described, on_output_removed});
    // The surfaces' first configures.
    if (!wayland_round_trip(session, wayland_answer_seconds))
        wayland_fail("the Wayland compositor did not answer within 5 s");
    if (overlay) {
        layers.unplug_watch = start_wayland_unplug_watch(on_global_removed);
        // Before the surfaces and the connection go at the process's end.
        std::atexit(stop_unplug_watch);
    }
}

void saver_wait_for_wayland_frames(double not_before_seconds, pollfd other) {
    const WaylandSeat& seat = wayland_session().seat;
    const std::lock_guard<std::mutex> hold(saver().shared);
    saver().gone.clear();
    // Never past not_before when it is near: a surface ready by then must
    // not wait on for the compositor's next word.
    const double until_then = not_before_seconds - monotonic_seconds();
    wayland_dispatch_until(
        [&] {
            const double now = monotonic_seconds();
            return wayland_user_returned(seat) || keyboard_claim_due(now) ||
                   (now >= not_before_seconds && any_ready());
        },
        until_then > 0 ? std::min(until_then, longest_wait_seconds) : longest_wait_seconds,
        other);
    forget_closed_surfaces();
    if (saver().layer == WaylandLayer::overlay) keep_keyboard();
}

void saver_handle_wayland_events() {
    const std::lock_guard<std::mutex> hold(saver().shared);
    wayland_dispatch_pending();
    if (saver().layer == WaylandLayer::overlay) keep_keyboard();
}

bool saver_wayland_surface_open(const WaylandLayerSurface& surface) {
    return surface.surface != nullptr;
}

std::vector<WaylandLayerSurface*> saver_wayland_surfaces_ready() {
    std::vector<WaylandLayerSurface*> ready;
    for (WaylandLayerSurface& surface : saver().surfaces)
        if (wayland_layer_surface_ready(surface)) ready.push_back(&surface);
    return ready;
}

RECT saver_begin_wayland_frame(WaylandLayerSurface& surface) {
    wayland_begin_layer_frame(surface);
    return {0, 0, surface.pixel_width, surface.pixel_height};
}

void saver_present_wayland_frame(WaylandLayerSurface& surface) {
    wayland_present_layer_frame(surface);
}

unsigned saver_wayland_surface_number(const WaylandLayerSurface& surface) {
    return surface.number;
}

std::vector<unsigned> saver_wayland_surfaces_gone() { return saver().gone; }

bool saver_wayland_input_ended() { return wayland_user_returned(wayland_session().seat); }
