// Mapping an image series into the map, checked end to end: a rotation
// series of a known cubic crystal is simulated spot by spot from its UB
// matrix and the diffractometer geometry, written as files of a
// series and mapped; every reflection's intensity must come out at its
// integer (h, k, l), and the volume file must give the map back.
#include "series/rmap/series_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <vector>

#include "../fileseries/series_fixture.h"
#include "dialogue/database/database.h"
#include "series/rmap/pixel_coordinates.h"
#include "series/rmap/rmap_run_state.h"
#include "series/rmap/volume_file.h"
#include "series/rmap/volume_orientation.h"
#include "support/file_text.h"
#include "rotation_series.h"

namespace talvo::test::series_mapping_test {
namespace {

using namespace rotation;

class SeriesMapping : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    for (IMAGE_RECORD& r : main_state().data_records) IO_IMAGE_ALLOCATE(kPixels, kPixels, false, r, status);
    geometry.x_pixel_size = geometry.y_pixel_size = static_cast<float>(kPixel);
    geometry.sample_distance = static_cast<float>(kDistance);
    geometry.wavelength = 1.0e-10f;
    geometry.x_beam = geometry.y_beam = static_cast<float>(kBeam);
    geometry.beam_centre_defined = geometry.distance_defined = geometry.wavelength_defined = true;
    geometry.pixel_sizes_defined = true;
  }

  EXPERIMENT_RECORD geometry;
  TVO_RMAP_STATE map;
};

