/*
 * Runs two forms that carry settings between the user, the program and the internal database. Both
 * take the same path: return on a bad status, fill a GS_FORM_ITEMS with the present values, show
 * it through form_accepted, and store the answers only if the form was accepted. The input options
 * also go back into the caller's block, whereas the over-ride settings go to the database alone.
 * Lengths are held in metres outside the over-ride form and shown in millimetres, Angstroms or
 * microns within it, so each factor used to fill an item must be undone when it is stored.
 */
#include "main/interface/input_controls.h"

#include <array>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"

using namespace talvo;

namespace {

// The texts of one yes/no item. In kOptionItems the position of an entry decides which flag it
// sets, so a reordered table would silently attach questions to the wrong flags. When COUNT grows,
// add an entry as well: an array with too few initialisers still compiles and leaves null pointers
// in the rest.
struct option_item {
  const char* label;
  const char* prompt;
  const char* help;
};

// The items of the input options form, in the order of the options block.
const std::array<option_item, INPUT_OPTIONS_BLOCK::COUNT> kOptionItems = {{
    {"AUTO CIF INPUT", "AUTOMATIC INPUT OF AUXILIARY DATA FROM CIFS",
     "Enter \"True\" to allow automatic input of from .cif files"},
    {"INPUT PIXEL SIZES", "INPUT PIXEL SIZES FROM CIF/CBF FILE", "Enter \"True\" to input pixel sizes from cif/cbf file"},
    {"INPUT WAVELENGTH", "INPUT WAVELENGTH FROM CIF/CBF FILE", "Enter \"True\" to input wavelength from cif/cbf file"},
    {"INPUT POLARISATION", "INPUT POLARISATION FROM CIF/CBF FILE",
     "Enter \"True\" to input polarisation from cif/cbf file"},
    {"INPUT DISTANCE", "INPUT DETECTOR DISTANCE FROM CIF/CBF FILE",
     "Enter \"True\" to input detector distance from cif/cbf file"},
    {"INPUT BEAM CENTRE", "INPUT BEAM CENTRE FROM CIF/CBF FILE", "Enter \"True\" to input beam centre from cif/cbf file"},
    {"INPUT DETECTOR TILT", "INPUT DETECTOR TILT FROM CIF/CBF FILE",
     "Enter \"True\" to input detector tilt from cif/cbf file"},
    {"INPUT TWO THETA", "INPUT TWO THETA ANGLE FROM CIF/CBF FILE",
     "Enter \"True\" to input two theta angle from cif/cbf file"},
    {"INPUT GONIOMETER", "INPUT GONIOMETER ANGLES FROM CIF/CBF FILE",
     "Enter \"True\" to input goniometer angles from cif/cbf file"},
    {"INPUT IMAGE VIEW", "INPUT IMAGE ORIENTATION FROM CIF/CBF FILE",
     "Enter \"True\" to input image orientation from cif/cbf file"},
    {"INPUT UNIT CELL", "INPUT UNIT CELL PARAMETERS FROM CIF/CBF FILE",
     "Enter \"True\" to input unit cell from cif/cbf file"},
    {"INPUT UB MATRIX", "INPUT UB ORIENTATION MATRIX FROM CIF/CBF FILE",
     "Enter \"True\" to input ub matrix from cif/cbf file"},
    {"INPUT MONITOR", "INPUT MONITOR COUNT VALUE FROM CIF/CBF FILE", "Enter \"True\" to input monitor from cif/cbf file"},
    {"INPUT ATTENUATION", "INPUT ATTENUATION FACTOR FROM CIF/CBF FILE",
     "Enter \"True\" to input attenuation from cif/cbf file"},
}};

// Lines are stored ready wrapped; a line with a single blank makes the gap between paragraphs.
const std::vector<std::string> kOptionsHelp = {
    "**************************************",
    "* Welcome to the TALVO Auxiliary     *",
    "* Information input control form     *",
    "**************************************",
    " ",
    "This input control form allows you",
    "to select which information will be",
    "input from CBF/CIF files.",
    " ",
};

// Describes three independent switches, which match the three logical items of TVO_DEF_GEOMETRY; a
// new over-ride there needs a mention here.
const std::vector<std::string> kOverrideHelp = {
    "******************************************",
    "*   Welcome to the TALVO Over-ride       *",
    "*   auxilliary header information form   *",
    "******************************************",
    " ",
    "This form controls whether auxiliary",
    "information input from file headers is",
    "over-ridden by default values. Each of",
    "the distance, the wavelength and the",
    "pixel sizes has its own switch and its",
    "own default value.",
    " ",
    "The form also serves to set proper pixel",
    "sizes and other geometry when a file",
    "holds inappropriate or no auxiliary",
    "information: switch the over-ride on and",
    "enter the values to be used.",
    " ",
    " ",
    "END OF HELP TEXT",
};

// The help lines of the over-ride form are shown in 60 characters.
std::string cut60(std::string_view text) { return std::string(text.substr(0, std::min<std::size_t>(text.size(), 60))); }

}  // namespace

