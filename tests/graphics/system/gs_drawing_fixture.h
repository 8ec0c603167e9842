// The fixture of the graphics system tests that draw: the graphics opened
// on the recording window driver (no display needed), with colour codes
// drawn at easily told indices (code c at index 100 + c) and the reference
// text width of the driver (0.1 for ten characters), and standard input a
// text the test sets.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "dialogue/console/stdin_reader.h"
#include "macro/macro_state.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/support/recording_driver.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/window_format.h"
#include "gs_fixture.h"

namespace talvo::test {

class GsDrawingTest : public GsTest {
 protected:
  void SetUp() override {
    GsTest::SetUp();
    macro_state_reset_for_tests();
    set_input("");
    ps_state_reset_for_tests();
    gs_window_format_reset_for_tests();
    fake_x11() = FakeX11{};
    install_fake_x11();
    GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (int c = 1; c <= GS_NUM_COLOURS; ++c) gs_store().colour_indices[static_cast<std::size_t>(c - 1)] = 100 + c;
    fake_x11().calls.clear();
    fake_x11().primitives.clear();
  }
  void TearDown() override {
    GsTest::TearDown();
    stdin_substitute(nullptr);
    pg_x11() = pg_x11_of_build();
  }
  // Standard input for the test holds these lines.
  void set_input(const std::string& text) {
    input_.clear();
    input_.str(text);
    stdin_substitute(&input_);
  }

 private:
  std::istringstream input_;
};

// The O.K. button of a message box over the whole portrait page.
inline FakeEvent ok() { return press_at(0.7071f - 0.007071f - 0.04f, 0.007071f + 0.025f); }

// Button k of the yes/no menu (1 CANCEL, 2 HELP, 3 YES, 4 NO): two columns
// under one title row in the graphical-interface region.
inline FakeEvent yes_no_button(int k) {
  GS_REGION gui{};
  int32_t s = STATUS_GOOD;
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, s);
  const float w = gui.x_max - gui.x_min;
  const float h = gui.y_max - gui.y_min;
  const int row = (k - 1) / 2;
  const int column = (k - 1) % 2;
  return press_at(gui.x_min + (column + 0.5f) * w / 2.0f, gui.y_max - (row + 1.5f) * h / 3.0f);
}

// Page coordinates of the points of a primitive, as (x, y) pairs.
inline std::vector<std::pair<float, float>> page_points(const FakePrimitive& p) {
  std::vector<std::pair<float, float>> out;
  for (std::size_t i = 0; i < p.page_x.size(); ++i) out.emplace_back(p.page_x[i], p.page_y[i]);
  return out;
}

}  // namespace talvo::test
