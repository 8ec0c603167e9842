/*
 * Lets the user change the geometry of an experiment, one group of values at a time or all
 * together in a form. The single prompts ask through ask_real, converting to the user's units and
 * back where these differ. For the form, experiment_form_items builds the items from the record,
 * graphical_form shows them and experiment_form_apply writes them back. That last step finds the
 * items by position, so both ends must agree on their order, and it alone writes the record.
 */
#include "records/experiment_prompts.h"

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/widgets/value_questions.h"

using namespace talvo;

namespace {

constexpr float kPi = 3.1415926f;
constexpr float kEnergyToWavelength = 12.398419f;  // keV to Angstroms
constexpr float kWavelengthToEnergy = 12.39852f;   // Angstroms to keV

float to_degrees(float radians) { return radians * 180.0f / kPi; }
float to_radians(float degrees) { return degrees * kPi / 180.0f; }

// The items in a parameter-entry form; true when the form ended with
// "O.K." and the items hold the edited values.
bool graphical_form(experiment_form& form, int32_t& return_code, int32_t& status) {
  GS_FORM_ITEMS items(15);
  for (const experiment_form_item& item : form.items) {
    items.add_real(item.label, item.prompt, item.help, item.range, item.lower, item.upper, item.value);
  }
  GS_FORM(form.title, form.help, items, return_code, status);
  if (status != STATUS_GOOD || return_code != GS_FORM_OK) return false;
  // real_values follows the order of the add_real calls above, so index k means the same item on
  // both sides.
  for (std::size_t k = 0; k < form.items.size(); ++k) form.items[k].value = items.real_values[k];
  return true;
}

// One real asked in the window or on the console, the value as default.
void ask_real(bool graphical, bool range, float lower, float upper, std::string_view prompt, const PromptLines& help,
              std::string_view error, float& value, int32_t& status) {
  const int num_help = static_cast<int>(help.size());
  // Both routines are handed the same limits, default and texts, so a change to one call belongs
  // in the other too.
  if (graphical) {
    GS_INPR(range, lower, upper, true, prompt, num_help, help, 1, {std::string(error)}, value, status);
  } else {
    IO_INPR(range, lower, upper, true, prompt, num_help, help, 1, {std::string(error)}, value, status);
  }
}

const PromptLines kTiltHelp{
    "The detector would ideally be orthogonal to the direct X-ray beam,  but",
    "in practice it is often slightly tilted. The tilt is described by two",
    "angles. The first is the rotation angle within the ideal orthogonal",
    "plane, measured anti-clockwise from the X-axis (horizontal rightwards,",
    "looking from the sample towards the detector). This angle defines the",
    "\"tilt plane\", which contains the direct beam and in which the detector",
    "is tilted by a single angle.",
    "The second angle is the tilt angle, anti-clockwise from the",
    "ideal orthogonal detector plane to the actual tilted detector plane."};

}  // namespace

// The wavelength is asked first and the energy only after an answer of 0.0. Whichever is given,
// the work is done in Angstroms, and the single conversion to metres at the end serves every path
// after the entry check, an escape included.
void TVO_INP_WAVELENGTH(bool graphical, float& wavelength, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INP_WAVELENGTH V0.4")) return;
  float angstroms = wavelength * 1.0e10f;
  // The range starts at 0.0 so that the answer which switches to the energy is accepted.
  ask_real(graphical, true, 0.0f, 100000.0f, "WAVELENGTH (Angstroms) (0.0 for keV )",
           {"Enter the wavelength of the X-ray radiation in Angstroms. (1 Angstrom =",
            "0.1 nm). Some typical values (Angstroms) are:", "Cu K alpha 1 = 1.540614 (8.04778 keV)",
            "Mo K alpha 1 = 0.7093243 (17.47934 keV)"},
           "Must be valid real number", angstroms, status);
  if (status == STATUS_GOOD) {
    if (angstroms == 0.0f) {
      // angstroms now holds the 0.0 just given, so the present wavelength is taken from the
      // argument again, to offer its energy as the default.
      const float current = wavelength * 1.0e10f;
      float energy = kEnergyToWavelength / current;
      ask_real(graphical, true, 0.001f, 10000.0f, "ENERGY OF RADIATION (keV)",
               {"Enter energy of X-rays in keV (an average will do)"}, "Must be valid real number", energy, status);
      if (status == STATUS_GOOD) {
        // Energy in keV times wavelength in Angstroms is constant, so the same division serves
        // both ways: 8.04778 keV gives about 1.5406 Angstroms. The lower limit of 0.001 keV keeps
        // an accepted divisor away from zero.
        angstroms = kEnergyToWavelength / energy;
        IO_WRITE("INFO: Wavelength = " + format_g(angstroms, 14, 5) + " Angstroms", status);
      } else {
        // The energy was not given: the wavelength stays as it was.
        angstroms = current;
      }
    } else {
      IO_WRITE("INFO: Energy = " + format_g(kWavelengthToEnergy / angstroms, 14, 5) + " keV", status);
    }
  }
  wavelength = angstroms * 1.0e-10f;
}

