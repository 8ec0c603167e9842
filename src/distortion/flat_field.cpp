/*
 * Corrects a flood-field image for the source's emission and the detector geometry. The command
 * reads a scan of intensity against angle, fits a polynomial to it, asks for the centre, distance,
 * pixel sizes and absorption, then builds a table of factors by radius and multiplies the region
 * of interest by it. Radii are counted in X pixels both when the table is built and when it is
 * looked up, so the two steps must use the same X pixel size. The data are changed in the last
 * step, once the prompts and the table have succeeded.
 */
#include "distortion/flat_field.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "distortion/distortion_state.h"
#include "distortion/polynomial_fits.h"
#include "fileio/text/text_1d_input.h"
#include "maths/fitting/polynomial_fit.h"
#include "maths/fitting/sorting.h"

using namespace talvo;

namespace talvo {

// The farthest point of a rectangle from a given centre is a corner, so four distances are enough.
// For pixels 1 to 100 on both axes and a centre of 50.5 the largest is 70.004, which gives 71.
int32_t flat_field_max_radius(const REGION_RECORD& roi, float cx, float cy) {
  float largest = 0.0f;
  for (int32_t x : {roi.x_start, roi.x_end})
    for (int32_t y : {roi.y_start, roi.y_end})
      largest = std::max(largest, std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy));
  return real_to_int(largest) + 1;
}

}  // namespace talvo

bool TVO_CALPROFILE(float x_min, float x_max, int32_t order, const std::vector<float>& c, float distance,
                    float pixel_size, float absorption, int32_t max_radius, std::vector<float>& profile,
                    int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_CALPROFILE ")) return false;
  auto emission = [&](float angle) {
    float value = 0.0f;
    MA_CAL_POLYNOMIAL(false, x_min, x_max, order + 1, order, c.data(), 1, 1, &angle, &value, status);
    return value;
  };
  // The on-axis value divides the others, so it is tested before the loop is entered.
  const float i0 = emission(0.0f);
  profile.assign(static_cast<std::size_t>(max_radius) + 1, 1.0f);
  bool usable = i0 > 0.0f;
  for (int32_t i = 0; i <= max_radius && usable && status == STATUS_GOOD; ++i) {
    // Pixel size and distance are both in metres. With 0.0001 m pixels at 0.25 m, radius 1000
    // gives a tangent of 0.4, an angle of 21.8 degrees and a path ratio r of 1.077.
    const float theta = std::atan2(static_cast<float>(i) * pixel_size, distance);
    const float r = 1.0f / std::cos(theta);
    // The absorption along the slanted path relative to that on the axis: 0.2 and r = 1.077 give
    // (1 - 0.8^1.077) / 0.2 = 1.068. Near zero absorption the quotient would approach 0 / 0, so
    // the factor is set to 1, which also serves the choice of no off-axis correction.
    const float factor = absorption > 1.0e-6f ? (1.0f - std::pow(1.0f - absorption, r)) / absorption : 1.0f;
    // The polynomial was fitted to angles in degrees, hence the conversion. The negated comparison
    // that follows rejects NaN as well as zero and negative values.
    const float intensity = emission(theta * 180.0f / 3.1415925f);
    // A fitted emission that is not positive gives no usable factor.
    if (!(intensity > 0.0f)) usable = false;
    else profile[static_cast<std::size_t>(i)] = r * r * r * factor / (intensity / i0);
  }
  if (!usable && status == STATUS_GOOD)
    IO_WRITE("WARNING: The fitted source emission is not positive; the data have not been changed", status);
  return usable && status == STATUS_GOOD;
}

void TVO_CALFLATFIELD(int32_t max_radius, const std::vector<float>& profile, float cx, float cy,
                      const EXPERIMENT_RECORD& experiment, IMAGE_RECORD& data, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_CALFLATFIELD ")) return;
  const float sx = experiment.x_pixel_size;
  const float sy = experiment.y_pixel_size;
  const REGION_RECORD& r = data.roi;
  for (int32_t y = r.y_start; y <= r.y_end; ++y)
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      const float dx = ((static_cast<float>(x) - 0.5f) - cx) * sx;
      const float dy = ((static_cast<float>(y) - 0.5f) - cy) * sy;
      // The distance is formed in metres so that unequal pixel sizes are allowed for, then divided
      // by sx because the profile is indexed in X pixels. Offsets of 30 columns of 100 microns and
      // 20 rows of 200 microns give 5000 microns, or index 50.
      const float rho = std::sqrt(dx * dx + dy * dy) / sx;
      // max_radius is reckoned in plain pixels, so tall Y pixels can take rho beyond it; the clamp
      // keeps the index inside the profile.
      const int32_t k = std::clamp(real_to_nearest_int(rho), 1, max_radius);
      data.data[data.index(x, y)] *= profile[static_cast<std::size_t>(k)];
    }
}

