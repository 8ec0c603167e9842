/*
 * Runs the interactive refinement of beam centre, detector tilt and, on request, sample distance
 * from clicked powder rings. TVO_TILTCENTRE gathers the settings, takes the first ring and the
 * search half-width from TVO_INP_ELLIPSE and further ring radii from TVO_INPRADIA, then has
 * coordinates searched around those radii. The coordinates go into the shared ring store, which
 * must be filled before the cone fit runs. Radii and fitted centres are in metres and angles in
 * radians, while the experiment record holds the beam centre in pixels, so conversions happen
 * wherever the two meet.
 */
#include "calibration/calibrant/tilt_command.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calibration/beam_centre/beam_centre_menu.h"
#include "calibration/calibration_state.h"
#include "calibration/beam_centre/circle_fit.h"
#include "calibration/calibrant/cone_geometry.h"
#include "calibration/calibrant/powder_fit.h"
#include "calibration/beam_centre/ring_display.h"
#include "calibration/beam_centre/ring_search.h"
#include "calibration/beam_centre/ring_store.h"
#include "calibration/calibrant/tilt_help_text.h"
#include "calibration/calibrant/tilt_info.h"
#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "records/experiment_prompts.h"

using namespace talvo;

namespace {

constexpr const char* kTiltCommandPosition = "Subroutine TVO_TILTCENTRE V0.28";
constexpr const char* kTiltEllipsePosition = "Subroutine TVO_INP_ELLIPSE V0.15";
constexpr const char* kRadiaPosition = "Subroutine TVO_INPRADIA V0.9";
// Bounds only the starting tilt computed in start_tilt; no limit is applied here to the tilt that
// the fit returns.
constexpr float kTiltLimit = 0.17453292f;  // 10 degrees
const std::vector<std::string> kYesNo = {"Enter \"YES\" or \"NO\""};

// The settings form; false when it was cancelled.
bool tilt_settings_form(CALIBRANT_SETTINGS& s, int32_t& status) {
  // The database values are read first so that they appear as the form's defaults. The codes
  // returned in rc are not examined; only status decides how the function ends.
  int rc = 0;
  IO_INQ_IKEYVALUE("CALI_NUMBER_SECTIONS", s.sections, rc, status);
  IO_INQ_LKEYVALUE("CALI_REJECT_OUTLIERS", s.reject_outliers, rc, status);
  IO_INQ_RKEYVALUE("CALI_REJECT_LIMIT", s.reject_limit, rc, status);
  IO_INQ_LKEYVALUE("CALI_FULL_INFO", s.full_info, rc, status);
  IO_INQ_LKEYVALUE("CALI_REFINE_BEAM", s.refine_beam, rc, status);
  IO_INQ_LKEYVALUE("CALI_REFINE_TILT", s.refine_tilt, rc, status);

  GS_FORM_ITEMS items(11);
  // Each add call returns the index of its item, and the value is read back with that index from
  // the array of the matching type (int_values, log_values or real_values). An index used with
  // another type's array would pick the wrong entry.
  const std::size_t sections = items.add_integer(
      "ANGULAR SECTIONS", "NUMBER OF AZIMUTHAL SECTIONS",
      "Enter number of azimuthal divisions to find average ring positions", true, 10, 360, s.sections);
  const std::size_t reject = items.add_logical(
      "REJECT OUTLIERS", "REJECT OUT-LYING POSITIONS AND RE-REFINE",
      "Enter \"YES\" to reject badly fittingpositions and re-fit without them", s.reject_outliers);
  const std::size_t limit = items.add_real("REJECT LIMIT", "REJECT LIMIT FROM IDEAL (STANDARD DEVIATIONS)",
                                           "Enter number of standard deviations from ideal before rejection", true,
                                           2.0f, 100.0f, s.reject_limit);
  const std::size_t full = items.add_logical(
      "FULL INFO", "OUTPUT FULL INFORMATION",
      "Enter \"YES\" to output full diagnostics information in terminal window", s.full_info);
  const std::size_t beam = items.add_logical("REFINE BEAM", "FIND BEST FIT BEAM CENTRE",
                                             "Enter \"YES\" to refine beam centre position", s.refine_beam);
  const std::size_t tilt = items.add_logical("REFINE TILT", "FIND BEST DETECTOR TILT ANGLES",
                                             "Enter \"YES\" to refine angle of detector tilt", s.refine_tilt);
  int32_t result = GS_FORM_OK;
  GS_FORM({"TILT / BEAM CENTRE REFINEMENT", "(FITTING TO POWDER RINGS)"}, tilt_form_help(), items, result, status);
  // The form's values are copied and written to the database only after it was accepted. On a
  // cancelled form status can still be good, which is how the caller tells a cancel from an error.
  if (status != STATUS_GOOD || result != GS_FORM_OK) return false;
  s.sections = items.int_values[sections];
  s.reject_outliers = items.log_values[reject];
  s.reject_limit = items.real_values[limit];
  s.full_info = items.log_values[full];
  s.refine_beam = items.log_values[beam];
  s.refine_tilt = items.log_values[tilt];
  IO_SET_IKEYVALUE("CALI_NUMBER_SECTIONS", s.sections, rc, status);
  IO_SET_LKEYVALUE("CALI_REJECT_OUTLIERS", s.reject_outliers, rc, status);
  IO_SET_RKEYVALUE("CALI_REJECT_LIMIT", s.reject_limit, rc, status);
  IO_SET_LKEYVALUE("CALI_FULL_INFO", s.full_info, rc, status);
  IO_SET_LKEYVALUE("CALI_REFINE_BEAM", s.refine_beam, rc, status);
  IO_SET_LKEYVALUE("CALI_REFINE_TILT", s.refine_tilt, rc, status);
  return status == STATUS_GOOD;
}

// The settings asked at the terminal.
void terminal_settings(EXPERIMENT_RECORD& e, CALIBRANT_SETTINGS& s, int32_t& status) {
  IO_WRITE(" ", status);
  IO_WRITE("WARNING: This is a development routine, user prompts are likely to change", status);
  IO_WRITE(" ", status);
  TVO_INP_SAMPLEDISTANCE(false, e.sample_distance, status);
  if (status != STATUS_GOOD) return;
  // The flag is set only once the prompt has ended with a good status, so an escaped prompt does
  // not mark the distance as defined. The pixel sizes below follow the same rule.
  e.distance_defined = true;
  TVO_INP_PIXELSIZES(false, e.x_pixel_size, e.y_pixel_size, status);
  if (status != STATUS_GOOD) return;
  e.pixel_sizes_defined = true;
  IO_INPI(true, 10, 360, true, "NUMBER OF ANGULAR SECTIONS", 5,
          {"The powder ring is divided into a number of equal angle sections for",
           "calculating the radial centre of each section. From the radial centre",
           "and the average angle two cartesian coordinates are calculated. These",
           "coordinates are used to fit optimum beam centre and detector plane tilt",
           "angles. Enter required number of sections for calculations."},
          1, {"Enter an integer within the given range"}, s.sections, status);
  IO_INPL(false, false, false, true, "REJECT OUTLYING COORDINATES", 5,
          {"Outlying coordinate positions which are more than an input number of",
           "standard deviations radially from the fitted ring positions may be",
           "rejected from the coordinate lists. The beam centre/tilt can then be",
           "re-fitted without these coordinates. If erroneous coordinate positions",
           "are infuencing the fit, this option may allow them to be removed."},
          1, kYesNo, s.reject_outliers, status);
  // The limit is asked for only when rejection is switched on; otherwise the value already held in
  // the settings stays as it is.
  if (s.reject_outliers)
    IO_INPR(true, 1.0f, 10.0f, true, "REJECT LIMIT (NUMBER OF STANDARD DEVIATIONS)", 4,
            {"Enter the limit of number of standard deviations after which coordinate",
             "positions are to be rejected from the coordinate lists. A three sigma",
             "limit should be reasonable for less than about 200 coordinates (assuming",
             "they are normally distributed.)"},
            1, {"Enter a real value within the given range"}, s.reject_limit, status);
  IO_INPL(false, false, false, true, "FULL ALGORITHM INFORMATION", 1,
          {"YES: if you want step by step diagnostics information"}, 1, kYesNo, s.full_info, status);
  IO_WRITE("INFO: Control passed to graphics window", status);
}

// The refinement switches asked at the terminal once the rings are known.
void terminal_switches(CALIBRANT_SETTINGS& s, bool& refine_distance, int32_t& status) {
  // The ring clicks were made in the graphics window, so the user is told there to go back to the
  // terminal, and the display is updated before the first question waits for an answer.
  GS_FPROMPT(1, 1, {"CONTROL RETURNED TO TERMINAL WINDOW"}, status);
  GS_UPDATE(status);
  IO_INPL(false, false, false, true, "REFINE BEAM CENTRE", 6,
          {"The entered beam centre position may be kept fixed or may be refined",
           "along with the tilt and powder ring opening angles. If the beam centre",
           "is well known e.g. by using a semi-transparant beam-stop then it is",
           "probably better not to refine the position.",
           "   Enter \"YES\" for the beam centre position to be refined, and \"NO\" if",
           "the present values are to be kept fixed."},
          1, kYesNo, s.refine_beam, status);
  IO_INPL(false, false, false, true, "REFINE DETECTOR TILT", 5,
          {"The non-orthogonality of the detector plane to the beam may be",
           "refined using the shape of the powder rings. If you want to",
           "refine this non-orthogonality or \"detector tilt\" angles, enter \"YES\".",
           "Entering \"NO\" uses the existing tilt angles as constant in any", "refinement of the beam centre."},
          1, kYesNo, s.refine_tilt, status);
  IO_INPL(false, false, false, true, "REFINE SAMPLE DISTANCE", 4,
          {"Enter \"YES\" to refine the sample to detector distance. Normally it is",
           "probably best initially to keep this fixed, so answer \"NO\". Having",
           "refined all other parameters, on a second iteration the distance can",
           "also be simultaneously refined."},
          1, kYesNo, refine_distance, status);
}

// One solution of the cone fit.
struct Solution {
  // The centre is in metres, not pixels; it is divided by the pixel sizes only when the chosen
  // solution is stored in the record.
  float x = 0.0f;
  float y = 0.0f;
  // One cone angle in radians per ring, in the order of the radii. start_values sets the length,
  // and the fit then works on the raw array, so it must hold num_rings elements by then.
  std::vector<float> cones;
  float rotation = 0.0f;
  float tilt = 0.0f;
  // Radial error of one coordinate in metres, filled in by the fit and compared to propose one of
  // two solutions.
  float error = 0.0f;
};

// Estimates the tilt from the flattening of the first ring, taking radius2 / radius1 as the cosine
// of the tilt. A ratio of 0.995 gives about 0.1 rad, while 0.9 gives 0.451 and is cut to the 10
// degree limit. If radius2 is the larger, the ratio is clamped to 1 and the tilt is 0; two zero
// radii give a value that is not a number, which also becomes 0. The result is never negative, so
// the caller supplies the sign.
float start_tilt(float radius1, float radius2) {
  const float ratio = std::clamp(radius2 / radius1, -1.0f, 1.0f);
  const float t = std::acos(ratio);
  return std::isfinite(t) ? std::clamp(t, -kTiltLimit, kTiltLimit) : 0.0f;
}

// Starting values from the record and the first ring.
void start_values(const EXPERIMENT_RECORD& e, const std::vector<float>& radii, bool refine_beam, bool refine_tilt,
                  float radius1, float radius2, float angle, float tilt_sign, Solution& s) {
  s.cones.assign(radii.size(), 0.0f);
  // Each cone starts at the angle its radius subtends at the sample with the tilt neglected: 0.05
  // m at a distance of 0.2 m gives about 0.245 rad.
  for (std::size_t k = 0; k < radii.size(); ++k) s.cones[k] = std::atan2(radii[k], e.sample_distance);
  // A refined tilt starts from the axis angle and flattening of the first ring. Otherwise the
  // record's angles are used, which the fit is then told to keep fixed.
  if (refine_tilt) {
    s.rotation = angle;
    s.tilt = tilt_sign * start_tilt(radius1, radius2);
  } else {
    s.rotation = e.tilt_plane_rotation;
    s.tilt = e.tilt_angle;
  }
  s.x = e.x_beam * e.x_pixel_size;
  s.y = e.y_beam * e.y_pixel_size;
  // Moves the starting centre back along the rotation direction by twice the difference of the
  // radii. With radii of 0.0502 and 0.0500 m and rotation 0, x drops by 0.0004 m and y stays. For
  // a circular ring the difference is zero and nothing moves.
  if (refine_beam) {
    s.x -= 2.0f * (radius1 - radius2) * std::cos(s.rotation);
    s.y -= 2.0f * (radius1 - radius2) * std::sin(s.rotation);
  }
}

}  // namespace

