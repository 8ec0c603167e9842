// The KR19 cake menu with typed answers: the region given on a polar image
// (rows to azimuths, columns to metres with the detector offset on the
// outer limit), typed rows and columns put in order, and the transform of
// the region into a cake that becomes the current data with the polar
// image's intensity; a cancelled transform and a memory without arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/kr19/kr19_cake_menu.h"
#include "calibration/kr19/kr19_cake_transform.h"
#include "dialogue/database/database.h"
#include "records/main_state.h"
#include "support/capture.h"
#include "support/scripted_input.h"
#include "synthetic_image.h"

namespace talvo::test::kr19_cake_menu_test {
namespace {

constexpr float TWO_PI_F = 6.283185f;
constexpr float kPixel = 100.0e-6f;
constexpr float kOffset = 0.01f;  // the detector starts 100 columns from the rotation axis

EXPERIMENT_RECORD polar_geometry() {
  EXPERIMENT_RECORD e;
  e.x_pixel_size = kPixel;
  e.y_pixel_size = TWO_PI_F / 90.0f;
  e.sample_distance = 0.1f;
  e.wavelength = 1.0e-10f;
  e.detector_offset = kOffset;
  e.x_beam = 0.0f;
  e.y_beam = 0.0f;
  return e;
}

// A typed point, or the prompt box.
std::string point(float x, float y) { return "1\n" + std::to_string(x) + "\n" + std::to_string(y) + "\n"; }
const std::string kPromptBox = "0\n";

CAKE_REGION stored_region() {
  CAKE_REGION r{-9.0f, -9.0f, -9.0f, -9.0f};
  int32_t s = STATUS_GOOD;
  int rc = 0;
  IO_INQ_RKEYVALUE("CAKE_START_AZIMUTH", r.start_azimuth, rc, s);
  IO_INQ_RKEYVALUE("CAKE_END_AZIMUTH", r.end_azimuth, rc, s);
  IO_INQ_RKEYVALUE("CAKE_INNER_LIMIT", r.inner_limit, rc, s);
  IO_INQ_RKEYVALUE("CAKE_OUTER_LIMIT", r.outer_limit, rc, s);
  return r;
}

class Kr19CakeMenu : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    main_state_reset_for_tests();
    calibration_state_reset_for_tests();
  }
  CAKE_REGION region;
};