// The block supplies the starting answers and receives the new ones, so the caller's values take
// effect at once, while the database copy is written under one key for each flag.
void TVO_INPUT_OPTIONS(INPUT_OPTIONS_BLOCK& input_options, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INPUT_OPTIONS V0.1")) return;
  GS_FORM_ITEMS items(19);
  for (int n = 1; n <= INPUT_OPTIONS_BLOCK::COUNT; ++n) {
    // Flags are numbered from 1 and the table from 0, so flag 1 takes entry 0, "AUTO CIF INPUT".
    const option_item& item = kOptionItems[static_cast<std::size_t>(n - 1)];
    items.add_logical(item.label, item.prompt, item.help, input_options.flag(n));
  }
  // Leaving here keeps both the block and the database as they were, because neither has been
  // written yet.
  if (!form_accepted({"AUXILIARY EXPERIMENTAL INFORMATION", "INPUT CONTROL FORM"}, kOptionsHelp, items, status))
    return;
  int rc = 0;
  for (int n = 1; n <= INPUT_OPTIONS_BLOCK::COUNT; ++n) {
    // The form holds logical items only, added in flag order, so the answer for flag n is at n -
    // 1. An item of this kind inserted before the loop above would shift them all.
    input_options.flag(n) = items.log_values[static_cast<std::size_t>(n - 1)];
    IO_SET_LKEYVALUE(input_option_key(n), input_options.flag(n), rc, status);
  }
}

