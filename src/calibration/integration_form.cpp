/*
 * Collects the settings of an integration to a one-dimensional scan and turns them into the limits
 * and bin width the integration needs. Control passes from checks of the two images to the
 * experiment prompts, then to proposals computed from that geometry, which the console questions
 * offer as defaults. The answers travel in one integration_form_answers structure and reach the
 * caller's variables only when the whole dialogue succeeds. The scan range is derived last, from
 * the accepted answers, and the detector questions follow if parallax is wanted.
 */
#include "calibration/integration_form.h"

#include <string>

#include "calibration/integration_binning.h"
#include "calibration/integration_detector_form.h"
#include "calibration/integration_form_rules.h"
#include "dialogue/database.h"
#include "dialogue/messages.h"
#include "dialogue/not_yet.h"
#include "dialogue/number_format.h"
#include "dialogue/paths.h"
#include "dialogue/prompts.h"
#include "dialogue/status.h"
#include "main/records/experiment_prompts.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace talvo {

namespace {

const PromptLines kUnacceptable{"Unacceptable input"};

}  // namespace

// The names returned here are ones scan_type_from_name accepts, so a default taken unchanged gives
// back its type. An unknown type is offered as 2-THETA.
std::string_view scan_type_name(int32_t scan_type) {
  switch (scan_type) {
    case SCAN_RADIAL:
      return "RADIAL";
    case SCAN_2THETA:
      return "2-THETA";
    case SCAN_Q:
      return "Q-SPACE";
    case SCAN_D:
      return "D-SPACINGS";
    default:
      return "2-THETA";
  }
}

// Blanks around the name are ignored, but the match is otherwise exact. The result -1 means no
// match, which the caller tells from a type by its sign.
int32_t scan_type_from_name(std::string_view name) {
  const std::string_view n = trim_blanks(name);
  if (n == "RADIAL") return SCAN_RADIAL;
  if (n == "2-THETA") return SCAN_2THETA;
  if (n == "Q-SPACE") return SCAN_Q;
  if (n == "D-SPACINGS" || n == "D-SPACING" || n == "D") return SCAN_D;
  return -1;
}

// Edits the answers in place, so after a false return the structure may hold a mixture of old and
// new values and should not be used.
bool integration_form_typed(integration_form_answers& a, int32_t maximum_bins, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine integration_form_typed ")) return false;
  // Item 1: the scan type by name, asked again until it is one of them.
  while (status == STATUS_GOOD) {
    // Rebuilt on each turn from the last valid type, so a rejected name does not become the next
    // default.
    std::string name(scan_type_name(a.scan_type));
    IO_INPSTRING(true, "SCAN TYPE (D, RADIAL, 2-THETA, Q-SPACE)", 1,
                 {"Select type of output 1-D scan: \"RADIAL\", \"2-THETA\", or \"Q-SPACE\""}, 1, kUnacceptable, 112,
                 name, status);
    if (status != STATUS_GOOD) break;
    const int32_t type = scan_type_from_name(name);
    if (type >= 0) {
      a.scan_type = type;
      break;
    }
    IO_WRITE("Unacceptable input", status);
  }
  IO_INPL(false, false, true, true, "INTENSITY CONSERVATION", 1,
          {"Enter \"YES\" to conserve total intensity, \"NO\" for \"2-theta scans\""}, 1, kUnacceptable,
          a.conserve_intensity, status);
  IO_INPL(false, false, true, true, "APPLY POLARISATION CORRECTION", 1,
          {"Enter \"YES\" to apply polarisation correction"}, 1, kUnacceptable, a.correct_polarisation, status);
  IO_INPR(true, -1.0f, 1.0f, true, "POLARISATION FACTOR", 1, {"Enter ratio of horizontal to vertical polarisation"},
          1, kUnacceptable, a.polarisation, status);
  IO_INPL(false, false, true, true, "GEOMETRICAL CORRECTION TO INTENSITIES", 1,
          {"Enter \"YES\" if scan intensities are corrected for geometry"}, 1, kUnacceptable,
          a.geometrical_correction, status);
  IO_INPR(true, 0.001f, 90.0f, true, "MAXIMUM 2-THETA ANGLE OF SCAN (DEGREES)", 1,
          {"Enter maximum 2-theta angle of scan (degrees)"}, 1, kUnacceptable, a.maximum_angle, status);
  // The upper limit is the row length of the memory image, passed in by the caller, since the scan
  // has to fit in one row.
  IO_INPI(true, 2, maximum_bins, true, "NUMBER OF BINS IN OUTPUT SCAN", 1,
          {"Enter number of 2-theta or radial bins in output scan"}, 1, kUnacceptable, a.bins, status);
  IO_INPR(true, 1.0f, 10000.0f, true, "MAXIMUM FOR D-SPACINGS SCANS (ANGSTROMS)", 1,
          {"Enter maximum of range for calculation of D-spacing scans (Angstroms)"}, 1, kUnacceptable, a.maximum_d,
          status);
  IO_INPL(false, false, true, true, "SAVE INTEGRATION PARAMETERS TO A FILE", 1,
          {"Enter \"YES\" to save the integration parameter to a file"}, 1, kUnacceptable, a.save_parameters,
          status);
  IO_INPSTRING(true, "NAME OF PARAMETERS FILE", 1, {"Select name of file to contain integration parameter values"},
               1, kUnacceptable, 111, a.parameters_file, status);
  IO_INPL(false, false, true, true, "USE LOOK-UP TABLE TO SAVE CALCULATIONS", 1,
          {"Enter \"YES\" to use a look-up table to save calculations for repeat integra"}, 1, kUnacceptable,
          a.use_lut, status);
  IO_INPL(false, false, true, true, "CORRECT PARALLAX EFFECT ON ANGULAR POSITION", 1,
          {"Enter \"YES\" to correct the effect of parallax on angular position"}, 1, kUnacceptable, a.parallax,
          status);
  return status == STATUS_GOOD;
}

}  // namespace talvo

