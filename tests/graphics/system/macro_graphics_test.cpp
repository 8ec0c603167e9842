// The graphics services binding that the program installs: each built
// service reaches the graphics system's routine through the recording window
// driver, the yes/no question keeps every prompt line, the coordinate
// input takes a click, and the services not built yet still say so.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/lowlevel/transformations.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/session/macro_graphics.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::macro_graphics_test {
namespace {

using MacroGraphicsBinding = GsDrawingTest;

// Nine items in the order their boxes are numbered: the menu test expects nine boxes and picks
// "CREATE MACRO" as box 4, so an item added or moved here changes both numbers.
const std::vector<std::string> ITEMS = {"EXIT",         "?",            "HELP",          "CREATE MACRO",  "STOP MACRO",
                                        "RUN MACRO",    "RUN SEQUENCE", "OPEN LOG FILE", "CLOSE LOG FILE"};

// The press falls on the middle of box k, counted from 1. The boxes are read from the graphics
// store when this is called, so the menu must have been drawn before the event is made.
FakeEvent press_on_box(int k) {
  const GS_REGION b = gs_store().menu_boxes.boxes[static_cast<std::size_t>(k - 1)];
  return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
}

// Position of the first written text equal to the line, or -1.
int written_at(const std::string& line) {
  // Positions follow the order in the recorded list, so two results can be compared to tell which
  // line comes first. A line written twice gives its first place.
  const std::vector<std::string> texts = texts_written();
  const auto at = std::find(texts.begin(), texts.end(), line);
  return at == texts.end() ? -1 : static_cast<int>(at - texts.begin());
}

TEST_F(MacroGraphicsBinding, MenuIsDrawnAndChosenInTheWindow) {
  MacroGraphics& g = macro_graphics();
  int32_t format = -1;
  float width = 0.0f;
  float height = 0.0f;
  g.GS_INQ_WINDOWFORMAT(format, width, height, status);
  EXPECT_EQ(format, 0);
  // 0.7071 is 1 / sqrt(2), the width to height ratio of an upright A4 sheet (210 / 297).
  EXPECT_NEAR(width / height, 0.7071f, 1e-3f);

  g.GS_SET_MENULAYOUT(1, 3, 20, 9, status);
  g.GS_FMENU({"MACROS/LOG FILE MENU"}, ITEMS, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(gs_store().menu_boxes.count, 9);
  EXPECT_GE(written_at("MACROS/LOG FILE MENU"), 0);
  EXPECT_GE(written_at("CLOSE LOG FILE"), 0);

  // Queued only after GS_FMENU, whose boxes place the first press. Each wait below takes one
  // event: box 4 gives "CREATE MACRO", and the second point lies outside every box.
  fake_x11().events = {press_on_box(4), press_at(0.69f, 0.9f)};
  int type = GS_INPUT_NOTHING;
  std::string command = "null";
  float x = 0.0f;
  float y = 0.0f;
  g.GS_INP_MENUCHOICE(ITEMS, GS_WAIT_OFF_BOXES, type, command, x, y, status);
  EXPECT_EQ(type, GS_INPUT_CHOICE);
  EXPECT_EQ(command, "CREATE MACRO");
  g.GS_INP_MENUCHOICE(ITEMS, GS_WAIT_OFF_BOXES, type, command, x, y, status);
  EXPECT_EQ(type, GS_INPUT_OFF_BOXES);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(MacroGraphicsBinding, YesNoQuestionTitlesTheFirstLineAndHelpShowsTheRest) {
  const std::vector<std::string> lines = {"STORE MACRO IN: talvo.mac", "talvo.mac",
                                          "is the default file for storing the macro.",
                                          "If this file is appropriate enter \"YES\". If you want ",
                                          "to use a different file, enter \"NO\"."};
  // As the answers in this test show, the buttons count 1 for CANCEL, 2 for HELP, 3 for YES and 4
  // for NO.
  fake_x11().events = {yes_no_button(3)};
  bool yes = false;
  macro_graphics().GS_INPL(lines, {"Enter \"YES\" or \"NO\""}, yes, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(yes);
  EXPECT_GE(written_at("STORE MACRO IN: talvo.mac"), 0);
  EXPECT_EQ(written_at("is the default file for storing the macro."), -1);

  // HELP: the further lines, then the help line, in the message box.
  fake_x11().primitives.clear();
  // HELP opens the message box, OK closes it, and NO then answers the question. The answer is
  // still true from the first call, so the false checked below has to come from this one.
  fake_x11().events = {yes_no_button(2), ok(), yes_no_button(4)};
  macro_graphics().GS_INPL(lines, {"Enter \"YES\" or \"NO\""}, yes, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(yes);
  const int further = written_at("is the default file for storing the macro.");
  EXPECT_GE(further, 0);
  // The help line must come after the further lines; as their position is at least 0, this also
  // fails when the help line is not written at all.
  EXPECT_GT(written_at("Enter \"YES\" or \"NO\""), further);

  // CANCEL is the user escape.
  fake_x11().events = {yes_no_button(1)};
  macro_graphics().GS_INPL(lines, {"Enter \"YES\" or \"NO\""}, yes, status);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
}

TEST_F(MacroGraphicsBinding, WithoutAWindowAnswersAreTypedAndFontsLeftAlone) {
  GS_CLOSE_GRAPHICS(status);
  // Emptied after the window is closed, so that the closing's own calls do not count in the check
  // at the end that the services made none.
  fake_x11().calls.clear();
  // One typed line for each question, in the order asked: the text, the integer, then the yes/no
  // answer.
  set_input("abc\n7\nNO\n");
  MacroGraphics& g = macro_graphics();
  ConsoleCapture console;
  int length = -1;
  std::string text;
  g.GS_INPS(false, "EXTENSION", {"Enter the extension"}, {"Enter text"}, 1, length, text, status);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(length, 3);
  int32_t step = 1;
  g.GS_INPI(true, 1, 10, true, "FILE INCREMENT", {"Enter the step"}, {"Enter an integer number"}, step, status);
  EXPECT_EQ(step, 7);
  bool yes = true;
  g.GS_INPL({"USE THIS FILE", "talvo.mac"}, {"Enter \"YES\" or \"NO\""}, yes, status);
  EXPECT_FALSE(yes);
  // With no window the inquiry leaves this 5 untouched.
  int32_t font = 5;
  g.PG_INQ_TEXTFONT(font, status);
  g.PG_TEXTFONT(2, status);
  EXPECT_EQ(font, 5);
  EXPECT_EQ(status, STATUS_GOOD);
  const std::string out = console.text();
  EXPECT_NE(out.find("MENU CHOICE (GRAPHICAL INPUT)"), std::string::npos) << out;
  // Any "not" in the console output fails the test, so prompts and help lines passed above must
  // not contain those letters in lower case.
  EXPECT_EQ(out.find("not"), std::string::npos) << out;
  EXPECT_TRUE(fake_x11().calls.empty());
}

TEST_F(MacroGraphicsBinding, FileSelectionGivesTheNameOrTheCancel) {
  MacroGraphics& g = macro_graphics();
  GS_CLOSE_GRAPHICS(status);
  // The second typed line is two backslashes once the C++ escapes are resolved; it makes the
  // second selection a cancel.
  set_input("chosen.tvo\n\\\\\n");
  std::string out;
  std::string name = "talvo.mac";
  // Starts as true so that the first selection has to set it to false.
  bool cancelled = true;
  {
    ConsoleCapture console;
    g.GS_FILESELECTION({"SELECT MACRO FILE ", "TO RUN"}, {"help"}, GS_FILE_INPUT, cancelled, name, status);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(name, "chosen.tvo");
    g.GS_FILESELECTION({"SELECT MACRO FILE ", "TO RUN"}, {"help"}, GS_FILE_INPUT, cancelled, name, status);
    EXPECT_TRUE(cancelled);
    out = console.text();
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(out.find("FILE NAME"), std::string::npos) << out;
  EXPECT_EQ(out.find("not available"), std::string::npos) << out;
}

TEST_F(MacroGraphicsBinding, CoordinateInputAndMarkReachTheWindow) {
  MacroGraphics& g = macro_graphics();
  // A 10 by 10 image drawn over the data square 0..10 in the page square
  // (0.1, 0.4)..(0.6, 0.9).
  IMAGE_RECORD data;
  data.defined = true;
  data.dim = DIM_RECORD{10, 10};
  data.size = data.dim;
  data.roi = REGION_RECORD{1, 1, 10, 10};
  data.data.assign(100, 0.0f);
  // The data square and page square are given twice, to the GS_ and the PG_ routines; keep the two
  // pairs equal when changing either.
  GS_SET_DDDR(0.0f, 0.0f, 10.0f, 10.0f, status);
  GS_SET_DGPP(0.1f, 0.4f, 0.6f, 0.9f, status);
  PG_DATAWINDOW(0.0f, 0.0f, 10.0f, 10.0f, status);
  PG_VIEWPORT(0.1f, 0.4f, 0.6f, 0.9f, status);
  // Ten data units span 0.5 of the page, so one unit is 1/20. The data point (3.5, 4.5) is
  // therefore pressed at (0.275, 0.625).
  fake_x11().events = {press_at(0.1f + 3.5f / 20.0f, 0.4f + 4.5f / 20.0f)};
  int num_points = 0;
  std::vector<float> x(1), y(1);
  {
    ConsoleCapture quiet;
    g.GS_INPS_FCOORDINATES(data, "Click the peak", {"help"}, 1, num_points, x, y, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(num_points, 1);
  EXPECT_NEAR(x[0], 3.5f, 1e-4f);
  EXPECT_NEAR(y[0], 4.5f, 1e-4f);
  EXPECT_GE(written_at("CANCEL"), 0);
  EXPECT_GE(written_at("Click the peak"), 0);
  // Cleared so that the count below holds only what the mark draws: three "PM" primitives for one
  // mark.
  fake_x11().primitives.clear();
  g.GS_MARK(x[0], y[0], 1.0f, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(primitives_of("PM").size(), 3u);
}

}  // namespace
}  // namespace talvo::test::macro_graphics_test
