#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/short_data_warning.h"
#include "fileio/native/compressed_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/native/compressed_codes.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/record_file.h"
#include "fileio/stream/scaled_integer_output.h"

namespace {

using talvo::say;
using talvo::STATUS_GOOD;

constexpr int32_t kCompressedRecordBytes = 512;
constexpr std::size_t kRecord = kCompressedRecordBytes;
constexpr std::string_view kMagic = "CDD V";
constexpr std::string_view kXKey = "X NUMBER =";
constexpr std::string_view kYKey = "Y NUMBER =";
constexpr std::string_view kDataKey = "DATA (C1) =";

// The 63 characters of the header text.
std::string header_text(int32_t x, int32_t y) {
  return "CDD V01.00A X NUMBER =" + talvo::format_i(x, 8) + "; Y NUMBER =" + talvo::format_i(y, 8) +
         "; DATA (C1) =";
}

// A difference that has no code: the messages, and the largest codable
// difference of its sign in its place.
int32_t codable(int64_t difference) {
  // Unsigned, so that the most negative difference has a magnitude too.
  const uint64_t magnitude =
      difference < 0 ? uint64_t{0} - static_cast<uint64_t>(difference) : static_cast<uint64_t>(difference);
  if (magnitude <= static_cast<uint64_t>(talvo::CDD_LARGEST_DIFFERENCE)) return static_cast<int32_t>(difference);
  if (magnitude <= 65685) {
    talvo::console_write("ERROR: NOT IMPLEMENTED", true);
  } else {
    say("ERROR: This value is too large to be stored");
  }
  return difference < 0 ? -talvo::CDD_LARGEST_DIFFERENCE : talvo::CDD_LARGEST_DIFFERENCE;
}

// What the coding of the rows met: differences too large to code, and
// values that are not numbers.
struct RowCoding {
  bool lost = false;
  int64_t not_numbers = 0;
};

// Codes the n elements of a row, each predicted from the rebuilt integer of
// its predecessor, the first from the rebuilt first element of the row
// before (the first element of the image itself is stored whole: its
// difference is 0); gives the rebuilt first element of this row. Kept apart
// from the file's handling, so that the loop is compiled on its own.
[[gnu::noinline]] int64_t code_row(const float* row, int32_t n, int64_t previous, bool first_row,
                                   talvo::cdd_code_writer& codes, RowCoding& coding) {
  int64_t row_first = previous;
  for (int32_t i = 0; i < n; ++i) {
    // A value that is not a number is written as 0, like the first.
    const bool not_number = std::isnan(row[i]);
    coding.not_numbers += not_number ? 1 : 0;
    const double wanted = (not_number ? 0.0 : static_cast<double>(row[i])) - static_cast<double>(previous);
    const int64_t exact = (i == 0 && first_row) ? 0 : talvo::real_to_int64(std::round(wanted));
    const int32_t difference = codable(exact);
    coding.lost = coding.lost || difference != exact;
    codes.put_difference(difference);
    previous += difference;
    if (i == 0) row_first = previous;
  }
  return row_first;
}

// Writes every whole record that the codes have filled.
void write_full_records(talvo::cdd_code_writer& codes, talvo::RecordFile& file, int64_t& record) {
  std::vector<unsigned char>& bytes = codes.bytes();
  std::size_t done = 0;
  while (codes.complete_bytes() - done >= kRecord) {
    file.write(record++, bytes.data() + done);
    done += kRecord;
  }
  if (done > 0) bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(done));
}

// The integer in the 8 characters after the key in the record, or -1.
int32_t number_after(const std::string_view record, std::string_view key) {
  const std::size_t at = record.find(key);
  if (at == std::string_view::npos || at + key.size() + 8 > record.size()) return -1;
  const std::string field(record.substr(at + key.size(), 8));
  int32_t value = 0;
  bool digits = false;
  bool ended = false;  // blanks after the digits
  for (char ch : field) {
    if (ch == ' ') {
      ended = digits;
      continue;
    }
    if (ch < '0' || ch > '9' || ended) return -1;
    value = value * 10 + (ch - '0');
    digits = true;
  }
  return digits ? value : -1;
}

}  // namespace

void FIO_OUT_CDD(const talvo::IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_CDD V0.5";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);

  std::string& kept = talvo::fileio_state().cdd_output_name;
  std::string name = kept;
  IO_INPSTRING(true, "OUTPUT FILE NAME", 1, {"Name of file to contain output data"}, 1, {"Unacceptable input"},
               111, name, status);
  if (status != STATUS_GOOD) return;
  kept = name;
  int code = 0;
  std::string path;
  IO_TRANS_PATH(name, code, path, status);
  if (status != STATUS_GOOD) return;
  if (code != 0) {
    talvo::report_untranslated_output(false, "compressed data file", std::string(talvo::trim_blanks(name)), status);
    return;
  }
  talvo::RecordFile file(kCompressedRecordBytes);
  if (!file.open(path, talvo::RecordFile::Mode::Replace)) {
    talvo::report_unopened_output(false, "compressed data file", path, status);
    return;
  }

  const int32_t nx = IO_REGION_NX(data.roi);
  const int32_t ny = IO_REGION_NY(data.roi);
  const int32_t x0 = data.roi.x_start;
  const int32_t y0 = data.roi.y_start;
  talvo::cdd_code_writer codes;
  std::vector<unsigned char>& bytes = codes.bytes();
  const std::string header = header_text(nx, ny);
  bytes.assign(header.begin(), header.end());
  // Each element is predicted from the rebuilt integer of its predecessor,
  // as the reader will have it, so rounding never accumulates along a row.
  const int32_t first = talvo::real_to_nearest_int(data.data[data.index(x0, y0)]);
  const auto u = static_cast<uint32_t>(first);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(u >> shift));
  int64_t record = 1;
  int64_t row_first = first;  // rebuilt first element of the row before
  RowCoding coding;
  for (int32_t j = 0; j < ny; ++j) {
    row_first = code_row(data.data.data() + data.index(x0, y0 + j), nx, row_first, j == 0, codes, coding);
    write_full_records(codes, file, record);
  }
  const bool lost = coding.lost;
  const int64_t not_numbers = coding.not_numbers;
  if (!bytes.empty()) {
    bytes.resize(kRecord, 0);
    file.write(record, bytes.data());
  }
  if (!file.close()) {
    talvo::report_failed_output(false, "compressed data file", path, file.error(), status);
    return;
  }
  if (lost) say("WARNING: Differences too large to code were stored as the largest that can be coded");
  talvo::report_not_numbers(not_numbers);
}

