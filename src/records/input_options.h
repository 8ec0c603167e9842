// The input options: which auxiliary experiment values file input may take
// from headers and companion CIF or CBF files.
#pragma once

#include <string_view>

namespace talvo {

struct INPUT_OPTIONS_BLOCK {
  static constexpr int COUNT = 14;

  bool automatic_input_from_cif = false;
  bool pixel_sizes = true;
  bool wavelength = true;
  bool polarisation = true;
  bool detector_distance = true;
  bool beam_centre = true;
  bool tilt = true;
  bool two_theta = true;
  bool goniometer_angles = true;
  bool image_orientation = true;
  bool cell = true;
  bool ub_matrix = true;
  bool monitor = true;
  bool attenuation = true;

  // Flag n, counted from 1 in the order above.
  bool& flag(int n);
  bool flag(int n) const;

  bool operator==(const INPUT_OPTIONS_BLOCK&) const = default;
};

// The database key of flag n (from 1), and its value when the key is absent.
std::string_view input_option_key(int n);
bool input_option_default(int n);

}  // namespace talvo
