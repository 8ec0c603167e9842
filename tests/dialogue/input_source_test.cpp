#include <string>
#include <vector>

#include "dialogue/console/input_source.h"
#include "dialogue/io_state.h"
#include "dialogue/console/line_input.h"
#include "support/scripted_input.h"

namespace talvo::test::input_source_test {
namespace {

// The dialogue's input routines reach the macro language only through the
// input source: a stand-in source sees every translation, and an empty source
// leaves typed lines as they are and ends a running input macro.
class InputSource : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    saved_ = io_input_source();
  }
  void TearDown() override {
    io_input_source() = saved_;
    ScriptedInput::TearDown();
  }

 private:
  IO_INPUT_SOURCE saved_;
};

std::vector<std::string> g_translated;

void upper_translation(int& length, std::string& line, int& code, int32_t&) {
  g_translated.push_back(line);
  for (char& c : line) c = static_cast<char>(c == 'x' ? 'X' : c);
  length = static_cast<int>(line.size());
  code = 0;
}

TEST_F(InputSource, TranslationGoesThroughTheInstalledSource) {
  g_translated.clear();
  io_input_source().translate = upper_translation;
  set_input("max x\n");
  int length = 0;
  std::string text;
  int32_t s = STATUS_GOOD;
  IO_INPUT_LINE(true, 1, {"LINE:"}, length, text, s);
  EXPECT_EQ(s, STATUS_GOOD);
  EXPECT_EQ(text, "maX X");
  EXPECT_EQ(g_translated, std::vector<std::string>{"max x"});
}

TEST_F(InputSource, EmptySourceLeavesLinesAndEndsTheMacro) {
  io_input_source() = IO_INPUT_SOURCE{};
  set_input("$a + 1\n");
  int length = 0;
  std::string text;
  int32_t s = STATUS_GOOD;
  IO_INPUT_LINE(true, 1, {"LINE:"}, length, text, s);
  EXPECT_EQ(s, STATUS_GOOD);
  EXPECT_EQ(text, "$a + 1");

  // A running input macro without the macro language has ended: the answer
  // comes from standard input instead.
  io_state().INPUT_MACRO = true;
  set_input("typed\n");
  ConsoleCapture console;
  IO_INPUT_LINE(false, 1, {"LINE:"}, length, text, s);
  const std::string out = console.text();
  EXPECT_EQ(s, STATUS_GOOD);
  EXPECT_EQ(text, "typed");
  EXPECT_NE(out.find("*** END OF MACRO FILE ***"), std::string::npos) << out;
  EXPECT_FALSE(io_state().INPUT_MACRO);
}

}  // namespace
}  // namespace talvo::test::input_source_test
