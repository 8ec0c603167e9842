/*
 * Asks for a row-line on the console, converts the answers to the units of the fit and estimates a
 * starting intensity for each order from the residual. The whole line is then drawn with negative
 * intensities into the memory, so that the next feature is estimated from what is left. The steps
 * depend on each other: the centre must differ from the symmetry centre before its length is used
 * as a divisor, and the intensities must be read before the subtraction changes the memory.
 */
#include "fitting/twod/rowline_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fitting/twod/residual_block.h"
#include "fitting/twod/rowline.h"

namespace {

constexpr const char* kRowlineInputPosition = "Subroutine TVO_INPUTROWLINE V0.1";
constexpr float kRowlinePi = 3.1415925f;
// Serves as an upper limit where none is wanted, while staying within the range of a float.
constexpr float kHuge = 1.7e38f;
// Orders the fit can draw, and the most that the parameter numbers allow.
constexpr int32_t kMostOrders = talvo::TWOD_MAX_FEATURE_PARAMETERS - talvo::TWOD_ROWLINE_FIXED_PARAMETERS;

// Passes the number of help lines from the list itself, so the two cannot disagree. With `range`
// false the callers give both limits as 0.
void ask_real(const char* prompt, const PromptLines& help, const char* error, bool range, float lower, float upper,
              float& value, int32_t& status) {
  IO_INPR(range, lower, upper, true, prompt, static_cast<int>(help.size()), help, 1, {error}, value, status);
}

}  // namespace

