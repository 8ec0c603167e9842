/*
 * Settles by dialogue what a cake transform is to do, and writes the axis values, title and labels
 * of the image made. Values run from the database into the kept settings, then in degrees and
 * pixels through cake_answers and the form, and back into the settings, the region, the experiment
 * record and the database. cake_transform_prepare wraps cake_transform_dialogue and sizes the work
 * array by the bin counts it left. Two azimuth pairs result: the region keeps the angles as
 * entered, while start and end are brought into the range the transform needs. cake_fill_axes
 * works apart from the dialogue.
 */
#include "calibration/cake/cake_transform_form.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/cake/cake_transform.h"
#include "calibration/integration/integration_binning.h"
#include "dialogue/database/database.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "records/experiment_prompts.h"

namespace {

using namespace talvo;

const std::vector<std::string> kFormTitle{"TYPE OF AZIMUTH/RADIAL OR ", "2-THETA TRANSFORMATION"};

// form_info cuts these lines to 70 characters, so the end of a longer line is not shown.
const std::vector<std::string> kFormInfo{
    "This form allows you to control various options in the re-binning",
    "from the 2-D detector data to an azimuthal versus 2-theta or",
    "radial distance coordinate system.",
    " ",
    "The region to be integrated is defined by it's limits.",
    "The number of output bins in the azimuthal and radial/2-theta direction are defined.",
    "The region is defined in the anti-clockwise sense",
    " ",
    "\"START AZIMUTH\" defines the start of the region to be integrated.",
    "The default is the value that was previously defined graphically.",
    " ",
    "\"END AZIMUTH\" defines the end of the region to be integrated.",
    "The default is the value that was previously defined graphically.",
    " ",
    "\"INNER RADIUS\" defines the distance in pixels from the beam centre",
    "for the start of the region to be integrated. The default is the",
    "value that was previously defined graphically.",
    " ",
    "\"OUTER RADIUS\" defines the distance in pixels from the beam centre",
    "for the end of the region to be integrated. The default is the",
    "value that was previously defined graphically.",
    " ",
    "\"SCAN TYPE\" defines the type of integrated output data:",
    "Linear radial distance, 2-theta angle, Q-space, or D-spacings.",
    " ",
    "\"1 DEGREE AZ\" if set to \"YES\" will mean that future integrations will propose",
    "a default number of azimuthal bin corresponding to",
    "approxmately 1 degree size bins.",
    " ",
    "\"AZIMUTH BINS\" defines the number of output bins around the azimuth.",
    " ",
    "\"RADIAL BINS\" defines the number of output bins in the radial / ",
    "angular direction.",
    " ",
    "\"CONSERVE INT.\" if set to \"YES\" will conserve total intensity",
    "in the output scan. For normal 2-theta / Q-space scan output",
    "this should set to \"NO\".",
    " ",
    "\"POLARISATION\" if set to \"YES\" will apply a polarisation effect",
    "intensity correction. Note: this is a 2-D correction which depends",
    "both on 2-theta angle and azimuth.",
    " ",
    "\"FACTOR\" sets the polarisation factor to be used when the",
    "polarisation effect is corrected. It is defined as",
    "(I_h - I_v) / (I_h + I_v), where I_h is the horizontal component and",
    " I_v is the vertical component. (Horizontal should normally",
    "correspond to the X-direction of the image.)",
    " ",
    "\"MAX. D-SPACING\" is the maximum D-spacing for the output scan.",
    "This is necessary as the beam-centre is theoretically at",
    "an infinite D-spacing.",
    " ",
    "\"GEOMETRY COR.\" is set to \"YES\" to apply a geometrically correction",
    "to the output intensities to be equivalent to a 2-theta scan.",
    "This corrects for the change in relative angular size and",
    "obliqueness for off-axis pixels.",
    " ",
};

// Form texts are shown to their first 70 characters.
std::string cut70(std::string_view text) { return std::string(text.substr(0, 70)); }

std::vector<std::string> form_info() {
  std::vector<std::string> info;
  for (const std::string& line : kFormInfo) info.push_back(cut70(line));
  return info;
}

// What the form shows and gives back.
struct cake_answers {
  // Angles are in degrees and radii in X pixels here, while CAKE_REGION holds radians and metres;
  // cake_transform_dialogue converts on the way in and out. It also overwrites these defaults
  // before the form is shown, except geometry when the Lorentz type is neither 0 nor 1.
  float start_degrees = 0.0f;
  float end_degrees = 0.0f;
  float inner_pixels = 0.0f;
  float outer_pixels = 0.0f;
  int32_t scan_type = SCAN_2THETA;
  bool one_degree = false;
  int32_t azimuth_bins = 1;
  int32_t radial_bins = 1;
  bool conserve = false;
  bool polarisation = false;
  float factor = 0.0f;
  float maximum_d = 20.0f;
  bool geometry = true;
  bool parallax = false;
};

// True when the form was confirmed.
bool cake_form(cake_answers& a, int32_t max_radial, int32_t max_azimuth, int32_t& status) {
  // The add calls return the index of their item and the answers are read back through these
  // indices, so the order of the items can change without touching the code that reads them. The
  // 14 covers the fourteen items added below.
  GS_FORM_ITEMS items(14);
  const std::size_t start = items.add_real(
      "START AZIMUTH", "STARTING AZIMUTH ANGLE (DEGREES)",
      cut70("Enter azimuth angle for start of region to be integrated (degrees)"), true, -360.0f, 360.0f,
      a.start_degrees);
  const std::size_t end = items.add_real("END AZIMUTH", "END AZIMUTH ANGLE (DEGREES)",
                                         cut70("Enter azimuth angle for end of region to be integrated (degrees)"),
                                         true, -360.0f, 360.0f, a.end_degrees);
  const std::size_t inner = items.add_real(
      "INNER RADIUS", "INNER RADIAL LIMIT (PIXELS)",
      cut70("Enter radius for inner radial limit of region to be integrated (pixels)"), true, 0.0f, 10000.0f,
      a.inner_pixels);
  const std::size_t outer = items.add_real(
      "OUTER RADIUS", "OUTER RADIAL LIMIT (PIXELS)",
      cut70("Enter radius for outer radial limit of region to be integrated (pixels)"), true, 0.0f, 10000.0f,
      a.outer_pixels);
  const std::size_t scan = items.add_code(
      GS_FORM_SCAN_TYPE, "SCAN TYPE", "SCAN TYPE (RADIAL, 2-THETA, Q-SPACE)",
      cut70("Select type of output 1-D scan: \"RADIAL\", \"2-THETA\", or \"Q-SPACE\""), a.scan_type);
  const std::size_t one = items.add_logical(
      "1 DEGREE AZ", "DEFAULT TO APPROX. 1 DEGREE SIZE AZIMUTHAL BINS",
      cut70("Enter \"YES\" if the default number of should correspond to 1 degree azimuth bins"), a.one_degree);
  // The upper limits for the azimuth and radial bins come from the caller, which derives them from
  // the size of the memory image the cake is built in.
  const std::size_t azimuth = items.add_integer("AZIMUTH BINS", "NUMBER OF AZIMUTHAL BINS",
                                                "Number of bins azimuthally", true, 1, max_azimuth, a.azimuth_bins);
  const std::size_t radial =
      items.add_integer("RADIAL BINS", "NUMBER OF RADIAL/2-THETA BINS",
                        "Number of bins in the 2-theta/radial direction", true, 1, max_radial, a.radial_bins);
  const std::size_t conserve = items.add_logical(
      "CONSERVE INT.", "INTENSITY CONSERVATION",
      cut70("Enter \"YES\" to conserve total intensity, \"NO\" for \"2-theta scans\""), a.conserve);
  const std::size_t polarisation =
      items.add_logical("POLARISATION", "APPLY POLARISATION CORRECTION",
                        "Enter \"YES\" to apply polarisation correction", a.polarisation);
  const std::size_t factor = items.add_real("FACTOR", "POLARISATION FACTOR",
                                            "Enter ratio of horizontal to vertical polarisation", true, -1.0f, 1.0f,
                                            a.factor);
  const std::size_t maximum_d = items.add_real(
      "MAX. D-SPACING", "MAXIMUM FOR D-SPACINGS SCANS (ANGSTROMS)",
      cut70("Enter maximum value of range for calculation of D-spacing scans (Angstroms)"), true, 1.0f, 10000.0f,
      a.maximum_d);
  const std::size_t geometry =
      items.add_logical("GEOMETRY COR.", "GEOMETRICAL CORRECTION TO INTENSITIES",
                        "Enter \"YES\" if scan intensities are corrected for geometry", a.geometry);
  const std::size_t parallax = items.add_logical(
      "CORRECT PARALLAX", "CORRECT PARALLAX EFFECT ON ANGULAR POSITION",
      cut70("Enter \"YES\" to correct the effect of parallax on angular position"), a.parallax);
  for (std::size_t k = 0; k < static_cast<std::size_t>(items.num_items); ++k) items.ranges[k] = true;

  int32_t result = GS_FORM_OK;
  GS_FORM(kFormTitle, form_info(), items, result, status);
  // A cancelled form and a bad status both give false and leave the answers untouched; the caller
  // tells the two apart by the status.
  if (status != STATUS_GOOD || result != GS_FORM_OK) return false;
  a.start_degrees = items.real_values[start];
  a.end_degrees = items.real_values[end];
  a.inner_pixels = items.real_values[inner];
  a.outer_pixels = items.real_values[outer];
  a.scan_type = items.int_values[scan];
  a.one_degree = items.log_values[one];
  a.azimuth_bins = items.int_values[azimuth];
  a.radial_bins = items.int_values[radial];
  a.conserve = items.log_values[conserve];
  a.polarisation = items.log_values[polarisation];
  a.factor = items.real_values[factor];
  a.maximum_d = items.real_values[maximum_d];
  a.geometry = items.log_values[geometry];
  a.parallax = items.log_values[parallax];
  return true;
}

}  // namespace

