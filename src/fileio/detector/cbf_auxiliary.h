// Experiment values from a CIF or CBF file: the values that the CBF library
// finds are gathered group by group, and the groups that the input options
// allow are copied into the experiment record.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "records/input_options.h"

namespace talvo {

// The value groups of one reading, each with its "found" flag, in the units
// of the experiment record: metres, radians, pixels; the unit cell in
// Angstroms and degrees; the UB matrix row by row as the library gives it.
struct cbf_auxiliary_values {
  bool pixel_sizes_found = false;
  bool y_pixel_size_found = false;
  float x_pixel_size = 0.0f;
  float y_pixel_size = 0.0f;
  bool wavelength_found = false;
  float wavelength = 0.0f;
  bool polarisation_found = false;
  float polarisation = 0.0f;
  bool distance_found = false;
  float distance = 0.0f;
  bool beam_centre_found = false;
  float x_beam = 0.0f;
  float y_beam = 0.0f;
  bool tilt_found = false;
  float tilt_rotation = 0.0f;
  float tilt_angle = 0.0f;
  bool two_theta_found = false;
  bool vertical_two_theta = false;
  double two_theta = 0.0;
  bool goniometer_found = false;
  double chi = 0.0;
  double phi = 0.0;
  double omega = 0.0;
  bool orientation_found = false;
  bool view_from_sample = false;
  bool cell_found = false;
  std::array<float, 6> cell{};
  bool ub_found = false;
  std::array<float, 9> ub_rows{};
  bool monitor_found = false;
  float monitor = 0.0f;
  bool attenuation_found = false;
  float attenuation = 0.0f;
};

}  // namespace talvo

// Asks the CBF library for every value group of the named file (a NUL ends
// the name; name_length is not used) and fills the store. retstat 1 when
// the file cannot be opened, else 0 (a file the library cannot parse gives
// no values, as does one read without the CBF library, whose loader then
// says why). The distance and beam centre are also written on standard
// output.
void FIO_CBF_AUXILIARY(const char* file_name, int32_t name_length, int32_t& retstat,
                       talvo::cbf_auxiliary_values& values);

// Reads the file's values and copies each group that the options allow and
// the file gave into the experiment record, setting the group's defined
// flag. retstat 0 the file was read (whatever it held), 1 it cannot be
// opened; the record is then unchanged.
void FIO_IN_AUXILIARY(const talvo::INPUT_OPTIONS_BLOCK& options, std::string_view file_name, int32_t& retstat,
                      talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
