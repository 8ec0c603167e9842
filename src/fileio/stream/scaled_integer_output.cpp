#include "fileio/stream/scaled_integer_output.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "maths/arrays/finite_extremes.h"

namespace talvo {

void report_not_numbers(int64_t count) {
  if (count <= 0) return;
  int32_t s = STATUS_GOOD;
  IO_WRITE("WARNING: " + format_i0(count) + " values are not numbers (NaN): each has been written as 0", s);
}

}  // namespace talvo

namespace {

constexpr int32_t kMaxRecordLength = 12000;

// The range question: the data's finite extremes, then the two limits. Each
// limit accepts -1.7e38 to 1.7e38 at most, and each default is held inside
// the range its question accepts, so that accepting it always ends the
// question.
void ask_range(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data, int32_t bytes,
               float& lowest, float& highest, int32_t& status) {
  const talvo::finite_extent data_range = talvo::finite_extremes(dim, region, data);
  IO_WRITE("INFO: Data minimum value = " + talvo::format_g(data_range.minimum, 14, 7), status);
  IO_WRITE("INFO: Data maximum value = " + talvo::format_g(data_range.maximum, 14, 7), status);
  const float top = talvo::scaling_limit(data_range.maximum);
  lowest = std::clamp(std::fmin(data_range.minimum, bytes == 4 ? -2147483648.0f : 0.0f), -talvo::SCALING_LIMIT, top);
  IO_INPR(true, -talvo::SCALING_LIMIT, top, true, "LOWER LIMIT OF RANGE", 1,
          {"Enter lowest value to be scaled to output range"}, 1, {"Enter a valid real number"}, lowest, status);
  highest = std::clamp(bytes == 1 ? data_range.maximum : std::fmax(data_range.maximum, bytes == 2 ? 65535.0f : 2147483648.0f),
                       lowest, talvo::SCALING_LIMIT);
  IO_INPR(true, lowest, talvo::SCALING_LIMIT, true, "UPPER LIMIT OF RANGE", 1,
          {"Enter Highest value to be scaled to output range"}, 1, {"Enter a valid real number"}, highest, status);
}

// Converts values to file bytes by the chosen scaling. Every conversion is
// clamped before it becomes an integer: NaN gives 0, equal limits give 0.
class ValueCoder {
 public:
  ValueCoder(bool reals, int32_t bytes, float lowest, float highest) : reals_(reals), bytes_(bytes), lowest_(lowest) {
    if (reals) return;
    if (bytes == 4) {
      const float m = std::fmax(std::fabs(lowest), std::fabs(highest));
      scale_ = m > 0.0f ? 2147483648.0f / m : 0.0f;
    } else {
      const float span = highest - lowest;
      const float top = bytes == 1 ? 255.0f : 65535.0f;
      scale_ = span != 0.0f ? top / span : 0.0f;
      if (!std::isfinite(scale_)) scale_ = 0.0f;
    }
  }

  // Values that are not numbers among those put as integers.
  int64_t not_numbers() const { return not_numbers_; }

  void put(float v, unsigned char* out) {
    if (!reals_ && std::isnan(v)) ++not_numbers_;
    if (reals_) {
      std::memcpy(out, &v, 4);
      return;
    }
    // A value that is a number is clamped by plain comparisons, which keep
    // the work in the loop; NaN has been taken out before.
    if (bytes_ == 4) {
      const float p = v * scale_;
      const double clamped = std::isnan(p) ? 0.0 : std::clamp(double(p), -2147483647.0, 2147483647.0);
      const int32_t n = static_cast<int32_t>(std::llround(clamped));
      std::memcpy(out, &n, 4);
      return;
    }
    const float p = (v - lowest_) * scale_;
    const double top = bytes_ == 1 ? 255.0 : 65535.0;
    const double clamped = std::isnan(p) ? 0.0 : std::clamp(double(p), 0.0, top);
    const uint32_t n = static_cast<uint32_t>(std::llround(clamped));
    if (bytes_ == 1) {
      out[0] = static_cast<unsigned char>(n);
    } else {
      const uint16_t s = static_cast<uint16_t>(n);
      std::memcpy(out, &s, 2);
    }
  }

