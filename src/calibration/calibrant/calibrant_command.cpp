/*
 * Leads the user from the choice of a calibrant to a refined detector geometry. The d-spacings
 * come from a built-in table or from the user, the settings form gives starting values and
 * switches, and clicks on one ring give the starting shape; these are gathered into a
 * CalibrantInput and handed to calibrant_refinement. That routine reports through WindowDisplay,
 * which draws over the image and writes to the terminal. The settings live in the shared
 * calibration state and the ring coordinates in the shared ring store, so both outlast one call.
 */
#include "calibration/calibrant/calibrant_command.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calibration/calibrant/calibrant_dspacings.h"
#include "calibration/calibrant/calibrant_refinement.h"
#include "calibration/calibration_state.h"
#include "calibration/calibrant/cone_geometry.h"
#include "calibration/integration/integration_detector_form.h"
#include "calibration/beam_centre/ring_display.h"
#include "calibration/beam_centre/ring_store.h"
#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"

using namespace talvo;

namespace {

constexpr const char* kCalibrantCommandPosition = "Subroutine TVO_CALIBRANT V0.22";
// The room in the d-spacing array, also passed to the routines that fill or correct it, so array
// and limit stay in step.
constexpr int32_t kMaxDspacings = 50;
// Sizes both click arrays and is the limit given to the coordinate input; the three have to agree.
constexpr int32_t kCalibrantMaxClicks = 60;
constexpr int32_t kRingColour = 3;
constexpr int32_t kBandColour = 2;
constexpr float kDegrees = 180.0f / CAL_PI;

// The settings from the database, once a run.
void read_settings(CALIBRANT_SETTINGS& s, int32_t& status) {
  int rc = 0;
  IO_INQ_IKEYVALUE("CALI_NUMBER_SECTIONS", s.sections, rc, status);
  IO_INQ_LKEYVALUE("CALI_REJECT_OUTLIERS", s.reject_outliers, rc, status);
  IO_INQ_RKEYVALUE("CALI_REJECT_LIMIT", s.reject_limit, rc, status);
  IO_INQ_LKEYVALUE("CALI_FULL_INFO", s.full_info, rc, status);
  IO_INQ_LKEYVALUE("CALI_REFINE_BEAM", s.refine_beam, rc, status);
  IO_INQ_LKEYVALUE("CALI_REFINE_DISTANCE", s.refine_distance, rc, status);
  IO_INQ_LKEYVALUE("CALI_REFINE_WAVELENGTH", s.refine_wavelength, rc, status);
  IO_INQ_LKEYVALUE("CALI_REFINE_TILT", s.refine_tilt, rc, status);
  IO_INQ_LKEYVALUE("CALI_EXTRA_ITERATIONS", s.extra_iterations, rc, status);
  IO_INQ_LKEYVALUE("CORRECT_PARALLAX", s.parallax, rc, status);
  IO_INQ_LKEYVALUE("CALI_REFINE_POLARISATION", s.refine_polarisation, rc, status);
  // Set whatever the look-ups gave, so later calls work on the values held in the shared state and
  // do not read the database again.
  s.read = true;
}

// The keys must match those of read_settings, or a value would be lost between runs. The
// polarisation switch has no item in the form, so it is written back as it was read.
void write_settings(const CALIBRANT_SETTINGS& s, int32_t& status) {
  int rc = 0;
  IO_SET_IKEYVALUE("CALI_NUMBER_SECTIONS", s.sections, rc, status);
  IO_SET_LKEYVALUE("CALI_REJECT_OUTLIERS", s.reject_outliers, rc, status);
  IO_SET_RKEYVALUE("CALI_REJECT_LIMIT", s.reject_limit, rc, status);
  IO_SET_LKEYVALUE("CALI_FULL_INFO", s.full_info, rc, status);
  IO_SET_LKEYVALUE("CALI_REFINE_BEAM", s.refine_beam, rc, status);
  IO_SET_LKEYVALUE("CALI_REFINE_DISTANCE", s.refine_distance, rc, status);
  IO_SET_LKEYVALUE("CALI_REFINE_WAVELENGTH", s.refine_wavelength, rc, status);
  IO_SET_LKEYVALUE("CALI_REFINE_TILT", s.refine_tilt, rc, status);
  IO_SET_LKEYVALUE("CALI_EXTRA_ITERATIONS", s.extra_iterations, rc, status);
  IO_SET_LKEYVALUE("CORRECT_PARALLAX", s.parallax, rc, status);
  IO_SET_LKEYVALUE("CALI_REFINE_POLARISATION", s.refine_polarisation, rc, status);
}

// The form of starting values and switches; false when it was cancelled.
bool settings_form(EXPERIMENT_RECORD& e, CALIBRANT_SETTINGS& s, int32_t& status) {
  // The order of the add calls matters here: the loop over the ranges below goes by position and
  // counts on the first eight items being the distance to FULL INFO. A new item with a range has
  // to go before that point or have the loop changed.
  GS_FORM_ITEMS items(20);
  // The record holds metres and the form shows millimetres, so a distance of 0.1 is offered as
  // 100.
  const std::size_t distance =
      items.add_real("DISTANCE", "SAMPLE TO DETECTOR DISTANCE (MM) (STARTING)",
                     "Enter approximate sample to detector distance (mm)", true, 0.0f, 10000.0f,
                     e.sample_distance * 1000.0f);
  // Metres become Angstroms, so 1.0e-10 is offered as 1. The lower limit is above zero because the
  // wavelength is a divisor when the energy is written out.
  const std::size_t wavelength =
      items.add_real("WAVELENGTH", "WAVELENGTH (ANGSTROMS) (STARTING)",
                     "Enter approximate X-ray wavelength (Angstroms)", true, 1.0e-4f, 10000.0f, e.wavelength * 1.0e10f);
  // Both pixel sizes are kept in metres and offered in microns: 1.0e-4 appears as 100.
  const std::size_t x_pixel =
      items.add_real("X-PIXEL SIZE", "SIZE OF HORIZONTAL PIXELS (MICRONS)",
                     "Enter dimension of pixels horizontally, as displayed (mm)", true, 0.01f, 10000.0f,
                     e.x_pixel_size * 1.0e6f);
  const std::size_t y_pixel =
      items.add_real("Y-PIXEL SIZE", "SIZE OF VERTICAL PIXELS (MICRONS)",
                     "Enter dimension of pixels vertically, as displayed (mm)", true, 0.01f, 10000.0f,
                     e.y_pixel_size * 1.0e6f);
  const std::size_t sections =
      items.add_integer("ANGULAR SECTIONS", "NUMBER OF AZIMUTHAL SECTIONS",
                        "Enter number of azimuthal divisions to find average ring positions", true, 10, 360,
                        s.sections);
  const std::size_t reject = items.add_logical(
      "REJECT OUTLIERS", "REJECT OUT-LYING POSITIONS AND RE-REFINE",
      "Enter \"YES\" to reject badly fittingpositions and re-fit without them", s.reject_outliers);
  const std::size_t limit =
      items.add_real("REJECT LIMIT", "REJECT LIMIT FROM IDEAL (STANDARD DEVIATIONS)",
                     "Enter number of standard deviations from ideal before rejection", true, 2.0f, 100.0f,
                     s.reject_limit);
  const std::size_t full = items.add_logical(
      "FULL INFO", "OUTPUT FULL INFORMATION",
      "Enter \"YES\" to output full diagnostics information in terminal window", s.full_info);
  const std::size_t beam =
      items.add_logical("REFINE BEAM X/Y", "REFINE X/Y BEAM CENTRE", "Refine x/y beam centre", s.refine_beam);
  const std::size_t dist = items.add_logical("REFINE DISTANCE", "REFINE SAMPLE TO DETECTOR DISTANCE",
                                             "Refine sample to detector distance", s.refine_distance);
  const std::size_t wave = items.add_logical("REFINE WAVELENGTH", "REFINE X-RAY WAVELENGTH", "Refine x-ray wavelength",
                                             s.refine_wavelength);
  const std::size_t tilt = items.add_logical("REFINE TILT", "REFINE DETECTOR NON-ORTHOGONALITY",
                                             "Refine detector non-orthogonality", s.refine_tilt);
  const std::size_t extra = items.add_logical(
      "EXTRA ITERATIONS", "FIT INTERMEDIATE NUMBER OF RINGS",
      "Enter \"YES\" to add extra partialfitting iterations for difficult problems", s.extra_iterations);
  const std::size_t parallax = items.add_logical(
      "CORRECT PARALLAX", "CORRECT PARALLAX EFFECT ON ANGULAR POSITION",
      "Enter \"YES\" to account for the effect of parallax on angular position", s.parallax);
  // Only items 1 to 8 carry a range check.
  for (std::size_t i = 8; i < items.ranges.size(); ++i) items.ranges[i] = false;

  int32_t result = GS_FORM_OK;
  GS_FORM({"CALIBRANT PATTERN REFINEMENT", "OF DISTANCE WAVELENGTH ETC."},
          {"HELP TEXT TO BE ADDED WHEN OPTION COMPLETE", "(PRESENTLY UNDER DEVELOPMENT)"}, items, result, status);
  // Nothing has been copied yet, so a cancelled form leaves the record and the settings as they
  // were. The caller tells a cancel from a failure by the status.
  if (status != STATUS_GOOD || result != GS_FORM_OK) return false;
  // These divisions undo the factors used when the items were added; a change of unit has to be
  // made in both places.
  e.sample_distance = items.real_values[distance] / 1000.0f;
  e.wavelength = items.real_values[wavelength] / 1.0e10f;
  e.x_pixel_size = items.real_values[x_pixel] / 1.0e6f;
  e.y_pixel_size = items.real_values[y_pixel] / 1.0e6f;
  s.sections = items.int_values[sections];
  s.reject_outliers = items.log_values[reject];
  s.reject_limit = items.real_values[limit];
  s.full_info = items.log_values[full];
  s.refine_beam = items.log_values[beam];
  s.refine_distance = items.log_values[dist];
  s.refine_wavelength = items.log_values[wave];
  s.refine_tilt = items.log_values[tilt];
  s.extra_iterations = items.log_values[extra];
  s.parallax = items.log_values[parallax];
  // The settings are stored as soon as the form is confirmed, so they are kept even if the user
  // gives up at the clicks.
  write_settings(s, status);
  return status == STATUS_GOOD;
}

// The refined geometry as the record holds it.
void result_block(const EXPERIMENT_RECORD& e, bool energy, int32_t& status) {
  const float px = e.x_pixel_size;
  const float py = e.y_pixel_size;
  const double pixels[2] = {e.x_beam, e.y_beam};
  // Pixels times metres per pixel times 1000: a beam at pixel 1024 with pixels of 0.0001 m lies at
  // 102.4 mm.
  const double mm[2] = {e.x_beam * px * 1000.0, e.y_beam * py * 1000.0};
  IO_WRITE("INFO: Refined Beam centre = " + format_f(pixels[0], 12, 3) + format_f(pixels[1], 12, 3) + " (pixels)",
           status);
  IO_WRITE("INFO: Refined Beam centre = " + format_f(mm[0], 12, 3) + format_f(mm[1], 12, 3) + " (mm)", status);
  IO_WRITE("INFO: Refined sample to detector distance = " + format_f(e.sample_distance * 1000.0f, 12, 3) + " mm",
           status);
  IO_WRITE("INFO: Refined wavelength = " + format_f(e.wavelength * 1.0e10f, 12, 5) + " Angstroms", status);
  // The constant is the Planck constant times the speed of light in keV Angstroms, so a wavelength
  // of 1 Angstrom gives 12.39842 keV.
  if (energy)
    IO_WRITE("      Energy (keV) = " + format_f(12.398419f / (e.wavelength * 1.0e10f), 12, 5), status);
  IO_WRITE("INFO: Refined tilt plane rotation angle = " + format_f(e.tilt_plane_rotation * kDegrees, 12, 3) +
               " degrees",
           status);
  IO_WRITE("INFO: Refined tilt angle = " + format_f(e.tilt_angle * kDegrees, 12, 3) + " degrees", status);
  // The tilt is split into two components by the direction of its plane: a tilt of 0.4 degrees at
  // a rotation of 60 degrees gives 0.200 for X and 0.346 for Y.
  IO_WRITE("INFO: ROT X = " + format_f(std::cos(e.tilt_plane_rotation) * e.tilt_angle * kDegrees, 12, 3) +
               "   ROT Y = " + format_f(std::sin(e.tilt_plane_rotation) * e.tilt_angle * kDegrees, 12, 3) +
               " degrees",
           status);
}

// The coordinates are taken from the shared ring store and the record supplies the pixel sizes
// alone, so the store must hold the m rings before this is called. The two maxima tell the drawing
// routine how the store's arrays are laid out.
void mark_rings(const EXPERIMENT_RECORD& e, int32_t m, int32_t& status) {
  CALIBRATION_RING_COMMON& store = calibration_rings();
  TVO_TILTDISPLAY(e.x_pixel_size, e.y_pixel_size, RING_STORE_MAX_COORDINATES, RING_STORE_MAX_RINGS, m,
                  store.NUM_COORDINATES.data(), store.X_COORDINATES.data(), store.Y_COORDINATES.data(), status);
}

// The refinement shown over the image in the graphics window, with the
// fitted values written to the terminal.
class WindowDisplay : public CalibrantDisplay {
 public:
  explicit WindowDisplay(IMAGE_RECORD& data) : data_(data) {}

