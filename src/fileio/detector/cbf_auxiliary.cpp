#include "fileio/detector/cbf_auxiliary.h"
#include "fileio/detector/cbf_elements.h"
#include "fileio/detector/cbf_library.h"
#include "fileio/detector/cbf_text_check.h"

#include <cstdio>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/regular_file_check.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"

namespace {

using talvo::cbf;

// Degrees to radians with the program's value of pi.
constexpr double kDegreesToRadians = 3.1415926 / 180.0;

// A number as C's "%f" writes it.
std::string fixed(double value) {
  std::string text = talvo::format_f(value, 40, 6);
  return text.substr(text.find_first_not_of(' '));
}

using talvo::cbf_value_usable;

// Whether every value of a group (a cell, a matrix) is usable: a group with
// one value missing is missing as a whole.
bool all_usable(const double* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!cbf_value_usable(values[i])) return false;
  return true;
}

// The start setting of a scan axis, in radians.
bool axis_start(cbf_handle h, const char* axis, double& radians) {
  double start = 0.0;
  double increment = 0.0;
  if (cbf().get_axis_setting(h, 0, axis, &start, &increment) != 0 || !cbf_value_usable(start)) return false;
  radians = start * kDegreesToRadians;
  return true;
}

// The number in a column of a category.
bool category_value(cbf_handle h, const char* category, const char* column, double& value) {
  return cbf().find_category(h, category) == 0 && cbf().find_column(h, column) == 0 && cbf().rewind_row(h) == 0 &&
         cbf().get_doublevalue(h, &value) == 0 && cbf_value_usable(value);
}

}  // namespace

void FIO_CBF_AUXILIARY(const char* file_name, int32_t name_length, int32_t& retstat,
                       talvo::cbf_auxiliary_values& values) {
  std::FILE* stream = talvo::refused_as_not_regular(file_name) ? nullptr : std::fopen(file_name, "rb");
  if (stream == nullptr) {
    retstat = 1;
    return;
  }
  retstat = 0;
  // Without the CBF library the file gives nothing (the loader says why).
  if (talvo::cbf_library_or_say() == nullptr) {
    std::fclose(stream);
    return;
  }
  // A file whose text the CBF library cannot take safely gives nothing.
  if (!talvo::cbf_text_acceptable(stream)) {
    std::fclose(stream);
    return;
  }
  cbf_handle h = nullptr;
  if (cbf().make_handle(&h) != 0) {
    std::fclose(stream);
    return;
  }
  // The library keeps the stream and closes it with the handle.
  // A file the library could not parse gives nothing: its tables are half
  // built, and the library's own look-ups could fail fatally on them.
  if (cbf().read_file(h, stream, MSG_DIGEST) != 0) {
    cbf().free_handle(h);
    return;
  }
  cbf().rewind_datablock(h);
  cbf().find_category(h, "diffrn_scan");
  cbf().find_column(h, "id");

  double theta = 0.0;
  double phi = 0.0;
  double chi = 0.0;
  const bool theta_found = axis_start(h, "GONIOMETER_THETA", theta);
  const bool phi_found = axis_start(h, "GONIOMETER_PHI", phi);
  const bool chi_found = axis_start(h, "GONIOMETER_CHI", chi);
  if (theta_found && phi_found && chi_found) {
    values.goniometer_found = true;
    values.chi = chi;
    values.phi = phi;
    values.omega = theta;
  }
  double two_theta = 0.0;
  if (axis_start(h, "DETECTOR_TWO_THETA_VERTICAL", two_theta)) {
    values.two_theta_found = true;
    values.vertical_two_theta = true;
    values.two_theta = two_theta;
  }
  // With both axes set, the horizontal one counts.
  if (axis_start(h, "DETECTOR_TWO_THETA_HORIZONTAL", two_theta)) {
    values.two_theta_found = true;
    values.vertical_two_theta = false;
    values.two_theta = two_theta;
  }

  // Pixel sizes in millimetres; axis 1 is index 1, the columns.
  const bool elements_safe = talvo::cbf_element_lookups_safe(h);
  double size = 0.0;
  if (elements_safe && cbf().get_pixel_size(h, 0, 1, &size) == 0 && cbf_value_usable(size)) {
    values.pixel_sizes_found = true;
    values.x_pixel_size = static_cast<float>(size * 0.001);
  }
  if (elements_safe && cbf().get_pixel_size(h, 0, 2, &size) == 0 && cbf_value_usable(size)) {
    values.y_pixel_size_found = true;
    values.y_pixel_size = static_cast<float>(size * 0.001);
  }
  double wavelength = 0.0;
  if (cbf().get_wavelength(h, &wavelength) == 0 && cbf_value_usable(wavelength)) {
    values.wavelength_found = true;
    values.wavelength = static_cast<float>(wavelength) * 1.0e-10f;
  }
  double cell[6] = {};
  double cell_esd[6] = {};
  if (cbf().get_unit_cell(h, cell, cell_esd) == 0 && all_usable(cell, 6)) {
    values.cell_found = true;
    for (int i = 0; i < 6; ++i) values.cell[static_cast<std::size_t>(i)] = static_cast<float>(cell[i]);
  }
  double ub[9] = {};
  if (cbf().get_orientation_matrix(h, ub) == 0 && all_usable(ub, 9)) {
    values.ub_found = true;
    for (int i = 0; i < 9; ++i) values.ub_rows[static_cast<std::size_t>(i)] = static_cast<float>(ub[i]);
  }
  double number = 0.0;
  if (category_value(h, "diffrn_source", "current", number)) {
    values.monitor_found = true;
    values.monitor = static_cast<float>(number);
  }
  if (category_value(h, "diffrn_attenuator", "scale", number)) {
    values.attenuation_found = true;
    values.attenuation = static_cast<float>(number);
  }

  cbf_detector detector = nullptr;
  if (elements_safe && talvo::cbf_axis_chains_sound(h) && talvo::cbf_detector_axes_have_directions(h) &&
      cbf().construct_detector(h, &detector, 0) == 0 && detector != nullptr) {
    double distance = 0.0;
    if (cbf().get_detector_distance(detector, &distance) == 0 && cbf_value_usable(distance)) {
      values.distance_found = true;
      values.distance = static_cast<float>(distance / 1000.0);
      talvo::console_write("Sample-Detector distance = " + fixed(distance / 1000.0) + " (m)", true);
    }
    // The beam centre along the columns (fastest) and along the rows.
    double index_fast = 0.0;
    double index_slow = 0.0;
    double centre_fast = 0.0;
    double centre_slow = 0.0;
    const bool centre_given =
        cbf().get_beam_center(detector, &index_slow, &index_fast, &centre_slow, &centre_fast) == 0;
    const double centre[4] = {index_fast, index_slow, centre_fast, centre_slow};
    if (centre_given && all_usable(centre, 4)) {
      values.beam_centre_found = true;
      values.x_beam = static_cast<float>(index_fast);
      values.y_beam = static_cast<float>(index_slow);
      talvo::console_write("X/Y beam (pixels) = " + fixed(index_fast) + " " + fixed(index_slow), true);
      talvo::console_write("X/Y beam (mm) = " + fixed(centre_fast) + " " + fixed(centre_slow), true);
    }
    cbf().free_detector(detector);
  }
  cbf().free_handle(h);
}

