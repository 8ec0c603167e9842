/*
 * Holds the calculators' remembered values in one object, which a registered reset returns to its
 * header defaults.
 */
#include "series/crystallography/crystallography_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

namespace {

crystallography_state g_state;

const bool g_registered = register_state_reset([] { g_state = crystallography_state{}; });

}  // namespace

crystallography_state& crystallography() { return g_state; }

}  // namespace talvo
