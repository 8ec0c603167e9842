// A reciprocal-space map built by the program from typed menus ("-gmm
// -com"): a rotation series of a known cubic crystal is written here as
// native files, the program is given the geometry, the crystal's UB matrix
// and an hkl-aligned volume, maps the series, transfers and writes a
// section and saves the volume; the volume file must hold every
// reflection at its integer (h, k, l) and nothing elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/console/stdin_reader.h"
#include "fileio/native/native_format.h"
#include "program_run.h"
#include "series/fileseries/series_fixture.h"
#include "series/rmap/rotation_series.h"
#include "support/capture.h"
#include "top_menu_script.h"

namespace talvo::test::reciprocal_mapping_run_test {
namespace {

using namespace rotation;

// Phi from 0 to 20 degrees in steps of 2 degrees: eleven images.
constexpr double kLastPhi = 20.0;
constexpr double kStep = 2.0;
// The map: 32 by 32 voxels by 9 sections; the volume h and k from -4 to 4
// and l from -4 to 4, so that voxel i of a section is at h (or k)
// -4 + i / 4 and section s at l = s - 5.
constexpr int32_t kVoxels = 32;
constexpr int32_t kSections = 9;

class ReciprocalMappingRun : public ProgramRun {
 protected:
  // The series rot_001.tvo ... in the run's folder, with the geometry in
  // each file's header; returns the intensity planted at each (h, k, l).
  std::map<hkl, float> write_series() {
    std::map<spot_key, float> spots;
    const std::map<hkl, float> expected = simulate(kLastPhi, kStep, spots);
    EXPERIMENT_RECORD geometry;
    geometry.x_pixel_size = geometry.y_pixel_size = static_cast<float>(kPixel);
    geometry.sample_distance = static_cast<float>(kDistance);
    geometry.wavelength = 1.0e-10f;
    geometry.x_beam = geometry.y_beam = static_cast<float>(kBeam);
    geometry.beam_centre_defined = geometry.distance_defined = geometry.wavelength_defined = true;
    geometry.pixel_sizes_defined = true;
    for (int32_t n = 1; n <= images(kLastPhi, kStep); ++n) {
      const IMAGE_RECORD image = synthetic_image(kPixels, kPixels, n, [&](int32_t k, int32_t x, int32_t y) {
        const auto at = spots.find({k, x, y});
        return at == spots.end() ? 0.0f : at->second;
      });
      std::istringstream answer((folder_ / member(n)).string() + "\n");
      stdin_substitute(&answer);
      int32_t rc = -1, status = STATUS_GOOD;
      {
        ConsoleCapture quiet;
        FIO_OUT_TALVO(false, "", image, geometry, rc, status);
      }
      stdin_substitute(nullptr);
      EXPECT_EQ(rc, 0) << member(n);
    }
    return expected;
  }

  static std::string member(int32_t n) {
    char name[16];
    std::snprintf(name, sizeof name, "rot_%03d.tvo", n);
    return name;
  }

  // The crystal's UB matrix typed into the element form.
  static std::string ub_answers() {
    const std::array<double, 9> ub = crystal();
    std::string typed = "ENTER UB MATRIX ELEMENT VALUES\n";
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        char value[32];
        std::snprintf(value, sizeof value, "%.9g", ub[static_cast<std::size_t>(ub_index(i, j))]);
        typed += "UB(" + std::to_string(i) + ", " + std::to_string(j) + ")\n" + value + "\n";
      }
    return typed + "O.K.\n";
  }

