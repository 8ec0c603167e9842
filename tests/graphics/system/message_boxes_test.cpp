// Prompt, message and warning boxes through the recording window driver:
// the scroll table, the drawing of a page of text, the buttons, saving the
// text, the log lines, and the answers from an input macro.
#include <algorithm>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/postscript/ps_text_width.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/graphs/text_block.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test::message_boxes_test {
namespace {

using MessageBoxes = GsDrawingTest;

// Three blanks end each line on purpose: the drawn text keeps them, while the saved file, the log
// and the console are expected without them. Numbers start at 1, as the top line of a page does.
std::vector<std::string> numbered_lines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("Line " + std::to_string(i) + "   ");
  return lines;
}

// The middle of a rectangle.
FakeEvent press_in(const GS_REGION& r) { return press_at((r.x_min + r.x_max) / 2.0f, (r.y_min + r.y_max) / 2.0f); }

TEST(ScrollTable, FirstLineAfterEachButton) {
  struct Case {
    // Both top and want count lines from 1; page is the number of lines that fit in the panel.
    int32_t code, top, count, page, want;
  };
  const Case cases[] = {
      {2, 1, 100, 30, 29},  {1, 1, 100, 30, 71}, {3, 71, 100, 30, 71}, {5, 29, 100, 30, 1},
      {3, 10, 100, 30, 11}, {4, 1, 100, 30, 1},  {6, 50, 100, 30, 1},  {2, 60, 100, 30, 71},
      {2, 1, 10, 20, 1},    {1, 1, 10, 20, 1},   {3, 1, 10, 20, 1},    {2, 1, 5, 1, 1},
      {2, 1, 5, 0, 1},      {1, 1, 5, 0, 5},     {2, 1, 0, 3, 1},
  };
  for (const Case& c : cases) {
    // The four inputs are streamed because the loop has no other mark of the row that failed.
    EXPECT_EQ(gs_scroll_top(c.code, c.top, c.count, c.page), c.want)
        << c.code << " " << c.top << " " << c.count << " " << c.page;
  }
}

TEST_F(MessageBoxes, ShortMessageHasNoBarAndStartsAtThePanelTop) {
  GS_REGION panel{};
  GS_REGION ok{};
  GS_REGION save{};
  int32_t page = 0;
  std::vector<std::string> lines = numbered_lines(3);
  // Sixty wide capitals make this the line that limits the text height, and the page must still
  // hold at least 20 lines.
  lines[1] = std::string(60, 'W');
  // The first count is the size of the array and the second how many of its lines are used; the 1
  // after the lines is the line drawn at the top.
  GS_DRAW_MESSAGE(3, 3, lines,  1, GS_REGION{0.0f, 0.0f, 0.7071f, 1.0f}, panel, ok, save, page, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_GE(page, 20);
  // Three lines fit on one page, so the table of scroll buttons must be left empty.
  EXPECT_EQ(gs_store().scroll_bar.count, 0);
  const auto texts = primitives_of("TEXT");
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[0].text, "Line 1   ");
  EXPECT_NEAR(texts[0].y[0], panel.y_max, 1e-6f);
  EXPECT_NEAR(texts[0].x[0], panel.x_min, 1e-6f);
  // The message box draws this label with the digit zero, whereas the typed and recorded command
  // is spelt with the letter O. Searches of the drawn texts must use the digit.
  EXPECT_EQ(texts[3].text, "0.K.");
  EXPECT_EQ(texts[4].text, "SAVE");
  EXPECT_LT(save.x_max, ok.x_min);
  // Page 0.7071 by 1: buttons 0.0884 by 0.05, margin 0.007071.
  EXPECT_NEAR(ok.x_max, 0.7071f - 0.007071f, 1e-5f);
  EXPECT_NEAR(ok.y_max - ok.y_min, 0.05f, 1e-5f);
}

// Help lines as wide as the interfaces' own: full lines of mixed text, one
// of capitals, one of wide letters.
std::vector<std::string> help_like_lines() {
  return {"The top menu lists the main areas of the program. Select a button for the",
          "detector image manipulation, peaked position fitting, powder integration and",
          "calibration; each opens its own menu, and EXIT TALVO leaves the program.   ",
          "INPUT: INPUT DATA FROM A FILE ON DISK; OUTPUT: SAVE CURRENT DATA IN A FILE",
          "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
          "short"};
}

