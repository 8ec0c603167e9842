// The integration form: its proposals from the region and the geometry, the
// bin-width rules of each scan type, and the form's answers, typed without a
// window, taken back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calibration/integration/integration_form.h"
#include "calibration/integration/integration_form_rules.h"
#include "dialogue/database/database.h"
#include "integration_fixture.h"
#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::integration_form_test {
namespace {

constexpr double PI_F = 3.1415925;

TEST(IntegrationProposals, OuterLimitAndBinsOfAFullDetector) {
  const EXPERIMENT_RECORD e = geometry(0.2f, 1024.5f, 1024.5f);
  const REGION_RECORD roi{1, 1, 2048, 2048};
  const float outer = integration_outer_limit(roi, e);
  EXPECT_NEAR(outer, 0.14474, 5e-6);
  EXPECT_EQ(integration_proposed_bins(outer, e, 2048), 1447);
  EXPECT_EQ(integration_proposed_bins(outer, e, 1000), 1000);  // capped by the memory record
  EXPECT_EQ(integration_proposed_bins(0.00001f, e, 1000), 1);
}

TEST(IntegrationBinWidths, FollowTheScanType) {
  const EXPERIMENT_RECORD e = geometry(0.2f, 1024.5f, 1024.5f);
  struct Case {
    const char* what;
    int32_t type;
    double angle_degrees;
    int32_t bins;
    double width;           // in the scan unit
    double angle_after;     // degrees
  };
  const Case cases[] = {
      {"30 degrees in 1000 bins", SCAN_2THETA, 30.0, 1000, 0.03 * PI_F / 180.0, 30.0},
      {"30 degrees in 1400 bins", SCAN_2THETA, 30.0, 1400, 0.021 * PI_F / 180.0, 29.4},
      {"0.5 degrees in 2000 bins", SCAN_2THETA, 0.5, 2000, 0.0, 0.0},
      {"radial: one pixel", SCAN_RADIAL, 30.0, 1000, 100.0e-6, 30.0},
  };
  for (const Case& c : cases) {
    float angle = static_cast<float>(c.angle_degrees * PI_F / 180.0);
    float range_end = -7.0f;
    const integration_range r = integration_scan_range(c.type, 0.0f, angle, c.bins, 20.0f, e, range_end);
    EXPECT_NEAR(r.bin_width, c.width, 1e-9) << c.what;
    EXPECT_NEAR(angle * 180.0 / PI_F, c.angle_after, 1e-4) << c.what;
    EXPECT_NEAR(r.outer_limit, std::tan(c.angle_degrees * PI_F / 180.0) * 0.2, 1e-6) << c.what;
    EXPECT_EQ(range_end, -7.0f) << c.what;  // unchanged for radial and 2-theta scans
  }

  // q and d-spacing scans end at q(outer) and at the maximum d-spacing.
  float angle = static_cast<float>(30.0 * PI_F / 180.0);
  float range_end = 0.0f;
  const integration_range q = integration_scan_range(SCAN_Q, 0.0f, angle, 1000, 20.0f, e, range_end);
  const double q_outer = 4.0 * PI_F * std::sin(15.0 * PI_F / 180.0) / 0.1;
  EXPECT_NEAR(range_end, q_outer, 1e-3);
  EXPECT_NEAR(q.bin_width, q_outer / 1000.0, 1e-6);
  const integration_range d = integration_scan_range(SCAN_D, 0.0f, angle, 1000, 20.0f, e, range_end);
  const double d_outer = 1.0 / (2.0 * std::sin(15.0 * PI_F / 180.0));
  EXPECT_EQ(range_end, 20.0f);
  EXPECT_NEAR(d.bin_width, (20.0 - d_outer) / 1000.0, 1e-6);
}

class IntegrationForm : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    current = filled_image(2048, 2048, 1.0f);
    memory = output_record(2048, 2);
    experiment = geometry(0.2f, 1024.5f, 1024.5f);
  }
  // Calls the form with the command's kept settings at their start values.
  std::vector<std::string> ask(const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    TVO_INQ_INTEGRATE(false, "/data/run/lab6_0001.tif", current, memory, experiment, 0.0f, outer, scan_type,
                      maximum_d, conserve, geometrical, maximum_2theta, bins, lorentz, width, range_end, save, file,
                      lut, parallax, status);
    return out.lines();
  }
  IMAGE_RECORD current;
  IMAGE_RECORD memory;
  EXPERIMENT_RECORD experiment;
  float outer = 0.0f;
  int32_t scan_type = 1;
  float maximum_d = 20.0f;
  bool conserve = false;
  bool geometrical = true;
  float maximum_2theta = 0.0f;
  int32_t bins = 0;
  int32_t lorentz = 1;
  float width = 0.0f;
  float range_end = 0.0f;
  bool save = false;
  std::string file;
  bool lut = true;
  bool parallax = false;
};

