#include "maths/arrays/local_statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/status.h"
#include "maths/arrays/filter_window.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

void MA_WINDOW_MEANS_SIGMAS(int32_t wx, int32_t wy, int32_t mx, int32_t my, const IMAGE_RECORD& image,
                            double* means, double* sigmas, int32_t& status) {
  const char* position = "Subroutine MA_WINDOW_MEANS_SIGMAS V0.2 ";
  if (status_bad_on_entry(status, position)) return;

  // Three groups of tests; the last group's verdict wins, then the window
  // sizes', then the record's.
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
  if (ma_checks_failed(status, position)) return;

  const int64_t lo_x = window_lo(wx), hi_x = window_hi(wx), lo_y = window_lo(wy), hi_y = window_hi(wy);
  const DIM_RECORD stats_dim{mx, my};
  const bool skip_masked = image.mask_defined;
  for (int64_t x = image.roi.x_start; x <= image.roi.x_end; ++x) {
    const int64_t c_lo = std::max<int64_t>(1, x - lo_x), c_hi = std::min<int64_t>(image.size.x, x + hi_x);
    for (int64_t y = image.roi.y_start; y <= image.roi.y_end; ++y) {
      const int64_t r_lo = std::max<int64_t>(1, y - lo_y), r_hi = std::min<int64_t>(image.size.y, y + hi_y);
      double sum = 0.0, squares = 0.0;
      int64_t n = 0;
      for (int64_t c = c_lo; c <= c_hi; ++c) {
        for (int64_t r = r_lo; r <= r_hi; ++r) {
          const std::size_t e = element(image.dim, c, r);
          if (skip_masked && (image.mask[e] & 1u)) continue;
          const double v = image.data[e];
          sum += v;
          squares += v * v;
          ++n;
        }
      }
      double mean = 0.0, sigma = 0.0;
      if (n > 0) {
        mean = sum / static_cast<double>(n);
        if (n > 1) {
          const double dn = static_cast<double>(n);
          sigma = std::sqrt(std::max(0.0, squares - dn * mean * mean) / (dn - 1.0));
        }
      }
      const std::size_t s = element(stats_dim, x - image.roi.x_start + 1, y - image.roi.y_start + 1);
      means[s] = mean;
      sigmas[s] = sigma;
    }
  }
}

void MA_SIGNIFICANTPIXELS(const IMAGE_RECORD& image, int32_t x_window, int32_t y_window, float level,
                          const DIM_RECORD& mask_dim, uint8_t* mask, int32_t& status) {
  const char* position = "Subroutine MA_SIGNIFICANTPIXELS V0.2 ";
  if (status_bad_on_entry(status, position)) return;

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
  if (ma_checks_failed(status, position)) return;

  const int32_t nx = IO_REGION_NX(image.roi);
  const int32_t ny = IO_REGION_NY(image.roi);
  const std::size_t count = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  std::vector<double> means, sigmas;
  if (!try_allocate(means, count) || !try_allocate(sigmas, count))
    return status_fail(status, MA_NO_MEMORY, position);

  MA_WINDOW_MEANS_SIGMAS(x_window, y_window, nx, ny, image, means.data(), sigmas.data(), status);
  if (status != STATUS_GOOD) {
    IO_STATUS_SAVE(position);
    return;
  }

  const DIM_RECORD stats_dim{nx, ny};
  const double l = level;
  for (int64_t y = image.roi.y_start; y <= image.roi.y_end; ++y) {
    for (int64_t x = image.roi.x_start; x <= image.roi.x_end; ++x) {
      const std::size_t s = element(stats_dim, x - image.roi.x_start + 1, y - image.roi.y_start + 1);
      const double v = image.data[element(image.dim, x, y)];
      mask[element(mask_dim, x, y)] = (sigmas[s] * l < v - means[s]) ? 0xFFu : 0u;
    }
  }
}
