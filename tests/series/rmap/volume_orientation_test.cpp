// The definition of the mapped volume through its question and forms,
// answered by typed lines as without a window.
#include "series/rmap/volume_orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::volume_orientation_test {
namespace {

class VolumeOrientation : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    database_reset_for_tests();
    // A cubic crystal of 5 Angstroms on a detector of 100 micron pixels at
    // 100 mm, 1 Angstrom.
    e.ub_matrix = {0.2f, 0, 0, 0, 0.2f, 0, 0, 0, 0.2f};
    e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
    e.sample_distance = 0.1f;
    e.wavelength = 1.0e-10f;
    map.x = map.y = 256;
    map.z = 20;
    map.s = 5;
  }
  std::vector<std::string> define(const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    TVO_RMAP_ORIENTATION(map, e, status);
    return out.lines();
  }
  float key(const char* name) {
    float value = -999.0f;
    int code = 0;
    IO_INQ_RKEYVALUE(name, value, code, status);
    return value;
  }
  // A line ends with the text (a typed prompt may stand before it).
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
      if (l.size() >= line.size() && l.compare(l.size() - line.size(), line.size(), line) == 0) return true;
    return false;
  }
  EXPERIMENT_RECORD e;
  TVO_RMAP_STATE map;
};

TEST_F(VolumeOrientation, SimpleDefinitionGivesPlanesOfConstantL) {
  const auto lines =
      define("YES\nLOWER H\n-2\nLOWER K\n-3\nUPPER H\n2\nUPPER K\n3\nUPPER L\n1\nNUMBER PLANES\n11\nO.K.\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(map.ll, (std::array<float, 3>{-2, -3, 0}));
  EXPECT_EQ(map.lr, (std::array<float, 3>{2, -3, 0}));
  EXPECT_EQ(map.ul, (std::array<float, 3>{-2, 3, 0}));
  EXPECT_FLOAT_EQ(map.d[2], 0.1f);
  EXPECT_EQ(map.s, 11);
  EXPECT_EQ(key("LOWER_RIGHT_H"), 2.0f);
  EXPECT_EQ(key("UPPER_K"), 3.0f);
  EXPECT_FLOAT_EQ(key("DIFFERENCE_L"), 0.1f);
  int32_t sections = 0;
  int code = 0;
  IO_INQ_IKEYVALUE("RMAP_NUM_SECTIONS", sections, code, status);
  EXPECT_EQ(sections, 11);
  // The Cartesian corners, the axes and the step of the map state.
  EXPECT_TRUE(has(lines, "INFO: Cartesian coordinates of user-entered reciprocal-lattice coordinates:"));
  EXPECT_TRUE(has(lines, "      1:    -0.4000   -0.6000    0.0000"));
  EXPECT_TRUE(has(lines, "      4:     0.4000    0.6000    0.0000"));
  EXPECT_FLOAT_EQ(map.l1, 0.64f);
  EXPECT_FLOAT_EQ(map.l2, 1.44f);
  EXPECT_FLOAT_EQ(map.g[2], 0.02f);
  // The 0.1 degree arc at the corners, all 0.7211 from the origin, is
  // 0.0012586 inverse Angstroms, more than the 0.001 of one pixel: the
  // voxel is that over 3 root 2. The axes of 0.8 and 1.2 then want 2695 by
  // 4044 voxels, scaled down together to fit 256.
  EXPECT_NEAR(map.v, 0.00029665f, 1e-8f);
  EXPECT_TRUE(has(lines, "INFO: Size of section (X/Y) =    170   256"));
  EXPECT_FLOAT_EQ(map.t, 1.0f);
}

TEST_F(VolumeOrientation, OnePlaneStepsOverTheWholeRangeOfL) {
  define("YES\nUPPER H\n1\nUPPER K\n1\nLOWER L\n2\nUPPER L\n3\nNUMBER PLANES\n1\nO.K.\n0.5\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(map.d, (std::array<float, 3>{0, 0, 1}));
  EXPECT_EQ(map.s, 1);
  EXPECT_FLOAT_EQ(map.t, 0.5f);
}

TEST_F(VolumeOrientation, CollinearCornersWarnAndAskAgain) {
  // Lower and upper H equal: the first axis has no length. The warning box
  // and the three lines, then the form again with the limits kept.
  const auto lines = define("YES\nUPPER K\n2\nO.K.\nUPPER H\n2\nO.K.\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(lines, "Points defining plane are collinear"));
  EXPECT_TRUE(has(lines, "C2C1(1: 3) =   0.0000       0.0000       0.0000"));
  EXPECT_TRUE(has(lines, "C3C1(1: 3) =   0.0000      0.40000       0.0000"));
  EXPECT_TRUE(has(lines, "CN(1: 3) =   0.0000       0.0000       0.0000"));
  EXPECT_EQ(map.lr, (std::array<float, 3>{2, 0, 0}));
  EXPECT_EQ(map.ul, (std::array<float, 3>{0, 2, 0}));
}

TEST_F(VolumeOrientation, SectionsStoredBeyondTheMapAreOfferedAsItsDepth) {
  int code = 0;
  IO_SET_IKEYVALUE("RMAP_NUM_SECTIONS", 50, code, status);
  map.ll = {0, 0, 0};
  map.lr = {2, 0, 0};
  map.ul = {0, 2, 0};
  const auto lines = define("NO\nO.K.\nO.K.\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(map.s, 20);
}

TEST_F(VolumeOrientation, ArbitraryCornersAndACancelledStep) {
  // Accepted corners stay in the state when the step form is cancelled;
  // nothing reaches the database and no vector is worked out.
  define(
      "NO\nLOWER LEFT-HAND L\n1\nLOWER RIGHT-HAND H\n4\nUPPER LEFT-HAND K\n3\nNUMBER SECTIONS\n7\nO.K.\n"
      "L DIFFERENCE\n0.25\nCANCEL\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(map.ll, (std::array<float, 3>{0, 0, 1}));
  EXPECT_EQ(map.lr, (std::array<float, 3>{4, 0, 0}));
  EXPECT_EQ(map.ul, (std::array<float, 3>{0, 3, 0}));
  EXPECT_EQ(map.s, 7);
  EXPECT_EQ(map.d, (std::array<float, 3>{}));
  EXPECT_EQ(key("LOWER_RIGHT_H"), -999.0f);
  EXPECT_EQ(map.l1, 0.0f);
}

TEST_F(VolumeOrientation, GeometryWithoutAVoxelSizeLeavesNoVoxels) {
  e.wavelength = 0.0f;
  const auto lines = define("YES\nUPPER H\n1\nUPPER K\n1\nO.K.\n\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(map.n1, 0);
  EXPECT_EQ(map.n2, 0);
  EXPECT_FALSE(map.usable());
  EXPECT_TRUE(has(lines, "The voxel size cannot be worked out: check"));
  // The thickness is not asked: nothing can be mapped.
  for (const std::string& l : lines) EXPECT_EQ(l.find("THICKNESS"), std::string::npos) << l;
}

}  // namespace
}  // namespace talvo::test::volume_orientation_test
