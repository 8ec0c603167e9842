/*
 * Carries an experiment record into the internal database and back, with one named entry for each
 * value. On the way in, a group of values is written only when its "defined" flag is set. On the
 * way out, the flag is set when the group's leading key is found and converts. Reading changes
 * only what the database supplies, so a record filled with defaults beforehand keeps them wherever
 * a key is missing. The key names link the two directions and must stay the same in both.
 */
#include <string>
#include <string_view>

#include "dialogue/database/database.h"
#include "dialogue/experiment_record.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {

// Stores: a full database is not reported; the key is then dropped.
void store(std::string_view key, float value, int32_t& status) {
  int32_t ignored = 0;
  IO_SET_RKEYVALUE(key, value, ignored, status);
}

// The compiler picks the overload from the field's type in the record, so changing a field between
// float and double also changes the routine that writes its key.
void store(std::string_view key, double value, int32_t& status) {
  int32_t ignored = 0;
  IO_SET_DKEYVALUE(key, value, ignored, status);
}

// A string literal passed as the value would convert to bool and end up here, so texts need an
// overload of their own before they can be stored this way.
void store(std::string_view key, bool value, int32_t& status) {
  int32_t ignored = 0;
  IO_SET_LKEYVALUE(key, value, ignored, status);
}

// Fetches: the field changes only when the key was found and converted
// (return code 0); the return code is handed back so that a missing key (2)
// can be told from one that does not convert (3).
int32_t fetch(std::string_view key, float& field, int32_t& status) {
  float value = field;
  // Starts as "not found" because the inquiry may leave the return code untouched; the field is
  // then kept and no flag is set.
  int32_t code = 2;
  IO_INQ_RKEYVALUE(key, value, code, status);
  if (code == 0) field = value;
  return code;
}

int32_t fetch(std::string_view key, double& field, int32_t& status) {
  double value = field;
  int32_t code = 2;
  IO_INQ_DKEYVALUE(key, value, code, status);
  if (code == 0) field = value;
  return code;
}

int32_t fetch(std::string_view key, bool& field, int32_t& status) {
  bool value = field;
  int32_t code = 2;
  IO_INQ_LKEYVALUE(key, value, code, status);
  if (code == 0) field = value;
  return code;
}

// Sets a group's flag when its leading key was found; never clears it.
void found_sets(int32_t code, bool& flag) {
  if (code == 0) flag = true;
}

// The order must match the two local cell arrays below, which are walked with the same index. The
// first key decides on reading whether there is a cell at all.
constexpr std::string_view CELL_KEYS[6] = {"A_UNIT_CELL",     "B_UNIT_CELL",    "C_UNIT_CELL",
                                           "ALPHA_UNIT_CELL", "BETA_UNIT_CELL", "GAMMA_UNIT_CELL"};

// UB keys row by row: UB_1_1, UB_1_2, UB_1_3, UB_2_1, ...
std::string ub_key(int row, int column) { return "UB_" + std::to_string(row) + "_" + std::to_string(column); }

}  // namespace

// A group whose flag is false is skipped, not erased: entries stored for it earlier stay in the
// database.
void TVO_SET_EXPERIMENT(const EXPERIMENT_RECORD& e, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_SET_EXPERIMENT V0.1 ")) return;
  if (e.pixel_sizes_defined) {
    store("X_PIXEL_SIZE", e.x_pixel_size, status);
    store("Y_PIXEL_SIZE", e.y_pixel_size, status);
  }
  // The gain, the detector rotation and the detector offset belong to no flag and are written on
  // each call.
  store("DETECTOR_GAIN", e.detector_gain, status);
  if (e.wavelength_defined) store("WAVELENGTH", e.wavelength, status);
  if (e.polarisation_defined) {
    store("POLARISATION", e.polarisation, status);
    store("CORRECT_POLARISATION", e.correct_polarisation, status);
  }
  if (e.distance_defined) store("DETECTOR_DISTANCE", e.sample_distance, status);
  if (e.beam_centre_defined) {
    store("X_BEAM_CENTRE", e.x_beam, status);
    store("Y_BEAM_CENTRE", e.y_beam, status);
  }
  if (e.tilt_defined) {
    store("TILT_ROTATION", e.tilt_plane_rotation, status);
    store("TILT_ANGLE", e.tilt_angle, status);
  }
  store("DETECTOR_ROTATION", e.detector_rotation, status);
  if (e.two_theta_defined) {
    store("DETECTOR_TWO_THETA", e.two_theta, status);
    store("VERTICAL_2THETA", e.vertical_2theta, status);
  }
  if (e.goniometer_defined) {
    store("CHI_START", e.chi_start, status);
    store("CHI_END", e.chi_end, status);
    store("PHI_START", e.phi_start, status);
    store("PHI_END", e.phi_end, status);
    store("OMEGA_START", e.omega_start, status);
    store("OMEGA_END", e.omega_end, status);
  }
  if (e.orientation_defined) store("VIEW_FROM_SAMPLE", e.view_from_sample, status);
  if (e.cell_defined) {
    const float cell[6] = {e.cell_a, e.cell_b, e.cell_c, e.cell_alpha, e.cell_beta, e.cell_gamma};
    for (int i = 0; i < 6; ++i) store(CELL_KEYS[i], cell[i], status);
  }
  if (e.ub_defined) {
    // Row and column count from 1 in the key names and in ub_index alike, so UB_2_3 holds the
    // element of row 2, column 3.
    for (int row = 1; row <= 3; ++row)
      for (int column = 1; column <= 3; ++column)
        store(ub_key(row, column), e.ub_matrix[static_cast<std::size_t>(ub_index(row, column))], status);
  }
  store("DETECTOR_OFFSET", e.detector_offset, status);
}