  // The number of clicks decides what is worth writing, as it decides which shape was fitted: a
  // circle below five clicks, an ellipse from five on. Lengths in the shape are metres, and radii
  // in pixels are counted in X pixels whatever the direction.
  void clicked_shape(const RingShape& shape, int32_t clicks, const EXPERIMENT_RECORD& e, int32_t& status) override {
    const float px = e.x_pixel_size;
    IO_WRITE("INFO: Best fit centre X / Y (mm) = " + format_g(shape.x_centre * 1000.0f, 14, 7) +
                 format_g(shape.y_centre * 1000.0f, 14, 7),
             status);
    IO_WRITE("INFO: Best fit centre X / Y (pixels) = " + format_g(e.x_beam, 14, 7) + format_g(e.y_beam, 14, 7),
             status);
    IO_WRITE("INFO: Best fit radius 1, radius 2 (mm) = " + format_g(shape.radius1 * 1000.0f, 14, 7) +
                 format_g(shape.radius2 * 1000.0f, 14, 7),
             status);
    if (clicks < 5) {
      IO_WRITE("INFO: Best fit radius (X-pixels) = " + format_g(shape.radius1 / px, 14, 7), status);
    } else {
      IO_WRITE("INFO: Best fit radius 1, radius 2 (X-pixels) = " + format_g(shape.radius1 / px, 14, 7) +
                   format_g(shape.radius2 / px, 14, 7),
               status);
      IO_WRITE("INFO: Best fit angle of axis 1 (degrees) = " + format_g(shape.angle * kDegrees, 14, 7), status);
    }
    // An error estimate needs more points than fitted variables. A circle has three and an ellipse
    // five, so 3 or 5 clicks fit exactly and tell nothing about the error, while 4, or 6 and more,
    // do.
    if (clicks == 4 || clicks >= 6) {
      IO_WRITE("INFO: Estimated coordinate radial position error (mm) = " + format_g(shape.error * 1000.0f, 14, 7),
               status);
      IO_WRITE("INFO: Estimated coordinate radial position error (X pixels) = " + format_g(shape.error / px, 14, 7),
               status);
    }
  }
  // The band is a half-width in metres, taken off and added to both radii: a radius of 0.050 with
  // a band of 0.002 draws limits at 0.048 and 0.052 in the second colour.
  void ring(const EXPERIMENT_RECORD& e, const RingShape& r, float band, bool with_band, int32_t& status) override {
    const float px = e.x_pixel_size;
    const float py = e.y_pixel_size;
    TVO_ELLIPSE(px, py, r.x_centre, r.y_centre, r.radius1, r.radius2, r.angle, kRingColour, status);
    if (!with_band) return;
    TVO_ELLIPSE(px, py, r.x_centre, r.y_centre, r.radius1 - band, r.radius2 - band, r.angle, kBandColour, status);
    TVO_ELLIPSE(px, py, r.x_centre, r.y_centre, r.radius1 + band, r.radius2 + band, r.angle, kBandColour, status);
  }
  void working(const char* text, int32_t& status) override { GS_FPROMPT(1, 1, {text}, status); }
  void update(int32_t& status) override { GS_UPDATE(status); }
  void coordinates(const EXPERIMENT_RECORD& e, int32_t rings, int32_t& status) override {
    mark_rings(e, rings, status);
  }
  // Called for intermediate results too; the energy and the stability indicator are written for
  // the final one alone.
  void refined(const EXPERIMENT_RECORD& e, bool final, int32_t& status) override {
    result_block(e, final, status);
    if (!final) return;
    // Bragg's law for a point 0.1 m from the centre on an untilted detector: atan2 gives the full
    // scattering angle, which is halved for the sine. At a distance of 0.1 m and 1 Angstrom the
    // angle is 45 degrees and the result 1.30656. Distance and wavelength enter together, so it
    // shows how the pair moves between refinements.
    const float stability = e.wavelength * 1.0e10f / (2.0f * std::sin(std::atan2(0.1f, e.sample_distance) / 2.0f));
    IO_WRITE("INFO: Stability indicator (proportional to D-spacing; Angstroms) = " + format_f(stability, 10, 5),
             status);
  }
  // The image is drawn first and the marks after it, so that the marks lie on top.
  void redraw(const EXPERIMENT_RECORD& e, int32_t rings, int32_t& status) override {
    GS_MPLOT(data_, status);
    mark_rings(e, rings, status);
  }