// On entry the memory must hold the residual left by the features defined so far. The data image
// supplies the region and the axes by which spots are looked up.
void TVO_INPUTROWLINE(const talvo::EXPERIMENT_RECORD& experiment, const talvo::IMAGE_RECORD& data,
                      int32_t max_order, talvo::IMAGE_RECORD& memory, float x_symmetry, float y_symmetry,
                      talvo::TwodRowline& row, int32_t& status) {
  if (talvo::status_bad_on_entry(status, kRowlineInputPosition)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + status, kRowlineInputPosition);
  // The tighter of the caller's limit and the one the fit can draw.
  const int32_t most = std::min(max_order, talvo::TWOD_MAX_ROW_ORDER);
  const char* order_error = "Must be within set limit, which are program defined";
  const char* limits_error = "Must be within set limits";

  int32_t lowest = -10;
  IO_INPI(true, -most, most, true, "LOWEST ORDER", 1, {"Lowest order to be simulated"}, 1, {order_error}, lowest,
          status);
  int32_t highest = 10;
  if (status == talvo::STATUS_GOOD) {
    // The upper bound keeps the number of orders within the parameter numbers of one feature. With
    // 87 orders at most, a lowest order of -100 allows a highest of -14, and the suggested 10 is
    // pulled down to it; a lowest order of 20 pulls it up to 20. The bounds are in order only
    // because the lowest was accepted, hence the status test.
    highest = std::clamp(highest, lowest, std::min(most, lowest + kMostOrders - 1));
    IO_INPI(true, lowest, std::min(most, lowest + kMostOrders - 1), true, "HIGHEST ORDER", 1,
            {"Highest order to be simulated"}, 1, {order_error}, highest, status);
  }
  const talvo::REGION_RECORD& r = data.roi;
  // Suggests a centre halfway across the region and a quarter of the way up: axes from 0 to 100
  // give 50 and 25. Region limits count from 1, hence the - 1.
  float cx = (data.XAXIS[static_cast<std::size_t>(r.x_start - 1)] + data.XAXIS[static_cast<std::size_t>(r.x_end - 1)]) /
             2.0f;
  float cy = (3.0f * data.YAXIS[static_cast<std::size_t>(r.y_start - 1)] +
              data.YAXIS[static_cast<std::size_t>(r.y_end - 1)]) /
             4.0f;
  float dx = 0.0f;
  float dy = 0.0f;
  float length = 0.0f;
  // The row-line's direction is that from the symmetry centre to its
  // centre, so the two must differ.
  while (status == talvo::STATUS_GOOD) {
    ask_real("ROW-LINE CENTRE X-COORDINATE", {"X-coordinate of centre of lower (or right) row-line"},
             "Enter valid real value", false, 0.0f, 0.0f, cx, status);
    ask_real("ROW-LINE CENTRE Y-COORDINATE", {"Y-coordinate of centre of lower (or right) row-line"},
             "Enter valid real value", false, 0.0f, 0.0f, cy, status);
    if (status != talvo::STATUS_GOOD) break;
    dx = (cx - x_symmetry) * experiment.x_pixel_size;
    dy = (cy - y_symmetry) * experiment.y_pixel_size;
    length = std::sqrt(dx * dx + dy * dy);
    // Leaving here with a good status guarantees a positive length, which the divisions below rely
    // on. Otherwise both questions are put again, starting from the values just typed.
    if (length > 0.0f) break;
    IO_WRITE("WARNING: The row-line centre must not lie on the symmetry centre", status);
  }
  // Starting values in the units of the questions: degrees for the rotation and the angular width,
  // pixels for spacing and offset.
  float rotation = 3.0f;
  float spacing = 18.0f;
  float offset = 9.0f;
  float ratio = 1.0f;
  float radial = 2.5f;
  float angular = 0.1f;
  ask_real("ROW LINE ROTATION",
           {"Rotation angle of the row line from row-line \"equator\" ",
            "The angle is to be defined in degrees (positive means anticlockwise)"},
           limits_error, true, -90.0f, 90.0f, rotation, status);
  ask_real("PEAK TO PEAK DISTANCE", {"Spacing between Bragg peaks"}, limits_error, true, 0.0f, kHuge, spacing, status);
  ask_real("ZERO ORDER PEAK DISTANCE", {"Distance from row line centre to zero order peak centre"}, limits_error, true,
           0.0f, kHuge, offset, status);
  ask_real("LEFT RIGHT INTENSITY RATIO",
           {"Ratio of reflected row-line peak intensities to those of the", "primary row-line peaks"}, limits_error,
           true, 0.0f, kHuge, ratio, status);
  ask_real("RADIAL STANDARD DEVIATION", {"Standard deviation of peaks in the radial direction"}, limits_error, true,
           0.0f, kHuge, radial, status);
  ask_real("ANGULAR STANDARD DEVIATION", {"Standard deviation of peaks in the angular direction", "(in degrees)"},
           limits_error, true, 0.0f, kHuge, angular, status);
  // Nothing has been stored in `row` up to here, so a failed question leaves the definition as it
  // was.
  if (status != talvo::STATUS_GOOD) return;

  const float distance = experiment.sample_distance;
  // Straight-line distance from the sample to the row-line centre, the hypotenuse of detector
  // distance and offset from the symmetry centre.
  const float sample_to_centre = std::sqrt(length * length + distance * distance);
  row.lowest = lowest;
  row.highest = highest;
  row.x = cx;
  row.y = cy;
  row.rotation = rotation * kRowlinePi / 180.0f;
  row.angular_sigma = angular * kRowlinePi / 180.0f;
  // A length on the detector over that distance is taken as the angle, which holds for small
  // angles. A spacing of 18 pixels of 0.0001 m seen from 1 m becomes 0.0018 radians. The X pixel
  // size is used for both spacing and offset.
  row.spacing = spacing * experiment.x_pixel_size / sample_to_centre;
  row.offset = offset * experiment.x_pixel_size / sample_to_centre;
  row.ratio = ratio;
  // The radial width is stored as typed, unlike the angular one, because the drawing takes it in
  // data units.
  row.radial_sigma = radial;

  float t = distance > 0.0f ? std::atan(length / distance) : 0.0f;
  if (dy < 0.0f) t = -t;
  // All orders are read from the same unchanged residual, so neighbouring spots that overlap each
  // include some of the other's signal. The reflected line is not sampled; its heights follow from
  // the ratio.
  for (int32_t o = lowest; o <= highest && status == talvo::STATUS_GOOD; ++o) {
    const float s = -(static_cast<float>(o) * row.spacing + row.offset);
    float x = 0.0f;
    float y = 0.0f;
    TVO_CAL_PROJECTION(distance, experiment.x_pixel_size, experiment.y_pixel_size, x_symmetry, y_symmetry,
                       -dx / length, -dy / length, std::cos(row.rotation) * s, std::sin(row.rotation) * s + t, x, y,
                       status);
    if (status != talvo::STATUS_GOOD) return;
    const talvo::ResidualBlock block = talvo::residual_block(data, memory, x, y, status);
    if (status != talvo::STATUS_GOOD) return;
    // With no pixel to read, the intensity has to be typed, and a negative one is outside the
    // limits given.
    if (block.empty) {
      const std::string order = talvo::format_i(o, 3);
      IO_INPR(true, 0.0f, kHuge, true, " INTENSITY ORDER " + order, 2,
              {"Centre of Peak order " + order + " is outside data region", " please input intensity"}, 1, {" "},
              row.intensity(o), status);
    } else {
      // A spot's peak height: its own pixel of the residual, or the block's
      // mean when that is higher (a spot between pixels).
      row.intensity(o) = std::max(block.centre, block.mean);
    }
  }
  // The memory is still untouched here; an error up to this point leaves the residual whole.
  if (status != talvo::STATUS_GOOD) return;

  // The row-line is subtracted from the residual: its intensities negated,
  // drawn in adding mode, and restored.
  std::array<float, 2 * talvo::TWOD_MAX_ROW_ORDER + 1> negated{};
  // A copy is negated so that `row` keeps its positive heights. It is indexed as the drawing
  // expects, with order o at o plus the largest order, and orders outside the limits stay 0.
  for (int32_t o = lowest; o <= highest; ++o)
    negated[static_cast<std::size_t>(o + talvo::TWOD_MAX_ROW_ORDER)] = -row.intensity(o);
  // The largest order passed must be the one used to index the copy. Both lines are removed, the
  // reflected one at `ratio` times each height.
  TVO_ROWLINE(experiment, memory.dim, memory.roi, 1, talvo::TWOD_MAX_ROW_ORDER, lowest, highest, x_symmetry, y_symmetry,
              row.x, row.y, row.rotation, row.spacing, row.offset, row.ratio, row.radial_sigma, row.angular_sigma,
              negated.data(), memory.XAXIS.data(), memory.YAXIS.data(), memory.data.data(), status);
}
