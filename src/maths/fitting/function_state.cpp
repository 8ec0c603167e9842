#include "maths/fitting/function_state.h"

namespace talvo {

namespace {
MFIT_FUNCTION_STATE g_state;
}

MFIT_FUNCTION_STATE& mfit_function_state() { return g_state; }

void mfit_function_state_reset_for_tests() { g_state = MFIT_FUNCTION_STATE{}; }

}  // namespace talvo
