/*
 * Keeps the one macro state in a function-local static, built on first use, and registers its full
 * reset at start-up with the other state resets.
 */
#include "macro/macro_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

MacroState& macro_state() {
  static MacroState state;
  return state;
}

void macro_forget_lines() { macro_state().lines.clear(); }

void macro_state_reset() { macro_state() = MacroState{}; }

void macro_state_reset_for_tests() {
  macro_state().DO_TABLE = {};
  macro_state().lines.clear();
}

namespace {
[[maybe_unused]] const bool g_registered = register_state_reset(macro_state_reset);
}  // namespace

}  // namespace talvo
