// End-to-end run of the start-up sizes form in the program's window: with
// neither "-dim" nor a macro the form is drawn at start-up and waits for the
// mouse. A second client of the display looks at its buttons and clicks
// "O.K." (the sizes offered are stored, and the top menu follows, which is
// left by "EXIT TALVO" and "YES") or "CANCEL" (a start-up escape: nothing
// is stored).
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_run.h"
#include "window_clicks.h"

namespace talvo::test::sizes_form_click_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
const std::string kTitle = "TALVO GRAPHICS WINDOW";
// The window keeps the low-level graphics' own title until the start-up is
// over.
const std::string kStartupTitle = "Plain Graphics Window";

int pixel_x(float page_x) { return static_cast<int>(page_x * 707.0f); }
int pixel_y(float page_y) { return static_cast<int>((1.0f - page_y) * 707.0f); }

// The form fills the page: its five buttons in a row from 0.8 to 0.85 of
// the height, the four variables' buttons in the right quarter, rows of
// 0.1467 from 0.7433 down. Points on the faces near their left edges.
std::pair<int, int> form_button(int k) { return {pixel_x(0.02f + 0.1395f * static_cast<float>(k - 1)), pixel_y(0.82f)}; }
std::pair<int, int> variable_button(int i) {
  return {pixel_x(0.55f), pixel_y(0.7433f - (static_cast<float>(i) - 0.5f) * 0.1467f)};
}

// A point on the face of item k of the top menu (a title row over 18 items
// in the lower half of the page).
std::pair<int, int> top_menu_item(int k) {
  const float row = 0.5f / 19.0f;
  return {pixel_x(0.03f), pixel_y(0.5f - (static_cast<float>(k) + 0.5f) * row)};
}

TEST_F(ProgramRun, SizesFormInTheWindowIsAnsweredByClicks) {
  struct Case {
    const char* button;
    int k;
    bool ok;
  };
  for (const Case& c : {Case{"O.K.", 1, true}, Case{"CANCEL", 2, false}}) {
    SCOPED_TRACE(c.button);
    fs::remove(defaults_file());
    Outcome r;
    std::thread program([&] { r = run("", "", true, kEnvironment); });
    const bool drawn = wait_for_yellow(kStartupTitle,
                                       {form_button(1), form_button(2), form_button(5), variable_button(1),
                                        variable_button(4)},
                                       true, 60000);
    bool clicked =
        drawn && click_on_yellow(kStartupTitle, form_button(c.k).first, form_button(c.k).second, 60000);
    if (c.ok) {
      // The top menu follows; "EXIT TALVO" and the confirmation end the run.
      clicked = clicked && click_on_yellow(kTitle, top_menu_item(18).first, top_menu_item(18).second, 60000) &&
                wait_for_yellow(kTitle, {top_menu_item(1)}, false, 60000) &&
                click_on_yellow(kTitle, pixel_x(0.05f), pixel_y(0.025f), 60000);
    }
    program.join();
    EXPECT_TRUE(drawn) << "the sizes form was not drawn in the window";
    EXPECT_TRUE(clicked);
    const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
    EXPECT_EQ(r.exit_code, 0) << out;
    EXPECT_EQ(r.errors, "");
    for (const std::string& line : r.lines) {
      EXPECT_EQ(line.find("GS_FORM"), std::string::npos) << line;
      EXPECT_EQ(line.find("STATUS:"), std::string::npos) << line;
    }
    if (c.ok) {
      EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
      EXPECT_EQ(stored("DIM1_DATA"), "512");
      EXPECT_EQ(stored("DIM2_DATA"), "512");
    } else {
      EXPECT_EQ(tail(r.lines, 2), (std::vector<std::string>{"NOTE: \"User escape\" issued on start-up",
                                                             "      Exit from TALVO: Bye !"}))
          << out;
      EXPECT_FALSE(fs::exists(defaults_file()));
    }
  }
}

}  // namespace
}  // namespace talvo::test::sizes_form_click_test
