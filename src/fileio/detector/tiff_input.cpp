#include "fileio/detector/tiff_input.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/pixel_conversion.h"
#include "fileio/stream/row_parts.h"
#include "fileio/stream/stream_size.h"
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/tiff_directory.h"
#include "fileio/stream/image_size_watch.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

constexpr int32_t kTagImageWidth = 256;
constexpr int32_t kTagImageLength = 257;
constexpr int32_t kTagBitsPerSample = 258;
constexpr int32_t kTagCompression = 259;
constexpr int32_t kTagStripOffsets = 273;
constexpr int32_t kTagSamplesPerPixel = 277;
constexpr int32_t kTagRowsPerStrip = 278;
constexpr int32_t kTagSampleFormat = 339;

constexpr int32_t kMaxStrips = 10000;
constexpr float kOverloadValue = 99999.5f;
constexpr float kImageQuantScale = 21471.0f;

using talvo::say;

void warning_box(std::string_view text) {
  int32_t status = talvo::STATUS_GOOD;
  talvo::macro_graphics().GS_FWARNING({std::string(text)}, status);
}

// The first eight bytes of the file: byte order and the first directory.
struct TiffHeader {
  uint8_t bytes[8] = {};
  bool mark_good = false;
  bool big_endian = false;
  int32_t version = 0;
  int64_t first_directory = 0;
};

void read_tiff_header(int32_t unit, TiffHeader& h, int32_t& status) {
  FIO_TREAD_BYTES(unit, 0, 8, 8, h.bytes, status);
  if (status != talvo::STATUS_GOOD) return;
  const bool ii = h.bytes[0] == 'I' && h.bytes[1] == 'I';
  const bool mm = h.bytes[0] == 'M' && h.bytes[1] == 'M';
  h.mark_good = ii || mm;
  h.big_endian = mm;
  h.version = FIO_BYTES_TO_INT(h.bytes + 2, 2, h.big_endian, true);
  h.first_directory = static_cast<uint32_t>(FIO_BYTES_TO_INT(h.bytes + 4, 4, h.big_endian, true));
}

// The explanation of a file that does not start as a TIFF file does.
void explain_bad_header(const TiffHeader& h) {
  say("WARNING: Bad TIFF file, the first two bytes of a genuine TIFF file");
  say("         MUST BE either the ASCII characters \"II\" or \"MM\". From a PC");
  say("         you would normally find \"II\". The ASCII value for \"I\" is 73");
  say("         and for \"M\" is 77. The third and fourth byte MUST store the");
  say("         integer value 42. Thus, the values in decimal for the first");
  say("         four bytes in decimal should be either:");
  say(" ");
  say("         73  73  42  0        or       77  77  0  42");
  say(" ");
  say("         After this the next four byte define a pointer to the first");
  say("         \"Image File Directory\", so any value may be stored, but the");
  say("         integer value 8 may often be found.");
  say(" ");
  say("         The first 8 bytes of your input file apparently contain the");
  say("         values:");
  say(" ");
  std::string values = "         ";
  for (uint8_t b : h.bytes) values += talvo::format_i(b, 5);
  say(values);
  say(" ");
  say("         Please check the file type (perhaps it's not TIFF), or");
  say("         possible sources of corruption.");
  say(" ");
  say("         (Warning comes from FIO_TIFF_IMAGESIZE.)");
}

// Follows the chain of directories to image image_number; false when the
// chain ends before it.
bool find_directory(int32_t unit, const TiffHeader& h, int32_t image_number, int64_t& offset, int32_t& status) {
  offset = h.first_directory;
  if (offset == 0) return false;
  uint8_t b[4];
  for (int32_t n = 1; n < image_number; ++n) {
    FIO_TREAD_BYTES(unit, offset, 4, 2, b, status);
    const int64_t count = FIO_BYTES_TO_INT(b, 2, h.big_endian, true);
    FIO_TREAD_BYTES(unit, offset + 2 + talvo::TIFF_ENTRY_BYTES * count, 4, 4, b, status);
    if (status != talvo::STATUS_GOOD) return false;
    offset = static_cast<uint32_t>(FIO_BYTES_TO_INT(b, 4, h.big_endian, true));
    if (offset == 0) return false;
  }
  return true;
}

