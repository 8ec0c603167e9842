/*
 * Obtains the thickness and attenuation of the detection layer for the parallax correction. Stored
 * database values become the defaults of two console prompts, and accepted answers go to both the
 * experiment record and the database.
 */
#include "calibration/integration_detector_form.h"

#include "dialogue/database.h"
#include "dialogue/not_yet.h"
#include "dialogue/prompts.h"
#include "dialogue/status.h"

void TVO_INP_DETECTOR(talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, "Subroutine TVO_INP_DETECTOR ")) return;
  int return_code = 0;
  IO_INQ_RKEYVALUE("DETECTION_DEPTH", experiment.detection_depth, return_code, status);
  IO_INQ_RKEYVALUE("DETECTION_ATTENUATION", experiment.detection_attenuation, return_code, status);
  if (status != STATUS_GOOD) return;

  // The graphical form is not built yet: its two items are asked on the
  // console, each with the present value as default.
  TVO_NOT_YET("The detector parallax form (GS_FORM, graphics system)");
  // The record holds metres and a fraction, the prompts show microns and percent: 0.0003 becomes
  // 300 and 0.8 becomes 80.
  float depth = experiment.detection_depth * 1.0e6f;
  float attenuation = experiment.detection_attenuation * 100.0f;
  const PromptLines error{"Unacceptable input"};
  IO_INPR(true, 0.00001f, 1000000.0f, true, "DETECTION LAYER DEPTH (Microns)", 1,
          {"Enter the depth (thickness of the detection layer)"}, 1, error, depth, status);
  IO_INPR(true, 0.00001f, 100.0f, true, "DETECTION ATTENUATION (%)", 1,
          {"Enter the percentage attenuation of the detection layer"}, 1, error, attenuation, status);
  // Both answers are still in local variables, so leaving either prompt stores neither; whatever
  // the failure was, the caller sees a user escape.
  if (status != STATUS_GOOD) {
    status = STATUS_USER_ESCAPE;
    return;
  }
  experiment.detection_depth = depth / 1.0e6f;
  experiment.detection_attenuation = attenuation / 100.0f;
  IO_SET_RKEYVALUE("DETECTION_DEPTH", experiment.detection_depth, return_code, status);
  IO_SET_RKEYVALUE("DETECTION_ATTENUATION", experiment.detection_attenuation, return_code, status);
}
