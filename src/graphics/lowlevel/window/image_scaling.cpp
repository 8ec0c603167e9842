#include "graphics/lowlevel/window/image_scaling.h"

#include <algorithm>
#include <cmath>

#include "dialogue/real_to_int.h"
#include "graphics/lowlevel/window/colour_index.h"
#include "graphics/lowlevel/window/x11_state.h"

namespace talvo {

PixelRect x11_image_rect(float x1, float y1, float x2, float y2) {
  const X11State& st = x11_state();
  int64_t left = real_to_int(x1 * st.scale_x + st.offset_x);
  int64_t right = real_to_int(x2 * st.scale_x + st.offset_x);
  int64_t bottom_up = real_to_int(y1 * st.scale_y + st.offset_y);
  int64_t top_up = real_to_int(y2 * st.scale_y + st.offset_y);
  PixelRect r;
  r.left = left;
  r.top = st.client_height - top_up;
  r.width = right - left + 1;
  r.height = top_up - bottom_up - 1;
  return r;
}

int32_t x11_sample_offset(int64_t c, int32_t n, int64_t size) {
  if (size < 1 || n < 1) return 0;
  float step = static_cast<float>(n) / static_cast<float>(size);
  return std::clamp(real_to_int((static_cast<float>(c) + 0.5f) * step), 0, n - 1);
}

bool IndexScaling::set(bool log, float minimum, float maximum, int32_t first, int32_t last) {
  log_ = log;
  minimum_ = minimum;
  maximum_ = maximum;
  first_ = first;
  last_ = std::max(first, last);
  n_ = last_ - first_ + 1;
  thresholds_.clear();
  if (!log) {
    range_ = maximum - minimum;
    if (range_ < 1.0e-36f) range_ = 1.0f;
    factor_ = static_cast<float>(n_) / range_;
    return true;
  }
  if (!(minimum >= 1.0e-12f) || !(maximum > minimum)) return false;
  // Thresholds t(k) = 10 ** (log10(min) + k (log10(max) - log10(min)) / (last - first)).
  float lmin = std::log10(minimum), lmax = std::log10(maximum);
  int32_t steps = last_ - first_;
  thresholds_.resize(static_cast<std::size_t>(steps) + 1);
  for (int32_t k = 0; k <= steps; ++k) {
    float exponent = steps > 0 ? lmin + static_cast<float>(k) * (lmax - lmin) / static_cast<float>(steps)
                               : lmin;
    thresholds_[static_cast<std::size_t>(k)] = std::pow(10.0f, exponent);
  }
  return true;
}

int32_t IndexScaling::index(float value) const {
  if (!log_) return linear_index(value);
  if (value >= maximum_) return last_;
  if (value <= minimum_) return first_;
  // The largest k with t(k) <= value, by halving.
  int32_t lo = 0, hi = last_ - first_;
  while (hi - lo > 1) {
    int32_t mid = (lo + hi) / 2;
    if (thresholds_[static_cast<std::size_t>(mid)] <= value)
      lo = mid;
    else
      hi = mid;
  }
  return first_ + lo;
}

void IndexScaling::indices(const float* row, const uint8_t* mask_row, const int32_t* columns, int32_t count,
                           int32_t low, int32_t high, int32_t mask_colour, uint8_t* out) const {
  const auto mask_index = static_cast<uint8_t>(mask_colour & 0xFF);
  if (log_) {
    for (int32_t i = 0; i < count; ++i) {
      const int32_t c = columns[i];
      out[i] = mask_row && mask_row[c] != 0 ? mask_index : static_cast<uint8_t>(index(row[c]) & 0xFF);
    }
    return;
  }
  if (count < 1) return;
  // Where the columns cover a run of the row not much longer than
  // themselves (an image shown at about its own size or enlarged), the run
  // is scaled first in one straight loop, which runs on whole vectors, and
  // the columns then pick their indices out of it.
  const int64_t span = static_cast<int64_t>(high) - low + 1;
  if (span <= 2 * static_cast<int64_t>(count)) {
    // Kept per thread: rows are scaled on several threads at once.
    thread_local std::vector<uint8_t> run_indices;
    run_indices.resize(static_cast<std::size_t>(span));
    const float* run = row + low;
    for (int64_t i = 0; i < span; ++i)
      run_indices[static_cast<std::size_t>(i)] = static_cast<uint8_t>(linear_index(run[i]));
    for (int32_t i = 0; i < count; ++i) {
      const int32_t c = columns[i];
      out[i] = mask_row && mask_row[c] != 0 ? mask_index : run_indices[static_cast<std::size_t>(c - low)];
    }
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const int32_t c = columns[i];
    out[i] = mask_row && mask_row[c] != 0 ? mask_index : static_cast<uint8_t>(linear_index(row[c]));
  }
}

}  // namespace talvo
