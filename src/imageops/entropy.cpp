/*
 * Gathers compression statistics of the region of interest and writes them out as messages.
 * TVO_ENTROPY rounds the elements into one histogram, from which the entropy, mean and spread are
 * computed; it then reduces the histogram to 256 symbol counts and passes them to huffman_codes.
 * The lengths of the codes that come back, weighted by the same counts, give the bit rate that is
 * set against the entropy.
 */
#include "imageops/entropy.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "imageops/record_guards.h"

namespace talvo {

namespace {

constexpr int64_t kLargest = 65535;
constexpr std::size_t kCodeLength = 16;
// A ratio without a finite value: too wide for any field, so the field is
// filled with asterisks.
constexpr double kNoRatio = 1.0e30;

// A zero written as -0.0 would show a minus sign.
double unsigned_zero(double value) { return value == 0.0 ? 0.0 : value; }

}  // namespace

// Records which two positions each merge joins, then replays the merges backwards to hand out the
// bits. The counts must add up to total. With three symbols of counts 5, 1 and 2, position 1 joins
// 2, then 2 joins 0; backwards, 0 gets "0" and 2 gets "1", which then splits into "10" for 2 and
// "11" for 1.
std::array<std::string, kHuffmanSymbols> huffman_codes(const std::array<int64_t, kHuffmanSymbols>& counts,
                                                       int64_t total) {
  std::array<int64_t, kHuffmanSymbols> table = counts;
  std::vector<std::pair<int, int>> merges;
  merges.reserve(kHuffmanSymbols - 1);
  // Larger than any sum of live counts, so a position already merged away is not picked while two
  // live ones remain.
  const int64_t gone = total + 1;
  for (int m = 0; m < kHuffmanSymbols - 1; ++m) {
    int first = 0;
    for (int k = 1; k < kHuffmanSymbols; ++k)
      if (table[k] < table[first]) first = k;
    int second = first == 0 ? 1 : 0;
    for (int k = 0; k < kHuffmanSymbols; ++k)
      if (k != first && table[k] < table[second]) second = k;
    merges.emplace_back(first, second);
    table[second] += table[first];
    table[first] = gone;
  }
  std::array<std::string, kHuffmanSymbols> codes;
  auto extend = [](const std::string& code, char bit) { return code.size() >= kCodeLength ? code : code + bit; };
  codes[merges.back().second] = "0";
  codes[merges.back().first] = "1";
  for (int m = static_cast<int>(merges.size()) - 2; m >= 0; --m) {
    const auto [first, second] = merges[m];
    // Copied first, because codes[second] is overwritten before codes[first] is built from the old
    // value.
    const std::string c = codes[second];
    codes[second] = extend(c, '0');
    codes[first] = extend(c, '1');
  }
  return codes;
}

}  // namespace talvo

using namespace talvo;

