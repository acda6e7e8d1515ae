// One include, compiled with the include path of one room of the Linux
// layer: whether that room can see the header ROOM_PROBE_HEADER names.
#include ROOM_PROBE_HEADER
