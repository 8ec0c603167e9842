// The kept command-line arguments and the dialogue options: variables, the
// input macro and plain reads of standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/dialogue_options.h"
#include "dialogue/io_state.h"
#include "macro/macro_files.h"
#include "macro/macro_state.h"
#include "macro/variables.h"
#include "support/capture.h"

namespace dialogue_options_test {
namespace {

namespace fs = std::filesystem;
using talvo::test::ConsoleCapture;

// Fixture for driving the option reader from a chosen command line. Each test hands its options to
// run(), which stores them as the kept arguments, calls IO_MSET_OPTIONS and returns the console
// output; results are then read back through variable(), the shared io_state() and the inherited
// status. Macro state is reset before and after each test, but not between two run() calls in the
// same test.
class OptionsRun : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    talvo::macro_state_reset_for_tests();
  }
  void TearDown() override {
    // The kept arguments live outside the fixture, so they are emptied here to keep them from
    // reaching the next test.
    talvo::set_program_arguments(std::vector<std::string>{});
    talvo::macro_state_reset_for_tests();
    FreshRun::TearDown();
  }
  // Runs the option reader on the arguments after the program's name.
  std::string run(std::vector<std::string> options) {
    // Argument 1 is the program's name, so the first option becomes argument 2.
    options.insert(options.begin(), "talvo");
    talvo::set_program_arguments(options);
    ConsoleCapture console;
    IO_MSET_OPTIONS(status);
    return console.text();
  }
  struct Variable {
    // Starts at 1 so that a check for 0 passes only if the inquiry wrote it.
    int code = 1;
    char type = ' ';
    int32_t i = 0;
    bool l = false;
    float r = 0.0f;
    std::string s;
  };
  Variable variable(const std::string& name) {
    Variable v;
    int length = 0;
    // A separate status keeps lookups from overwriting the fixture's status, which some tests
    // check after calling variable().
    int32_t inquiry = talvo::STATUS_GOOD;
    IO_INQ_VARIABLE(name, v.code, v.type, v.i, v.l, v.r, length, v.s, inquiry);
    return v;
  }
  int variable_count() { return talvo::io_state().VARIABLES.count; }
};

TEST_F(OptionsRun, ArgumentsAreKept) {
  const char* argv[] = {"/usr/bin/talvo", "-dim", "1024x1024", "-var"};
  talvo::set_program_arguments(4, argv);
  int count = 0;
  IO_ARGCOUNT(count);
  EXPECT_EQ(count, 4);
  std::string text = "unchanged";
  int code = 9;
  IO_ARGTEXT(1, code, text);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(text, "/usr/bin/talvo");
  IO_ARGTEXT(3, code, text);
  EXPECT_EQ(text, "1024x1024");
  // Position 5 is one past the last of four arguments: the code becomes 1 and the text keeps the
  // value from the previous call.
  IO_ARGTEXT(5, code, text);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(text, "1024x1024");

  std::vector<std::string> texts;
  // The limit of 2 caps the texts asked for, while count still reports all four arguments.
  IO_GETARGS(2, count, texts, status);
  EXPECT_EQ(count, 4);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "/usr/bin/talvo");
  EXPECT_EQ(texts[1], "-dim");
  IO_GETARGS(0, count, texts, status);
  EXPECT_EQ(status, talvo::IO_BASE + 1);
}

TEST_F(OptionsRun, TypedVariables) {
  std::string out = run({"-IVARN=12", "-ivarM=-3", "-RVARX=2.5", "-fvarY=1e2", "-LVARYES=T", "-bvarNO=no",
                         "-CVARC=abc", "-svarS=Mixed Case  ", "-IVARcase=1"});
  EXPECT_EQ(out, "");
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  Variable v = variable("N");
  EXPECT_EQ(v.code, 0);
  EXPECT_EQ(v.type, 'i');
  EXPECT_EQ(v.i, 12);
  EXPECT_EQ(variable("M").i, -3);
  EXPECT_EQ(variable("X").type, 'r');
  EXPECT_EQ(variable("X").r, 2.5f);
  EXPECT_EQ(variable("Y").r, 100.0f);
  EXPECT_EQ(variable("YES").type, 'l');
  EXPECT_TRUE(variable("YES").l);
  EXPECT_FALSE(variable("NO").l);
  EXPECT_EQ(variable("C").type, 's');
  EXPECT_EQ(variable("C").s, "abc");
  // Trailing blanks are dropped, while the inner blank and the letter case survive.
  EXPECT_EQ(variable("S").s, "Mixed Case");
  EXPECT_EQ(variable("case").i, 1);
}

