/*
 * Asks for the thickness and attenuation of the detection layer. Database values are read into the
 * experiment record first and become the form's proposals; accepted answers go back to both the
 * record and the database. The form works in microns and percent, while the record and the
 * database hold metres and a fraction.
 */
#include "calibration/integration/integration_detector_form.h"

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"

void TVO_INP_DETECTOR(talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, "Subroutine TVO_INP_DETECTOR ")) return;
  int return_code = 0;
  IO_INQ_RKEYVALUE("DETECTION_DEPTH", experiment.detection_depth, return_code, status);
  IO_INQ_RKEYVALUE("DETECTION_ATTENUATION", experiment.detection_attenuation, return_code, status);
  if (status != STATUS_GOOD) return;

  GS_FORM_ITEMS items(7);
  // The returned index later fetches the answer. A stored depth of 0.0001 m is proposed as 100
  // microns; the lower bound keeps zero out.
  const std::size_t depth = items.add_real("DETECTION DEPTH", "DETECTION LAYER DEPTH (Microns)",
                                           "Enter the depth (thickness of the detection layer)", true, 0.00001f,
                                           1000000.0f, experiment.detection_depth * 1.0e6f);
  const std::size_t attenuation = items.add_real("DET. ATTENUATION", "DETECTION ATTENUATION (%)",
                                                 "Enter the percentage attenuation of the detection layer", true,
                                                 0.00001f, 100.0f, experiment.detection_attenuation * 100.0f);
  int32_t result = GS_FORM_OK;
  GS_FORM({"CONTROL OF DETECTOR PARALLAX", "PARAMETERS"},
          {"HELP TEXT TO BE ADDED WHEN OPTION COMPLETE", "(PRESENTLY UNDER DEVELOPMENT)"}, items, result, status);
  if (status != STATUS_GOOD) return;
  // The escape status matters to TVO_INQ_INTEGRATE, which calls this last: it makes the whole
  // integration count as cancelled.
  if (result != GS_FORM_OK) {
    status = STATUS_USER_ESCAPE;
    return;
  }
  // The inverse of the scaling used for the proposals: 150 microns become 0.00015 m, and 95
  // percent becomes 0.95.
  experiment.detection_depth = items.real_values[depth] / 1.0e6f;
  experiment.detection_attenuation = items.real_values[attenuation] / 100.0f;
  IO_SET_RKEYVALUE("DETECTION_DEPTH", experiment.detection_depth, return_code, status);
  IO_SET_RKEYVALUE("DETECTION_ATTENUATION", experiment.detection_attenuation, return_code, status);
}