// Each line drawn in the message box ends inside the text panel as the font
// that draws it measures the line, in a portrait and a landscape page and
// at two widths of the font's characters.
TEST_F(MessageBoxes, EveryLineFitsThePanelInTheDrawnFont) {
  const std::vector<std::string> lines = help_like_lines();
  const int32_t n = static_cast<int32_t>(lines.size());
  const GS_REGION pages[] = {{0.0f, 0.0f, 0.7071f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.7071f}};
  for (float per_height : {0.5f, 0.8f}) {
    for (const GS_REGION& region : pages) {
      fake_x11().text_width_per_height = per_height;
      // The driver keeps adding to its record, so without this the count of drawn lines would
      // include those of the earlier pages and widths.
      fake_x11().primitives.clear();
      GS_REGION panel{};
      GS_REGION ok_box{};
      GS_REGION save_box{};
      int32_t page = 0;
      GS_DRAW_MESSAGE(n, n, lines, 1, region, panel, ok_box, save_box, page, status);
      ASSERT_EQ(status, STATUS_GOOD);
      int drawn = 0;
      // Button labels are skipped because they lie outside the text panel. Counting the rest
      // guards against a pass where lines were left out instead of made to fit.
      for (const FakePrimitive& t : primitives_of("TEXT")) {
        if (t.text == "0.K." || t.text == "SAVE") continue;
        ++drawn;
        EXPECT_LE(t.page_x[0] + drawn_width(t), panel.x_max + 1e-6f)
            << "\"" << t.text << "\" per height " << per_height << " page " << region.x_max;
      }
      EXPECT_EQ(drawn, n);
      EXPECT_EQ(page >= n, true) << "every line on one page";
    }
  }
}