namespace talvo {

bool cake_transform_dialogue(const cake_dialogue_style& style, CAKE_TRANSFORM_SETTINGS& kept,
                             EXPERIMENT_RECORD& experiment, const IMAGE_RECORD& memory, int32_t& lorentz_type,
                             CAKE_REGION& region, float& start, float& end, int32_t& not_done, int32_t& status) {
  int return_code = 0;
  // The keys are read before the bins are proposed because CAKE_DEFAULT_1_DEGREE decides whether
  // the azimuth bins are worked out anew.
  IO_INQ_IKEYVALUE("SCAN_TYPE", kept.scan_type, return_code, status);
  IO_INQ_RKEYVALUE("MAXIMUM_D", kept.maximum_d, return_code, status);
  IO_INQ_LKEYVALUE("CAKE_DEFAULT_1_DEGREE", kept.one_degree, return_code, status);

  // The proposals work on the region taken once round the circle.
  {
    // Local copies are shifted here, so the region still reaches the form with the caller's
    // angles.
    float first = region.start_azimuth;
    if (first < -REBIN_PI)
      first += REBIN_TWO_PI;
    else if (first > REBIN_PI)
      first -= REBIN_TWO_PI;
    // The end must lie anticlockwise of the start: from 170 to -170 degrees the end becomes 190, a
    // span of 20 degrees instead of -340.
    float last = region.end_azimuth;
    if (last < first) last += REBIN_TWO_PI;
    // Without the one-degree option, the number of azimuth bins from the previous call stands.
    // This test needs first_call as it was on entry, so it has to come before the flag is cleared
    // below.
    if (kept.one_degree || kept.first_call) kept.azimuth_bins = cake_one_degree_bins(first, last);
  }
  if (kept.first_call) {
    const float pixel =
        style.x_pixel_only ? experiment.x_pixel_size : std::min(experiment.x_pixel_size, experiment.y_pixel_size);
    // One radial bin for each pixel of the radial range: limits of 0 and 0.1 m with pixels of
    // 0.0001 m propose 1000 bins. A pixel size of zero or less would spoil the division and gives
    // 1 bin.
    kept.radial_bins =
        pixel > 0.0f ? std::max(1, talvo::real_to_nearest_int((region.outer_limit - region.inner_limit) / pixel)) : 1;
    // The flag is cleared before either form is shown, so the proposal of radial bins is made once
    // even when the user then cancels.
    kept.first_call = false;
  }

  // The geometry form can change the pixel sizes in the record, so it has to run before the radial
  // limits are turned into pixels below.
  TVO_GUI_EXPERIMENT(style.azimuth_pixels, experiment, status);
  // A user escape counts as a cancel and leaves the status good; another bad status is passed on
  // to the caller. Both set not_done to -1.
  if (status != STATUS_GOOD) {
    if (status == STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
    not_done = -1;
    return false;
  }

  cake_answers a;
  if (lorentz_type == 0) {
    a.geometry = false;
  } else if (lorentz_type == 1) {
    a.geometry = true;
  } else {
    // After this message the form still opens with its default of geometry on, and confirming it
    // unchanged sets the Lorentz type to 1.
    IO_WRITE("PANIC: The type of Lorentz/geometrical correction is unknown", status);
  }
  // The 1.0 keeps the two divisions below away from a pixel size of zero.
  const float x_pixel = experiment.x_pixel_size > 0.0f ? experiment.x_pixel_size : 1.0f;
  a.start_degrees = region.start_azimuth * 180.0f / REBIN_PI;
  a.end_degrees = region.end_azimuth * 180.0f / REBIN_PI;
  a.inner_pixels = region.inner_limit / x_pixel;
  a.outer_pixels = region.outer_limit / x_pixel;
  a.scan_type = kept.scan_type;
  a.one_degree = kept.one_degree;
  // The cake is built in the memory's arrays.
  int32_t most_radial = memory.dim.x;
  // Azimuth runs along Y and the radial direction along X, so the rows bound the azimuth bins and
  // the columns bound the radial bins.
  int32_t most_azimuth = memory.dim.y;
  // A bound of 0 in the style means no further limit. With 2048 columns and a style bound of 1000,
  // at most 1000 radial bins are offered.
  if (style.most_radial_bins > 0) most_radial = std::min(most_radial, style.most_radial_bins);
  if (style.most_azimuth_bins > 0) most_azimuth = std::min(most_azimuth, style.most_azimuth_bins);
  // The form accepts counts from 1 upwards, so its upper limit must not fall below 1 even when the
  // memory record has no size.
  most_radial = std::max(1, most_radial);
  most_azimuth = std::max(1, most_azimuth);
  // The clamped counts go into the answers alone; the kept ones change when the form is confirmed,
  // so a cancel in a small memory image does not reduce them.
  a.azimuth_bins = std::max(1, std::min(kept.azimuth_bins, most_azimuth));
  a.radial_bins = std::max(1, std::min(kept.radial_bins, most_radial));
  a.conserve = kept.conserve_intensity;
  // The polarisation switch and factor belong to the experiment record, not to the kept settings,
  // and are written back there.
  a.polarisation = experiment.correct_polarisation;
  a.factor = experiment.polarisation;
  a.maximum_d = kept.maximum_d;
  a.parallax = kept.parallax;

  // The answers are not reset between passes, so after the warning about the limits the form comes
  // back with what the user just entered.
  for (;;) {
    if (!cake_form(a, most_radial, most_azimuth, status)) {
      // After an escape the status is good again, so the next line marks it as cancelled; with
      // another bad status not_done stays as it was. A cancel on a later pass does not undo the
      // region, settings and keys stored by the pass before.
      if (status == STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
      if (status == STATUS_GOOD) not_done = -1;
      return false;
    }
    region.start_azimuth = a.start_degrees * REBIN_PI / 180.0f;
    region.end_azimuth = a.end_degrees * REBIN_PI / 180.0f;
    // Both limits are in pixels of the X size, whatever the direction.
    region.inner_limit = a.inner_pixels * experiment.x_pixel_size;
    region.outer_limit = a.outer_pixels * experiment.x_pixel_size;
    kept.scan_type = a.scan_type;
    kept.one_degree = a.one_degree;
    kept.azimuth_bins = a.azimuth_bins;
    kept.radial_bins = a.radial_bins;
    kept.conserve_intensity = a.conserve;
    kept.parallax = a.parallax;
    kept.maximum_d = a.maximum_d;
    experiment.correct_polarisation = a.polarisation;
    experiment.polarisation = a.factor;

    // The transform works on -pi <= start <= pi and 0 <= end - start <= 2 pi;
    // the caller keeps the angles as they were entered.
    start = region.start_azimuth;
    while (start > REBIN_PI) start -= REBIN_TWO_PI;
    while (start < -REBIN_PI) start += REBIN_TWO_PI;
    // The end is moved after the start because its range is relative to it. Entered as 200 and 210
    // degrees, the start becomes -160 and the end, now 370 degrees ahead, comes down to -150,
    // which restores the span of 10.
    end = region.end_azimuth;
    while (end - start < 0.0f) end += REBIN_TWO_PI;
    while (end - start > REBIN_TWO_PI) end -= REBIN_TWO_PI;
    // Equal angles are a full turn, as the proposed number of bins says; a
    // region of no width would divide by an azimuth bin width of zero.
    if (!(end > start)) end = start + REBIN_TWO_PI;

    // Cleared so that a code left by the reads at the top cannot reach not_done.
    return_code = 0;
    IO_SET_IKEYVALUE("SCAN_TYPE", kept.scan_type, return_code, status);
    IO_SET_RKEYVALUE("MAXIMUM_D", kept.maximum_d, return_code, status);
    IO_SET_LKEYVALUE("CAKE_DEFAULT_1_DEGREE", kept.one_degree, return_code, status);
    not_done = return_code;
    // The inverse of the choice made before the form: geometry on is type 1, off is type 0.
    lorentz_type = a.geometry ? 1 : 0;

    // Equal limits are refused as well, since they would leave radial bins of no width. With good
    // limits the answer can still be false, when one of the stores has spoilt the status.
    if (region.outer_limit > region.inner_limit) return status == STATUS_GOOD;
    GS_FWARNING(1, 1, {"! OUTER LIMIT MUST BE GREATER THAN INNER LIMIT !"}, status);
    if (status != STATUS_GOOD) return false;
  }
}

bool cake_transform_prepare(const cake_dialogue_style& style, CAKE_TRANSFORM_SETTINGS& kept,
                            EXPERIMENT_RECORD& experiment, const IMAGE_RECORD& memory, int32_t& lorentz_type,
                            float& start_azimuth, float& end_azimuth, float& inner_limit, float& outer_limit,
                            float& start, float& end, std::vector<float>& work, int32_t& not_done,
                            std::string_view position, int32_t& status) {
  // The four limits are packed into a region for the dialogue and copied back before its answer is
  // tested, so the caller sees them even after a cancel.
  CAKE_REGION region{start_azimuth, end_azimuth, inner_limit, outer_limit};
  const bool go =
      cake_transform_dialogue(style, kept, experiment, memory, lorentz_type, region, start, end, not_done, status);
  start_azimuth = region.start_azimuth;
  end_azimuth = region.end_azimuth;
  inner_limit = region.inner_limit;
  outer_limit = region.outer_limit;
  if (!go) return false;

  // The prompt is drawn and the window updated before the caller starts the calculation, so that
  // the user sees it during the wait.
  GS_FPROMPT(2, 2, {"WORKING: CALCULATING TRANSFORM", "NOTE: ORIGINAL DATA STORED IN THE MEMORY"}, status);
  GS_UPDATE(status);

  try {
    // Both counts are widened before they are multiplied, as the product can exceed 32 bits: 50000
    // by 50000 bins make 2500000000 elements, above the int32_t limit of 2147483647.
    work.assign(static_cast<std::size_t>(kept.radial_bins) * static_cast<std::size_t>(kept.azimuth_bins), 0.0f);
  } catch (const std::bad_alloc&) {
    status_fail(status, TVO_BASE + 1002, position);
    return false;
  }
  return true;
}

// Writes into the cake record in place. The angles and widths arrive in radians and the inner
// limit in metres; for q and d-spacing the lower edge and width must already be in the units of
// the axis label.
void cake_fill_axes(int32_t scan_type, int32_t radial_bins, int32_t azimuth_bins, float start, float inner,
                    float lower_edge, float width, float azimuth_width, const std::string& image_title,
                    IMAGE_RECORD& cake) {
  // The suffixes, labels and kinds are indexed by the scan type, so the three tables must keep the
  // order of the SCAN_ constants: radial, 2-theta, q, d-spacing.
  static const char* const kSuffix[] = {": Azimuth/Radial Distance", ": Azimuth/2-theta", ": Q-Space Scan",
                                        ": D-Spacings Scan"};
  static const char* const kLabel[] = {"Radial Distance (mm)", "2-Theta Angle (Degrees)", "Q (Inverse Nanometres)",
                                       "D-spacing (Angstroms)"};
  static const int32_t kKind[] = {1, 2, 5, 6};
  // Bins beyond the end of the axis array get no value, which keeps the write inside it.
  const int32_t ny = std::min<int32_t>(azimuth_bins, static_cast<int32_t>(cake.YAXIS.size()));
  // The values are bin centres, hence the half: with a start of -180 degrees and bins of 1 degree,
  // the first row is at -179.5.
  for (int32_t i = 1; i <= ny; ++i)
    cake.YAXIS[static_cast<std::size_t>(i - 1)] =
        ((static_cast<float>(i) - 0.5f) * azimuth_width + start) * 180.0f / REBIN_PI;
  const int32_t nx = std::min<int32_t>(radial_bins, static_cast<int32_t>(cake.XAXIS.size()));
  // The radial scan counts from the inner limit and the others from the lower edge. With an inner
  // limit of 0.01 m and a width of 0.0001 m, the first column is at 10.05 mm.
  for (int32_t i = 1; i <= nx; ++i) {
    const float centre = static_cast<float>(i) - 0.5f;
    float value;
    if (scan_type == SCAN_RADIAL)
      value = (inner + centre * width) * 1000.0f;
    else if (scan_type == SCAN_2THETA)
      value = (lower_edge + centre * width) * 180.0f / REBIN_PI;
    else
      value = lower_edge + centre * width;
    cake.XAXIS[static_cast<std::size_t>(i - 1)] = value;
  }
  // Guards the table look-ups below. For a scan type outside the range the axis values are
  // written, but title, labels and kind stay as they were.
  if (scan_type < SCAN_RADIAL || scan_type > SCAN_D) return;
  std::string title = std::string(trim_blanks(image_title)) + kSuffix[scan_type];
  // The cut comes after the suffix is added, so a long image title can lose part or the whole of
  // the suffix.
  if (title.size() > IMAGE_TEXT_LENGTH) title.resize(IMAGE_TEXT_LENGTH);
  cake.title = title;
  cake.x_axis_label = kLabel[scan_type];
  cake.y_axis_label = "Azimuth (Degrees)";
  cake.image_type = kKind[scan_type];
}

}  // namespace talvo
