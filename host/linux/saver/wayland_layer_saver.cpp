#include "wayland_layer_saver.h"

#include <algorithm>
#include <list>

#include "failure_exit.h"
#include "monotonic_clock.h"
#include "platform_choice.h"
#include "wayland_layer_surface.h"
#include "wayland_platform.h"
#include "wayland_session.h"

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

// How soon the overlay asks for the keyboard again once it has lost it, and
// how often after that until it has it: a person's next key comes later.
constexpr double keyboard_claim_seconds = 0.1;

struct LayerSaver {
    WaylandLayer layer;
    WaylandLayerDrawing drawing;
    std::list<WaylandLayerSurface> surfaces;  // listeners hold their addresses
    std::vector<unsigned> gone;               // the numbers let go of in the last wait
    // When the overlay last held the keyboard, or last asked for it.
    double keyboard_seen_or_claimed;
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

// Asks for the keyboard again, on the first surface shown, when the overlay
// has been without it for a while; with no surface shown there is nothing to
// give the focus to, and the next surface asks for it as it is made.
void keep_keyboard() {
    LayerSaver& layers = saver();
    const double now = monotonic_seconds();
    if (holds_keyboard(wayland_session().seat.keyboard)) {
        layers.keyboard_seen_or_claimed = now;
        return;
    }
    if (now - layers.keyboard_seen_or_claimed < keyboard_claim_seconds) return;
    for (WaylandLayerSurface& surface : layers.surfaces) {
        if (!surface.surface || !surface.shown) continue;
        wayland_claim_keyboard(surface);
        layers.keyboard_seen_or_claimed = now;
        return;
    }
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
    layers.keyboard_seen_or_claimed = monotonic_seconds();
    wayland_follow_outputs(session, {on_output_described, on_output_removed});
    // The surfaces' first configures.
    if (!wayland_round_trip(session, wayland_answer_seconds))
        wayland_fail("the Wayland compositor did not answer within 5 s");
}

void saver_wait_for_wayland_frames(double not_before_seconds, pollfd other) {
    const WaylandSeat& seat = wayland_session().seat;
    saver().gone.clear();
    // Never past not_before when it is near: a surface ready by then must
    // not wait on for the compositor's next word.
    const double until_then = not_before_seconds - monotonic_seconds();
    wayland_dispatch_until(
        [&] {
            return wayland_user_returned(seat) ||
                   (monotonic_seconds() >= not_before_seconds && any_ready());
        },
        until_then > 0 ? std::min(until_then, longest_wait_seconds) : longest_wait_seconds,
        other);
    forget_closed_surfaces();
    if (saver().layer == WaylandLayer::overlay) keep_keyboard();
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
