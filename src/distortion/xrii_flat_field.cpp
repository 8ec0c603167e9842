/*
 * Asks for the parameters of a two-sphere detector and then follows lines from an on-axis source
 * to the detection sphere to see whether the geometry is possible. TVO_XRIIFLATFIELD works
 * directly on the shared distortion state, so answers given in one call are the starting values of
 * the next, and it writes the pixel sizes back to the experiment record. If the status is still
 * good it calls TVO_CALABSORPTION, which works in a plane through the axis, with the common centre
 * of the spheres as origin and lengths in metres. Nothing computed along a line is handed back.
 */
#include "distortion/xrii_flat_field.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "distortion/distortion_state.h"
#include "distortion/flat_field.h"
#include "maths/fitting/geometry.h"

using namespace talvo;

void TVO_CALABSORPTION(float rd, float td, float rv, float dv, float pixel_size, int32_t max_radius,
                       int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_CALABSORPTION ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (max_radius < 1) return status_fail(status, 1, kPosition);
  // The source lies on the x-axis. Its distance to the detector is measured from the outer vessel
  // surface, so the vessel radius is added to count from the centre: 0.5 m and 1.0 m put it at x =
  // 1.5.
  const float sx = rv + dv;
  // The angle that one pixel covers as an arc on the detection sphere: 1.5e-4 m on a radius of 0.4
  // m gives 3.75e-4 radians.
  const float dphi = pixel_size / rd;
  // Stops at half a turn even when max_radius is larger. With the step of 3.75e-4 that limit is
  // near 8377, so a max_radius of 700 decides and the last angle is 0.2625 radians.
  const int32_t steps = std::min(max_radius, real_to_int(3.1415925f / dphi));
  for (int32_t i = 0; i <= steps; ++i) {
    const float phi = static_cast<float>(i) * dphi;
    const float qx = rd * std::cos(phi);
    const float qy = rd * std::sin(phi);
    bool defined = false;
    float slope = 0.0f, intercept = 0.0f;
    MA_SLOPE(qx, qy, sx, 0.0f, defined, slope, intercept, status);
    // Without a slope there is no line to intersect, so the check ends at the first such point.
    // This function sets no error status for it, and a caller cannot tell it from a completed
    // check.
    if (!defined) {
      IO_WRITE("ERROR: The source/detector geometry is impossible, the source cannot", status);
      IO_WRITE("       be on the surface of the detection sphere", status);
      return;
    }
    int32_t number = 0;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    // The circle is the inner surface of the detection layer, its outer radius less the thickness:
    // 0.4 m and 0.001 m give 0.399 m. The crossing points themselves are not used, just their
    // number.
    MA_LINECIRCLE(slope, intercept, rd - td, number, x1, y1, x2, y2, status);
    // One crossing is a line that touches the circle and is accepted like the usual two.
    if (number != 1 && number != 2) {
      IO_WRITE("ERROR: The detector cannot be hit by the X-ray !", status);
      return;
    }
  }
}