void FIO_IN_AUXILIARY(const talvo::INPUT_OPTIONS_BLOCK& options, std::string_view file_name, int32_t& retstat,
                      talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_IN_AUXILIARY V0.1 ")) return;
  talvo::cbf_auxiliary_values& v = talvo::fileio_state().cbf_auxiliary;
  v = talvo::cbf_auxiliary_values{};
  const std::string name(talvo::trim_blanks(file_name));
  FIO_CBF_AUXILIARY(name.c_str(), static_cast<int32_t>(name.size()), retstat, v);
  if (retstat != 0) return;

  talvo::EXPERIMENT_RECORD& e = experiment;
  if (options.pixel_sizes && v.pixel_sizes_found) {
    e.pixel_sizes_defined = true;
    e.x_pixel_size = v.x_pixel_size;
    // A file without the second size leaves the Y size as it was.
    if (v.y_pixel_size_found) e.y_pixel_size = v.y_pixel_size;
  }
  if (options.wavelength && v.wavelength_found) {
    e.wavelength_defined = true;
    e.wavelength = v.wavelength;
  }
  if (options.polarisation && v.polarisation_found) {
    e.polarisation_defined = true;
    e.polarisation = v.polarisation;
  }
  if (options.detector_distance && v.distance_found) {
    e.distance_defined = true;
    e.sample_distance = v.distance;
  }
  if (options.beam_centre && v.beam_centre_found) {
    e.beam_centre_defined = true;
    e.x_beam = v.x_beam;
    e.y_beam = v.y_beam;
  }
  if (options.tilt && v.tilt_found) {
    e.tilt_defined = true;
    e.tilt_plane_rotation = v.tilt_rotation;
    e.tilt_angle = v.tilt_angle;
  }
  if (options.two_theta && v.two_theta_found) {
    e.two_theta_defined = true;
    e.vertical_2theta = v.vertical_two_theta;
    e.two_theta = v.two_theta;
  }
  if (options.goniometer_angles && v.goniometer_found) {
    e.goniometer_defined = true;
    e.chi_start = v.chi;
    e.phi_start = v.phi;
    e.omega_start = v.omega;
  }
  if (options.image_orientation && v.orientation_found) {
    e.orientation_defined = true;
    e.view_from_sample = v.view_from_sample;
  }
  if (options.cell && v.cell_found) {
    // The record keeps the cell in Angstroms and degrees, as the file has it.
    e.cell_defined = true;
    e.cell_a = v.cell[0];
    e.cell_b = v.cell[1];
    e.cell_c = v.cell[2];
    e.cell_alpha = v.cell[3];
    e.cell_beta = v.cell[4];
    e.cell_gamma = v.cell[5];
  }
  if (options.ub_matrix && v.ub_found) {
    // The library gives the matrix row by row; the record keeps it by columns.
    e.ub_defined = true;
    for (int row = 1; row <= 3; ++row)
      for (int column = 1; column <= 3; ++column)
        e.ub_matrix[static_cast<std::size_t>(talvo::ub_index(row, column))] =
            v.ub_rows[static_cast<std::size_t>((row - 1) * 3 + (column - 1))];
  }
  if (options.monitor && v.monitor_found) {
    e.monitor_defined = true;
    e.monitor = v.monitor;
  }
  if (options.attenuation && v.attenuation_found) {
    e.attenuation_defined = true;
    e.attenuation = v.attenuation;
  }
}
