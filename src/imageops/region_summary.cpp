#include "imageops/region_summary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include <string>

#include "dialogue/console/input_source.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "imageops/questions.h"
#include "imageops/record_guards.h"
#include "imageops/result_output.h"
#include "maths/arrays/finite_extremes.h"
#include "maths/fitting/region_statistics.h"

using namespace talvo;

namespace {

// An axis value at an element, 0.0 when the axis array does not reach it.
float axis_value(const std::vector<float>& axis, int32_t element) {
  if (element < 1 || static_cast<std::size_t>(element) > axis.size()) return 0.0f;
  return axis[static_cast<std::size_t>(element - 1)];
}

// Whether a byte of the n has its lowest bit set: eight bytes at a time,
// each its own lane of a word.
bool any_flagged(const uint8_t* bytes, int64_t n) {
  uint64_t flags = 0;
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, sizeof word);
    flags |= word;
  }
  for (; i < n; ++i) flags |= bytes[i];
  return (flags & 0x0101010101010101u) != 0;
}

// Whether an element of the region is masked; true for a region that the
// arrays do not hold, which the statistics of the finite unmasked values
// refuse.
bool mask_in_region(const IMAGE_RECORD& image, const REGION_RECORD& r) {
  if (r.x_end > image.dim.x || r.y_end > image.dim.y || r.x_start > r.x_end || r.y_start > r.y_end) return true;
  if (!image.mask_defined || image.mask.size() != image.data.size()) return false;
  for (int32_t y = r.y_start; y <= r.y_end; ++y)
    if (any_flagged(image.mask.data() + image.index(r.x_start, y), r.x_end - r.x_start + 1)) return true;
  return false;
}

}  // namespace

void TVO_STATISTICS(const IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_STATISTICS V0.10";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  // The figures come from the finite unmasked values: masked and non-finite
  // values are left out and counted. Without a masked value in the region
  // they are first worked out from all the values, whose root mean square
  // is finite exactly when every value is: then nothing is left out.
  const REGION_RECORD& r = current.roi;
  int64_t masked = 0, non_finite = 0;
  int32_t count = 0;
  float maximum = 0.0f, minimum = 0.0f, mean = 0.0f, total = 0.0f, rms = 0.0f, sigma = 0.0f, skewness = 0.0f;
  bool all_used = !mask_in_region(current, r);
  if (all_used) {
    float unused1 = 0.0f, unused2 = 0.0f, unused3 = 0.0f, unused4 = 0.0f;
    MA_STATISTICS(current.dim, r, current.data.data(), maximum, minimum, mean, total, rms, sigma, skewness, unused1,
                  unused2, unused3, unused4, status);
    if (status != STATUS_GOOD) return;
    all_used = std::isfinite(rms);
    count = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(IO_REGION_NX(r)) * IO_REGION_NY(r),
                                                   std::numeric_limits<int32_t>::max()));
  }
  if (!all_used) {
    std::vector<uint8_t> left_out;
    const uint8_t* mask = applied_mask(current, left_out);
    if (mask != left_out.data()) left_out.assign(mask, mask + current.data.size());
    for (int32_t y = r.y_start; y <= r.y_end; ++y) {
      for (int32_t x = r.x_start; x <= r.x_end; ++x) {
        const std::size_t i = current.index(x, y);
        if (left_out[i] & 1u) {
          ++masked;
        } else if (!std::isfinite(current.data[i])) {
          left_out[i] = 1;
          ++non_finite;
        }
      }
    }
    MA_MSTATISTICS(current.dim, r, current.data.data(), left_out.data(), count, maximum, minimum, mean, total, rms,
                   sigma, skewness, status);
    if (status != STATUS_GOOD) return;
  }
  // No value left has no figures; one value has no spread.
  if (count == 0) minimum = maximum = 0.0f;
  if (count <= 1) sigma = skewness = 0.0f;

  const int32_t nx = IO_REGION_NX(r);
  const int32_t ny = IO_REGION_NY(r);
  IO_WRITE("INFO: Statistics of the Region of Interest (ROI):", status);
  IO_WRITE("INFO:  Data Coordinate limits: Min ( " + general_scaled(axis_value(current.XAXIS, r.x_start), 10, 2) +
               " , " + general_scaled(axis_value(current.YAXIS, r.y_start), 10, 2) + ")",
           status);
  IO_WRITE("INFO:  Data Coordinate limits: Max ( " + general_scaled(axis_value(current.XAXIS, r.x_end), 10, 2) +
               " , " + general_scaled(axis_value(current.YAXIS, r.y_end), 10, 2) + ")",
           status);
  IO_WRITE("INFO:  Pixel number limits: Min ( " + format_i(r.x_start, 5) + " , " + format_i(r.y_start, 5) +
               ") Max (" + format_i(r.x_end, 5) + " , " + format_i(r.y_end, 5) + ")",
           status);
  IO_WRITE("INFO:  Total number of data values = " + format_i(nx, 6) + " * " + format_i(ny, 6) + " = " +
               format_i(static_cast<int64_t>(nx) * ny, 10),
           status);
  if (masked > 0) IO_WRITE("INFO:  Masked data values left out = " + format_i(masked, 10), status);
  if (non_finite > 0) IO_WRITE("INFO:  Non-finite data values left out = " + format_i(non_finite, 10), status);
  IO_WRITE("INFO:  Minimum data value = " + format_g(minimum, 12, 5), status);
  IO_WRITE("INFO:  Maximum data value = " + format_g(maximum, 12, 5), status);
  IO_WRITE("INFO:  Average (mean) data value = " + format_g(mean, 12, 5), status);
  // A single-precision sum overflows where the values' mean times their
  // number lies beyond the largest float: the sum is then given from those.
  const double sum =
      std::isfinite(total) || !std::isfinite(mean) ? static_cast<double>(total) : static_cast<double>(mean) * count;
  IO_WRITE("INFO:  Sum of data values = " + format_g(sum, 12, 5), status);
  IO_WRITE("INFO:  Root mean square (RMS) value = " + format_g(rms, 12, 5), status);
  IO_WRITE("INFO:  Standard deviation value = " + format_g(sigma, 12, 5), status);
  IO_WRITE("INFO:  Skewness parameter = " + format_g(skewness, 12, 5), status);

  set_real_variable("##MINIMUM", minimum, status);
  set_real_variable("##MAXIMUM", maximum, status);
  set_real_variable("##MEAN", mean, status);
  set_real_variable("##RMS", rms, status);
  set_real_variable("##SIGMA", sigma, status);
  set_real_variable("##SKEWNESS", skewness, status);
  set_real_variable("##TOTAL", total, status);
}

