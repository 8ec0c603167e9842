/*
 * Fills the current record with simulated data: an empty image with pixel-centre axes, to which a
 * Gaussian peak, a powder ring or a filled triangle can then be applied. The peak, ring and
 * triangle start their questions from values in the shared imageops state and write accepted
 * answers back, so the next use offers them again. Angles are kept in radians and asked in
 * degrees. Questions stop at the first bad status, before any element is changed by the shape
 * being asked about.
 */
#include "imageops/simulated_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/raster/triangle_limits.h"
#include "imageops/imageops_state.h"
#include "imageops/questions.h"
#include "imageops/record_guards.h"
#include "records/experiment_prompts.h"
#include "maths/arrays/arithmetic.h"
#include "maths/fitting/profiles_1d.h"
#include "maths/fitting/profiles_2d.h"

using namespace talvo;

namespace {

constexpr float kPi = 3.1415925f;
constexpr float kSimulationLimit = 1.7e38f;
// Measured in standard deviations. With a sigma of 0.2 the ring is drawn up to 1.0 on either side
// of its radius, and pixels further away are left as they are.
constexpr float kCutOff = 5.0f;

float degrees(float radians) { return radians * 180.0f / kPi; }
float radians(float degrees) { return degrees * kPi / 180.0f; }

// Used where a present value exists: the caller sets value beforehand, and the answer replaces it.
// When range is false, lower and upper carry no meaning.
void ask_console_real(bool range, float lower, float upper, std::string_view prompt, const std::string& help,
                      float& value, int32_t& status) {
  IO_INPR(range, lower, upper, true, prompt, 1, PromptLines{help}, 1, PromptLines{"Must be valid real number"},
          value, status);
}

// The geometry of the ring, asked on the console: pixel sizes, beam centre,
// distance and tilt, each group from its present value and marked defined
// once answered. After a user escape the later groups are not asked; the
// groups already answered keep their new values.
void ask_ring_geometry(EXPERIMENT_RECORD& experiment, int32_t& status) {
  TVO_INP_PIXELSIZES(false, experiment.x_pixel_size, experiment.y_pixel_size, status);
  if (status != STATUS_GOOD) return;
  experiment.pixel_sizes_defined = true;
  TVO_INP_BEAMCENTRE(false, experiment.x_beam, experiment.y_beam, status);
  if (status != STATUS_GOOD) return;
  experiment.beam_centre_defined = true;
  TVO_INP_SAMPLEDISTANCE(false, experiment.sample_distance, status);
  if (status != STATUS_GOOD) return;
  experiment.distance_defined = true;
  TVO_INP_DETECTORTILT(false, experiment.tilt_plane_rotation, experiment.tilt_angle, status);
  if (status != STATUS_GOOD) return;
  experiment.tilt_defined = true;
}

}  // namespace

void TVO_CREATEDATA(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_CREATEDATA V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  // The lighter check is enough because the size and the region are set anew below; only the
  // arrays and their dimensions have to be right beforehand.
  if (!dimensions_checked(current, position, status)) return;

  // The full array is the starting value for both questions, and its dimensions are also their
  // upper limits.
  current.size = current.dim;
  const PromptLines bounds_error{"Must be within specified bounds"};
  IO_INPI(true, 1, current.dim.x, true, "X DATA SIZE", 1,
          PromptLines{"Enter number of elements for data region in X-dimension"}, 1, bounds_error, current.size.x,
          status);
  if (status != STATUS_GOOD) return;
  IO_INPI(true, 1, current.dim.y, true, "Y DATA SIZE", 1,
          PromptLines{"Enter number of elements for data region in Y-dimension"}, 1, bounds_error, current.size.y,
          status);
  if (status != STATUS_GOOD) return;

  // Has to follow both size answers, since the fills below clear the region set here. They still
  // take dim as the array's shape, because rows stay dim.x elements apart however small the chosen
  // size is.
  IO_IMAGE_ROIFULL(current, status);
  MA_RVALUE(current.dim, current.roi, 0.0f, current.data.data(), status);
  if (holds_variances(current)) MA_RVALUE(current.dim, current.roi, 0.0f, current.variances.data(), status);
  if (status != STATUS_GOOD) return;
  // Axis values are pixel centres: element 1 lies at 0.5 and element 10 at 9.5. The ring code uses
  // the same half-pixel offset.
  for (int32_t i = 1; i <= current.size.x; ++i) current.XAXIS[static_cast<std::size_t>(i - 1)] = i - 0.5f;
  for (int32_t j = 1; j <= current.size.y; ++j) current.YAXIS[static_cast<std::size_t>(j - 1)] = j - 0.5f;
  current.title = "Simulated Data";
  current.x_axis_label = "Columns";
  current.y_axis_label = "Rows";
  current.z_axis_label = "Intensity";
}

