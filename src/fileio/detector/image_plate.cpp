/*
 * Reads two image-plate formats from a stream that the caller has already opened. Each reader
 * checks the header against the file size, decodes or reads the pixels into the scratch array, and
 * then writes the overflow pairs, which hold intensities too large for the normal pixel data, over
 * their pixels. Rows end up in reverse file order. Size, title and geometry go to the caller's
 * found and experiment, while the image record itself is const here. Once past the entry status
 * check, a failure closes the stream; after success it is left open for the caller.
 */
#include "fileio/detector/image_plate.h"

#include <algorithm>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/image_result.h"
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/packed_image.h"
#include "fileio/detector/short_data_warning.h"
#include "fileio/stream/pixel_rows.h"
#include "maths/arrays/copy_move.h"
#include "fileio/stream/stream_size.h"
#include "fileio/stream/image_size_watch.h"

namespace {

using talvo::STATUS_GOOD;

using talvo::say;

// The result of closing is dropped, so that the caller's return code stays that of the failure
// that led here.
void close_stream(int32_t unit) {
  int32_t rc = 0;
  fio_fileclosec(unit, rc);
}

// index counts 4-byte words from 0, so word 5 is bytes 20 to 23. Byte order must already have been
// put right by the read. Copying avoids any need for the bytes to be aligned.
int32_t word(const unsigned char* bytes, int index) {
  int32_t v = 0;
  std::memcpy(&v, bytes + 4 * index, 4);
  return v;
}

float real_word(const unsigned char* bytes, int index) {
  float v = 0.0f;
  std::memcpy(&v, bytes + 4 * index, 4);
  return v;
}

// The geometry a header gives, in the record's units (metres, degrees).
struct Geometry {
  // Stays false for FIO_IN_OLDMAR, which takes no pixel sizes from its header, so that
  // store_geometry leaves the record's sizes alone.
  bool has_pixel_sizes = false;
  float x_pixel_size = 0.0f;
  float y_pixel_size = 0.0f;
  float wavelength = 0.0f;
  float distance = 0.0f;
  float phi_start = 0.0f;
  float phi_end = 0.0f;
  // Blank until a date is found, so it can be printed and added to a title either way.
  std::string date = std::string(24, ' ');
};

void report_size(int32_t x, int32_t y, int32_t pairs, const talvo::IMAGE_RECORD& image) {
  say("INFO: Image size = " + talvo::format_i(x, 6) + talvo::format_i(y, 6) + " Number of overloaded pixels = " +
      talvo::format_i(pairs, 8));
  if (x > image.dim.x || y > image.dim.y) {
    say("WARNING: The image is bigger than the presently defined program arrays");
    say("         only a part of the image will be input.");
  }
}

void report_geometry(const Geometry& g) {
  say("INFO: The following information has been extracted from the file header:");
  say("      Date and time of scan = " + g.date);
  // Converted back from metres for display: 0.25 gives 250.00 mm, and a wavelength of 1.5418e-10
  // gives 1.5418 Angstroms.
  say("      Sample to detector distance = " + talvo::format_f(g.distance * 1000.0f, 7, 2) + " mm ");
  say("      Wavelength is = " + talvo::format_f(g.wavelength * 1.0e10f, 9, 4) + " Angstroms");
  say("      Phi angle at the start of the oscillation = " + talvo::format_f(g.phi_start, 7, 3) + " degrees");
  say("      Phi angle at the end of the oscillation   = " + talvo::format_f(g.phi_end, 7, 3) + " degrees");
  say("      (These values may be changed using the \"GEOMETRY\" command.)");
}

// The groups of the geometry that the input options let into the record.
void store_geometry(const talvo::INPUT_OPTIONS_BLOCK& options, const Geometry& g,
                    talvo::EXPERIMENT_RECORD& experiment) {
  // Each group is stored together with its defined flag, so a group that is switched off keeps
  // both its old values and its old flag.
  if (options.pixel_sizes && g.has_pixel_sizes) {
    experiment.x_pixel_size = g.x_pixel_size;
    experiment.y_pixel_size = g.y_pixel_size;
    experiment.pixel_sizes_defined = true;
  }
  if (options.wavelength) {
    experiment.wavelength = g.wavelength;
    experiment.wavelength_defined = true;
  }
  if (options.detector_distance) {
    experiment.sample_distance = g.distance;
    experiment.distance_defined = true;
  }
  if (options.goniometer_angles) {
    // The header's angles are in degrees and the record's in radians: 90 becomes about 1.5708.
    // Only phi comes from the header; chi and omega are set to 0.
    constexpr double to_radians = std::numbers::pi / 180.0;
    experiment.phi_start = static_cast<double>(g.phi_start) * to_radians;
    experiment.phi_end = static_cast<double>(g.phi_end) * to_radians;
    experiment.chi_start = 0.0;
    experiment.chi_end = 0.0;
    experiment.omega_start = 0.0;
    experiment.omega_end = 0.0;
    experiment.goniometer_defined = true;
  }
}

// Sets the pixel of an overflow pair when it names a pixel of the image that
// lies inside the array. flipped_rows: when not 0, the image's rows are
// stored last row first over that many rows of the array.
void set_overflow(int32_t address, int32_t intensity, int32_t size_x, int64_t pixels, const talvo::DIM_RECORD& dim,
                  talvo::image_array<float>& data, int32_t flipped_rows = 0) {
  if (address < 1 || address > pixels) return;
  // Addresses count from 1 along the rows. With size_x 1200, address 2401 gives row0 2, x 1 and y
  // 3. Subtracting 1 first keeps address 1200 in the first row, at x 1200.
  const int32_t row0 = (address - 1) / size_x;
  const int32_t x = address - row0 * size_x;
  int32_t y = row0 + 1;
  // Pixels in the part of the image that the arrays cut off are skipped.
  if (x < 1 || y < 1 || x > dim.x || y > dim.y) return;
  // With 1200 flipped rows, row 3 of the file is row 1198 of the array.
  if (flipped_rows != 0) y = flipped_rows + 1 - y;
  // A row beyond flipped_rows would give an index before the start of the array.
  if (y < 1) return;
  // The row spacing is the array's first dimension, not the image's width.
  data[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(dim.x) + static_cast<std::size_t>(x - 1)] =
      static_cast<float>(intensity);
}

// Decodes the packed image of the named file into data; false, after its
// warning, when no image was found or the stream ended before the image
// was complete.
bool decode_packed(std::string_view file, const talvo::DIM_RECORD& dim, talvo::image_array<float>& data,
                   talvo::DIM_RECORD& written) {
  // The decoder is given no file position: it works on the stream that is open for reading, from
  // where the caller left it.
  talvo::packed_outcome outcome;
  const int32_t code = talvo::unpack_packed_image(dim.x, dim.y, data.data(), outcome);
  // Only the part inside the array counts as written; the caller uses this size to fill the rest.
  written = {std::min(outcome.x, dim.x), std::min(outcome.y, dim.y)};
  if (code != 0 || !outcome.identifier_found) {
    say("WARNING: No packed image found in the file: image not input");
    return false;
  }
  if (outcome.stream_ended) {
    for (const std::string& line :
         talvo::short_data_lines(file, outcome.held, static_cast<int64_t>(outcome.x) * static_cast<int64_t>(outcome.y)))
      say(line);
    return false;
  }
  return true;
}

// Reverses the order of the image's rows over the defined size: the file's
// first row, the top of the image, becomes the array's last.
void flip_rows(const talvo::DIM_RECORD& dim, int32_t size_x, int32_t size_y, talvo::image_array<float>& data) {
  // Only the rows that were kept are reversed. If 1000 of 1200 rows fit, the file's first row goes
  // to row 1000.
  const talvo::REGION_RECORD region{1, 1, std::min(size_x, dim.x), std::min(size_y, dim.y)};
  int32_t s = STATUS_GOOD;
  MA_RFLIP(false, dim, region, data.data(), s);
}

void file_too_short() { say("WARNING: The file is shorter than its header says: image not input"); }

// Puts the distance, in metres, in the database under its key. Errors are held in local variables
// and do not reach the caller.
void store_distance(float distance) {
  int rc = 0;
  int32_t s = STATUS_GOOD;
  IO_SET_RKEYVALUE("SAMPLE_DISTANCE", distance, rc, s);
}

}  // namespace

