// The cake transform from typed form answers: a ring image becomes an
// azimuth by radial image in the memory whose rings are straight columns,
// with its axis values, title, labels and data kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/cake/cake_transform.h"
#include "dialogue/database/database.h"
#include "integration_fixture.h"
#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::cake_transform_test {
namespace {

constexpr float PI_F = 3.1415925f;
constexpr float kRing = 0.0125f;  // 2-theta of the ring, radians: mid-way in bin 13

class CakeTransform : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    experiment = geometry(0.1f, 32.0f, 32.0f);
    experiment.polarisation = 0.5f;
    image = ring_image(64, 64, experiment, {kRing}, 0.0005);
    image.title = "ring image   ";
    memory = output_record(100, 400);
  }
  // The geometry form as it is, then the given items of the cake form.
  std::vector<std::string> transform(const std::string& items) {
    set_input("O.K.\n" + items + "O.K.\n");
    ConsoleCapture out;
    TVO_CAL_CAKE(image, experiment, lorentz, start, end, inner, outer, memory, memory_experiment, not_done, status);
    return out.lines();
  }
  int32_t column_of_maximum(int32_t row) const {
    const float* first = &memory.data[memory.index(1, row)];
    return static_cast<int32_t>(std::max_element(first, first + memory.size.x) - first) + 1;
  }
  EXPERIMENT_RECORD experiment;
  IMAGE_RECORD image;
  IMAGE_RECORD memory;
  EXPERIMENT_RECORD memory_experiment;
  int32_t lorentz = 1;
  float start = 0.0f;
  float end = 0.0f;
  float inner = 0.0f;
  float outer = 30.0f * 100.0e-6f;
  int32_t not_done = 5;
};

TEST_F(CakeTransform, FullTurnGivesOneDegreeRowsAndStraightRingColumns) {
  // Equal start and end azimuths are a full turn: 360 one-degree rows; 30
  // pixels of radius give 30 radial bins.
  const std::vector<std::string> lines = transform("");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(not_done, 0);
  EXPECT_TRUE(memory.defined);
  EXPECT_EQ(memory.size.x, 30);
  EXPECT_EQ(memory.size.y, 360);
  EXPECT_EQ(memory.roi.x_start, 1);
  EXPECT_EQ(memory.roi.x_end, 30);
  EXPECT_EQ(memory.roi.y_end, 360);
  EXPECT_NEAR(memory.YAXIS[0], 0.5f, 1e-4);
  EXPECT_NEAR(memory.YAXIS[359], 359.5f, 1e-3);
  EXPECT_EQ(memory.image_type, 2);
  EXPECT_EQ(memory.title, "ring image: Azimuth/2-theta");
  EXPECT_EQ(memory.x_axis_label, "2-Theta Angle (Degrees)");
  EXPECT_EQ(memory.y_axis_label, "Azimuth (Degrees)");
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.rfind("INFO: Elapse time for operation = ", 0) == 0; }),
            lines.end());
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.rfind("      CPU Time = ", 0) == 0; }),
            lines.end());

  // The bin width is the 2-theta of the outer limit over 30 bins, and the
  // scan starts at the beam centre.
  const float width = std::atan2(outer, 0.1f) / 30.0f;
  EXPECT_NEAR(memory.XAXIS[0], 0.5f * width * 180.0f / PI_F, 1e-5);
  EXPECT_NEAR(memory.XAXIS[29], 29.5f * width * 180.0f / PI_F, 1e-4);
  // The cake's experiment record is the image's geometry, pixel sizes
  // included: the bin widths are in the axes only.
  EXPECT_EQ(memory_experiment, experiment);

  // The ring lies in the same column in every row, the column whose range
  // holds its 2-theta.
  const int32_t ring_column = static_cast<int32_t>(kRing / width) + 1;
  for (int32_t row = 1; row <= 360; row += 7) EXPECT_EQ(column_of_maximum(row), ring_column) << "row " << row;

  // The keys of the scan type and the maximum d-spacing are stored.
  int rc = 0;
  int32_t s = STATUS_GOOD;
  int32_t scan_type = -1;
  IO_INQ_IKEYVALUE("SCAN_TYPE", scan_type, rc, s);
  EXPECT_EQ(scan_type, 1);
}

