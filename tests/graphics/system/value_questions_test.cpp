// Typed value questions through the recording window driver: the prompt
// with its range, the refusal loop with its message boxes, help requests,
// the recorded macro stepped back over refused answers, macro answers, and
// the yes/no question.
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/value_questions.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test::value_questions_test {
namespace {

// Most tests ask the same whole-number question, 1 to 10, through the fixture's status. That
// status carries over from one call to the next, so a test that expects an escape has to reset it
// before asking again.
class ValueQuestions : public GsDrawingTest {
 protected:
  // The value is both input and output: with a default it holds the number an empty answer takes,
  // and on return the accepted answer.
  void ask_int(bool with_default, int32_t& value) {
    GS_INPI(true, 1, 10, with_default, "NUMBER OF BINS", 1, {"Help: a count of bins"}, 1,
            {"Error: 1 to 10 only"}, value, status);
  }
  // The texts written that start with the prefix.
  static int written(const std::string& prefix) {
    // rfind with position 0 can match at the start only, so a prompt is counted whatever follows
    // its range. The count runs over all texts since the primitives were last cleared, not just
    // those of the last question.
    int n = 0;
    for (const std::string& t : texts_written()) n += t.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

// Each refused answer brings two boxes, the error and then the help, and so needs two ok() events.
// With 0 and 11 refused and 10 accepted, the prompt is written three times and each message twice;
// 10 also shows that the upper limit belongs to the range.
TEST_F(ValueQuestions, RefusalsShowTheErrorThenTheHelpLinesAndAskAgain) {
  fake_x11().events = {enter_line("0"), ok(), ok(), enter_line("11"), ok(), ok(), enter_line("10")};
  int32_t value = 3;
  ask_int(true, value);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(value, 10);
  EXPECT_TRUE(fake_x11().events.empty());
  EXPECT_EQ(written("NUMBER OF BINS (Range: 1 to 10)"), 3);
  EXPECT_EQ(written("Error: 1 to 10 only"), 2);
  EXPECT_EQ(written("Help: a count of bins"), 2);
  // One call for the whole question, although four boxes were shown.
  EXPECT_EQ(calls_named("SET_UPDATE"), 1);
}

TEST_F(ValueQuestions, EmptyAnswers) {
  // The default outside the range is taken and then refused.
  fake_x11().events = {enter_line(""), ok(), ok(), enter_line("5")};
  // 20 lies outside 1 to 10, so the empty answer runs into the same range check as a typed number,
  // and 5 then answers the question.
  int32_t value = 20;
  ask_int(true, value);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(written("Error: 1 to 10 only"), 1);
  // Without a default an empty answer is refused.
  fake_x11().primitives.clear();
  fake_x11().events = {enter_line(""), ok(), ok(), enter_line("")};
  value = 4;
  GS_INPI(false, 0, 0, true, "COUNT", 1, {"h"}, 1, {"e"}, value, status);
  EXPECT_EQ(value, 4);  // the second, with the default, keeps it
  fake_x11().events = {enter_line(""), ok(), ok(), enter_line("7")};
  // The first argument switches the range off, so 7 is accepted although both limits are 0. With
  // no default, the empty line before it costs an error box and a help box.
  GS_INPI(false, 0, 0, false, "COUNT", 1, {"h"}, 1, {"e"}, value, status);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(fake_x11().events.empty());
}

TEST_F(ValueQuestions, HelpRequestsAndWordsThatAreNoNumber) {
  // "?" shows the help lines only.
  fake_x11().events = {enter_line("?"), ok(), enter_line("2")};
  int32_t value = 1;
  ask_int(true, value);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(written("Error: 1 to 10 only"), 0);
  EXPECT_EQ(written("Help: a count of bins"), 1);
  // In the window "help" in lower case is no help request.
  fake_x11().primitives.clear();
  // A word that is no number takes three ok() events, for the warning, the error and the help,
  // before the question is asked again.
  fake_x11().events = {enter_line("help"), ok(), ok(), ok(), enter_line("3")};
  ask_int(true, value);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(written("WARNING: Input value: cannot convert to a integer number"), 1);
  EXPECT_EQ(written("Error: 1 to 10 only"), 1);
  EXPECT_EQ(written("Help: a count of bins"), 1);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(ValueQuestions, RealAndDoubleQuestions) {
  // "x1" fails to convert and brings three boxes; 2.5E-1 then reads as 0.25, inside the range 0 to
  // 1.
  fake_x11().events = {enter_line("x1"), ok(), ok(), ok(), enter_line("2.5E-1")};
  float r = 0.0f;
  GS_INPR(true, 0.0f, 1.0f, false, "FRACTION", 1, {"h"}, 1, {"e"}, r, status);
  EXPECT_FLOAT_EQ(r, 0.25f);
  EXPECT_EQ(written("WARNING: Input value: cannot convert to a real number"), 1);
  { std::string all; for (const auto& t : texts_written()) all += t + "|"; EXPECT_EQ(written("FRACTION (Range: 0.0 to "), 2) << all; }
  // The primitives are not cleared here, but this warning names another kind of number, so its
  // count stays apart from the one above. The second answer shows that an exponent written with D
  // is read.
  fake_x11().events = {enter_line("y"), ok(), ok(), ok(), enter_line("1.5D0")};
  double d = 0.0;
  GS_INPD(false, 0.0, 0.0, false, "WAVELENGTH", 1, {"h"}, 1, {"e"}, d, status);
  EXPECT_DOUBLE_EQ(d, 1.5);
  EXPECT_EQ(written("WARNING: Input value: cannot convert to a double precision number"), 1);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(ValueQuestions, CancelAndAssignmentLeaveTheValue) {
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  // The place of the cancel button, taken from the interface region: 92.5 per cent of the way
  // across and a sixth of the height down from the top. In a region from 0 to 1 across and 0 to
  // 0.6 up, that is the point 0.925, 0.5.
  fake_x11().events = {press_at(gui.x_min + 0.925f * (gui.x_max - gui.x_min), gui.y_max - (gui.y_max - gui.y_min) / 6.0f)};
  int32_t value = 6;
  ask_int(true, value);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(value, 6);
  // Cleared so that the escape of the first question is not carried into the second.
  status = STATUS_GOOD;
  fake_x11().events = {enter_line("BINS = 4")};
  ask_int(true, value);
  // An answer of the form name = value ends the question with a status of its own; the 4 is not
  // taken as the number.
  EXPECT_EQ(status, STATUS_NO_RESPONSE);
  EXPECT_EQ(value, 6);
}

// The answers are a refused 0, a help request and an accepted 8. The record has to end with the 8
// and hold neither the 0 nor an "O.K." for the boxes, so that played back it answers the question
// once.
TEST_F(ValueQuestions, RecordedMacroKeepsOnlyTheAcceptedAnswer) {
  std::string macro = "value_record.mac";
  IO_OPEN_OUTMACRO(true, false, macro, status);
  fake_x11().events = {enter_line("0"), ok(), ok(), enter_line("?"), ok(), enter_line("8")};
  int32_t value = 3;
  ask_int(true, value);
  ASSERT_EQ(status, STATUS_GOOD);
  // Closed before reading, so that the file holds everything recorded.
  unit_close(RECORD_MACRO_UNIT);
  io_state().RECORDING = false;
  const std::string recorded = read_file(macro);
  EXPECT_EQ(recorded.substr(recorded.size() - 3), "\n8\n") << recorded;
  EXPECT_EQ(recorded.find("O.K."), std::string::npos) << recorded;
  EXPECT_EQ(recorded.find("\n0\n"), std::string::npos) << recorded;
}

// In the window a typed "help" is taken for a word that is no number; from a macro it counts as a
// help request. The out-of-range 12 is passed over too, and the 9 on the last line is the answer.
TEST_F(ValueQuestions, MacroAnswersAreUpperCasedSoHelpIsAHelpRequest) {
  write_file("value_in.mac", "help\nO.K.\n12\nO.K.\nO.K.\n9\n");
  std::string name = "value_in.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
  }
  ConsoleCapture console;
  int32_t value = 3;
  ask_int(true, value);
  const std::string out = console.text();
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(value, 9);
  EXPECT_EQ(fake_x11().event_calls, 0);
  // On the console the prompt also gives the default in brackets, here the 3 the value held on
  // entry.
  EXPECT_NE(out.find("NUMBER OF BINS (Range: 1 to 10) [3]:"), std::string::npos) << out;
}

TEST_F(ValueQuestions, TypedRefusalsAreWrittenAndTheNextLineAnswersTheQuestionAgain) {
  // Answers typed from a macro in the window, and from standard input
  // without a window: a refused answer writes its lines, no box waits for
  // an "O.K.", and the next line is the answer to the question asked again,
  // whose prompt gives the range. The help is written only when asked for.
  struct Case {
    const char* kind;
    std::string answers;
    // Lists the messages in order, without the prompts, which are counted separately below.
    std::vector<std::string> written;  // lines written in this order
  };
  const std::string help = "Help: a count of bins";
  const std::string error = "Error: 1 to 10 only";
  // In the first case 11 and 0 are refused with an error line each and 7 is accepted, so three
  // prompts are expected. A word that is no number writes a warning before the error; "?" and
  // "HELP" write the help and no error.
  const std::vector<Case> cases = {
      {"integer", "11\n0\n7\n", {error, error}},
      {"integer", "x\n?\n7\n", {"WARNING: Input value: cannot convert to a integer number", error, help}},
      {"real", "1.5\nnone\n0.25\n", {error, "WARNING: Input value: cannot convert to a real number", error}},
      {"double", "-2\n1.5D0\n", {error}},
      {"double", "HELP\n1.5D0\n", {help}},
  };
  // The window round comes first, since closing the graphics ends it for the rest of the test.
  for (const bool window : {true, false}) {
    if (!window) GS_CLOSE_GRAPHICS(status);
    for (const Case& c : cases) {
      if (window) {
        write_file("typed.mac", c.answers);
        std::string name = "typed.mac";
        // Lives only inside this branch, so what opening the macro writes stays out of the console
        // text checked below.
        ConsoleCapture quiet;
        IO_OPEN_INMACRO(false, name, status);
      } else {
        set_input(c.answers);
      }
      // A new capture for each case, so the counts of prompts and help lines start from nothing.
      ConsoleCapture console;
      const std::string kind = c.kind;
      std::string asked;
      if (kind == "integer") {
        int32_t value = 3;
        ask_int(true, value);
        EXPECT_EQ(value, 7);
        asked = "NUMBER OF BINS (Range: 1 to 10)";
      } else if (kind == "real") {
        float value = 0.5f;
        GS_INPR(true, 0.0f, 1.0f, true, "FRACTION", 1, {help}, 1, {error}, value, status);
        EXPECT_FLOAT_EQ(value, 0.25f);
        // The limits are written with the digits of their type, which the search text must match:
        // 1.000000 for a real and 2.000000000 for a double.
        asked = "FRACTION (Range: 0.0 to 1.000000)";
      } else {
        double value = 1.0;
        GS_INPD(true, 0.0, 2.0, true, "WAVELENGTH", 1, {help}, 1, {error}, value, status);
        EXPECT_DOUBLE_EQ(value, 1.5);
        asked = "WAVELENGTH (Range: 0.0 to 2.000000000)";
      }
      const std::string out = console.text();
      const std::string what = std::string(window ? "window, " : "no window, ") + c.kind + ": " + out;
      EXPECT_EQ(status, STATUS_GOOD) << what;
      EXPECT_EQ(out.find("ENTER COMMAND"), std::string::npos) << what;
      // No box was drawn, so no window update is asked for.
      EXPECT_EQ(out.find("ERROR"), std::string::npos) << what;
      // The count covers all cases so far, so a box in an earlier one would still show here.
      EXPECT_EQ(calls_named("SET_UPDATE"), 0) << what;
      EXPECT_EQ(fake_x11().event_calls, 0) << what;
      // The search resumes just after the start of the last match, so two equal error lines need
      // two separate places in the output, and lines in the wrong order are not found.
      std::size_t at = 0;
      for (const std::string& line : c.written) {
        at = out.find(line + "\n", at);
        ASSERT_NE(at, std::string::npos) << line << " in " << what;
        ++at;
      }
      std::size_t asks = 0;
      for (std::size_t p = out.find(asked); p != std::string::npos; p = out.find(asked, p + 1)) ++asks;
      // Every answer line belongs to exactly one prompt: "x\n?\n7\n" has three line ends and needs
      // three prompts. An extra wait for "O.K." would use up a line and upset the count.
      EXPECT_EQ(asks, std::count(c.answers.begin(), c.answers.end(), '\n')) << what;
      const std::size_t helps = std::count(c.written.begin(), c.written.end(), help);
      std::size_t help_lines = 0;
      for (std::size_t p = out.find(help); p != std::string::npos; p = out.find(help, p + 1)) ++help_lines;
      // A refusal must not bring the help along, so the help appears as often as it was asked for.
      EXPECT_EQ(help_lines, helps) << what;
      // Closed so that the next case reads its own macro from the first line.
      if (window) IO_CLOSE_INMACRO(status);
    }
  }
}

// Buttons 3 and 4 answer yes and no, button 1 escapes, and button 2 opens a page that ok() closes.
// Where an answer is given, the entry value is its opposite, so a value left untouched fails; on
// the escape the entry value must survive.
TEST_F(ValueQuestions, YesNoQuestion) {
  struct Case {
    std::vector<FakeEvent> events;
    bool entry;
    bool value;
    int32_t status;
  };
  const std::vector<Case> cases = {
      {{yes_no_button(3)}, false, true, STATUS_GOOD},
      {{yes_no_button(4)}, true, false, STATUS_GOOD},
      {{yes_no_button(1)}, true, true, STATUS_USER_ESCAPE},
      {{yes_no_button(2), ok(), yes_no_button(3)}, false, true, STATUS_GOOD},
      {{resize_to(500, 707), yes_no_button(4)}, true, false, STATUS_GOOD},
  };
  const std::vector<std::string> items{"A", "B"};
  for (const Case& c : cases) {
    fake_x11().events.assign(c.events.begin(), c.events.end());
    // Marks the shared box table before each question, to show that the menu drawn for the buttons
    // puts the caller's boxes back, after an escape or a resize too.
    gs_store().menu_boxes.count = 2;
    gs_store().menu_boxes.boxes[1] = GS_REGION{0.1f, 0.2f, 0.3f, 0.4f};
    // A status of its own for each case, so the escape in the third does not reach the fourth.
    int32_t s = STATUS_GOOD;
    bool value = c.entry;
    GS_INPL(false, false, false, true, "SAVE THE FILE?", 1, {"Yes saves it"}, 1, {"e"}, value, s);
    EXPECT_EQ(s, c.status);
    EXPECT_EQ(value, c.value);
    EXPECT_TRUE(fake_x11().events.empty());
    EXPECT_EQ(gs_store().menu_boxes.count, 2);
    EXPECT_FLOAT_EQ(gs_store().menu_boxes.boxes[1].y_max, 0.4f);
  }
  EXPECT_NE(std::find(texts_written().begin(), texts_written().end(), "SAVE THE FILE?"), texts_written().end());
}

// With the window open, the macro's lower-case "n" answers in place of a click and turns true into
// false. The menu prompt is then written to the console.
TEST_F(ValueQuestions, YesNoFromAMacro) {
  write_file("yes_no.mac", "n\n");
  std::string name = "yes_no.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
  }
  ConsoleCapture console;
  bool value = true;
  GS_INPL(false, false, false, true, "SAVE THE FILE?", 1, {"Yes saves it"}, 1, {"e"}, value, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(value);
  EXPECT_NE(console.text().find("MENU CHOICE (GRAPHICAL INPUT)"), std::string::npos);
}

TEST_F(ValueQuestions, TypedYesNoOffersTheValueHeldAsItsDefault) {
  // Without a window the answer is typed; an empty answer takes the default,
  // shown as the console's yes/no question shows it, after the question.
  GS_CLOSE_GRAPHICS(status);
  struct Case {
    bool entry;
    const char* input;
    const char* prompt;
    bool value;
  };
  // An empty line returns the value held on entry, which the brackets show as YES or NO; "y"
  // overrides a held NO.
  const Case cases[] = {
      {true, "\n", "SAVE THE FILE?\nMENU CHOICE (GRAPHICAL INPUT) [YES]:", true},
      {false, "\n", "SAVE THE FILE?\nMENU CHOICE (GRAPHICAL INPUT) [NO]:", false},
      {false, "y\n", "SAVE THE FILE?\nMENU CHOICE (GRAPHICAL INPUT) [NO]:", true},
  };
  for (const Case& c : cases) {
    set_input(c.input);
    ConsoleCapture console;
    bool value = c.entry;
    int32_t s = STATUS_GOOD;
    GS_INPL(false, false, false, true, "SAVE THE FILE?", 1, {"Yes saves it"}, 1, {"e"}, value, s);
    const std::string out = console.text();
    EXPECT_EQ(s, STATUS_GOOD) << out;
    EXPECT_EQ(value, c.value) << out;
    // The whole output is compared, so any further line, or a line end after the prompt, would
    // fail.
    EXPECT_EQ(out, c.prompt);
  }
}

}  // namespace
}  // namespace talvo::test::value_questions_test