// On entry several reference arguments carry the defaults, and on success they carry the answers.
// A bad status on entry changes nothing.
void TVO_INQ_INTEGRATE(bool azimuthal_detector, std::string_view input_file, const IMAGE_RECORD& current,
                       const IMAGE_RECORD& memory, EXPERIMENT_RECORD& experiment, float inner_limit,
                       float& outer_limit, int32_t& scan_type, float& maximum_d, bool& conserve_intensity,
                       bool& geometrical_correction, float& maximum_2theta, int32_t& bins, int32_t& lorentz_type,
                       float& bin_width, float& range_end, bool& save_parameters, std::string& parameters_file,
                       bool& use_lut, bool& parallax, int32_t& status) {
  using namespace talvo;
  constexpr std::string_view position = "Subroutine TVO_INQ_INTEGRATE ";
  if (status_bad_on_entry(status, position)) return;
  // The image check has a status of its own so that the memory size faults, tested first, are
  // reported ahead of a fault in the current image.
  int32_t image_status = STATUS_GOOD;
  IO_IMAGE_CHECK(current, image_status);
  if (memory.dim.x < 1) return status_fail(status, TVO_BASE + 1, position);
  if (memory.dim.y < 1) return status_fail(status, TVO_BASE + 2, position);
  if (image_status != STATUS_GOOD) return status_fail(status, TVO_BASE + image_status, position);

  // Has to come before the proposals, which are computed from the beam centre, distance and pixel
  // sizes the user may change here.
  TVO_GUI_EXPERIMENT(azimuthal_detector, experiment, status);
  if (status != STATUS_GOOD) return;

  // Proposals from the region of interest and the geometry.
  const float proposed_outer = integration_outer_limit(current.roi, experiment);
  console_write("TVO_INQ_INTEGRATE: outer_limit = " + format_g(proposed_outer, 12, 5), true);
  integration_form_answers a;
  a.scan_type = scan_type;
  a.conserve_intensity = conserve_intensity;
  a.correct_polarisation = experiment.correct_polarisation;
  a.polarisation = experiment.polarisation;
  a.bins = integration_proposed_bins(proposed_outer, experiment, memory.dim.x);
  // The form works in degrees while rebin_two_theta gives radians: 0.5 becomes about 28.6.
  a.maximum_angle = rebin_two_theta(proposed_outer, experiment.sample_distance) * 180.0f / REBIN_PI;
  // The correction type decides the default and overrides the flag passed in. Any type other than
  // 0 or 1 prints the message, keeps the flag as it came and carries on.
  if (lorentz_type == 0) {
    geometrical_correction = false;
  } else if (lorentz_type == 1) {
    geometrical_correction = true;
  } else {
    IO_WRITE("PANIC: The type of Lorentz/geometrical correction is unknown", status);
  }
  a.geometrical_correction = geometrical_correction;
  a.maximum_d = maximum_d;
  a.save_parameters = save_parameters;
  IO_OUTFILE(0, input_file, ".par", "talvo.par", parameters_file, status);
  a.parameters_file = parameters_file;
  a.use_lut = use_lut;
  a.parallax = parallax;

  // The graphical form is not built yet: its items are asked on the console.
  TVO_NOT_YET("The integration form (GS_FORM, graphics system)");
  // Any failure in the questions is reported as a user escape. The scan type, bins and other
  // answers are not copied back, though changes made by the experiment prompts remain.
  if (!integration_form_typed(a, memory.dim.x, status)) {
    status = STATUS_USER_ESCAPE;
    return;
  }

  scan_type = a.scan_type;
  conserve_intensity = a.conserve_intensity;
  experiment.correct_polarisation = a.correct_polarisation;
  experiment.polarisation = a.polarisation;
  experiment.polarisation_defined = true;
  geometrical_correction = a.geometrical_correction;
  // Back to radians for the range calculation: 45 degrees becomes about 0.785.
  maximum_2theta = a.maximum_angle * REBIN_PI / 180.0f;
  bins = a.bins;
  maximum_d = a.maximum_d;
  save_parameters = a.save_parameters;
  parameters_file = a.parameters_file;
  use_lut = a.use_lut;
  parallax = a.parallax;

  int return_code = 0;
  IO_SET_IKEYVALUE("SCAN_TYPE", scan_type, return_code, status);
  // Written back from the answer, so from here on the type is 0 or 1 and agrees with the flag.
  lorentz_type = geometrical_correction ? 1 : 0;

  // Depends on the assignments above: it needs the accepted scan type, angle in radians, number of
  // bins and maximum d-spacing, not the proposals.
  const integration_range range =
      integration_scan_range(scan_type, inner_limit, maximum_2theta, bins, maximum_d, experiment, range_end);
  outer_limit = range.outer_limit;
  bin_width = range.bin_width;

  // Asked last and only when needed. If the user leaves these questions, status reports it
  // although the other results have already been set.
  if (parallax) TVO_INP_DETECTOR(experiment, status);
}
