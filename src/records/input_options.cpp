/*
 * Reaches the input flags by number, so that code can step through them together with their
 * database keys. A flag number goes through slot to a position counted from 0, which then picks an
 * entry from one of two parallel tables: the key texts or the pointers to members.
 */
#include "records/input_options.h"

#include <array>

namespace talvo {

namespace {

constexpr std::array<std::string_view, INPUT_OPTIONS_BLOCK::COUNT> keys = {
    "AUTOMATIC_INPUT_FROM_CIF",         "AUXILIARY_INPUT_PIXEL_SIZES",
    "AUXILIARY_INPUT_WAVELENGTH",       "AUXILIARY_INPUT_POLARISATION",
    "AUXILIARY_INPUT_DETECTOR_DISTANCE", "AUXILIARY_INPUT_BEAM_CENTRE",
    "AUXILIARY_INPUT_TILT",             "AUXILIARY_INPUT_TWO_THETA",
    "AUXILIARY_INPUT_GONIOMETER_ANGLES", "AUXILIARY_INPUT_IMAGE_ORIENTATION",
    "AUXILIARY_INPUT_CELL",             "AUXILIARY_INPUT_UB_MATRIX",
    "AUXILIARY_INPUT_MONITOR",          "AUXILIARY_INPUT_ATTENUATION"};

// Runs in the same order as keys; reordering one table alone would pair a key with the wrong flag.
constexpr std::array<bool INPUT_OPTIONS_BLOCK::*, INPUT_OPTIONS_BLOCK::COUNT> members = {
    &INPUT_OPTIONS_BLOCK::automatic_input_from_cif, &INPUT_OPTIONS_BLOCK::pixel_sizes,
    &INPUT_OPTIONS_BLOCK::wavelength,               &INPUT_OPTIONS_BLOCK::polarisation,
    &INPUT_OPTIONS_BLOCK::detector_distance,        &INPUT_OPTIONS_BLOCK::beam_centre,
    &INPUT_OPTIONS_BLOCK::tilt,                     &INPUT_OPTIONS_BLOCK::two_theta,
    &INPUT_OPTIONS_BLOCK::goniometer_angles,        &INPUT_OPTIONS_BLOCK::image_orientation,
    &INPUT_OPTIONS_BLOCK::cell,                     &INPUT_OPTIONS_BLOCK::ub_matrix,
    &INPUT_OPTIONS_BLOCK::monitor,                  &INPUT_OPTIONS_BLOCK::attenuation};

// Flag numbers outside 1 to 14 fall on the nearest end rather than outside
// the block.
std::size_t slot(int n) {
  // With 14 flags, 0 gives slot 0, 14 gives slot 13 and 15 gives slot 13 too.
  if (n < 1) return 0;
  if (n > INPUT_OPTIONS_BLOCK::COUNT) return INPUT_OPTIONS_BLOCK::COUNT - 1;
  return static_cast<std::size_t>(n - 1);
}

}  // namespace

bool& INPUT_OPTIONS_BLOCK::flag(int n) { return this->*members[slot(n)]; }
bool INPUT_OPTIONS_BLOCK::flag(int n) const { return this->*members[slot(n)]; }

std::string_view input_option_key(int n) { return keys[slot(n)]; }
// False for flag 1 and for numbers below it, true for the rest; must agree with the initialisers
// in the block.
bool input_option_default(int n) { return slot(n) != 0; }

}  // namespace talvo