 private:
  // Held by reference and not owned: the image must outlive the display. It is used to redraw.
  IMAGE_RECORD& data_;
};

// The prompt lines of the click input by calibrant.
std::vector<std::string> click_prompt(const std::string& name) {
  // The text for the 111 ring serves calibrants not named below, including a list supplied by the
  // user. The names are compared exactly, so they must match the trimmed name from the calibrant
  // input letter by letter.
  std::string first = "Click on three or more coordinates on the 111";
  std::string second = "reflection ring (the closest to the centre).";
  if (name == "ALUMINA (Al2O3)") {
    first = "Click on three or more coordinates on the 1 0 -2";
  } else if (name == "LANTHANUM HEXABORIDE") {
    first = "Click on three or more coordinates on the 100";
  } else if (name == "PARAFFIN WAX") {
    first = "Click on three or more coordinates on the first";
  } else if (name == "SODIUM CHLORIDE") {
    // This is the one case where the user must click on the second ring; TVO_CALIBRANT changes the
    // title of the input for the same name, and the two have to agree.
    first = "Click on three or more coordinates on the 200";
    second = "reflection ring (the second from the centre).";
  } else if (name == "SILVER BEHENATE") {
    first = "Click on three or more coordinates on the 001";
    second = "reflection ring (the first from the centre).";
  }
  // Seven lines are returned in every case, and the call that shows them passes 7 as a fixed
  // count.
  return {first,
          second,
          "If 3 or 4 coordinates are entered a circle",
          "will fitted, otherwise an ellipse will be",
          "fitted. If there are more coordinates than",
          "fitted variables, then an estimate of the",
          "positional error will be produced."};
}

}  // namespace