void TVO_GAUSSIAN(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_GAUSSIAN V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  imageops_values& kept = imageops_state();
  const REGION_RECORD& r = current.roi;
  // The peak is first offered at the middle of the region, halfway between the axis values of its
  // end elements. Columns 11 to 20 with axis values 10.5 to 19.5 give 15.0. The index needs a
  // start of at least 1, which records_checked has made sure of. The centre is not kept for the
  // next use, unlike the other answers.
  float x_centre = (current.XAXIS[static_cast<std::size_t>(r.x_start - 1)] +
                    current.XAXIS[static_cast<std::size_t>(r.x_end - 1)]) / 2.0f;
  float y_centre = (current.YAXIS[static_cast<std::size_t>(r.y_start - 1)] +
                    current.YAXIS[static_cast<std::size_t>(r.y_end - 1)]) / 2.0f;
  ask_console_real(false, 0.0f, 0.0f, "PEAK CENTRE X-COORDINATE ", "Enter X-coordinate of centre of peak", x_centre,
                   status);
  if (status != STATUS_GOOD) return;
  ask_console_real(false, 0.0f, 0.0f, "PEAK CENTRE Y-COORDINATE ", "Enter Y-coordinate of centre of peak", y_centre,
                   status);
  if (status != STATUS_GOOD) return;
  ask_console_real(false, 0.0f, 0.0f, "PEAK MAXIMUM INTENSITY", "Enter maximum intensity of peak",
                   kept.gaussian_intensity, status);
  if (status != STATUS_GOOD) return;
  // A copy in degrees is put to the user, and the kept radians change only after a good answer: 90
  // is stored as about 1.5708.
  float orientation = degrees(kept.gaussian_orientation);
  ask_console_real(true, -360.0f, 360.0f, "ORIENTATION OF FIRST AXIS",
                   "Orientation in degrees, anti-clockwise from the X-axis", orientation, status);
  if (status != STATUS_GOOD) return;
  kept.gaussian_orientation = radians(orientation);
  ask_console_real(true, 0.0f, kSimulationLimit, "STANDARD DEVIATION WIDTH FOR FIRST AXIS",
                   "Peak width in first axis (standard deviation size)", kept.gaussian_sigma1, status);
  if (status != STATUS_GOOD) return;
  ask_console_real(true, 0.0f, kSimulationLimit, "STANDARD DEVIATION WIDTH FOR SECOND AXIS",
                   "Peak width in second axis (standard deviation size)", kept.gaussian_sigma2, status);
  if (status != STATUS_GOOD) return;

  // Positions are taken from the axis arrays, so the centre and both widths are in axis units,
  // which need not be pixels.
  MA_2DGAUSSIAN(current.dim, current.roi, current.XAXIS.data(), current.YAXIS.data(), kept.gaussian_intensity,
                x_centre, y_centre, kept.gaussian_sigma1, kept.gaussian_sigma2, kept.gaussian_orientation, kCutOff, 1,
                current.data.data(), status);
}

