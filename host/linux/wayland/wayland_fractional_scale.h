#pragma once

// Exact pixels at fractional scales. Where the compositor offers both
// wp_fractional_scale_v1 and wp_viewporter, a surface hears the scale it
// should be drawn at in 120ths (1.5 is 180), draws its buffer at that many
// pixels with a buffer scale of 1, and a viewport shows the buffer at the
// surface's size in surface coordinates. A surface covering a whole output
// draws exactly the output's mode size (1024x768 at 1.5: a 1024x768 buffer,
// whatever the compositor rounded the surface's size to). Without both
// protocols, or until the compositor has told a scale, the integer buffer
// scale stays as it was.
#include <wayland-client.h>

#include "fractional-scale-v1-client-protocol.h"
#include "wayland_session.h"
#include "viewporter-client-protocol.h"

struct WaylandFractionalScale {
    wp_fractional_scale_v1* scale;  // null without the protocols
    wp_viewport* viewport;
    uint32_t preferred_120ths;      // 0 until the compositor tells
    int32_t shown_width, shown_height;  // the viewport's destination, 0 before
};

// For a registry's global event: binds the two managers when it names one
// of them, and then returns true.
bool wayland_take_fractional_scale_global(wl_registry* registry, uint32_t name,
                                          const char* interface, uint32_t version);

// Starts following the scale the compositor prefers for the surface, where
// it offers both protocols; before the surface's first commit, so that the
// scale comes with the first configures.
void wayland_follow_fractional_scale(WaylandFractionalScale& fractional, wl_surface* surface);
void wayland_release_fractional_scale(WaylandFractionalScale& fractional);

// The buffer of a surface's next frame.
struct WaylandBufferSize {
    int32_t width, height;  // pixels
    int32_t scale;          // the buffer scale
};

// For a surface of width x height in surface coordinates: with a fractional
// scale told, its exact pixels at buffer scale 1, the viewport set to show
// them at width x height from the next commit on; on an output it covers
// whole (covered, else null), whose size in surface coordinates is the
// output's mode size over the scale rounded either way, the output's mode
// size. Else width and height times integer_scale, at that buffer scale.
WaylandBufferSize wayland_buffer_size(WaylandFractionalScale& fractional, int32_t width,
                                      int32_t height, int32_t integer_scale,
                                      const WaylandOutput* covered);

// The arithmetic alone: the pixels of a surface of width x height surface
// coordinates at scale_120ths, rounded half up, or the mode's size where the
// surface's size is the mode's size over the scale rounded either way (a
// mode size of 0: no output covered).
WaylandBufferSize fractional_pixel_size(int32_t width, int32_t height, uint32_t scale_120ths,
                                        int32_t mode_width, int32_t mode_height);
