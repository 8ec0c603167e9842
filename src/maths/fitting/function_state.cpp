/*
 * Holds the single shared instance of the function state and registers its reset, which assigns a
 * freshly constructed state over it.
 */
#include "maths/fitting/function_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

namespace {
MFIT_FUNCTION_STATE g_state;
}

MFIT_FUNCTION_STATE& mfit_function_state() { return g_state; }

void mfit_function_state_reset_for_tests() { g_state = MFIT_FUNCTION_STATE{}; }

namespace {
[[maybe_unused]] const bool g_registered = register_state_reset(mfit_function_state_reset_for_tests);
}  // namespace

}  // namespace talvo