// Nothing is handed back to the caller except the status: the accepted settings take effect
// through the database keys, which must be spelt the same in the reading and the storing calls.
void TVO_DEF_GEOMETRY(const EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_DEF_GEOMETRY V0.2")) return;
  bool override_wavelength = false;
  bool override_distance = false;
  bool override_pixel_sizes = false;
  // These local copies are the fallback for keys the database does not hold, so they must be set
  // before the inquiries. The switches likewise start as off.
  float wavelength = experiment.wavelength;
  float distance = experiment.sample_distance;
  float x_pixel = experiment.x_pixel_size;
  float y_pixel = experiment.y_pixel_size;
  int rc = 0;
  IO_INQ_LKEYVALUE("OVERRIDE_WAVELENGTH", override_wavelength, rc, status);
  IO_INQ_RKEYVALUE("DEFAULT_WAVELENGTH", wavelength, rc, status);
  IO_INQ_LKEYVALUE("OVERRIDE_DISTANCE", override_distance, rc, status);
  IO_INQ_RKEYVALUE("DEFAULT_DETECTOR_DISTANCE", distance, rc, status);
  IO_INQ_LKEYVALUE("OVERRIDE_PIXEL_SIZES", override_pixel_sizes, rc, status);
  IO_INQ_RKEYVALUE("DEFAULT_X_PIXEL_SIZE", x_pixel, rc, status);
  IO_INQ_RKEYVALUE("DEFAULT_Y_PIXEL_SIZE", y_pixel, rc, status);
  // rc is overwritten by each inquiry and not examined, so the status alone decides whether the
  // form is shown.
  if (status != STATUS_GOOD) return;

  GS_FORM_ITEMS items(12);
  // Each add call returns the item's index, and logical and real answers sit in separate lists.
  // Keeping the indices lets the answers be stored below in another order than the form shows
  // them.
  const std::size_t i_distance_on =
      items.add_logical("OVER-RIDE DISTANCE", "OVER-RIDE SAMPLE TO DETECTOR DISTANCE ON INPUT",
                        cut60("Enter \"YES\" to over-ride sample to detector distance when inputting"),
                        override_distance);
  // Metres become millimetres, so a stored 0.25 is shown as 250. The limits 0.001 and 10000 are in
  // the form's unit, not in metres.
  const std::size_t i_distance =
      items.add_real("DEFAULT DISTANCE", "DEFAULT SAMPLE TO DETECTOR DISTANCE (MM)",
                     "Enter default sample to detector distance in millimetres", true, 0.001f, 10000.0f,
                     distance * 1000.0f);
  const std::size_t i_wavelength_on =
      items.add_logical("OVER-RIDE WAVELENGTH", "OVER-RIDE WAVELENGTH ON INPUT",
                        cut60("Enter \"YES\" to over-ride radiation wavelength when inputting"), override_wavelength);
  // A wavelength of 1.0e-10 metres is shown as 1.0 Angstrom, and the limits are again in the
  // displayed unit.
  const std::size_t i_wavelength =
      items.add_real("DEFAULT WAVELENGTH", "DEFAULT WAVELENGTH (ANGSTROMS)",
                     cut60("Enter the default wavelength of the radiation in Angstrom units"), true, 0.01f, 10000.0f,
                     wavelength * 1.0e10f);
  const std::size_t i_pixels_on = items.add_logical("OVER-RIDE PIXEL SIZES", "OVER-RIDE PIXEL SIZES ON INPUT",
                                                    "Enter \"YES\" to over-ride pixel sizes when inputting",
                                                    override_pixel_sizes);
  // Pixel sizes are shown in microns: 0.0001 metres gives 100.
  const std::size_t i_x_pixel =
      items.add_real("DEFAULT X-PIXEL SIZE", "DEFAULT SIZE OF HORIZONTAL PIXELS (MICRONS)",
                     cut60("Enter default dimension of pixels hortizontally, as displayed (microns)"), false, 0.0f,
                     0.0f, x_pixel * 1.0e6f);
  const std::size_t i_y_pixel =
      items.add_real("DEFAULT Y-PIXEL SIZE", "DEFAULT SIZE OF VERTICAL PIXELS (MICRONS)",
                     cut60("Enter default dimension of pixels vertically, as displayed (microns)"), true, 0.01f,
                     10000.0f, y_pixel * 1.0e6f);
  if (!form_accepted({"OVER-RIDE FILE INPUT AUXILLIARY", "VALUES CONTROL FORM"}, kOverrideHelp, items, status)) return;
  // From here on the form has been accepted. The default values are stored even when their switch
  // is off, so they are offered again the next time the form is opened.
  IO_SET_LKEYVALUE("OVERRIDE_WAVELENGTH", items.log_values[i_wavelength_on], rc, status);
  // The division undoes the factor used when the item was added: 1.0 Angstrom goes back as 1.0e-10
  // metres.
  IO_SET_RKEYVALUE("DEFAULT_WAVELENGTH", items.real_values[i_wavelength] / 1.0e10f, rc, status);
  IO_SET_LKEYVALUE("OVERRIDE_DISTANCE", items.log_values[i_distance_on], rc, status);
  IO_SET_RKEYVALUE("DEFAULT_DETECTOR_DISTANCE", items.real_values[i_distance] / 1000.0f, rc, status);
  IO_SET_LKEYVALUE("OVERRIDE_PIXEL_SIZES", items.log_values[i_pixels_on], rc, status);
  IO_SET_RKEYVALUE("DEFAULT_X_PIXEL_SIZE", items.real_values[i_x_pixel] / 1.0e6f, rc, status);
  IO_SET_RKEYVALUE("DEFAULT_Y_PIXEL_SIZE", items.real_values[i_y_pixel] / 1.0e6f, rc, status);
}