void TVO_INP_ELLIPSE(bool full_info, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, bool& cancelled,
                     float& radius1, float& radius2, float& angle, float& half_width, int32_t& status) {
  if (status_bad_on_entry(status, kTiltEllipsePosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kTiltEllipsePosition);
  GS_MPLOT(data, status);
  cancelled = false;
  int32_t method = BEAM_NO_CHANGE;
  float error = 0.0f;
  // The menu works on the experiment record itself, so the beam centre used below is the one it
  // leaves there. The method it returns tells whether the radii and the angle came from a fitted
  // ring or still have to be found.
  TVO_BEAMCENTRE(true, data, full_info, method, experiment, radius1, radius2, angle, error, status);
  if (status != STATUS_GOOD || method == BEAM_GAUSSIAN_FAILED) {
    cancelled = true;
    return;
  }
  if (method == BEAM_NO_CHANGE || method == BEAM_KEYBOARD) GS_MPLOT(data, status);
  const float px = experiment.x_pixel_size;
  const float py = experiment.y_pixel_size;
  // Each axis is scaled by its own pixel size before the two are combined, so pixels need not be
  // square. With pixels of 0.0001 by 0.0002 m, a click 30 columns and 20 rows from the centre lies
  // 0.003 and 0.004 m away, which makes 0.005 m.
  auto distance = [&](float x, float y) {
    const float dx = (x - experiment.x_beam) * px;
    const float dy = (y - experiment.y_beam) * py;
    return std::sqrt(dx * dx + dy * dy);
  };
  std::vector<float> cx(1, 0.0f);
  std::vector<float> cy(1, 0.0f);
  int32_t count = 0;
  // A circle fit supplies only radius1, so it is completed to an ellipse with equal radii and
  // angle 0, from which start_tilt gives a zero tilt. An ellipse fit already has both radii and
  // the angle and skips both branches.
  if (method == BEAM_CIRCLE) {
    radius2 = radius1;
    angle = 0.0f;
  } else if (method != BEAM_ELLIPSE) {
    // The projection's centre gives no ring either: the ring is clicked.
    GS_INPS_FCOORDINATES(true, data, "CLICK ON POWDER RING TO FIT", 2,
                         {"Click on initial powder ring to be used for", "determining the tilt/ beam centre."}, false,
                         1, count, cx, cy, status);
    if (status != STATUS_GOOD) return;
    if (count < 1) {
      cancelled = true;
      return;
    }
    // The clicked ring is taken as a circle about the current beam centre, so one click is enough.
    // Its true shape is found later from the searched coordinates.
    radius1 = radius2 = distance(cx[0], cy[0]);
    angle = 0.0f;
  }
  // The chosen ring is drawn before the next question so that the user can see the curve from
  // which the search limit is measured.
  TVO_ELLIPSE(px, py, experiment.x_beam * px, experiment.y_beam * py, radius1, radius2, angle, 3, status);
  count = 0;
  GS_INPS_FCOORDINATES(true, data, "CLICK ON RING PROFILE SEARCH LIMIT", 11,
                       {"Click on a coordinate to define one side of",
                        "theprofile search limit. The search limit will",
                        "be symmetric either side of ring positions.",
                        "Ideally the whole of the choosen powder rings",
                        "should lie within the search annuli. Similarly",
                        "other rings should not enter the search region.",
                        "However a double ring which lies completely",
                        "within the search region may be fitted",
                        "successfully provided that the intensities of",
                        "the two components are constant around the",
                        "azimuth or vary together."},
                       false, 1, count, cx, cy, status);
  if (status != STATUS_GOOD) return;
  if (count < 1) {
    cancelled = true;
    return;
  }
  // A click inside the ring counts the same as one outside: with radius1 = 0.050 m, clicks at
  // 0.047 or 0.053 m both give 0.003 m. The distance is compared with radius1 at whatever azimuth
  // the click lies, also for an ellipse.
  half_width = std::fabs(distance(cx[0], cy[0]) - radius1);
  if (full_info) {
    IO_WRITE(" ", status);
    IO_WRITE("INFO: The search distance either side of the powder rings (mm) = " + format_f(half_width * 1000.0f, 7, 3),
             status);
    IO_WRITE("INFO: The search distance either side of the powder rings (X-pixels) = " +
                 format_f(half_width / px, 7, 2),
             status);
  }
}

void TVO_INPRADIA(IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, bool full_info, float radius1,
                  float radius2, float angle, float half_width, int32_t max_rings, int32_t& num_rings, float* radii,
                  int32_t& status) {
  if (status_bad_on_entry(status, kRadiaPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (max_rings < 1) return status_fail(status, TVO_BASE + 1, kRadiaPosition);
  // Written as a negated comparison so that a radius that is not a number is refused along with
  // zero and negative ones.
  if (!(radius1 > 0.0f)) return status_fail(status, TVO_BASE + 21, kRadiaPosition);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kRadiaPosition);
  const float px = experiment.x_pixel_size;
  const float py = experiment.y_pixel_size;
  const float bx = experiment.x_beam * px;
  const float by = experiment.y_beam * py;
  TVO_ELLIPSE(px, py, bx, by, radius1, radius2, angle, 3, status);
  // These two curves show the edges of the search band, so that the user can pick further rings
  // whose own bands of the same half-width stay clear of neighbouring rings.
  TVO_ELLIPSE(px, py, bx, by, radius1 - half_width, radius2 - half_width, angle, 2, status);
  TVO_ELLIPSE(px, py, bx, by, radius1 + half_width, radius2 + half_width, angle, 2, status);
  // One slot of radii is kept for the first ring and at most 14 clicks are taken: max_rings = 10
  // allows 9 clicks, and 20 allows 14. With max_rings = 1 no click is asked for and count stays 0.
  const int32_t most = std::min(14, max_rings - 1);
  // The buffers hold at least one element even when no further ring can be taken.
  std::vector<float> cx(static_cast<std::size_t>(std::max(most, 1)), 0.0f);
  std::vector<float> cy(cx.size(), 0.0f);
  int32_t count = 0;
  if (most > 0) {
    GS_INPS_FCOORDINATES(true, data, "CLICK ON OTHER RINGS TO USE IN FITTING TILT", 4,
                         {"Click on any other rings to be used in fitting",
                          "the tilt / beam centre.  It is possible to",
                          "continue without further rings, but generally",
                          "it is better to use several rings."},
                         false, most, count, cx, cy, status);
    if (status != STATUS_GOOD) return;
  }
  // The first ring always takes element 0, so click k, counted from 1, is read from element k - 1
  // of the click arrays and stored in radii[k]. The caller's array must have room for max_rings
  // values.
  radii[0] = radius1;
  for (int32_t k = 1; k <= count; ++k) {
    const float dx = (cx[static_cast<std::size_t>(k - 1)] - experiment.x_beam) * px;
    const float dy = (cy[static_cast<std::size_t>(k - 1)] - experiment.y_beam) * py;
    radii[k] = std::sqrt(dx * dx + dy * dy);
  }
  num_rings = count + 1;
  if (full_info) {
    IO_WRITE(" ", status);
    for (int32_t n = 1; n <= num_rings; ++n)
      IO_WRITE("INFO: Radius of powder ring " + format_i(n, 2) + " (mm) = " + format_f(radii[n - 1] * 1000.0f, 10, 3),
               status);
    for (int32_t n = 1; n <= num_rings; ++n)
      IO_WRITE("INFO: Radius of powder ring " + format_i(n, 2) + " (X-pixels) = " + format_f(radii[n - 1] / px, 10, 3),
               status);
  }
}

void TVO_TILTCENTRE(bool gui, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, kTiltCommandPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kTiltCommandPosition);

  // A reference into the shared calibration state, so the answers given here are still there the
  // next time the command runs.
  CALIBRANT_SETTINGS& s = calibration_state().calibrant;
  // Kept apart from the other switches and not offered by the form: a form run uses the value
  // already held in the state, while a terminal run asks for it in terminal_switches.
  bool& refine_distance = calibration_state().tilt.refine_distance;
  if (gui) {
    TVO_GUI_EXPERIMENT(false, experiment, status);
    if (status == STATUS_USER_ESCAPE) {
      IO_STATUS_RESET(status);
      GS_MPLOT(data, status);
      return;
    }
    if (status != STATUS_GOOD) return;
    if (!tilt_settings_form(s, status)) {
      // A cancelled form only needs the image drawn again; an error status is passed on to the
      // caller untouched.
      if (status == STATUS_GOOD) GS_MPLOT(data, status);
      return;
    }
  } else {
    terminal_settings(experiment, s, status);
  }
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    return;
  }
  if (status != STATUS_GOOD) return;

  // The first ring and the further rings.
  bool cancelled = false;
  float radius1 = 0.0f;
  float radius2 = 0.0f;
  float angle = 0.0f;
  float w = 0.0f;
  TVO_INP_ELLIPSE(s.full_info, data, experiment, cancelled, radius1, radius2, angle, w, status);
  // Tested before status, because a cancel can come with a good status and the radii are then not
  // usable.
  if (cancelled) return;
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    return;
  }
  if (status != STATUS_GOOD) return;
  // Sized for the largest number of rings because TVO_INPRADIA writes through the bare pointer; it
  // is cut down to the rings really chosen before the starting values are made.
  std::vector<float> radii(RING_STORE_MAX_RINGS, 0.0f);
  int32_t num_rings = 0;
  TVO_INPRADIA(data, experiment, s.full_info, radius1, radius2, angle, w, RING_STORE_MAX_RINGS, num_rings,
               radii.data(), status);
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    return;
  }
  if (status != STATUS_GOOD) return;
  if (!gui) {
    terminal_switches(s, refine_distance, status);
    if (status != STATUS_GOOD) return;
  }
  // The cone angles are fitted in every run, but by themselves they do not count as something to
  // refine, so the command ends before any ring search.
  if (!s.refine_beam && !s.refine_tilt && !refine_distance) {
    IO_WRITE("WARNING: There is nothing left to refine !!!", status);
    if (gui) GS_FWARNING(1, 1, {"NOTHING LEFT TO REFINE !!!"}, status);
    return;
  }

  // The searches below write their coordinates into this store and the cone fit takes them from
  // there, which is why TVO_FITPOWDER is given no coordinate arrays.
  CALIBRATION_RING_COMMON& store = calibration_rings();
  const float px = experiment.x_pixel_size;
  const float py = experiment.y_pixel_size;
  // A first pass over ring 1 alone improves the centre before all rings are searched. The ellipse
  // fit also replaces radius1, radius2 and angle, so the starting tilt comes from the measured
  // ring rather than from the clicks. With a fixed beam centre the pass is skipped and the earlier
  // values are used.
  if (s.refine_beam) {
    TVO_FINDRINGS(false, data, experiment, RING_STORE_MAX_RINGS, 1, radii.data(), w, s.sections, false,
                  RING_STORE_MAX_COORDINATES, store.NUM_COORDINATES.data(), store.X_COORDINATES.data(),
                  store.Y_COORDINATES.data(), store.RING_INTENSITIES.data(), store.RING_AZIMUTHS.data(), status);
    if (status != STATUS_GOOD) return;
    if (s.full_info)
      IO_WRITE("INFO: Number of acceptable coordinates on first ring = " + format_i(store.NUM_COORDINATES[0], 3),
               status);
    TVO_TILTDISPLAY(px, py, RING_STORE_MAX_COORDINATES, RING_STORE_MAX_RINGS, 1, store.NUM_COORDINATES.data(),
                    store.X_COORDINATES.data(), store.Y_COORDINATES.data(), status);
    if (s.full_info) IO_WRITE("INFO: Fitting ellipse to centre of gravity coordinates", status);
    float xc = 0.0f;
    float yc = 0.0f;
    float error = 0.0f;
    TVO_LSQELLIPSE(RING_STORE_MAX_COORDINATES, store.NUM_COORDINATES[0], store.X_COORDINATES.data(),
                   store.Y_COORDINATES.data(), xc, yc, radius1, radius2, angle, error, status);
    if (status != STATUS_GOOD) return;
    if (s.full_info) TVO_TILTINFO(px, py, store.NUM_COORDINATES[0], xc, yc, radius1, radius2, angle, error, status);
    if (status != STATUS_GOOD) return;
    // The search below reads its centre from the record, so the ellipse centre must be converted
    // to pixels and put there first.
    experiment.x_beam = xc / px;
    experiment.y_beam = yc / py;
  }

  // Searches all chosen rings, the first one again, into the same arrays that the first pass used,
  // now about the centre held in the record.
  TVO_FINDRINGS(false, data, experiment, RING_STORE_MAX_RINGS, num_rings, radii.data(), w, s.sections, false,
                RING_STORE_MAX_COORDINATES, store.NUM_COORDINATES.data(), store.X_COORDINATES.data(),
                store.Y_COORDINATES.data(), store.RING_INTENSITIES.data(), store.RING_AZIMUTHS.data(), status);
  TVO_TILTDISPLAY(px, py, RING_STORE_MAX_COORDINATES, RING_STORE_MAX_RINGS, num_rings, store.NUM_COORDINATES.data(),
                  store.X_COORDINATES.data(), store.Y_COORDINATES.data(), status);
  if (status != STATUS_GOOD) return;
  // start_values makes one cone angle per element of radii, so the unused slots have to go before
  // it is called.
  radii.resize(static_cast<std::size_t>(num_rings));

  std::vector<Solution> solutions(1);
  start_values(experiment, radii, s.refine_beam, s.refine_tilt, radius1, radius2, angle, 1.0f, solutions[0]);
  // Used for each starting point. It reports failure through the captured status, so that must be
  // tested after every call, and it prints the result only when full information was asked for.
  auto fit = [&](Solution& sol, const char* heading) {
    if (s.full_info) {
      IO_WRITE(" ", status);
      IO_WRITE(heading, status);
    }
    TVO_FITPOWDER(s.full_info, RING_STORE_MAX_RINGS, num_rings, s.reject_outliers, s.reject_limit, s.refine_beam,
                  refine_distance, s.refine_tilt, experiment.sample_distance, sol.x, sol.y, sol.cones.data(),
                  sol.rotation, sol.tilt, sol.error, status);
    if (status != STATUS_GOOD) return;
    if (s.full_info) {
      IO_WRITE("INFO: Fit of powder ring to inclined detector", status);
      TVO_TILT2INFO(px, py, RING_STORE_MAX_RINGS, num_rings, sol.x, sol.y, sol.cones.data(), sol.rotation, sol.tilt,
                    sol.error, status);
    }
  };
  fit(solutions[0], "INFO: Fitting powder rings to centre of gravity coordinates");
  if (status != STATUS_GOOD) return;

  // Two solutions arise only when centre and tilt are both free, since a shift of the centre can
  // then make up for a tilt of the opposite sign. With either one held fixed a single fit is made.
  if (s.refine_beam && s.refine_tilt) {
    // Growing the vector may move the first solution in memory, so the solutions are addressed by
    // index and no reference is held across this line.
    solutions.emplace_back();
    // The tilt sign of -1 starts this fit on the other side of zero tilt, to lead it to the second
    // solution. For a circular first ring the starting tilt is 0 with either sign.
    start_values(experiment, radii, true, true, radius1, radius2, angle, -1.0f, solutions[1]);
    fit(solutions[1], "INFO: Alternative fit of powder rings to centre of gravity coordinates");
    if (status != STATUS_GOOD) return;
    IO_WRITE(" ", status);
    IO_WRITE("INFO: In the absence of any other information, there are two equally", status);
    IO_WRITE("      valid solutions to the tilt angle and beam centre which could", status);
    IO_WRITE("      have formed a powder ring on an inclined detector. Theoretically", status);
    IO_WRITE("      these should both give the same goodness of fit, so both solutions", status);
    IO_WRITE("      are output. If the position of the beam-stop is known, then the", status);
    IO_WRITE("      \"correct\" solution may be selected.", status);
    IO_WRITE(" ", status);
    IO_WRITE("INFO: SOLUTION 1", status);
  } else {
    IO_WRITE(" ", status);
    IO_WRITE("INFO: SOLUTION", status);
  }
  // Prints a solution whatever the full-information setting, because the user needs the figures to
  // choose between the two.
  auto show = [&](const Solution& sol) {
    TVO_TILT2INFO(px, py, RING_STORE_MAX_RINGS, num_rings, sol.x, sol.y, sol.cones.data(), sol.rotation, sol.tilt,
                  sol.error, status);
  };
  show(solutions[0]);
  int32_t chosen = 1;
  if (solutions.size() == 2) {
    IO_WRITE(" ", status);
    IO_WRITE("INFO: SOLUTION 2", status);
    show(solutions[1]);
    // The smaller error only sets the default answer; the user may still take the other one.
    // Errors of 0.00012 and 0.00011 m propose solution 2, and equal errors propose solution 1.
    chosen = solutions[0].error <= solutions[1].error ? 1 : 2;
    if (gui)
      GS_INPI(true, 1, 2, true, "WHICH SOLUTION (SEE TERMINAL WINDOW)", 1,
              {"Enter \"1\" or \"2\" to choose the solution to save"}, 1, {"You can only input \"1\" or \"2\""},
              chosen, status);
    else
      IO_INPI(true, 1, 2, true, "WHICH SOLUTION", 1, {"Enter \"1\" or \"2\" to chose the solution to save"}, 1,
              {"You can only input \"1\" or \"2\""}, chosen, status);
  }
  // An escape or error at the question ends the command before the chosen centre and tilt are
  // stored, with the status left for the caller.
  if (status != STATUS_GOOD) return;
  const Solution& sol = solutions[static_cast<std::size_t>(chosen - 1)];
  // A fit that left values that are not numbers is not stored.
  if (!std::isfinite(sol.x) || !std::isfinite(sol.y) || !std::isfinite(sol.rotation) || !std::isfinite(sol.tilt))
    return;
  // Back from metres to the record's pixels, each axis by its own size: 0.1024 m with pixels of
  // 0.0001 m gives 1024. The two angles below stay in radians.
  experiment.x_beam = sol.x / px;
  experiment.y_beam = sol.y / py;
  experiment.tilt_plane_rotation = sol.rotation;
  experiment.tilt_angle = sol.tilt;
}
