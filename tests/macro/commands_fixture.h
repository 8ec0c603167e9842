// A fresh run for the tests of the macro commands: the kept answers of the
// commands back to their start, a scripted stand-in for the graphics window,
// and helpers to run a command with given input and read variables back.
#pragma once

#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/stdin_reader.h"
#include "graphics/system/session/macro_graphics.h"
#include "macro/command_state.h"
#include "macro/macro_files.h"
#include "macro/variables.h"
#include "macro_fixture.h"

namespace talvo::test {

// The graphics window as a script: each service records a line naming the
// call and takes its answer from the queues.
class ScriptedGraphics : public MacroGraphics {
 public:
  // One scripted answer at the menu; GS_INP_MENUCHOICE hands out both fields together and then
  // drops the entry.
  struct Choice {
    int type;
    std::string command;
  };
  // A service adds its line before it looks at its queue, so a call that ends in an escape is on
  // record too. The lines stand in call order across the services, which lets a test compare the
  // whole sequence.
  std::vector<std::string> calls;
  std::deque<Choice> choices;
  std::deque<bool> yes_no;
  std::deque<std::string> files;  // "" cancels
  std::deque<int32_t> integers;
  std::deque<std::string> texts;
  std::deque<std::vector<float>> points;  // empty: the user cancels
  std::vector<std::vector<std::string>> prompts;  // lines of every GS_FPROMPT
  std::vector<std::vector<std::string>> warnings;
  float width = 0.7071f;
  float height = 1.0f;
  // Called at each menu choice before it is taken (for example to let a
  // running macro end).
  std::function<void()> at_choice;

