/*
 * Holds the single run-wide record behind rmap_run() and registers a reset that restores its
 * initial values.
 */
#include "series/rmap/rmap_run_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

namespace {

rmap_run_state g_rmap_run;

const bool g_rmap_run_registered = register_state_reset([] { g_rmap_run = rmap_run_state{}; });

}  // namespace

rmap_run_state& rmap_run() { return g_rmap_run; }

}  // namespace talvo
