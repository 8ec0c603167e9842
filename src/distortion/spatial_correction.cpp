/*
 * Drives the spatial distortion correction of an image: it settles the region and the storage, and
 * leaves the re-binning itself to one of two workers. The region of interest is first cut down to
 * where the distortion spline is valid. The output is then cleared and its mask started, because
 * the workers add shares of input pixels to what is already there. Bad pixels are marked once all
 * shares are in, and the output axes are filled last. The sign of the block size selects the
 * worker, its magnitude the number of edge rows evaluated together.
 */
#include "distortion/spatial_correction.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "distortion/carried_mask.h"
#include "distortion/spatial_workers.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/fitting/coordinates.h"

namespace {

// The prompt is given the number of these lines, 7, as a separate argument, so the two must be
// changed together.
const PromptLines kSpatialOverloadHelp = {
    "In order to avoid over-loaded pixels being re-binned and their intensity",
    "spread out to an undetermined value, you can enter a \"over-loaded\" pixel",
    "value. All input pixels which have this value or more, will cause one or",
    "more output pixels to be incremented by the value regardless of the normal",
    "proportional are re-binning algorithm. Thus over-loaded pixels in the",
    "output image can be easily identified and ignored.",
    "(This can be turned-off by entering a very large value.)"};

// The prompt is given the number of these lines, 22, as a separate argument. Positive values lead
// to TVO_CORR5_SPATIAL and negative ones to TVO_CORR6_SPATIAL.
const PromptLines kBlockHelp = {
    "For efficiencies sake many rows of the distortion functions can be calculated",
    "in one call to the subroutine which performs the task. However, to store",
    "the results extra memory is required. (The memory is allocated automatically",
    "from the machines virtual memory and is de-allocated after the spatial",
    "distortion correction is finished and the storage is no longer necessary.)",
    "Thus, the value entered here choses a compromise between using more memory",
    "and taking longer to calculate all the necessary distortion values. If the",
    "machine has plenty of available memory (virtual) a larger number such as 100",
    "may be more efficient. However, if the machine is short of virtual memory",
    "e.g. you have already received an error message that memory allocated has",
    "failed, then a smaller value will be appropriate.",
    "   NOTE: Too big a number may be counter-productive as it may cause",
    "excessive page faulting.",
    "   The  sign determines  the  type  of re-binning algorithm which  is",
    "applied:  positive means the centre of  the edges  of  each distorted",
    "pixel  are  calculated  and  over-lapped areas  are  approximated  by",
    "orthogonally aligned edges.",
    "   Negative  means  the  corner  positions  will  be  calculated  and",
    "straight lines  are \"drawn\" between the corners to provide continuous",
    "quadrilaterals. The intensity is re-binned according to the over-lapped",
    "areas of these polygons.",
    "This takes about three times longer !"};

}  // namespace

namespace talvo {

// Copies the first last elements of an axis and continues it to element end with the step between
// the last two copied. With 10, 12 copied and end = 4 the axis becomes 10, 12, 14, 16. Positions
// count from 1; last must be at least 1 and to must already hold end elements, as nothing is
// resized here. Elements beyond end keep their values.
void continue_axis(const std::vector<float>& from, int32_t last, int32_t end, std::vector<float>& to) {
  for (int32_t i = 1; i <= last; ++i) to[static_cast<std::size_t>(i - 1)] = from[static_cast<std::size_t>(i - 1)];
  const float value = from[static_cast<std::size_t>(last - 1)];
  // A single element has no step of its own, so 1 is used.
  const float step = last > 1 ? value - from[static_cast<std::size_t>(last - 2)] : 1.0f;
  for (int32_t i = last + 1; i <= end; ++i)
    to[static_cast<std::size_t>(i - 1)] = value + static_cast<float>(i - last) * step;
}

}  // namespace talvo

