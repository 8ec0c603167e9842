// End-to-end run of a graphical menu in the program's window: the yes/no
// question of the QUESTION command is drawn as a menu in the graphics window
// and waits for a click there, even while the commands come from standard
// input with "-com" (the question is for the person at the window). A second
// client of the display clicks "YES".
#include <algorithm>
#include <string>
#include <thread>

#include "graphical_question_script.h"
#include "program_run.h"
#include "window_clicks.h"

namespace talvo::test::menu_click_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// A point on the face of a button of the yes/no menu near its left edge, in
// the pixels of the 500 by 707 portrait window: the menu fills the interface
// region (0, 0)-(0.7071, 0.15) of the page with two rows of two buttons
// under a title row; "YES" and "NO" make the lower row.
int pixel_x(float page_x) { return static_cast<int>(page_x * 707.0f); }
int pixel_y(float page_y) { return static_cast<int>((1.0f - page_y) * 707.0f); }

TEST_F(ProgramRun, GraphicalMenuChoiceByAClickInTheWindow) {
  struct Case {
    const char* item;
    float page_x;
    bool yes;
  };
  for (const Case& c : {Case{"YES", 0.05f, true}, Case{"NO", 0.40f, false}}) {
    SCOPED_TRACE(c.item);
    Outcome r;
    std::thread program([&] { r = run("-key -dim10x10 -com", question_script(""), true, kEnvironment); });
    const bool clicked = click_on_yellow("TALVO GRAPHICS WINDOW", pixel_x(c.page_x), pixel_y(0.025f), 60000);
    program.join();
    ASSERT_TRUE(clicked) << "the yes/no menu was not drawn in the window";
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), answer_listed(c.yes)), r.lines.end());
    for (const std::string& line : r.lines) {
      EXPECT_EQ(line.find("not available"), std::string::npos) << line;
      EXPECT_EQ(line.find("STATUS:"), std::string::npos) << line;
    }
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    // A click writes the chosen item to the log.
    const std::string log = read_file(folder_ / kQuestionLog);
    const std::vector<std::string> lines = split_lines(log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GRAPHICAL MENU: " + std::string(c.item)), lines.end()) << log;
  }
}

}  // namespace
}  // namespace talvo::test::menu_click_test