TEST_F(SeriesMapping, RotationSeriesPutsEveryReflectionAtItsIndices) {
  // Phi from 0 to 90 degrees in steps of 2 degrees.
  std::map<spot_key, float> spots;
  const auto expected = simulate(90.0, 2.0, spots);
  ASSERT_GT(expected.size(), 40u);
  const auto names = write_series(
      "rot", "tvo", images(90.0, 2.0), kPixels, kPixels,
      [&](int32_t k, int32_t x, int32_t y) {
        const auto at = spots.find({k, x, y});
        return at == spots.end() ? 0.0f : at->second;
      },
      geometry);

  // The map and its volume: planes of constant l from -4 to 4, h and k
  // from -4 to 4, in 32 by 32 voxels of a quarter index.
  map.x = map.y = 32;
  map.z = 9;
  map.map.assign(static_cast<std::size_t>(map.elements()), 0.0f);
  map.normalisation.assign(map.map.size(), 0.0f);
  map.allocated = true;
  EXPERIMENT_RECORD& experiment = current_experiment();
  experiment = geometry;
  const std::array<double, 9> ub = crystal();
  for (std::size_t n = 0; n < 9; ++n) experiment.ub_matrix[n] = static_cast<float>(ub[n]);
  answers.yes_no = {true};
  set_input("LOWER H\n-4\nLOWER K\n-4\nLOWER L\n-4\nUPPER H\n4\nUPPER K\n4\nUPPER L\n4\nNUMBER PLANES\n9\nO.K.\n\n");
  {
    ConsoleCapture quiet;
    TVO_RMAP_ORIENTATION(map, experiment, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(map.n1, 32);
  ASSERT_EQ(map.n2, 32);
  ASSERT_EQ(map.s, 9);

  // The series from its first and last files, no dark current, the angles
  // from phi 0 in steps of 2 degrees.
  answers.files = {names.front(), names.back()};
  answers.yes_no = {true, false, false};
  // The masking menu on the series' first file, then the angle steps.
  set_input("EXIT\nDELTA PHI\n2\nO.K.\n");
  INPUT_OPTIONS_BLOCK options;
  {
    ConsoleCapture quiet;
    TVO_RMAP_MAPSERIES(map, options, current(), experiment, memory(), memory_experiment(), status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(rmap_run().start.phi, 92.0 * kRadian, 1e-9);

  // Each reflection within one voxel of its indices: voxel i of the first
  // axis is at h = -4 + i / 4, section k at l = k - 5.
  double total = 0.0;
  for (float v : map.map) total += v;
  double placed = 0.0;
  for (const auto& [hkl, intensity] : expected) {
    const auto [h, k, l] = hkl;
    const int32_t i1 = 4 * (h + 4), i2 = 4 * (k + 4), section = l + 5;
    double near = 0.0;
    for (int32_t j = i2 - 1; j <= i2 + 1; ++j)
      for (int32_t i = i1 - 1; i <= i1 + 1; ++i) near += map.map[static_cast<std::size_t>(map.offset(i, j, section))];
    EXPECT_EQ(near, intensity) << h << " " << k << " " << l;
    placed += intensity;
  }
  EXPECT_EQ(total, placed);

  // Written to the volume file and read back, the map is unchanged.
  const std::vector<float> before = map.map;
  const std::vector<float> weights = map.normalisation;
  const std::string path = folder.path("rot.vol");
  answers.files = {path};
  {
    ConsoleCapture quiet;
    TVO_RMAP_OUT_VOLUME("rot_001.tvo", map.x, map.y, map.z, map.n1, map.n2, map.s, map.map.data(),
                        map.normalisation.data(), status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(map.map, before);
  EXPECT_EQ(map.normalisation, weights);
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 32u * 32u * 9u * 4u);
  std::vector<float> volume(bytes.size() / 4);
  std::memcpy(volume.data(), bytes.data(), bytes.size());
  std::size_t n = 0;
  for (int32_t k = 1; k <= 9; ++k)
    for (int32_t j = 1; j <= 32; ++j)
      for (int32_t i = 1; i <= 32; ++i, ++n) {
        const auto at = static_cast<std::size_t>(map.offset(i, j, k));
        if (map.normalisation[at] > 0.0f) { EXPECT_EQ(volume[n], 1.0e-5f * map.map[at] / map.normalisation[at]); }
        ASSERT_EQ(volume[n], rmap_voxel(32, 32, 32, 32, i, j, k, map.map.data(), map.normalisation.data()));
      }
  EXPECT_EQ(read_file(path + ".info"),
            "! TALVO VOLUME INFO FILE\nNUM_X =       32\nNUM_Y =       32\nNUM_Z =        9\n");
}

// A small series of 8 by 8 images, each dark but for pixel (6, 3), and a
// volume of 4 by 4 voxels of 0.01 by hand, placed so that the pixel lands
// in voxel (2, 3, 1) only when it is seen at phi = 20 degrees.
class SeriesSteps : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    for (IMAGE_RECORD& r : main_state().data_records) IO_IMAGE_ALLOCATE(8, 8, false, r, status);
    geometry.x_pixel_size = geometry.y_pixel_size = 1.0e-3f;
    geometry.sample_distance = 0.01f;
    geometry.wavelength = 1.0e-10f;
    geometry.x_beam = geometry.y_beam = 1.0f;
    geometry.beam_centre_defined = geometry.distance_defined = geometry.wavelength_defined = true;
    map.x = map.y = 4;
    map.z = map.s = 2;
    map.n1 = map.n2 = 4;
    map.n = {0, 0, 1};
    map.g = {0, 0, 0.01f};
    map.a1 = {0.04f, 0, 0};
    map.a2 = {0, 0.04f, 0};
    map.l1 = map.l2 = 0.0016f;
    map.t = 1.0f;
    map.map.assign(static_cast<std::size_t>(map.elements()), 0.0f);
    map.normalisation.assign(map.map.size(), 0.0f);
    EXPERIMENT_RECORD at = geometry;
    at.phi_start = 20.0 * kRadian;
    float p[3];
    TVO_RMAP_CAL_CARTESIAN(0, 5.5f, 2.5f, at, p, status);
    map.c0 = {p[0] - 0.02f, p[1] - 0.03f, p[2]};
  }
  // Members 1 to 3 of "img", the second one missing.
  std::vector<std::string> gapped_series() {
    auto names = write_series(
        "img", "tvo", 3, 8, 8, [](int32_t, int32_t x, int32_t y) { return x == 6 && y == 3 ? 7.0f : 0.0f; }, geometry);
    std::filesystem::remove(names[1]);
    return names;
  }
  // typed: the answers after the masking menu on the series' first file,
  // which is left at once.
  void run_series(INPUT_OPTIONS_BLOCK& options, const std::string& typed) {
    set_input("EXIT\n" + typed);
    ConsoleCapture out;
    TVO_RMAP_MAPSERIES(map, options, current(), current_experiment(), memory(), memory_experiment(), status);
    console = out.text();
  }
  // The series from first to last mapped afresh, without dark current,
  // phi from 0 in steps of 10 degrees: its third member is seen at 20.
  void map_in_steps_of_ten(const std::string& first, const std::string& last) {
    rmap_run() = rmap_run_state{};
    answers.files = {first, last};
    answers.yes_no = {true, false, false};
    INPUT_OPTIONS_BLOCK options;
    run_series(options, "DELTA PHI\n10\nO.K.\n");
  }
  float at(int32_t i, int32_t j, int32_t k) { return map.map[static_cast<std::size_t>(map.offset(i, j, k))]; }
  float weight_at(int32_t i, int32_t j, int32_t k) {
    return map.normalisation[static_cast<std::size_t>(map.offset(i, j, k))];
  }

  EXPERIMENT_RECORD geometry;
  TVO_RMAP_STATE map;
  std::string console;
};

TEST_F(SeriesSteps, AMissingMemberStillAdvancesTheAngles) {
  const auto names = gapped_series();
  answers.files = {names[0], names[2]};
  answers.yes_no = {true, false, false};
  INPUT_OPTIONS_BLOCK options;
  // Phi from 0 in steps of 10 degrees: the third member is seen at 20.
  run_series(options, "DELTA PHI\n10\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD);
  // Seen at phi 0, the first member's pixel lies far outside the volume.
  EXPECT_EQ(at(2, 3, 1), 7.0f);
  double total = 0.0;
  for (float v : map.map) total += v;
  EXPECT_EQ(total, 7.0);
  EXPECT_EQ(weight_at(2, 3, 1), 1.0f);
  EXPECT_NE(console.find("INFO: Processing " + names[2]), std::string::npos);
  EXPECT_EQ(console.find("INFO: Processing " + names[1]), std::string::npos);
  EXPECT_NE(console.find("INFO: Time for processing = "), std::string::npos);
  EXPECT_NEAR(rmap_run().start.phi, 30.0 * kRadian, 1e-9);
  ASSERT_FALSE(answers.questions.empty());
  EXPECT_TRUE(answers.messages.empty());
}

TEST_F(SeriesSteps, DarkCurrentIsSubtractedFromEveryMember) {
  const auto names = gapped_series();
  const auto dark = write_series(
      "dark", "tvo", 1, 8, 8, [](int32_t, int32_t, int32_t) { return 2.0f; }, geometry);
  answers.files = {names[0], names[2], dark[0]};
  answers.yes_no = {true, true, false};
  INPUT_OPTIONS_BLOCK options;
  run_series(options, "DELTA PHI\n10\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(at(2, 3, 1), 5.0f);
  EXPECT_EQ(rmap_run().dark_file, dark[0]);
  bool stored = false;
  int code = 0;
  IO_INQ_LKEYVALUE("RECIPROCAL_SPACE_MAPPING_SUBTRACT_DARK", stored, code, status);
  EXPECT_TRUE(stored);
}

TEST_F(SeriesSteps, AnglesFromFilesWithoutAnglesKeepTheRunningOnes) {
  const auto names = gapped_series();
  answers.files = {names[0], names[2]};
  answers.yes_no = {true, false, true};
  // The options cannot take the angles from the files: the note first.
  INPUT_OPTIONS_BLOCK options;
  options.goniometer_angles = false;
  rmap_run().delta.phi = 10.0 * kRadian;
  run_series(options, "");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(options.automatic_input_from_cif);
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0].front(), "NOTE: Goniometer angles and / or two theta angles");
  EXPECT_EQ(answers.messages[0].back(), "\"SET-UP\" interface.,");
  // One warning for each member read, beside that of the missing one.
  const std::vector<std::string> not_defined = {"Diffractometer angles not defined in .cif file"};
  EXPECT_EQ(std::count(answers.warnings.begin(), answers.warnings.end(), not_defined), 2);
  EXPECT_EQ(at(2, 3, 1), 7.0f);
}

// A third member whose file holds an image of another size than the first
// file's (8 x 6) is left out with a warning naming its size, in TIFF and in
// the native format, whether the arrays are the size of the first file (a
// larger file would be read cut to them) or larger: its pixel, which would
// land in the volume, is not mapped.
TEST_F(SeriesSteps, AMemberOfAnotherSizeIsLeftOut) {
  struct Size {
    int32_t x, y;
  };
  const auto spot = [](int32_t, int32_t x, int32_t y) { return x == 6 && y == 3 ? 7.0f : 0.0f; };
  for (const std::string ext : {"tif", "tvo"})
    for (const Size arrays : {Size{8, 6}, Size{12, 12}})
      for (const Size third : {Size{10, 10}, Size{6, 8}, Size{7, 5}}) {
        const std::string sizes = std::to_string(third.x) + " by " + std::to_string(third.y);
        SCOPED_TRACE(ext + ", arrays " + std::to_string(arrays.x) + " x " + std::to_string(arrays.y) +
                     ", third member " + sizes);
        for (IMAGE_RECORD& r : main_state().data_records) IO_IMAGE_ALLOCATE(arrays.x, arrays.y, false, r, status);
        std::vector<std::string> names = write_series("img", ext, 3, 8, 6, spot, geometry);
        write_image(names[2], ext, synthetic_image(third.x, third.y, 3, spot), geometry);
        std::fill(map.map.begin(), map.map.end(), 0.0f);
        std::fill(map.normalisation.begin(), map.normalisation.end(), 0.0f);
        current_experiment() = geometry;
        map_in_steps_of_ten(names[0], names[2]);
        ASSERT_EQ(status, STATUS_GOOD);
        EXPECT_EQ(at(2, 3, 1), 0.0f);
        EXPECT_NE(console.find("WARNING: The file " + names[2] + " is " + sizes +
                               " pixels, not 8 by 6 as the first file of the series"),
                  std::string::npos)
            << console;
        EXPECT_EQ(console.find("INFO: Processing " + names[2]), std::string::npos);
        EXPECT_NE(console.find("INFO: Processing " + names[1]), std::string::npos);
        EXPECT_EQ(console.find("pixels are input"), std::string::npos);
        EXPECT_NEAR(rmap_run().start.phi, 30.0 * kRadian, 1e-9);
      }
}

// A native series whose last member carries a mask over the pixel leaves
// the data with the mask the series began with; a TIFF series mapped next
// (its reader keeps the record's mask as it finds it) maps the pixel.
TEST_F(SeriesSteps, NoMembersOwnMaskOutlivesTheSeries) {
  const auto spot = [](int32_t, int32_t x, int32_t y) { return x == 6 && y == 3 ? 7.0f : 0.0f; };
  const auto last_masks_the_spot = [](int32_t k, int32_t x, int32_t y) { return k == 3 && x == 6 && y == 3; };
  const std::vector<std::string> own = write_series("own", "tvo", 3, 8, 8, spot, geometry, last_masks_the_spot);
  const std::vector<std::string> plain = write_series("img", "tif", 3, 8, 8, spot);
  map_in_steps_of_ten(own[0], own[2]);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(at(2, 3, 1), 0.0f);
  EXPECT_EQ(std::count(current().mask.begin(), current().mask.end(), uint8_t{1}), 0);

  current_experiment() = geometry;
  map_in_steps_of_ten(plain[0], plain[2]);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(at(2, 3, 1), 7.0f);
}

TEST_F(SeriesSteps, DataWithoutAnArrayAreRefused) {
  IO_IMAGE_FREE(current(), status);
  INPUT_OPTIONS_BLOCK options;
  run_series(options, "");
  EXPECT_EQ(status, TVO_BASE + 1);
  EXPECT_TRUE(answers.questions.empty());
}

}  // namespace
}  // namespace talvo::test::series_mapping_test
