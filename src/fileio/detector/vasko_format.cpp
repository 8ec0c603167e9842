// "VASKO" (".mdf" sub-set) input and output.
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/vasko_format.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <vector>

#include "dialogue/files/bounded_line.h"
#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_field.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/output_name_choice.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/detector/mdf_header.h"
#include "fileio/stream/pixel_conversion.h"
#include "fileio/stream/row_readers.h"
#include "fileio/stream/stream_size.h"
#include "fileio/stream/image_size_watch.h"

namespace {

// The header is scanned, and the data read, through a buffer of at most
// 1 MiB: as much as the file needs.
constexpr int32_t kVaskoBufferBytes = 1048576;
constexpr std::size_t kKeywordLength = 64;
constexpr std::size_t kValueLength = 132;

using talvo::say;

// Reads the open read stream byte by byte through the buffer, counting the
// bytes handed out from the start of the file.
class byte_scanner {
 public:
  byte_scanner(int32_t unit, uint8_t* bytes, int32_t capacity) : unit_(unit), bytes_(bytes), capacity_(capacity) {}

  // The next byte; false when the file has no more (or cannot be read).
  bool next(unsigned char& c) {
    if (pos_ >= count_) {
      int32_t rc = 0;
      int32_t got = 0;
      fio_filereadc(unit_, capacity_, capacity_, 0, rc, got, bytes_);
      if ((rc != 0 && rc != 5) || got <= 0) return false;
      count_ = std::min(got, capacity_);
      pos_ = 0;
    }
    c = bytes_[pos_++];
    ++consumed_;
    return true;
  }
  // Position of the next byte, counted from 1.
  int64_t next_position() const { return consumed_ + 1; }

  // Steps over the next count bytes; false, with the place unchanged, when
  // the file ends before the last of them.
  bool skip(int64_t count) {
    if (count <= static_cast<int64_t>(count_ - pos_)) {
      pos_ += static_cast<int32_t>(count);
      consumed_ += count;
      return true;
    }
    // The last skipped byte is read too: it shows that the file holds it.
    const int64_t last = consumed_ + count - 1;
    int32_t rc = 0;
    int32_t got = 0;
    fio_filereadoffc(unit_, last, capacity_, capacity_, 0, rc, got, bytes_);
    if ((rc == 0 || rc == 5) && got > 0) {
      count_ = std::min(got, capacity_);
      pos_ = 1;
      consumed_ += count;
      return true;
    }
    // Back to where the scan stood: the block it came from is read again.
    const int64_t block_start = consumed_ - pos_;
    fio_filereadoffc(unit_, block_start, capacity_, capacity_, 0, rc, got, bytes_);
    count_ = (rc == 0 || rc == 5) && got > 0 ? std::min(got, capacity_) : 0;
    if (pos_ > count_) pos_ = count_;
    return false;
  }

