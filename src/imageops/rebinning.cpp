/*
 * Shrinks or enlarges the region of interest into the memory image, along with its variances,
 * axes, mask and pixel sizes. Two whole factors lead to summary by blocks of pixels; otherwise the
 * region is scaled about a reference position. The chosen path fixes the output region, and
 * everything after it depends on that: the size, the axis values, the mask and the marking of bad
 * elements. Factors and references live in the shared state of the image operations and serve as
 * the next defaults. The memory's arrays are written before the last checks, so a failure may
 * leave them changed while not_done is still 1.
 */
#include "imageops/rebinning.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/imageops_state.h"
#include "imageops/questions.h"
#include "imageops/record_guards.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/image_copyaux.h"
#include "maths/arrays/rebin.h"

using namespace talvo;

namespace {

constexpr std::string_view kRebinPosition = "Subroutine TVO_REBIN V0.9 ";

PromptLines factor_help(const char* direction) {
  return {std::string("Enter number of input pixels (in the ") + direction + ") to be rebinned",
          "(scaled) into 1 output pixel. (If whole numbers are specified for both",
          "the X and the Y-directions the operation will be much faster.",
          "Values smaller than one make one input pixel expand to cover more than", "one output pixel."};
}

const PromptLines kPositive = {"Must be postive"};

void ask_int(bool gui, std::string_view prompt, const char* help, int32_t lower, int32_t upper, int32_t& value,
             int32_t& status) {
  ask_integer(gui, true, lower, upper, true, prompt, {help}, kPositive, value, status);
}

void ask_position(bool gui, std::string_view prompt, const char* help, float lower, float upper, float& value,
                  int32_t& status) {
  ask_real(gui, true, lower, upper, true, prompt, {help}, kPositive, value, status);
}

// Array column (or row) under the centre of output pixel i: position is the
// input pixel coordinate of that centre; held to 1 .. n.
int32_t source_pixel(float position, int32_t n) { return std::clamp(real_to_int(position) + 1, 1, n); }

}  // namespace

