/*
 * Rotates and shifts the region of interest of the current data into a chosen output region of the
 * memory, moving the mask and variances with the same parameters. One form supplies all the
 * settings; the movement parameters stay in imageops_state and reappear when the form is next
 * opened. Data, mask and variances are transformed in turn, then the auxiliary items are copied,
 * and only then are the memory's region and size set. no_result and the memory's experiment record
 * change only when all of this has succeeded.
 */
#include "imageops/transform_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/widgets/message_boxes.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/image_copyaux.h"
#include "maths/arrays/rotate.h"

using namespace talvo;

namespace {

// The angle is shown in degrees with this value of pi.
constexpr float kTransformPi = 3.1415925f;

}  // namespace

void TVO_TRANSFORM(bool /*gui*/, const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment,
                   IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, bool& no_result, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_TRANSFORM V0.4 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, &memory, position, status)) return;
  // The output region may reach to the current array's dimensions: the
  // memory array must be at least as large.
  if (memory.dim.x < current.dim.x || memory.dim.y < current.dim.y)
    return status_fail(status, TVO_BASE + 5, position);

  imageops_values& v = imageops_state();
  // The centre starts in the middle of the region, in pixel coordinates where element i spans i -
  // 1 to i: columns 11 to 20 give (10 + 20) * 0.5 = 15. The flag is cleared before the form opens,
  // so later calls keep the held centre even if the region has changed.
  if (v.transform_first_use) {
    v.transform_x_centre = static_cast<float>(current.roi.x_start - 1 + current.roi.x_end) * 0.5f;
    v.transform_y_centre = static_cast<float>(current.roi.y_start - 1 + current.roi.y_end) * 0.5f;
    v.transform_first_use = false;
  }

  GS_FORM_ITEMS items(16);
  // Each add call returns an index, used after the form closes to find the answer in real_values
  // or int_values. Pixel sizes are held in metres and shown in microns, so 0.0001 appears as 100.
  const std::size_t px = items.add_real("X-PIXEL SIZE", "SIZE OF HORIZONTAL PIXELS (MICRONS)",
                                        "Enter dimension of pixels horizontally, as displayed (micron", true, 0.001f,
                                        10000.0f, current_experiment.x_pixel_size * 1.0e6f);
  const std::size_t py = items.add_real("Y-PIXEL SIZE", "SIZE OF VERTICAL PIXELS (MICRONS)",
                                        "Enter dimension of pixels vertically, as displayed (microns)", true, 0.001f,
                                        10000.0f, current_experiment.y_pixel_size * 1.0e6f);
  // The range is switched off for the centre and the translation, so the centre may lie outside
  // the image.
  const std::size_t xc = items.add_real("X-CENTRE", "X-CENTRE OF ROTATION (PIXELS)",
                                        "X-coordinate of centre of rotation (pixels)", false, 0.0f, 0.0f,
                                        v.transform_x_centre);
  const std::size_t yc = items.add_real("Y-CENTRE", "Y-CENTRE OF ROTATION (PIXELS)",
                                        "Y-coordinate of centre of rotation (pixels)", false, 0.0f, 0.0f,
                                        v.transform_y_centre);
  // The angle is held in radians and only the form shows degrees.
  const std::size_t angle = items.add_real("ANGLE", "ROTATION ANGLE (DEGREES)",
                                           "Angle of rotation anticlockwise (degrees)", true, -360.0f, 360.0f,
                                           v.transform_angle * 180.0f / kTransformPi);
  const std::size_t xs = items.add_real("X-TRANSLATION", "X-COMPONENT OF TRANSLATION VECTOR",
                                        "Number of pixels to translate horizontally", false, 0.0f, 0.0f,
                                        v.transform_x_shift);
  const std::size_t ys = items.add_real("Y-TRANSLATION", "Y-COMPONENT OF TRANSLATION VECTOR",
                                        "Number of pixels to translate vertically", false, 0.0f, 0.0f,
                                        v.transform_y_shift);
  // The output limits span the whole current array, not just its region of interest. The dimension
  // check near the top ensures that the memory array can hold whatever is chosen here.
  const std::size_t x1 = items.add_integer("X-START OUT", "STARTING PIXEL OF OUTPUT REGION (X)",
                                           "Minimum pixel of output region (horizontally)", true, 1, current.dim.x, 1);
  const std::size_t y1 = items.add_integer("Y-START OUT", "STARTING PIXEL OF OUTPUT REGION (Y)",
                                           "Minimum pixel of output region (vertically)", true, 1, current.dim.y, 1);
  const std::size_t x2 = items.add_integer("X-END OUT", "END PIXEL OF OUTPUT REGION (X)",
                                           "Maximum pixel of output region (horizontally)", true, 1, current.dim.x,
                                           current.dim.x);
  const std::size_t y2 = items.add_integer("Y-END OUT", "END PIXEL OF OUTPUT REGION (Y)",
                                           "Maximum pixel of output region (vertically)", true, 1, current.dim.y,
                                           current.dim.y);
  int32_t result = GS_FORM_OK;
  GS_FORM({"ROTATION PARAMETER", "CONTROL FORM"},
          {"Enter rotation centre, angle of rotation,", "and output region limits"}, items, result, status);
  if (status != STATUS_GOOD) return;
  // Cancelling leaves before any answer is copied, so the parameters held from earlier are still
  // there for the next form.
  if (result != GS_FORM_OK) {
    status = STATUS_USER_ESCAPE;
    return;
  }

  v.transform_x_centre = items.real_values[xc];
  v.transform_y_centre = items.real_values[yc];
  // Undoes the conversion made for display with the same constant, so an angle left alone comes
  // back unchanged to within rounding. An entry of 90 becomes about 1.5708.
  v.transform_angle = items.real_values[angle] * kTransformPi / 180.0f;
  v.transform_x_shift = items.real_values[xs];
  v.transform_y_shift = items.real_values[ys];
  // The pixel sizes shown in the form are those the movement is measured in.
  const float x_pixel_size = items.real_values[px] / 1.0e6f;
  const float y_pixel_size = items.real_values[py] / 1.0e6f;
  const REGION_RECORD out{items.int_values[x1], items.int_values[y1], items.int_values[x2], items.int_values[y2]};

  // Messages and timing use their own status, so trouble with them does not stop the
  // transformation.
  int32_t shown = STATUS_GOOD;
  GS_FPROMPT(1, 1, {"TRANSFORMING: Please wait"}, shown);
  float day_start = 0.0f, cpu_start = 0.0f;
  IO_TIMES(day_start, cpu_start, shown);

  // The result is kept until the end: bad pixels are marked only after the mask has been
  // transformed and the output region set.
  const bool may_be_bad =
      transform_region(current.dim, current.roi, current.data.data(), v.transform_x_centre, v.transform_y_centre,
                       v.transform_angle, v.transform_x_shift, v.transform_y_shift, x_pixel_size, y_pixel_size,
                       memory.dim, out, memory.data.data(), status);
  // The mask must get the same centre, angle, shift, pixel sizes and output region as the data, or
  // it would no longer lie over the pixels it belongs to.
  if (current.mask_defined && status == STATUS_GOOD) {
    MA_L1TRANSFORM(current.dim, current.roi, current.mask.data(), v.transform_x_centre, v.transform_y_centre,
                   v.transform_angle, v.transform_x_shift, v.transform_y_shift, x_pixel_size, y_pixel_size,
                   memory.dim, out, memory.mask.data(), status);
    memory.mask_defined = true;
  }
  // The variances follow with the same geometry, provided the memory has an array for them and the
  // earlier steps succeeded.
  if (holds_variances(current) && has_variance_array(memory) && status == STATUS_GOOD) {
    MA_2DTRANSFORM(current.dim, current.roi, current.variances.data(), v.transform_x_centre, v.transform_y_centre,
                   v.transform_angle, v.transform_x_shift, v.transform_y_shift, x_pixel_size, y_pixel_size,
                   memory.dim, out, memory.variances.data(), status);
    memory.variances_exist = true;
  }

  float day_end = 0.0f, cpu_end = 0.0f;
  IO_TIMES(day_end, cpu_end, shown);
  // A fresh status lets the times be written even after a failed transformation; the failure is
  // acted on just below.
  int32_t written = STATUS_GOOD;
  IO_WRITE("INFO: CPU time (seconds) for transformation = " + format_f(cpu_end - cpu_start, 7, 2), written);
  IO_WRITE("      Elapse time (seconds) for transformation = " + format_f(day_end - day_start, 7, 2), written);
  if (status != STATUS_GOOD) return;

  // Comes before the region and size are set, so that the values below stand whatever this copy
  // brings over.
  MA_IMAGE_COPYAUX(false, false, false, current, memory, status);
  if (status != STATUS_GOOD) return;
  // The memory holds the output region: its region of interest, and a
  // defined size that reaches at least to the region's end.
  memory.roi = out;
  // The size only grows here: with 512 already set, an output end of 600 gives 600, while an end
  // of 300 leaves 512.
  memory.size.x = std::max(memory.size.x, out.x_end);
  memory.size.y = std::max(memory.size.y, out.y_end);
  memory.defined = true;
  // Pixels that took a share of a bad pixel are bad.
  if (may_be_bad) mark_bad_pixels(memory, out);
  no_result = false;
  // Copied as it stands: pixel sizes typed into the form act on this transformation and are not
  // entered in the record.
  memory_experiment = current_experiment;
}
