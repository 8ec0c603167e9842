/*
 * Writes a plain text report of one integration: the input file, the region, the geometry and the
 * options chosen. A single function opens the unit, sends the text through a small helper that
 * shares the caller's status, and closes the unit again. Lengths arrive in metres and angles in
 * radians, so they are scaled to readable units as they are printed.
 */
#include "calibration/integration/integration_parameters_file.h"

#include <string>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"

namespace {

constexpr int PARAMETERS_UNIT = 17;
constexpr float PI = 3.1415925f;

std::string yes_no(bool value) { return value ? "YES" : "NO"; }

}  // namespace

void TVO_SAVE_INTEGRATION_PARAMETERS(std::string_view input_file, const talvo::EXPERIMENT_RECORD& e,
                                     const talvo::REGION_RECORD& roi, float outer_limit, int32_t scan_type,
                                     float maximum_d, bool conserve_intensity, bool geometrical_correction,
                                     float maximum_2theta, int32_t bins, int32_t lorentz_type, float bin_width,
                                     float range_end, std::string_view file_name, int32_t& status) {
  using talvo::format_f;
  using talvo::format_i;
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_SAVE_INTEGRATION_PARAMETERS ")) return;
  std::string name(talvo::trim_blanks(file_name));
  int return_code = 0;
  talvo::open_text_file(false, "WRITE", PARAMETERS_UNIT, name, "integration parameters file", return_code, status);
  // Either sign of failure ends the call before a line is written. A return code alone does not
  // change the status here.
  if (return_code != 0 || status != talvo::STATUS_GOOD) return;
  talvo::text_unit_closer closer(PARAMETERS_UNIT);
  IO_WRITE("NOTE: Writing " + std::string(talvo::trim_blanks(name)), status);

  // The status is passed from line to line and not tested in between, so the calls run on to the
  // end even after a failed write.
  auto line = [&](const std::string& text) { IO_WRITE_FILE(PARAMETERS_UNIT, text, status); };
  // Turns radians into degrees: a tilt of 0.01 is printed as 0.572958.
  const float degrees = 180.0f / PI;
  line("INTEGRATION PARAMETERS");
  line(" ");
  line("Last input file = " + std::string(talvo::trim_blanks(input_file)));
  line(" ");
  line("Region of interest from (" + format_i(roi.x_start, 5) + "," + format_i(roi.y_start, 5) + ") to (" +
       format_i(roi.x_end, 5) + "," + format_i(roi.y_end, 5) + ")");
  line(" ");
  // Metres become microns, so 0.0001 is printed as 100.00.
  line("X/Y pixel sizes = " + format_f(e.x_pixel_size * 1.0e6f, 8, 2) + "," + format_f(e.y_pixel_size * 1.0e6f, 8, 2) +
       " microns");
  line("Sample to detector distance = " + format_f(e.sample_distance * 1000.0f, 10, 4) + " mm");
  line("Wavelength = " + format_f(e.wavelength * 1.0e10f, 12, 6) + " Angstroms");
  line("X/Y pixel position of beam = " + format_f(e.x_beam, 10, 3) + ", " + format_f(e.y_beam, 10, 3));
  line("Angle of tilt plane = " + format_f(e.tilt_plane_rotation * degrees, 10, 4) + " degrees");
  line("Angle of tilt = " + format_f(e.tilt_angle * degrees, 12, 6) + " degrees");
  line("Detector rotation angle = " + format_f(e.detector_rotation * degrees, 12, 6) + " degrees");
  line("Polarisation factor = " + format_f(e.polarisation, 12, 4));
  line(" ");
  static const char* const kScanTypes[] = {"Scan type = RADIAL", "Scan type = 2-THETA", "Scan type = Q-SPACE",
                                           "Scan type = D-SPACING"};
  // A code outside 0 ... 3 has no text in the table; its line is left out and the file is one line
  // shorter.
  if (scan_type >= 0 && scan_type <= 3) line(kScanTypes[scan_type]);
  line("Conserve Intensity = " + yes_no(conserve_intensity));
  line("Correct Polarisation = " + yes_no(e.correct_polarisation));
  line("Geometric Correction = " + yes_no(geometrical_correction));
  line("Maximum 2-theta Angle = " + format_f(maximum_2theta * degrees, 10, 5) + " degrees");
  line("Mumber of scan bins = " + format_i(bins, 8));
  // Taken as Angstroms already, so unlike the wavelength it is printed unscaled.
  line("Maximum D-Spacing = " + format_f(maximum_d, 10, 5) + " Angstroms");
  // Closing here passes the status along; the closer itself was given just the unit number.
  talvo::close_text_output(closer, status);
  (void)outer_limit;
  (void)lorentz_type;
  (void)bin_width;
  (void)range_end;
}