 private:
  bool reals_;
  int32_t bytes_;
  float lowest_;
  float scale_ = 0.0f;
  int64_t not_numbers_ = 0;
};

}  // namespace

void FIO_UWRITE_RARRAY(bool ask, talvo::RecordFile& file, const talvo::DIM_RECORD& dim,
                       const talvo::REGION_RECORD& region, const float* data, int32_t record_length, char type,
                       int32_t bytes, bool big_endian, bool pad, bool transpose, bool flip, int32_t& record,
                       float& lowest, float& highest, int32_t& retstat, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_UWRITE_RARRAY V0.13";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_REGION_CHECK(dim, region, check);
  if (record_length < 1) {
    talvo::console_write("record_length = " + talvo::format_i(record_length, 6), true);
    return talvo::status_fail(status, talvo::IO_BASE + 17, position);
  }
  if (record_length > kMaxRecordLength) return talvo::status_fail(status, talvo::IO_BASE + 9, position);
  const bool reals = type == 'R' || type == 'r';
  if (!reals && type != 'I' && type != 'i') return talvo::status_fail(status, talvo::IO_BASE + 33, position);
  if (bytes != 1 && bytes != 2 && bytes != 4) {
    talvo::console_write("ERROR: Unsupported data type: num_bytes = " + talvo::format_i(bytes, 6), true);
    return talvo::status_fail(status, talvo::IO_BASE + 17, position);
  }
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::IO_BASE + check, position);
  // A record must hold at least one value, reals are 4 bytes, and the
  // record buffer is as long as the file's records.
  if (record_length < bytes || (reals && bytes != 4) || file.record_length() != record_length || record < 1)
    return talvo::status_fail(status, talvo::IO_BASE + 17, position);

  if (ask && !reals) ask_range(dim, region, data, bytes, lowest, highest, status);

  ValueCoder coder(reals, bytes, lowest, highest);
  const int32_t per_record = record_length / bytes;
  const bool swap = bytes >= 2 && big_endian != IO_BIG_ENDIAN(status);
  const int32_t nx = IO_REGION_NX(region);
  const int32_t ny = IO_REGION_NY(region);
  const int32_t line_length = pad ? per_record : (transpose ? ny : nx);
  const int32_t lines = transpose ? nx : ny;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(record_length), 0);
  int32_t p = 0;
  auto element = [&dim](int32_t x, int32_t y) {
    return static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(dim.x) + static_cast<std::size_t>(x - 1);
  };

  auto write_record = [&]() {
    if (swap) talvo::swap_bytes(buffer.data(), static_cast<int64_t>(per_record) * bytes, bytes == 2 ? 1 : 2);
    file.write(record, buffer.data());
    ++record;
    p = 0;
    std::fill(buffer.begin(), buffer.end(), 0);
    return !file.write_failed();
  };

  // A line is a column of the region when transposed, else a row (the last
  // row first when flipped), padded with the lower limit to its length. A
  // record that cannot be written ends the output.
  bool written = true;
  for (int32_t line = 0; line < lines && written; ++line) {
    const float* values = transpose ? data + element(region.x_start + line, region.y_start)
                                    : data + element(region.x_start, flip ? region.y_end - line : region.y_start + line);
    const std::size_t step = transpose ? static_cast<std::size_t>(dim.x) : 1;
    const int32_t count = transpose ? ny : nx;
    for (int32_t k = 0; k < line_length && written; ++k) {
      coder.put(k < count ? values[static_cast<std::size_t>(k) * step] : lowest,
                buffer.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(bytes));
      if (++p == per_record) written = write_record();
    }
  }
  if (written && p > 0) written = write_record();
  if (!written) {
    retstat = 1;
    return;
  }
  talvo::report_not_numbers(coder.not_numbers());
  retstat = 0;
}
