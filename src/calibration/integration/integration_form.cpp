/*
 * Collects the parameters of an integration from the user and turns them into the limits and bin
 * width that the re-binning needs. The experiment geometry is asked for first, since the proposals
 * in the main form are derived from it. The values then travel in an integration_form_answers,
 * which integration_form_shown presents and updates only when the form is accepted. Accepted
 * answers are copied to the caller's arguments and the experiment record, with the maximum angle
 * going from the form's degrees to radians. The detector form comes last, and only if the parallax
 * correction was chosen.
 */
#include "calibration/integration/integration_form.h"

#include <string>
#include <vector>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_detector_form.h"
#include "calibration/integration/integration_form_rules.h"
#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "records/experiment_prompts.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace talvo {

namespace {

const std::vector<std::string> kIntegrationFormTitle{"CONTROL OF RADIAL, 2-THETA, OR Q", "SCAN RE-BINNING PARAMETERS"};

// The help text of the integration form.
const std::vector<std::string> kIntegrationFormInfo{
    " ",
    "      ------------------------",
    "      INTEGRATE Command Form Help",
    "      ------------------------",
    " ",
    "The \"INTEGRATE\" command allows integration",
    "of 2-D data around the azimuth to 1-D",
    "\"2-theta\" equal angle, equal radial distance",
    "scans, or equal Q-space binned scans.",
    "Detector non-orthogonality is accounted for,",
    "as is the effect of polarisation on",
    "intensities. Different types of intensity",
    "normalisation are possible.",
    " ",
    "Normally the beam centre and tilt angles will",
    "have calculated by a previous call to the",
    "\"TILT\" command.",
    " ",
    " ",
    "The following control \"buttons\" are available:",
    " ",
    "\"SCAN TYPE\": Allows one of 3 different types",
    "of integrated scans to be selected:",
    " ",
    "   \"2-THETA\": This is an equal angle scan,",
    "   equivalent to a \"2-THETA\" scan on a",
    "   powder diffractometer. The scale is in",
    "   degrees.",
    " ",
    "   \"Q-SPACE\": This is similar to the \"2-THETA\"",
    "   scan, but the output elements are in equal",
    "   Q-range bins. The scale is in inverse",
    "   Angstroms.",
    " ",
    "   \"RADIAL\": This is an equal radial distance",
    "   element scan. The scale is in millimetres.",
    " ",
    "\"CONSERVE INT.\": \"NO\" means that the output",
    "intensities are normalised by the number of",
    "contributing pixels (although geometrical",
    "corrections may be applied). This is appropriate",
    "for producing the equivalent of a 2-theta scan,",
    "and for a Q-space scan, but does not converse",
    "total intensity. For applications which require",
    "integrated intensities to be conserved, this",
    "should be set to \"YES\".",
    " ",
    "\"POLARISATION\": \"YES\" to apply a polarisation",
    "correction to the intenisities during the",
    "integration.",
    " ",
    "\"FACTOR\": This is the polarisation factor which",
    "is used if the polarisation correction is",
    "applied.",
    " ",
    "The polarisation factor is defined as",
    "(I_h - I_v) / (I_h + I_v), where I_h is the",
    "horizontal component and I_v is the vertical",
    "component. (Horizontal should normally",
    "correspond to the X-direction of the image.)",
    " ",
    "\"GEOMETRY COR.\": \"YES\" corrects a flat \"scan\" to",
    "the equivalent of a 2-theta scan, or a Q-space",
    "scan. (\"CONSERVE INT. should be \"NO\"). These are",
    "the effect of change of distance and obiqueness",
    "at higher angles for the flat image plate",
    "compared to a detector on a 2-theta arm, always",
    "facing the sample.",
    " ",
    "\"MAX ANGLE\": Maximum angle of the output scan",
    "in degrees.",
    " ",
    "\"SCAN BINS\": Number of bins in the output scan.",
    "This may be increased up to the size of the",
    "program array in the first dimension. Larger",
    "values lead to over-sampling with may help",
    "obtain better profiles.",
    " ",
    "---------------",
    "END OF HELP TEXT",
    "---------------",
    " ",
};

// The editor prompts are shown to their first 70 characters.
std::string prompt_of(std::string_view text) { return std::string(text.substr(0, 70)); }

}  // namespace

