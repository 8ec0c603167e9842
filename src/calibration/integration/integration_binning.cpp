/*
 * Checks the arguments of a re-binning and does the steps around the sharing of pixels: clearing
 * the bins, turning sums into weighted means and describing the result record. The check has to
 * come first, because the loops here index both arrays without testing bounds. Clearing must
 * precede the sharing, which adds to what the bins hold, and normalising must follow it.
 */
#include "calibration/integration/integration_binning.h"

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"

namespace talvo {

namespace {

// Multiplies in std::size_t so that the product of two int32_t dimensions does not overflow; a
// dimension below 1 gives 0 instead of wrapping to a huge size.
std::size_t elements(const DIM_RECORD& dim) {
  if (dim.x < 1 || dim.y < 1) return 0;
  return static_cast<std::size_t>(dim.x) * static_cast<std::size_t>(dim.y);
}

}  // namespace

bool rebin_arguments_checked(const IMAGE_RECORD& current, const rebin_request& request, const float* weights,
                             std::size_t weight_elements, const IMAGE_RECORD& memory, std::string_view position,
                             int32_t& status) {
  // Held apart from `status` until the argument checks are done, so an argument fault is reported
  // ahead of an image fault when both are present.
  int32_t image_status = STATUS_GOOD;
  IO_IMAGE_CHECK(current, image_status);
  auto fail = [&](int32_t n) {
    status_fail(status, TVO_BASE + n, position);
    return false;
  };
  if (memory.dim.x < 1 || request.weight_dim1 < 1) return fail(1);
  if (memory.dim.y < 1 || request.weight_dim2 < 1) return fail(2);
  if (request.radial_bins > request.weight_dim1 || request.radial_bins > memory.dim.x) return fail(5);
  if (request.start_azimuth < -REBIN_PI || request.start_azimuth > REBIN_PI) return fail(45);
  if (request.start_azimuth > request.end_azimuth) return fail(13);
  if (request.azimuth_bins > request.weight_dim2 || request.azimuth_bins > memory.dim.y) return fail(6);
  if (request.scan_type > SCAN_D) return fail(17);
  if (image_status != STATUS_GOOD) return fail(image_status);

  // Guards beyond the checks above: every array holds its declared size and
  // the region lies inside the image, so no pixel outside a buffer is read.
  if (request.scan_type < SCAN_RADIAL) return fail(17);
  const std::size_t n_current = elements(current.dim);
  if (n_current == 0 || current.data.size() < n_current) return fail(1);
  if (current.mask_defined && current.mask.size() < n_current) return fail(1);
  // Region bounds count from 1 and include both ends, so x_end may equal dim.x, while a region
  // with its start past its end is refused.
  if (current.roi.x_start < 1 || current.roi.x_end > current.dim.x || current.roi.x_start > current.roi.x_end)
    return fail(5);
  if (current.roi.y_start < 1 || current.roi.y_end > current.dim.y || current.roi.y_start > current.roi.y_end)
    return fail(6);
  if (memory.data.size() < elements(memory.dim)) return fail(1);
  if (weights == nullptr || weight_elements < static_cast<std::size_t>(request.weight_dim1) *
                                                    static_cast<std::size_t>(request.weight_dim2))
    return fail(1);
  return true;
}

float parallax_shift(const PARALLAX_TABLE& table, float two_theta) {
  // For example, 0.5 rad is 28.6 degrees and takes entry 29; 1.7 rad is 97.4 degrees, past the
  // table's last entry of 95, and is held at 90.
  int32_t k = real_to_nearest_int(two_theta * 180.0f / REBIN_PI);
  if (k < 0) k = 0;
  if (k > 90) k = 90;
  return table[static_cast<std::size_t>(k)];
}

void clear_bins(const rebin_request& request, IMAGE_RECORD& memory, float* weights) {
  for (int32_t j = 1; j <= request.azimuth_bins; ++j) {
    for (int32_t i = 1; i <= request.radial_bins; ++i) {
      memory.data[memory.index(i, j)] = 0.0f;
      weights[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(request.weight_dim1) +
              static_cast<std::size_t>(i - 1)] = 0.0f;
    }
  }
}

void normalise_bins(const rebin_request& request, float two_theta_min, float two_theta_step, IMAGE_RECORD& memory,
                    const float* weights) {
  // Returning here also skips the Lorentz factor below, so conserved intensities stay plain sums.
  if (request.conserve_intensity) return;
  for (int32_t j = 1; j <= request.azimuth_bins; ++j) {
    for (int32_t i = 1; i <= request.radial_bins; ++i) {
      const float w = weights[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(request.weight_dim1) +
                              static_cast<std::size_t>(i - 1)];
      float& value = memory.data[memory.index(i, j)];
      // A sum of 6 with weight 1.5 gives 4; a bin with weight 0.005 becomes 0, which also avoids
      // dividing by zero.
      value = w > 0.01f ? value / w : 0.0f;
    }
  }
  if (request.lorentz_type != 1) return;
  if (request.scan_type != SCAN_2THETA && request.scan_type != SCAN_Q) return;
  for (int32_t i = 1; i <= request.radial_bins; ++i) {
    // Bin 1 uses two_theta_min itself. At 0.5 rad the cosine is 0.878 and the factor about 1.48,
    // shared by the whole azimuth column.
    const float c = std::cos(two_theta_min + static_cast<float>(i - 1) * two_theta_step);
    const float factor = 1.0f / (c * c * c);
    for (int32_t j = 1; j <= request.azimuth_bins; ++j) memory.data[memory.index(i, j)] *= factor;
  }
}

void finish_rebinned_record(const rebin_request& request, IMAGE_RECORD& memory) {
  // Only the used size changes; dim stays as allocated.
  memory.defined = true;
  memory.size.x = request.radial_bins;
  memory.size.y = request.azimuth_bins;
  memory.mask_defined = false;
  memory.roi = REGION_RECORD{1, 1, request.radial_bins, request.azimuth_bins};
}

}  // namespace talvo
