#include "graphics/system/graphs/number_stride.h"

#include <cmath>

#include "dialogue/status.h"
#include "graphics/system/graphs/axis_ticks.h"

namespace talvo {

namespace {

// The numbers of the stride that are written, where the stride writes
// them evenly: left-out numbers only at its ends, an end number that gives
// way left out where it crowds its neighbour, and every other neighbour
// clear of the next.
bool written_evenly(const GS_STRIDE& stride, const GS_STRIDE_LAYOUT& layout, std::vector<int32_t>& written) {
  written.clear();
  std::vector<GS_NUMBER_FIT> fits;
  for (int32_t j = 0; j < stride.count; ++j) {
    const GS_NUMBER_FIT fit = layout.fit(j);
    if (fit == GS_NUMBER_FIT::blank) continue;
    written.push_back(j);
    fits.push_back(fit);
  }
  std::size_t low = 0;
  std::size_t high = written.size();
  while (low < high && fits[low] == GS_NUMBER_FIT::left_out) ++low;
  while (high > low && fits[high - 1] == GS_NUMBER_FIT::left_out) --high;
  for (std::size_t i = low; i < high; ++i)
    if (fits[i] == GS_NUMBER_FIT::left_out) return false;
  if (high - low >= 2 && fits[low] == GS_NUMBER_FIT::gives_way && !layout.apart(written[low], written[low + 1])) ++low;
  if (high - low >= 2 && fits[high - 1] == GS_NUMBER_FIT::gives_way &&
      !layout.apart(written[high - 2], written[high - 1]))
    --high;
  for (std::size_t i = low + 1; i < high; ++i)
    if (!layout.apart(written[i - 1], written[i])) return false;
  written = std::vector<int32_t>(written.begin() + static_cast<std::ptrdiff_t>(low),
                                 written.begin() + static_cast<std::ptrdiff_t>(high));
  return true;
}

}  // namespace

GS_STRIDE gs_stride(double start, double interval, int32_t number, int32_t every) {
  GS_STRIDE stride;
  stride.every = every;
  // The first tick whose value lies nearest a whole multiple of the
  // stride's step: the automatic ticks are whole multiples of the interval,
  // ticks set in single precision lie near them.
  const double step = every * interval;
  double nearest = 1.0;
  for (int32_t i = 0; every > 1 && i < every && i < number; ++i) {
    const double multiple = (start + i * interval) / step;
    const double off = std::fabs(multiple - std::round(multiple));
    if (off < nearest - 1.0e-6) {
      nearest = off;
      stride.first = i;
    }
  }
  stride.count = stride.first < number ? (number - 1 - stride.first) / every + 1 : 0;
  return stride;
}

int32_t gs_next_stride(double interval, int32_t every) {
  if (gs_even_multiple(interval) == 0) return static_cast<int32_t>(std::lround(gs_wider_interval(every)));
  // The next wider step of 1, 2 or 5 times a power of ten that is a whole
  // number of intervals (one at least of every three is).
  double step = every * interval;
  for (int round = 0; round < 8; ++round) {
    step = gs_wider_interval(step);
    const double k = std::round(step / interval);
    if (k > every && std::fabs(k * interval - step) <= 1.0e-6 * step) return static_cast<int32_t>(k);
  }
  return every * 10;
}

GS_STRIDE gs_even_numbers(double start, double interval, int32_t number, const GS_STRIDE_LAYOUT& layout,
                          std::vector<int32_t>& written, int32_t& status) {
  written.clear();
  GS_STRIDE previous;
  bool crowded_before = false;
  int32_t every = 1;
  // Each round at least doubles the stride: a few dozen reach past any
  // count of ticks.
  for (int round = 0; round < 64 && status == STATUS_GOOD; ++round) {
    const GS_STRIDE stride = gs_stride(start, interval, number, every);
    layout.lay_out(stride);
    if (status != STATUS_GOOD) return stride;
    if (written_evenly(stride, layout, written) && (!written.empty() || !crowded_before)) return stride;
    if (stride.count <= 1) break;
    previous = stride;
    crowded_before = true;
    every = gs_next_stride(interval, every);
  }
  // The numbers of every stride with two or more would crowd (and the next
  // falls on no tick that can be numbered): one number alone is written.
  written.clear();
  if (!crowded_before || status != STATUS_GOOD) return previous;
  layout.lay_out(previous);
  for (const GS_NUMBER_FIT wanted : {GS_NUMBER_FIT::fits, GS_NUMBER_FIT::gives_way})
    for (int32_t j = 0; j < previous.count && written.empty(); ++j)
      if (layout.fit(j) == wanted) written.push_back(j);
  return previous;
}

}  // namespace talvo
