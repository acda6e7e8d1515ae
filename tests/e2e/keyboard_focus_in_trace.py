"""Where the keyboard focus is, from a layer saver's protocol trace
(WAYLAND_DEBUG=1).

  keyboard_focus_in_trace.py TRACE           the mode (WxH) of the output whose
                                             layer surface last entered the
                                             keyboard focus and has not left it
                                             since; nothing when none has it
  keyboard_focus_in_trace.py TRACE --regained
                                             the milliseconds from the first
                                             layer surface closed by the
                                             compositor to the next keyboard
                                             focus on a surface; nothing when it
                                             did not come back
  keyboard_focus_in_trace.py TRACE --covered as the first, but only once every
                                             layer surface made and not closed
                                             has had a picture attached (every
                                             output covered); nothing before

The outputs of a test desktop have modes of their own to be told apart.
"""
import re
import sys

output_of_surface, mode_of_output, focus = {}, {}, None
surface_of_layer, closed_surfaces, drawn_surfaces = {}, set(), set()
closed_at, regained_after = None, None
with open(sys.argv[1], errors="replace") as trace:
    for line in trace:
        at = re.match(r"\[\s*(\d+\.\d+)\]", line)
        made = re.search(r"get_layer_surface\(new id zwlr_layer_surface_v1@\d+, "
                         r"wl_surface@(\d+), wl_output@(\d+)", line)
        if made:
            output_of_surface[made.group(1)] = made.group(2)
            layer = re.search(r"new id zwlr_layer_surface_v1@(\d+)", line).group(1)
            surface_of_layer[layer] = made.group(1)
        closed = re.search(r"zwlr_layer_surface_v1@(\d+)\.closed\(", line)
        if closed and closed.group(1) in surface_of_layer:
            closed_surfaces.add(surface_of_layer[closed.group(1)])
        attached = re.search(r"-> wl_surface@(\d+)\.attach\(wl_buffer@", line)
        if attached:
            drawn_surfaces.add(attached.group(1))
        mode = re.search(r"wl_output@(\d+)\.mode\(\d+, (\d+), (\d+),", line)
        if mode:
            mode_of_output[mode.group(1)] = mode.group(2) + "x" + mode.group(3)
        gone = re.search(r"zwlr_layer_surface_v1@\d+\.closed\(|wl_registry@\d+\.global_remove\(", line)
        if gone and at and closed_at is None:
            closed_at = float(at.group(1))
        entered = re.search(r"wl_keyboard@\d+\.enter\(\d+, wl_surface@(\d+)", line)
        if entered:
            focus = entered.group(1)
            if closed_at is not None and regained_after is None and at:
                # The trace's clock is the wall clock's microseconds in 32
                # bits, which wraps every 71 minutes.
                regained_after = (float(at.group(1)) - closed_at) % 4294967.296
        if re.search(r"wl_keyboard@\d+\.leave\(", line):
            focus = None
if sys.argv[2:] == ["--regained"]:
    print("" if regained_after is None else "%.0f" % regained_after)
elif sys.argv[2:] == ["--covered"] and not set(output_of_surface) - closed_surfaces <= drawn_surfaces:
    print("")
else:
    print(mode_of_output.get(output_of_surface.get(focus), ""))
