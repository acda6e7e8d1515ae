#include "savers/layer_saver.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "host/frame_step.h"
#include "host/linux/monotonic_clock.h"
#include "host/linux/saver_surface.h"
#include "savers/battery_watch.h"
#include "savers/frame_cap.h"
#include "savers/frame_rate_text.h"

namespace {

// While paused, a wait that no surface's readiness ends: it ends at its
// longest, when the saver looks at the battery and its stop request again.
constexpr double no_frame_due = std::numeric_limits<double>::infinity();

// On battery only the surfaces that have never shown a frame are drawn (an
// output plugged in meanwhile): every output keeps a picture, and nothing
// else is drawn.
std::vector<WaylandLayerSurface*> without_a_frame(std::vector<WaylandLayerSurface*> surfaces,
                                                  const std::set<unsigned>& drawn) {
    surfaces.erase(std::remove_if(surfaces.begin(), surfaces.end(),
                                  [&drawn](const WaylandLayerSurface* surface) {
                                      return drawn.count(saver_wayland_surface_number(*surface));
                                  }),
                   surfaces.end());
    return surfaces;
}

}  // namespace

int run_layer_saver(const HackOptions& options, const EffectRecord& record,
                    const volatile std::sig_atomic_t& stop_requested) {
    const bool background = options.target == HackOptions::wayland_background;
    saver_surfaces_on_wayland_layer(background ? SaverLayer::background : SaverLayer::overlay);
    // Only the wallpaper pauses on battery: the overlay is there because
    // the user is away, and ends when they are back.
    BatteryWatch* battery = background && !options.run_on_battery ? start_battery_watch() : nullptr;
    const double pause_seconds = static_cast<double>(options.delay_microseconds) / 1e6;
    // Built on the first surface ready, whose context all surfaces share;
    // the clock starts with the first round.
    std::optional<ShaderProgram> shader;
    EffectClock clock = {};
    std::map<unsigned, FrameRateText> frame_rates;  // each surface's own
    std::set<unsigned> drawn;                       // surfaces with a frame on screen
    FrameCap cap = start_frame_cap(options.max_fps, 0, monotonic_seconds());
    double next_round = 0.0;
    bool paused = false;
    for (;;) {
        saver_wait_for_wayland_frames(paused ? no_frame_due : next_round);
        if (stop_requested || saver_wayland_input_ended()) break;
        const bool was_paused = paused;
        paused = on_battery(battery);
        std::vector<WaylandLayerSurface*> ready = saver_wayland_surfaces_ready();
        if (paused) ready = without_a_frame(ready, drawn);
        if (ready.empty() || monotonic_seconds() < next_round) continue;
        // Back on power: the clock takes up the time it was paused, so the
        // picture is the one the effect shows now.
        if (was_paused && !paused && shader) send_next_effect_time(*shader, clock, record.speed_factor);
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
                count_frame(rate);
                draw_frame_rate(rate, size, shader->program);
            }
            saver_present_wayland_frame(*surface);
            drawn.insert(saver_wayland_surface_number(*surface));
        }
        // On battery the clock stands still with the picture.
        if (!paused) send_next_effect_time(*shader, clock, record.speed_factor);
        // The next round waits for the later of the cap's next turn and the
        // pause after this one.
        const double now = monotonic_seconds();
        next_round = std::max(next_frame_turn(cap, now), now + pause_seconds);
    }
    stop_battery_watch(battery);
    if (shader) release_shader_program(*shader);
    return 0;
}
