// The program's command-line options and the start-up questions.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dialogue/database/database.h"
#include "dialogue/dialogue_options.h"
#include "dialogue/io_state.h"
#include "graphics/lowlevel/workstations.h"
#include "interface_fixture.h"
#include "main/interface/startup_options.h"

namespace talvo::test::startup_options_test {
namespace {

// Collects what the option decoding hands back in members, so that a test calls run() and then
// checks the members, the returned console lines and, through stored(), what was saved as
// defaults.
class Options : public InterfaceRun {
 protected:
  // Runs the options with the arguments after the program name; returns the
  // console lines.
  std::vector<std::string> run(std::vector<std::string> arguments, const std::string& answers = "") {
    // The decoding expects the program name ahead of the options, so tests pass the options alone.
    arguments.insert(arguments.begin(), "talvo");
    set_program_arguments(arguments);
    input(answers);
    // Begins after the answers are queued and ends with the method, so the lines returned belong
    // to this call and not to an earlier run of the same test.
    ConsoleCapture console;
    TVO_MSET_OPTIONS("V18.002", x, y, create_memory, variances, graphics_on, graphical, shared, id, menus,
                     current(), status);
    return console.lines();
  }
  // Gives -1 when the key cannot be read, which tests take as "not stored"; a real size is at
  // least 1, so the two cannot be confused.
  int32_t stored(std::string_view key) {
    int32_t value = -1;
    int code = 0;
    IO_INQ_IKEYVALUE(key, value, code, status);
    return code == 0 ? value : -1;
  }

