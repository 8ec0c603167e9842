// End-to-end run of the beam-centre menu in the program's window: the
// keyboard command "GEOMETRY (EXPERIMENT)" offers the beam-centre methods,
// "GRAPHICAL COORDINATE" draws the data and waits for a click, and a second
// client of the display clicks on the image once the input's buttons are
// drawn. The clicked position becomes the beam centre.
#include <sstream>
#include <string>
#include <thread>

#include "program_run.h"
#include "window_clicks.h"

namespace talvo::test::beam_centre_click_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// Pixels of the 500 by 707 portrait window from page coordinates.
int pixel_x(float page_x) { return static_cast<int>(page_x * 707.0f); }
int pixel_y(float page_y) { return static_cast<int>((1.0f - page_y) * 707.0f); }

TEST_F(ProgramRun, BeamCentreByAClickOnTheImage) {
  // After the click: wavelength, distance, pixel sizes, tilt and the
  // detector rotation, typed.
  const std::string script =
      "CREATE DATA\n10\n10\nGEOMETRY (EXPERIMENT)\nGRAPHICAL COORDINATE\n1\n100\n100\n100\n0\n0\n0\nEXIT\nyes\n";
  Outcome r;
  std::thread program([&] { r = run("-key -dim10x10", script, true, kEnvironment); });
  // Once the coordinate input's top button shows, the middle of the image
  // is clicked.
  const bool clicked = click_when_yellow("TALVO GRAPHICS WINDOW", pixel_x(0.575f), pixel_y(0.13f), pixel_x(0.35f),
                                         pixel_y(0.66f), 60000);
  program.join();
  ASSERT_TRUE(clicked) << "the coordinate input's buttons were not drawn in the window";
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  const std::string label = "INFO: Beam/symmetry centre (pixels) = (";
  bool told = false;
  for (const std::string& line : r.lines) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos) continue;
    told = true;
    std::istringstream values(line.substr(at + label.size()));
    float x = 0.0f;
    float y = 0.0f;
    char comma = 0;
    values >> x >> comma >> y;
    EXPECT_GT(x, 2.0f) << line;
    EXPECT_LT(x, 8.0f) << line;
    EXPECT_GT(y, 2.0f) << line;
    EXPECT_LT(y, 8.0f) << line;
  }
  EXPECT_TRUE(told);
}

}  // namespace
}  // namespace talvo::test::beam_centre_click_test
