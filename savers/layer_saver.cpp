#include "savers/layer_saver.h"

#include <map>
#include <optional>

#include "host/frame_step.h"
#include "host/linux/monotonic_clock.h"
#include "host/linux/wayland_layer_saver.h"
#include "savers/frame_rate_text.h"
#include "savers/layer_saver_lock.h"

int run_layer_saver(const HackOptions& options, const EffectRecord& record,
                    const volatile std::sig_atomic_t& stop_requested) {
    // An overlay already covers this session: it stays, and this one was
    // never needed.
    if (!take_layer_lock(options.target)) return 0;
    saver_surfaces_on_wayland_layer(options.target == HackOptions::wayland_overlay
                                        ? SaverLayer::overlay
                                        : SaverLayer::background);
    const double pause_seconds = static_cast<double>(options.delay_microseconds) / 1e6;
    // Built on the first surface ready, whose context all surfaces share;
    // the clock starts with the first round.
    std::optional<ShaderProgram> shader;
    EffectClock clock = {};
    std::map<unsigned, FrameRateText> frame_rates;  // each surface's own
    double next_round = 0.0;
    for (;;) {
        saver_wait_for_wayland_frames(next_round);
        if (stop_requested || saver_wayland_input_ended()) break;
        const std::vector<WaylandLayerSurface*> ready = saver_wayland_surfaces_ready();
        if (ready.empty() || monotonic_seconds() < next_round) continue;
        // Every surface of a round shows the same moment: the time sent
        // before the round, advanced once after it.
        for (WaylandLayerSurface* surface : ready) {
            const RECT size = saver_begin_wayland_frame(*surface);
            if (!shader) {
                shader = build_shader_program(record.source_text);
                clock = start_frames(*shader);
            }
            glViewport(0, 0, size.right, size.bottom);
            render_frame_at_sent_time(*shader, size);
            if (options.show_fps) {
                FrameRateText& rate = frame_rates[saver_wayland_surface_number(*surface)];
                count_and_draw_frame_rate(rate, size, shader->program);
            }
            saver_present_wayland_frame(*surface);
        }
        send_next_effect_time(*shader, clock, record.speed_factor);
        next_round = monotonic_seconds() + pause_seconds;
    }
    if (shader) release_shader_program(*shader);
    return 0;
}