// Expects found.title to hold the file name, which the message about short data uses. On success
// the flipped image is in the scratch array and found.size gives the part that was kept.
void FIO_IN_MAR345(const talvo::INPUT_OPTIONS_BLOCK& input_options, bool gui, int32_t unit, bool swap,
                   int32_t& return_code, const talvo::IMAGE_RECORD& image, talvo::image_result& found,
                   talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_IN_MAR345 V0.16")) return;
  // Passed for reads of 4-byte numbers only. Text is read with mode 0, as swapping would scramble
  // its characters.
  const int32_t swap_mode = swap ? 2 : 0;

  unsigned char header[64] = {};
  int32_t got = 0;
  fio_filereadoffc(unit, 0, sizeof header, sizeof header, swap_mode, return_code, got, header);
  if (return_code != 0 || got < static_cast<int32_t>(sizeof header)) {
    say("WARNING: Problem reading in file header");
    close_stream(unit);
    // A short read may come without an error code, and must still be reported as a failure.
    if (return_code == 0) return_code = 5;
    return;
  }
  const int32_t size_x = word(header, 1);
  const int32_t pairs = word(header, 2);
  const int32_t pixels = word(header, 5);
  // Requiring at least size_x pixels guarantees one row or more in the division below, and
  // excludes a zero divisor.
  if (size_x < 1 || pixels < size_x || pairs < 0) {
    say("WARNING: The image size or overload count in the file header is not valid");
    close_stream(unit);
    return_code = 5;
    return;
  }
  const int32_t size_y = pixels / size_x;
  // A record of 64 bytes holds 8 pairs of 8 bytes, rounded up: 9 pairs need 2 records, so the file
  // must have at least 4096 + 128 = 4224 bytes. The length of the packed data is not known yet;
  // decode_packed finds out if it is short.
  const int64_t records = (static_cast<int64_t>(pairs) + 7) / 8;
  if (4096 + 64 * records > talvo::read_stream_size()) {
    file_too_short();
    close_stream(unit);
    return_code = 5;
    return;
  }
  report_size(size_x, size_y, pairs, image);
  if (!talvo::image_size_accepted(size_x, size_y)) {
    close_stream(unit);
    return_code = 5;
    return;
  }

  Geometry g;
  g.has_pixel_sizes = true;
  // The header holds scaled integers: a pixel size of 150 becomes 0.00015 m, a wavelength of
  // 1541800 becomes 1.5418e-10 m, a distance of 250000 becomes 0.25 m and an angle of 1500 becomes
  // 1.5 degrees.
  g.x_pixel_size = static_cast<float>(word(header, 6)) / 1.0e6f;
  g.y_pixel_size = static_cast<float>(word(header, 7)) / 1.0e6f;
  g.wavelength = static_cast<float>(word(header, 8)) / 1.0e16f;
  g.distance = static_cast<float>(word(header, 9)) / 1.0e6f;
  g.phi_start = static_cast<float>(word(header, 10)) / 1000.0f;
  g.phi_end = static_cast<float>(word(header, 11)) / 1000.0f;

  // The text records, up to the one that ends the header.
  for (int record = 0; record < 63; ++record) {
    char line[64];
    // Blanked for each record, so that a short read does not leave text of the record before.
    std::memset(line, ' ', sizeof line);
    int32_t rc = 0;
    fio_filereadc(unit, sizeof line, sizeof line, 0, rc, got, line);
    std::string_view text(line, sizeof line);
    if (text.substr(0, 13) == "END OF HEADER") break;
    if (text.substr(0, 4) == "DATE") g.date.assign(line + 5, 24);
  }
  report_geometry(g);

  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(image);
  talvo::DIM_RECORD written;
  if (scratch == nullptr || !decode_packed(found.title.value_or(""), image.dim, *scratch, written)) {
    close_stream(unit);
    return_code = 5;
    return;
  }
  talvo::image_array<float>& data = *scratch;
  // Elements the image did not fill keep the record's values (before the
  // overflow pixels are set).
  talvo::copy_beyond_image(image.dim, written, image.data, data);

  if (pairs >= 1) {
    int32_t rc = 0;
    // A read of no bytes, used to place the stream at the first pair; the reads below go on from
    // there.
    fio_filereadoffc(unit, 4096, 0, 0, 0, rc, got, nullptr);
    // Pairs per read. 1000 pairs are taken as 512 and then 488.
    constexpr int32_t kChunk = 512;
    int32_t buffer[2 * kChunk];
    for (int32_t done = 0; done < pairs && rc == 0;) {
      const int32_t n = std::min(kChunk, pairs - done);
      fio_filereadc(unit, sizeof buffer, 8 * n, swap_mode, rc, got, buffer);
      if (rc != 0) break;
      for (int32_t k = 0; k < n; ++k) {
        const int32_t address = buffer[2 * k];
        // Checked here as well as in set_overflow, so that a bad address is reported. One that is
        // merely outside the arrays is skipped without a message.
        if (address < 1 || address > pixels) {
          say("WARNING: Invalid Overloaded pixel address: " + talvo::format_i(address, 14));
          continue;
        }
        set_overflow(address, buffer[2 * k + 1], size_x, pixels, image.dim, data);
      }
      done += n;
    }
    if (rc != 0) {
      file_too_short();
      close_stream(unit);
      return_code = 5;
      return;
    }
  }

  // Must follow the overflow pairs, whose addresses refer to the file's row order.
  flip_rows(image.dim, size_x, size_y, data);
  found.size = {std::min(size_x, image.dim.x), std::min(size_y, image.dim.y)};
  talvo::warn_when_image_cut(gui, size_x, size_y, image.dim);
  store_geometry(input_options, g, experiment);
  store_distance(g.distance);
  return_code = 0;
}