void TVO_HISTOGRAM(bool graphical, const IMAGE_RECORD& current, IMAGE_RECORD& memory, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_HISTOGRAM V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;
  // Without memory arrays no number of bins could be accepted.
  if (!dimensions_checked(memory, position, status)) return;

  // The limits come from the finite values; NaN and infinities fall in no
  // bin.
  const finite_extent range = finite_extremes(current.dim, current.roi, current.data.data());
  const float minimum = range.minimum, maximum = range.maximum;
  IO_WRITE(" ", status);
  IO_WRITE("INFO: Region of interest minimum value = " + format_g(minimum, 14, 7), status);
  IO_WRITE("      Region of interest maximum value = " + format_g(maximum, 14, 7), status);
  if (range.non_finite > 0)
    IO_WRITE("      Non-finite values left out       = " + format_i(range.non_finite, 14), status);
  IO_WRITE(" ", status);
  if (range.finite == 0) {
    IO_WRITE("WARNING: No finite values in the region of interest to count", status);
    return;
  }

  float low = minimum;
  ask_real(graphical, true, minimum, maximum, true, "HISTOGRAM MINIMUM VALUE",
           PromptLines{"Enter minimum pixel value for calculating histogram"}, PromptLines{"Enter real number"}, low,
           status);
  if (status != STATUS_GOOD) return;
  float high = maximum;
  ask_real(graphical, true, low, maximum, true, "HISTOGRAM MAXIMUM VALUE",
           PromptLines{"Enter maximum pixel value for calculating histogram"}, PromptLines{"Enter real number"}, high,
           status);
  if (status != STATUS_GOOD) return;
  // Equal limits give bins of no width: nothing can be counted.
  if (!(high > low)) {
    IO_WRITE("WARNING: The histogram maximum must be greater than the minimum", status);
    return;
  }

  // The default is the difference of the limits' nearest integers, formed
  // in 64 bits: the division marker or an infinity at one end (each limited
  // to the 32-bit range) must give a large default, lowered to the memory's
  // width, not one that wraps round to a negative number.
  const int32_t memory_columns = memory.dim.x;
  const int64_t span = int64_t{real_to_nearest_int(high)} - int64_t{real_to_nearest_int(low)};
  int32_t bins = static_cast<int32_t>(std::min<int64_t>(span, memory_columns));
  ask_integer(graphical, true, 1, memory_columns, true, "NUMBER OF HISTOGRAM BINS",
              PromptLines{"Enter required number of histogram bins"}, PromptLines{"Enter real number"}, bins, status);
  if (status != STATUS_GOOD) return;

  std::vector<float> counts(static_cast<std::size_t>(bins), 0.0f);
  const float width = (high - low) / static_cast<float>(bins);
  for (int32_t y = current.roi.y_start; y <= current.roi.y_end; ++y) {
    for (int32_t x = current.roi.x_start; x <= current.roi.x_end; ++x) {
      const float v = current.data[current.index(x, y)];
      if (!(v >= low)) continue;
      // Compared as a real before it is turned into a bin number, so that
      // no quotient is converted out of range.
      const float quotient = (v - low) / width;
      if (!(quotient < static_cast<float>(bins))) continue;
      const int32_t bin = real_to_int(quotient) + 1;
      if (bin >= 1 && bin <= bins) counts[static_cast<std::size_t>(bin - 1)] += 1.0f;
    }
  }

  for (int32_t b = 1; b <= bins; ++b) {
    memory.data[memory.index(b, 1)] = counts[static_cast<std::size_t>(b - 1)];
    memory.XAXIS[static_cast<std::size_t>(b - 1)] = low + (static_cast<float>(b) - 0.5f) * width;
  }
  memory.YAXIS[0] = 1.0f;
  memory.size = DIM_RECORD{bins, 1};
  IO_IMAGE_ROIFULL(memory, status);
  std::string title(trim_blanks(current.title));
  title += ": Frequency Histogram";
  if (title.size() > IMAGE_TEXT_LENGTH) title.resize(IMAGE_TEXT_LENGTH);
  memory.title = title;
  memory.x_axis_label = "Pixel Values";
  memory.y_axis_label = " ";
  memory.z_axis_label = "Frequency";
  memory.mask_defined = false;
  memory.defined = true;
}
