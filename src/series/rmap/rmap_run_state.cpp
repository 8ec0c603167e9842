#include "series/rmap/rmap_run_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

namespace {

rmap_run_state g_state;

const bool g_registered = register_state_reset([] { g_state = rmap_run_state{}; });

}  // namespace

rmap_run_state& rmap_run() { return g_state; }

}  // namespace talvo
