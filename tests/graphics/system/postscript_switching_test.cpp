// PostScript output switching through the recording window driver and the
// real PostScript driver: the file question, pages appended to one file,
// the end line, the device types, a file that cannot be opened, and the
// printing of a menu. Every file written is run through Ghostscript.
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/text_block.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/window_format.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test::postscript_switching_test {
namespace {

// The fixture the tests here share. They queue window input in fake_x11().events or console input
// with set_input, switch output between workstation 1 (the window) and workstation 2 (the
// PostScript file), and check states, messages and file text. A test closes its file before
// reading it, and each name handed out by file() is checked once more by Ghostscript at teardown.
class PostScriptSwitching : public GsDrawingTest {
 protected:
  // The base teardown runs before Ghostscript reads the files. EXPECT rather than ASSERT lets the
  // loop go on, so one bad file does not hide the next.
  void TearDown() override {
    GsDrawingTest::TearDown();
    for (const std::string& file : files_) {
      std::string errors;
      EXPECT_TRUE(ghostscript_runs(file, errors)) << file << ":\n" << errors;
    }
  }
  // A file the test expects to be written.
  std::string file(const std::string& name) {
    // A file left by an earlier run would otherwise pass for one written by this test. Since this
    // deletes the name and enters it for the Ghostscript check, it suits only plain files the test
    // really writes, not a device or a name that must stay unused.
    std::remove(name.c_str());
    files_.push_back(name);
    return name;
  }
  // The state of workstation id (0 when it has no slot).
  static int32_t state_of(int32_t id) {
    const int slot = pg_find_slot(id);
    return slot < 0 ? 0 : pg_table().slots[static_cast<std::size_t>(slot)].state;
  }
  // Neither call's status is checked here; callers check it after closing the file.
  static void draw_page(const std::string& text, int32_t& status) {
    GS_RECTANGLE(GS_REGION{0.1f, 0.1f, 0.5f, 0.5f}, true, true, status);
    GS_TEXT(1, 1, {text}, 0.1f, 0.6f, 0.6f, 0.7f, status);
  }
  std::vector<std::string> files_;
};

// Splits at line feeds without keeping them. A final line feed adds no empty entry, so "a\nb\n"
// gives "a" and "b" and back() is the last line written; an empty line in the middle is kept.
// Empty text gives an empty vector, on which back() must not be called.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Without a further line feed, end is npos and the count is huge; substr cuts it to what is
    // left.
    out.push_back(text.substr(start, end - start));
    // Needed before the next step: npos + 1 wraps to 0 and the loop would start over without end.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// Compares whole lines, so a longer line that merely contains the word is not counted.
int count_of(const std::vector<std::string>& lines, const std::string& line) {
  int n = 0;
  for (const std::string& l : lines) n += l == line ? 1 : 0;
  return n;
}

TEST_F(PostScriptSwitching, TwoPagesGoIntoOneFileAskedForOnce) {
  const std::string name = file("two_pages.ps");
  // One name is queued for two pages: GS_OFF_PRINT leaves the file open, and the second
  // GS_ON_PRINT must go on with it without asking.
  fake_x11().events = {enter_line(name)};
  ConsoleCapture console;
  for (int page = 1; page <= 2; ++page) {
    bool open = false;
    GS_ON_PRINT(true, open, status);
    ASSERT_TRUE(open);
    // While printing, the window stays open but is not active; GS_OFF_PRINT makes it active again.
    EXPECT_EQ(state_of(1), PG_WS_OPEN);
    EXPECT_EQ(state_of(2), PG_WS_ACTIVE);
    draw_page("Page " + std::to_string(page), status);
    GS_OFF_PRINT(status);
    EXPECT_EQ(state_of(1), PG_WS_ACTIVE);
  }
  GS_CLOSE_PS(status);
  // Closing again with no file open must leave the status good.
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::string out = console.text();
  EXPECT_EQ(fake_x11().text_box_calls, 1);
  // One message for each page, directly after each other, so nothing else may be printed between
  // them.
  EXPECT_NE(out.find("INFO: Writing graphics file: Please wait\nINFO: Writing graphics file: Please wait\n"),
            std::string::npos)
      << out;
  const std::vector<std::string> lines = lines_of(read_file(name));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "% End of PostScript file");
  EXPECT_EQ(count_of(lines, "showpage"), 2);
  EXPECT_FALSE(gs_store().postscript_file_open);
  std::vector<Raster> pages;
  std::string errors;
  EXPECT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  EXPECT_EQ(pages.size(), 2u);
}

TEST_F(PostScriptSwitching, ReturnKeepsOutputOnTheWindowAndAsksAgainNextTime) {
  // One empty answer for each round: declining once must not be remembered.
  fake_x11().events = {enter_line(""), enter_line("")};
  for (int i = 0; i < 2; ++i) {
    // Starts as true, so the false below has to come from the call.
    bool open = true;
    GS_ON_PRINT(true, open, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_FALSE(open);
    EXPECT_EQ(state_of(1), PG_WS_ACTIVE);
    EXPECT_EQ(state_of(2), 0);
  }
  EXPECT_EQ(fake_x11().text_box_calls, 2);
}

TEST_F(PostScriptSwitching, TheConsoleQuestionOpensTheFileToo) {
  const std::string name = file("console_page.ps");
  set_input(name + "\n");
  bool open = false;
  std::string out;
  {
    // The block limits the capture to the question, before the page is drawn.
    ConsoleCapture console;
    GS_ON_PRINT(false, open, status);
    out = console.text();
  }
  ASSERT_TRUE(open) << out;
  draw_page("Console", status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  EXPECT_EQ(status, STATUS_GOOD);
  // rfind from position 0 can match only at the start, so this tests that the output begins with
  // the question.
  EXPECT_EQ(out.rfind("Enter name of PostScript output file or <RETURN>", 0), 0u) << out;
  EXPECT_EQ(fake_x11().text_box_calls, 0);
}

// "?" and "HELP" at the file name question show its help line and ask
// again; they never name a file. In the window the help is a message box
// that records nothing of its own, so the recorded macro holds the help
// request and then the name, which replay the same way at the console.
TEST_F(PostScriptSwitching, HelpRequestsAtTheFileQuestionNameNoFile) {
  struct Case {
    const char* name;
    bool window;
    const char* request;
  };
  const Case cases[] = {{"window ?", true, "?"},
                        {"window HELP", true, "help"},
                        {"console ?", false, "?"},
                        {"console HELP", false, "HELP"}};
  // Registered once ahead of the loop: the cases all write to this name, and teardown checks the
  // file as the last case leaves it.
  const std::string name = file("after_help.ps");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears leftovers, so that the checks after printing see only files this case made.
    std::remove("?");
    std::remove(c.request);
    std::string macro = "help_request.mac";
    IO_OPEN_OUTMACRO(true, false, macro, status);
    ASSERT_EQ(status, STATUS_GOOD);
    fake_x11().events.clear();
    if (c.window) {
      // Where the message box of the help line has its "O.K." button.
      GS_REGION panel{}, ok{}, save{};
      int32_t page = 0;
      GS_DRAW_MESSAGE(1, 1, {"File to store graphics"}, 1, GS_REGION{0.0f, 0.0f, 0.7071f, 1.0f}, panel, ok, save,
                      page, status);
      fake_x11().events = {enter_line(c.request), press_at((ok.x_min + ok.x_max) / 2.0f, (ok.y_min + ok.y_max) / 2.0f),
                           enter_line(name)};
    } else {
      // The first line asks for help, and the second answers the question when it is put again.
      set_input(std::string(c.request) + "\n" + name + "\n");
    }
    bool open = false;
    std::string out;
    {
      ConsoleCapture console;
      GS_ON_PRINT(c.window, open, status);
      out = console.text();
    }
    ASSERT_EQ(status, STATUS_GOOD) << out;
    ASSERT_TRUE(open) << out;
    EXPECT_EQ(unit_path(GS_POSTSCRIPT_UNIT), name);
    draw_page("After help", status);
    GS_OFF_PRINT(status);
    GS_CLOSE_PS(status);
    // The macro is closed and recording switched off before its text is read and before the next
    // case opens it again.
    unit_close(RECORD_MACRO_UNIT);
    io_state().RECORDING = false;
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_FALSE(std::ifstream("?").good());
    EXPECT_FALSE(std::ifstream(c.request).good());
    if (!c.window) { EXPECT_NE(out.find("File to store graphics"), std::string::npos) << out; }
    const std::string recorded = read_file(macro);
    // The line feeds around both texts demand whole, neighbouring lines, such as "?" and then
    // "after_help.ps". A recorded button press between them would fail this, and so would a change
    // of case in "help".
    EXPECT_NE(recorded.find("\n" + std::string(c.request) + "\n" + name + "\n"), std::string::npos) << recorded;
  }
}

TEST_F(PostScriptSwitching, DeviceTypesByFormatColourAndShape) {
  struct Case {
    int32_t format;
    bool colour;
    float x, y;
    int32_t device;
  };
  // Grey devices are two above the colour ones: 21 and 23, 22 and 24. Formats 0 and 1 fix the pair
  // whatever the shape. In the rows for formats 3 and 4 the height decides: below 1.0 gives 22 or
  // 24. So 1.0 by 0.999 gives 22, while 1.001 by 1.0 gives 21 although it is wider than high.
  const Case cases[] = {{0, true, 0.7071f, 1.0f, 21}, {0, false, 1.0f, 0.7071f, 23}, {1, true, 1.0f, 0.7f, 22},
                        {1, false, 0.7f, 1.0f, 24},   {4, false, 1.0f, 0.75f, 24},   {4, false, 1.0f, 1.0f, 23},
                        {4, true, 1.0f, 0.999f, 22},  {4, true, 1.001f, 1.0f, 21},   {3, true, 1.0f, 0.5f, 22}};
  for (const Case& c : cases) {
    EXPECT_EQ(gs_postscript_device(c.format, c.colour, c.x, c.y), c.device) << c.format << " " << c.x << " " << c.y;
  }

  // A free window 800 by 600 printed in grey.
  GS_CLOSE_GRAPHICS(status);
  GS_OPEN_GRAPHICS(true, 0, 0, 800, 600, status);
  ASSERT_EQ(status, STATUS_GOOD);
  bool colour = true;
  int32_t unused = 0;
  GS_SET_POSTSCRIPT(false, unused, unused, status);
  const std::string name = file("grey_free.ps");
  GS_OPEN_PS(name, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // 600 / 800 is 0.75, the shape of the grey 1.0 by 0.75 row above, which gives 24.
  EXPECT_EQ(pg_table().slots[static_cast<std::size_t>(pg_find_slot(2))].device_type, 24);
  // A second open keeps the first file.
  GS_OPEN_PS("other.ps", status);
  EXPECT_EQ(unit_path(GS_POSTSCRIPT_UNIT), name);
  GS_CLOSE_PS(status);
  EXPECT_EQ(status, STATUS_GOOD);
  (void)colour;
}

// A device that takes no byte: the file and the reason are said, the
// status tells of the failed write, and no file stays open.
TEST_F(PostScriptSwitching, AFileThatCannotBeWrittenWholeIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ConsoleCapture console;
  GS_OPEN_PS("/dev/full", status);
  // The failure may show at opening or only when the file is closed, so the close is made only
  // after a good open and either way must end in the same status.
  if (status == STATUS_GOOD) GS_CLOSE_PS(status);
  EXPECT_EQ(status, 11010);
  EXPECT_FALSE(gs_store().postscript_file_open);
  const std::string out = console.text();
  EXPECT_NE(out.find("\"/dev/full\" cannot be written: it could not be written whole (the disk or the quota is "
                     "full, or a file size limit was reached)\n"),
            std::string::npos)
      << out;
}

TEST_F(PostScriptSwitching, AFileThatCannotBeOpenedIsReported) {
  fake_x11().events = {enter_line("no_such_folder/page.ps")};
  ConsoleCapture console;
  bool open = true;
  GS_ON_PRINT(true, open, status);
  EXPECT_EQ(status, 11000);
  EXPECT_FALSE(open);
  EXPECT_FALSE(gs_store().postscript_file_open);
  EXPECT_EQ(state_of(1), PG_WS_ACTIVE);
  const std::string out = console.text();
  EXPECT_NE(out.find("WARNING: The PostScript file \"no_such_folder/page.ps\" cannot be written: the folder "
                     "\"no_such_folder\" does not exist\n"),
            std::string::npos)
      << out;

  // Reset, so that the code checked next comes from the blank name and not from the failed open
  // above.
  status = STATUS_GOOD;
  GS_OPEN_PS("    ", status);
  EXPECT_EQ(status, 140033);
}

TEST_F(PostScriptSwitching, AClickBetweenTheBoxesPrintsTheMenuWhenMenuPrintingIsOn) {
  gs_store().menu_print = true;
  const std::vector<std::string> items{"INPUT", "OUTPUT", "EXIT"};
  GS_SET_MENULAYOUT(0, 3, 20, 10, status);
  GS_MENU(1, 1, {"MAIN MENU"}, 3, 3, items, GS_REGION{0.0f, 0.0f, 0.6f, 0.2f}, status);
  const std::string name = file("menu_print.ps");
  // Outside the region: nothing is printed; between the boxes: the file
  // question, the page, and a redraw.
  fake_x11().events = {press_at(0.65f, 0.9f), press_at(0.2f, 0.05f), enter_line(name)};
  int32_t type = 0;
  std::string command = "x";
  float x = 0.0f;
  float y = 0.0f;
  ConsoleCapture console;
  GS_INP_MENUCHOICE(3, 3, items, 1, type, command, x, y, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(type, 2);
  // The test never closes the file itself: printing the menu has to open and close it within the
  // one call.
  EXPECT_FALSE(gs_store().postscript_file_open);
  const std::string text = read_file(name);
  EXPECT_NE(text.find("MAIN MENU"), std::string::npos);
  EXPECT_NE(text.find("OUTPUT"), std::string::npos);
  EXPECT_EQ(lines_of(text).back(), "% End of PostScript file");
  // The three boxes must still be on record after the redraw, or later clicks would have nothing
  // to hit.
  EXPECT_EQ(gs_store().menu_boxes.count, 3);
}

TEST_F(PostScriptSwitching, AYesNoQuestionPrintsItselfWhenFormPrintingIsOn) {
  gs_store().form_print = true;
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  // The clicks take the region as three rows of h / 3. The title row's middle lies h / 6 below the
  // top and the lowest row's 2.5 * h / 3 below it; a quarter of the width is the middle of the
  // left half, where YES is.
  const float w = gui.x_max - gui.x_min;
  const float h = gui.y_max - gui.y_min;
  const std::string name = file("yes_no_print.ps");
  // A click on the title row is off the boxes: the question prints itself,
  // is drawn again, and then YES is chosen.
  fake_x11().events = {press_at(gui.x_min + 0.5f * w, gui.y_max - h / 6.0f), enter_line(name),
                       press_at(gui.x_min + 0.25f * w, gui.y_max - 2.5f * h / 3.0f)};
  // Starts as false, so true proves that the last click was taken as YES.
  bool value = false;
  ConsoleCapture console;
  GS_INPL(false, false, false, true, "OVERWRITE THE FILE?", 1, {"h"}, 1, {"e"}, value, status);
  console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(value);
  // An empty queue shows that the title click, the file name and the YES click were all used.
  EXPECT_TRUE(fake_x11().events.empty());
  const std::string text = read_file(name);
  EXPECT_NE(text.find("OVERWRITE THE FILE?"), std::string::npos);
  EXPECT_EQ(lines_of(text).back(), "% End of PostScript file");
}

}  // namespace
}  // namespace talvo::test::postscript_switching_test
