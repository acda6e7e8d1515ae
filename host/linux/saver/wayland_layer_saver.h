#pragma once

// The way into the Linux layer for the screen saver on a Wayland desktop's
// own layers (the layer-shell protocol of wlroots desktops and others): one
// surface on every output (wayland_layer_surface.h), covering it whole at the
// output's own pixel size (its integer scale, or its exact pixels where the
// compositor tells a fractional scale), all drawn with one OpenGL context.
// On the overlay layer the surfaces lie above every window, full-screen ones
// included, take the keyboard and hide the cursor, and the user's input ends
// the saver; on the background layer they lie under every window, take no
// keyboard and read no input: a live wallpaper.
//
// The surfaces follow the outputs of the process's one Wayland connection
// (wayland_session.h): an output described while the saver runs gets a
// surface at once; one that goes away takes its own surface and leaves the
// others; with none left the saver waits for one. Each surface follows the
// compositor's later configures (an output's new mode or scale) from its
// next frame on. The overlay's input is the seat's, shared with the programs
// (wayland_seat.h): a keyboard or pointer that comes back is heard.
//
// No key passes the overlay: should it lose the keyboard focus while it runs
// (the output whose surface had it unplugged, the compositor handing it to a
// window opened under it), it asks for the keyboard again on a remaining
// surface within a tenth of a second, and every tenth of a second until it
// has it (wayland_claim_keyboard).
//
// Frames are paced by each surface's frame callback: a surface is ready for
// its next frame once the compositor has shown the one before, so a surface
// the compositor shows nothing of gets no frames, and a swap never waits for
// any surface. The saver draws a round of frames on the surfaces that are
// ready, each with saver_begin_wayland_frame, the host's frame step for
// several surfaces (render_frame_into at the surface's size, then
// send_next_effect_time once for the round) and saver_present_wayland_frame.
#include <poll.h>

#include <vector>

#include "win32_api.h"

enum class SaverLayer { overlay, background };

// One output's surface; its state is the layer's.
struct WaylandLayerSurface;

// Connects to the compositor WAYLAND_DISPLAY names (or the default one),
// makes Wayland the system behind the Win32 names and puts a surface on
// every output. Never goes over to X11: without a compositor, or with one
// that offers no layer shell (GNOME's), the process ends with exit code 1
// and one line naming the protocol it needs, zwlr_layer_shell_v1.
void saver_surfaces_on_wayland_layer(SaverLayer layer);

// Handles what the compositor sends, waiting until a surface is ready for a
// frame and the monotonic clock (monotonic_clock.h) has reached
// not_before_seconds, or until the user's input has ended the overlay, or
// until the other descriptor is ready for its events (poll's: a source the
// saver hears beside the compositor, such as its bus; a negative descriptor
// is none); for a tenth of a second at most, so that a signal handled
// meanwhile is seen soon, and no later than not_before_seconds when that
// comes sooner, so that a surface ready by then is drawn on time.
void saver_wait_for_wayland_frames(double not_before_seconds, pollfd other);

// The surfaces ready for their next frame, as of the last wait.
std::vector<WaylandLayerSurface*> saver_wayland_surfaces_ready();

// Makes the one rendering context current on the surface and returns the
// surface's size in pixels, with left and top 0, for the frame drawn next.
RECT saver_begin_wayland_frame(WaylandLayerSurface& surface);

// Presents the frame drawn since saver_begin_wayland_frame, without
// waiting.
void saver_present_wayland_frame(WaylandLayerSurface& surface);

// A number for the surface, never given to another in the process's life,
// for what a saver keeps for each surface (its cap, its frame rate).
unsigned saver_wayland_surface_number(const WaylandLayerSurface& surface);

// The numbers of the surfaces let go of in the last wait, their output gone
// or the compositor having closed them: what a saver kept for them can go.
std::vector<unsigned> saver_wayland_surfaces_gone();

// On the overlay layer, whether the user is back, as of the last wait
// (wayland_user_returned in wayland_seat.h). Always false on the background
// layer.
bool saver_wayland_input_ended();
