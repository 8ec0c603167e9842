// The summary of a peak list after a search: the histogram of
// I / sigma(I) and, by resolution, the counts and average I / sigma(I).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fitting/peaks/peak_types.h"

namespace talvo {

struct PeakStatistics {
  double average = 0.0;                 // of all counted ratios; 0 when none
  std::array<int32_t, 16> ratio_counts{};  // I / sigma(I) bins
  std::array<int32_t, 14> resolution_counts{};
  std::array<double, 14> resolution_averages{};  // 0 for an empty bin
};

// Counts the normal peaks with a positive sigma; the resolution bins only
// when the wavelength is defined (a d-spacing of -1.0 falls in the last).
PeakStatistics peak_statistics(int32_t number, const TVO_PEAK_RECORD* peaks, bool wavelength_defined);

// The terminal lines of the summary, in order.
std::vector<std::string> peak_statistics_lines(const PeakStatistics& statistics);

}  // namespace talvo
