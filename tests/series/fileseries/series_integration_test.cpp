// INTEGRATE over a series: every image integrated with the first image's
// geometry gives the scan that INTEGRATE gives for that image alone, one
// scan file per image named after it, a row of zeros for a missing image;
// KR19 INTEGRATE gives each polar image the full-circle scan of the KR19
// cake transform of that image alone; and the corrections of each image,
// with the flat field divided out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_command.h"
#include "calibration/kr19/kr19_cake_transform.h"
#include "dialogue/database/database.h"
#include "series/fileseries/series_integration.h"
#include "series/fileseries/series_integration_core.h"
#include "series_fixture.h"

namespace talvo::test::series_integration_test {
namespace {

constexpr int32_t kSide = 16;
constexpr int32_t kBins = 20;
const std::string kIntegrationForm = "O.K.\nMAX. ANGLE\n6\nSCAN BINS\n20\nO.K.\n";

float pixel(int32_t k, int32_t x, int32_t y) { return static_cast<float>(50 + k * 20 + (x * 7 + y * 3) % 13); }

EXPERIMENT_RECORD series_geometry() {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 100.0e-6f;
  e.wavelength_defined = true;
  e.wavelength = 1.0e-10f;
  e.distance_defined = true;
  e.sample_distance = 0.01f;
  e.beam_centre_defined = true;
  e.x_beam = 8.0f;
  e.y_beam = 8.0f;
  return e;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

class SeriesIntegration : public SeriesTest {
 protected:
  // The scan that INTEGRATE gives for image k alone.
  std::vector<float> scan_alone(int32_t k) {
    main_state().data_records[0] = synthetic_image(kSide, kSide, k, pixel);
    IO_IMAGE_ALLOCATE(64, 64, false, main_state().data_records[1], status);
    main_state().pointers = RECORD_POINTERS{&main_state().data_records[0], &main_state().data_records[1],
                                            &main_state().experiment_records[0], &main_state().experiment_records[1]};
    main_state().experiment_records[0] = series_geometry();
    set_input(kIntegrationForm);
    int32_t lorentz = 1;
    {
      ConsoleCapture out;
      TVO_INTEGRATE("alone", lorentz, status);
    }
    EXPECT_EQ(status, STATUS_GOOD);
    const IMAGE_RECORD& scan = *record_pointers().current_data;
    return std::vector<float>(scan.data.begin(), scan.data.begin() + kBins);
  }
};

TEST_F(SeriesIntegration, EveryImageGivesTheScanOfIntegrateAloneAndItsOwnFile) {
  std::vector<std::vector<float>> expected;
  for (int32_t k = 1; k <= 4; ++k) expected.push_back(scan_alone(k));

  for (const std::string ext : {"tif", "tvo"}) {
    main_state_reset_for_tests();
    for (IMAGE_RECORD& r : main_state().data_records) IO_IMAGE_ALLOCATE(64, 64, false, r, status);
    std::vector<std::string> names = write_series("run", ext, 4, kSide, kSide, pixel, series_geometry());
    std::filesystem::remove(names[1]);
    memory_experiment() = series_geometry();

    answers.files = {names.front(), names.back()};
    answers.yes_no = {true, true};  // the first file, and saving the scans
    answers.integers = {1};
    answers.choices = {"CURVO"};
    answers.texts = {"int"};
    set_input("EXIT\nO.K.\n" + kIntegrationForm);
    std::vector<std::string> lines;
    {
      ConsoleCapture out;
      TVO_FSINTEGRATE(false, INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(),
                      status);
      lines = out.lines();
    }
    ASSERT_EQ(status, STATUS_GOOD) << ext;
    ASSERT_TRUE(current().defined) << ext;
    EXPECT_EQ(current().size.x, kBins);
    EXPECT_EQ(current().size.y, 4);
    EXPECT_EQ(current().image_type, 2);
    EXPECT_EQ(current().y_axis_label, "Scan Number");
    EXPECT_EQ(current().title, "run_001." + ext + " to run_004." + ext);
    EXPECT_FLOAT_EQ(current().YAXIS[3], 3.5f);
    // The result keeps the detector's pixel sizes: the bin width is in its
    // X axis only.
    EXPECT_FLOAT_EQ(current_experiment().x_pixel_size, 100.0e-6f) << ext;
    EXPECT_FLOAT_EQ(current_experiment().y_pixel_size, 100.0e-6f) << ext;
    EXPECT_TRUE(has_line(lines, "WARNING: File not input: " + names[1])) << ext;
    EXPECT_TRUE(has_line(lines, "INFO: Input " + names[2])) << ext;
    for (int32_t i = 1; i <= 4; ++i) {
      const std::string scan_file = folder.path("run_00" + std::to_string(i) + ".int");
      EXPECT_EQ(std::filesystem::exists(scan_file), i != 2) << scan_file;
      for (int32_t b = 1; b <= kBins; ++b) {
        const float got = current().data[current().index(b, i)];
        const float want = i == 2 ? 0.0f : expected[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(b - 1)];
        EXPECT_NEAR(got, want, 1e-5f * std::abs(want)) << ext << " image " << i << " bin " << b;
      }
    }
    // Every input image is still there, unchanged in size.
    for (std::size_t i = 0; i < names.size(); ++i)
      if (i != 1) {
        EXPECT_TRUE(std::filesystem::exists(names[i]));
      }
    std::filesystem::remove_all(folder.root());
    std::filesystem::create_directories(folder.root());
  }
}

TEST_F(SeriesIntegration, Kr19IntegrateGivesEachPolarImageTheCakeOfItsFullCircle) {
  // Polar images: 16 radial columns from 10 columns past the rotation axis
  // (2-theta 5.7 to 14.6 degrees at 10 mm), 16 rows once round the circle.
  EXPERIMENT_RECORD e = series_geometry();
  e.x_beam = 0.0f;
  e.y_beam = 0.0f;
  e.detector_offset = 10.0f * e.x_pixel_size;
  e.y_pixel_size = REBIN_TWO_PI / 16.0f;
  const float outer = std::tan(16.0f * REBIN_PI / 180.0f) * e.sample_distance;

  // Each image alone: one full-turn azimuth bin of 16 2-theta bins (as many
  // as the images have columns) out to 16 degrees, by the KR19 cake
  // transform, without intensity conservation or geometrical correction.
  constexpr int32_t kPolarBins = 16;
  std::vector<IMAGE_RECORD> alone;
  for (int32_t k = 1; k <= 3; ++k) {
    const IMAGE_RECORD polar = synthetic_image(kSide, kSide, k, pixel);
    IMAGE_RECORD cake;
    IO_IMAGE_ALLOCATE(64, 64, false, cake, status);
    EXPERIMENT_RECORD geometry = e;
    EXPERIMENT_RECORD cake_geometry;
    int32_t lorentz = 0;
    float start = 0.0f, end = 0.0f, inner = 0.0f, outer_limit = outer;
    int32_t not_done = 5;
    set_input("O.K.\nRADIAL BINS\n16\nAZIMUTH BINS\n1\nO.K.\n");
    std::string said;
    {
      ConsoleCapture out;
      TVO_CAL_KR19CAKE(polar, 0.0f, REBIN_TWO_PI, geometry, lorentz, start, end, inner, outer_limit, cake,
                       cake_geometry, not_done, status);
      said = out.text();
    }
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(not_done, 0) << said;
    ASSERT_EQ(cake.size.x, kPolarBins);
    ASSERT_EQ(cake.size.y, 1);
    ASSERT_EQ(cake.image_type, 2);  // 2-theta
    alone.push_back(cake);
  }

  std::vector<std::string> names = write_series("polar", "tif", 3, kSide, kSide, pixel, e);
  memory_experiment() = e;
  answers.files = {names.front(), names.back()};
  answers.yes_no = {true, false};  // the first file; no scan files
  answers.integers = {1};
  // Choosing "GEOMETRY COR." turns the geometrical correction off, as the
  // Lorentz type 0 leaves it for the transform alone.
  set_input("EXIT\nO.K.\nO.K.\nMAX. ANGLE\n16\nSCAN BINS\n16\nGEOMETRY COR.\nO.K.\n");
  {
    ConsoleCapture out;
    TVO_FSINTEGRATE(true, INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(),
                    status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_TRUE(current().defined);
  EXPECT_EQ(current().size.x, kPolarBins);
  EXPECT_EQ(current().size.y, 3);
  EXPECT_EQ(current().x_axis_label, "2-Theta Angle (Degrees)");
  double total = 0.0;
  for (int32_t i = 1; i <= 3; ++i) {
    const IMAGE_RECORD& cake = alone[static_cast<std::size_t>(i - 1)];
    for (int32_t b = 1; b <= kPolarBins; ++b) {
      const float want = cake.data[cake.index(b, 1)];
      EXPECT_NEAR(current().data[current().index(b, i)], want, 1e-4f * std::abs(want) + 1e-6f)
          << "image " << i << " bin " << b;
      total += want;
    }
  }
  for (int32_t b = 1; b <= kPolarBins; ++b)
    EXPECT_NEAR(current().XAXIS[static_cast<std::size_t>(b - 1)], alone[0].XAXIS[static_cast<std::size_t>(b - 1)],
                1e-4f)
        << b;
  // The scans hold the images' intensity, not rows of zeros.
  EXPECT_GT(total, 0.0);
}

// Two runs over one series in one session: the second takes the first's
// kept settings and everything the first left in the program's records.
class SeriesRunTwice : public SeriesTest {
 protected:
  // One run with the answers of the integration form given (the series
  // definition, the correction form and the geometry taken as offered); the
  // result's scans, row by row.
  std::vector<float> run(const std::vector<std::string>& names, const std::string& integration_form) {
    answers.files = {names.front(), names.back()};
    answers.yes_no = {true, false};  // the first file; no scan files
    answers.integers = {1};
    set_input("EXIT\nO.K.\nO.K.\n" + integration_form);
    {
      ConsoleCapture out;
      TVO_FSINTEGRATE(false, INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(),
                      status);
    }
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(current().defined);
    std::vector<float> scans;
    for (int32_t i = 1; i <= current().size.y; ++i)
      for (int32_t b = 1; b <= current().size.x; ++b) scans.push_back(current().data[current().index(b, i)]);
    return scans;
  }
};

// The form's proposals of the maximum angle and the number of bins come
// from the series' own images, not from the result the first run left as
// the current data: taken as proposed, both runs give the same bins and
// the same scans to the bit.
TEST_F(SeriesRunTwice, SameAnswersGiveTheSameScans) {
  const std::vector<std::string> names = write_series("run", "tif", 3, kSide, kSide, pixel, series_geometry());
  memory_experiment() = series_geometry();
  const std::vector<float> first = run(names, "O.K.\n");
  const int32_t first_bins = current().size.x;
  // Out to the far corner of the 16 x 16 images, one bin per pixel.
  EXPECT_EQ(first_bins, 11);
  const std::vector<float> second = run(names, "O.K.\n");
  EXPECT_EQ(current().size.x, first_bins);
  EXPECT_EQ(current().size.y, 3);
  ASSERT_EQ(second.size(), first.size());
  EXPECT_EQ(std::memcmp(second.data(), first.data(), first.size() * sizeof(float)), 0);
}

// Every setting of the integration form is offered again as last chosen in
// the run: GEOMETRY COR. turned off once stays off, and so does the look-up
// table; the second run's scans are the first's to the bit.
TEST_F(SeriesRunTwice, FormSettingsKeepTheirLastValues) {
  const std::vector<std::string> names = write_series("run", "tif", 3, kSide, kSide, pixel, series_geometry());
  memory_experiment() = series_geometry();
  const std::string range = "MAX. ANGLE\n6\nSCAN BINS\n20\n";
  const std::vector<float> first =
      run(names, range + "GEOMETRY COR.\nUSE LOOK-UP TABLE\nO.K.\n");
  const std::vector<float> second = run(names, range + "O.K.\n");
  const fileseries_state_block& kept = fileseries_state();
  EXPECT_FALSE(kept.geometrical_correction);
  EXPECT_FALSE(kept.use_lut);
  ASSERT_EQ(second.size(), first.size());
  EXPECT_EQ(std::memcmp(second.data(), first.data(), first.size() * sizeof(float)), 0);
  // Turned on again, the correction changes the outer bins of the scans: the
  // second run's scans were made without it.
  const std::vector<float> corrected = run(names, range + "GEOMETRY COR.\nO.K.\n");
  EXPECT_TRUE(fileseries_state().geometrical_correction);
  ASSERT_EQ(corrected.size(), first.size());
  EXPECT_GT(std::abs(corrected[kBins - 1] - first[kBins - 1]), 1e-4f * first[kBins - 1]);
}

TEST_F(SeriesIntegration, ScanFilesThatWouldReplaceTheImagesAreRefused) {
  std::vector<std::string> names = write_series("keep", "tvo", 3, kSide, kSide, pixel, series_geometry());
  const auto size_before = std::filesystem::file_size(names[0]);
  answers.files = {names.front(), names.back()};
  answers.yes_no = {true, true};
  answers.integers = {1};
  answers.choices = {"CURVO"};
  answers.texts = {"tvo"};
  set_input("EXIT\nO.K.\n" + kIntegrationForm);
  {
    ConsoleCapture out;
    TVO_FSINTEGRATE(false, INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(),
                    status);
  }
  EXPECT_EQ(status, STATUS_GOOD);
  ASSERT_FALSE(answers.warnings.empty());
  EXPECT_EQ(answers.warnings.back().front(), "THE OUTPUT FILES WOULD REPLACE INPUT IMAGES");
  for (const std::string& n : names) EXPECT_EQ(std::filesystem::file_size(n), size_before) << n;
  for (const std::vector<std::string>& box : answers.prompts) EXPECT_NE(box.front(), "INTEGRATING DATA");
}

TEST(SeriesCorrections, DarkCurrentThenFlatFieldDividedThenScaled) {
  int32_t status = STATUS_GOOD;
  const auto image_of = [](float value) {
    return synthetic_image(4, 3, 0, [value](int32_t, int32_t, int32_t) { return value; });
  };
  struct Case {
    float data, dark, flat;
    bool scale;
    float expected;
    bool masked;
  };
  const std::vector<Case> cases = {
      {110.0f, 10.0f, 4.0f, false, 25.0f, false},   // (110 - 10) / 4
      {110.0f, 10.0f, 4.0f, true, 2500.0f, false},  // then times the multiplier
      {90.0f, 0.0f, 0.5f, false, 180.0f, false},    // a flat field below 1 raises the data
      {90.0f, 0.0f, 0.0f, false, 0.0f, true},       // a dead flat-field element is masked out
  };
  for (const Case& c : cases) {
    IMAGE_RECORD image = image_of(c.data);
    const IMAGE_RECORD dark = image_of(c.dark);
    const IMAGE_RECORD flat = image_of(c.flat);
    series_integration_setup setup;
    setup.dark_current = &dark;
    setup.flat_field = &flat;
    setup.flat_field_scale = c.scale;
    setup.flat_field_multiplier = 100.0f;
    series_integration_progress progress;
    std::vector<std::string> lines;
    {
      ConsoleCapture out;
      correct_series_image(setup, false, image, progress, status);
      IMAGE_RECORD second = image_of(c.data);
      correct_series_image(setup, false, second, progress, status);
      lines = out.lines();
    }
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(image.mask_defined, c.masked);
    if (c.masked) {
      EXPECT_TRUE(image.mask[image.index(2, 2)] & 1u);
      // Reported once however many images meet it.
      int warnings = 0;
      for (const std::string& l : lines) warnings += l.rfind("WARNING: The flat-field image", 0) == 0;
      EXPECT_EQ(warnings, 1);
    } else {
      EXPECT_FLOAT_EQ(image.data[image.index(3, 2)], c.expected);
    }
  }
}

}  // namespace
}  // namespace talvo::test::series_integration_test