  // Format and size are fixed answers: the format is 0, and the size comes from width and height,
  // which a test may change before the command runs.
  void GS_INQ_WINDOWFORMAT(int32_t& format, float& w, float& h, int32_t&) override {
    calls.push_back("GS_INQ_WINDOWFORMAT");
    format = 0;
    w = width;
    h = height;
  }
  void GS_SET_MENULAYOUT(int fill, int columns, int title_chars, int item_chars, int32_t&) override {
    calls.push_back("GS_SET_MENULAYOUT " + std::to_string(fill) + " " + std::to_string(columns) + " " +
                    std::to_string(title_chars) + " " + std::to_string(item_chars));
  }
  void GS_FMENU(const std::vector<std::string>& title, const std::vector<std::string>& items, int32_t&) override {
    calls.push_back("GS_FMENU " + title.front() + " " + std::to_string(items.size()));
  }
  void GS_INP_MENUCHOICE(const std::vector<std::string>&, int mode, int& type, std::string& command, float&, float&,
                         int32_t& status) override {
    calls.push_back("GS_INP_MENUCHOICE " + std::to_string(mode));
    // The hook runs before the queue is tested, so it may still add the choice that this very call
    // then takes.
    if (at_choice) at_choice();
    if (choices.empty()) {
      // Out of script: the input has ended.
      std::string line;
      // The rest of the standard input is read away, so that a command falling back to typed input
      // after the escape finds its end at once instead of taking lines the menu never used.
      while (stdin_read_line(line)) {
      }
      status = STATUS_USER_ESCAPE;
      return;
    }
    // The status is left as the caller passed it; only the path without a choice sets one.
    type = choices.front().type;
    command = choices.front().command;
    choices.pop_front();
  }
  void GS_MESSAGE(const std::vector<std::string>& lines, int32_t&) override {
    calls.push_back("GS_MESSAGE " + std::to_string(lines.size()));
  }
  void GS_FWARNING(const std::vector<std::string>& lines, int32_t&) override {
    calls.push_back("GS_FWARNING " + lines.front());
    warnings.push_back(lines);
  }
  void GS_FPROMPT(const std::vector<std::string>& lines, int32_t&) override {
    calls.push_back("GS_FPROMPT " + std::to_string(lines.size()));
    prompts.push_back(lines);
  }
  void GS_PPROMPT(const std::vector<std::string>& lines, int32_t&) override {
    calls.push_back("GS_PPROMPT " + std::to_string(lines.size()));
  }
  void GS_UPDATE(int32_t&) override { calls.push_back("GS_UPDATE"); }
  void GS_BACKGROUND(int32_t&) override { calls.push_back("GS_BACKGROUND"); }
  void GS_INPI(bool range, int32_t lower, int32_t upper, bool, std::string_view prompt,
               const std::vector<std::string>&, const std::vector<std::string>&, int32_t& value,
               int32_t& status) override {
    // The value in square brackets is the one passed in, recorded before it is overwritten, so a
    // test can check the default a command offers. With prompt N, limits 1 to 9 and value 4 the
    // line is "GS_INPI N 1 9 [4]"; without a range the two limits are missing.
    calls.push_back("GS_INPI " + std::string(prompt) + (range ? " " + std::to_string(lower) + " " + std::to_string(upper) : "") +
                    " [" + std::to_string(value) + "]");
    // An empty queue counts as an escape and leaves the caller's value as it was.
    if (integers.empty()) {
      status = STATUS_USER_ESCAPE;
      return;
    }
    value = integers.front();
    integers.pop_front();
  }
  void GS_INPL(const std::vector<std::string>& prompt, const std::vector<std::string>&, bool& value,
               int32_t& status) override {
    calls.push_back("GS_INPL " + prompt.front());
    if (yes_no.empty()) {
      status = STATUS_USER_ESCAPE;
      return;
    }
    value = yes_no.front();
    yes_no.pop_front();
  }
  void GS_INPS(bool, std::string_view prompt, const std::vector<std::string>&, const std::vector<std::string>&, int,
               int& length, std::string& text, int32_t& status) override {
    calls.push_back("GS_INPS " + std::string(prompt));
    if (texts.empty()) {
      status = STATUS_USER_ESCAPE;
      return;
    }
    text = texts.front();
    // The length goes with the text and must be set here, as the caller gets the two separately.
    // GS_INPC below has no length and shares the same queue, so texts must be queued in the order
    // of the calls to both.
    length = static_cast<int>(text.size());
    texts.pop_front();
  }
  void GS_INPC(bool, std::string_view prompt, const std::vector<std::string>&, const std::vector<std::string>&,
               std::string& text, int32_t& status) override {
    calls.push_back("GS_INPC " + std::string(prompt) + " [" + text + "]");
    if (texts.empty()) {
      status = STATUS_USER_ESCAPE;
      return;
    }
    text = texts.front();
    texts.pop_front();
  }
  void GS_INPS_FCOORDINATES(const IMAGE_RECORD&, std::string_view prompt, const std::vector<std::string>& help,
                            int max_points, int& num_points, std::vector<float>& x, std::vector<float>& y,
                            int32_t& status) override {
    calls.push_back("GS_INPS_FCOORDINATES " + std::string(prompt) + " " + std::to_string(help.size()) + " " +
                    std::to_string(max_points));
    // There are two ways to cancel: no entry left, or an entry without coordinates. The empty
    // entry is taken off the queue, so the call after it gets the next point.
    if (points.empty() || points.front().empty()) {
      if (!points.empty()) points.pop_front();
      status = STATUS_USER_ESCAPE;
      return;
    }
    // One entry answers one call with one point, whatever max_points allows. The caller's x and y
    // must already hold an element, and the entry needs two numbers.
    num_points = 1;
    x[0] = points.front()[0];
    y[0] = points.front()[1];
    points.pop_front();
  }
  void GS_FILESELECTION(const std::vector<std::string>& prompt, const std::vector<std::string>&, int kind,
                        bool& cancelled, std::string& name, int32_t&) override {
    calls.push_back("GS_FILESELECTION " + prompt.front() + "/" + std::to_string(kind) + " [" + name + "]");
    // Both an empty queue and an entry "" cancel. The name then stays as passed in, and the entry
    // "" is still used up.
    cancelled = files.empty() || files.front().empty();
    if (!files.empty()) {
      if (!cancelled) name = files.front();
      files.pop_front();
    }
  }
  void GS_MARK(float x, float y, float size, int32_t&) override {
    // std::to_string writes six decimals, so a size of 0.5 is recorded as 0.500000 and expected
    // lines must be spelled that way.
    calls.push_back("GS_MARK " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(size));
  }
  void PG_CLEAR(int32_t&) override { calls.push_back("PG_CLEAR"); }
  void PG_INQ_TEXTFONT(int32_t& font, int32_t&) override {
    calls.push_back("PG_INQ_TEXTFONT");
    // The font is reported as 1 whatever PG_TEXTFONT set before; a command that puts back the font
    // it asked for thus records "PG_TEXTFONT 1".
    font = 1;
  }
  void PG_TEXTFONT(int32_t font, int32_t&) override { calls.push_back("PG_TEXTFONT " + std::to_string(font)); }
};

// Starts a test without a graphics window. A test that needs one passes its own ScriptedGraphics
// to set_macro_graphics, fills the queues, and then calls run.
class CommandRun : public MacroRun {
 protected:
  void SetUp() override {
    MacroRun::SetUp();
    macro_command_state_reset_for_tests();
    set_macro_graphics(nullptr);
  }
  void TearDown() override {
    // The window is detached before the rest is taken down, since a ScriptedGraphics local to the
    // test is already gone here and the pointer must not outlive it.
    set_macro_graphics(nullptr);
    MacroRun::TearDown();
  }

