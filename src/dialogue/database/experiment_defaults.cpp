/*
 * Fills an experiment record with starting values and marks which groups count as defined. The
 * goniometer and cell values are set although their flags are false, so they hold definite numbers
 * but are not stored by TVO_SET_EXPERIMENT.
 */
#include "dialogue/status.h"
#include "dialogue/experiment_record.h"

using namespace talvo;

void TVO_DEF_EXPERIMENT(EXPERIMENT_RECORD& e, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_DEF_EXPERIMENT V0.1 ")) return;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = 1.0e-4f;
  e.y_pixel_size = 1.0e-4f;
  e.detector_gain = 1.0f;

  e.wavelength_defined = true;
  e.wavelength = 1.0e-10f;

  e.polarisation_defined = true;
  e.correct_polarisation = true;
  e.polarisation = 0.99f;

  e.distance_defined = true;
  e.sample_distance = 0.3f;

  e.beam_centre_defined = true;
  e.x_beam = 1024.0f;
  e.y_beam = 1024.0f;
  e.detector_rotation = 0.0f;

  e.tilt_defined = true;
  e.tilt_plane_rotation = 0.0f;
  e.tilt_angle = 0.0f;

  e.two_theta_defined = true;
  e.vertical_2theta = true;
  e.two_theta = 0.0;

  e.goniometer_defined = false;
  e.chi_start = e.chi_end = 0.0;
  e.phi_start = e.phi_end = 0.0;
  e.omega_start = e.omega_end = 0.0;

  e.orientation_defined = true;
  e.view_from_sample = true;

  // Angstroms and degrees.
  e.cell_defined = false;
  e.cell_a = e.cell_b = e.cell_c = 6.14f;
  e.cell_alpha = e.cell_beta = e.cell_gamma = 90.0f;

  // Only the flags are cleared for these last three groups; the matrix elements keep whatever the
  // record held before.
  e.ub_defined = false;
  e.monitor_defined = false;
  e.attenuation_defined = false;
}