TEST_F(Kr19CakeMenu, RegionInputTurnsRowsIntoAzimuthsAndColumnsIntoMetres) {
  struct Case {
    const char* what;
    int32_t rows;  // of the region of interest, from row 1
    float full_start, full_end;
    std::string answers;
    CAKE_REGION expected;
  };
  const float half_turn = 0.5f * TWO_PI_F;
  const std::vector<Case> cases = {
      {"prompt box for both azimuths and the inner limit: a full turn from the beam centre", 2048, 0.0f, TWO_PI_F,
       kPromptBox + kPromptBox + kPromptBox + point(60.0f, 5.0f),
       {0.0f, TWO_PI_F, 0.0f, 60.0f * kPixel + kOffset}},
      {"the middle row of 2048 over a full turn is half a turn", 2048, 0.0f, TWO_PI_F,
       point(3.0f, 1024.5f) + kPromptBox + point(20.0f, 7.0f) + point(50.0f, 7.0f),
       {half_turn, half_turn + TWO_PI_F, 20.0f * kPixel, 50.0f * kPixel + kOffset}},
      {"an outer limit left of the inner one: exchanged, the offset on the larger", 2048, 0.0f, TWO_PI_F,
       kPromptBox + point(3.0f, 2048.0f) + point(50.0f, 7.0f) + point(20.0f, 7.0f),
       {0.0f, TWO_PI_F, 20.0f * kPixel, 50.0f * kPixel + kOffset}},
      {"a region of one row stands at the full-region start", 1, 0.3f, 1.3f,
       point(3.0f, 1.0f) + point(3.0f, 1.0f) + kPromptBox + point(40.0f, 1.0f),
       {0.3f, 0.3f, 0.0f, 40.0f * kPixel + kOffset}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calibration_state_reset_for_tests();
    IMAGE_RECORD polar = synthetic_image(100, 2048, [](double, double) { return 1.0; });
    polar.roi.y_end = c.rows;
    set_input(c.answers);
    region = CAKE_REGION{};
    status = STATUS_GOOD;
    {
      ConsoleCapture quiet;
      TVO_INP_KR19_CAKE(polar, c.full_start, c.full_end, polar_geometry(), region.start_azimuth, region.end_azimuth,
                        region.inner_limit, region.outer_limit, status);
    }
    ASSERT_EQ(status, STATUS_GOOD);
    const CAKE_REGION keys = stored_region();
    for (const CAKE_REGION& r : {region, keys}) {
      EXPECT_NEAR(r.start_azimuth, c.expected.start_azimuth, 2.0e-4f);
      EXPECT_NEAR(r.end_azimuth, c.expected.end_azimuth, 2.0e-4f);
      EXPECT_NEAR(r.inner_limit, c.expected.inner_limit, 1.0e-7f);
      EXPECT_NEAR(r.outer_limit, c.expected.outer_limit, 1.0e-7f);
    }
  }
}

TEST_F(Kr19CakeMenu, EscapeInTheRegionInputKeepsWhatWasGivenAndWritesNoKeys) {
  IMAGE_RECORD polar = synthetic_image(100, 90, [](double, double) { return 1.0; });
  set_input(point(3.0f, 45.0f));  // the input ends before the end azimuth
  region = CAKE_REGION{-1.0f, -1.0f, -1.0f, -1.0f};
  {
    ConsoleCapture quiet;
    TVO_INP_KR19_CAKE(polar, 0.0f, TWO_PI_F, polar_geometry(), region.start_azimuth, region.end_azimuth,
                      region.inner_limit, region.outer_limit, status);
  }
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_NEAR(region.start_azimuth, TWO_PI_F * 44.0f / 89.0f, 1e-5f);
  EXPECT_EQ(region.end_azimuth, -1.0f);
  EXPECT_EQ(stored_region().start_azimuth, -9.0f);
}

// The menu on a polar image of 100 columns and 90 one-degree rows over a
// full turn, with the beam on the rotation axis.
class Kr19CakeMenuRun : public Kr19CakeMenu {
 protected:
  void SetUp() override {
    Kr19CakeMenu::SetUp();
    IMAGE_RECORD& polar = main_state().data_records[0];
    polar = synthetic_image(100, 90, [](double x, double y) { return 1.0 + std::fmod(3.0 * x + 7.0 * y, 11.0); });
    polar.title = "polar";
    for (int32_t i = 1; i <= 100; ++i) polar.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    for (int32_t j = 1; j <= 90; ++j) polar.YAXIS[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) - 0.5f;
    IO_IMAGE_ALLOCATE(100, 90, false, main_state().data_records[1], status);
    main_state().experiment_records[0] = polar_geometry();
  }
  std::vector<std::string> run_menu(const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    int32_t lorentz = 1;
    TVO_KR19_CAKE(true, 0.0f, TWO_PI_F, lorentz, status);
    return out.lines();
  }
  // The polar image's intensity in rows and columns.
  double polar_sum(int32_t row1, int32_t row2, int32_t column1, int32_t column2) const {
    const IMAGE_RECORD& polar = main_state().data_records[0];
    double sum = 0.0;
    for (int32_t y = row1; y <= row2; ++y)
      for (int32_t x = column1; x <= column2; ++x) sum += polar.data[polar.index(x, y)];
    return sum;
  }
  // The region: a full turn from the beam centre out to column 60.
  const std::string region_answers = kPromptBox + kPromptBox + kPromptBox + point(60.0f, 5.0f);
};

TEST_F(Kr19CakeMenuRun, TypedRowsAndColumnsGiveTheCakeOfTheirRectangle) {
  // END AZIMUTH 10 then START AZIMUTH 60 exchange the rows (10 ... 60); an
  // INNER RADIUS of 70 beyond the outer limit's column 60 exchanges the
  // limits (columns 60 ... 70, the outer one with the offset). The cake
  // (intensity conserved, no geometrical correction: the two switches
  // chosen turn over) takes rows 10 to 60 of the polar image (whose pixels
  // lie well inside those azimuths) and, the inner limit lying inside the
  // offset, columns 1 to 70.
  const std::vector<std::string> lines =
      run_menu(region_answers + "END AZIMUTH\n10\nSTART AZIMUTH\n60\nINNER RADIUS\n70\n" +
               "INTEGRATE\nO.K.\nSCAN TYPE\nRADIAL\nRADIAL BINS\n35\nAZIMUTH BINS\n17\nCONSERVE INT.\n"
               "GEOMETRY COR.\nO.K.\nEXIT\n");
  ASSERT_EQ(status, STATUS_GOOD);
  const calibration_state_block& state = calibration_state();
  EXPECT_FLOAT_EQ(state.kr19_outline_start_row, 10.0f);
  EXPECT_FLOAT_EQ(state.kr19_outline_end_row, 60.0f);
  const CAKE_REGION& r = state.kr19_cake_region;
  EXPECT_NEAR(r.start_azimuth, TWO_PI_F * 9.0f / 89.0f, 1e-5f);
  EXPECT_NEAR(r.end_azimuth, TWO_PI_F * 59.0f / 89.0f, 1e-5f);
  EXPECT_NEAR(r.inner_limit, 60.0f * kPixel, 1e-8f);
  EXPECT_NEAR(r.outer_limit, 70.0f * kPixel + kOffset, 1e-8f);
  const CAKE_REGION keys = stored_region();
  EXPECT_FLOAT_EQ(keys.start_azimuth, r.start_azimuth);
  EXPECT_FLOAT_EQ(keys.outer_limit, r.outer_limit);

  // The cake is the current data, the polar image in the memory.
  const IMAGE_RECORD& cake = *record_pointers().current_data;
  EXPECT_EQ(&cake, &main_state().data_records[1]);
  ASSERT_TRUE(cake.defined);
  EXPECT_EQ(cake.size.x, 35);
  EXPECT_EQ(cake.size.y, 17);
  EXPECT_EQ(cake.image_type, 1);
  EXPECT_EQ(cake.title, "polar: Azimuth/Radial Distance");
  // The cake keeps the polar image's geometry (as the form left it), pixel
  // sizes included; the bin widths are in its axes: radial distance in mm
  // from the inner limit.
  EXPECT_EQ(*record_pointers().current_experiment, *record_pointers().memory_experiment);
  EXPECT_FLOAT_EQ(record_pointers().current_experiment->x_pixel_size, kPixel);
  const float width = (r.outer_limit - r.inner_limit) / 35.0f;
  EXPECT_NEAR(cake.XAXIS[0], (r.inner_limit + 0.5f * width) * 1000.0f, 1e-4f);
  EXPECT_NEAR(cake.XAXIS[34], (r.inner_limit + 34.5f * width) * 1000.0f, 1e-4f);
  double total = 0.0;
  for (int32_t j = 1; j <= 17; ++j)
    for (int32_t i = 1; i <= 35; ++i) total += cake.data[cake.index(i, j)];
  const double expected = polar_sum(10, 60, 1, 70);
  EXPECT_NEAR(total, expected, 1e-4 * expected);
}

TEST_F(Kr19CakeMenuRun, CancelledTransformLeavesCurrentAndMemoryAlone) {
  for (const char* cancel : {"CANCEL\n", "O.K.\nCANCEL\n"}) {
    SCOPED_TRACE(cancel);
    calibration_state_reset_for_tests();
    status = STATUS_GOOD;
    run_menu(region_answers + "INTEGRATE\n" + cancel + "EXIT\n");
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(record_pointers().current_data, &main_state().data_records[0]);
    EXPECT_FALSE(main_state().data_records[1].defined);
    EXPECT_EQ(main_state().data_records[1].size.x, 0);
  }
}

TEST(Kr19CakeTransform, MemoryWithoutArraysIsRefusedBeforeTheImageCheck) {
  struct Case {
    int32_t memory_x, memory_y;
    int32_t expected;
  };
  for (const Case c : {Case{0, 10, 110001}, Case{10, 0, 110002}}) {
    IMAGE_RECORD polar;  // undefined: its own check would fail too
    IMAGE_RECORD memory;
    memory.dim = DIM_RECORD{c.memory_x, c.memory_y};
    EXPERIMENT_RECORD e = polar_geometry();
    EXPERIMENT_RECORD memory_experiment;
    int32_t lorentz = 1;
    float start = 0.0f, end = 0.0f, inner = 0.0f, outer = 0.01f;
    int32_t not_done = 5;
    int32_t status = STATUS_GOOD;
    {
      ConsoleCapture quiet;
      TVO_CAL_KR19CAKE(polar, 0.0f, TWO_PI_F, e, lorentz, start, end, inner, outer, memory, memory_experiment,
                       not_done, status);
    }
    EXPECT_EQ(status, c.expected);
    EXPECT_FALSE(memory.defined);
  }
}

}  // namespace
}  // namespace talvo::test::kr19_cake_menu_test