// The entries of the directory at offset, 12 bytes each. Bytes beyond the
// end of the file read as zero, and an entry of zeros names no tag: of a
// regular file only the entries it holds, wholly or in part, are read and
// counted.
std::vector<uint8_t> read_entries(int32_t unit, const TiffHeader& h, int64_t offset, int32_t& count, int32_t& status) {
  uint8_t b[2];
  FIO_TREAD_BYTES(unit, offset, 2, 2, b, status);
  count = FIO_BYTES_TO_INT(b, 2, h.big_endian, true);
  const int64_t file_size = fio_regular_file_descriptor(unit) >= 0 ? talvo::read_stream_size() : -1;
  if (file_size >= 0) {
    const int64_t held = std::max<int64_t>(0, file_size - (offset + 2));
    count = static_cast<int32_t>(
        std::min<int64_t>(count, (held + talvo::TIFF_ENTRY_BYTES - 1) / talvo::TIFF_ENTRY_BYTES));
  }
  std::vector<uint8_t> entries(static_cast<std::size_t>(count) * talvo::TIFF_ENTRY_BYTES + 1);
  const int32_t n = count * talvo::TIFF_ENTRY_BYTES;
  FIO_TREAD_BYTES(unit, offset + 2, static_cast<int32_t>(entries.size()), n, entries.data(), status);
  return entries;
}

int32_t entry_tag(const uint8_t* entry, bool big_endian) { return FIO_BYTES_TO_INT(entry, 2, big_endian, true); }

}  // namespace

void FIO_TIFF_IMAGESIZE(int32_t unit, int32_t image_number, int32_t& result, int64_t& width, int64_t& height,
                        int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_TIFF_IMAGESIZE V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (image_number < 1) return talvo::status_fail(status, talvo::IO_BASE + 17, position);
  TiffHeader h;
  read_tiff_header(unit, h, status);
  if (status != talvo::STATUS_GOOD) return;
  result = 0;
  if (!h.mark_good) result = 3;
  if (h.version != 42) {
    say("WARNING: Bad TIFF file, tiff version = " + talvo::format_i(h.version, 10));
    result = 3;
  }
  if (result == 3) {
    explain_bad_header(h);
    return;
  }
  int64_t offset = 0;
  if (!find_directory(unit, h, image_number, offset, status)) {
    if (status == talvo::STATUS_GOOD) result = 2;
    return;
  }
  int32_t count = 0;
  std::vector<uint8_t> entries = read_entries(unit, h, offset, count, status);
  if (status != talvo::STATUS_GOOD) return;
  bool have_width = false;
  bool have_height = false;
  for (int32_t i = 0; i < count && status == talvo::STATUS_GOOD; ++i) {
    const uint8_t* e = entries.data() + static_cast<std::size_t>(i) * talvo::TIFF_ENTRY_BYTES;
    const int32_t tag = entry_tag(e, h.big_endian);
    if (tag == kTagImageWidth) {
      width = FIO_TIFF_INTENTRY(e, h.big_endian, status);
      have_width = true;
    } else if (tag == kTagImageLength) {
      height = FIO_TIFF_INTENTRY(e, h.big_endian, status);
      have_height = true;
    }
  }
  if (status != talvo::STATUS_GOOD) return;
  if (!have_width)
    result = 4;
  else if (!have_height)
    result = 5;
}

