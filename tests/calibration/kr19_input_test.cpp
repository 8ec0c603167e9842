// Combining KR19 images: dark current subtracted, a second image stacked
// below the first with continued Y axis values, and the warnings that leave
// the first image as it stands.
#include <gtest/gtest.h>

#include <string>

#include "calibration/kr19/kr19_input.h"
#include "support/capture.h"
#include "support/scripted_input.h"
#include "synthetic_image.h"

namespace talvo::test::kr19_input_test {
namespace {

// An nx x ny defined image of constant value in arrays of ax x ay, with Y
// axis values at pixel centres.
IMAGE_RECORD image(int32_t nx, int32_t ny, int32_t ax, int32_t ay, float value) {
  IMAGE_RECORD record;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(ax, ay, false, record, status);
  record.size = {nx, ny};
  record.roi = {1, 1, nx, ny};
  record.defined = true;
  for (int32_t y = 1; y <= ny; ++y) {
    record.YAXIS[static_cast<std::size_t>(y - 1)] = static_cast<float>(y) - 0.5f;
    for (int32_t x = 1; x <= nx; ++x) record.data[record.index(x, y)] = value + static_cast<float>(x * 100 + y);
  }
  return record;
}

struct Combination {
  const char* name;
  int32_t allocated_rows;      // of the data record; 8 columns allocated
  int32_t second_rows;         // 0: a single image
  int32_t dark_rows;           // rows of the dark current (4 matches)
  int32_t expected_rows;       // defined Y size afterwards
  bool dark_subtracted;        // from the first image
  const char* warning;         // "" for none
};

class Kr19Combine : public ::testing::TestWithParam<Combination> {};

TEST_P(Kr19Combine, SubtractsAndStacksOrWarns) {
  const Combination& c = GetParam();
  IMAGE_RECORD data = image(8, 4, 8, c.allocated_rows, 1000.0f);
  IMAGE_RECORD second = image(8, c.second_rows > 0 ? c.second_rows : 1, 8, c.allocated_rows, 5000.0f);
  IMAGE_RECORD dark = image(8, c.dark_rows, 8, c.allocated_rows, 10.0f);
  int32_t status = STATUS_GOOD;
  ConsoleCapture out;
  kr19_combine(data, c.second_rows > 0 ? &second : nullptr, dark, status);
  const std::string console = out.text();
  ASSERT_EQ(status, STATUS_GOOD);

  EXPECT_EQ(data.size.x, 8);
  EXPECT_EQ(data.size.y, c.expected_rows);
  if (*c.warning)
    EXPECT_NE(console.find(c.warning), std::string::npos) << console;
  else
    EXPECT_EQ(console.find("!"), std::string::npos) << console;
  // The first image: its value less the dark current's where that fitted.
  // Pixel (3, 2) holds 1302 in the first image, 5302 in the second and 312
  // in the dark current.
  EXPECT_EQ(data.data[data.index(3, 2)], c.dark_subtracted ? 990.0f : 1302.0f);
  if (c.expected_rows == 8) {
    // Row 4 + j holds row j of the second image less the dark current.
    EXPECT_EQ(data.data[data.index(3, 6)], c.dark_subtracted ? 4990.0f : 5302.0f);
    EXPECT_EQ(data.YAXIS[4], 4.5f);
    EXPECT_EQ(data.YAXIS[7], 7.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Kr19Combine,
    ::testing::Values(Combination{"one_image", 8, 0, 4, 4, true, ""},
                      Combination{"composite", 8, 4, 4, 8, true, ""},
                      Combination{"arrays_too_small", 4, 4, 4, 4, true, "ARRAYS TOO SMALL FOR COMPOSITE IMAGE"},
                      Combination{"second_of_other_size", 8, 3, 4, 4, true, "IMAGES OF DIFFERING SIZES!"},
                      Combination{"dark_of_other_size_one_image", 8, 0, 3, 4, false, "IMAGES OF DIFFERING SIZES!"},
                      Combination{"dark_of_other_size_two_images", 8, 4, 3, 8, false,
                                  "IMAGES OF DIFFERING SIZES!"}),
    [](const ::testing::TestParamInfo<Combination>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvo::test::kr19_input_test

namespace talvo::test::kr19_input_test {
namespace {

class Kr19Azimuths : public ScriptedInput {
 protected:
  std::string ask(const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    TVO_INP_KR19_AZIMUTHS(start, end, status);
    return out.text();
  }
  float start = 0.0f;
  float end = 6.283185f;
  int32_t status = STATUS_GOOD;
};

TEST_F(Kr19Azimuths, FullTurnIsTakenAndEqualAzimuthsProposeOneDegreeMore) {
  ask("O.K.\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(start, 0.0f);
  EXPECT_NEAR(end, 6.283185f, 1e-5);

  // 90 to 90 degrees: the warning, then the form again proposing 90 to 91.
  const std::string text = ask("START (DEGREES)\n90\nEND (DEGREES)\n90\nO.K.\nO.K.\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("THE END AZIMUTH MUST BE GREATER THAN THE START"), std::string::npos) << text;
  EXPECT_NEAR(start * 180.0f / 3.1415925f, 90.0f, 1e-4);
  EXPECT_NEAR(end * 180.0f / 3.1415925f, 91.0f, 1e-3);
}

TEST_F(Kr19Azimuths, CancelledFormKeepsBothAndEscapes) {
  ask("START (DEGREES)\n45\nCANCEL\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(start, 0.0f);
  EXPECT_EQ(end, 6.283185f);
}

}  // namespace
}  // namespace talvo::test::kr19_input_test