  int32_t x = 0, y = 0, id = 0;
  bool create_memory = true, variances = false, graphics_on = false, graphical = false, shared = false,
       menus = false;
};

TEST(StartupDefaults, YDefaultFollowsTheXAnswer) {
  struct Case {
    int32_t x, y;
  };
  // Certain widths have a height of their own, such as 2048 giving 2464; others, such as 1024 or
  // 1, give a square.
  for (Case c : {Case{1152, 1482}, Case{1200, 1200}, Case{1242, 1152}, Case{2048, 2464}, Case{2304, 2964},
                 Case{2816, 2052}, Case{1024, 1024}, Case{1, 1}})
    EXPECT_EQ(default_y_dimension(c.x), c.y) << c.x;
}

TEST_F(Options, NoGraphicsAsksTheSizesWithTheirDefaults) {
  // The empty second answer accepts the offered Y size, 2464, which follows from the 2048 just
  // typed and not from the 512 offered for X.
  const std::vector<std::string> lines = run({"-nogr"}, "2048\n\nyes\n");
  // Two lines, not four: typed answers are not echoed, so the three questions run together and the
  // adjacent literals join into one string.
  const std::vector<std::string> expected = {
      "INFO: The graphics system has been turned off by a command line option",
      "X DIMENSION FOR ARRAYS (Range: 1 to 1000000) [512]:Y DIMENSION FOR ARRAYS (Range: 1 to 1000000) [2464]:"
      "CREATE VARIANCE ARRAYS [NO]:"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(graphics_on);
  EXPECT_FALSE(graphical);
  EXPECT_EQ(x, 2048);
  EXPECT_EQ(y, 2464);
  EXPECT_TRUE(variances);
  EXPECT_EQ(stored("DIM1_DATA"), 2048);
  EXPECT_EQ(stored("DIM2_DATA"), 2464);
}

TEST_F(Options, StoredSizesAreTheXDefault) {
  int code = 0;
  IO_SET_IKEYVALUE("DIM1_DATA", 1242, code, status);
  // The stored 7 must not be offered: the Y default comes from the X answer, and an accepted 1242
  // gives 1152.
  IO_SET_IKEYVALUE("DIM2_DATA", 7, code, status);
  // Two empty answers suffice, since "-var" settles the variances question.
  const std::vector<std::string> lines = run({"-NOGR", "-var"}, "\n\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "X DIMENSION FOR ARRAYS (Range: 1 to 1000000) [1242]:"
                      "Y DIMENSION FOR ARRAYS (Range: 1 to 1000000) [1152]:");
  EXPECT_EQ(y, 1152);
  EXPECT_TRUE(variances);
}

TEST_F(Options, DimensionsOptionSkipsTheQuestions) {
  for (const char* option : {"-dim1024x512", "+DIM1024X512"}) {
    SCOPED_TRACE(option);
    const std::vector<std::string> lines = run({"-nogr", option});
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(x, 1024);
    EXPECT_EQ(y, 512);
    EXPECT_EQ(stored("DIM1_DATA"), 1024);
    EXPECT_EQ(stored("DIM2_DATA"), 512);
  }
}

TEST_F(Options, UndecodableDimensionsWarnOrAreIgnored) {
  const std::vector<std::string> warning = {
      "WARNING: Command line option to set program array sizes could not be", "         decoded successfully"};
  // These are taken as a size option but give no usable sizes, so the warning comes first and the
  // questions follow, with 512 accepted for X.
  for (const char* option : {"-dim0x100", "-dimaxb"}) {
    SCOPED_TRACE(option);
    const std::vector<std::string> lines = run({"-nogr", option}, "\n\n\n");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), warning);
    EXPECT_EQ(x, 512);
  }
  // These bring no warning: the two lines are the graphics message and the joined questions. Mixed
  // case "-Dim" fails here although "-dim" and "+DIM" are accepted.
  for (const char* option : {"-dim", "-dimX100", "-Dim100x100"}) {
    SCOPED_TRACE(option);
    const std::vector<std::string> lines = run({"-nogr", option}, "\n\n\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "INFO: The graphics system has been turned off by a command line option");
  }
}

TEST_F(Options, KeyboardAndMenusWithoutWindowCombine) {
  run({"-nogr", "-key", "-gmm"}, "\n\n\n");
  EXPECT_FALSE(graphics_on);
  EXPECT_FALSE(graphical);
  EXPECT_TRUE(menus);
  // Menus were true after the run before, so this also shows that the call sets the flag afresh.
  run({"-keyboard", "-nogr"}, "\n\n\n");
  EXPECT_FALSE(graphical);
  EXPECT_FALSE(menus);
  run({"-id=17", "-nogr"}, "\n\n\n");
  EXPECT_TRUE(shared);
  EXPECT_EQ(id, 17);
}

TEST_F(Options, WithoutAWindowTheRunGoesOnAtTheKeyboard) {
  // No display, whatever the environment of the test run has.
  const char* display = std::getenv("DISPLAY");
  // Copied before the variable is removed, because the pointer from getenv may no longer be valid
  // afterwards.
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  const std::vector<std::string> lines = run({}, "\n\n\n");
  // Restored ahead of the first ASSERT, which would leave the test on failure and let later tests
  // run without the display.
  if (display) setenv("DISPLAY", saved.c_str(), 1);
  ASSERT_GE(lines.size(), 21u);
  // The warnings are the whole message: the display's detail is for the log.
  EXPECT_EQ(lines[0], "WARNING: X-11 workstation not opened successfully (PG_OPEN_WK)");
  EXPECT_EQ(lines[1], "WARNING: There was a problem opening the graphics output window. This may be a");
  EXPECT_EQ(lines[18], "         GRAPHICS OUTPUT and the \"GRAPHICS USER INTERFACE\" are UNAVAILABLE.");
  EXPECT_EQ(lines[20].substr(0, 40), "X DIMENSION FOR ARRAYS (Range: 1 to 1000");
  // The graphics system is left closed.
  EXPECT_FALSE(PG_INQ_OPEN(status));
  EXPECT_FALSE(graphics_on);
  EXPECT_FALSE(graphical);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Options, AnEscapeLeavesTheSizesUnstored) {
  // The C++ literal is two backslashes and a line end, typed at the X question.
  run({"-nogr"}, "\\\\\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(stored("DIM1_DATA"), -1);
}

TEST_F(Options, NothingIsAskedWhileAMacroRuns) {
  io_state().INPUT_MACRO = true;
  const std::vector<std::string> lines = run({"-nogr", "-var"});
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(x, 2048);
  // Square, unlike the 2464 that a typed 2048 would offer: with no questions asked, the Y default
  // for the width is not applied.
  EXPECT_EQ(y, 2048);
  EXPECT_TRUE(variances);
  // Sizes taken without asking are not saved as defaults for later runs.
  EXPECT_EQ(stored("DIM1_DATA"), -1);
}

}  // namespace
}  // namespace talvo::test::startup_options_test
