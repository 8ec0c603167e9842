/*
 * Sorts the usable peaks of a list into bins by intensity over sigma and by d-spacing, averages
 * the ratio and turns the result into text. peak_statistics fills the counts through the two bin
 * functions, and peak_statistics_lines prints them beside the bounds tables. The thresholds used
 * for binning and the printed bounds are kept separately, so a change to one needs the same change
 * in the other.
 */
#include "fitting/peaks/peak_statistics.h"

#include <cmath>

#include "dialogue/text/number_format.h"

namespace talvo {

namespace {

// Lower d-spacing limits of the resolution bins; the last bin takes the rest.
constexpr std::array<float, 13> kResolutionLimits = {25.0f, 15.0f, 10.0f, 7.0f, 5.0f, 4.0f, 3.0f,
                                                     2.5f,  2.0f,  1.8f,  1.7f, 1.6f, 1.5f};
constexpr std::array<float, 17> kRatioBounds = {0.0f,  2.0f,  4.0f,  6.0f,  8.0f,  10.0f, 13.0f, 16.0f, 19.0f,
                                                22.0f, 25.0f, 30.0f, 35.0f, 40.0f, 45.0f, 50.0f, 100000.0f};
constexpr std::array<float, 15> kResolutionBounds = {1000.0f, 25.0f, 15.0f, 10.0f, 7.0f, 5.0f, 4.0f, 3.0f,
                                                     2.5f,    2.0f,  1.8f,  1.7f,  1.6f, 1.5f, 0.0f};

// A negative ratio goes to bin 0 through the first test, and a NaN fails all three tests and lands
// in bin 15. A ratio of 17.5 gives 7.5 / 3 = 2, plus 5, so bin 7, printed as 16.0 to 19.0.
int ratio_bin(float r) {
  if (r < 10.0f) return r < 2.0f ? 0 : static_cast<int>(r / 2.0f);
  if (r < 25.0f) return static_cast<int>((r - 10.0f) / 3.0f) + 5;
  if (r < 50.0f) return static_cast<int>((r - 25.0f) / 5.0f) + 10;
  return 15;
}

// The limits descend, so the first one exceeded decides, and a value equal to a limit goes to the
// next bin. A d-spacing of 2.7 first exceeds 2.5 and gives bin 7, printed as 3.0 to 2.5.
int resolution_bin(float d) {
  for (std::size_t k = 0; k < kResolutionLimits.size(); ++k)
    if (d > kResolutionLimits[k]) return static_cast<int>(k);
  return 13;
}

}  // namespace

PeakStatistics peak_statistics(int32_t number, const TVO_PEAK_RECORD* peaks, bool wavelength_defined) {
  PeakStatistics s;
  double sum = 0.0;
  int32_t counted = 0;
  for (int32_t k = 0; k < number; ++k) {
    const TVO_PEAK_RECORD& p = peaks[k];
    // The negated test also skips a sigma that is NaN.
    if (p.status != PEAK_NORMAL || !(p.sigma > 0.0f)) continue;
    const float r = p.intensity / p.sigma;
    ++counted;
    sum += r;
    ++s.ratio_counts[static_cast<std::size_t>(ratio_bin(r))];
    if (wavelength_defined) {
      const auto bin = static_cast<std::size_t>(resolution_bin(p.d_spacing));
      ++s.resolution_counts[bin];
      // Holds a sum until the loop below divides it by the bin's count.
      s.resolution_averages[bin] += r;
    }
  }
  for (std::size_t k = 0; k < s.resolution_counts.size(); ++k)
    if (s.resolution_counts[k] > 0) s.resolution_averages[k] /= s.resolution_counts[k];
  if (counted > 0) s.average = sum / counted;
  return s;
}

std::vector<std::string> peak_statistics_lines(const PeakStatistics& s) {
  std::vector<std::string> lines;
  lines.push_back("INFO: Average I / Sigma(I) of found peaks = " + format_f(s.average, 10, 2));
  lines.push_back("INFO: Number of peaks with given ranges of estimated I / sigma(I)");
  lines.push_back("      Lower    Upper   Number");
  for (std::size_t k = 0; k < s.ratio_counts.size(); ++k)
    lines.push_back("     " + format_f(kRatioBounds[k], 5, 1) + " to " + format_f(kRatioBounds[k + 1], 5, 1) + ": " +
                    format_i(s.ratio_counts[k], 5));
  lines.push_back(" ");
  lines.push_back("INFO: Number of peaks within given resolution ranges and average I / sigma(I)");
  lines.push_back("      Lower    Upper  Number <I/sigma(I)>");
  for (std::size_t k = 0; k < s.resolution_counts.size(); ++k)
    lines.push_back("     " + format_f(kResolutionBounds[k], 5, 1) + " to " + format_f(kResolutionBounds[k + 1], 5, 1) +
                    ": " + format_i(s.resolution_counts[k], 6) + format_f(s.resolution_averages[k], 8, 2));
  lines.push_back(" ");
  return lines;
}

}  // namespace talvo