// size_x is the image width found by the caller, and also fixes the length of the header and
// overflow records. With packed false, 2-byte pixels follow the header directly.
void FIO_IN_OLDMAR(const talvo::INPUT_OPTIONS_BLOCK& input_options, bool gui, bool packed, int32_t unit, bool swap,
                   int32_t size_x, int32_t& return_code, const talvo::IMAGE_RECORD& image,
                   talvo::image_result& found, talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_IN_OLDMAR V0.9")) return;
  const int32_t swap_mode = swap ? 2 : 0;

  // The header record is one image row of 2-byte values; the buffer holds
  // rows of at most 3450 pixels.
  constexpr int32_t kHeaderBytes = 6900;
  // Filled with zeros, so that words beyond the end of a narrow image's header read as 0.
  std::vector<unsigned char> header(kHeaderBytes, 0);
  int32_t got = 0;
  return_code = 0;
  // A width above 3450 skips the read, leaves got at 0 and is refused just below.
  if (size_x >= 1 && size_x <= kHeaderBytes / 2) {
    fio_filereadoffc(unit, 0, kHeaderBytes, 2 * size_x, swap_mode, return_code, got, header.data());
  }
  // The width comes from the file: a huge one must not overflow the byte count.
  if (size_x < 1 || return_code != 0 || got < 2 * static_cast<int64_t>(size_x)) {
    say("WARNING: Problem reading in file header");
    close_stream(unit);
    if (return_code == 0) return_code = 5;
    return;
  }
  const int32_t size_y = word(header.data(), 1);
  const int32_t pairs = word(header.data(), 4);
  // A pair takes 8 bytes and a record 2 * size_x, so a width of 1200 gives 300 pairs in 2400
  // bytes. A width below 4 gives 0, which must be refused before the division below.
  const int32_t per_record = size_x / 4;
  if (size_y < 1 || pairs < 0 || per_record < 1) {
    say("WARNING: The image size or overload count in the file header is not valid");
    close_stream(unit);
    return_code = 5;
    return;
  }
  const int64_t row_bytes = 2 * static_cast<int64_t>(size_x);
  // Rounded up: 301 pairs at 300 a record take 2 records.
  const int64_t records = (static_cast<int64_t>(pairs) + per_record - 1) / per_record;
  // In a packed file the overflow records come straight after the header. Otherwise they follow
  // the pixels: for 1200 * 1200 they start at 2400 + 2880000 = 2882400.
  const int64_t image_bytes = packed ? 0 : row_bytes * size_y;
  const int64_t overflow_start = row_bytes + image_bytes;
  // The image's size is the header's, whether or not the file holds all of
  // its pixels: a caller that does not take it learns so first.
  report_size(size_x, size_y, pairs, image);
  if (!talvo::image_size_accepted(size_x, size_y)) {
    close_stream(unit);
    return_code = 5;
    return;
  }
  if (overflow_start + records * row_bytes > talvo::read_stream_size()) {
    file_too_short();
    close_stream(unit);
    return_code = 5;
    return;
  }

  Geometry g;
  // These words are real numbers, in Angstroms and millimetres, converted here to metres; the
  // angles stay in degrees.
  g.wavelength = real_word(header.data(), 19) / 1.0e10f;
  g.distance = real_word(header.data(), 20) / 1000.0f;
  g.phi_start = real_word(header.data(), 21);
  g.phi_end = real_word(header.data(), 22);
  char date[24];
  std::memset(date, ' ', sizeof date);
  int32_t rc = 0;
  // The date is read again from the file without swapping, because the header buffer may have had
  // its bytes reordered as numbers.
  fio_filereadoffc(unit, 100, sizeof date, sizeof date, 0, rc, got, date);
  g.date.assign(date, sizeof date);
  report_geometry(g);

  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(image);
  if (scratch == nullptr) {
    close_stream(unit);
    return_code = 5;
    return;
  }
  talvo::image_array<float>& data = *scratch;
  talvo::DIM_RECORD written;
  if (packed) {
    if (!decode_packed(found.title.value_or(""), image.dim, data, written)) {
      close_stream(unit);
      return_code = 5;
      return;
    }
  } else {
    // The rows go straight to their places, the file's first row last.
    talvo::pixel_rows layout;
    // Skips the header, which is as long as one row.
    layout.offset = row_bytes;
    layout.type = talvo::pixel_type::u16;
    layout.swap = swap;
    layout.width = size_x;
    layout.rows = std::min(size_y, image.dim.y);
    layout.columns = std::min(size_x, image.dim.x);
    layout.flip_rows = true;
    if (!talvo::read_pixel_rows(unit, layout, data.data(), static_cast<std::size_t>(image.dim.x))) {
      file_too_short();
      close_stream(unit);
      return_code = 5;
      return;
    }
    // The number of rows is needed again below, to find the flipped place of each overflow pixel.
    written = {layout.columns, layout.rows};
  }
  // Elements the image did not fill keep the record's values (before the
  // overflow pixels are set). Unpacked rows fill exactly the image's size,
  // beyond which the commit copies the record's values anyway.
  if (packed) talvo::copy_beyond_image(image.dim, written, image.data, data);

  const int64_t pixels = static_cast<int64_t>(size_x) * size_y;
  std::vector<int32_t> record(static_cast<std::size_t>(size_x) / 2);
  for (int64_t r = 0, done = 0; r < records; ++r) {
    // Each record is read at its own offset, so bytes left over at its end are passed by. A width
    // of 10 uses 16 of every 20 bytes.
    fio_filereadoffc(unit, overflow_start + r * row_bytes, static_cast<int32_t>(record.size() * 4),
                     static_cast<int32_t>(8 * per_record), swap_mode, rc, got, record.data());
    if (rc != 0) {
      file_too_short();
      close_stream(unit);
      return_code = 5;
      return;
    }
    // done runs on across the records and stops at the header's count, so unused places in the
    // last record are not taken for pairs. Unpacked rows are already reversed, so their addresses
    // are flipped; packed rows are still in file order here.
    for (int32_t k = 0; k < per_record && done < pairs; ++k, ++done)
      set_overflow(record[static_cast<std::size_t>(2 * k)], record[static_cast<std::size_t>(2 * k + 1)], size_x,
                   pixels, image.dim, data, packed ? 0 : written.y);
  }

  // Only packed data still needs reversing, and only after the overflow pixels are in place.
  if (packed) flip_rows(image.dim, size_x, size_y, data);
  found.title = std::string(talvo::trim_blanks(found.title.value_or(""))) + " " + g.date;
  found.size = {std::min(size_x, image.dim.x), std::min(size_y, image.dim.y)};
  talvo::warn_when_image_cut(gui, size_x, size_y, image.dim);
  store_geometry(input_options, g, experiment);
  store_distance(g.distance);
  return_code = 0;
}
