// The map size form, the clearing of the map and the two angle forms,
// answered by typed lines as without a window.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "dialogue/database/database.h"
#include "series/rmap/angle_forms.h"
#include "series/rmap/map_setup.h"
#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::map_forms_test {
namespace {

constexpr double kRadian = std::numbers::pi / 180.0;

class MapForms : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    database_reset_for_tests();
  }
  // Runs the call with its console output kept, for a look when a test fails.
  template <typename Call>
  void run(Call call) {
    ConsoleCapture out;
    call();
    console = out.text();
  }
  std::string console;
  int32_t stored(const char* key) {
    int32_t value = -1;
    int code = 0;
    IO_INQ_IKEYVALUE(key, value, code, status);
    return value;
  }
};

TEST_F(MapForms, SizeFormRefusesSizesOutsideTwoToTenThousandAndStoresTheAnswers) {
  int32_t x = 256, y = 256, z = 16, code = 5;
  // Each refused answer writes the refusal and the help, and the next line
  // answers the question again.
  set_input("NUMBER PIXELS X\n1\n10001\n300\nNUMBER PIXELS Z\n2\nO.K.\n");
  run([&] { TVO_RMAP_SIZE(x, y, z, code, status); });
  ASSERT_EQ(status, STATUS_GOOD) << console;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 256);
  EXPECT_EQ(z, 2);
  EXPECT_EQ(stored("RMAP_X_DIMENSION"), 300);
  EXPECT_EQ(stored("RMAP_Z_DIMENSION"), 2);

  // The stored sizes are offered the next time; a cancel keeps everything.
  int32_t x2 = 1, y2 = 1, z2 = 1;
  set_input("NUMBER PIXELS Y\n40\nCANCEL\n");
  run([&] { TVO_RMAP_SIZE(x2, y2, z2, code, status); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(x2, 1);
  EXPECT_EQ(stored("RMAP_Y_DIMENSION"), 256);
  set_input("O.K.\n");
  run([&] { TVO_RMAP_SIZE(x2, y2, z2, code, status); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(x2, 300);
  EXPECT_EQ(y2, 256);
}

TEST_F(MapForms, InitialiseClearsBothArraysWhole) {
  TVO_RMAP_STATE map;
  map.x = 3, map.y = 2, map.z = 2;
  map.map.assign(12, 7.0f);
  map.normalisation.assign(12, 3.0f);
  run([&] { TVO_RMAP_INITIALISE(map, status); });
  EXPECT_EQ(map.map, std::vector<float>(12, 0.0f));
  EXPECT_EQ(map.normalisation, std::vector<float>(12, 0.0f));
  // Without dimensions nothing is touched.
  map.z = 0;
  map.map.assign(12, 7.0f);
  run([&] { TVO_RMAP_INITIALISE(map, status); });
  EXPECT_EQ(map.map[11], 7.0f);
}

TEST_F(MapForms, ImageAnglesAreShownInDegreesAndKeptInRadians) {
  EXPERIMENT_RECORD e;
  e.phi_start = 90.0 * kRadian;
  e.chi_end = 1.5;
  // "OMEGA" takes -20 degrees; the two flags turn over at their labels.
  set_input("OMEGA\n-20\n2-THETA\n12.5\nVERT. 2-TH\nVIEW FROM SAMPLE\nO.K.\n");
  run([&] { TVO_RMAP_ANGLES(e, status); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(e.phi_start, std::numbers::pi / 2.0, 1e-8);
  EXPECT_NEAR(e.omega_start, -20.0 * kRadian, 1e-8);
  EXPECT_NEAR(e.two_theta, 12.5 * kRadian, 1e-8);
  EXPECT_TRUE(e.vertical_2theta);
  EXPECT_TRUE(e.view_from_sample);
  EXPECT_TRUE(e.goniometer_defined);
  EXPECT_TRUE(e.two_theta_defined);
  EXPECT_TRUE(e.orientation_defined);
  EXPECT_EQ(e.chi_end, 1.5);

  // Cancelled: the user escape and nothing changed, even what was typed.
  const EXPERIMENT_RECORD before = e;
  set_input("CHI\n45\nCANCEL\n");
  run([&] { TVO_RMAP_ANGLES(e, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(e, before);
}

TEST_F(MapForms, SeriesAnglesComeFromTheirKeysAndGoBack) {
  EXPERIMENT_RECORD e;
  int code = 0;
  IO_SET_DKEYVALUE("START_OMEGA", 10.0 * kRadian, code, status);
  double chi = 0, phi = 0, omega = 0, two_theta = 0, d_chi = 0, d_phi = 0.1 * kRadian, d_omega = 0, d_2theta = 0;
  set_input("DELTA PHI\n0.5\nSTART 2-THETA\n-30\nVERT. 2-TH\nO.K.\n");
  run([&] { TVO_RMAP_XTALANGLES(e, chi, phi, omega, two_theta, d_chi, d_phi, d_omega, d_2theta, status); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(omega, 10.0 * kRadian, 1e-8);
  EXPECT_NEAR(d_phi, 0.5 * kRadian, 1e-8);
  EXPECT_NEAR(two_theta, -30.0 * kRadian, 1e-8);
  EXPECT_TRUE(e.vertical_2theta);
  EXPECT_FALSE(e.goniometer_defined);
  double kept = 0.0;
  IO_INQ_DKEYVALUE("DELTA_PHI", kept, code, status);
  EXPECT_NEAR(kept, 0.5 * kRadian, 1e-8);

  // The range is -180 to 180 degrees.
  set_input("START PHI\n190\n-180\nO.K.\n");
  run([&] { TVO_RMAP_XTALANGLES(e, chi, phi, omega, two_theta, d_chi, d_phi, d_omega, d_2theta, status); });
  EXPECT_NEAR(phi, -std::numbers::pi, 1e-8);
  EXPECT_NEAR(two_theta, -30.0 * kRadian, 1e-8);

  // Cancelled: the user escape and the angles as they were.
  set_input("START CHI\n5\nCANCEL\n");
  run([&] { TVO_RMAP_XTALANGLES(e, chi, phi, omega, two_theta, d_chi, d_phi, d_omega, d_2theta, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(chi, 0.0);
}

}  // namespace
}  // namespace talvo::test::map_forms_test
