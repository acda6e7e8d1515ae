"""Where the keyboard focus is, from a layer saver's protocol trace
(WAYLAND_DEBUG=1).

  keyboard_focus_in_trace.py TRACE           the mode (WxH) of the output whose
                                             layer surface last entered the
                                             keyboard focus and has not left it
                                             since; nothing when none has it
  keyboard_focus_in_trace.py TRACE --covered as the first, but only once every
                                             layer surface made and not closed
                                             has had a picture attached (every
                                             output covered); nothing before
  keyboard_focus_in_trace.py TRACE --regained [OTHER_TRACE]
                                             the milliseconds after the unplug
                                             in which no surface on the outputs
                                             left had the keyboard (0 when the
                                             compositor moved it straight to
                                             one); nothing when it did not come
                                             back
  keyboard_focus_in_trace.py TRACE --asked [OTHER_TRACE]
                                             the milliseconds from the unplug to
                                             the saver's first request for the
                                             keyboard after it; nothing when it
                                             made none
  keyboard_focus_in_trace.py TRACE --key OTHER_TRACE
                                             the milliseconds from the unplug to
                                             the first key sent by a virtual
                                             keyboard in OTHER_TRACE

Objects are named NAME@ID in the traces of older Wayland libraries, NAME#ID
in newer ones. The unplug is the first layer surface closed by the compositor or global
removed in TRACE, or the first global removed in OTHER_TRACE (another
client's, which may hear of it sooner than a saver busy drawing), whichever
came first; the output unplugged is the one of the first global removed in
TRACE. A focus that leaves one surface for another at once (within a
millisecond, the compositor's one move) is held throughout. The outputs of a test desktop have modes of their own to be told
apart.
"""
import re
import sys

# The trace's clock is the wall clock's microseconds in 32 bits, printed as
# milliseconds: it wraps every 71 minutes.
CLOCK_WRAP_MS = 4294967.296


def stamp(line):
    at = re.match(r"\[\s*(\d+\.\d+)\]", line)
    return float(at.group(1)) if at else None


def first_moment(path, pattern):
    """When the first line of the trace matching the pattern came."""
    with open(path, errors="replace") as trace:
        for line in trace:
            if re.search(pattern, line) and stamp(line) is not None:
                return stamp(line)
    return None


REMOVAL = r"wl_registry[@#]\d+\.global_remove\("
KEY_SENT = r"-> zwp_virtual_keyboard_v1[@#]\d+\.key\("


def since(moment, start):
    return (moment - start) % CLOCK_WRAP_MS


def earlier(one, other):
    # Two moments a few seconds apart at most: the one the other follows.
    if one is None or other is None:
        return other if one is None else one
    return other if since(one, other) < CLOCK_WRAP_MS / 2 else one


output_of_surface, mode_of_output, focus = {}, {}, None
surface_of_layer, closed_surfaces, drawn_surfaces = {}, set(), set()
closed_at, asked_at = None, []
# The focus over time: (moment, surface or None).
focus_changes = []
output_of_global, removed_global = {}, None
with open(sys.argv[1], errors="replace") as trace:
    for line in trace:
        at = stamp(line)
        made = re.search(r"get_layer_surface\(new id zwlr_layer_surface_v1[@#](\d+), "
                         r"wl_surface[@#](\d+), wl_output[@#](\d+)", line)
        if made:
            surface_of_layer[made.group(1)] = made.group(2)
            output_of_surface[made.group(2)] = made.group(3)
        closed = re.search(r"zwlr_layer_surface_v1[@#](\d+)\.closed\(", line)
        if closed and closed.group(1) in surface_of_layer:
            closed_surfaces.add(surface_of_layer[closed.group(1)])
        attached = re.search(r"-> wl_surface[@#](\d+)\.attach\(wl_buffer[@#]", line)
        if attached:
            drawn_surfaces.add(attached.group(1))
        mode = re.search(r"wl_output[@#](\d+)\.mode\(\d+, (\d+), (\d+),", line)
        if mode:
            mode_of_output[mode.group(1)] = mode.group(2) + "x" + mode.group(3)
        gone = re.search(r"zwlr_layer_surface_v1[@#]\d+\.closed\(|wl_registry[@#]\d+\.global_remove\(", line)
        if gone and at is not None and closed_at is None:
            closed_at = at
        bound = re.search(r"bind\((\d+), \"wl_output\", \d+, new id (?:\[unknown\]|wl_output)[@#](\d+)\)", line)
        if bound:
            output_of_global[bound.group(1)] = bound.group(2)
        removed = re.search(r"wl_registry[@#]\d+\.global_remove\((\d+)\)", line)
        if removed and removed_global is None and removed.group(1) in output_of_global:
            removed_global = removed.group(1)
        entered = re.search(r"wl_keyboard[@#]\d+\.enter\(\d+, wl_surface[@#](\d+)", line)
        if entered:
            focus = entered.group(1)
            if at is not None:
                focus_changes.append((at, focus))
        if re.search(r"wl_keyboard[@#]\d+\.leave\(", line):
            focus = None
            if at is not None:
                focus_changes.append((at, None))
        if closed_at is not None and at is not None and "set_keyboard_interactivity(" in line:
            asked_at.append(at)



def direct_moves(changes):
    """The focus changes with each leave followed within a millisecond by an
    enter made one move, at the leave: the compositor's one step, in which no
    key can come between."""
    moves = []
    for at, surface in changes:
        if surface is not None and moves and moves[-1][1] is None and since(at, moves[-1][0]) < 1:
            moves[-1] = (moves[-1][0], surface)
        else:
            moves.append((at, surface))
    return moves


def unheld_after(unplug):
    """The milliseconds after the unplug without the keyboard on a surface
    left, or None when it never came back."""
    gone_output = output_of_global.get(removed_global)
    kept = {surface for surface, output in output_of_surface.items() if output != gone_output}
    held, lost_at, unheld, previous = True, None, 0.0, None
    for at, surface in direct_moves(focus_changes):
        now_held = surface in kept
        if since(at, unplug) >= CLOCK_WRAP_MS / 2:
            held = now_held  # before the unplug
        elif held and not now_held:
            lost_at = at
        elif not held and now_held:
            # Lost at the unplug itself, or later; a move straight from the
            # surface unplugged to one left lost nothing.
            if lost_at is not None:
                unheld += since(at, lost_at)
            elif surface is not None and previous is None:
                unheld += since(at, unplug)
            lost_at = None
        held, previous = now_held, surface
    return None if not held else unheld


option = sys.argv[2:3]
if option in (["--regained"], ["--asked"]):
    unplug = closed_at
    if len(sys.argv) > 3:
        unplug = earlier(unplug, first_moment(sys.argv[3], REMOVAL))
    if unplug is None:
        print("")
    elif option == ["--regained"]:
        unheld = unheld_after(unplug)
        print("" if unheld is None else "%.0f" % unheld)
    else:
        print("" if not asked_at else "%.0f" % since(asked_at[0], unplug))
elif option == ["--key"]:
    unplug, key = earlier(closed_at, first_moment(sys.argv[3], REMOVAL)), first_moment(sys.argv[3], KEY_SENT)
    print("" if unplug is None or key is None else "%.0f" % since(key, unplug))
elif option == ["--covered"] and not set(output_of_surface) - closed_surfaces <= drawn_surfaces:
    print("")
else:
    print(mode_of_output.get(output_of_surface.get(focus), ""))
