#pragma once

// The layer shell's generated client code, for C++: its C header names an
// argument "namespace", which C++ keeps for itself.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