void TVO_POWDERRING(EXPERIMENT_RECORD& experiment, IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_POWDERRING V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  // Asked first because the radial width, answered in pixels, needs the pixel size to become a
  // length. The answers go straight into the caller's experiment record and stay there if a later
  // question is escaped.
  ask_ring_geometry(experiment, status);
  if (status != STATUS_GOOD) return;

  imageops_values& kept = imageops_state();
  float angle = degrees(kept.ring_two_theta);
  ask_console_real(true, 0.0f, 90.0f, "OPENING ANGLE OF DIFFRACTION RING (DEGREES)",
                   "Enter 2 theta angle of diffraction ring (degrees)", angle, status);
  if (status != STATUS_GOOD) return;
  kept.ring_two_theta = radians(angle);
  ask_console_real(false, 0.0f, 0.0f, "PEAK MAXIMUM INTENSITY", "Enter maximum intensity of powder diffraction ring",
                   kept.ring_intensity, status);
  if (status != STATUS_GOOD) return;
  ask_console_real(true, 0.0f, kSimulationLimit, "STANDARD DEVIATION WIDTH (X-PIXELS) OF RADIAL PROFILE",
                   "Radial peak width of diffraction ring in pixel units", kept.ring_width_pixels, status);
  if (status != STATUS_GOOD) return;

  // Converts the width to the unit of the pixel size: 2 pixels of 0.1 give 0.2. A width of 0
  // passes the question but is refused with code 21 by the call below.
  const float sigma = kept.ring_width_pixels * experiment.x_pixel_size;
  TVO_ADDPOWDERRING(experiment, kept.ring_two_theta, kept.ring_intensity, sigma, current, status);
}

// Asks nothing, so it can be called with a geometry that is already known, and it therefore checks
// the record and the lengths itself. Pixel sizes, sample distance and sigma must share one unit;
// two_theta and the tilt angles are in radians.
void TVO_ADDPOWDERRING(const EXPERIMENT_RECORD& experiment, float two_theta, float intensity, float sigma,
                       IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_ADDPOWDERRING V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;
  const float px = experiment.x_pixel_size;
  const float py = experiment.y_pixel_size;
  // Written as negated comparisons so that NaN is refused along with zero and negative lengths.
  // Sigma is a divisor below.
  if (!(sigma > 0.0f) || !(px > 0.0f) || !(py > 0.0f)) {
    status_fail(status, TVO_BASE + 21, position);
    return;
  }

  const float distance = experiment.sample_distance;
  const float t = std::tan(two_theta);
  // The ring's radius on a detector without tilt: a distance of 100 and an angle of 45 degrees
  // give 100.
  const float radius = distance * t;
  const float sin_tilt = std::sin(experiment.tilt_angle);
  const float cos_tilt = std::cos(experiment.tilt_angle);
  // Without tilt a is -1 and b is 0, so the expression in the loop becomes -(u * u + v * v) and
  // the ring is a plain circle.
  const float a = sin_tilt * sin_tilt * t * t - cos_tilt * cos_tilt;
  const float b = 2.0f * sin_tilt * t * t * distance;
  const float cos_rot = std::cos(experiment.tilt_plane_rotation);
  const float sin_rot = std::sin(experiment.tilt_plane_rotation);

  // In tilt-plane coordinates (u, v) the ring is where |A u^2 + B u - v^2|
  // equals R^2: the diffraction cone cut by the tilted detector.
  for (int32_t y = current.roi.y_start; y <= current.roi.y_end; ++y) {
    // The beam centre is in pixels, with the centre of pixel 1 at 0.5. Row 101 and a y_beam of
    // 100.5 give a dy of 0. Multiplying by the pixel size lets rectangular pixels still give a
    // round ring.
    const float dy = (static_cast<float>(y) - 0.5f - experiment.y_beam) * py;
    for (int32_t x = current.roi.x_start; x <= current.roi.x_end; ++x) {
      const float dx = (static_cast<float>(x) - 0.5f - experiment.x_beam) * px;
      const float u = cos_rot * dx + sin_rot * dy;
      const float v = -sin_rot * dx + cos_rot * dy;
      // The distance from the ring in units of sigma. Without tilt and with a radius of 100, u =
      // 60 and v = 80 give 0, while u = 103 and v = 0 with a sigma of 2 give 1.5. The inner fabs
      // is needed because the expression is negative on an untilted detector, where the square
      // root would be NaN.
      const float s = std::fabs(std::sqrt(std::fabs(a * u * u + b * u - v * v)) - radius) / sigma;
      // The negated test also skips a NaN distance, which would otherwise spoil the element.
      if (!(s <= kCutOff)) continue;
      // Added to what is there, so repeated calls build up several rings on one background.
      current.data[current.index(x, y)] += intensity * MA_GAUSSIAN(s, 1, status);
    }
  }
}

