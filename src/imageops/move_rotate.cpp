/*
 * Moves the region of interest of the current image into a chosen output region of the memory,
 * turned about a centre and shifted. The angle, centre and shift come either from direct questions
 * or from two pairs of points, and both routes fill the same variables. The centre and shift are
 * in data coordinates and are converted to pixels through the current axis values. Once the
 * questions are answered the memory is written in a fixed order: region, axes, data, variances,
 * bad pixels, size. The angle, shift, points and re-binning choice persist in the shared imageops
 * state between runs; the centre starts afresh from the region.
 */
#include "imageops/move_rotate.h"

#include <algorithm>
#include <string>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/point_transform.h"
#include "maths/arrays/rotate.h"
#include "maths/fitting/coordinates.h"

using namespace talvo;

namespace {

constexpr std::string_view kPosition = "Subroutine TVO_MOVE V0.12";

const PromptLines kDefinitionHelp = {
    "Either the centre and angle of rotation, and the translation vector",
    "may be specified, OR the coordinates of two input points and two",
    "output points may be entered. If the indirect method is chosen",
    "the distance between the points should be equal for this to make",
    "sense. However, the distances are different this cannot be done",
    "exactly. In this case the rotation angle will bring the two",
    "lines together, with the two lines sharing the same mid-point.",
    " ",
    "\"YES\" to specify rotation and translation, \"NO\" to specify two input",
    "coordinates and two output coordinates"};

const PromptLines kMethodHelp = {
    "Two different re-binning methods are available. The fastest just puts",
    "the whole contents of each input pixel into one output pixel,",
    "depending on where the centre of the input pixel is transformed to in",
    "the output array. For this option enter: 1.",
    "   Alternatively exact area overlap calculations are applied and",
    "intensity is distributed amongst the overlapped output pixels in",
    "proportion to covered area.",
    "   Previously, there was the option to sub-divide input pixels into a",
    "defined number of sub-pixels. Since the exact area re-binning takes",
    "the same time as 2*2 sub-pixel re-binning, exact area is now used instead."};

const PromptLines kRealError = {"Enter real number"};
const PromptLines kIntegerError = {"Enter integer within give range"};

// Asks for a number without limits; value holds the number offered and receives the reply, so a
// kept setting passed here is updated directly.
void ask_move_real(std::string_view prompt, const char* help, float& value, int32_t& status) {
  IO_INPR(false, 0.0f, 0.0f, true, prompt, 1, {help}, 1, kRealError, value, status);
}

void ask_pixel(std::string_view prompt, const char* help, int32_t lower, int32_t upper, int32_t& value,
               int32_t& status) {
  IO_INPI(true, lower, upper, true, prompt, 1, {help}, 1, kIntegerError, value, status);
}

// Data units per pixel at the start of the region, from the axis values at
// the start and the next element; the element before when the region starts
// at the array's last element; 1.0 for an array of one element.
float start_spacing(const std::vector<float>& axis, int32_t dim, int32_t start) {
  // Pixels count from 1 and elements from 0, and the caller must pass start between 1 and dim.
  // With axis values 10, 12, 15 and dim 3, start 1 gives 12 - 10 = 2, and start 3 has no next
  // element and gives 15 - 12 = 3. The sign is kept, so a descending axis has a negative spacing.
  const std::size_t s = static_cast<std::size_t>(start - 1);
  if (start < dim) return axis[s + 1] - axis[s];
  if (start > 1) return axis[s] - axis[s - 1];
  return 1.0f;
}

}  // namespace

