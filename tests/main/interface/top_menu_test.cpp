// The graphical top menu with no window: the choices typed, the exit that
// fits the caller, the help lines, the first interface of the run and its
// image scaling, and a bad status on entry.
#include <gtest/gtest.h>

#include "dialogue/status.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/session/macro_graphics.h"
#include "interface_fixture.h"
#include "main/interface/top_menu.h"

namespace talvo::test::top_menu_test {
namespace {

class TopMenu : public InterfaceRun {
 protected:
  void SetUp() override {
    InterfaceRun::SetUp();
    install_graphics_services();
  }
  void TearDown() override {
    set_macro_graphics(nullptr);
    InterfaceRun::TearDown();
  }

  std::vector<std::string> run(const std::string& answers, bool top_level) {
    input(answers);
    ConsoleCapture console;
    program_state& p = main_state();
    TVO_GUI("V18.002", top_level, false, false, 0, p.current_file_name, p.log_open, p.input_options, p.results,
            status);
    return console.lines();
  }

  // Occurrences of the text; prompts share a line with what follows them.
  static int count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& l : lines)
      for (std::size_t at = l.find(part); at != std::string::npos; at = l.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(TopMenu, TheExitFitsTheCaller) {
  const top_menu_items top = top_menu(true);
  ASSERT_EQ(top.choices.size(), 18u);
  ASSERT_EQ(top.help.size(), 18u);
  EXPECT_EQ(top.choices.back(), "EXIT TALVO");
  EXPECT_EQ(top.help.back(), "EXIT TALVO: Finish TALVO session (au revoir)");
  const top_menu_items inner = top_menu(false);
  EXPECT_EQ(inner.choices.back(), "EXIT MENU");
  EXPECT_EQ(inner.help.back(), "EXIT MENU: Return to keyboard menu");
  for (std::size_t i = 0; i + 1 < top.choices.size(); ++i) {
    EXPECT_EQ(top.choices[i], inner.choices[i]);
    EXPECT_EQ(top.help[i].substr(0, top.choices[i].size() + 1), top.choices[i] + ":");
  }
}

TEST_F(TopMenu, HelpLinesOfTheChoicesAreShown) {
  // Without a window the message box is written on the console.
  const std::vector<std::string> lines = run("?\nO.K.\nEXIT MENU\n", false);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count(lines, "SAXS / GISAXS: Small Angle X-ray Scattering / Grazing Incidence"), 1);
  EXPECT_EQ(count(lines, "EXIT MENU: Return to keyboard menu"), 1);
  EXPECT_EQ(count(lines, "EXIT TALVO"), 0);
}

TEST_F(TopMenu, ExitAtTheTopLevelIsConfirmed) {
  struct Case {
    const char* answers;
    int exit_questions;
  };
  // An empty answer takes the default NO; the end of the input leaves the
  // menu as a confirmed exit.
  const Case cases[] = {{"EXIT TALVO\nYES\n", 1}, {"EXIT TALVO\n\nEXIT TALVO\nYES\n", 2}, {"EXIT TALVO\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    status = STATUS_GOOD;
    const std::vector<std::string> lines = run(c.answers, true);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(count(lines, "[NO]:"), c.exit_questions);
  }
}

TEST_F(TopMenu, OnLineCrystallographyAsTheFirstInterfaceScalesForWeakPeaks) {
  struct Case {
    const char* before;  // choices made before "ON-LINE CRYSTALLOGRAPHY"
    int32_t mode;        // the image scaling afterwards
  };
  const Case cases[] = {
      {"", 4},
      {"PRESSURE CALIBRATION\n?\nO.K.\nHELP\nO.K.\nMACROS / LOG FILE\nEXIT\n", 4},
      {"TEST\nEXIT\n", 1},
      {"POWDER DIFFRACTION (2-D)\nEXIT\n", 1},
      {"KEYBOARD INTERFACE\nEXIT\n", 1},
  };
  arrays(4, 4, false);  // the test interface needs them
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    interface_state_reset_for_tests();
    status = STATUS_GOOD;
    GS_SET_IMAGESCALE(1, 2.0f, 5.0f, status);
    const std::vector<std::string> lines =
        run(std::string(c.before) + "ON-LINE CRYSTALLOGRAPHY\nEXIT\nEXIT TALVO\nYES\n", true);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_FALSE(interface_state().first_interface);
    int32_t mode = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(minimum, 2.0f);
    EXPECT_EQ(maximum, 5.0f);
  }
}

TEST_F(TopMenu, SingleCrystalSaysItIsNotAvailable) {
  arrays(4, 4, false);  // "SINGLE CRYSTAL" needs them
  const std::vector<std::string> lines = run("SINGLE CRYSTAL\nEXIT TALVO\nYES\n", true);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count(lines, "WARNING: The \"SINGLE CRYSTAL\" interface"), 0);
  EXPECT_EQ(count(lines, "NOT AVAILABLE YET"), 1);
}

TEST_F(TopMenu, ABadStatusOnEntryIsOnlyRecorded) {
  status = STATUS_USER_ESCAPE - 1;
  const std::vector<std::string> lines = run("EXIT TALVO\nYES\n", true);
  EXPECT_EQ(status, STATUS_USER_ESCAPE - 1);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(input_.tellg(), 0);
}

}  // namespace
}  // namespace talvo::test::top_menu_test
