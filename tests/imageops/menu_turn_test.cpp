// How a turn of an interface's menu loop ends on each status and at the end
// of the input, and what the loop answers of the inputs that are no choice.
#include <string>
#include <vector>

#include "dialogue/console/stdin_reader.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/gs_drawing_fixture.h"
#include "imageops/kit/workbench_menu.h"
#include "support/capture.h"

namespace talvo::test::menu_turn_test {
namespace {

// Checks the two decisions around a turn of an interface's menu loop: whether an input is dealt
// with before the menu sees it, and whether the turn ends the loop. Both work from tables of
// cases. The first test also depends on the state of standard input, which it sets up anew for
// each case, because the end of the input changes what a status means.
class MenuTurn : public GsDrawingTest {};

TEST_F(MenuTurn, EndsOnLeavingOnBadStatusAndAtTheEndOfTheInput) {
  struct Case {
    const char* what;
    int32_t status;
    bool leave, input_ended;
    bool ends;
    int32_t status_after;
  };
  // An escape is turned into a good status whether or not the loop ends. A missing response is
  // forgiven only once the input has ended, and the error is handed on unchanged even then.
  const Case cases[] = {
      {"a good turn", STATUS_GOOD, false, false, false, STATUS_GOOD},
      {"leaving", STATUS_GOOD, true, false, true, STATUS_GOOD},
      {"an escape goes on", STATUS_USER_ESCAPE, false, false, false, STATUS_GOOD},
      {"an escape at the end of the input leaves", STATUS_USER_ESCAPE, false, true, true, STATUS_GOOD},
      {"no answer at the end of the input leaves", STATUS_NO_RESPONSE, false, true, true, STATUS_GOOD},
      {"no answer while input remains is bad", STATUS_NO_RESPONSE, false, false, true, STATUS_NO_RESPONSE},
      {"an error ends", TVO_BASE + 1, false, true, true, TVO_BASE + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_input(c.input_ended ? "" : "more\n");
    // The end of the input is reached by a read that fails, so one is made here before the turn is
    // judged.
    if (c.input_ended) {
      std::string line;
      EXPECT_FALSE(stdin_read_line(line));
    }
    ASSERT_EQ(stdin_at_end(), c.input_ended);
    // The call may rewrite the status, so it gets a copy and the table keeps the starting value.
    int32_t s = c.status;
    EXPECT_EQ(interface_turn_ends(c.leave, s), c.ends);
    EXPECT_EQ(s, c.status_after);
  }
}

TEST_F(MenuTurn, AnswersTheInputsThatAreNoChoice) {
  struct Case {
    const char* what;
    int32_t status;
    int32_t type;
    const char* command;
    bool answered, display_after, menu_after;
  };
  // In the first case the input is a choice, yet the bad status makes it count as answered, so the
  // menu does not act on it.
  const Case cases[] = {
      {"a bad status is left to the end of the turn", STATUS_USER_ESCAPE, 1, "HELP", true, true, true},
      {"a resized window draws everything", STATUS_GOOD, 2, "null", true, true, true},
      {"no input draws nothing", STATUS_GOOD, -2, "null", true, false, false},
      {"a wait without a choice draws nothing", STATUS_GOOD, -1, "null", true, false, false},
      {"a click is the menu's", STATUS_GOOD, 0, "null", false, true, true},
      {"a choice is the menu's", STATUS_GOOD, 1, "HELP", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menu_input in;
    in.type = c.type;
    in.command = c.command;
    // Both flags start true, so a false afterwards shows that the call cleared it, as for types -2
    // and -1.
    bool display = true;
    bool menu = true;
    EXPECT_EQ(menu_input_answered(in, display, menu, c.status), c.answered);
    EXPECT_EQ(display, c.display_after);
    EXPECT_EQ(menu, c.menu_after);
  }
}

}  // namespace
}  // namespace talvo::test::menu_turn_test
