/*
 * Prints fit results on the console, one report for the cone fit and one for the ellipse fit of a
 * single ring. Both take metres and radians and convert them to millimetres, pixels and degrees
 * only for the text, so the caller's values are not changed. A status that is already bad on entry
 * suppresses the whole report.
 */
#include "calibration/calibrant/tilt_info.h"

#include <string>

#include "calibration/calibrant/cone_geometry.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {

// Multiplies an angle in radians to give degrees: 0.1 rad prints as about 5.7296.
constexpr float kTiltInfoDegrees = 180.0f / CAL_PI;

// Lengths are scaled in double precision: the marker of an undetermined
// error, -1.7e38, stays a number in millimetres and pixels.
std::string g2(double a, double b) { return format_g(a, 14, 7) + format_g(b, 14, 7); }

}  // namespace

void TVO_TILT2INFO(float x_pixel_size, float y_pixel_size, int32_t max_rings, int32_t num_rings, float x_beam,
                   float y_beam, const float* cone_angles, float rotation, float tilt, float radial_error,
                   int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_TILT2INFO V0.3")) return;
  IO_WRITE("INFO: Best fit beam centre (X/Y mm) = " + g2(x_beam * 1000.0f, y_beam * 1000.0f), status);
  IO_WRITE("INFO: Best fit beam centre (X/Y pixels) = " + g2(x_beam / x_pixel_size, y_beam / y_pixel_size), status);
  // Reads no further than the smaller of num_rings and max_rings, and stops as soon as a write
  // fails. Rings are numbered from 1 in the text but from 0 in the array.
  for (int32_t k = 1; k <= num_rings && k <= max_rings && status == STATUS_GOOD; ++k)
    IO_WRITE("INFO: Cone " + format_i(k, 2) + " best fit 2 theta angle (degrees) = " +
                 format_g(cone_angles[k - 1] * kTiltInfoDegrees, 14, 7),
             status);
  IO_WRITE("INFO: Best fit angle of tilt plane rotation (degrees) = " + format_g(rotation * kTiltInfoDegrees, 14, 7),
           status);
  IO_WRITE("INFO: Best fit angle of tilt (degrees) = " + format_g(tilt * kTiltInfoDegrees, 14, 7), status);
  // The conversion has to come before the multiplication: in single precision -1.7e38 * 1000 is
  // beyond the range of about 3.4e38 and would print as infinity.
  IO_WRITE("INFO: Estimated coordinate radial position error (mm) = " +
               format_g(static_cast<double>(radial_error) * 1000.0, 14, 7),
           status);
  IO_WRITE("INFO: Estimated coordinate radial position error (X pixels) = " +
               format_g(static_cast<double>(radial_error) / x_pixel_size, 14, 7),
           status);
}

void TVO_TILTINFO(float x_pixel_size, float y_pixel_size, int32_t num_coordinates, float x_centre, float y_centre,
                  float radius1, float radius2, float angle, float radial_error, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_TILTINFO V0.3")) return;
  IO_WRITE("INFO: Number of coordinates = " + format_i(num_coordinates, 3), status);
  IO_WRITE("INFO: Best fit ellipse centre (X/Y mm) = " + g2(x_centre * 1000.0f, y_centre * 1000.0f), status);
  IO_WRITE("INFO: Best fit ellipse centre (X/Y pixels) = " + g2(x_centre / x_pixel_size, y_centre / y_pixel_size),
           status);
  IO_WRITE("INFO: Best fit radius 1, radius 2 (mm) = " + g2(radius1 * 1000.0f, radius2 * 1000.0f), status);
  // Radius 1 is divided by the X pixel size and radius 2 by the Y pixel size whatever the axis
  // angle; with square pixels the choice makes no difference.
  IO_WRITE("INFO: Best fit radius 1 (X pixels) = " + format_g(radius1 / x_pixel_size, 14, 7), status);
  IO_WRITE("INFO: Best fit radius 2 (Y pixels) = " + format_g(radius2 / y_pixel_size, 14, 7), status);
  IO_WRITE("INFO: Best fit angle of axis 1 (degrees) = " + format_g(angle * kTiltInfoDegrees, 14, 7), status);
  // An ellipse has five free parameters: two for the centre, two radii and the angle. Five
  // coordinates can therefore be matched with nothing left over to estimate an error from, and six
  // are the fewest that leave a remainder.
  if (num_coordinates < 6) {
    IO_WRITE("INFO: The coordinate radial position error is totally undetermined", status);
    return;
  }
  IO_WRITE("INFO: Estimated coordinate radial position error (mm) = " +
               format_g(static_cast<double>(radial_error) * 1000.0, 14, 7),
           status);
  IO_WRITE("INFO: Estimated coordinate radial position error (X pixels) = " +
               format_g(static_cast<double>(radial_error) / x_pixel_size, 14, 7),
           status);
}