// While only the PostScript file is drawn on, the texts are measured in the
// PostScript font: the height found lets the widest line fit there.
TEST_F(MessageBoxes, InPostScriptTheLinesAreMeasuredInItsFont) {
  fake_x11().text_width_per_height = 0.2f;  // a window font far narrower
  GS_OPEN_PS("message_widths.ps", status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Just one workstation may be active during the measurement, so that the PostScript font decides
  // the height. The window is made active again before the file is closed, to leave the session as
  // it was found.
  PG_DEACTIVATE_WK(GS_WINDOW_WORKSTATION, status);
  PG_ACTIVATE_WK(GS_POSTSCRIPT_WORKSTATION, status);
  const std::vector<std::string> lines = help_like_lines();
  PG_TEXTFONT(1, status);
  const float width = 0.6f;
  const float height = gs_fitted_text_height(static_cast<int32_t>(lines.size()), lines, 0.05f, width, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The height asked for is 0.05; a smaller result shows that the lines really had to be shrunk to
  // the width of 0.6.
  EXPECT_LT(height, 0.05f);
  for (const std::string& line : lines) EXPECT_LE(ps_text_width(line, 1), width) << line;
  PG_DEACTIVATE_WK(GS_POSTSCRIPT_WORKSTATION, status);
  PG_ACTIVATE_WK(GS_WINDOW_WORKSTATION, status);
  GS_CLOSE_PS(status);
  std::remove("message_widths.ps");
}

TEST_F(MessageBoxes, LongMessageScrollsWithTheBar) {
  const std::vector<std::string> lines = numbered_lines(100);
  GS_REGION dddr{};
  // Four values unlike any default make it visible at the end of the test whether the message put
  // the data window back after drawing in its own coordinates.
  GS_SET_DDDR(5.0f, 6.0f, 7.0f, 8.0f, status);
  // Draw once to learn the layout.
  GS_REGION panel{};
  GS_REGION ok{};
  GS_REGION save{};
  int32_t page = 0;
  float x = 0.0f;
  float y = 0.0f;
  PG_INQ_MAXPC(1, x, y, status);
  // The whole page is given as the region, so that the buttons found here lie where GS_MESSAGE
  // will draw them and the presses below hit them.
  GS_DRAW_MESSAGE(100, 100, lines, 1, GS_REGION{0.0f, 0.0f, x, y}, panel, ok, save, page, status);
  ASSERT_LT(page, 100);
  // A copy is kept because GS_MESSAGE fills the table in the store again when it draws.
  const GS_SCROLL_BAR_TABLE bar = gs_store().scroll_bar;
  ASSERT_EQ(bar.count, 6);
  fake_x11().primitives.clear();

  // Button i of the table stands for scroll code i + 1: the second goes one page on, the first to
  // the end. With the opening view this makes three drawings of the text before O.K. closes the
  // box.
  fake_x11().events = {press_in(bar.buttons[1]), press_in(bar.buttons[0]), press_in(ok)};
  GS_MESSAGE(100, 100, lines, status);
  ASSERT_EQ(status, STATUS_GOOD);
  std::vector<std::string> firsts;
  // The flag picks the first line of each drawing. It relies on the O.K. label being drawn after
  // the text, which sets the flag again for the next drawing.
  bool next_is_first = true;
  for (const FakePrimitive& p : fake_x11().primitives) {
    if (p.kind == "TEXT" && next_is_first && p.text.rfind("Line", 0) == 0) {
      firsts.push_back(p.text);
      next_is_first = false;
    }
    if (p.kind == "TEXT" && p.text == "0.K.") next_is_first = true;
  }
  ASSERT_EQ(firsts.size(), 3u);
  EXPECT_EQ(firsts[0], "Line 1   ");
  // The expected tops follow the scroll table: a page step from 1 gives 1 + page - 2, and the end
  // gives 100 - page + 1. For a page of 30 these would be 29 and 71.
  EXPECT_EQ(firsts[1], "Line " + std::to_string(page - 1) + "   ");
  EXPECT_EQ(firsts[2], "Line " + std::to_string(100 - page + 1) + "   ");
  PG_INQ_DATAWINDOW(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  EXPECT_FLOAT_EQ(dddr.x_min, 5.0f);
}

TEST_F(MessageBoxes, SaveByMouseWritesTheFileAndTheRecordedMacro) {
  std::string macro = "message_record.mac";
  std::string log = "message_record.log";
  // Recording and logging have to be on before the box is shown, as both files are filled while it
  // runs.
  IO_OPEN_OUTMACRO(true, false, macro, status);
  IO_OPEN_LOGFILE(false, log, status);
  const std::vector<std::string> lines{"First line  ", "Second line"};
  GS_REGION panel{};
  GS_REGION ok{};
  GS_REGION save{};
  int32_t page = 0;
  GS_DRAW_MESSAGE(2, 2, lines, 1, GS_REGION{0.0f, 0.0f, 0.7071f, 1.0f}, panel, ok, save, page, status);
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  // The first press falls on the text and not on a button; it must be passed over, and so leave no
  // command in the recorded macro. The file name is typed after SAVE is pressed and before O.K.
  fake_x11().events = {press_at(0.3f, 0.5f), press_in(save), enter_line("message_saved.txt"), press_in(ok)};
  GS_MESSAGE(2, 2, lines, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The units are closed before the files are read, so that all that was written is in them. As
  // this goes past the session's own closing, the two flags are cleared by hand; otherwise later
  // output would still be sent to closed units.
  unit_close(RECORD_MACRO_UNIT);
  unit_close(LOG_UNIT);
  io_state().RECORDING = false;
  io_state().LOG_OPEN = false;
  EXPECT_EQ(read_file("message_saved.txt"), "First line\nSecond line\n");
  // Just the 17 characters of the name are compared, so blanks after it in the stored value do not
  // matter.
  EXPECT_EQ(gs_store().message_file.substr(0, 17), "message_saved.txt");
  const std::string recorded = read_file(macro);
  // Mouse answers are recorded as the commands that would be typed, so the macro can be played
  // back without a mouse.
  EXPECT_NE(recorded.find("\nSAVE\nmessage_saved.txt\nO.K.\n"), std::string::npos) << recorded;
  EXPECT_NE(read_file(log).find("(NOTE: Graphical user interface controlled text output of the following text)\n"
                                "First line\nSecond line\n(NOTE: End of GUI controlled text output)\n"),
            std::string::npos);
}

TEST_F(MessageBoxes, TypedCommandsSaveUnderTheDefaultNameAndEndWithOK) {
  // Without a window the commands are typed; an empty answer takes the
  // default.
  GS_CLOSE_GRAPHICS(status);
  // A file left by an earlier run would otherwise satisfy the check of the saved text.
  std::remove("help.txt");
  // The three answers are the command, an empty line that accepts help.txt, and the command that
  // ends the box.
  set_input("SAVE\n\nO.K.\n");
  ConsoleCapture console;
  GS_MESSAGE(3, 2, {"Help one", "Help two", "unused"}, status);
  const std::string out = console.text();
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(read_file("help.txt"), "Help one\nHelp two\n");
  // The default of the command prompt changes from O.K. to SAVE after the save: it follows the
  // last command given. The third string is neither shown nor saved, because the second count is
  // 2.
  EXPECT_EQ(out, "Help one\nHelp two\nENTER COMMAND: [O.K.]:TEXT FILE NAME [help.txt]:ENTER COMMAND: [SAVE]:");

  // A first answer left empty takes "O.K.".
  set_input("\n");
  GS_MESSAGE(1, 1, {"Help one"}, status);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(MessageBoxes, WithoutAWindowTheTextIsWrittenOnTheConsoleAndLoggedOnce) {
  GS_CLOSE_GRAPHICS(status);
  std::string log = "message_console.log";
  {
    // This capture swallows what opening the log writes, and it ends with the block, so the later
    // capture holds the output of GS_MESSAGE alone.
    ConsoleCapture quiet;
    IO_OPEN_LOGFILE(false, log, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  set_input("O.K.\n");
  ConsoleCapture console;
  GS_MESSAGE(2, 2, {"Help one   ", "Help two"}, status);
  const std::string out = console.text();
  unit_close(LOG_UNIT);
  io_state().LOG_OPEN = false;
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(out, "Help one\nHelp two\nENTER COMMAND: [O.K.]:");
  const std::string logged = read_file(log);
  const std::string block = "(NOTE: Graphical user interface controlled text output of the following text)\n"
                            "Help one\nHelp two\n(NOTE: End of GUI controlled text output)\n";
  EXPECT_NE(logged.find(block), std::string::npos) << logged;
}

TEST_F(MessageBoxes, MacroCommandsSaveAndEndWithOK) {
  // The command is in small letters here, so commands must be matched without regard to case.
  write_file("message_in.mac", "save\nmessage_macro.txt\nO.K.\n");
  std::string name = "message_in.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
  }
  ConsoleCapture console;
  GS_MESSAGE(3, 2, {"Help one", "Help two", "unused"}, status);
  const std::string out = console.text();
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(read_file("message_macro.txt"), "Help one\nHelp two\n");
  EXPECT_EQ(gs_store().message_file, "message_macro.txt");
  // The window is open in this test, yet with a macro as the source of answers the driver must not
  // be asked for any event.
  EXPECT_EQ(fake_x11().event_calls, 0);
}

TEST_F(MessageBoxes, CountErrors) {
  GS_MESSAGE(0, 0, {}, status);
  EXPECT_EQ(status, 140001);
  // The good status is put back so that the next code can come only from the second call, where
  // more lines are used than the array holds.
  status = STATUS_GOOD;
  GS_MESSAGE(1, 2, {"a", "b"}, status);
  EXPECT_EQ(status, 140005);
}

TEST_F(MessageBoxes, PromptBoxes) {
  GS_PROMPT(true, 2, 2, {"Press", "here"}, GS_REGION{0.1f, 0.1f, 0.4f, 0.2f}, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto texts = primitives_of("TEXT");
  ASSERT_EQ(texts.size(), 2u);
  // Button look: the face is the region less the depth 0.1 / 12.
  const float d = 0.1f / 12.0f;
  // With a region from 0.1 to 0.4 and a depth of 0.00833, the face ends at 0.39167 and its middle
  // is at 0.24583.
  EXPECT_NEAR(texts[0].x[0], (0.1f + 0.4f - d) / 2.0f, 1e-6f);
  // Two lines share the face, so the first is centred a quarter of the way down: 0.19167 - 0.25 *
  // 0.09167 = 0.16875.
  EXPECT_NEAR(texts[0].y[0], 0.2f - d - 0.25f * (0.1f - d), 1e-6f);
  EXPECT_EQ(texts[0].attributes.text_colour, 105);
  EXPECT_EQ(texts[0].attributes.text_h_align, 2);

  fake_x11().primitives.clear();
  GS_FPROMPT(1, 1, {"Working"}, status);
  EXPECT_EQ(primitives_of("TEXT")[0].attributes.text_colour, 101);
  // The calls have not been cleared since the first prompt, so this single update is counted over
  // both boxes.
  EXPECT_EQ(calls_named("UPDATE"), 1);

  GS_CLOSE_GRAPHICS(status);
  fake_x11().calls.clear();
  // The counts and the region, whose left edge is right of its right edge, are both invalid.
  // Without a window the prompt must return before it checks them.
  GS_PROMPT(false, 0, 5, {}, GS_REGION{0.5f, 0.1f, 0.4f, 0.2f}, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(fake_x11().calls.empty());
}

TEST_F(MessageBoxes, ContinueWaitsForAnyEvent) {
  // The resize alone is enough to end the wait, which leaves the press in the queue.
  fake_x11().events = {resize_to(500, 707), press_at(0.1f, 0.1f)};
  GS_CONTINUE(1, 1, {"Click to go on"}, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(fake_x11().events.size(), 1u);
}

TEST_F(MessageBoxes, WarningIsLoggedDrawnAndWaitsForItsButton) {
  std::string log = "warning.log";
  IO_OPEN_LOGFILE(false, log, status);
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_REGION ok{};
  // Drawn once to learn where the button lies; GS_FWARNING is expected to use the same region and
  // so the same place.
  GS_DRAW_WARNING(0, gui, 1, 1, {"Bad value"}, ok, status);
  fake_x11().primitives.clear();
  fake_x11().calls.clear();
  // Unlike GS_CONTINUE, a warning passes over a press outside its button and a resize, and ends at
  // the press on the button. The empty queue below shows that all three were taken.
  fake_x11().events = {press_at(gui.x_min + 0.01f, gui.y_min + 0.01f), resize_to(500, 707), press_in(ok)};
  GS_FWARNING(1, 1, {"Bad value  "}, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(fake_x11().events.empty());
  EXPECT_EQ(calls_named("SET_UPDATE"), 1);
  const auto texts = texts_written();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "!!! WARNING !!!");
  EXPECT_EQ(texts[1], "Bad value  ");
  EXPECT_EQ(texts[2], "O.K.");
  const auto fills = primitives_of("FA");
  EXPECT_EQ(fills[0].attributes.fill_colour, 103);
  EXPECT_EQ(fills[0].attributes.line_colour, 106);
  unit_close(LOG_UNIT);
  io_state().LOG_OPEN = false;
  // The logged text has lost the trailing blanks that the drawn text still has, and a line of one
  // blank stands before and after the block.
  EXPECT_NE(read_file(log).find(" \nWARNING: GUI WARNING MESSAGE\nBad value\nWARNING: END OF GUI WARNING MESSAGE\n \n"),
            std::string::npos)
      << read_file(log);
}

TEST_F(MessageBoxes, WarningDoesNotWaitUnderAMacroOrInModeOne) {
  write_file("warning_in.mac", "ANSWER\n");
  std::string name = "warning_in.mac";
  GS_NIWARNING(1, 1, {"No wait"}, status);
  {
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
  }
  GS_FWARNING(1, 1, {"No wait"}, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(fake_x11().event_calls, 0);
  // Two warnings were drawn, each with a heading, one line of text and a button label: 2 * 3 = 6.
  EXPECT_EQ(texts_written().size(), 6u);
  GS_WARNING(2, GS_REGION{0.0f, 0.0f, 0.5f, 0.1f}, 1, 1, {"x"}, status);
  EXPECT_EQ(status, 140017);
}

// A box that waits for the user takes itself off the page when it closes:
// what was under it is on the page again, and nothing of the box. A box
// that does not wait stays.
TEST_F(MessageBoxes, ABoxThatClosesLeavesThePageUnderIt) {
  // The events are kept as data and queued afresh for each case. Those of the boxes that wait must
  // be just enough to close them, as the loop checks that none is left.
  struct Case {
    const char* name;
    std::function<void(int32_t&)> show;
    std::vector<FakeEvent> events;
    const char* box_text;
    bool box_stays;
  };
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_REGION warning_ok{};
  GS_DRAW_WARNING(0, gui, 1, 1, {"Bad value"}, warning_ok, status);
  const std::vector<Case> cases = {
      {"message", [](int32_t& s) { GS_MESSAGE(1, 1, {"Help line"}, s); }, {ok()}, "Help line", false},
      {"scrolled message", [](int32_t& s) { GS_MESSAGE(numbered_lines(100), s); },
       {press_at(0.68f, 0.5f), ok()}, "Line 1   ", false},
      {"warning", [](int32_t& s) { GS_FWARNING(1, 1, {"Bad value"}, s); }, {press_in(warning_ok)}, "Bad value",
       false},
      {"help of a yes/no question",
       [](int32_t& s) {
         // The answer itself is not looked at. The question shows its help at the first event, the
         // second closes the help, and the third ends the question.
         bool yes = false;
         GS_INPL(false, false, false, true, "CONFIRM EXIT", 1, {"Help line"}, 1, {"e"}, yes, s);
       },
       {yes_no_button(2), ok(), yes_no_button(4)}, "Help line", false},
      {"warning without a wait", [](int32_t& s) { GS_NIWARNING(1, 1, {"Bad value"}, s); }, {}, "Bad value", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_x11().primitives.clear();
    fake_x11().events.assign(c.events.begin(), c.events.end());
    // This text is drawn after the record is cleared and before the box, so it is what the box
    // covers and has to give back.
    GS_PPROMPT(1, 1, {"THE PAGE UNDER THE BOX"}, status);
    c.show(status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(fake_x11().events.empty());
    // A page saved when a box opens must be taken back when it closes; one left here would mean
    // that a box did not restore it.
    EXPECT_TRUE(fake_x11().saved_pages.empty());
    // The texts still visible are asked for, not those recorded as drawn, since a box that has
    // closed was drawn all the same.
    const std::vector<std::string> on_page = texts_on_page();
    const auto shown = [&](const std::string& t) { return std::count(on_page.begin(), on_page.end(), t) > 0; };
    EXPECT_TRUE(shown("THE PAGE UNDER THE BOX"));
    EXPECT_EQ(shown(c.box_text), c.box_stays);
    EXPECT_FALSE(shown("0.K."));
  }
}

TEST_F(MessageBoxes, WarningInAWideStripHasItsButtonBesideTheTexts) {
  const GS_REGION strip{0.0f, 0.0f, 0.7f, 0.07f};
  GS_REGION ok{};
  GS_DRAW_WARNING(1, strip, 2, 2, {"One", "Two"}, ok, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(ok.x_max, 0.7f - 0.014f, 1e-6f);
  // The button takes an eighth of the strip's width plus a margin, less a margin on either side:
  // it runs from 0.6125 to 0.686.
  EXPECT_NEAR(ok.x_min, 0.7f - 0.7f / 8.0f - 0.014f + 0.014f, 1e-6f);
  EXPECT_LE(ok.y_max - ok.y_min, 0.7f / 12.0f + 1e-6f);
}

TEST_F(MessageBoxes, WarningWithoutAWindowGoesToTheConsole) {
  GS_CLOSE_GRAPHICS(status);
  ConsoleCapture console;
  // No input is prepared, as a warning on the console does not wait for an answer; it writes the
  // lines without heading, button or trailing blanks.
  GS_FWARNING(2, 2, {"First  ", "Second"}, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(console.text(), "First\nSecond\n");
}

}  // namespace
}  // namespace talvo::test::message_boxes_test
