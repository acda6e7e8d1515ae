#pragma once

// The way into the Linux layer for the screen-saver fronts, over X11 or on
// the layers of a Wayland desktop. A saver is told where to draw rather than
// making a full-screen window and runs a frame loop of its own with the
// host's frame step.
//
// Over X11 a saver reads no input (whoever started it watches the user): it
// hands the surface's window to attach_rendering_context and draws at
// saver_surface_size. The layer follows that size, the user's request to
// close and the window's end from the system's events, which the saver pumps
// once a frame.
// Over X11 a saver draws on an X window: one another program made (the
// screen-saver daemon's, the root window, one named on the command line) or
// one of its own. The first call connects to the X server DISPLAY names and
// makes X11 the system behind the Win32 names, whatever else the desktop
// runs; without a display the process ends with a line naming it and exit
// code 1. From then on the X errors that a destroyed window brings are taken
// as news of its end; any other X error ends the process with one line and
// exit code 1.
#include <X11/Xlib.h>

#include <vector>

#include "host/linux/win32_api.h"

struct SaverSurface {
    HWND window;        // for attach_rendering_context
    Window x11_window;  // the X window drawn on
};

// An existing window, drawn on at whatever size it has; nothing of it but
// its size and its end is watched, and it is never mapped, moved or
// grabbed. A window number that names no window ends start-up with
// "no X window 0x..." (start_up_failure.h).
SaverSurface saver_surface_on_x11_window(Window window);
SaverSurface saver_surface_on_x11_root_window();

// An ordinary top-level window of the saver's own, 1024x768 at first, named
// title; the user may resize it or close it through the window manager.
SaverSurface saver_surface_in_own_x11_window(const char* title);

// With the surface's rendering context current: at most one frame per
// refresh of the screen where the X server offers swap control. A server
// may take the request and not wait all the same (a virtual screen).
void saver_surface_swap_once_per_refresh(const SaverSurface& surface);

// Handles whatever the system has sent, without waiting for more.
void saver_pump_events();

// The size the surface had at the last pump, with left and top 0.
RECT saver_surface_size(const SaverSurface& surface);

// Whether drawing on the surface has come to its end, as of the last pump:
// the window was destroyed (by its owner, or by the server when the owner
// left), or the user asked the window manager to close the saver's own
// window.
bool saver_surface_ended(const SaverSurface& surface);

// Over Wayland a saver draws on the desktop's own layers (the layer-shell
// protocol of wlroots desktops and others): one surface on every output,
// covering it whole at the output's own pixel size (its integer scale), each
// with an EGL window surface of its own and one OpenGL context shared by all.
// On the overlay layer the surfaces lie above every window, full-screen ones
// included, take the keyboard and hide the cursor, and the user's input ends
// the saver; on the background layer they lie under every window, take no
// keyboard and read no input: a live wallpaper.
//
// Outputs plugged in while the saver runs get a surface at once; an output
// that goes away takes its own surface and leaves the others; with none left
// the saver waits for one. Each surface follows the compositor's later
// configures (an output's new mode or scale) from its next frame on.
//
// Frames are paced by each surface's frame callback: a surface is ready for
// its next frame once the compositor has shown the one before, so a surface
// the compositor shows nothing of gets no frames, and a swap never waits for
// any surface. The saver draws a round of frames on the surfaces that are
// ready, each with saver_begin_wayland_frame, the host's frame step for
// several surfaces (render_frame_at_sent_time, then send_next_effect_time
// once for the round) and saver_present_wayland_frame.
enum class SaverLayer { overlay, background };

// One output's surface; its state is the layer's.
struct WaylandLayerSurface;

// Connects to the compositor WAYLAND_DISPLAY names (or the default one),
// makes Wayland the system behind the Win32 names and puts a surface on
// every output. Never goes over to X11: without a compositor, or with one
// that offers no layer shell (GNOME's), the process ends with one line
// naming what is missing and exit code 1.
void saver_surfaces_on_wayland_layer(SaverLayer layer);

// Handles what the compositor sends, waiting until a surface is ready for a
// frame and the monotonic clock (monotonic_clock.h) has reached
// not_before_seconds, or until the user's input has ended the overlay; for a
// tenth of a second at most, so that a signal handled meanwhile is seen soon,
// and no later than not_before_seconds when that comes sooner, so that a
// surface ready by then is drawn on time.
void saver_wait_for_wayland_frames(double not_before_seconds);

// The surfaces ready for their next frame, as of the last wait.
std::vector<WaylandLayerSurface*> saver_wayland_surfaces_ready();

// Makes the one rendering context current on the surface and returns the
// surface's size in pixels, with left and top 0, for the frame drawn next.
RECT saver_begin_wayland_frame(WaylandLayerSurface& surface);

// Presents the frame drawn since saver_begin_wayland_frame, without
// waiting.
void saver_present_wayland_frame(WaylandLayerSurface& surface);

// A number for the surface, never given to another in the process's life,
// for what a saver keeps for each surface (its frame rate).
unsigned saver_wayland_surface_number(const WaylandLayerSurface& surface);

// On the overlay layer, whether the user is back, as of the last wait: a key
// pressed (not one released), a pointer button pressed, a scroll, a touch,
// or the pointer moved more than 10 logical pixels from the first position
// seen on the surface it is over (entering a surface is no movement and
// starts the count again there). Always false on the background layer.
bool saver_wayland_input_ended();
