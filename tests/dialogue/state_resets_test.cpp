#include <gtest/gtest.h>

#include <string>

#include "dialogue/database/database.h"
#include "dialogue/dialogue_options.h"
#include "dialogue/dialogue_state.h"
#include "dialogue/io_state.h"
#include "dialogue/state_resets.h"
#include "dialogue/status.h"
#include "macro/command_state.h"
#include "macro/macro_state.h"

namespace talvo::state_resets_test {
namespace {

// One call puts every linked subsystem back to program start: values that a
// test leaves behind in the dialogue or the macro language are gone.
TEST(StateResets, EverySubsystemBackToProgramStart) {
  int32_t status = STATUS_GOOD;
  IO_STATUS_RESET(status);
  int code = 0;
  IO_SET_IKEYVALUE("LEFT_BEHIND", 7, code, status);
  ASSERT_EQ(status, STATUS_GOOD);
  io_state().SEQUENCE_MODE = true;
  io_state().SEPARATORS = ";";
  set_program_arguments(std::vector<std::string>{"talvo", "-nogr"});
  macro_state().lines.push_back("x = 1");
  macro_command_state().question_name = "#LEFT";
  macro_state().workspace.NUM_OPERANDS = 3;

  reset_subsystem_states();

  const DIALOGUE_STATE& d = dialogue_state();
  EXPECT_TRUE(d.database.empty());
  EXPECT_EQ(d.database_characters, 0);
  EXPECT_TRUE(d.first_status_reset);
  EXPECT_FALSE(d.io.SEQUENCE_MODE);
  EXPECT_EQ(d.io.SEPARATORS, " ,\t");
  EXPECT_TRUE(d.arguments.empty());
  EXPECT_TRUE(macro_state().lines.empty());
  EXPECT_EQ(macro_command_state().question_name, "#VALUE");
  EXPECT_EQ(macro_state().workspace.NUM_OPERANDS, 0);
}

}  // namespace
}  // namespace talvo::state_resets_test