// Ends early either with a bad status from a check or prompt, or after a printed warning when the
// geometry cannot be expressed in pixels; the warning returns set no error status themselves.
void TVO_MOVE(const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment, IMAGE_RECORD& memory,
              EXPERIMENT_RECORD&, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  if (!records_checked(current, nullptr, kPosition, status)) return;
  if (!holds_arrays(memory)) return status_fail(status, TVO_BASE + 1, kPosition);
  imageops_values& saved = imageops_state();
  const REGION_RECORD roi = current.roi;

  IO_INPL(true, false, true, true, "DIRECT DEFINITION TRANSLATION / ROTATION", 10, kDefinitionHelp, 1,
          {"Enter \"YES\" or \"NO\""}, saved.move_direct, status);
  if (status != STATUS_GOOD) return;

  float x_centre = static_cast<float>(IO_REGION_XCENTRE(current));
  float y_centre = static_cast<float>(IO_REGION_YCENTRE(current));
  if (saved.move_direct) {
    IO_WRITE("INFO: First the data is rotated about a fixed coordinate, THEN a", status);
    IO_WRITE("INFO: translation is applied. (Output in the memory)", status);
    // The kept angle is in radians and is shown in degrees only for this prompt: 90 degrees is
    // kept as about 1.5708.
    float degrees = saved.move_angle * (180.0f / 3.1415926f);
    IO_INPR(true, -360.0f, 360.0f, true, "ROTATION ANGLE (DEGREES)", 1,
            {"Angle of rotation in degrees (positive angle is anti-clockwise rotation)"}, 1,
            {"Enter angle within given range"}, degrees, status);
    if (status != STATUS_GOOD) return;
    saved.move_angle = degrees * (3.1415926f / 180.0f);
    if (degrees != 0.0f) {
      ask_move_real("X CENTRE ROTATION", "X-coordinate of centre of rotation", x_centre, status);
      ask_move_real("Y CENTRE ROTATION", "Y-coordinate of centre of rotation", y_centre, status);
    }
    ask_move_real("X TRANSLATION", "X-component of translation vector (data coordinates)", saved.move_x_shift, status);
    ask_move_real("Y TRANSLATION", "Y-component of translation vector (data coordinates)", saved.move_y_shift, status);
    if (status != STATUS_GOOD) return;
  } else {
    IO_WRITE("INFO: Enter two input coordinates followed by their corresponding", status);
    IO_WRITE("INFO: output coordinates from which a rotation and/or", status);
    IO_WRITE("INFO: translation will be automatically calculated.", status);
    IO_WRITE("INFO: If the distances between the input and output coordinates", status);
    IO_WRITE("INFO: are different the operation cannot be exact,", status);
    IO_WRITE("INFO: but the vectors will be aligned with their mid-points equal.", status);
    ask_move_real("FIRST INPUT X-COORDINATE", "Enter X-component of first input coordinate", saved.move_in1_x, status);
    ask_move_real("FIRST INPUT Y-COORDINATE", "Enter Y-component of first input coordinate", saved.move_in1_y, status);
    ask_move_real("SECOND INPUT X-COORDINATE", "Enter X-component of second input coordinate", saved.move_in2_x,
                  status);
    ask_move_real("SECOND INPUT Y-COORDINATE", "Enter Y-component of second input coordinate", saved.move_in2_y,
                  status);
    ask_move_real("FIRST OUTPUT X-COORDINATE", "Enter X-component of first output coordinate", saved.move_out1_x,
                  status);
    ask_move_real("FIRST OUTPUT Y-COORDINATE", "Enter Y-component of first output coordinate", saved.move_out1_y,
                  status);
    ask_move_real("SECOND OUTPUT X-COORDINATE", "Enter X-component of second output coordinate", saved.move_out2_x,
                  status);
    ask_move_real("SECOND OUTPUT Y-COORDINATE", "Enter Y-component of second output coordinate", saved.move_out2_y,
                  status);
    if (status != STATUS_GOOD) return;
    float error = 0.0f;
    // The angle and shift go into the same saved fields that the direct route uses, so a later
    // direct run offers the derived values as its starting answers.
    MA_CAL_2DTRANSFORMATION(saved.move_in1_x, saved.move_in1_y, saved.move_in2_x, saved.move_in2_y,
                            saved.move_out1_x, saved.move_out1_y, saved.move_out2_x, saved.move_out2_y, x_centre,
                            y_centre, saved.move_angle, saved.move_x_shift, saved.move_y_shift, error, status);
    if (status != STATUS_GOOD) return;
    IO_WRITE("INFO: Estimated distance error at transformation coordinates = " + format_f(error, 8, 4), status);
  }

  // The centre in pixel coordinates, through the axis values up to the end
  // of the region and on beyond them at the spacing of their ends: a centre
  // off the image is turned about where it was given. Without a rotation
  // the centre plays no part.
  float x_centre_pixel = 0.0f;
  float y_centre_pixel = 0.0f;
  // When the X axis fails, Y is not attempted and its pixel centre stays 0; the next test lets
  // that through only for a zero angle.
  const bool placed = pixel_coordinate_continued(roi.x_end, current.XAXIS.data(), x_centre, x_centre_pixel) &&
                      pixel_coordinate_continued(roi.y_end, current.YAXIS.data(), y_centre, y_centre_pixel);
  if (!placed && saved.move_angle != 0.0f) {
    IO_WRITE("WARNING: The centre of rotation cannot be placed in pixels: it lies beyond", status);
    IO_WRITE("         an end of the region of interest where the axis values do not increase", status);
    return;
  }
  // The translation in pixels through the axis spacing at the start of the
  // region.
  const float x_spacing = start_spacing(current.XAXIS, current.dim.x, roi.x_start);
  const float y_spacing = start_spacing(current.YAXIS, current.dim.y, roi.y_start);
  // The spacing divides the shift and also steps the memory's axes further down, so zero is
  // refused even when the translation itself is zero.
  if (x_spacing == 0.0f || y_spacing == 0.0f) {
    IO_WRITE("WARNING: The axis values do not change at the start of the region of", status);
    IO_WRITE("         interest: the translation cannot be converted to pixels", status);
    return;
  }
  // A shift of 3.0 at a spacing of 0.5 becomes 6 pixels. At a spacing of -0.5 it becomes -6, which
  // still moves towards larger axis values.
  const float x_shift = saved.move_x_shift / x_spacing;
  const float y_shift = saved.move_y_shift / y_spacing;

  // Only the value 1 selects the whole-pixel method; 0 and 2 to 100 all take the area overlap
  // route below, which receives no sub-pixel count.
  IO_INPI(true, 0, 100, true, "SUB-PIXELS (0 = TRIANGLE RE-BINNING)", 10, kMethodHelp, 1, kIntegerError,
          saved.move_subpixels, status);
  // The current region is offered as the output region, held inside the
  // memory array.
  REGION_RECORD out = roi;
  // Only the starts are pulled in here, because the range of the ends depends on the starts that
  // are answered. For a region starting at 600 and a memory 512 wide, 512 is offered.
  out.x_start = std::min(out.x_start, memory.dim.x);
  out.y_start = std::min(out.y_start, memory.dim.y);
  ask_pixel("X-MINIMUM PIXEL", "Pixel in X-direction for start of output region", 1, memory.dim.x, out.x_start,
            status);
  ask_pixel("Y-MINIMUM PIXEL", "Pixel in Y-direction for start of output region", 1, memory.dim.y, out.y_start,
            status);
  // std::clamp needs a lower bound no greater than its upper one, and std::max guarantees that
  // whatever the start prompt left behind. With a start of 100, an old end of 80 and a memory 512
  // wide, 100 is offered as the end.
  out.x_end = std::clamp(out.x_end, out.x_start, std::max(out.x_start, memory.dim.x));
  out.y_end = std::clamp(out.y_end, out.y_start, std::max(out.y_start, memory.dim.y));
  ask_pixel("X-MAXIMUM PIXEL", "Pixel in X-direction for end of output region", out.x_start, memory.dim.x, out.x_end,
            status);
  ask_pixel("Y-MAXIMUM PIXEL", "Pixel in Y-direction for end of output region", out.y_start, memory.dim.y, out.y_end,
            status);
  if (status != STATUS_GOOD) return;
  // The memory is altered from here on; the returns above leave it as it was. If the
  // transformation fails later, the new region and axes remain.
  memory.roi = out;

  // The memory's axes continue the current axes linearly with the spacing
  // at the start of the current region.
  const float x_first = current.XAXIS[static_cast<std::size_t>(roi.x_start - 1)];
  const float y_first = current.YAXIS[static_cast<std::size_t>(roi.y_start - 1)];
  // Filled from pixel 1, not from the start of the output region. With roi.x_start 5, a first
  // value of 100 and a spacing of 0.5, pixel 1 gets 100 + (1 - 5) * 0.5 = 98 and pixel 5 gets 100
  // again, so pixel numbers keep their current coordinates as long as the current axis is linear.
  for (int32_t i = 1; i <= out.x_end; ++i)
    memory.XAXIS[static_cast<std::size_t>(i - 1)] = x_first + static_cast<float>(i - roi.x_start) * x_spacing;
  for (int32_t j = 1; j <= out.y_end; ++j)
    memory.YAXIS[static_cast<std::size_t>(j - 1)] = y_first + static_cast<float>(j - roi.y_start) * y_spacing;

  float start_time = 0.0f;
  float clock = 0.0f;
  IO_TIMES(start_time, clock, status);
  // Returns false when no element of the output region can be bad.
  auto transform = [&](const float* in, float* result) {
    if (saved.move_subpixels != 1)
      return transform_region(current.dim, roi, in, x_centre_pixel, y_centre_pixel, saved.move_angle, x_shift,
                              y_shift, current_experiment.x_pixel_size, current_experiment.y_pixel_size, memory.dim,
                              out, result, status);
    MA_RROTATE(current.dim, roi, in, x_centre_pixel, y_centre_pixel, saved.move_angle, x_shift, y_shift, 1, 1,
               memory.dim, out, result, status);
    // This route yields no information about bad elements, so the cautious answer is given and the
    // marking step runs.
    return true;
  };
  const bool may_be_bad = transform(current.data.data(), memory.data.data());
  float end_time = 0.0f;
  IO_TIMES(end_time, clock, status);
  IO_WRITE("INFO: Time for transformation = " + format_f(end_time - start_time, 12, 2) + " seconds", status);

  // The variances go through the same geometry as the data, and the return value is ignored
  // because bad pixels are judged from the data pass. The flag is raised only on a good status, so
  // that incomplete variances are not announced.
  if (holds_variances(current) && has_variance_array(memory)) {
    transform(current.variances.data(), memory.variances.data());
    if (status == STATUS_GOOD) memory.variances_exist = true;
  }
  if (status != STATUS_GOOD) return;
  memory.defined = true;
  // Pixels that took a share of a bad pixel are bad.
  if (may_be_bad) mark_bad_pixels(memory, out);
  // The memory's defined data reach at least to the end of the output.
  memory.size.x = std::max(memory.size.x, out.x_end);
  // The size only grows: with a size of 512 and an output ending at 300 it stays 512.
  memory.size.y = std::max(memory.size.y, out.y_end);
}
