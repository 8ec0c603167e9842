// The peak list editor's menu, its choices from an input macro in the
// graphics window of the recording driver: what each choice draws again
// (the image with the peaks and the menu, the peaks and the menu over the
// image as it is, or nothing) and the list it hands back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitting/peaks/peak_display.h"
#include "graphics/system/coordinate_input_fixture.h"
#include "graphics/system/graphs/plot_data.h"
#include "peak_fixture.h"

namespace talvo::test::peak_edit_menu_test {
namespace {

// What a run of the editor drew.
struct Drawn {
  int images = 0;   // cell arrays
  int markers = 0;  // peak markers
  int menus = 0;    // the menu's title
  bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "{images " << d.images << ", markers " << d.markers << ", menus " << d.menus << "}";
}

class PeakEditMenu : public CoordinateTest {
 protected:
  // Runs the editor on two normal peaks with the macro lines and counts
  // what it drew; the number of peaks it hands back goes to number.
  Drawn walk(const std::string& lines, int32_t& number) {
    IMAGE_RECORD image = peak_image(100, 100);
    EXPERIMENT_RECORD experiment;
    std::vector<TVO_PEAK_RECORD> peaks(10);
    for (int32_t k = 0; k < 2; ++k) {
      peaks[static_cast<std::size_t>(k)].status = PEAK_NORMAL;
      peaks[static_cast<std::size_t>(k)].x = 20.0f + 40.0f * static_cast<float>(k);
      peaks[static_cast<std::size_t>(k)].y = 50.0f;
    }
    number = 2;
    // The editor opens over the image with its peaks on display.
    GS_MPLOT(image, status);
    drive_with_macro(lines, [&] { TVO_EDITPEAKS(false, experiment, 10, image, number, peaks.data(), status); });
    return {calls_starting("CA "), static_cast<int>(primitives_of("PM").size()), texts_drawn("EDIT PEAK LIST")};
  }
};

TEST_F(PeakEditMenu, ChoicesDrawAgainWhatTheyChange) {
  struct Case {
    const char* lines;
    Drawn drawn;
    int32_t number;
  };
  const std::vector<Case> cases = {
      // The menu alone at the start; "EXIT" draws nothing more.
      {"EXIT\n", {0, 0, 1}, 2},
      {"?\nO.K.\nEXIT\n", {1, 2, 2}, 2},
      {"HELP\nO.K.\nEXIT\n", {1, 2, 2}, 2},
      {"UN-ZOOM\nEXIT\n", {1, 2, 2}, 2},
      {"FULL UN-ZOOM\nEXIT\n", {1, 2, 2}, 2},
      // An added peak is marked over the image as it is.
      {"ADD PEAKS\n1\n40\n40\nEXIT\n", {0, 3, 2}, 3},
      // A removed one needs the image again.
      {"REMOVE PEAKS\n1\n21\n50\nEXIT\n", {1, 1, 2}, 1},
      {"Z-SCALING\nEXIT\nEXIT\n", {0, 2, 2}, 2},
  };
  for (const Case& c : cases) {
    status = STATUS_GOOD;
    int32_t number = 0;
    const Drawn d = walk(c.lines, number);
    EXPECT_EQ(status, STATUS_GOOD) << c.lines;
    EXPECT_EQ(d, c.drawn) << c.lines;
    EXPECT_EQ(number, c.number) << c.lines;
  }
}

}  // namespace
}  // namespace talvo::test::peak_edit_menu_test
