/*
 * Reaches the dialogue block, which lives inside dialogue_state(), and gives it its starting
 * values. IO_DEF_SYSTEM ends by passing its status on to IO_DEF_SEPARATORS; each returns before
 * changing the block when the status is bad on entry.
 */
#include "dialogue/io_state.h"

#include "dialogue/dialogue_state.h"

namespace talvo {

IO_STATE& io_state() { return dialogue_state().io; }

void io_state_reset_for_tests() { dialogue_state().io = IO_STATE{}; }

}  // namespace talvo

using namespace talvo;

void IO_DEF_SYSTEM(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_DEF_SYSTEM V0.6 ")) return;
  IO_STATE& s = io_state();
  s.PAGER_ON = true;
  s.PLAIN_READ = false;
  s.LINE_USED_UP = true;
  s.LINE_CURSOR = 1;
  s.LINE_END = 1;
  s.CURRENT_LINE.clear();
  s.LOG_OPEN = false;
  s.RECORDING = false;
  s.INPUT_MACRO = false;
  s.PLAIN_READ_AFTER_MACRO = false;
  s.SEQUENCE_MODE = false;
  s.LINES_PER_PAGE = 16;
  // Zero counts empty the store; old names and pool bytes stay in the arrays.
  s.VARIABLES.count = 0;
  s.VARIABLES.string_count = 0;
  s.VARIABLES.fill_mark = 0;
  IO_DEF_SEPARATORS(status);
}

void IO_DEF_SEPARATORS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_DEF_SEPARATORS V0.1 ")) return;
  IO_STATE& s = io_state();
  // Must equal the length of SEPARATORS: blank, comma and tab make 3.
  s.NUM_SEPARATORS = 3;
  s.SEPARATORS = std::string(" ,\t");
}
