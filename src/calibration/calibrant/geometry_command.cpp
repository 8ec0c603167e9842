/*
 * Takes the beam centre from the current image first and then collects the remaining geometry, all
 * into the caller's experiment record. Both modes share the image check and the centre step. After
 * that the graphical mode hands the record to a form and returns, while the keyboard mode goes
 * through its prompts in turn, with one status value passed along.
 */
#include "calibration/calibrant/geometry_command.h"

#include "calibration/beam_centre/beam_centre_menu.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "records/experiment_prompts.h"

using namespace talvo;

namespace {

constexpr std::string_view kGeometryCommandPosition = "Subroutine TVO_GEOMETRY V0.12";
constexpr float kPi = 3.1415926f;

// The beam centre by one of the methods of the beam-centre menu; only the
// centre is used of what the menu gives.
void beam_centre(bool graphical, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status) {
  int32_t method = 0;
  float radius1 = 0.0f;
  float radius2 = 0.0f;
  float angle = 0.0f;
  float error = 0.0f;
  TVO_BEAMCENTRE(graphical, data, true, method, experiment, radius1, radius2, angle, error, status);
}

}  // namespace

void TVO_GEOMETRY(bool graphical, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, kGeometryCommandPosition)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != STATUS_GOOD) {
    // The code of the image check is added to TVO_BASE, so the caller can still tell which check
    // failed.
    status_fail(status, TVO_BASE + status, kGeometryCommandPosition);
    return;
  }
  beam_centre(graphical, data, experiment, status);

  if (graphical) {
    // Data from the KR19 LVP interface come from an azimuthal detector.
    TVO_GUI_EXPERIMENT(data.image_type == 3, experiment, status);
    return;
  }
  TVO_INP_WAVELENGTH(false, experiment.wavelength, status);
  experiment.wavelength_defined = true;
  TVO_INP_SAMPLEDISTANCE(false, experiment.sample_distance, status);
  experiment.distance_defined = true;
  TVO_INP_PIXELSIZES(false, experiment.x_pixel_size, experiment.y_pixel_size, status);
  experiment.pixel_sizes_defined = true;
  TVO_INP_DETECTORTILT(false, experiment.tilt_plane_rotation, experiment.tilt_angle, status);
  experiment.tilt_defined = true;

  // The record holds radians and the prompt works in degrees: a stored 1.5707963 is offered as
  // about 90. Converting back only on a good status keeps an abandoned prompt from altering the
  // stored angle.
  float degrees = experiment.detector_rotation * 180.0f / kPi;
  IO_INPR(true, -360.0f, 360.0f, true, "ROTATION OFFSET ANGLE OF DETECTOR (DEGREES)", 1,
          {"Rotation angle FROM ideal X-axis (synchrotron plane) TO actual detector X-axis"}, 1,
          {"Must be within given range"}, degrees, status);
  if (status == STATUS_GOOD) experiment.detector_rotation = degrees * kPi / 180.0f;
}
