#include "macro/macro_state.h"

namespace talvo {

namespace {
MacroState g_macro;
}

MacroState& macro_state() { return g_macro; }

void macro_forget_lines() { g_macro.lines.clear(); }

void macro_state_reset_for_tests() { g_macro = MacroState{}; }

}  // namespace talvo
