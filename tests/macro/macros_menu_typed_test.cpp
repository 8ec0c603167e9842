// The macros menu with the graphics system's own services and no window
// open: the menu choices are typed, abbreviations allowed, and a recorded
// macro keeps each choice's full text; the message boxes take "O.K." and the
// warning box is written on the console.
#include <algorithm>
#include <string>
#include <vector>

#include "commands_fixture.h"
#include "macro/macros_menu.h"
#include "support/file_text.h"

namespace talvo::test::macros_menu_typed_test {
namespace {

class MacrosMenuTyped : public CommandRun {
 protected:
  void SetUp() override {
    CommandRun::SetUp();
    install_graphics_services();
  }
};

TEST_F(MacrosMenuTyped, ChoicesAreTypedAndRecordedInFull) {
  std::string name = "typed.mac";
  IO_OPEN_OUTMACRO(true, false, name, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::string out = run("he\nO.K.\n?\nO.K.\nclose\nex\n", TVO_GUI_MACROS);
  EXPECT_EQ(status, STATUS_GOOD);
  IO_CLOSE_OUTMACRO(status);
  EXPECT_NE(out.find("MENU CHOICE (GRAPHICAL INPUT)"), std::string::npos) << out;
  EXPECT_NE(out.find("Log file is not openned"), std::string::npos) << out;
  EXPECT_EQ(out.find("not available"), std::string::npos) << out;

  const std::vector<std::string> recorded = split_lines(read_file("typed.mac"));
  // Closing the recorded macro takes back its last line, the command that
  // stops the recording: here "EXIT".
  const std::vector<std::string> choices = {"HELP",           "O.K.", "?", "O.K.",
                                            "CLOSE LOG FILE", "%!*\\ END OF IO MACRO FILE"};
  EXPECT_NE(std::search(recorded.begin(), recorded.end(), choices.begin(), choices.end()), recorded.end())
      << read_file("typed.mac");
}

}  // namespace
}  // namespace talvo::test::macros_menu_typed_test