void FIO_IN_CDD(talvo::IMAGE_RECORD& data, int32_t& status) { talvo::read_compressed_data(data, status); }

namespace {

// One row as it was decoded: the elements read (short of the row's length
// when the file ended before them), codes of the further escape met, and
// the rebuilt first element.
struct RowDecoding {
  int32_t read = 0;
  int64_t unimplemented = 0;
  int64_t first = 0;
};

// Rebuilds the x elements of a row, the first from the rebuilt first
// element of the row before, keeping the first `columns` in row. The file's
// end and the codes no writer produces are reported by the caller, so that
// the loop is compiled on its own.
[[gnu::noinline]] RowDecoding decode_row(talvo::cdd_code_reader& codes, int32_t x, int32_t columns,
                                         int64_t row_first, float* row) {
  RowDecoding d;
  int64_t value = row_first;
  for (int32_t i = 0; i < x; ++i) {
    int32_t difference = 0;
    bool unimplemented = false;
    if (!codes.difference(difference, unimplemented)) return d;
    d.unimplemented += unimplemented ? 1 : 0;
    value += difference;
    if (i == 0) d.first = value;
    if (i < columns) row[i] = static_cast<float>(value);
    d.read = i + 1;
  }
  return d;
}

}  // namespace

namespace talvo {

bool read_compressed_data(IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_CDD V0.7";
  if (status_bad_on_entry(status, position)) return false;
  if (image_record_refused(data, status, position)) return false;

  std::string& kept = fileio_state().cdd_input_name;
  RecordFile file(kCompressedRecordBytes);
  std::string name = kept;
  for (;;) {
    IO_INPSTRING(true, "DATA FILE NAME", 1, {"Name of file containing compressed diffraction data"}, 1,
                 {"Unacceptable input"}, 11, name, status);
    if (status != STATUS_GOOD) return false;
    std::string path;
    int code = 0;
    IO_TRANS_PATH(name, code, path, status);
    if (status != STATUS_GOOD) return false;
    if (code == 0 && file.open(path, RecordFile::Mode::Existing)) {
      kept = name;
      name = path;
      break;
    }
    say("Error in opening file, Please retype name");
  }

  std::vector<unsigned char> first(kRecord);
  const bool whole = file.read(1, first.data());
  const std::string_view head(reinterpret_cast<const char*>(first.data()), whole ? kRecord : 0);
  if (!head.starts_with(kMagic)) {
    say("WARNING: The file is not a \"Compressed Diffraction Data\" file");
    return false;
  }
  const int32_t x = number_after(head, kXKey);
  const int32_t y = number_after(head, kYKey);
  const std::size_t data_at = head.find(kDataKey);
  if (x < 1 || y < 1 || data_at == std::string_view::npos || data_at + kDataKey.size() + 4 > kRecord) {
    say("WARNING: The header of the file is damaged: image not input");
    return false;
  }
  say("INFO: Size of image = " + format_i(x, 8) + " times " + format_i(y, 8) + " pixels");

  const std::size_t value_at = data_at + kDataKey.size();
  uint32_t stored = 0;
  for (int k = 3; k >= 0; --k) stored = (stored << 8) | first[value_at + static_cast<std::size_t>(k)];
  const int64_t first_value = static_cast<int32_t>(stored);
  first.erase(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(value_at + 4));
  int64_t record = 1;
  cdd_code_reader codes(std::move(first), [&](std::vector<unsigned char>& bytes) {
    bytes.resize(kRecord);
    return file.read(++record, bytes.data());
  });

  image_array<float>* scratch = image_scratch_or_warn(data);
  if (scratch == nullptr) return false;
  image_array<float>& pixels = *scratch;
  const int32_t columns = std::min(x, data.dim.x);
  const int32_t rows = std::min(y, data.dim.y);
  int64_t row_first = first_value;
  for (int32_t j = 1; j <= rows; ++j) {
    const RowDecoding row = decode_row(codes, x, columns, row_first, pixels.data() + data.index(1, j));
    for (int64_t n = 0; n < row.unimplemented; ++n) say("ERROR: NOT IMPLEMENTED");
    if (row.read < x) {
      const int64_t held = static_cast<int64_t>(j - 1) * x + row.read;
      for (const std::string& line : short_data_lines(name, held, static_cast<int64_t>(x) * y)) say(line);
      return false;
    }
    row_first = row.first;
  }

  image_result found;
  found.size = {columns, rows};
  found.overload = 65534.5f;
  found.title = name;
  EXPERIMENT_RECORD no_experiment_values;
  commit_image(found, data, no_experiment_values);
  warn_when_image_cut(false, x, y, data.dim);
  IO_IMAGE_ROIFULL(data, status);
  return status == STATUS_GOOD;
}

}  // namespace talvo
