// Prompts for single groups of experiment values, and the form that shows
// the main geometry values together. They convert between the experiment
// record's units (metres, radians) and the units the user works in
// (Angstroms, keV, millimetres, microns, degrees, pixels).
//
// The prompt routines ask in the graphics window when the graphical-mode
// flag is true and on the console otherwise; they change only the values
// they are given, and the caller sets the group's defined flag. After a
// user escape the (unchanged) values are still converted back and stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"

// Wavelength in metres; an answer of 0.0 asks for the energy in keV instead.
void TVO_INP_WAVELENGTH(bool graphical, float& wavelength, int32_t& status);

// Sample-to-detector distance in metres (asked in millimetres).
void TVO_INP_SAMPLEDISTANCE(bool graphical, float& distance, int32_t& status);

// Pixel sizes in metres (asked in microns); both are also stored in the
// internal database as X_PIXEL_SIZE and Y_PIXEL_SIZE.
void TVO_INP_PIXELSIZES(bool graphical, float& x_pixel_size, float& y_pixel_size, int32_t& status);

// Tilt-plane rotation and tilt angle in radians (asked in degrees).
void TVO_INP_DETECTORTILT(bool graphical, float& tilt_plane_rotation, float& tilt_angle, int32_t& status);

// Beam centre in pixels, any real accepted.
void TVO_INP_BEAMCENTRE(bool graphical, float& x_beam, float& y_beam, int32_t& status);

// The experiment form: the main geometry values together; the flag is true
// for data of an azimuthal detector. "O.K." stores every value and sets the
// groups' flags; "CANCEL" returns the user escape with the record unchanged.
void TVO_GUI_EXPERIMENT(bool azimuthal_detector, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

namespace talvo {

// One real item of the experiment form, in the units the user sees.
struct experiment_form_item {
  std::string label;
  std::string prompt;
  std::string help;
  bool range = false;
  float lower = 0.0f;
  float upper = 0.0f;
  float value = 0.0f;
};

struct experiment_form {
  std::vector<std::string> title;
  std::vector<std::string> help;
  std::vector<experiment_form_item> items;  // 9 items, 10 for an azimuthal detector
  float offset_pixels = 0.0f;  // the detector offset in pixels of the record's X pixel size
};

// The form's items with the record's values converted for showing.
experiment_form experiment_form_items(bool azimuthal_detector, const EXPERIMENT_RECORD& experiment);

// The edited items converted back into the record, the groups' flags set.
void experiment_form_apply(bool azimuthal_detector, const experiment_form& form, EXPERIMENT_RECORD& experiment);

// The help text of the form.
const std::vector<std::string>& experiment_form_help();

}  // namespace talvo
