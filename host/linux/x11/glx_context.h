#pragma once

// Pixel formats and rendering contexts over GLX, for any X window's device
// context: one the layer made or one another program handed over. A device
// context's formats are the GLX frame-buffer configurations that can draw
// into its window's visual, numbered from 1 in the server's order. A step
// that cannot be done is a start-up failure (start_up_failure.h).
#include <GL/glx.h>

#include "x11_handles.h"

// The closest format to the request, or 0 when none can draw into the window.
int glx_choose_format(const X11DeviceContext& device_context,
                      const PIXELFORMATDESCRIPTOR& request);
bool glx_set_format(X11DeviceContext& device_context, int format);
GLXContext glx_create_context(const X11DeviceContext& device_context);
// Also checks that the context is new enough for the host and its texts.
void glx_make_current(const X11DeviceContext& device_context, GLXContext context);

// Asks for at most one swap per refresh of the screen (a swap interval of 1)
// through the first swap-control extension the display offers, for the
// context current on the device context. False when none is offered. A
// server may take the request and still not wait, as a virtual screen with
// no refresh does.
bool glx_swap_once_per_refresh(const X11DeviceContext& device_context);