// With graphical set nothing is asked, and block_rows and input.overload_value are used as they
// come in. Otherwise both are offered in the prompts, and the answers stay in them for the caller.
void TVO_CORR_SPATIAL(bool graphical, const talvo::DISTORTION_SPLINE& spline, int32_t& block_rows,
                      talvo::IMAGE_RECORD& input, talvo::IMAGE_RECORD& output, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_CORR_SPATIAL V0.14";
  if (talvo::status_bad_on_entry(status, position)) return;
  // The input check reports into its own status, so that the tests of the output size come first
  // and a failure can be returned with TVO_BASE added.
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(input, check);
  if (output.dim.x < 1) return talvo::status_fail(status, talvo::TVO_BASE + 1, position);
  if (output.dim.y < 1) return talvo::status_fail(status, talvo::TVO_BASE + 2, position);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, position);

  // The factor 1.0e6 turns a pixel size in metres into microns.
  IO_WRITE("INFO: The corrected pixel dimension in X is " + talvo::format_f(spline.x_pixel_size * 1.0e6f, 12, 4) +
               " microns",
           status);
  IO_WRITE("INFO: The corrected pixel dimension in Y is " + talvo::format_f(spline.y_pixel_size * 1.0e6f, 12, 4) +
               " microns",
           status);
  IO_WRITE("", status);

  // The valid region in pixels of the input, and its overlap with the
  // region of interest.
  const talvo::REGION_RECORD& roi = input.roi;
  float px_min = 0.0f, px_max = 0.0f, py_min = 0.0f, py_max = 0.0f;
  MA_DC2PIXC(input.dim.x, roi.x_end, input.XAXIS.data(), spline.valid.x_min, px_min, status);
  MA_DC2PIXC(input.dim.x, roi.x_end, input.XAXIS.data(), spline.valid.x_max, px_max, status);
  MA_DC2PIXC(input.dim.y, roi.y_end, input.YAXIS.data(), spline.valid.y_min, py_min, status);
  MA_DC2PIXC(input.dim.y, roi.y_end, input.YAXIS.data(), spline.valid.y_max, py_max, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, status, position);
  // Pixel i covers the pixel coordinates i - 1 to i, hence the 1 added at the lower end only:
  // limits of 2.0 and 10.0 give columns 3 to 10.
  const int32_t first_column = talvo::real_to_int(px_min) + 1;
  const int32_t last_column = talvo::real_to_int(px_max);
  const int32_t first_row = talvo::real_to_int(py_min) + 1;
  const int32_t last_row = talvo::real_to_int(py_max);
  // A region that is too large is only reported; the limits below leave out the excess.
  if (roi.x_start < first_column || roi.y_start < first_row || roi.x_end > last_column || roi.y_end > last_row) {
    IO_WRITE("WARNING: Region Of Interest (ROI) extends outside valid region of", status);
    IO_WRITE("spline. Pixels outside the valid region will be ignored.", status);
    IO_WRITE("INFO: The valid region of the spline correction function is:", status);
    IO_WRITE("      (" + talvo::format_f(spline.valid.x_min, 8, 2) + ", " + talvo::format_f(spline.valid.y_min, 8, 2) +
                 ") to (" + talvo::format_f(spline.valid.x_max, 8, 2) + ", " +
                 talvo::format_f(spline.valid.y_max, 8, 2) + ")",
             status);
  }
  // The overlap of two inclusive ranges: a region of columns 1 to 100 and a valid range of 3 to 90
  // give 3 to 90. Without an overlap the start exceeds the end, and the worker is not called.
  const int32_t xs = std::max(roi.x_start, first_column);
  const int32_t xe = std::min(roi.x_end, last_column);
  const int32_t ys = std::max(roi.y_start, first_row);
  const int32_t ye = std::min(roi.y_end, last_row);

  if (!graphical) {
    IO_INPR(true, 0.0f, 1.7e38f, true, "OVER-LOADED PIXEL VALUE", 7, kSpatialOverloadHelp, 1,
            {"Enter a real value within given range"}, input.overload_value, status);
    // ny rows of pixels have ny + 1 edge rows, so a larger block could not be filled.
    const int32_t ny = IO_REGION_NY(roi);
    for (;;) {
      // Also catches a failure of the overload prompt. A return from this loop leaves the output
      // image untouched.
      if (status != talvo::STATUS_GOOD) return;
      IO_INPI(true, -(ny + 1), ny + 1, true, "NUMBER OF ROWS OF DISTORTION FUNCTIONS TO CALCULATED IN A BLOCK",
              22, kBlockHelp, 1, {"Enter an integer within given range"}, block_rows, status);
      if (status != talvo::STATUS_GOOD) return;
      // The prompt's range cannot exclude -1, 0 and 1 from its middle, so they are refused here
      // and asked again. A row of pixels needs both its lower and its upper edge row.
      if (block_rows >= 2 || block_rows <= -2) break;
      IO_WRITE("WARNING: At least 2 rows must be calculated together i.e. >= -+2", status);
    }
  }
  // A block serves |n| - 1 rows, so fewer than two edge rows would serve none.
  int32_t n = block_rows;
  // Needed when no prompt was made: 0 and 1 become 2, and -1 becomes -2. The caller's block_rows
  // is not changed by this.
  if (n > -2 && n < 2) n = n < 0 ? -2 : 2;
  const int32_t rows = n < 0 ? -n : n;

  // Block and edge storage of the driver, handed to the worker.
  const int32_t block_columns = IO_REGION_NX(roi) + 1;
  std::vector<float> x_block, y_block, column_edges, row_edges;
  try {
    // Each block holds one distortion value for every column edge and edge row: a region 2048 wide
    // with 100 rows takes 2049 * 100 = 204900 values in each of the two.
    x_block.assign(static_cast<std::size_t>(block_columns) * static_cast<std::size_t>(rows), 0.0f);
    y_block.assign(x_block.size(), 0.0f);
    column_edges.assign(static_cast<std::size_t>(block_columns), 0.0f);
    row_edges.assign(static_cast<std::size_t>(rows), 0.0f);
  } catch (const std::bad_alloc&) {
    return talvo::status_fail(status, talvo::TVO_BASE + 1002, position);
  }

  // The output covers as much of the input's size as its arrays hold. Its
  // mask is the input's carried through the re-binning.
  output.roi = {1, 1, std::min(input.dim.x, output.dim.x), std::min(input.dim.y, output.dim.y)};
  // The workers add to the output, so values left from an earlier image would otherwise remain in
  // the sums.
  MA_RVALUE(output.dim, output.roi, 0.0f, output.data.data(), status);
  // This has to come before the worker, which masks output pixels as it passes over the masked
  // pixels of each input row.
  talvo::start_carried_mask(input, {xs, ys, xe, ye}, output);

  if (xs <= xe && ys <= ye && status == talvo::STATUS_GOOD) {
    // Only pointers into the vectors above are handed over, so these must keep their size until
    // the worker returns.
    const talvo::spline_block_arrays arrays{block_columns, rows, column_edges.data(), row_edges.data(),
                                           x_block.data(), y_block.data()};
    if (n > 0) {
      TVO_CORR5_SPATIAL(xs, ys, xe, ye, spline.x_distortion, spline.y_distortion, arrays, input, output, status);
    } else {
      TVO_CORR6_SPATIAL(xs, ys, xe, ye, spline.x_distortion, spline.y_distortion, arrays, input, output, status);
    }
  }
  // Pixels that took a share of a bad pixel are bad.
  if (status == talvo::STATUS_GOOD) talvo::mark_bad_pixels(output, output.roi);

  // The input axis is copied up to the end of the region of interest, or of the output if that is
  // smaller, and continued from there. With a region ending at 100 and an output of 150 columns,
  // the last 50 positions follow the step between 99 and 100. This is done even when the worker
  // has failed; the status is tested afterwards.
  talvo::continue_axis(input.XAXIS, std::min(roi.x_end, output.roi.x_end), output.roi.x_end, output.XAXIS);
  talvo::continue_axis(input.YAXIS, std::min(roi.y_end, output.roi.y_end), output.roi.y_end, output.YAXIS);
  if (status != talvo::STATUS_GOOD) return;

  if (!graphical) {
    IO_WRITE("NOTE: Corrected data is in the \"memory\" array. Use \"EXCHANGE\" in the", status);
    IO_WRITE("      main menu to transfer to the working current data array.", status);
  }
}