 private:
  int32_t unit_;
  unsigned char* bytes_;
  int32_t capacity_;
  int32_t count_ = 0;
  int32_t pos_ = 0;
  int64_t consumed_ = 0;
};

bool skipped(unsigned char c) { return c < 34 || c > 127; }

enum class element_type { none, byte1, short2, int4, int8, real4 };

struct vasko_data_type_entry {
  const char* name;
  element_type type;
  bool is_signed;
  float overload;
};

constexpr vasko_data_type_entry kDataTypes[] = {
    {"UNSIGNEDBYTE", element_type::byte1, false, 256.0f},
    {"UNSIGNEDSHORT", element_type::short2, false, 65535.0f},
    {"SIGNEDSHORT", element_type::short2, true, 32767.0f},
    {"UNSIGNEDINTEGER", element_type::int4, false, 4294967296.0f},
    {"UNSIGNEDLONG", element_type::int4, false, 4294967296.0f},
    {"SIGNEDINTEGER", element_type::int4, true, 2147483648.0f},
    {"SIGNEDLONG", element_type::int4, true, 2147483648.0f},
    {"INT64", element_type::int8, true, 2147483648.0f},
    {"SIGNED64", element_type::int8, true, 2147483648.0f},
    {"FLOAT", element_type::real4, true, 1.7e38f},
    {"FLOATVALUE", element_type::real4, true, 1.7e38f},
    {"REAL", element_type::real4, true, 1.7e38f},
};

// What the headers read so far have said; carried from section to section.
struct section_values {
  int32_t dim_1 = -1;
  int32_t dim_2 = -1;
  int32_t image = -1;
  int32_t size = -1;
  bool big_endian = false;
  element_type type = element_type::none;
  bool is_signed = false;
  bool overload_given = false;
  float overload = 0.0f;
  bool title_given = false;
  std::string title;
};

enum class header_result { ok, no_start, keyword_error, value_error, refused };

std::string cut80(std::string text) {
  if (text.size() > 80) text.resize(80);
  return text;
}

void conversion_warning(std::string_view keyword, std::string_view value) {
  say("WARNING: Problem of converting key value");
  say(cut80("         Keyword = " + std::string(keyword)));
  say(cut80("         Value   = " + std::string(value)));
}

void integer_key(std::string_view keyword, std::string_view value, int32_t& target) {
  int32_t v = 0;
  if (!value.empty() && talvo::read_integer_field(value, v)) {
    target = v;
  } else {
    conversion_warning(keyword, value);
  }
}

// Applies one key; false when the key refuses the file.
bool apply_key(std::string_view keyword, std::string_view value, bool gui, section_values& s) {
  const std::string key = talvo::to_upper(keyword);
  const std::string upper = talvo::to_upper(value);
  if (key == "BYTEORDER") {
    if (upper == "HIGHBYTEFIRST") {
      s.big_endian = true;
    } else if (upper == "LOWBYTEFIRST") {
      s.big_endian = false;
    } else {
      conversion_warning(keyword, value);
    }
  } else if (key == "COMPRESSION") {
    if (upper != "NOSPECIFICVALUE" && upper != "NONE") {
      say("WARNING: The image data in this file has been written using a compression");
      say("         algorithm. It cannot be input.");
      return false;
    }
  } else if (key == "DATATYPE") {
    const auto* found = std::find_if(std::begin(kDataTypes), std::end(kDataTypes),
                                     [&](const vasko_data_type_entry& e) { return upper == e.name; });
    if (found == std::end(kDataTypes)) {
      say("WARNING: The image data in this file has been written using an unsupported");
      say("         data type. It cannot be input.");
      return false;
    }
    s.type = found->type;
    s.is_signed = found->is_signed;
    s.overload_given = true;
    s.overload = found->overload;
  } else if (key == "DIM_1") {
    integer_key(keyword, value, s.dim_1);
  } else if (key == "DIM_2") {
    integer_key(keyword, value, s.dim_2);
  } else if (key == "HEADERID") {
    const auto mh = upper.find("MH:");
    const std::size_t from = mh == std::string::npos ? 9 : mh + 10;
    const std::string digits = from < upper.size() ? upper.substr(from, 6) : std::string{};
    int32_t v = 0;
    if (digits.empty() || !talvo::read_integer_field(digits, v)) conversion_warning(keyword, value);
  } else if (key == "IMAGE") {
    integer_key(keyword, value, s.image);
    if (gui) talvo::fileio_state().vasko.required_image = s.image;
  } else if (key == "SIZE") {
    integer_key(keyword, value, s.size);
  } else if (key == "TITLE") {
    s.title_given = true;
    s.title = std::string(value);
  }
  return true;
}

constexpr std::string_view kNoStart = "WARNING: Error in reading start of header: image not input";

// Finds the next "{" and reads the header up to its "}" and the byte after
// it. A header line longer than the text-file line length ends the reading.
header_result read_vasko_header(byte_scanner& scan, bool gui, section_values& s) {
  unsigned char c = 0;
  do {
    if (!scan.next(c)) {
      say(kNoStart);
      return header_result::no_start;
    }
  } while (c != '{');
  s.size = -1;
  talvo::line_length_guard line;
  auto too_long = [&]() {
    say(kNoStart);
    return header_result::no_start;
  };
  while (true) {
    std::string keyword;
    bool started = false;
    while (true) {
      if (!scan.next(c)) {
        say("WARNING: Error in reading keyword");
        return header_result::keyword_error;
      }
      if (!line.take(c)) return too_long();
      if (c == '}') {
        if (!apply_key(talvo::trim_blanks(keyword), "", gui, s)) return header_result::refused;
        unsigned char after = 0;
        scan.next(after);
        return header_result::ok;
      }
      if (c == '=') break;
      if (!started && skipped(c)) continue;
      started = true;
      if (keyword.size() < kKeywordLength) keyword.push_back(static_cast<char>(c));
    }
    std::string value;
    started = false;
    while (true) {
      if (!scan.next(c)) {
        say("WARNING: Error in reading key value");
        return header_result::value_error;
      }
      if (!line.take(c)) return too_long();
      if (c == ';' || c == '!') break;
      if (!started && skipped(c)) continue;
      started = true;
      if (value.size() < kValueLength) value.push_back(static_cast<char>(c));
    }
    if (!apply_key(talvo::trim_blanks(keyword), talvo::trim_blanks(value), gui, s)) return header_result::refused;
  }
}

// Reads the block of the taken section into a copy of the data array,
// through the work buffer of buffer_bytes.
void read_rows(int32_t unit, const section_values& s, int32_t start_byte, bool swap, uint8_t* buffer,
               int32_t buffer_bytes, const talvo::IMAGE_RECORD& data, talvo::image_array<float>& out,
               talvo::DIM_RECORD& size, int32_t& status) {
  const int32_t x_end = std::min(data.dim.x, s.dim_1);
  const int32_t y_end = std::min(data.dim.y, s.dim_2);
  switch (s.type) {
    case element_type::real4:
      FIO_INP_2DR4(unit, swap, false, false, false, s.dim_1, s.dim_2, 1, 1, x_end, y_end, 1, 1, start_byte,
                   buffer_bytes / 4, reinterpret_cast<float*>(buffer), data.dim.x, data.dim.y, size.x, size.y,
                   out.data(), status);
      break;
    case element_type::int4:
      FIO_INP_2DI4(unit, swap, s.is_signed, false, false, false, s.dim_1, s.dim_2, 1, 1, x_end, y_end, 1, 1,
                   start_byte, buffer_bytes / 4, reinterpret_cast<int32_t*>(buffer), data.dim.x, data.dim.y, size.x,
                   size.y, out.data(), status);
      break;
    case element_type::int8:
      FIO_INP_2DI8(unit, swap, s.is_signed, false, false, false, s.dim_1, s.dim_2, 1, 1, x_end, y_end, 1, 1,
                   start_byte, buffer_bytes / 8, reinterpret_cast<int64_t*>(buffer), data.dim.x, data.dim.y, size.x,
                   size.y, out.data(), status);
      break;
    case element_type::short2:
      FIO_INP_2DI2(unit, swap, s.is_signed, false, false, false, s.dim_1, s.dim_2, 1, 1, x_end, y_end, 1, 1,
                   start_byte, buffer_bytes / 2, reinterpret_cast<int16_t*>(buffer), data.dim, size, out.data(),
                   status);
      break;
    case element_type::byte1:
      FIO_INP_2DBYTE(unit, false, false, false, false, s.dim_1, s.dim_2, 1, 1, x_end, y_end, 1, 1, start_byte,
                     buffer_bytes, reinterpret_cast<int8_t*>(buffer), data.dim.x, data.dim.y, size.x, size.y,
                     out.data(), status);
      break;
    case element_type::none:
      break;
  }
}

// Asks for the file until one opens; false after a user escape.
bool keyboard_open(std::string& file_name, int32_t& unit, int32_t& status) {
  while (true) {
    IO_INPSTRING(true, "\"VASKO\" (limited MIRN) DATA FILE NAME", 1,
                 {"Name of file containing \"VASKO\" (MIRN sub-set) format data"}, 1, {"Unacceptable input"}, 111,
                 file_name, status);
    if (status != talvo::STATUS_GOOD) return false;
    int rc = 0;
    std::string path;
    IO_TRANS_PATH(file_name, rc, path, status);
    int32_t open_rc = 1;
    if (rc == 0 && status == talvo::STATUS_GOOD) FIO_FILEOPEN(path, "READ", open_rc, unit, status);
    if (status != talvo::STATUS_GOOD) return false;
    if (open_rc == 0) return true;
    say("Error in opening file, Please retype name");
  }
}

}  // namespace