void TVO_FLATFIELD(IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_FLATFIELD ";
  if (status_bad_on_entry(status, kPosition)) return;
  const REGION_RECORD& roi = data.roi;
  float cx = static_cast<float>(roi.x_start + roi.x_end) * 0.5f;
  float cy = static_cast<float>(roi.y_start + roi.y_end) * 0.5f;
  float distance = 0.25f;
  constexpr int32_t kMaxPoints = 3000;
  std::vector<float> x, y;
  try {
    x.assign(kMaxPoints, 0.0f);
    y.assign(kMaxPoints, 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, 111002, kPosition);
  }
  for (const char* line :
       {"INFO: You are required to input  a  file which contains a list of angles",
        "      in degrees and intensity values,  for  the  emission of the flood-",
        "      field source as a function of angle.  This will be used to correct",
        "      the \"flood-field\" image to  a  \"flat-field\" image.  Normally,  the",
        "      angles will vary from slightly above 0.0 to 30 degrees or so. Zero",
        "      degrees is generally missing because  of  the beam-stop.  You  are",
        "      advised not  to  input values which were behind the beam-stop,  as",
        "      this is likely to cause a dis-continuity in  the data.  This  dis-",
        "      continuity would cause problems with the fitting and interpolation", "      of the data.", " ",
        "      (Previous,  various options were available to treat such scan data",
        "      here.   These  have  been  removed,  but  the  same facilities are",
        "      available in the main menu.)"})
    IO_WRITE(line, status);
  int32_t n = 0;
  std::string title;
  FIO_IN_FREEFORMAT("Enter name of file containing 1-D 2-theta scan of source", kMaxPoints, n, x.data(), y.data(),
                    title, status);
  if (status != STATUS_GOOD) return;
  if (n > 1) MA_SORT(kMaxPoints, n, x.data(), y.data(), status);
  float x_min = 0.0f, x_max = 0.0f;
  int32_t order = 0;
  std::vector<float> coefficients;
  TVO_POLYNOMIAL(0, kMaxPoints, n, x.data(), y.data(), 200, x_min, x_max, order, coefficients, status);
  x = {};
  y = {};
  const std::vector<std::string> kReal = {"Must be valid real number"};
  IO_INPR(false, 0.0f, 0.0f, true, "FLAT-FIELD CENTRE X-COORDINATE ", 1,
          {"Enter X-coordinate of centre flat-field measurement"}, 1, kReal, cx, status);
  IO_INPR(false, 0.0f, 0.0f, true, "FLAT-FIELD CENTRE Y-COORDINATE ", 1,
          {"Enter Y-coordinate of centre of flat-field measurement"}, 1, kReal, cy, status);
  IO_WRITE("NOTE: !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!! !!!!!!", status);
  IO_WRITE("NOTE: UNITS OF SAMPLE DETECTOR DISTANCE HAVE CHANGED TO MILLIMETRES", status);
  IO_WRITE("NOTE: !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!! !!!!!!", status);
  // The distance is kept in metres and asked in millimetres: 0.25 becomes 250 for the prompt and
  // is turned back afterwards.
  float millimetres = distance * 1000.0f;
  IO_INPR(true, 0.001f, 1000000.0f, true, "SAMPLE: DETECTOR DISTANCE (MILLIMETRES)", 1,
          {"Enter distance from centre of sample to detector (millimetres)"}, 1, kReal, millimetres, status);
  distance = millimetres / 1000.0f;
  float microns = experiment.x_pixel_size * 1.0e6f;
  IO_INPR(true, 0.001f, 10000.0f, true, "PIXEL X-SIZE (MICRONS)", 1, {"Enter X-size of one pixel in microns "}, 1,
          kReal, microns, status);
  // A failed or abandoned prompt must not overwrite the pixel size in the caller's record, which
  // outlives this command.
  if (status == STATUS_GOOD) experiment.x_pixel_size = microns * 1.0e-6f;
  microns = experiment.y_pixel_size * 1.0e6f;
  IO_INPR(true, 0.001f, 10000.0f, true, "PIXEL Y-SIZE (MICRONS)", 1, {"Enter Y-size of one pixel in microns "}, 1,
          kReal, microns, status);
  if (status == STATUS_GOOD) experiment.y_pixel_size = microns * 1.0e-6f;
  float& absorption = distortion_state().answers.flat_field_absorption;
  IO_INPR(true, 0.0f, 1.0f, true, "ON-AXIS ABSORPTION (FOR OFF-AXIS CORRECTION)", 4,
          {"Enter fractional absorption; to be used to calculate off-axis absorption",
           "correction. If no off-axis correction is required enter 0.0. If",
           "off-axis correction is required enter the on-axis axis absorption as a",
           "fraction e.g. If the transmission is 80% enter 0.2 for the absorption."},
          1, kReal, absorption, status);
  if (status != STATUS_GOOD) return;
  // Found after the prompts, since the user may have moved the centre away from the middle of the
  // region.
  const int32_t max_radius = flat_field_max_radius(roi, cx, cy);
  std::vector<float> profile;
  try {
    // Reserving here puts the allocation inside the handler; the assign in TVO_CALPROFILE then
    // fits the reserved room and does not allocate.
    profile.reserve(static_cast<std::size_t>(max_radius) + 1);
  } catch (const std::bad_alloc&) {
    return status_fail(status, 111002, kPosition);
  }
  if (!TVO_CALPROFILE(x_min, x_max, order, coefficients, distance, experiment.x_pixel_size, absorption, max_radius,
                      profile, status))
    return;
  TVO_CALFLATFIELD(max_radius, profile, cx, cy, experiment, data, status);
  IO_WRITE("NOTE: Corrected flat-field is in the current data array (don't EXCHANGE)", status);
}