// The experiment record is changed in stages: by the confirmed settings form, perhaps by the
// detector form, and at the end by the refinement. Giving up at the clicks therefore does not
// restore the starting values.
void TVO_CALIBRANT(IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, kCalibrantCommandPosition)) return;
  // The image check reports into a status of its own, so that its code can be added to TVO_BASE
  // before it reaches the caller.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kCalibrantCommandPosition);

  // The calibrant and its d-spacings.
  std::string name;
  TVO_INP_CALIBRANT(data, experiment, name, status);
  if (status != STATUS_GOOD) return;
  // Blanks are removed because the name is compared whole from here on, with CANCEL, with the
  // tables and with the prompts.
  name = std::string(trim_blanks(name));
  if (name == "CANCEL") return;
  std::vector<float> d(kMaxDspacings, 0.0f);
  int32_t n = 0;
  if (const CALIBRANT_TABLE* table = calibrant_table(name)) {
    n = table->used;
    // The values are copied so that the parallax step works on d and not on the shared table. The
    // copy has no bound of its own: a table's used count must not exceed kMaxDspacings.
    std::copy(table->dspacings.begin(), table->dspacings.begin() + n, d.begin());
  } else {
    int32_t retstat = 0;
    TVO_CALIBRANT_USER(kMaxDspacings, retstat, n, d.data(), status);
    if (status != STATUS_GOOD) return;
    // A non-zero answer ends the command without a refinement; the image is drawn again before the
    // return.
    if (retstat != 0) {
      GS_MPLOT(data, status);
      return;
    }
    // A list without a single value gives no ring to start from.
    if (n < 1) {
      IO_WRITE("WARNING: No D-spacings were found in the file", status);
      GS_MPLOT(data, status);
      return;
    }
  }

  // A reference into the shared state, so what the form changes here is offered again at the next
  // call.
  CALIBRANT_SETTINGS& s = calibration_state().calibrant;
  // This has to come before the form, which offers these values.
  if (!s.read) read_settings(s, status);
  if (!settings_form(experiment, s, status)) {
    if (status == STATUS_GOOD) GS_MPLOT(data, status);
    return;
  }

  // The correction is applied to d before the refinement input is filled from it, and the detector
  // details are asked for first because it works from the record.
  if (s.parallax) {
    TVO_INP_DETECTOR(experiment, status);
    TVO_PARALLAX_DSPACINGS(experiment, kMaxDspacings, n, d.data(), status);
    // An escape in this step does not end the command: the status is reset and the clicks follow.
    // An escape during the clicks, further down, does end it.
    if (status == STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
    if (status != STATUS_GOOD) return;
  }

  // Clicks on the first ring.
  GS_MPLOT(data, status);
  std::vector<float> cx(kCalibrantMaxClicks, 0.0f);
  std::vector<float> cy(kCalibrantMaxClicks, 0.0f);
  int32_t clicks = 0;
  const std::vector<std::string> prompt = click_prompt(name);
  GS_INPS_FCOORDINATES(true, data,
                       name == "SODIUM CHLORIDE" ? "CLICK ON THE 200 (SECOND) SAMPLE RING (>=3)"
                                                 : "INPUT COORDINATES ON INNER SAMPLE RING (>=3)",
                       7, prompt, false, kCalibrantMaxClicks, clicks, cx, cy, status);
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    return;
  }
  if (status != STATUS_GOOD) return;
  // Three points are the fewest that fix a circle, so fewer give no starting shape.
  if (clicks < 3) {
    GS_FWARNING(1, 1, {"WARNING: Less than three coordinates input"}, status);
    return;
  }

  // Only the filled parts of the arrays are handed over: with 8 d-spacings and 5 clicks the lists
  // have 8 and 5 entries, without the zeros behind them. The image goes in by address and must
  // stay in place until the refinement returns.
  CalibrantInput input;
  input.data = &data;
  input.start = experiment;
  input.dspacings.assign(d.begin(), d.begin() + n);
  input.x.assign(cx.begin(), cx.begin() + clicks);
  input.y.assign(cy.begin(), cy.begin() + clicks);
  input.settings = s;
  // Set for two calibrants by name, so a further calibrant that needs it has to be added here.
  input.close_rings = name == "PARAFFIN WAX" || name == "SODIUM CHLORIDE";
  WindowDisplay display(data);
  CalibrantResult result;
  calibrant_refinement(input, display, result, status);
  // Taken over before the outcome or the status is looked at, so calibrant_refinement must leave a
  // usable record in the result even for a poor start.
  experiment = result.experiment;
  if (result.outcome == CalibrantOutcome::POOR_START) {
    IO_WRITE("WARNING: The calculated sample to detector distance (given the initial", status);
    IO_WRITE("         estimate of the wavelength)  is  too different from  the user", status);
    IO_WRITE("   estimate of  the wavelength.  Please check the initial values", status);
    IO_WRITE("         of  both the distance and the wavelength and alter them using", status);
    IO_WRITE("         the graphical entry form. Also check that you are using the", status);
    IO_WRITE("         correct ring.", status);
    GS_FWARNING(1, 1, {"WARNING: Too poor initial values for distance and wavelength"}, status);
    return;
  }
  // Written on the result's own flag, since the settings form does not offer this refinement; its
  // switch comes from the database key.
  if (result.polarisation_refined)
    IO_WRITE("INFO: Refined polarisation factor = " + format_f(experiment.polarisation, 8, 5), status);
}
