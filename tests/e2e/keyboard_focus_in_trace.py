"""Which output the keyboard focus is on, from a layer saver's protocol trace
(WAYLAND_DEBUG=1): the mode (WxH) of the output whose layer surface last
entered the keyboard focus and has not left it since; nothing when none has
it. The outputs of a test desktop have modes of their own to be told apart.

usage: keyboard_focus_in_trace.py TRACE
"""
import re
import sys

output_of_surface, mode_of_output, focus = {}, {}, None
with open(sys.argv[1], errors="replace") as trace:
    for line in trace:
        made = re.search(r"get_layer_surface\(new id zwlr_layer_surface_v1@\d+, "
                         r"wl_surface@(\d+), wl_output@(\d+)", line)
        if made:
            output_of_surface[made.group(1)] = made.group(2)
        mode = re.search(r"wl_output@(\d+)\.mode\(\d+, (\d+), (\d+),", line)
        if mode:
            mode_of_output[mode.group(1)] = mode.group(2) + "x" + mode.group(3)
        entered = re.search(r"wl_keyboard@\d+\.enter\(\d+, wl_surface@(\d+)", line)
        if entered:
            focus = entered.group(1)
        if re.search(r"wl_keyboard@\d+\.leave\(", line):
            focus = None
print(mode_of_output.get(output_of_surface.get(focus), ""))