  // Runs a command with the given standard input; what it wrote.
  std::string run(const std::string& input, const std::function<void(int32_t&)>& command) {
    // The input is replaced, not extended, so lines left over from an earlier run are not seen.
    // The command works on the fixture's own status, which is not set back here: a test that
    // expects a failure has to reset it before the next run.
    set_input(input);
    ConsoleCapture out;
    command(status);
    return out.text();
  }

  // The value of a variable as the listing shows it ("" when undefined).
  struct Value {
    bool defined = false;
    char type = ' ';
    int32_t i = 0;
    bool l = false;
    float r = 0.0f;
    std::string s;
  };
  Value value(const std::string& name) {
    Value v;
    int code = 0;
    int length = 0;
    // A status of its own keeps the inquiry from disturbing the one the test is about to check.
    int32_t st = STATUS_GOOD;
    IO_INQ_VARIABLE(name, code, v.type, v.i, v.l, v.r, length, v.s, st);
    v.defined = code == 0;
    // For both text types the string is cut to the reported length, so comparisons do not depend
    // on what follows it. The type '*' is left as delivered.
    if (v.defined && (v.type == 's' || v.type == 'u')) v.s = v.s.substr(0, static_cast<std::size_t>(length));
    return v;
  }
  int variable_count() {
    int count = 0, code = 0, length = 0;
    std::string name, text;
    char type = ' ';
    int32_t i = 0;
    bool l = false;
    float r = 0.0f;
    int32_t st = STATUS_GOOD;
    // Number 0 is passed because only the count is wanted; the other results are dropped.
    IO_INQ_VARNUM(0, count, code, name, type, i, l, r, length, text, st);
    return count;
  }
  std::string variable_name(int number) {
    int count = 0, code = 0, length = 0;
    std::string name, text;
    char type = ' ';
    int32_t i = 0;
    bool l = false;
    float r = 0.0f;
    int32_t st = STATUS_GOOD;
    // The code is not looked at, so the caller should pass a number from 1 to variable_count().
    IO_INQ_VARNUM(number, count, code, name, type, i, l, r, length, text, st);
    return name;
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before anything opens the file.
  static void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  void open_macro(const std::string& path, const std::string& text) {
    write_file(path, text);
    std::string name = path;
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
    // A failed ASSERT leaves only this helper, and the test itself goes on.
    ASSERT_EQ(status, STATUS_GOOD);
  }
};

// Lines of a text, split at line ends.
inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    // A last piece without a line end still counts as a line, while a final line end adds no empty
    // one: "a\n\nb" gives "a", "" and "b", and "a\n" gives just "a".
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace talvo::test
