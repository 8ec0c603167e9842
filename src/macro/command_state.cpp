#include "macro/command_state.h"

#include <string>

#include "macro/macro_state.h"

namespace talvo {

MacroCommandState::MacroCommandState() {
  // The names and types offered for the twenty sequence variables: input and
  // output file names first, then a counter, then further groups of three.
  sequence_variables[0].name = "#IN";
  sequence_variables[1].name = "#OUT";
  sequence_variables[2].name = "#VARIABLE";
  sequence_variables[2].type = 'i';
  for (int i = 3; i < 20; ++i) {
    const int group = i / 3 + 1;
    const char* stem = i % 3 == 0 ? "#IN_" : (i % 3 == 1 ? "#OUT_" : "#VAR_");
    sequence_variables[static_cast<std::size_t>(i)].name = stem + std::to_string(group);
  }
  sequence_variables[0].base = "lys1_";
  sequence_variables[1].base = "lys1_";
  sequence_variables[0].extension = ".pmi";
  sequence_variables[1].extension = ".cor";
}

MacroCommandState& macro_command_state() { return macro_state().commands; }

void macro_command_state_reset_for_tests() { macro_state().commands = MacroCommandState(); }

}  // namespace talvo