TEST_F(IntegrationForm, ProposesAndTakesBackTheTypedAnswers) {
  // The geometry form as it is, then every item of the integration form;
  // a logical changes at the click on its label.
  const std::vector<std::string> lines =
      ask("O.K.\nSCAN TYPE\nQ-SPACE\nCONSERVE INT.\nPOLARISATION\nFACTOR\n0.5\nGEOMETRY COR.\nMAX. ANGLE\n30\n"
          "SCAN BINS\n1000\nMAX. D-SPACING\n15\nSAVE PARAMETERS\nPARAMETER FILE\nmine.par\nUSE LOOK-UP TABLE\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD);
  bool outer_line = false;
  // The line follows the geometry form's last prompt on the console.
  for (const std::string& l : lines)
    if (l.find("TVO_INQ_INTEGRATE: outer_limit =  0.14474") != std::string::npos) outer_line = true;
  EXPECT_TRUE(outer_line);
  EXPECT_EQ(scan_type, SCAN_Q);
  EXPECT_TRUE(conserve);
  EXPECT_TRUE(experiment.correct_polarisation);
  EXPECT_TRUE(experiment.polarisation_defined);
  EXPECT_FLOAT_EQ(experiment.polarisation, 0.5f);
  EXPECT_FALSE(geometrical);
  EXPECT_EQ(lorentz, 0);
  EXPECT_EQ(bins, 1000);
  EXPECT_FLOAT_EQ(maximum_d, 15.0f);
  EXPECT_TRUE(save);
  EXPECT_EQ(file, "mine.par");
  EXPECT_FALSE(lut);
  EXPECT_NEAR(outer, std::tan(30.0 * PI_F / 180.0) * 0.2, 1e-6);
  EXPECT_NEAR(range_end, 4.0 * PI_F * std::sin(15.0 * PI_F / 180.0) / 0.1, 1e-3);
  int32_t stored = -1;
  int rc = 0;
  int32_t s = STATUS_GOOD;
  IO_INQ_IKEYVALUE("SCAN_TYPE", stored, rc, s);
  EXPECT_EQ(stored, SCAN_Q);
}

TEST_F(IntegrationForm, DefaultsAreTheProposals) {
  ask("O.K.\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(scan_type, SCAN_2THETA);
  EXPECT_EQ(bins, 1447);
  EXPECT_EQ(file, "lab6_0001.par");
  EXPECT_TRUE(geometrical);
  EXPECT_EQ(lorentz, 1);
  // The proposed angle is atan2(0.14474, 0.2); the bin is whole thousandths
  // of a degree.
  const double thousandths = std::round(std::atan2(0.144745, 0.2) * 180.0 / PI_F / 1447 * 1000.0);
  EXPECT_NEAR(width, thousandths / 1000.0 * PI_F / 180.0, 1e-8);
}

TEST_F(IntegrationForm, CancelOrAnEscapeLeavesTheSettingsButProposesTheFileName) {
  // "CANCEL" after changes, and the end of the input inside the form.
  for (const char* answers : {"O.K.\nSCAN TYPE\nRADIAL\nCONSERVE INT.\nCANCEL\n", "O.K.\nSCAN TYPE\nRADIAL\n"}) {
    SCOPED_TRACE(answers);
    status = STATUS_GOOD;
    file.clear();
    ask(answers);
    EXPECT_EQ(status, STATUS_USER_ESCAPE);
    EXPECT_EQ(scan_type, SCAN_2THETA);
    EXPECT_FALSE(conserve);
    EXPECT_EQ(bins, 0);
    EXPECT_EQ(file, "lab6_0001.par");
  }
}

TEST_F(IntegrationForm, AnUnknownLorentzTypeIsReported) {
  lorentz = 5;
  const std::vector<std::string> lines = ask("O.K.\nO.K.\n");
  bool panic = false;
  for (const std::string& l : lines)
    if (l == "PANIC: The type of Lorentz/geometrical correction is unknown") panic = true;
  EXPECT_TRUE(panic);
}

TEST_F(IntegrationForm, AnEmptyMemoryRecordShowsNoForm) {
  memory = IMAGE_RECORD{};
  const std::vector<std::string> lines = ask("");
  EXPECT_EQ(status, 110001);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace talvo::test::integration_form_test