void TVO_ENTROPY(const IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_ENTROPY V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  std::vector<int64_t> histogram;
  try {
    histogram.assign(2 * kLargest + 1, 0);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, position);
  }
  const REGION_RECORD& r = current.roi;
  const int64_t n = static_cast<int64_t>(r.x_end - r.x_start + 1) * static_cast<int64_t>(r.y_end - r.y_start + 1);
  int64_t too_large = 0;
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      // Compared as a real first: NaN and huge values never reach an integer.
      const double v = std::round(static_cast<double>(current.data[current.index(x, y)]));
      // A negated range test, because comparisons with NaN are false: this form sends NaN to the
      // count of rejected elements.
      if (!(v >= -kLargest && v <= kLargest)) {
        ++too_large;
        continue;
      }
      // Bin 0 stands for -65535, so a value of -3 goes to bin 65532.
      ++histogram[static_cast<std::size_t>(static_cast<int64_t>(v) + kLargest)];
    }
  }
  const double total = static_cast<double>(n);
  IO_WRITE("INFO: Number of pixel differences which are too large to enter", status);
  IO_WRITE("      histogram = " + format_i(too_large, 4) +
               " probability = " + format_e(static_cast<double>(too_large) / total, 12, 5, 1),
           status);

  double entropy = 0.0, sum = 0.0, sum_squares = 0.0;
  for (int64_t k = 0; k <= 2 * kLargest; ++k) {
    const int64_t count = histogram[k];
    // An empty bin would give 0 times minus infinity, a NaN that spoils the sum.
    if (count == 0) continue;
    const double p = static_cast<double>(count) / total;
    entropy -= p * std::log2(p);
    const double v = static_cast<double>(k - kLargest);
    sum += v * static_cast<double>(count);
    sum_squares += v * v * static_cast<double>(count);
  }
  entropy = unsigned_zero(entropy);
  // An entropy of 0 allows no finite ratio.
  const double ratio = entropy > 0.0 ? 16.0 / entropy : kNoRatio;
  IO_WRITE("INFO: Entropy of image (bits per pixel) = " + format_f(entropy, 12, 5), status);
  IO_WRITE("      Theoretical maximum compression ratio = " + format_f(ratio, 12, 5), status);
  IO_WRITE("NOTE: This assumes 16 bit integer data values", status);

  const double mean = sum / total;
  // One element has no spread: its standard deviation is written as 0.
  const double spread = n > 1 ? (sum_squares - total * mean * mean) / (total - 1.0) : 0.0;
  // Rounding can leave a tiny negative variance when the values are nearly equal, and its square
  // root would be NaN.
  const double sigma = std::sqrt(spread > 0.0 ? spread : 0.0);
  IO_WRITE("INFO: Weighted mean value of frequency histogram = " + format_f(unsigned_zero(mean), 14, 7), status);
  IO_WRITE("      Standard deviation of frequency histogram = " + format_f(sigma, 14, 7), status);

  std::array<int64_t, kHuffmanSymbols> counts{};
  int64_t coded = 0;
  for (int k = 1; k < kHuffmanSymbols; ++k) {
    // k = 1 reads bin 65408 (value -127), k = 255 reads bin 65662 (value 127).
    counts[k] = histogram[static_cast<std::size_t>(k - 128 + kLargest)];
    coded += counts[k];
  }
  // Everything outside -127 to 127, the rejected elements included; the counts thus sum to n, as
  // huffman_codes needs.
  counts[0] = n - coded;
  console_write("Number of escaped pixels = " + format_i(counts[0], 10), true);

  const std::array<std::string, kHuffmanSymbols> codes = huffman_codes(counts, n);
  // Codes stop growing at 16 characters, so this unsigned subtraction cannot wrap.
  auto padded = [](const std::string& code) { return code + std::string(kCodeLength - code.size(), ' '); };
  double rate = 0.0;
  for (int k = 1; k < kHuffmanSymbols; ++k) {
    const auto length = static_cast<int64_t>(codes[k].size());
    IO_WRITE("Value " + format_i(k - 128, 4) + " code length = " + format_i(length, 3) + " Code = " + padded(codes[k]),
             status);
    rate += static_cast<double>(length * counts[k]) / total;
  }
  IO_WRITE("INFO: Escape symbol: Code = " + padded(codes[0]), status);
  // An escaped pixel costs the escape code plus 16 bits for its value: a code of 3 characters
  // makes 19 bits.
  rate += static_cast<double>(counts[0]) * static_cast<double>(codes[0].size() + 16) / total;
  IO_WRITE("INFO: Huffman code bit rate (bits per pixel) = " + format_f(rate, 12, 5), status);
  IO_WRITE("      Huffman code compression ratio = " + format_f(rate > 0.0 ? 16.0 / rate : kNoRatio, 12, 5), status);
  IO_WRITE("      Huffman code efficiency = " +
               format_f(rate > 0.0 ? unsigned_zero(100.0 * entropy / rate) : kNoRatio, 6, 2) + "%",
           status);
  IO_WRITE("NOTE: This assumes 16 bit integer data values", status);
}