void TVO_XRIIFLATFIELD(EXPERIMENT_RECORD& experiment, IMAGE_RECORD& data, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_XRIIFLATFIELD ";
  if (status_bad_on_entry(status, kPosition)) return;
  xrii_settings& s = distortion_state().xrii;
  // The centre is set to the middle of the region once, so that a centre typed in later survives
  // further calls, even with other data. A region from 1 to 1024 gives 512.5.
  if (s.first_call) {
    s.centre_x = static_cast<float>(data.roi.x_start + data.roi.x_end) * 0.5f;
    s.centre_y = static_cast<float>(data.roi.y_start + data.roi.y_end) * 0.5f;
    s.first_call = false;
  }
  // The default of 150 microns is filled in when both sizes are zero. If just one is zero, both
  // are left as they are. The default stays in the record even if the questions are then escaped.
  if (experiment.x_pixel_size == 0.0f && experiment.y_pixel_size == 0.0f) {
    experiment.x_pixel_size = 1.5e-4f;
    experiment.y_pixel_size = 1.5e-4f;
  }
  IO_WRITE("INFO: The detector system is modelled by two spheres of finite thicknesses:", status);
  IO_WRITE("      an inner sphere where the X-rays are detected, and an outer sphere", status);
  IO_WRITE("      (vacuum vessel or the detector) which attenuates the X-ray prior", status);
  IO_WRITE("      to possible detection. The source position is assumed to be on-axis.", status);
  IO_WRITE(" ", status);
  const PromptLines kRange = {"Must be valid real number within given range"};
  const PromptLines kReal = {"Must be valid real number"};
  // The second text is split into two literals because its question marks and bracket in one piece
  // would contain the trigraph for "]", which compilers that honour trigraphs replace.
  const PromptLines kRadiusHelp2 = {"layer. Units are in metres. (For the MIRN XRII/CCD Beryllium system",
                                    "radius = 0.4m???, and the Aluminium system radius = 0.5m??" "?)"};
  // The status is not tested between the questions up to the pixel sizes. The model's fields are
  // passed as the variables to fill, so there is no copy to restore after an escape.
  IO_INPR(true, 0.001f, 10.0f, true, "RADIUS OF DETECTION LAYER (OUTER SURFACE: METRES) ", 3,
          {"Enter radius of curvature of the outer surface of the X-ray detection", kRadiusHelp2[0], kRadiusHelp2[1]},
          1, kRange, s.detection_radius, status);
  IO_INPR(true, 1.0e-9f, 0.1f, true, "RADIAL THICKNESS OF DETECTION LAYER (METRES) ", 1,
          {"Enter thickness of X-ray detection layer (metres)"}, 1, kRange, s.detection_thickness, status);
  IO_INPR(true, 1.0e-9f, 0.1f, true, "DETECTION LAYER ABSORPTION COEFFICIENT (PER METRE)", 5,
          {"Enter absorption coefficient for the detection layer at the photon",
           "wavelength/energy you wish to correct. The units are per metre and NOT",
           "per centimetre. If you have a value in per centimetre units you should",
           "multiply it by 100. Values for the MIRN XRII/CCD system at different",
           "photon energies/wavelengths are: (to be defined)"},
          1, kRange, s.detection_coefficient, status);
  IO_INPR(true, 0.001f, 10.0f, true, "RADIUS OF VACUUM LAYER (OUTER SURFACE: METRES) ", 3,
          {"Enter radius of curvature of the outer surface of the vacuum vessel", kRadiusHelp2[0], kRadiusHelp2[1]},
          1, kRange, s.vacuum_radius, status);
  IO_INPR(true, 1.0e-9f, 0.1f, true, "RADIAL THICKNESS OF VACCUM/PROTECTION LAYER (METRES)", 1,
          {"Enter thickness of vacuum/protection layer (metres)"}, 1, kRange, s.vacuum_thickness, status);
  IO_INPR(true, 1.0e-9f, 0.1f, true, "VACUUM LAYER ABSORPTION COEFFICIENT (PER METRE)", 5,
          {"Enter absorption coefficient for the vacuum/protection layer at the",
           "photon wavelength/energy you wish to correct. The units are per metre",
           "and NOT per centimetre. If you have a value in per centimetre units you",
           "should multiply it by 100. Values for the vacuum/protection layer at",
           "different photon energies/wavelengths are: (to be defined)"},
          1, kRange, s.vacuum_coefficient, status);
  IO_INPR(false, 0.0f, 0.0f, true, "FLAT FIELD CENTRE X-COORDINATE ", 1,
          {"Enter X-coordinate of centre flat field measurement"}, 1, kReal, s.centre_x, status);
  IO_INPR(false, 0.0f, 0.0f, true, "FLAT FIELD CENTRE Y-COORDINATE ", 1,
          {"Enter Y-coordinate of centre of flat field measurement"}, 1, kReal, s.centre_y, status);
  IO_INPR(true, 1.0e-4f, 100000.0f, true, "SAMPLE TO DETECTOR (OUTER VACUUM VESSEL) DISTANCE (METRES)", 2,
          {"Enter the distance from the centre of the sample to the outer edge of",
           "the detector vaccum vessel in metres"},
          1, kReal, s.vacuum_distance, status);
  // The record holds metres and the question uses microns, so a local copy is converted both ways:
  // 1.5e-4 m is offered as 150.
  float microns = experiment.x_pixel_size * 1.0e6f;
  IO_INPR(true, 0.001f, 10000.0f, true, "RAW PIXEL X-SIZE (MICRONS)", 1, {"Enter X-size of one raw pixel in microns "},
          1, kReal, microns, status);
  // Written back on a good status alone, so an escape leaves the stored size untouched, without
  // even the rounding of the double conversion.
  if (status == STATUS_GOOD) experiment.x_pixel_size = microns * 1.0e-6f;
  microns = experiment.y_pixel_size * 1.0e6f;
  IO_INPR(true, 0.001f, 10000.0f, true, "RAW PIXEL Y-SIZE (MICRONS)", 1, {"Enter Y-size of one raw pixel in microns "},
          1, kReal, microns, status);
  if (status == STATUS_GOOD) experiment.y_pixel_size = microns * 1.0e-6f;
  if (status != STATUS_GOOD) return;
  // Must follow the questions, since the number of steps depends on the centre just entered as
  // well as on the region.
  const int32_t max_radius = flat_field_max_radius(data.roi, s.centre_x, s.centre_y);
  // The X pixel size alone sets the angular step; the Y size plays no part in the check.
  TVO_CALABSORPTION(s.detection_radius, s.detection_thickness, s.vacuum_radius, s.vacuum_distance,
                    experiment.x_pixel_size, max_radius, status);
}