  // The little-endian 4-byte reals of a file.
  static std::vector<float> floats_of(const fs::path& path) {
    const std::string bytes = read_file(path);
    std::vector<float> values(bytes.size() / 4);
    for (std::size_t n = 0; n < values.size(); ++n) {
      uint32_t bits = 0;
      for (std::size_t b = 0; b < 4; ++b) bits |= uint32_t{static_cast<unsigned char>(bytes[4 * n + b])} << (8 * b);
      values[n] = std::bit_cast<float>(bits);
    }
    return values;
  }
};

TEST_F(ReciprocalMappingRun, RotationSeriesIsMappedToItsIndicesAndSaved) {
  const std::map<hkl, float> expected = write_series();
  ASSERT_GT(expected.size(), 20u);
  const std::string script =
      "RECIPROCAL SPACE MAPPING\n"
      "NUMBER PIXELS X\n32\nNUMBER PIXELS Y\n32\nNUMBER PIXELS Z\n9\nO.K.\n"
      "NO\n"
      // The detector of the series, in microns and millimetres.
      "X-PIXEL SIZE\n1000\nY-PIXEL SIZE\n1000\nDISTANCE\n50\nWAVELENGTH\n1\n"
      "X-BEAM CENTRE\n64\nY-BEAM CENTRE\n64\nO.K.\n" +
      ub_answers() +
      // An hkl-aligned volume, the sections one spacing thick as offered.
      "YES\nLOWER H\n-4\nLOWER K\n-4\nLOWER L\n-4\nUPPER H\n4\nUPPER K\n4\nUPPER L\n4\nNUMBER PLANES\n9\nO.K.\n\n"
      // The series from its first to its last member, the masking menu
      // left at once, no dark current; the detector seen from behind with
      // a horizontal two-theta axis, phi from 0 in steps of 2 degrees.
      "MAP IMAGE SERIES\n" +
      member(1) + "\nYES\nEXIT\n" + member(images(kLastPhi, kStep)) +
      "\n1\nNO\nNO\nVIEW FROM SAMPLE\nNO\nVERT. 2-TH\nNO\nDELTA PHI\n2\nO.K.\n" +
      // The plane l = 0 to the data and its file; the volume.
      "TRANSFER SECTION\n5\nOUTPUT\nTALVO\nNO\nsection.tvo\n"
      "SAVE VOLUME\nrot.vol\n"
      "EXIT\nYES\nEXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim128x128 -com", script);
  const std::string text = text_of(r);
  ASSERT_EQ(r.exit_code, 0) << text;
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text;
  EXPECT_EQ(count_containing(r.lines, "INFO: Size of section (X/Y) =     32    32"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "INFO: Processing "), images(kLastPhi, kStep)) << text;
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text;

  // Nine records of 32 by 32 voxels, and the sizes beside them.
  ASSERT_EQ(fs::file_size(folder_ / "rot.vol"), 32u * 32u * 9u * 4u) << text;
  EXPECT_EQ(read_file(folder_ / "rot.vol.info"),
            "! TALVO VOLUME INFO FILE\nNUM_X =       32\nNUM_Y =       32\nNUM_Z =        9\n");
  const std::vector<float> volume = floats_of(folder_ / "rot.vol");
  auto voxel = [&](int32_t i, int32_t j, int32_t section) {
    if (i < 1 || i > kVoxels || j < 1 || j > kVoxels) return 0.0f;
    return volume[static_cast<std::size_t>((i - 1) + kVoxels * (j - 1) + kVoxels * kVoxels * (section - 1))];
  };

  // Every reflection within one voxel of its indices. An empty voxel takes
  // the mean of its diagonal neighbours, so nothing may show further than
  // two voxels from a reflection.
  for (const auto& [indices, intensity] : expected) {
    const auto [h, k, l] = indices;
    float largest = 0.0f;
    for (int32_t j = 4 * (k + 4) - 1; j <= 4 * (k + 4) + 1; ++j)
      for (int32_t i = 4 * (h + 4) - 1; i <= 4 * (h + 4) + 1; ++i) largest = std::max(largest, voxel(i, j, l + 5));
    EXPECT_GT(largest, 0.0f) << h << " " << k << " " << l;
  }
  for (int32_t section = 1; section <= kSections; ++section)
    for (int32_t j = 1; j <= kVoxels; ++j)
      for (int32_t i = 1; i <= kVoxels; ++i) {
        if (voxel(i, j, section) == 0.0f) continue;
        bool near = false;
        for (const auto& [indices, intensity] : expected) {
          const auto [h, k, l] = indices;
          near = near || (l + 5 == section && std::abs(i - 4 * (h + 4)) <= 2 && std::abs(j - 4 * (k + 4)) <= 2);
        }
        EXPECT_TRUE(near) << i << " " << j << " " << section << ": " << voxel(i, j, section);
      }

  // The section written from the data is the volume's plane l = 0.
  IMAGE_RECORD section;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(kPixels, kPixels, false, section, status);
  EXPERIMENT_RECORD experiment;
  std::string name = (folder_ / "section.tvo").string();
  int32_t rc = -1;
  {
    ConsoleCapture quiet;
    FIO_IN_TALVO(true, name, section, experiment, rc, status);
  }
  ASSERT_EQ(rc, 0) << text;
  ASSERT_EQ(section.size.x, kVoxels);
  ASSERT_EQ(section.size.y, kVoxels);
  for (int32_t j = 1; j <= kVoxels; ++j)
    for (int32_t i = 1; i <= kVoxels; ++i)
      ASSERT_FLOAT_EQ(section.data[section.index(i, j)], voxel(i, j, 5)) << i << " " << j;
}

}  // namespace
}  // namespace talvo::test::reciprocal_mapping_run_test
