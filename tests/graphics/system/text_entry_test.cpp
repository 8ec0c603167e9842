// Typed text entry in the graphics window through the recording window
// driver: the prompt lines, the events of the driver, the buttons, the log
// and the recorded macro, the line translation, and the macro path.
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/text_entry.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test::text_entry_test {
namespace {

// Puts questions to GS_INPS and answers them from the queue of the fake window driver, then checks
// the status, the returned text and what was drawn. A test loads fake_x11().events first, and
// ask() then takes events until one ends the question; press_button() turns a button number into a
// click at the place that button has in the current gui region. The last tests cover the log,
// recorded and replayed macros, and a window that yields no more events.
class TextEntry : public GsDrawingTest {
 protected:
  // A press on button k (1 CANCEL, 2 HELP, 3 O.K.) of the entry box.
  FakeEvent press_button(int k) {
    GS_REGION gui{};
    int32_t s = STATUS_GOOD;
    GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, s);
    const float w = gui.x_max - gui.x_min;
    const float h = gui.y_max - gui.y_min;
    // The buttons share a column centred at 0.925 of the width and split the height in thirds from
    // the top. With the region 0 to 0.15 high, button 3 is pressed at 0.15 - 2.5 * 0.05 = 0.025.
    return press_at(gui.x_min + 0.925f * w, gui.y_max - (static_cast<float>(k) - 0.5f) * h / 3.0f);
  }
  void ask(bool with_default, std::string& text) {
    GS_INPS(with_default, "ENTER TITLE", 1, {"The graph title"}, 1, {"unused"}, 1, num_chars, text, status);
  }
  // Starts at -1, which is no possible length, so a count of 0 can be told from one that was not
  // set.
  int32_t num_chars = -1;
};

TEST_F(TextEntry, LongPromptsSplitAtTheFirstBlankFromCharacterForty) {
  struct Case {
    std::string prompt;
    std::vector<std::string> lines;
    int32_t characters;
  };
  const std::string fifty(50, 'A');
  std::string fifty_one(51, 'B');
  fifty_one[44] = ' ';
  std::string sixty(60, 'C');
  sixty[58] = ' ';
  // Fifty characters stay on one line. With 51 and a blank at index 44, the lines get 44 and 6
  // characters and the blank is dropped; a blank as late as index 58 does not split the prompt.
  // The count is the length of the first line.
  const Case cases[] = {
      {fifty, {fifty}, 50},
      {fifty_one, {std::string(44, 'B'), std::string(6, 'B')}, 44},
      {sixty, {sixty}, 60},
      {"", {""}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    int32_t characters = -1;
    // The three added blanks must change neither the lines nor the count: trailing blanks are not
    // part of the prompt.
    gs_split_prompt(c.prompt + "   ", lines, characters);
    EXPECT_EQ(lines, c.lines) << c.prompt;
    EXPECT_EQ(characters, c.characters) << c.prompt;
  }
}

TEST_F(TextEntry, EnterAcceptsTheLineAndTheBoxShowsPromptAndButtons) {
  fake_x11().events = {enter_line("My graph")};
  std::string text = "old";
  ask(false, text);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(text, "My graph");
  EXPECT_EQ(num_chars, 8);
  const auto texts = texts_written();
  ASSERT_GE(texts.size(), 4u);
  // The three buttons are written before the prompt, so the prompt is the fourth text.
  EXPECT_EQ(texts[0], "CANCEL");
  EXPECT_EQ(texts[2], "O.K.");
  EXPECT_EQ(texts[3], "ENTER TITLE");
  EXPECT_EQ(fake_x11().text_box_calls, 1);
}

TEST_F(TextEntry, FieldStartsWithTheDefaultOnlyWhenAsked) {
  for (bool with_default : {false, true}) {
    fake_x11().events = {enter_line("typed")};
    std::string text = "default text   ";
    ask(with_default, text);
    // The default text reaches the driver in both rounds, with its trailing blanks removed; only
    // the flag decides whether the field starts with it.
    EXPECT_EQ(fake_x11().last_start_with_text, with_default ? 1 : 0);
    EXPECT_EQ(fake_x11().last_start_text, "default text");
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(TextEntry, PromptHeightAndTwoLines) {
  GS_SET_GUIREGION(0.0f, 0.0f, 0.7f, 0.2f, status);
  std::string prompt(60, 'P');
  prompt[44] = ' ';
  fake_x11().events = {enter_line("x")};
  std::string text;
  GS_INPS(false, prompt, 1, {"h"}, 1, {"e"}, 1, num_chars, text, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto texts = primitives_of("TEXT");
  // Three button labels and the two prompt lines of 44 and 15 characters; the blank at index 44 is
  // lost in the split.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[3].text, std::string(44, 'P'));
  EXPECT_EQ(texts[4].text, std::string(15, 'P'));
  // h = min(1.445 * 0.7 / 44, 0.25 * 0.2, 0.03)
  EXPECT_NEAR(texts[3].attributes.text_height, 1.445f * 0.7f / 44.0f, 1e-6f);
  // The first term of the minimum wins: 0.02299 against 0.05 and 0.03. The lines start 0.02 of the
  // width from the left, 0.02 * 0.7 = 0.014, at heights 0.1875 and 0.125.
  EXPECT_NEAR(texts[3].x[0], 0.014f, 1e-6f);
  EXPECT_NEAR(texts[3].y[0], 0.2f - 0.0125f, 1e-6f);
  EXPECT_NEAR(texts[4].y[0], 0.2f - 0.0125f - 0.0625f, 1e-6f);
  EXPECT_EQ(texts[3].attributes.text_colour, 101);
}

TEST_F(TextEntry, EventsAndButtons) {
  struct Case {
    const char* what;
    std::vector<FakeEvent> events;
    int32_t status;
    std::string text;
    int reads;
  };
  // The last number counts the events read. Tab, resize and a press off the buttons each cost one
  // read and keep the question open; help costs two, the press itself and the O.K. that closes the
  // help box.
  const std::vector<Case> cases = {
      {"empty line", {enter_line("")}, STATUS_GOOD, "", 1},
      {"tab redraws", {tab_key(), enter_line("b")}, STATUS_GOOD, "b", 2},
      {"resize redraws", {resize_to(500, 707), enter_line("c")}, STATUS_GOOD, "c", 2},
      {"press off the buttons", {press_at(0.1f, 0.9f), enter_line("d")}, STATUS_GOOD, "d", 2},
      {"O.K. takes the line as it stands", {press_button(3)}, STATUS_GOOD, "start", 1},
      {"CANCEL", {press_button(1)}, STATUS_USER_ESCAPE, "start", 1},
      // As at every keyboard prompt, two backslashes typed are the escape.
      {"escape typed", {enter_line("\\\\")}, STATUS_USER_ESCAPE, "\\\\", 1},
      {"help, then the answer", {press_button(2), ok(), enter_line("e")}, STATUS_GOOD, "e", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_x11().events.assign(c.events.begin(), c.events.end());
    // The counter adds up over calls, so it is cleared for each case, as is the status that a
    // cancel leaves behind.
    fake_x11().event_calls = 0;
    status = STATUS_GOOD;
    std::string text = "start";
    ask(true, text);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(fake_x11().event_calls, c.reads);
    // An empty queue shows that no event of the case was left for a later question.
    EXPECT_TRUE(fake_x11().events.empty());
  }
}

TEST_F(TextEntry, CallersBoxesLayoutAndTransformationComeBack) {
  const std::vector<std::string> items{"A", "B", "C", "D"};
  GS_SET_MENULAYOUT(0, 2, 30, 9, status);
  GS_MENU(1, 0, {" "}, 4, 4, items, GS_REGION{0.1f, 0.1f, 0.5f, 0.3f}, status);
  // This must be a copy: the entry box puts its own buttons into the same store, and a reference
  // would then compare the store with itself.
  const GS_MENU_BOXES before = gs_store().menu_boxes;
  GS_SET_DDDR(1.0f, 2.0f, 3.0f, 4.0f, status);
  // The resize forces a redraw while the question is open, so the caller's state has to survive
  // that as well.
  fake_x11().events = {resize_to(500, 707), enter_line("x")};
  std::string text;
  ask(false, text);
  ASSERT_EQ(status, STATUS_GOOD);
  const GS_MENU_BOXES& after = gs_store().menu_boxes;
  EXPECT_EQ(after.count, 4);
  EXPECT_FLOAT_EQ(after.boxes[2].x_min, before.boxes[2].x_min);
  EXPECT_FLOAT_EQ(after.item_height, before.item_height);
  EXPECT_EQ(gs_store().menu_layout, (std::array<int32_t, 4>{0, 2, 30, 9}));
  EXPECT_EQ(calls_named("SET_UPDATE"), 1);
  float w[4];
  // The limits come back as x minimum, y minimum, x maximum, y maximum; w[2] is therefore the 3.0
  // set before the question.
  PG_INQ_DATAWINDOW(w[0], w[1], w[2], w[3], status);
  EXPECT_FLOAT_EQ(w[2], 3.0f);
}

TEST_F(TextEntry, LogAndRecordedMacroHoldTheRawAnswerOrTheCancel) {
  std::string macro = "entry_record.mac";
  std::string log = "entry_record.log";
  IO_OPEN_OUTMACRO(true, false, macro, status);
  IO_OPEN_LOGFILE(false, log, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The help box inside records nothing of its own.
  fake_x11().events = {press_button(2), ok(), enter_line("N = 3"), press_button(1), enter_line("")};
  std::string text;
  // The first question uses three of the queued events, up to the typed line; the cancel is left
  // for the second question and the empty line for the third.
  ask(false, text);
  EXPECT_EQ(status, STATUS_NO_RESPONSE);  // an assignment is no answer
  status = STATUS_GOOD;
  ask(false, text);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  // An empty answer is recorded as the line that a macro replays as an
  // empty answer, not as a blank line, which a macro skips.
  status = STATUS_GOOD;
  ask(false, text);
  EXPECT_EQ(status, STATUS_GOOD);
  // Both units are closed before the files are read, so that everything written is in them; the
  // two flags are then cleared to match.
  unit_close(RECORD_MACRO_UNIT);
  unit_close(LOG_UNIT);
  io_state().RECORDING = false;
  io_state().LOG_OPEN = false;
  const std::string recorded = read_file(macro);
  // Each question adds one line: the assignment as typed, two backslashes for the cancel, and the
  // line for an empty answer. The log writes the same cancel as <CANCEL>.
  EXPECT_TRUE(recorded.ends_with("\nN = 3\n\\\\\n%!*\\ DEFAULT ANSWER\n")) << recorded;
  const std::string logged = read_file(log);
  EXPECT_NE(logged.find("GRAPHICAL PROMPT: ENTER TITLE\nGRAPHICAL INPUT: N = 3\n"), std::string::npos) << logged;
  EXPECT_NE(logged.find("GRAPHICAL PROMPT: ENTER TITLE\nGRAPHICAL INPUT: <CANCEL>\n"), std::string::npos);
}

TEST_F(TextEntry, UnderAMacroTheAnswerIsTypedAndNothingIsDrawn) {
  write_file("entry_in.mac", "'quoted text'\n");
  std::string name = "entry_in.mac";
  {
    // This capture ends with its block, so what opening the macro writes does not mix with the
    // question's text checked at the end.
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
  }
  ConsoleCapture console;
  std::string text = "x";
  ask(true, text);
  EXPECT_EQ(status, STATUS_GOOD);
  // The quotes around the answer are removed. Only the 11 characters of the answer are compared,
  // so blanks after it would not matter.
  EXPECT_EQ(text.substr(0, 11), "quoted text");
  EXPECT_EQ(fake_x11().event_calls, 0);
  EXPECT_TRUE(fake_x11().primitives.empty());
  EXPECT_NE(console.text().find("ENTER TITLE"), std::string::npos);
}

TEST_F(TextEntry, AWindowThatCanNoLongerBeReadEndsTheQuestion) {
  GS_MENU(1, 0, {" "}, 1, 1, {"A"}, GS_REGION{0.1f, 0.1f, 0.5f, 0.3f}, status);
  ConsoleCapture quiet;
  std::string text = "kept";
  // No event has been queued, so the first read already fails.
  ask(true, text);
  EXPECT_EQ(status, 139999);
  // The caller's menu had one box; the count is 1 again even though the question ended in an
  // error.
  EXPECT_EQ(gs_store().menu_boxes.count, 1);
}

}  // namespace
}  // namespace talvo::test::text_entry_test