void FIO_IN_VASKO(bool gui, std::string& file_name, talvo::IMAGE_RECORD& data,
                  const talvo::EXPERIMENT_RECORD& /*experiment*/, int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_VASKO V0.28 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  IO_IMAGE_DIMCHECK(data, status);
  if (status != talvo::STATUS_GOOD) {
    talvo::status_fail(status, talvo::FIO_BASE + status, position);
    return;
  }
  if (!talvo::record_arrays_hold(data)) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  auto& state = talvo::fileio_state().vasko;
  int32_t unit = 0;
  if (gui) {
    int32_t rc = 0;
    FIO_FILEOPEN(file_name, "READ", rc, unit, status);
    if (rc != 0 || status != talvo::STATUS_GOOD) {
      return_code = rc;
      return;
    }
    state.required_image = 1;
  } else if (!keyboard_open(file_name, unit, status)) {
    return;
  }
  const talvo::stream_unit_closer closer(unit);
  if (!gui) {
    IO_INPI(true, 1, 99999, true, "IMAGE NUMBER", 1, {"Index number of required image"}, 1,
            {"Enter valid integer within given range"}, state.required_image, status);
    if (status != talvo::STATUS_GOOD) return;
  }
  return_code = 5;
  // Only a regular file is read: a device may give bytes for ever.
  if (fio_regular_file_descriptor(unit) < 0) {
    say(kNoStart);
    return;
  }

  // The one work buffer serves the header scan and the data; its bytes are
  // always read from the file before they are looked at.
  const int32_t buffer_bytes = talvo::read_stream_buffer_bytes(kVaskoBufferBytes);
  uint8_t* const buffer = talvo::file_read_block(static_cast<std::size_t>(buffer_bytes)).data();
  byte_scanner scan(unit, buffer, buffer_bytes);
  section_values s;
  while (true) {
    if (read_vasko_header(scan, gui, s) != header_result::ok) {
      return;
    }
    if (s.image == state.required_image) break;
    if (s.size <= 0) {
      say("ERROR: The required \"Image\" number has not been found and I think that");
      say("       there are no more \"Image\" sections, since the \"Size\" keyword");
      say("       has not been found either");
      say("");
      say("        \"Image\" number " + talvo::format_i(s.image, 8) + " was the last found");
      return;
    }
    say("INFO: \"Image\" number " + talvo::format_i(s.image, 8) + " has been found, continuing search ...");
    // The section's data are stepped over by their size, since they may hold
    // any byte, "{" included. A size that reaches beyond the end of the file
    // leaves the search to go on from the first data byte.
    scan.skip(s.size);
  }
  if (s.type == element_type::none) {
    say("WARNING: The image data in this file have no \"DataType\" key. They cannot be input.");
    return;
  }
  if (!talvo::image_size_accepted(s.dim_1, s.dim_2)) return;
  const int64_t start = scan.next_position();
  if (start > std::numeric_limits<int32_t>::max()) {
    say("WARNING: The image data start too far into the file. They cannot be input.");
    return;
  }
  int32_t big_status = talvo::STATUS_GOOD;
  const bool swap = s.big_endian != IO_BIG_ENDIAN(big_status);
  // The image is read into the scratch array: a failed read changes nothing.
  talvo::image_array<float>* values = talvo::image_scratch_or_warn(data);
  if (values == nullptr) return;
  talvo::DIM_RECORD size = data.size;
  read_rows(unit, s, static_cast<int32_t>(start), swap, buffer, buffer_bytes, data, *values, size, status);
  if (status != talvo::STATUS_GOOD) return;

  talvo::image_result found;
  found.size = size;
  found.title = s.title_given ? s.title : file_name;
  if (s.overload_given) found.overload = s.overload;
  found.region_to_image = true;
  talvo::EXPERIMENT_RECORD no_experiment_values;
  talvo::commit_image(found, data, no_experiment_values);
  data.defined = true;
  return_code = 0;
  talvo::warn_when_image_cut(gui, s.dim_1, s.dim_2, data.dim);
}