void TVO_INQ_EXPERIMENT(EXPERIMENT_RECORD& e, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INQ_EXPERIMENT V0.1 ")) return;
  // The flag follows the first key alone. With X_PIXEL_SIZE present and Y_PIXEL_SIZE missing, the
  // group counts as defined and y_pixel_size keeps the value it came in with.
  found_sets(fetch("X_PIXEL_SIZE", e.x_pixel_size, status), e.pixel_sizes_defined);
  fetch("Y_PIXEL_SIZE", e.y_pixel_size, status);

  // Older databases hold the gain and the distance under other names; they
  // are read only when the present name is missing.
  if (fetch("DETECTOR_GAIN", e.detector_gain, status) == 2) fetch("PEAK_SEARCH_DET_GAIN", e.detector_gain, status);

  found_sets(fetch("WAVELENGTH", e.wavelength, status), e.wavelength_defined);

  found_sets(fetch("POLARISATION", e.polarisation, status), e.polarisation_defined);
  fetch("CORRECT_POLARISATION", e.correct_polarisation, status);

  // Only code 2 leads to the older name. A DETECTOR_DISTANCE that is there but does not convert
  // gives 3, so the field and its flag stay as they were.
  int32_t code = fetch("DETECTOR_DISTANCE", e.sample_distance, status);
  if (code == 2) code = fetch("SAMPLE_DISTANCE", e.sample_distance, status);
  found_sets(code, e.distance_defined);

  found_sets(fetch("X_BEAM_CENTRE", e.x_beam, status), e.beam_centre_defined);
  fetch("Y_BEAM_CENTRE", e.y_beam, status);

  found_sets(fetch("TILT_ROTATION", e.tilt_plane_rotation, status), e.tilt_defined);
  fetch("TILT_ANGLE", e.tilt_angle, status);
  fetch("DETECTOR_ROTATION", e.detector_rotation, status);

  found_sets(fetch("DETECTOR_TWO_THETA", e.two_theta, status), e.two_theta_defined);
  fetch("VERTICAL_2THETA", e.vertical_2theta, status);

  // The goniometer, the cell and the UB matrix are read only when their
  // first key is there.
  if (fetch("CHI_START", e.chi_start, status) == 0) {
    e.goniometer_defined = true;
    fetch("CHI_END", e.chi_end, status);
    fetch("PHI_START", e.phi_start, status);
    fetch("PHI_END", e.phi_end, status);
    fetch("OMEGA_START", e.omega_start, status);
    fetch("OMEGA_END", e.omega_end, status);
  }

  found_sets(fetch("VIEW_FROM_SAMPLE", e.view_from_sample, status), e.orientation_defined);

  // Pointers, so that the loop writes straight into the record's fields; same order as CELL_KEYS.
  float* cell[6] = {&e.cell_a, &e.cell_b, &e.cell_c, &e.cell_alpha, &e.cell_beta, &e.cell_gamma};
  if (fetch(CELL_KEYS[0], *cell[0], status) == 0) {
    e.cell_defined = true;
    for (int i = 1; i < 6; ++i) fetch(CELL_KEYS[i], *cell[i], status);
  }

  // Element (1,1) is read here as the test for the whole matrix, which is why the loop below
  // passes over it. Another element that is missing keeps its old value.
  if (fetch(ub_key(1, 1), e.ub_matrix[static_cast<std::size_t>(ub_index(1, 1))], status) == 0) {
    e.ub_defined = true;
    for (int row = 1; row <= 3; ++row)
      for (int column = 1; column <= 3; ++column)
        if (row != 1 || column != 1)
          fetch(ub_key(row, column), e.ub_matrix[static_cast<std::size_t>(ub_index(row, column))], status);
  }

  fetch("DETECTOR_OFFSET", e.detector_offset, status);
}
