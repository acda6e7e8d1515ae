#include "savers/layer_saver.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "host/frame_step.h"
#include "host/linux/base/monotonic_clock.h"
#include "host/linux/saver/wayland_layer_saver.h"
#include "savers/battery_watch.h"
#include "savers/frame_cap.h"
#include "savers/frame_rate_text.h"
#include "savers/layer_saver_lock.h"

namespace {

// While paused, a wait that no surface's readiness ends: it ends at its
// longest, or as soon as the bus brings news of the battery, when the saver
// looks at the battery and its stop request again.
constexpr double no_frame_due = std::numeric_limits<double>::infinity();

// What the saver keeps for each surface. Its own cap, so that an output
// whose frame callback comes a little after another's still gets the cap's
// rate: one cap for a round would leave it for the next turn. Its own frame
// rate, and whether a frame of it is on screen.
struct SurfaceRecord {
    FrameCap cap;
    FrameRateText rate;
    bool drawn;
};

// The records by surface number. A surface's record is made when the loop
// first looks at it, its first frame due at once, and forgotten with the
// surface when its output goes or the compositor closes it.
struct SurfaceRecords {
    double max_fps;
    std::map<unsigned, SurfaceRecord> by_number;

    SurfaceRecord& of(const WaylandLayerSurface& surface, double now) {
        const unsigned number = saver_wayland_surface_number(surface);
        auto record = by_number.find(number);
        if (record == by_number.end()) {
            const SurfaceRecord first = {start_frame_cap(max_fps, 0, now), {}, false};
            record = by_number.emplace(number, first).first;
        }
        return record->second;
    }

    void forget_surfaces_gone() {
        for (const unsigned number : saver_wayland_surfaces_gone()) by_number.erase(number);
    }
};

// The surfaces to draw now: those ready whose turn has come. On battery only
// those that have never shown a frame (an output plugged in meanwhile):
// every output keeps a picture, and nothing else is drawn. Sets next_turn to
// the earliest turn of a ready surface not drawn now (0 when there is none).
std::vector<WaylandLayerSurface*> surfaces_due(const std::vector<WaylandLayerSurface*>& ready,
                                               SurfaceRecords& records, bool paused, double now,
                                               double& next_turn) {
    std::vector<WaylandLayerSurface*> due;
    next_turn = 0;
    for (WaylandLayerSurface* surface : ready) {
        const SurfaceRecord& record = records.of(*surface, now);
        if (paused) {
            if (!record.drawn) due.push_back(surface);
            continue;
        }
        const double turn = record.cap.next_turn;
        if (turn <= now)
            due.push_back(surface);
        else if (next_turn == 0 || turn < next_turn)
            next_turn = turn;
    }
    return due;
}

}  // namespace

int run_layer_saver(const HackOptions& options, const EffectRecord& record,
                    const volatile std::sig_atomic_t& stop_requested) {
    // An overlay already covers this session: it stays, and this one was
    // never needed.
    if (!take_layer_lock(options.target)) return 0;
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
    SurfaceRecords records = {options.max_fps, {}};
    double next_round = 0.0;
    bool paused = false;
    // Back on power, until the next round: the clock has the paused time to
    // take up, whichever wake-up learnt of the return.
    bool clock_behind = false;
    for (;;) {
        saver_wait_for_wayland_frames(paused ? no_frame_due : next_round,
                                      battery_watch_descriptor(battery));
        records.forget_surfaces_gone();
        if (stop_requested || saver_wayland_input_ended()) break;
        const bool was_paused = paused;
        paused = on_battery(battery);
        if (was_paused && !paused) clock_behind = true;
        const double now = monotonic_seconds();
        if (now < next_round) continue;
        double next_turn = 0;
        const std::vector<WaylandLayerSurface*> ready =
            surfaces_due(saver_wayland_surfaces_ready(), records, paused, now, next_turn);
        if (ready.empty()) {
            // Wait for the first turn of a surface ready, or for any to be.
            next_round = next_turn;
            continue;
        }
        // Back on power: the clock takes up the time it was paused, so the
        // picture is the one the effect shows now.
        if (clock_behind && !paused && shader)
            send_next_effect_time(*shader, clock, record.speed_factor);
        clock_behind = false;
        // Every surface of a round shows the same moment: the time sent
        // before the round, advanced once after it.
        for (WaylandLayerSurface* surface : ready) {
            // The compositor's news between frames: the overlay hears at
            // once that it lost the keyboard; a surface may close.
            saver_handle_wayland_events();
            if (!saver_wayland_surface_open(*surface)) continue;
            SurfaceRecord& kept = records.of(*surface, now);
            const RECT size = saver_begin_wayland_frame(*surface);
            if (!shader) {
                shader = build_shader_program(record.source_text);
                clock = start_frames(*shader);
            }
            render_frame_into(*shader, size);
            if (options.show_fps) count_and_draw_frame_rate(kept.rate, size, shader->program);
            saver_present_wayland_frame(*surface);
            kept.drawn = true;
        }
        // On battery the clock stands still with the picture.
        if (!paused) send_next_effect_time(*shader, clock, record.speed_factor);
        // Each surface drawn waits for its cap's next turn, and every one
        // for the pause after this round: whichever is later.
        const double drawn_at = monotonic_seconds();
        for (WaylandLayerSurface* surface : ready)
            next_frame_turn(records.of(*surface, now).cap, drawn_at);
        next_round = drawn_at + pause_seconds;
    }
    stop_battery_watch(battery);
    if (shader) release_shader_program(*shader);
    return 0;
}