void FIO_OUT_VASKO(bool gui, std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                   const talvo::EXPERIMENT_RECORD& /*experiment*/, std::string& output_file_name,
                   int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_VASKO V0.5 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != talvo::STATUS_GOOD) {
    talvo::status_fail(status, talvo::FIO_BASE + status, position);
    return;
  }
  if (gui) {
    IO_OUTFILE(0, input_file_name, ".mdf", "data.mdf", output_file_name, status);
    if (!talvo::choose_output_name("USE:  ", "is the default file for output in \"Vasko\" format.",
                                   {"SELECT OUTPUT FILE FOR", "\"VASKO\" FORMAT"},
                                   {"Use the file selection tool to select a directory",
                                    "and an output file to contain the data, storage in",
                                    "\"Vasko\" format. Normally such a file ends", "with the extension \".mdf\""},
                                   output_file_name, status)) {
      return_code = 1;
      return;
    }
  } else {
    // Without an earlier name the offered name comes from the input file's,
    // as in the graphics window: a blank name cannot be opened.
    if (talvo::trim_blanks(output_file_name).empty())
      IO_OUTFILE(0, input_file_name, ".mdf", "data.mdf", output_file_name, status);
    IO_INPSTRING(true, "NAME OF \"Vasko\" format OUTPUT FILE", 1,
                 {"Name of file to contain image data in \"Vasko\" format"}, 1, {"Unacceptable input"}, 111,
                 output_file_name, status);
    if (status != talvo::STATUS_GOOD) return;
  }

  // A name given blank is refused here: the byte-stream layer takes it for
  // a fault of the program.
  if (talvo::refused_without_name(gui, "MDF file", output_file_name, status)) {
    return_code = 1;
    return;
  }
  int32_t rc = 0;
  int32_t unit = 0;
  FIO_OPENFILE(false, "WRITE", output_file_name, rc, unit, status);
  if (rc != 0 || status != talvo::STATUS_GOOD) {
    if (status == talvo::STATUS_GOOD) talvo::report_unopened_output(gui, "MDF file", output_file_name, status);
    return_code = 1;
    return;
  }
  // The file is closed however this ends; the close that ends the write is
  // made here and its result given back.
  talvo::stream_unit_closer closer(unit);
  const int32_t nx = data.roi.x_end - data.roi.x_start + 1;
  const int32_t ny = data.roi.y_end - data.roi.y_start + 1;
  const int64_t bytes = static_cast<int64_t>(nx) * static_cast<int64_t>(ny) * 4;
  int32_t big_status = talvo::STATUS_GOOD;
  FIO_HEADER_START(unit, rc);
  FIO_ADD_VASKOSTRING(unit, "HeaderID", "MH:000001:000000:000000", status);
  FIO_ADD_VASKOSTRING(unit, "Image", "1", status);
  FIO_ADD_VASKOSTRING(unit, "ByteOrder", IO_BIG_ENDIAN(big_status) ? "HighByteFirst" : "LowByteFirst", status);
  FIO_ADD_VASKOSTRING(unit, "DataType", "FLOATVALUE", status);
  FIO_ADD_VASKOINTEGER(unit, "Dim_1", nx, status);
  FIO_ADD_VASKOINTEGER(unit, "Dim_2", ny, status);
  if (bytes > std::numeric_limits<int32_t>::max()) {
    FIO_ADD_VASKOSTRING(unit, "Size", talvo::format_i0(bytes), status);
  } else {
    FIO_ADD_VASKOINTEGER(unit, "Size", static_cast<int32_t>(bytes), status);
  }
  if (status == talvo::STATUS_GOOD) {
    FIO_HEADER_END(unit, rc);
    FIO_OUT_2DR4(unit, data.dim, data.roi, data.data.data(), status);
  }
  // A file without its whole header is not kept: the closer leaves the old
  // file as it was.
  if (status != talvo::STATUS_GOOD) return;
  return_code = closer.close();
  // A header that could not be written leaves no usable file.
  if (rc != 0 && return_code == 0) return_code = rc;
  // A header or rows that did not reach the disk (the old file is kept).
  if (return_code != 0)
    talvo::report_failed_output(gui, "MDF file", output_file_name, fio_write_error(), status);
}
