// The 2-D fit model input menu, its choices from an input macro in the
// graphics window of the recording driver: what each choice draws again
// (the image and the menu, the menu alone, or nothing) and the peaks of
// the model it built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitting/twod/model_input.h"
#include "fitting/twod/twod_fixture.h"
#include "graphics/system/coordinate_input_fixture.h"
#include "records/main_state.h"

namespace talvo::test::model_input_menu_test {
namespace {

// What a run of the menu drew.
struct Drawn {
  int images = 0;  // cell arrays
  int menus = 0;   // the menu's title
  bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "{images " << d.images << ", menus " << d.menus << "}";
}

class TwodModelInputMenu : public CoordinateTest {
 protected:
  // Runs the menu on a flat image with the macro lines and counts what it
  // drew.
  Drawn walk(const std::string& lines, TVO_2DMODEL_DEFINITION& definition) {
    IMAGE_RECORD data = twod_image(60, 60);
    IMAGE_RECORD memory = twod_image(60, 60);
    std::fill(data.data.begin(), data.data.end(), 4.0f);
    memory.data = data.data;
    EXPERIMENT_RECORD experiment = twod_experiment();
    // The masking acts on the current data, which the menu is given.
    const auto pointers = record_pointers();
    record_pointers().current_data = &data;
    record_pointers().current_experiment = &experiment;
    drive_with_macro(lines, [&] { TVO_INPUTMODEL(experiment, data, memory, definition, status); });
    record_pointers() = pointers;
    return {calls_starting("CA "), texts_drawn("PEAK TYPE:")};
  }
};

TEST_F(TwodModelInputMenu, ChoicesDrawAgainWhatTheyChange) {
  const std::string gaussian = "GAUSSIAN\n1\n30\n30\n1\n33\n30\n1\n30\n32\n";
  struct Case {
    std::string lines;
    Drawn drawn;
    int32_t peaks;
  };
  const std::vector<Case> cases = {
      // The menu alone at the start; "EXIT" draws nothing more.
      {"EXIT\n", {0, 1}, 0},
      {"?\nO.K.\nEXIT\n", {1, 2}, 0},
      // The masking sub-menu leaves the image it drew on.
      {"MASK\nEXIT\nEXIT\n", {0, 2}, 0},
      {gaussian + "EXIT\n", {0, 2}, 1},
      {"REMOVE LAST PEAK\nEXIT\n", {0, 1}, 0},
      {gaussian + "REMOVE LAST PEAK\nEXIT\n", {0, 2}, 0},
  };
  for (const Case& c : cases) {
    status = STATUS_GOOD;
    TVO_2DMODEL_DEFINITION definition;
    const Drawn d = walk(c.lines, definition);
    EXPECT_EQ(status, STATUS_GOOD) << c.lines;
    EXPECT_EQ(d, c.drawn) << c.lines;
    EXPECT_EQ(definition.num_peaks, c.peaks) << c.lines;
  }
}

}  // namespace
}  // namespace talvo::test::model_input_menu_test