void TVO_INP_SAMPLEDISTANCE(bool graphical, float& distance, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INP_SAMPLEDISTANCE V0.2")) return;
  // A distance of 0.25 m is shown as 250; the lower limit of 0.1 keeps an accepted answer above
  // zero.
  float millimetres = distance * 1000.0f;
  ask_real(graphical, true, 0.1f, 100000.0f, "SAMPLE TO DETECTOR DISTANCE (MILLIMETRES)",
           {"Enter  distance from the sample to  the  detector in millimetres.  As the",
            "detector may be tilted this is the distance from the centre of the sample",
            "to the intersection of the direct  beam and  the  detector or in the case",
            "of a spatially  corrected  image the grid mask."},
           "Must be valid real number within given range", millimetres, status);
  distance = millimetres / 1000.0f;
}

void TVO_INP_PIXELSIZES(bool graphical, float& x_pixel_size, float& y_pixel_size, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INP_PIXELSIZES V0.5")) return;
  // One variable serves both questions, so the X size has to be stored before the Y size is loaded
  // into it. A size of 1.0e-4 m is shown as 100 microns.
  float microns = x_pixel_size * 1.0e6f;
  ask_real(graphical, true, 0.001f, 10000.0f, "X-DIRECTION PIXEL SIZE (MICRONS)",
           {"Enter X-dimension size of one raw pixel in microns "}, "Must be valid real number", microns, status);
  x_pixel_size = microns * 1.0e-6f;
  microns = y_pixel_size * 1.0e6f;
  ask_real(graphical, true, 0.001f, 10000.0f, "Y-DIRECTION PIXEL SIZE (MICRONS)",
           {"Enter Y-dimension size of one raw pixel in microns "}, "Must be valid real number", microns, status);
  y_pixel_size = microns * 1.0e-6f;
  int return_code = 0;
  // Stored after the conversions, so the database is given metres, like the arguments, and not the
  // microns that were asked for.
  IO_SET_RKEYVALUE("X_PIXEL_SIZE", x_pixel_size, return_code, status);
  IO_SET_RKEYVALUE("Y_PIXEL_SIZE", y_pixel_size, return_code, status);
}

void TVO_INP_DETECTORTILT(bool graphical, float& tilt_plane_rotation, float& tilt_angle, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INP_DETECTORTILT V0.2")) return;
  float rotation = to_degrees(tilt_plane_rotation);
  float angle = to_degrees(tilt_angle);
  ask_real(graphical, true, -180.0f, 180.0f, "TILT PLANE ROTATION ANGLE (DEGREES)", kTiltHelp,
           "Must be valid real number within given range", rotation, status);
  // Stored before the second question, so an escape there does not lose the rotation already
  // given.
  tilt_plane_rotation = to_radians(rotation);
  ask_real(graphical, true, -180.0f, 180.0f, "DETECTOR TILT ANGLE (DEGREES)", kTiltHelp,
           "Must be valid real number within given range", angle, status);
  tilt_angle = to_radians(angle);
}

void TVO_INP_BEAMCENTRE(bool graphical, float& x_beam, float& y_beam, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INP_BEAMCENTRE V0.2")) return;
  // The answer goes straight into the caller's variable, as pixels need no conversion. With the
  // range flag false the two 0.0 limits are placeholders: a beam centre may lie off the detector,
  // at a negative coordinate for instance.
  ask_real(graphical, false, 0.0f, 0.0f, "X-PIXEL COORDINATE OF BEAM CENTRE",
           {"Enter X-pixel coordinate of beam centre"}, "Must be valid real number", x_beam, status);
  ask_real(graphical, false, 0.0f, 0.0f, "Y-PIXEL COORDINATE OF BEAM CENTRE",
           {"Enter Y-pixel coordinate of beam centre"}, "Must be valid real number", y_beam, status);
}

void TVO_GUI_EXPERIMENT(bool azimuthal_detector, EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_GUI_EXPERIMENT V0.13")) return;
  experiment_form form = experiment_form_items(azimuthal_detector, experiment);
  int32_t return_code = 0;
  const bool edited = graphical_form(form, return_code, status);
  if (status != STATUS_GOOD) return;
  // A cancelled form shows in the return code while status is still good, so it is translated here
  // for callers that test status alone.
  if (return_code == -1) {
    status = STATUS_USER_ESCAPE;
    return;
  }
  // An ending that is neither GS_FORM_OK nor -1 leaves the record unchanged and status good.
  if (edited) experiment_form_apply(azimuthal_detector, form, experiment);
}