TEST_F(CakeTransform, EachScanTypeHasItsAxisLabelAndKind) {
  struct Case {
    const char* name;
    int32_t kind;
    const char* title;
    const char* label;
  };
  const double two_theta_out = std::atan2(30.0e-4, 0.1);
  for (const Case c : {Case{"RADIAL", 1, "ring image: Azimuth/Radial Distance", "Radial Distance (mm)"},
                       Case{"Q-SPACE", 5, "ring image: Q-Space Scan", "Q (Inverse Nanometres)"},
                       Case{"D-SPACINGS", 6, "ring image: D-Spacings Scan", "D-spacing (Angstroms)"}}) {
    memory = output_record(100, 400);
    status = STATUS_GOOD;
    transform(std::string("SCAN TYPE\n") + c.name + "\nRADIAL BINS\n20\nAZIMUTH BINS\n4\n");
    ASSERT_EQ(status, STATUS_GOOD) << c.name;
    EXPECT_EQ(memory.image_type, c.kind) << c.name;
    EXPECT_EQ(memory.title, c.title) << c.name;
    EXPECT_EQ(memory.x_axis_label, c.label) << c.name;
    EXPECT_EQ(memory.size.x, 20) << c.name;
    EXPECT_EQ(memory.size.y, 4) << c.name;
    const std::string name = c.name;
    if (name == "RADIAL") {
      // Millimetres from the inner limit.
      EXPECT_NEAR(memory.XAXIS[0], 0.5 * 3.0 / 20.0, 1e-5);
      EXPECT_NEAR(memory.XAXIS[19], 19.5 * 3.0 / 20.0, 1e-4);
    } else if (name == "Q-SPACE") {
      const double q_out = 4.0 * M_PI * std::sin(two_theta_out / 2.0) / 0.1;
      EXPECT_NEAR(memory.XAXIS[19], 19.5 * q_out / 20.0, q_out * 1e-4);
    } else {
      // From the beam centre the range runs from the d-spacing of the outer
      // limit up to the maximum of 20 Angstroms, in rising bins.
      const double d_out = 1.0 / (2.0 * std::sin(two_theta_out / 2.0));
      const double w = (20.0 - d_out) / 20.0;
      EXPECT_NEAR(memory.XAXIS[0], d_out + 0.5 * w, 1e-3);
      EXPECT_NEAR(memory.XAXIS[19], d_out + 19.5 * w, 1e-3);
    }
    // Four rows of 90 degrees.
    EXPECT_NEAR(memory.YAXIS[0], 45.0f, 1e-3) << c.name;
    EXPECT_NEAR(memory.YAXIS[3], 315.0f, 1e-3) << c.name;
  }
}

TEST_F(CakeTransform, FormAnglesAreKeptAsEnteredAndNormalisedForTheTransform) {
  // 270 to 360 degrees: the caller keeps 270 in radians; the transform runs
  // from -90 degrees.
  transform("START AZIMUTH\n270\nEND AZIMUTH\n360\nAZIMUTH BINS\n3\nINNER RADIUS\n10\nOUTER RADIUS\n20\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(start, 270.0f * PI_F / 180.0f, 1e-5);
  EXPECT_NEAR(end, 360.0f * PI_F / 180.0f, 1e-5);
  EXPECT_NEAR(inner, 10.0f * 100.0e-6f, 1e-9);
  EXPECT_NEAR(outer, 20.0f * 100.0e-6f, 1e-9);
  EXPECT_EQ(memory.size.y, 3);
  EXPECT_NEAR(memory.YAXIS[0], -75.0f, 1e-3);
  EXPECT_NEAR(memory.YAXIS[2], -15.0f, 1e-3);
  // The 2-theta scan starts at the inner limit.
  const float t_in = std::atan2(10.0e-4f, 0.1f);
  const float width = (std::atan2(20.0e-4f, 0.1f) - t_in) / static_cast<float>(memory.size.x);
  EXPECT_NEAR(memory.XAXIS[0], (t_in + 0.5f * width) * 180.0f / PI_F, 1e-5);
}

TEST_F(CakeTransform, ProposalsAreCappedByTheMemoryAndLimitsMustIncrease) {
  // A memory of 25 x 90 caps the proposals; the outer limit below the inner
  // one shows the warning and the form again.
  memory = output_record(25, 90);
  const std::vector<std::string> lines =
      transform("INNER RADIUS\n20\nOUTER RADIUS\n10\nO.K.\nOUTER RADIUS\n30\nINNER RADIUS\n0\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("! OUTER LIMIT MUST BE GREATER THAN INNER LIMIT !") != std::string::npos;
  }));
  EXPECT_EQ(memory.size.x, 25);
  EXPECT_EQ(memory.size.y, 90);
  EXPECT_NEAR(outer, 30.0f * 100.0e-6f, 1e-9);
}

TEST_F(CakeTransform, CancelledFormsLeaveTheMemoryAlone) {
  for (const char* answers : {"CANCEL\n", "O.K.\nSCAN TYPE\nRADIAL\nCANCEL\n"}) {
    set_input(answers);
    status = STATUS_GOOD;
    not_done = 5;
    lorentz = 1;
    TVO_CAL_CAKE(image, experiment, lorentz, start, end, inner, outer, memory, memory_experiment, not_done, status);
    EXPECT_EQ(status, STATUS_GOOD) << answers;
    EXPECT_EQ(not_done, -1) << answers;
    EXPECT_FALSE(memory.defined) << answers;
    EXPECT_EQ(lorentz, 1) << answers;
  }
}

TEST_F(CakeTransform, BadRegionIsRefused) {
  image.roi.x_end = 65;  // beyond the array
  transform("");
  EXPECT_EQ(status / 10000, 11);
  EXPECT_FALSE(memory.defined);
}

}  // namespace
}  // namespace talvo::test::cake_transform_test