namespace {

// What the reader takes from an image's directory.
struct ImageLayout {
  int64_t width = 0;
  int64_t height = 0;
  int64_t bits = 1;
  int64_t compression = 1;
  int64_t rows_per_strip = 0;
  int64_t sample_format = 1;
  int64_t samples_per_pixel = 1;
  // The values that BitsPerSample and SampleFormat hold: one, or one a
  // sample.
  uint32_t bits_values = 1;
  uint32_t format_values = 1;
  // The pixels of 8, 16 or 32 bits as the sample format gives them.
  talvo::pixel_type type = talvo::pixel_type::u8;
  bool have_offsets = false;
  std::vector<int64_t> offsets;
};

// What the values of SampleFormat mean.
std::string sample_format_name(int64_t format) {
  switch (format) {
    case 1: return "unsigned integer";
    case 2: return "signed integer";
    case 3: return "IEEE real";
    case 4: return "undefined";
    case 5: return "complex integer";
    case 6: return "complex IEEE real";
    default: return "unknown";
  }
}

// The pixel type of a sample size and format (1 unsigned integers, 2 signed
// integers, 3 IEEE reals); false for a pairing the reader cannot read
// (12-bit samples are unsigned integers only).
bool sample_type(int64_t bits, int64_t format, talvo::pixel_type& type) {
  using talvo::pixel_type;
  if (format == 1 || (format == 2 && bits != 12)) {
    const bool is_signed = format == 2;
    type = bits == 8 ? (is_signed ? pixel_type::s8 : pixel_type::u8)
           : bits == 16 ? (is_signed ? pixel_type::s16 : pixel_type::u16)
                        : (is_signed ? pixel_type::s32 : pixel_type::u32);
    return true;
  }
  if (format == 3 && bits == 32) {
    type = pixel_type::f32;
    return true;
  }
  return false;
}

// Reads every entry of the directory, reporting each problem; 0 when the
// image can be decoded, 2 otherwise.
int32_t read_layout(int32_t unit, const TiffHeader& h, const std::vector<uint8_t>& entries, int32_t count,
                    ImageLayout& im, int32_t& status) {
  int32_t result = 0;
  bool have_bits = false;
  bool bits_supported = false;
  for (int32_t i = 0; i < count && status == talvo::STATUS_GOOD; ++i) {
    const uint8_t* e = entries.data() + static_cast<std::size_t>(i) * talvo::TIFF_ENTRY_BYTES;
    switch (entry_tag(e, h.big_endian)) {
      case kTagImageWidth:
        im.width = FIO_TIFF_INTENTRY(e, h.big_endian, status);
        break;
      case kTagImageLength:
        im.height = FIO_TIFF_INTENTRY(e, h.big_endian, status);
        break;
      case kTagBitsPerSample:
        have_bits = true;
        // One value a sample: an image of several samples a pixel, which
        // is refused below.
        im.bits_values = talvo::tiff_entry_count(e, h.big_endian);
        if (im.bits_values != 1) break;
        im.bits = FIO_TIFF_INTENTRY(e, h.big_endian, status);
        bits_supported = im.bits == 8 || im.bits == 12 || im.bits == 16 || im.bits == 32;
        if (status == talvo::STATUS_GOOD && !bits_supported) {
          say("WARNING: Un-supported number of bits per pixel (" + talvo::format_i(im.bits, 2) + ")");
          result = 2;
        }
        break;
      case kTagCompression:
        im.compression = FIO_TIFF_INTENTRY(e, h.big_endian, status);
        if (status == talvo::STATUS_GOOD && im.compression != 1) {
          say("WARNING: The Image has been compressed. Data Decompression is not");
          say("         presently supported.");
          say("TIFF compression type = " + talvo::format_i(im.compression, 8));
          result = 2;
        }
        break;
      case kTagStripOffsets: {
        // Room for as many addresses as the entry gives; none when they
        // are more than the reader takes, which it then refuses.
        const uint32_t listed = talvo::tiff_entry_count(e, h.big_endian);
        const int32_t room = listed > kMaxStrips ? 0 : std::max<int32_t>(1, static_cast<int32_t>(listed));
        std::vector<int64_t> values(static_cast<std::size_t>(room));
        std::vector<uint8_t> work(4 * static_cast<std::size_t>(room));
        int32_t too_many = 0;
        int32_t n = 0;
        FIO_TIFF_INTS(unit, e, h.big_endian, room, too_many, n, values.data(), work.data(), status);
        if (status != talvo::STATUS_GOOD) break;
        if (too_many != 0) {
          say("WARNING: Problem inputting address of start of image. This is probably");
          say("         because there are too many addresses pointing to different");
          say("         parts of the image (\"strips\").");
          result = 2;
          break;
        }
        im.offsets.assign(values.begin(), values.begin() + n);
        im.have_offsets = true;
        break;
      }
      case kTagRowsPerStrip:
        im.rows_per_strip = FIO_TIFF_INTENTRY(e, h.big_endian, status);
        break;
      case kTagSamplesPerPixel:
        im.samples_per_pixel = FIO_TIFF_INTENTRY(e, h.big_endian, status);
        break;
      case kTagSampleFormat:
        im.format_values = talvo::tiff_entry_count(e, h.big_endian);
        if (im.format_values == 1) im.sample_format = FIO_TIFF_INTENTRY(e, h.big_endian, status);
        break;
      default:
        break;
    }
  }
  if (status != talvo::STATUS_GOOD) return 2;
  // Only images of one sample a pixel are read.
  if (im.samples_per_pixel != 1) {
    say("WARNING: Un-supported number of samples per pixel (" + talvo::format_i0(im.samples_per_pixel) + ")");
    result = 2;
  }
  const auto count_refused = [&](std::string_view tag, uint32_t values) {
    if (values == 1 || values == im.samples_per_pixel) return;
    say("WARNING: Un-supported number of " + std::string(tag) + " values (" + talvo::format_i0(values) +
        "); samples per pixel: " + talvo::format_i0(im.samples_per_pixel));
    result = 2;
  };
  count_refused("BitsPerSample", im.bits_values);
  count_refused("SampleFormat", im.format_values);
  if (!have_bits) {
    // BitsPerSample absent means one bit per pixel.
    say("WARNING: Un-supported number of bits per pixel (" + talvo::format_i(im.bits, 2) + ")");
    result = 2;
  }
  // Without SampleFormat the samples are unsigned integers.
  if (bits_supported && !sample_type(im.bits, im.sample_format, im.type)) {
    say("WARNING: Un-supported sample format (" + talvo::format_i0(im.sample_format) + ", " +
        sample_format_name(im.sample_format) + ") for " + talvo::format_i0(im.bits) + " bits per pixel");
    result = 2;
  }
  if (!im.have_offsets || im.offsets.empty()) {
    say("WARNING: The image file directory gives no address of the image data");
    result = 2;
  }
  return result;
}

// One pixel value from the bytes of a row span; byte 0 of the span holds
// column first_column of the file (12 bits: the byte where it begins).
float pixel_value(const uint8_t* span, int64_t column, int64_t first_column, int64_t bits, talvo::pixel_type type,
                  bool big_endian) {
  const int64_t k = column - first_column;
  switch (bits) {
    case 8:
      return type == talvo::pixel_type::s8 ? static_cast<float>(static_cast<int8_t>(span[k]))
                                           : static_cast<float>(span[k]);
    case 12: {
      // Bit offsets counted from the start of the row.
      const int64_t bit = (column - 1) * 12;
      const int64_t byte = bit / 8 - ((first_column - 1) * 12) / 8;
      if (bit % 8 == 0) return static_cast<float>(span[byte] * 16 + span[byte + 1] / 16);
      return static_cast<float>((span[byte] % 16) * 256 + span[byte + 1]);
    }
    case 16:
      return static_cast<float>(FIO_BYTES_TO_INT(span + 2 * k, 2, big_endian, type != talvo::pixel_type::s16));
    default: {
      int32_t pattern = FIO_BYTES_TO_INT(span + 4 * k, 4, big_endian, true);
      if (type == talvo::pixel_type::s32) return static_cast<float>(pattern);
      if (type == talvo::pixel_type::u32) return static_cast<float>(static_cast<uint32_t>(pattern));
      float v;
      std::memcpy(&v, &pattern, sizeof v);
      return v;
    }
  }
}

// The pixels of one row of 8, 16 or 32 bits, from its first wanted column
// on, unbinned and unreflected.
void convert_row(const uint8_t* span, int64_t count, talvo::pixel_type type, bool big_endian, float* out) {
  const bool swap = big_endian != (std::endian::native == std::endian::big);
  talvo::convert_pixels(type, swap, span, static_cast<std::size_t>(count), out);
}

// The region reader. direct: the pixels go straight into the array (the
// caller's scratch array, which a failed read may leave changed);
// otherwise into a buffer that reaches the array only when the whole
// region was read.
void read_region(int32_t unit, int32_t image_number, bool reflect_x, bool imagequant, int32_t dim_x, int32_t dim_y,
                 int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, int32_t x_bin, int32_t y_bin,
                 int32_t& result, int32_t& columns, int32_t& rows, float* array, bool direct, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_IQRIMAGE V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (dim_x < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  if (dim_y < 1) return talvo::status_fail(status, talvo::FIO_BASE + 2, position);
  if (image_number < 1 || x_bin < 1) return talvo::status_fail(status, talvo::FIO_BASE + 17, position);
  if (y_bin < 1) return talvo::status_fail(status, talvo::FIO_BASE + 18, position);
  // The binned result must hold at least one element and fit the array.
  const int64_t x_elements = x_start < 1 ? 0 : (static_cast<int64_t>(x_end) - x_start + 1) / x_bin;
  const int64_t y_elements = y_start < 1 ? 0 : (static_cast<int64_t>(y_end) - y_start + 1) / y_bin;
  if (x_elements < 1 || x_elements > dim_x) return talvo::status_fail(status, talvo::FIO_BASE + 13, position);
  if (y_elements < 1 || y_elements > dim_y) return talvo::status_fail(status, talvo::FIO_BASE + 14, position);

  TiffHeader h;
  read_tiff_header(unit, h, status);
  if (status != talvo::STATUS_GOOD) return;
  if (!h.mark_good) {
    say("WARNING: The File does not start with II nor with MM. It is not a");
    say("         correctly defined TIFF file or has been corrupted.");
    result = 3;
    return;
  }
  if (h.version != 42) {
    say("WARNING: Bad TIFF file, tiff version = " + talvo::format_i(h.version, 12));
    say("         (this should equal 42)");
    result = 3;
    return;
  }
  // The file's byte order is taken in every value read, so bytes are
  // exchanged exactly when it differs from the machine's.
  int64_t offset = 0;
  if (!find_directory(unit, h, image_number, offset, status)) {
    if (status == talvo::STATUS_GOOD) result = 1;
    return;
  }
  int32_t count = 0;
  std::vector<uint8_t> entries = read_entries(unit, h, offset, count, status);
  if (status != talvo::STATUS_GOOD) return;
  ImageLayout im;
  result = read_layout(unit, h, entries, count, im, status);
  if (status != talvo::STATUS_GOOD || result != 0) return;

  const int64_t W = im.width;
  const int64_t H = im.height;
  if (W < x_start || H < y_start) {
    result = 4;
    return;
  }
  if (W < x_end || H < y_end) {
    result = -1;
    return;
  }
  const int32_t out_columns = (x_end - x_start + 1) / x_bin;
  const int32_t out_rows = (y_end - y_start + 1) / y_bin;

  // The region in file coordinates: file row 1 is the top row.
  const int64_t first_row = H - y_end + 1;
  const int64_t last_row = H - y_start + 1;
  const int64_t first_column = reflect_x ? W - x_end + 1 : x_start;
  const int64_t last_column = reflect_x ? W - x_start + 1 : x_end;
  const int64_t rows_per_strip = (im.rows_per_strip < 1 || im.rows_per_strip > H) ? H : im.rows_per_strip;
  const int64_t bytes_per_pixel = im.bits / 8;
  const int64_t row_bytes = im.bits == 12 ? (3 * W + 1) / 2 : W * bytes_per_pixel;
  // Bytes of a row that hold the wanted columns.
  const int64_t span_first = im.bits == 12 ? ((first_column - 1) * 12) / 8 : (first_column - 1) * bytes_per_pixel;
  const int64_t span_last = im.bits == 12 ? (last_column * 12 - 1) / 8 : last_column * bytes_per_pixel - 1;
  const int32_t span = static_cast<int32_t>(span_last - span_first + 1);

  std::vector<float> out;
  // Where each pixel value goes: element (i, j) at target[(j - 1) * stride + i - 1].
  const std::size_t stride = direct ? static_cast<std::size_t>(dim_x) : static_cast<std::size_t>(out_columns);
  const bool binned = x_bin > 1 || y_bin > 1;
  const bool plain_rows = !binned && !reflect_x && !imagequant && im.bits != 12;
  // Rows are read in blocks of whole rows of one strip, into a work buffer
  // no larger than the region's rows need.
  const int64_t block_rows = std::max<int64_t>(
      1, std::min<int64_t>({rows_per_strip, last_row - first_row + 1,
                            static_cast<int64_t>(talvo::FILE_READ_BLOCK_BYTES) / row_bytes}));
  try {
    if (!direct) out.assign(static_cast<std::size_t>(out_columns) * static_cast<std::size_t>(out_rows), 0.0f);
  } catch (const std::bad_alloc&) {
    say("WARNING: Not enough memory to input the image");
    result = 2;
    return;
  }
  float* const target = direct ? array : out.data();
  // Binned values are sums: the region starts at zero.
  if (direct && binned)
    for (int32_t j = 0; j < out_rows; ++j)
      std::fill_n(target + static_cast<std::size_t>(j) * stride, out_columns, 0.0f);
  // Why a part failed: 1 the strip addresses ran out, 2 the data ended, 3
  // no work buffer.
  std::atomic<int> failure{3};
  // The file rows first_row + first .. first_row + end - 1. Each output row
  // takes only file rows of its own part when the rows are not binned, so
  // the parts may then run at once.
  const auto read_rows = [&](int32_t first, int32_t end, const talvo::block_read& read, uint8_t* block) {
    int64_t block_first = 0;  // the file row at the start of the block; 0 while none is read
    int64_t block_count = 0;
    for (int64_t r = first_row + first; r < first_row + end; ++r) {
      const int64_t strip = (r - 1) / rows_per_strip;
      if (strip >= static_cast<int64_t>(im.offsets.size())) {
        failure = 1;
        return false;
      }
      if (block_count == 0 || r >= block_first + block_count) {
        // The rows from r to the end of its strip, the part or the block.
        const int64_t strip_end = (strip + 1) * rows_per_strip;
        block_first = r;
        block_count = std::min({block_rows, strip_end - r + 1, first_row + end - r});
        int64_t place = 0;
        int64_t row_offset = 0;
        if (__builtin_mul_overflow((r - 1) - strip * rows_per_strip, row_bytes, &row_offset) ||
            __builtin_add_overflow(im.offsets[static_cast<std::size_t>(strip)], row_offset, &place) ||
            __builtin_add_overflow(place, span_first, &place) ||
            !read(place, static_cast<int32_t>((block_count - 1) * row_bytes + span), block)) {
          failure = 2;
          return false;
        }
      }
      const uint8_t* row = block + (r - block_first) * row_bytes;
      const int32_t j = out_rows - static_cast<int32_t>((r - first_row) / y_bin);
      if (j < 1) continue;
      if (plain_rows) {
        convert_row(row, out_columns, im.type, h.big_endian, target + static_cast<std::size_t>(j - 1) * stride);
        continue;
      }
      for (int64_t c = first_column; c <= last_column; ++c) {
        const int32_t step = static_cast<int32_t>((c - first_column) / x_bin);
        const int32_t i = reflect_x ? out_columns - step : step + 1;
        if (i < 1 || i > out_columns) continue;
        float v = pixel_value(row, c, first_column, im.bits, im.type, h.big_endian);
        if (imagequant && (im.bits == 16 || im.bits == 32)) v = v * v / kImageQuantScale;
        float& element = target[static_cast<std::size_t>(j - 1) * stride + static_cast<std::size_t>(i - 1)];
        element = binned ? element + v : v;
      }
    }
    return true;
  };
  if (!talvo::read_row_parts(unit, static_cast<int32_t>(last_row - first_row + 1), row_bytes,
                             static_cast<std::size_t>((block_rows - 1) * row_bytes + span), !binned, read_rows)) {
    if (failure == 1) say("WARNING: The file gives fewer strip addresses than the image has strips");
    if (failure == 2) say("WARNING: The image data end before the end of the file's image");
    if (failure == 3) say("WARNING: Not enough memory to input the image");
    result = 2;
    return;
  }
  // Only a whole region read reaches the caller's array.
  if (!direct)
    for (int32_t j = 0; j < out_rows; ++j)
      std::memcpy(array + static_cast<std::size_t>(j) * static_cast<std::size_t>(dim_x),
                  out.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(out_columns),
                  static_cast<std::size_t>(out_columns) * sizeof(float));
  columns = out_columns;
  rows = out_rows;
  result = 0;
}

}  // namespace

void FIO_IN_IQRIMAGE(int32_t unit, int32_t image_number, bool reflect_x, bool imagequant, int32_t dim_x, int32_t dim_y,
                     int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, int32_t x_bin, int32_t y_bin,
                     int32_t& result, int32_t& columns, int32_t& rows, float* array, int32_t& status) {
  read_region(unit, image_number, reflect_x, imagequant, dim_x, dim_y, x_start, y_start, x_end, y_end, x_bin, y_bin,
              result, columns, rows, array, false, status);
}

namespace {

// Opens the file for reading: the given name in the graphical dialogue,
// the name asked for (and asked again after a failed open) at the keyboard.
// The name used and its translation are returned; failed is set when no
// file is open.
bool open_input(bool gui, std::string& file_name, std::string& path, int32_t& unit, int32_t& failed, int32_t& status) {
  int32_t rc = 0;
  if (gui) {
    path = file_name;
    FIO_FILEOPEN(path, "READ", rc, unit, status);
    if (status != talvo::STATUS_GOOD || rc != 0) {
      failed = 1;
      return false;
    }
    return true;
  }
  for (;;) {
    std::string name = file_name;
    IO_INPSTRING(true, "DATA FILE NAME", 1, {"Name of tiff file containing image"}, 1, {"Unacceptable input"}, 11, name,
                 status);
    if (status != talvo::STATUS_GOOD) {
      failed = 1;
      return false;
    }
    file_name = name;
    int code = 0;
    IO_TRANS_PATH(name, code, path, status);
    if (code != 0 || status != talvo::STATUS_GOOD) {
      failed = code != 0 ? code : 1;
      return false;
    }
    FIO_FILEOPEN(path, "READ", rc, unit, status);
    if (status != talvo::STATUS_GOOD) {
      failed = 1;
      return false;
    }
    if (rc == 0) return true;
    say("Error in opening file, Please retype name");
  }
}

}  // namespace

void FIO_IN_IQ(bool gui, bool reflect_x, bool imagequant, std::string& file_name, int32_t& failed,
               talvo::IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_IQ V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (data.dim.x < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  if (data.dim.y < 1) return talvo::status_fail(status, talvo::FIO_BASE + 2, position);
  if (!talvo::record_arrays_hold(data)) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  failed = 1;

  std::string path;
  int32_t unit = 0;
  if (!open_input(gui, file_name, path, unit, failed, status)) return;
  const talvo::stream_unit_closer closer(unit);

  int32_t result = 0;
  int64_t width = 0;
  int64_t height = 0;
  FIO_TIFF_IMAGESIZE(unit, 1, result, width, height, status);
  if (status != talvo::STATUS_GOOD || result != 0 || width < 1 || height < 1) {
    if (status == talvo::STATUS_GOOD) {
      if (gui)
        warning_box("IMAGE SIZE NOT RETURNED FROM FILE");
      else
        say("WARNING: Image size not returned from file");
    }
    return;
  }
  say("INFO: Full image size = " + talvo::format_i(width, 9) + " * " + talvo::format_i(height, 9) + " pixels");
  if (!talvo::image_size_accepted(width, height)) return;

  // An image larger than the array loses its top rows and the columns
  // furthest from column 1.
  const int32_t columns_wanted = static_cast<int32_t>(std::min<int64_t>(data.dim.x, width));
  const int32_t rows_wanted = static_cast<int32_t>(std::min<int64_t>(data.dim.y, height));
  if (gui) {
    talvo::macro_graphics().GS_FPROMPT({"INPUTTING DATA FROM FILE"}, status);
    talvo::macro_graphics().GS_UPDATE(status);
  }

  // The pixels go to the scratch array, which reaches the record only when
  // the whole image was read.
  talvo::image_array<float>* image = nullptr;
  try {
    image = &talvo::image_scratch(data);
  } catch (const std::bad_alloc&) {
    say("WARNING: Not enough memory to input the image");
    return;
  }
  int32_t columns = 0;
  int32_t rows = 0;
  read_region(unit, 1, reflect_x, imagequant, data.dim.x, data.dim.y, 1, 1, columns_wanted, rows_wanted, 1, 1, result,
              columns, rows, image->data(), true, status);
  if (status != talvo::STATUS_GOOD) return;
  switch (result) {
    case 0:
      break;
    // Nothing was read: the image does not hold the region asked for.
    case -1:
      say("WARNING: Image does not contain all of desired region");
      return;
    case 1:
      say("WARNING: Image not found");
      return;
    case 2:
      say("WARNING: Cannot decode image");
      return;
    case 3:
      say("WARNING: Bad tiff file");
      return;
    default:
      say("WARNING: Image contains none of desired region");
      return;
  }

  talvo::EXPERIMENT_RECORD no_experiment_values;
  talvo::image_result found;
  found.size = talvo::DIM_RECORD{columns, rows};
  found.title = path.substr(0, talvo::IMAGE_TEXT_LENGTH);
  found.overload = kOverloadValue;
  talvo::commit_image(found, data, no_experiment_values);
  failed = 0;
  talvo::warn_when_image_cut(gui, width, height, data.dim);
}
