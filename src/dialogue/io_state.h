// The dialogue state: the one global block of the user dialogue.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/io_variables.h"
#include "dialogue/status.h"

namespace talvo {

struct IO_STATE {
  static constexpr int LINE_LENGTH = 256;

  std::string CURRENT_LINE;   // last line read for a prompt (at most 256 characters)
  bool LINE_USED_UP = true;   // the next answer needs a new line
  int32_t LINE_END = 1;       // last non-blank character of CURRENT_LINE (1-based)
  int32_t LINE_CURSOR = 1;    // first character not yet handed out (1-based)
  bool PLAIN_READ = false;    // "-com": plain reads of standard input
  bool IF_SKIPPING = false;   // skipping a false IF branch
  int32_t IF_SKIP_LEVEL = 0;
  bool INPUT_MACRO = false;   // answers come from the input macro
  // A macro file runs in place of the plain reads of "-com", which take over
  // again when it ends.
  bool PLAIN_READ_AFTER_MACRO = false;
  int32_t MACRO_LINE_COUNT = 0;
  bool PAGER_ON = true;
  int32_t DO_DEPTH = 0;
  int32_t IF_LEVEL = 0;
  int32_t LINES_PER_PAGE = 16;
  bool LOG_OPEN = false;      // log file open on unit 40
  bool RECORDING = false;     // recorded macro open on unit 41
  bool SEQUENCE_MODE = false;
  IO_VARIABLES VARIABLES;
  int32_t NUM_SEPARATORS = 3;
  std::string SEPARATORS = std::string(" ,\t");
  std::string IO_ERROR_POSITION = std::string(IO_ERROR_POSITION_LENGTH, ' ');
};

// The one instance for the whole program.
IO_STATE& io_state();

// For tests: the block back to its state at program start.
void io_state_reset_for_tests();

// Units of the dialogue's own text files.
inline constexpr int LOG_UNIT = 40;
inline constexpr int RECORD_MACRO_UNIT = 41;
inline constexpr int INPUT_MACRO_UNIT = 42;
inline constexpr int DEFAULTS_UNIT = 17;

}  // namespace talvo

void IO_DEF_SYSTEM(int32_t& status);
void IO_DEF_SEPARATORS(int32_t& status);
