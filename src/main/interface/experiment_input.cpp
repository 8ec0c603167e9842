/*
 * Lets the user choose a CIF or CBF file, reads the experimental geometry from it into the
 * caller's record and lists the groups flagged as defined. The chosen name is kept in the GUI
 * settings state and offered next time. The listing also changes the record: with a unit cell it
 * fills the inverse of the UB matrix, or withdraws the matrix if it has none. It therefore has to
 * follow the reading.
 */
#include "main/interface/experiment_input.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "fileio/detector/cbf_auxiliary.h"
#include "graphics/system/session/macro_graphics.h"
#include "main/interface/gui_settings_state.h"
#include "maths/fitting/matrix_inverse.h"

using namespace talvo;

namespace {

constexpr float kExperimentPi = 3.1415926f;

// Text beyond 80 characters is cut off and not carried to a second line.
void line(const std::string& text, int32_t& status) { IO_WRITE(text.substr(0, std::min<std::size_t>(text.size(), 80)), status); }

std::string f12(double value) { return format_f(value, 12, 5); }

// The UB matrix row by row, three values of G14.6 each.
void ub_lines(const EXPERIMENT_RECORD& e, int32_t& status) {
  for (int row = 1; row <= 3; ++row) {
    const std::array<double, 3> values = {e.ub_matrix[ub_index(row, 1)], e.ub_matrix[ub_index(row, 2)],
                                          e.ub_matrix[ub_index(row, 3)]};
    // The label of the first row is 12 characters long, so the 12 blanks before the other two rows
    // line up the columns.
    line((row == 1 ? std::string("UB Matrix = ") : std::string(12, ' ')) + format_g_repeat(values.data(), 3, 14, 6),
         status);
  }
}

// The record is not const because this step stores ub_inverse and may clear ub_defined; leaving
// out the listing would leave both undone.
void list_record(EXPERIMENT_RECORD& e, int32_t& status) {
  if (e.pixel_sizes_defined) {
    // The record holds metres: a pixel size of 0.0001 is listed as 100 microns.
    line("1st dimension pixel size = " + f12(e.x_pixel_size * 1.0e6f) + " microns", status);
    line("2nd dimension pixel size = " + f12(e.y_pixel_size * 1.0e6f) + " microns", status);
  }
  // Metres again: a wavelength of 1.0e-10 is listed as 1 Angstrom.
  if (e.wavelength_defined) line("Wavelength = " + f12(e.wavelength * 1.0e10f) + " Angstroms", status);
  if (e.distance_defined) line("Sample to detector distance = " + f12(e.sample_distance) + " metres", status);
  if (e.beam_centre_defined)
    line("Beam centre = ( " + format_f(e.x_beam, 8, 2) + ", " + format_f(e.y_beam, 8, 2) + ") pixels", status);
  if (e.two_theta_defined) {
    line(e.vertical_2theta ? "Vertical two theta rotation" : "Horizontal two theta rotation", status);
    // The angle is held in radians: 0.5236 is listed as about 30 degrees.
    line("Two theta = " + f12(static_cast<float>(e.two_theta) * 180.0f / kExperimentPi) + " degrees", status);
  }
  bool ub_listed = false;
  if (e.cell_defined) {
    int32_t result = 0;
    // Two results come back: status for a failure of the call, which ends the listing, and result,
    // which is not zero when the matrix has no inverse. The second case gives a warning and the
    // listing goes on to the goniometer.
    MA_MATINVERSE(3, 3, e.ub_matrix.data(), 3, result, e.ub_inverse.data(), status);
    if (status != STATUS_GOOD) return;
    if (result != 0) {
      macro_graphics().GS_FWARNING({"The UB matrix could not be inverted; re-enter values"}, status);
      e.ub_defined = false;
      ub_listed = true;  // neither the cell nor the matrix is listed
    } else {
      // The record holds the cell in Angstroms and degrees.
      line("Cell length a = " + f12(e.cell_a) + " Angstroms", status);
      line("Cell length b = " + f12(e.cell_b) + " Angstroms", status);
      line("Cell length c = " + f12(e.cell_c) + " Angstroms", status);
      line("Cell angle alpha = " + f12(e.cell_alpha) + " degrees", status);
      line("Cell angle beta = " + f12(e.cell_beta) + " degrees", status);
      line("Cell angle gamma = " + f12(e.cell_gamma) + " degrees", status);
    }
  }
  if (e.ub_defined && !ub_listed) ub_lines(e, status);
  if (e.goniometer_defined) {
    constexpr double to_degrees = 180.0 / std::numbers::pi;
    line("chi = " + f12(e.chi_start * to_degrees) + " degrees", status);
    line("Phi = " + f12(e.phi_start * to_degrees) + " degrees", status);
    line("Omega = " + f12(e.omega_start * to_degrees) + " degrees", status);
  }
}

}  // namespace

void TVO_INPUT_EXPERIMENT(const INPUT_OPTIONS_BLOCK& input_options, EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INPUT_EXPERIMENT V0.12")) return;
  std::string& kept = gui_settings_state().experiment_file;
  // The selection works on a copy, so a cancelled choice leaves the kept name alone.
  std::string name = kept;
  bool cancelled = true;
  macro_graphics().GS_FILESELECTION({"SELECT CIF or CBF FILE containing experimental geometry"},
                                    {"The file must already exist"}, GS_FILE_OUTPUT, cancelled, name, status);
  if (cancelled || status != STATUS_GOOD) return;
  // The name is kept before the file is read, so it is offered again even if the reading fails.
  kept = name;
  IO_WRITE("Inputting experimental geometry from file:", status);
  IO_WRITE(name, status);
  int32_t retstat = 0;
  FIO_IN_AUXILIARY(input_options, name, retstat, experiment, status);
  if (status != STATUS_GOOD) return;
  list_record(experiment, status);
}