// Shows the main form with the values in a as proposals, and returns true only if the user
// accepted it. On false, a is unchanged and the status tells the cases apart: still good means the
// form was cancelled, anything else that it failed. The caller has to make that distinction.
bool integration_form_shown(integration_form_answers& a, int32_t maximum_bins, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine integration_form_shown ")) return false;
  GS_FORM_ITEMS items(17);
  // Each add call returns the item's index, which is used after the form to read the answer from
  // the array of its type. Items can therefore be reordered here without changing the reads, as
  // long as each index is used with the matching array.
  const std::size_t scan = items.add_code(
      GS_FORM_SCAN_TYPE, "SCAN TYPE", "SCAN TYPE (D, RADIAL, 2-THETA, Q-SPACE)",
      prompt_of("Select type of output 1-D scan: \"RADIAL\", \"2-THETA\", or \"Q-SPACE\""), a.scan_type);
  const std::size_t conserve =
      items.add_logical("CONSERVE INT.", "INTENSITY CONSERVATION",
                        prompt_of("Enter \"YES\" to conserve total intensity, \"NO\" for \"2-theta scans\""),
                        a.conserve_intensity);
  const std::size_t polarisation =
      items.add_logical("POLARISATION", "APPLY POLARISATION CORRECTION",
                        prompt_of("Enter \"YES\" to apply polarisation correction"), a.correct_polarisation);
  // The bounds are the extremes of (I_h - I_v) / (I_h + I_v): -1 when only the vertical component
  // is present, 1 when only the horizontal one is, and 0 when both are equal. Parts of 99.5 and
  // 0.5, for example, give 0.99.
  const std::size_t factor =
      items.add_real("FACTOR", "POLARISATION FACTOR", prompt_of("Enter ratio of horizontal to vertical polarisation"),
                     true, -1.0f, 1.0f, a.polarisation);
  const std::size_t geometry =
      items.add_logical("GEOMETRY COR.", "GEOMETRICAL CORRECTION TO INTENSITIES",
                        prompt_of("Enter \"YES\" if scan intensities are corrected for geometry"),
                        a.geometrical_correction);
  // The angle is in degrees here and in radians for the rest of the calculation. The lower bound
  // keeps the scan from having an empty range.
  const std::size_t angle = items.add_real("MAX. ANGLE", "MAXIMUM 2-THETA ANGLE OF SCAN (DEGREES)",
                                           prompt_of("Enter maximum 2-theta angle of scan (degrees)"), true, 0.001f,
                                           90.0f, a.maximum_angle);
  // The upper bound is the first dimension of the memory record, passed in by the caller, so that
  // the scan fits in one row of it.
  const std::size_t bins =
      items.add_integer("SCAN BINS", "NUMBER OF BINS IN OUTPUT SCAN",
                        prompt_of("Enter number of 2-theta or radial bins in output scan"), true, 2, maximum_bins, a.bins);
  // The item is present whatever scan type is proposed, because the user can switch to a d-spacing
  // scan in this same form.
  const std::size_t maximum_d =
      items.add_real("MAX. D-SPACING", "MAXIMUM FOR D-SPACINGS SCANS (ANGSTROMS)",
                     prompt_of("Enter maximum of range for calculation of D-spacing scans (Angstroms)"), true, 1.0f,
                     10000.0f, a.maximum_d);
  const std::size_t save =
      items.add_logical("SAVE PARAMETERS", "SAVE INTEGRATION PARAMETERS TO A FILE",
                        prompt_of("Enter \"YES\" to save the integration parameter to a file"), a.save_parameters);
  const std::size_t file =
      items.add_text(GS_FORM_OUTPUT_FILE, "PARAMETER FILE", "NAME OF PARAMETERS FILE",
                     prompt_of("Select name of file to contain integration parameter values"), a.parameters_file);
  // This answer decides which re-binning TVO_INTEGRATE calls, the one with a look-up table or the
  // direct one.
  const std::size_t lut = items.add_logical(
      "USE LOOK-UP TABLE", "USE LOOK-UP TABLE TO SAVE CALCULATIONS",
      prompt_of("Enter \"YES\" to use a look-up table to save calculations for repeat integrations"), a.use_lut);
  // A "YES" brings up the detector form afterwards. The direct re-binning applies the corrected
  // positions to 2-theta scans only; its other scan types take their positions from the radius
  // without the parallax table.
  const std::size_t parallax =
      items.add_logical("CORRECT PARALLAX", "CORRECT PARALLAX EFFECT ON ANGULAR POSITION",
                        prompt_of("Enter \"YES\" to correct the effect of parallax on angular position"), a.parallax);
  // Every item but the file name is range-checked.
  for (std::size_t k = 0; k < static_cast<std::size_t>(items.num_items); ++k) items.ranges[k] = k != file;

  int32_t result = GS_FORM_OK;
  GS_FORM(kIntegrationFormTitle, kIntegrationFormInfo, items, result, status);
  // Leaving before the first copy is what keeps the caller's answers intact when the form fails or
  // is cancelled.
  if (status != STATUS_GOOD || result != GS_FORM_OK) return false;
  a.scan_type = items.int_values[scan];
  a.conserve_intensity = items.log_values[conserve];
  a.correct_polarisation = items.log_values[polarisation];
  a.polarisation = items.real_values[factor];
  a.geometrical_correction = items.log_values[geometry];
  a.maximum_angle = items.real_values[angle];
  a.bins = items.int_values[bins];
  a.maximum_d = items.real_values[maximum_d];
  a.save_parameters = items.log_values[save];
  // The name is copied into a string of its own, since items and its strings go away when this
  // function returns.
  a.parameters_file = std::string(trim_blanks(items.strings[file]));
  a.use_lut = items.log_values[lut];
  a.parallax = items.log_values[parallax];
  return true;
}

}  // namespace talvo