void TVO_REBIN(bool gui, const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment,
               IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& not_done, int32_t& status) {
  if (status_bad_on_entry(status, kRebinPosition)) return;
  // Every return from here on leaves this at 1 except the normal end, so it also tells the caller
  // about an escape or a refusal that leaves status good.
  not_done = 1;
  if (!records_checked(current, &memory, kRebinPosition, status)) return;
  imageops_values& saved = imageops_state();
  const REGION_RECORD roi = current.roi;
  // The region's width and height are the upper limits of the factors, so that at most the whole
  // region goes into one output pixel. Columns 101 to 200 allow up to 100.
  const int32_t w = roi.x_end - roi.x_start + 1;
  const int32_t h = roi.y_end - roi.y_start + 1;
  const PromptLines range_error = {"Enter value within given range"};

  ask_real(gui, true, 0.1f, static_cast<float>(w), true, "X REBIN NUMBER (NUMBER INPUT TO 1 OUTPUT)",
           factor_help("X-direction"), range_error, saved.rebin_x_factor, status);
  ask_real(gui, true, 0.1f, static_cast<float>(h), true, "Y REBIN NUMBER (NUMBER INPUT TO 1 OUTPUT)",
           factor_help("Y-direction"), range_error, saved.rebin_y_factor, status);
  const float x_factor = saved.rebin_x_factor;
  const float y_factor = saved.rebin_y_factor;
  const int32_t bx = real_to_nearest_int(x_factor);
  const int32_t by = real_to_nearest_int(y_factor);
  // Both factors must be within 1.0e-5 of an integer: 2 and 3 take the block path, while 2 and 2.5
  // send both directions through the scaling. As the prompts start at 0.1, a factor that rounds to
  // 0 is never near enough to pass, so bx and by are at least 1 on the block path.
  const bool whole = std::fabs(static_cast<float>(bx) - x_factor) < 1.0e-5f &&
                     std::fabs(static_cast<float>(by) - y_factor) < 1.0e-5f;

  // The output limits are asked as before, but the output always starts at
  // the memory's first pixel and the re-binning sets its end: the answers
  // neither move nor limit the result.
  if (whole) {
    int32_t x_start = 1;
    int32_t y_start = 1;
    ask_int(gui, "X START OUTPUT", "X Starting pixel for output", 1, current.dim.x, x_start, status);
    ask_int(gui, "Y START OUTPUT", "Y Starting pixel for output", 1, current.dim.y, y_start, status);
  } else {
    // The references are edited in copies, so that an escape at a later question leaves the saved
    // ones alone.
    float x_reference = saved.rebin_x_reference;
    float y_reference = saved.rebin_y_reference;
    ask_position(gui, "X-REFERENCE POSITION FOR SCALING", "Enter X-data coordinate for reference origin of scaling",
                 0.0f, static_cast<float>(roi.x_end), x_reference, status);
    ask_position(gui, "Y-REFERENCE POSITION FOR SCALING", "Enter Y-data coordinate for reference origin of scaling",
                 0.0f, static_cast<float>(roi.y_end), y_reference, status);
    // The memory's region is offered, held to the ranges of the prompts.
    REGION_RECORD limits = memory.roi;
    limits.x_start = std::clamp(limits.x_start, 1, current.dim.x);
    limits.y_start = std::clamp(limits.y_start, 1, current.dim.y);
    ask_int(gui, "LOWER X-LIMIT FOR OUTPUT", "X lower pixel limit for output", 1, current.dim.x, limits.x_start,
            status);
    ask_int(gui, "LOWER Y-LIMIT FOR OUTPUT", "Y lower pixel limit for output", 1, current.dim.y, limits.y_start,
            status);
    // The upper limits can only be adjusted once the lower ones are answered, as those begin their
    // range. If the memory's region ends at 50 and the user types a lower limit of 80, 80 is
    // offered.
    limits.x_end = std::clamp(limits.x_end, limits.x_start, current.dim.x);
    limits.y_end = std::clamp(limits.y_end, limits.y_start, current.dim.y);
    ask_int(gui, "UPPER X-LIMIT FOR OUTPUT", "X upper pixel limit for output", limits.x_start, current.dim.x,
            limits.x_end, status);
    ask_int(gui, "UPPER Y-LIMIT FOR OUTPUT", "Y upper pixel limit for output", limits.y_start, current.dim.y,
            limits.y_end, status);
    if (status == STATUS_GOOD) {
      // The scaling and the mask loop below read the references from saved, so the answers must be
      // stored before either runs.
      saved.rebin_x_reference = x_reference;
      saved.rebin_y_reference = y_reference;
    }
  }
  // A user escape abandons the operation quietly: nothing is stored.
  if (status == STATUS_USER_ESCAPE) {
    // After the reset the caller sees a good status, and only not_done shows that no result was
    // made.
    IO_STATUS_RESET(status);
    return;
  }
  if (status != STATUS_GOOD) return;

  REGION_RECORD out{1, 1, 0, 0};
  const bool use_mask = current.mask_defined;
  // Variances need valid input and room in the memory; the memory's own flag doesn't matter, as
  // its old values are overwritten.
  const bool variances = holds_variances(current) && has_variance_array(memory);
  // False when no element of the output can be bad.
  bool may_be_bad = true;
  if (whole) {
    may_be_bad = rebin_region(use_mask, current.dim, roi, current.data.data(), current.mask.data(), bx, by, false,
                              memory.dim, out, memory.data.data(), status);
    if (variances) {
      // The variances get a region of their own, so that this call can't alter the one found for
      // the data.
      REGION_RECORD v_out{1, 1, 0, 0};
      MA_MRREBIN(use_mask, current.dim, roi, current.variances.data(), current.mask.data(), bx, by, false,
                 memory.dim, v_out, memory.variances.data(), status);
    }
  } else {
    // The output starts at the memory's first pixel: an image that would
    // begin below it cannot be held whole, and is not cut.
    const float x_scale = 1.0f / x_factor;
    // The scale is output pixels per input pixel, the inverse of the typed factor: 2.5 becomes
    // 0.4.
    const float y_scale = 1.0f / y_factor;
    // Pixel i covers i - 1 to i, so start - 1 is the region's outer edge. Enlarging with factor
    // 0.5 about reference 50 takes edge 0 to 50 + (0 - 50) * 2 = -50, which is refused; about
    // reference 0 it stays at 0. The small tolerance lets through an edge that rounding puts just
    // below zero.
    if (scaled_position(roi.x_start - 1, saved.rebin_x_reference, x_scale) < -0.0001 ||
        scaled_position(roi.y_start - 1, saved.rebin_y_reference, y_scale) < -0.0001) {
      const char* text = "The scaled image would start before the first pixel: nothing stored";
      if (gui)
        GS_FWARNING(1, 1, {text}, status);
      else
        IO_WRITE(std::string("WARNING: ") + text, status);
      return;
    }
    // The whole memory is offered as output here. The scaling is given no mask and reports nothing
    // on bad elements, so may_be_bad keeps its true.
    out = REGION_RECORD{1, 1, memory.dim.x, memory.dim.y};
    MA_RSCALE(current.dim, roi, current.data.data(), x_scale, y_scale, saved.rebin_x_reference,
              saved.rebin_y_reference, memory.dim, out, memory.data.data(), status);
    if (variances) {
      REGION_RECORD v_out{1, 1, memory.dim.x, memory.dim.y};
      MA_RSCALE(current.dim, roi, current.variances.data(), x_scale, y_scale, saved.rebin_x_reference,
                saved.rebin_y_reference, memory.dim, v_out, memory.variances.data(), status);
    }
  }
  if (status != STATUS_GOOD) return;

  // Texts, kind and overload value of the current data; the defined size is
  // that of the result.
  MA_IMAGE_COPYAUX(false, false, false, current, memory, status);
  if (status != STATUS_GOOD) return;
  // Region and size are set after the copy, so that those of the result stand whatever the copy
  // put there. As the output starts at 1, its end is also its size.
  memory.roi = out;
  memory.size = DIM_RECORD{out.x_end, out.y_end};

  if (whole) {
    // Each axis value is the mean of the axis values of its block.
    REGION_RECORD axis_out{1, 1, 0, 0};
    // An axis is treated as an image of one row, with blocks of bx by 1. With bx = 2, the values
    // 0.5, 1.5, 2.5, 3.5 become 1.0 and 3.0.
    MA_RREBIN(DIM_RECORD{current.dim.x, 1}, REGION_RECORD{roi.x_start, 1, roi.x_end, 1}, current.XAXIS.data(), bx,
              1, true, DIM_RECORD{memory.dim.x, 1}, axis_out, memory.XAXIS.data(), status);
    // The first call has set this region, so it is emptied again before the second. The Y axis is
    // also laid out as a row, which is why its limits and by stand in the X places.
    axis_out = REGION_RECORD{1, 1, 0, 0};
    MA_RREBIN(DIM_RECORD{current.dim.y, 1}, REGION_RECORD{roi.y_start, 1, roi.y_end, 1}, current.YAXIS.data(), by,
              1, true, DIM_RECORD{memory.dim.y, 1}, axis_out, memory.YAXIS.data(), status);
    if (status != STATUS_GOOD) return;
  } else {
    // On the scaled path the axes are numbered anew by pixel centres, 0.5, 1.5 and so on, rather
    // than derived from the input's axis values.
    for (int32_t i = 1; i <= out.x_end; ++i) memory.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    for (int32_t j = 1; j <= out.y_end; ++j) memory.YAXIS[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) - 0.5f;
  }

  // Each output mask element takes the input element under its centre.
  if (use_mask) {
    for (int32_t j = 1; j <= out.y_end; ++j) {
      const float yc = static_cast<float>(j) - 0.5f;
      // This runs the mapping backwards, from an output centre to the input. On the block path, a
      // region starting at 11 with factor 3 gives 10 + 0.5 * 3 = 11.5 for the first pixel, so
      // element 12, the middle of 11 to 13. On the scaled path, reference 10 and factor 2.5 give
      // 10 + (0.5 - 10) * 2.5 = -13.75, which source_pixel holds to element 1.
      const float v = whole ? static_cast<float>(roi.y_start - 1) + yc * y_factor
                            : saved.rebin_y_reference + (yc - saved.rebin_y_reference) * y_factor;
      const int32_t sy = source_pixel(v, current.dim.y);
      for (int32_t i = 1; i <= out.x_end; ++i) {
        const float xc = static_cast<float>(i) - 0.5f;
        const float u = whole ? static_cast<float>(roi.x_start - 1) + xc * x_factor
                              : saved.rebin_x_reference + (xc - saved.rebin_x_reference) * x_factor;
        // Each record computes its own index, since the two arrays may have different row lengths.
        memory.mask[memory.index(i, j)] = current.mask[current.index(source_pixel(u, current.dim.x), sy)];
      }
    }
    memory.mask_defined = true;
  }
  // Elements that took a share of a bad element are bad.
  if (may_be_bad) mark_bad_pixels(memory, out);
  if (variances) memory.variances_exist = true;

  // The whole record is copied first, as the copy would otherwise undo the new pixel sizes. An
  // output pixel covers factor input pixels, so 100 micron pixels with factor 2.5 become 250
  // micron.
  memory_experiment = current_experiment;
  memory_experiment.x_pixel_size = current_experiment.x_pixel_size * x_factor;
  memory_experiment.y_pixel_size = current_experiment.y_pixel_size * y_factor;
  not_done = 0;
}
