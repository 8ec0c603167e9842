#include "maths/arrays/local_statistics.h"

#include <algorithm>
#include <vector>

#include "dialogue/status.h"
#include "maths/arrays/filter_window.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/window_sums.h"

using namespace talvo;

namespace {

constexpr const char* kStatisticsPosition = "Subroutine MA_WINDOW_MEANS_SIGMAS V0.2 ";
constexpr const char* kSignificantPosition = "Subroutine MA_SIGNIFICANTPIXELS V0.2 ";

// The checks of the window statistics: three groups of tests; the last
// group's verdict wins, then the window sizes', then the record's. False,
// with the status set and the position recorded, when one fails.
bool statistics_checked(int32_t wx, int32_t wy, int32_t mx, int32_t my, const IMAGE_RECORD& image, int32_t& status) {
  int32_t image_status = STATUS_GOOD;
  IO_IMAGE_CHECK(image, image_status);
  image_arrays_check(image, image.mask_defined, image_status);
  const int64_t nx = static_cast<int64_t>(image.roi.x_end) - image.roi.x_start + 1;
  const int64_t ny = static_cast<int64_t>(image.roi.y_end) - image.roi.y_start + 1;
  if (mx < nx) {
    status = 1;
  } else if (my < ny) {
    status = 2;
  } else if (wx > mx) {
    status = 13;
  } else if (wy > my) {
    status = 14;
  } else if (wx < 1) {
    status = 17;
  } else if (wy < 1) {
    status = 18;
  } else if (image_status != STATUS_GOOD) {
    status = image_status;
  }
  return !ma_checks_failed(status, kStatisticsPosition);
}

// The marking of the significant pixels, with the checks of
// MA_SIGNIFICANTPIXELS. Over the background, the elements of the region
// that the mask marks on entry are left out of the statistics too. The
// statistics of each row come from the running window sums and are compared
// at once, so no array of the region's size is needed.
void mark_significant(const IMAGE_RECORD& image, int32_t x_window, int32_t y_window, float level,
                      const DIM_RECORD& mask_dim, uint8_t* mask, bool over_background, int32_t& status) {
  if (status_bad_on_entry(status, kSignificantPosition)) return;

  int32_t image_status = STATUS_GOOD;
  IO_IMAGE_CHECK(image, image_status);
  image_arrays_check(image, image.mask_defined, image_status);
  if (mask_dim.x < 1) {
    status = 1;
  } else if (mask_dim.y < 1) {
    status = 2;
  } else if (mask_dim.x < image.roi.x_end) {
    status = 37;
  } else if (mask_dim.y < image.roi.y_end) {
    status = 38;
  } else if (x_window < 1) {
    status = 17;
  } else if (y_window < 1) {
    status = 18;
  } else if (!(level > 0.0f)) {
    status = 21;
  } else if (image_status != STATUS_GOOD) {
    status = image_status;
  }
  if (ma_checks_failed(status, kSignificantPosition)) return;

  // The statistics cover exactly the region: a window wider or taller than
  // the region is refused there.
  const int32_t nx = IO_REGION_NX(image.roi);
  const int32_t ny = IO_REGION_NY(image.roi);
  if (!statistics_checked(x_window, y_window, nx, ny, image, status)) {
    IO_STATUS_SAVE(kSignificantPosition);
    return;
  }

  window_statistics window(image, x_window, y_window, over_background ? mask : nullptr, mask_dim, image.roi);
  std::vector<double> means, sigmas;
  if (!window.ok() || !try_allocate(means, static_cast<std::size_t>(nx)) ||
      !try_allocate(sigmas, static_cast<std::size_t>(nx)))
    return status_fail(status, MA_NO_MEMORY, kSignificantPosition);

  const double l = level;
  for (int64_t y = image.roi.y_start; y <= image.roi.y_end; ++y) {
    window.row(y, means.data(), sigmas.data());
    const float* values = image.data.data() + element(image.dim, image.roi.x_start, y);
    uint8_t* marks = mask + element(mask_dim, image.roi.x_start, y);
    for (int32_t i = 0; i < nx; ++i) {
      const double v = values[i];
      marks[i] = (sigmas[i] * l < v - means[i]) ? 0xFFu : 0u;
    }
  }
}

}  // namespace

void MA_WINDOW_MEANS_SIGMAS(int32_t wx, int32_t wy, int32_t mx, int32_t my, const IMAGE_RECORD& image,
                            double* means, double* sigmas, int32_t& status) {
  if (status_bad_on_entry(status, kStatisticsPosition)) return;
  if (!statistics_checked(wx, wy, mx, my, image, status)) return;

  window_statistics window(image, wx, wy);
  if (!window.ok()) return status_fail(status, MA_NO_MEMORY, kStatisticsPosition);
  for (int64_t y = image.roi.y_start; y <= image.roi.y_end; ++y) {
    const std::size_t s = static_cast<std::size_t>(y - image.roi.y_start) * static_cast<std::size_t>(mx);
    window.row(y, means + s, sigmas + s);
  }
}

void MA_SIGNIFICANTPIXELS(const IMAGE_RECORD& image, int32_t x_window, int32_t y_window, float level,
                          const DIM_RECORD& mask_dim, uint8_t* mask, int32_t& status) {
  mark_significant(image, x_window, y_window, level, mask_dim, mask, false, status);
}

void mark_significant_above_background(const IMAGE_RECORD& image, int32_t x_window, int32_t y_window, float level,
                                       const DIM_RECORD& mask_dim, uint8_t* mask, int32_t& status) {
  mark_significant(image, x_window, y_window, level, mask_dim, mask, true, status);
}
