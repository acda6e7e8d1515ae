#include "effects/catalogue.h"
#include "host/program_entry.h"

PROGRAM_ENTRY { run_host(catalogue::arcs); }
