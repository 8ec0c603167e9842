/*
 * Runs the fibre diffraction command from typed answers to finished drawing, and checks both the
 * console text and the calls that reach a recording window driver. The fixture opens the graphics
 * on that driver and prepares a 200 by 200 image with its experiment record; each test then feeds
 * answers through `run` and inspects what was printed or drawn. Answers are consumed strictly in
 * order: nine for the cell, a minimum and a maximum for each of three indices, then the yes or no
 * questions, the overlay first.
 */
#include "series/crystallography/difpattern_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/console/stdin_reader.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/support/recording_driver.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/session/graphics_session.h"
#include "macro/macro_state.h"
#include "support/capture.h"

namespace talvo::test::difpattern_command_test {
namespace {

// The command with the graphics open on the recording window driver.
class DiffractionPattern : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    macro_state_reset_for_tests();
    pg_table_reset_for_tests();
    gs_store_reset_for_tests();
    // The record is emptied and the fake installed before the graphics open, so that the opening
    // already goes to the recorder.
    fake_x11() = FakeX11{};
    install_fake_x11();
    GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
    ASSERT_EQ(status, STATUS_GOOD);
    int32_t s = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(200, 200, false, data, s);
    data.defined = true;
    data.size = data.dim;
    data.roi = {1, 1, 200, 200};
    // The axis arrays count from 0 and the region from 1: pixel 1 has coordinate 0.5 and pixel 200
    // has 199.5.
    for (int32_t i = 0; i < 200; ++i) data.XAXIS[i] = data.YAXIS[i] = static_cast<float>(i) + 0.5f;
    // With these values a reflection at 0.1 inverse Angstroms lies about 0.1 * 0.1004 m, or 10
    // pixels, from the beam centre at 100, well inside the image.
    e.wavelength = 1.0e-10f;
    e.sample_distance = 0.1f;
    e.x_pixel_size = e.y_pixel_size = 1.0e-3f;
    e.x_beam = e.y_beam = 100.0f;
  }
  void TearDown() override {
    // A separate status lets the close start from a good value whatever the test left in `status`.
    int32_t s = STATUS_GOOD;
    GS_CLOSE_GRAPHICS(s);
    // `input_` dies with the fixture, so the reader must let go of it here.
    stdin_substitute(nullptr);
    pg_x11() = pg_x11_of_build();
    FreshRun::TearDown();
  }
  std::vector<std::string> run(const std::string& answers) {
    // Replacing the text does not reset the end-of-file flag of an earlier run, so the flags are
    // cleared too.
    input_.clear();
    input_.str(answers);
    stdin_substitute(&input_);
    ConsoleCapture out;
    TVO_DIFPATTERN(e, data, status);
    return out.lines();
  }
  static bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  IMAGE_RECORD data;
  EXPERIMENT_RECORD e;
  std::istringstream input_;
};

// a* = b* = 0.1 across the fibre at right angles, c* = 0.05 along it.
const std::string kCell = "0.1\n0.1\n0.05\n90\n90\n0\n0\n90\n0\n";

TEST_F(DiffractionPattern, GraphOfFilmCoordinates) {
  const auto lines = run(kCell + "-1\n1\n-1\n1\n-1\n1\nNO\nNO\n");
  EXPECT_EQ(status, STATUS_GOOD);
  // alpha star between b* and c*, gamma star between a* and b*.
  EXPECT_TRUE(has(lines, "INFO: alpha star =  9.00000E+01 degrees"));
  EXPECT_TRUE(has(lines, "INFO: gamma star =  9.00000E+01 degrees"));
  const std::vector<std::string> texts = texts_written();
  for (const char* t : {"Predicted Diffraction Pattern", "X-film", "Y-film"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  // The image was not drawn: no cell array.
  for (const std::string& call : fake_x11().calls) EXPECT_NE(call.rfind("RMCA", 0), 0u) << call;
  EXPECT_FALSE(has(lines, "INFO: Finished writing graphics file"));
}

TEST_F(DiffractionPattern, OverlayDrawsTheImageAndThePointsOverIt) {
  const auto lines = run(kCell + "-1\n1\n-1\n1\n-1\n1\nYES\nNO\n");
  EXPECT_EQ(status, STATUS_GOOD);
  const auto& calls = fake_x11().calls;
  const auto image = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("RMCA", 0) == 0; });
  ASSERT_NE(image, calls.end());
  // Markers after the image.
  const auto marker = std::find_if(image, calls.end(), [](const std::string& c) {
    return c.rfind("PM", 0) == 0 || c.rfind("PL", 0) == 0;
  });
  EXPECT_NE(marker, calls.end());
}

TEST_F(DiffractionPattern, NothingInsideTheRegionDrawsAndAsksNothingMore) {
  // The beam centre far beyond the image: every reflection falls outside.
  e.x_beam = e.y_beam = 10000.0f;
  // Six empty answers accept the default index limits; none is supplied for an overlay question.
  const auto lines = run(kCell + "\n\n\n\n\n\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(has(lines, "OVERLAY PLOT"));
  EXPECT_TRUE(primitives_of("PL").empty());
}

TEST_F(DiffractionPattern, MaximumBelowMinimumIsRefusedAndABadRecordFails) {
  // The first minimum is 2, so the maximum 1 is refused and asked again, and 3 is taken.
  const auto lines = run(kCell + "2\n1\n3\n-1\n1\n-1\n1\nNO\nNO\n");
  EXPECT_TRUE(has(lines, "Value must be within given range"));
  EXPECT_EQ(status, STATUS_GOOD);
  IMAGE_RECORD empty;
  status = STATUS_GOOD;
  TVO_DIFPATTERN(e, empty, status);
  EXPECT_GT(status, TVO_BASE);
  EXPECT_LT(status, TVO_BASE + 100);
}

}  // namespace
}  // namespace talvo::test::difpattern_command_test