// Many arguments go both ways: the caller's values are the proposals and the answers replace them.
// The outer limit, bin width, maximum angle and number of bins are set only once the form is
// accepted, so the caller must test the status before using them. A good status on return means
// that every form shown was accepted.
void TVO_INQ_INTEGRATE(bool azimuthal_detector, std::string_view input_file, const IMAGE_RECORD& current,
                       const IMAGE_RECORD& memory, EXPERIMENT_RECORD& experiment, float inner_limit,
                       float& outer_limit, int32_t& scan_type, float& maximum_d, bool& conserve_intensity,
                       bool& geometrical_correction, float& maximum_2theta, int32_t& bins, int32_t& lorentz_type,
                       float& bin_width, float& range_end, bool& save_parameters, std::string& parameters_file,
                       bool& use_lut, bool& parallax, int32_t& status) {
  using namespace talvo;
  constexpr std::string_view position = "Subroutine TVO_INQ_INTEGRATE ";
  if (status_bad_on_entry(status, position)) return;
  // These tests come before the first dialogue, so a missing image or a memory record without
  // dimensions ends the call without asking the user anything.
  int32_t image_status = STATUS_GOOD;
  IO_IMAGE_CHECK(current, image_status);
  if (memory.dim.x < 1) return status_fail(status, TVO_BASE + 1, position);
  if (memory.dim.y < 1) return status_fail(status, TVO_BASE + 2, position);
  if (image_status != STATUS_GOOD) return status_fail(status, TVO_BASE + image_status, position);

  // The sample distance and the rest of the geometry must be settled before the proposals below
  // are worked out from them. A status that is not good ends the call here and is handed on to the
  // caller.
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
  // The number of bins and the maximum angle are proposed afresh on each call from the region of
  // interest and the geometry; what the caller passes in for them is not used.
  a.bins = integration_proposed_bins(proposed_outer, experiment, memory.dim.x);
  // The angle is converted from radians for the form: 0.5 radians is proposed as 28.65 degrees.
  a.maximum_angle = rebin_two_theta(proposed_outer, experiment.sample_distance) * 180.0f / REBIN_PI;
  // The Lorentz type takes precedence over the flag passed in. A value other than 0 or 1 gives a
  // message and leaves the flag as the caller set it.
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
  // The file name is prepared before the form is shown, because the form proposes whatever
  // parameters_file holds at that point.
  IO_OUTFILE(0, input_file, ".par", "talvo.par", parameters_file, status);
  a.parameters_file = parameters_file;
  a.use_lut = use_lut;
  a.parallax = parallax;

  // A form that failed keeps its status; a cancelled one is the user escape.
  if (!integration_form_shown(a, memory.dim.x, status)) {
    if (status == STATUS_GOOD) status = STATUS_USER_ESCAPE;
    return;
  }

  // From here on the form has been accepted, and the caller's arguments and the experiment record
  // are overwritten.
  scan_type = a.scan_type;
  conserve_intensity = a.conserve_intensity;
  experiment.correct_polarisation = a.correct_polarisation;
  experiment.polarisation = a.polarisation;
  // The factor counts as defined even if the polarisation correction itself was switched off.
  experiment.polarisation_defined = true;
  geometrical_correction = a.geometrical_correction;
  // Back to radians, the unit the range calculation and the re-binning work in: 45 degrees become
  // 0.7854.
  maximum_2theta = a.maximum_angle * REBIN_PI / 180.0f;
  bins = a.bins;
  maximum_d = a.maximum_d;
  save_parameters = a.save_parameters;
  parameters_file = a.parameters_file;
  use_lut = a.use_lut;
  parallax = a.parallax;

  int return_code = 0;
  // The scan type is stored before the detector form appears, so it stays in the database even if
  // that form is then cancelled.
  IO_SET_IKEYVALUE("SCAN_TYPE", scan_type, return_code, status);
  // The type is set again from the accepted flag, so the two agree and a former value other than 0
  // or 1 does not survive.
  lorentz_type = geometrical_correction ? 1 : 0;

  const integration_range range =
      integration_scan_range(scan_type, inner_limit, maximum_2theta, bins, maximum_d, experiment, range_end);
  // The outer limit follows from the angle the user accepted, not from the radius proposed
  // earlier. It is the radius beyond which the re-binning leaves pixels out. The bin width is in
  // the unit of the scan, metres for a radial scan and radians for 2-theta, as label_scan expects
  // when it converts the axis.
  outer_limit = range.outer_limit;
  bin_width = range.bin_width;

  // The layer's depth and attenuation go into the experiment record, from which the direct
  // re-binning builds its parallax table. If this form is cancelled the status becomes the user
  // escape, although the answers of the main form have already been copied out.
  if (parallax) TVO_INP_DETECTOR(experiment, status);
}