TEST_F(OptionsRun, ValueThatDoesNotConvert) {
  std::string out = run({"-IVARN=twelve", "-RVARX=1.2.3", "-IVARK=4"});
  // One warning is expected for each bad value. Neither variable gets defined, yet reading goes on
  // to K and the status stays good.
  EXPECT_EQ(out, "WARNING: Could not convertvariable value to correct type\n"
                 "WARNING: Could not convertvariable value to correct type\n");
  EXPECT_EQ(variable("N").code, 1);
  EXPECT_EQ(variable("X").code, 1);
  EXPECT_EQ(variable("K").i, 4);
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

TEST_F(OptionsRun, QuotedTextSplitByTheShell) {
  // The pieces 'a and b' are rejoined with one blank into "a b", and a doubled quote inside quotes
  // yields a single one.
  run({"-SVART='a", "b'", "-SVARQ='it''s'", "-SVARU='open", "-IVARZ=5"});
  EXPECT_EQ(variable("T").s, "a b");
  EXPECT_EQ(variable("Q").s, "it's");
  // An unpaired quote takes the remaining arguments out of the first pass.
  EXPECT_EQ(variable("U").s, "'open -IVARZ=5");
  // Z was swallowed into the text of U, so it never became a variable.
  EXPECT_EQ(variable("Z").code, 1);
}

TEST_F(OptionsRun, Symbols) {
  // The longer SYMBOL prefix must be matched before SYM, otherwise the first name would be BOLX.
  // Symbols have type 'u' and keep even a numeric value as text.
  run({"-SYMBOLX=1", "-SYMY=two", "-symz=3"});
  EXPECT_EQ(variable("X").code, 0);
  EXPECT_EQ(variable("X").type, 'u');
  EXPECT_EQ(variable("X").s, "1");
  EXPECT_EQ(variable("Y").s, "two");
  EXPECT_EQ(variable("z").s, "3");
  // Variables from the first run persist, so the count is the baseline: options lacking a name or
  // an equals sign must add nothing to it.
  const int count = variable_count();
  run({"-SYM=1", "-SYMNOEQUALS", "-IVAR=3", "-IVARW"});
  EXPECT_EQ(variable_count(), count);
}

TEST_F(OptionsRun, MacroFileOption) {
  const fs::path macro = fs::absolute("options_job.mac");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // option reader opens it.
  std::ofstream(macro.string()) << "EXIT\n";
  // "-Mac" is no option; a second "-mac" is passed over silently.
  std::string out = run({"-Mac" + macro.string(), "-IVARN=1", "-mac" + macro.string(), "-macother.mac"});
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  EXPECT_TRUE(talvo::io_state().INPUT_MACRO);
  EXPECT_FALSE(talvo::io_state().PLAIN_READ);
  EXPECT_EQ(out, " \nRunning macro file: " + macro.string() + "\n");
  EXPECT_EQ(variable("N").i, 1);
  int32_t close = talvo::STATUS_GOOD;
  // The macro is still open after the run, so it is closed before its file is removed.
  IO_CLOSE_INMACRO(close);
  fs::remove(macro);
}

TEST_F(OptionsRun, MissingMacroFile) {
  // A bare "-mac" falls back to talvo.mac, so this test relies on no such file being there to
  // open.
  std::string out = run({"-mac", "+MACnothere.mac", "-com"});
  EXPECT_EQ(out,
            "INFO: No macro file name specified; trying 'talvo.mac'\n"
            "WARNING: Macro file as specified on command file could not be opened\n");
  EXPECT_EQ(status, talvo::IO_BASE + 1000);
  // "-com" still takes effect after the failure.
  EXPECT_TRUE(talvo::io_state().PLAIN_READ);
  EXPECT_TRUE(talvo::io_state().INPUT_MACRO);
}

TEST_F(OptionsRun, PlainReadsStartNoMacro) {
  const fs::path macro = fs::absolute("options_job2.mac");
  std::ofstream(macro.string()) << "EXIT\n";
  std::string out = run({"+COM", "-macoptions_job2.mac"});
  EXPECT_EQ(out, "");
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  EXPECT_TRUE(talvo::io_state().PLAIN_READ);
  // INPUT_MACRO is set although no macro was started; whether one is really open shows only in the
  // unit check below.
  EXPECT_TRUE(talvo::io_state().INPUT_MACRO);
  EXPECT_FALSE(talvo::unit_is_open(talvo::INPUT_MACRO_UNIT));
  fs::remove(macro);
}

TEST_F(OptionsRun, OnlyThe30FirstArgumentsAreRead) {
  std::vector<std::string> options;
  // Each number equals the argument's position: the name is 1, these options fill 2 to 30, and A31
  // and "-com" land at 31 and 32, past the limit.
  for (int i = 2; i <= 30; ++i) options.push_back("-IVARA" + std::to_string(i) + "=" + std::to_string(i));
  options.push_back("-IVARA31=31");
  options.push_back("-com");
  run(options);
  EXPECT_EQ(variable("A2").i, 2);
  EXPECT_EQ(variable("A30").i, 30);
  EXPECT_EQ(variable("A31").code, 1);
  EXPECT_FALSE(talvo::io_state().PLAIN_READ);
}

}  // namespace
}  // namespace dialogue_options_test
