// The test and simulation interface without a window, its choices typed:
// the Gaussian made on an empty record or added to defined data, Poisson
// counts with their variances, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "interface_fixture.h"
#include "main/interface/test_interface.h"

namespace talvo::test::test_interface_test {
namespace {

// Runs the test interface on typed answers. The tests share the fixture's status and current
// record, so each prepares its data first and inspects both after run returns.
class TestInterface : public InterfaceRun {
 protected:
  void SetUp() override {
    InterfaceRun::SetUp();
    install_graphics_services();
  }
  // The answers are queued before the call, and the returned text is only what was written to the
  // console during it. The outcome is left in status.
  std::string run(const std::string& answers) {
    input(answers);
    ConsoleCapture console;
    TVO_GUI_TEST(main_state().current_file_name, current(), *record_pointers().current_experiment, status);
    return console.text();
  }
  // Pixel numbers count from 1, as the region limits do, while XAXIS and YAXIS are indexed from 0.
  float at(int32_t i, int32_t j) { return current().data[current().index(i, j)]; }
};

TEST_F(TestInterface, AGaussianOnNoDataMakesASimulatedImage) {
  arrays(1024, 1024, false);
  run("GAUSSIAN\nEXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  const IMAGE_RECORD& r = current();
  EXPECT_TRUE(r.defined);
  EXPECT_EQ(r.size.x, 1024);
  EXPECT_EQ(r.size.y, 1024);
  EXPECT_EQ(r.roi.x_end, 1024);
  EXPECT_EQ(r.title, "Simulated Data");
  EXPECT_EQ(r.z_axis_label, "Intensity");
  EXPECT_EQ(r.XAXIS[0], 0.5f);
  EXPECT_EQ(r.YAXIS[1023], 1023.5f);
  // The peak lies between pixels 512 and 513 (centre 512.0 in data
  // coordinates), wider along x than along y, and nothing far from it.
  const float peak = at(512, 512);
  // The centre of pixel 512 is at 511.5, half a pixel from the peak in both directions, so the
  // value falls just short of 1000.
  EXPECT_NEAR(peak, 1000.0f, 1.0f);
  EXPECT_FLOAT_EQ(at(513, 513), peak);
  EXPECT_GT(at(512 + 60, 512), at(512, 512 + 60));
  // The comparison is exact: even a tiny tail of the Gaussian here would fail.
  EXPECT_EQ(at(1, 1), 0.0f);
  EXPECT_EQ(at(512, 1), 0.0f);
}

TEST_F(TestInterface, AGaussianOnDataIsAddedInsideTheRegionOnly) {
  arrays(64, 32, false);
  define(current(), 10.0f);
  // Pixel centres, i + 0.5, from which the expected value below takes its distances.
  for (int32_t i = 0; i < 64; ++i) current().XAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
  for (int32_t j = 0; j < 32; ++j) current().YAXIS[static_cast<std::size_t>(j)] = static_cast<float>(j) + 0.5f;
  current().roi = {1, 1, 32, 32};
  current().title = "mine";
  run("GAUSSIAN\nGAUSSIAN\nEXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current().title, "mine");
  // Two Gaussians, each half a pixel off centre in x and y: 10 + 2 * 999.93, about 2009.86.
  EXPECT_NEAR(at(32, 16), 10.0f + 2.0f * 1000.0f * std::exp(-0.5f * (0.25f / (75.0f * 75.0f) + 0.25f / 2500.0f)),
              0.5f);
  EXPECT_EQ(at(33, 16), 10.0f);  // outside the region
}

TEST_F(TestInterface, PoissonNeedsDataAndSetsTheVariancesToTheCounts) {
  arrays(16, 16, true);
  const std::string text = run("POISSON\nEXIT\n");
  EXPECT_NE(text.find("DATA NEEDED, BUT NONE IS DEFINED"), std::string::npos) << text;
  EXPECT_FALSE(current().defined);

  define(current(), 50.0f);
  // No count can be -1, so equality afterwards proves that the variances were written.
  std::fill(current().variances.begin(), current().variances.end(), -1.0f);
  run("POISSON\nEXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current().variances, current().data);
  // One changed pixel is enough, since a random count may itself be 50.
  EXPECT_TRUE(std::any_of(current().data.begin(), current().data.end(), [](float v) { return v != 50.0f; }));
  for (float v : current().data) EXPECT_EQ(v, std::floor(v));

  // Zeros stay zeros.
  define(current(), 0.0f);
  run("POISSON\nEXIT\n");
  EXPECT_TRUE(std::all_of(current().data.begin(), current().data.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(TestInterface, ProgramArraysMustExist) {
  // Unlike the other tests, this one never calls arrays before the run.
  run("EXIT\n");
  EXPECT_EQ(status, TVO_BASE + 1);
}

}  // namespace
}  // namespace talvo::test::test_interface_test