// Works on a bare array, so the caller must provide at least dim.x * dim.y elements; only the
// region is checked against dim here.
void TVO_TRIANGLE(const DIM_RECORD& dim, const REGION_RECORD& region, float* data, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_TRIANGLE V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  IO_REGION_CHECK(dim, region, status);
  if (status != STATUS_GOOD) {
    status_fail(status, TVO_BASE + status, position);
    return;
  }

  imageops_values& kept = imageops_state();
  std::array<int32_t, 6> v = kept.triangle_vertices;
  static constexpr std::array<std::string_view, 6> kPrompts = {
      "X-PIXEL FOR 1ST VERTEX", "Y-PIXEL FOR 1ST VERTEX", "X-PIXEL FOR 2ND VERTEX",
      "Y-PIXEL FOR 2ND VERTEX", "X-PIXEL FOR 3RD VERTEX", "Y-PIXEL FOR 3RD VERTEX"};
  static constexpr std::array<std::string_view, 3> kOrdinals = {"first", "second", "third"};
  // Even k asks for an X and odd k for a Y, and k / 2 picks the vertex: k = 3 is the Y of the
  // second one. Each answer is kept at once, so an escape at the fourth question still keeps the
  // first three.
  for (std::size_t k = 0; k < 6; ++k) {
    const bool along_x = k % 2 == 0;
    const std::string help = std::string("Enter ") + (along_x ? "X" : "Y") + "-pixel number of " +
                             std::string(kOrdinals[k / 2]) + " triangle vertex";
    ask_integer(true, true, along_x ? region.x_start : region.y_start, along_x ? region.x_end : region.y_end, true,
                kPrompts[k], {help}, {"Enter integer number in range"}, v[k], status);
    if (status != STATUS_GOOD) return;
    kept.triangle_vertices[k] = v[k];
  }
  float& c = kept.triangle_constant;
  ask_real(true, false, 0.0f, 0.0f, true, "ADDITION CONSTANT", {"Enter real value to add to region of interest"},
           {"Enter real number"}, c, status);
  if (status != STATUS_GOOD) return;

  // Turns element numbers that start at 1 into an offset, row by row: with dim.x = 100, element
  // (3, 2) is at offset 102.
  auto element = [&](int32_t x, int32_t y) -> float& {
    return data[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(dim.x) + static_cast<std::size_t>(x - 1)];
  };
  for (std::size_t k = 0; k < 6; k += 2) element(v[k], v[k + 1]) += c;
  if (c == 0.0f) return;

  int32_t xa = 0, ya = 0, xb = 0, yb = 0, xc = 0, yc = 0;
  // Orders the vertices by row, so that ya is the first row of the triangle and yc the last. The
  // row loop and its index depend on this.
  PG_RAS_SORT3Y(v[0], v[1], v[2], v[3], v[4], v[5], xa, ya, xb, yb, xc, yc, status);
  // One pair of X limits is held for each row, counted from ya, so a triangle can span at most
  // this many rows.
  constexpr int32_t kMaxRows = 4096;
  std::vector<int32_t> left(kMaxRows), right(kMaxRows);
  PG_RAS_TRIXLIMITS(xa, ya, xb, yb, xc, yc, kMaxRows, left.data(), right.data(), status);
  if (status != STATUS_GOOD) return;
  // Rows and columns are cut to the region, so the fill does not write outside it even where the
  // limits reach further.
  for (int32_t y = std::max(ya, region.y_start); y <= std::min(yc, region.y_end); ++y) {
    // Counted from ya and not from the first row drawn: with ya = 10 and a region starting at row
    // 12, the first index is 2.
    const std::size_t row = static_cast<std::size_t>(y - ya);
    for (int32_t x = std::max(left[row], region.x_start); x <= std::min(right[row], region.x_end); ++x)
      element(x, y) += c;
  }
}
