// The detection-layer form, typed without a window: microns and percent
// shown, metres and a fraction kept in the record and the database.
#include <gtest/gtest.h>

#include "calibration/integration/integration_detector_form.h"
#include "dialogue/database/database.h"
#include "integration_fixture.h"
#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::integration_detector_form_test {
namespace {

class DetectorForm : public ScriptedInput {};

TEST_F(DetectorForm, ShowsMicronsAndPercentAndKeepsMetresAndAFraction) {
  EXPERIMENT_RECORD e = geometry(0.1f, 0.0f, 0.0f);
  e.detection_depth = 1.0e-4f;
  e.detection_attenuation = 0.5f;
  set_input("DETECTION DEPTH\n\nDET. ATTENUATION\n25\nO.K.\n");
  std::string text;
  {
    ConsoleCapture out;
    TVO_INP_DETECTOR(e, status);
    text = out.text();
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("[100"), std::string::npos);  // 0.0001 m shown in microns
  EXPECT_NE(text.find("[50"), std::string::npos);   // 0.5 shown in percent
  EXPECT_FLOAT_EQ(e.detection_depth, 1.0e-4f);
  EXPECT_FLOAT_EQ(e.detection_attenuation, 0.25f);
  float stored = 0.0f;
  int rc = 0;
  int32_t s = STATUS_GOOD;
  IO_INQ_RKEYVALUE("DETECTION_ATTENUATION", stored, rc, s);
  EXPECT_FLOAT_EQ(stored, 0.25f);
}

TEST_F(DetectorForm, CancelOrAnEscapeChangesNothing) {
  EXPERIMENT_RECORD e = geometry(0.1f, 0.0f, 0.0f);
  e.detection_depth = 1.0e-4f;
  e.detection_attenuation = 0.5f;
  // "CANCEL" after a change, and the end of the input inside the form.
  for (const char* answers : {"DETECTION DEPTH\n300\nCANCEL\n", "DETECTION DEPTH\n300\n"}) {
    SCOPED_TRACE(answers);
    status = STATUS_GOOD;
    set_input(answers);
    {
      ConsoleCapture quiet;
      TVO_INP_DETECTOR(e, status);
    }
    EXPECT_EQ(status, STATUS_USER_ESCAPE);
    EXPECT_FLOAT_EQ(e.detection_depth, 1.0e-4f);
    EXPECT_FLOAT_EQ(e.detection_attenuation, 0.5f);
  }
}

}  // namespace
}  // namespace talvo::test::integration_detector_form_test
