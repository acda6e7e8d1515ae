// The screen-saver front on Linux: a hack for the X screen-saver daemon. It
// draws the program's effect with the host's surface and frame step on the
// window its command line names (the daemon's, the root window, or one given
// by number) or in a window of its own, at that window's current size, until
// SIGTERM or SIGINT, or until the window goes away: exit code 0 and nothing
// said either way. Frames come at most once per refresh of the screen and 60
// times a second (fewer with --max-fps). It never grabs the keyboard or the
// pointer and always talks to the X server, whatever Wayland compositor may
// also run.
//
// With --overlay or --background the same hack draws on the layers of a
// Wayland desktop instead, and never talks to an X server (layer_saver.h);
// --end-overlay ends the session's overlay (layer_saver_lock.h).
#include <csignal>
#include <cstring>

#include "effects/catalogue.h"
#include "host/frame_step.h"
#include "host/host.h"
#include "host/linux/saver/x11_saver_surface.h"
#include "savers/frame_pace.h"
#include "savers/frame_rate_text.h"
#include "savers/hack_command_line.h"
#include "savers/layer_saver.h"
#include "savers/layer_saver_lock.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;

void request_stop(int) { stop_requested = 1; }

SaverSurface surface_named_by(const HackOptions& options) {
    switch (options.target) {
        case HackOptions::given_window: return saver_surface_on_x11_window(options.window_id);
        case HackOptions::root_window: return saver_surface_on_x11_root_window();
        case HackOptions::own_window: break;
    }
    return saver_surface_in_own_x11_window(SAVER_NAME);
}

}  // namespace

int main(int argc, char** argv) {
    const char* effect_name = std::strchr(SAVER_NAME, '-') + 1;
    const HackOptions options = read_hack_command_line(argc, argv, SAVER_NAME, effect_name);
    struct sigaction stop = {};
    stop.sa_handler = request_stop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    if (options.target == HackOptions::end_wayland_overlay) return end_session_overlay(SAVER_NAME);
    if (options.target == HackOptions::wayland_overlay ||
        options.target == HackOptions::wayland_background)
        return run_layer_saver(options, SAVER_RECORD, stop_requested);

    const SaverSurface target = surface_named_by(options);
    const DisplaySurface surface = attach_rendering_context(target.window);
    saver_surface_swap_once_per_refresh(target);
    const ShaderProgram shader = build_shader_program(SAVER_RECORD.source_text);
    EffectClock clock = start_frames(shader);

    FrameRateText frame_rate;
    FramePace pace = start_frame_pace(options.delay_microseconds, options.max_fps);
    for (;;) {
        saver_pump_events();
        // Closing the window of its own asks the hack to stop, as SIGTERM does.
        if (stop_requested || saver_surface_ended(target)) break;
        // The host's frame step into the window at its size now, which the
        // daemon or the window manager may have changed since the frame
        // before, with the rate drawn into the frame before the swap.
        const RECT size = saver_surface_size(target);
        render_frame_into(shader, size);
        send_next_effect_time(shader, clock, SAVER_RECORD.speed_factor);
        if (options.show_fps) count_and_draw_frame_rate(frame_rate, size, shader.program);
        SwapBuffers(surface.device_context);
        wait_for_next_frame(pace);
    }

    release_shader_program(shader);
    return 0;
}