namespace talvo {

// The positions in the list are a contract with experiment_form_apply, which reads item 3 as the
// distance and item 9 as the detector rotation without looking at the labels. Inserting, removing
// or moving an item here means renumbering there.
experiment_form experiment_form_items(bool azimuthal, const EXPERIMENT_RECORD& e) {
  experiment_form form;
  form.title = {"EXPERIMENTAL GEOMETRY ", "CONTROL FORM"};
  form.help = experiment_form_help();
  // A zero X pixel size gives no offset in pixels (rather than a division
  // by zero); the record's offset is then kept as it is on the way back.
  form.offset_pixels = e.x_pixel_size != 0.0f ? e.detector_offset / e.x_pixel_size : 0.0f;
  auto item = [&form](std::string label, std::string prompt, std::string help, bool range, float lower,
                      float upper, float value) {
    form.items.push_back({std::move(label), std::move(prompt), std::move(help), range, lower, upper, value});
  };
  item("X-PIXEL SIZE", "SIZE OF HORIZONTAL PIXELS (MICRONS)",
       "Enter dimension of pixels horizontally, as displayed (microns)", true, 0.001f, 10000.0f,
       e.x_pixel_size * 1.0e6f);
  // One of the two items is added in either case, so the later positions stay the same. For an
  // azimuthal detector y_pixel_size holds radians: 0.01 is shown as about 0.573 degrees.
  if (azimuthal)
    item("AZ-PIXEL SIZE", "SIZE OF PIXELS IN THE AZIMUTH (DEGREES)",
         "Enter size of pixels around the azimuth (Degrees)", true, 0.001f, 10000.0f, to_degrees(e.y_pixel_size));
  else
    item("Y-PIXEL SIZE", "SIZE OF VERTICAL PIXELS (MICRONS)",
         "Enter dimension of pixels vertically, as displayed (microns)", true, 0.001f, 10000.0f,
         e.y_pixel_size * 1.0e6f);
  item("DISTANCE", "SAMPLE TO DETECTOR DISTANCE (MM)", "Enter sample to detector distance (mm)", true, 0.01f,
       100000.0f, e.sample_distance * 1000.0f);
  // Zero is out of range here, unlike in TVO_INP_WAVELENGTH, as the form has no switch to the
  // energy.
  item("WAVELENGTH", "WAVELENGTH (ANGSTROMS)", "Enter the wavelength of the radiation  in Angstrom units", true,
       1.0e-4f, 10000.0f, e.wavelength * 1.0e10f);
  item("X-BEAM CENTRE", "X-PIXEL COORDINATE OF DIRECT BEAM", "Enter X-pixel coordinate of centre of the direct beam",
       false, 0.0f, 0.0f, e.x_beam);
  item("Y-BEAM CENTRE", "Y-PIXEL COORDINATE OF DIRECT BEAM", "Enter Y-pixel coordinate of centre of the direct beam",
       false, 0.0f, 0.0f, e.y_beam);
  item("TILT ROTATION", "ROTATION ANGLE OF TILTING PLANE (DEGREES)",
       "Enter rotation angle of the plane in which the tilt occurs", true, -180.0f, 180.0f,
       to_degrees(e.tilt_plane_rotation));
  item("ANGLE OF TILT", "ANGLE OF DETECTOR TILT IN PLANE (DEGREES)",
       "Enter angle of detector tilt within the tilt plane", true, -90.0f, 90.0f, to_degrees(e.tilt_angle));
  item("DETECTOR ROTATION", "ROTATION ANGLE OF DETECTOR X-AXIS FROM HORIZONTAL (DEGREES)",
       "Enter angle of rotation of detector x-axis from horizontal", true, -180.0f, 180.0f,
       to_degrees(e.detector_rotation));
  // Added last, so that leaving it out does not shift the other positions.
  if (azimuthal)
    item("DETECTOR OFFSET", "DISTANCE OF START OF DETECTOR FROM ROTATION CENTRE (PIXELS)",
         "Enter the distance from the rotation centre to the start of the 1-D detector in pixels", true, 0.0f,
         10000.0f, form.offset_pixels);
  return form;
}

void experiment_form_apply(bool azimuthal, const experiment_form& form, EXPERIMENT_RECORD& e) {
  // A form with too few items changes nothing, not even the flags; the check also keeps v from
  // reading past the end of the list.
  const std::size_t wanted = azimuthal ? 10u : 9u;
  if (form.items.size() < wanted) return;
  auto v = [&form](std::size_t item) { return form.items[item - 1].value; };
  // Has to be read before the next line replaces the size, because offset_pixels was worked out
  // with the old one. An azimuthal detector passes in any case, since its offset is an item of the
  // form.
  const bool offset_known = azimuthal || e.x_pixel_size != 0.0f;
  e.x_pixel_size = v(1) / 1.0e6f;
  // The second item is in degrees for an azimuthal detector and in microns otherwise, so azimuthal
  // must be the flag the form was built with.
  e.y_pixel_size = azimuthal ? to_radians(v(2)) : v(2) / 1.0e6f;
  e.detector_rotation = to_radians(v(9));
  e.sample_distance = v(3) / 1000.0f;
  e.wavelength = v(4) * 1.0e-10f;
  e.x_beam = v(5);
  e.y_beam = v(6);
  e.tilt_plane_rotation = to_radians(v(7));
  e.tilt_angle = to_radians(v(8));
  // The offset is kept as a number of pixels, so its length follows the new pixel size: 0.01 m at
  // 100 microns is 100 pixels, and a change to 200 microns makes it 0.02 m.
  if (offset_known) e.detector_offset = (azimuthal ? v(10) : form.offset_pixels) * e.x_pixel_size;
  // Accepting the form accepts every value in it, so the flags are set even for values the user
  // left alone.
  e.pixel_sizes_defined = true;
  e.distance_defined = true;
  e.wavelength_defined = true;
  e.beam_centre_defined = true;
  e.tilt_defined = true;
}

// The lines are built on the first call and kept until the program ends, so the returned reference
// stays valid; experiment_form_items copies them into its form.
const std::vector<std::string>& experiment_form_help() {
  // The text is broken by hand, and no line is wider than the 42 characters of the frame around
  // the title.
  static const std::vector<std::string> lines{
      "------------------------------------------",
      "|                                        |",
      "|                                        |",
      "|   Welcome to the TALVO Experimental    |",
      "|        Geometry Graphical Menu         |",
      "|                                        |",
      "|                                        |",
      "------------------------------------------",
      "",
      "This form allows the variables which",
      "describe the geometry of a (usually",
      "diffraction) experiment to be changed.",
      "",
      "The experiment is taken to consist of a",
      "flat detector, roughly orthogonal to a",
      "beam (usually X-rays, but possibly",
      "electrons or neutrons) which passes",
      "through a sample.",
      "",
      "Detectors which are not flat, or which",
      "are spatially distorted, must first be",
      "corrected to a regular flat grid before",
      "these values describe them.",
      "",
      "Not all the values need to be set: the",
      "\"TILT\" command deduces the tilt values",
      "itself from the data.",
      "",
      "The values are:",
      "",
      "X-PIXEL SIZE: The size of the pixels",
      "horizontally as displayed, in microns.",
      "",
      "Y-PIXEL SIZE: The size of the pixels",
      "vertically as displayed, in microns, or",
      "for an azimuthal detector the size of",
      "the pixels around the azimuth, in",
      "degrees.",
      "",
      "DISTANCE: The distance from the centre",
      "of the sample to the intersection of the",
      "direct beam with the detector (or with",
      "the plane of the detector), in",
      "millimetres.",
      "",
      "WAVELENGTH: The wavelength of the",
      "radiation in Angstroms.",
      "",
      "X-BEAM CENTRE: The X-pixel coordinate of",
      "the centre of the direct beam, as",
      "displayed. The left edge of the first",
      "pixel is 0.0 and its right edge 1.0.",
      "",
      "Y-BEAM CENTRE: The Y-pixel coordinate of",
      "the centre of the direct beam, as",
      "displayed. The lower edge of the first",
      "pixel is 0.0 and its upper edge 1.0.",
      "",
      "TILT ROTATION: The rotation angle of the",
      "plane in which the detector is tilted,",
      "anti-clockwise in degrees from the",
      "X-axis. Unless the tilt is large this",
      "angle is often poorly defined.",
      "",
      "ANGLE OF TILT: The angle of tilt of the",
      "detector within the tilt plane, in",
      "degrees. It is normally small, typically",
      "1 degree or less, and is well defined by",
      "the data.",
      "",
      "DETECTOR ROTATION: The angle of rotation",
      "of the detector X-axis from the",
      "horizontal, in degrees.",
      "",
      "DETECTOR OFFSET: For an azimuthal",
      "detector, the distance from the rotation",
      "centre to the start of the detector, in",
      "pixels.",
      "",
      "To change a value, click on its box and",
      "enter the new value. \"O.K.\" keeps the",
      "values shown; \"CANCEL\" leaves the",
      "geometry as it was.",
      "",
      "Values which are outside the range that",
      "a value may take are refused, and the",
      "value is asked for again.",
      "",
      "Help on a single value is shown by",
      "clicking on its label.",
      "",
      "",
      "------------------------------------------",
      "             END OF HELP TEXT",
      "------------------------------------------"};
  return lines;
}

}  // namespace talvo
