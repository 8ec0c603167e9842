// The run-long values of the macro language, in one object with one reset:
// the interpreter's DO table and the lines of the input macro read so far
// (so that a loop can go back to its DO line), the answers that the macro
// commands keep, and the expression evaluator's working record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "macro/command_state.h"
#include "macro/eval_workspace.h"

namespace talvo {

struct DoLevel {
  std::string name;       // loop variable (32 characters at most)
  int32_t line = 0;       // macro line number of the DO line
  int32_t current = 0;
  int32_t end = 0;
  int32_t step = 0;
};

struct MacroState {
  static constexpr int MAX_DO_DEPTH = 20;
  std::array<DoLevel, MAX_DO_DEPTH> DO_TABLE;
  // Lines of the running input macro read so far: line n is lines[n - 1].
  std::vector<std::string> lines;
  MacroCommandState commands;
  IO_EVAL_WORKSPACE workspace;
};

MacroState& macro_state();

// A new input macro: no lines read yet.
void macro_forget_lines();

// Everything back to program start.
void macro_state_reset();

// For tests: the DO table and the lines back to their start.
void macro_state_reset_for_tests();

}  // namespace talvo
