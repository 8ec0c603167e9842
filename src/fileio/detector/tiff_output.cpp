/*
 * Writes the region of interest of an image as a TIFF file: one 512-byte record with the file
 * header, the directory and its values, then the pixels as a single strip. FIO_OUT_TIFF settles
 * the file name, the pixel type and the scaling limits before it opens the file, so an escape from
 * a question leaves the disk untouched. tiff_header_block then composes the first record through
 * the entry writers, which check their places and pass the status along, and the pixels follow
 * from record 2. One byte order serves both header and pixels, and the accepted file name is kept
 * in the shared fileio state as the next default.
 */
#include "fileio/detector/tiff_output.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "dialogue/text/codecs.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/output_failure.h"
#include "fileio/output_name_choice.h"
#include "fileio/stream/record_file.h"
#include "fileio/stream/scaled_integer_output.h"
#include "fileio/detector/tiff_directory.h"
#include "graphics/system/session/macro_graphics.h"
#include "maths/arrays/finite_extremes.h"

namespace talvo {

namespace {

// With its zero byte the longest description fills the block exactly: 186 + 325 + 1 = 512. Moving
// kDescriptionOffset changes this limit too.
constexpr std::size_t kMaxDescription = 325;
constexpr int32_t kDirectoryOffset = 8;
// The entries take 12 bytes each and start at byte 10, behind the two-byte count, so 13 of them
// end at 166. The four-byte offset of the next directory follows, which makes 170 the first free
// byte. One more entry would move every offset below by 12 and shorten the description.
constexpr int32_t kEntries = 13;
// Each resolution is a pair of 4-byte numbers: 170 to 177 for x, 178 to 185 for y.
constexpr int32_t kXResolutionOffset = 170;
constexpr int32_t kYResolutionOffset = 178;
constexpr int32_t kDescriptionOffset = 186;

// Stores an unsigned quantity of 2 or 4 bytes in the order asked for.
void put(uint8_t* p, uint32_t value, int bytes, bool big_endian) {
  for (int i = 0; i < bytes; ++i) {
    // The value 42 in two bytes becomes 00 2A in big-endian order (shifts 8, 0) and 2A 00 in
    // little-endian order (shifts 0, 8).
    const int shift = 8 * (big_endian ? bytes - 1 - i : i);
    p[i] = static_cast<uint8_t>((value >> shift) & 0xFFu);
  }
}

// The 64-bit arguments keep the sum from overflowing for any 32-bit position. An entry of 12 bytes
// fits up to position 500.
bool inside(int64_t position, int64_t length) { return position >= 0 && position + length <= TIFF_BLOCK_BYTES; }

// Tag, type and count of an entry, with its value field cleared.
void entry_head(bool big_endian, int32_t position, int32_t tag, int32_t type, uint32_t count, TiffHeaderBlock& b) {
  // The caller must have checked the position, since nothing is checked here. Clearing the value
  // field matters for a SHORT, which fills two of its four bytes.
  uint8_t* p = b.data() + position;
  put(p, static_cast<uint32_t>(tag), 2, big_endian);
  put(p + 2, static_cast<uint32_t>(type), 2, big_endian);
  put(p + 4, count, 4, big_endian);
  put(p + 8, 0, 4, big_endian);
}

}  // namespace

std::string tiff_description(std::string_view title) {
  std::string text(trim_blanks(title));
  // TIFF keeps a text of up to four bytes, zero byte included, in the entry itself, while
  // FIO_OUT_TIFFCHAR stores an offset. The prefix makes a short title long enough for that: "ab"
  // becomes "TALVO: ab" and an empty title "TALVO:".
  if (text.size() <= 3) text = std::string(trim_blanks("TALVO: " + text));
  if (text.size() > kMaxDescription) text.resize(kMaxDescription);
  return text;
}

uint32_t tiff_resolution(float pixel_size) {
  // Written as a negated comparison so that a NaN size gives 0 as well.
  if (!(pixel_size > 0.0f)) return 0;
  // A pixel of 50 micrometres gives 100 / 0.00005 = 2000000, which over the denominator 10000 is
  // 200 pixels per centimetre.
  const int32_t n = real_to_nearest_int(100.0f / pixel_size);
  return n > 0 ? static_cast<uint32_t>(n) : 0u;
}

void tiff_header_block(bool big_endian, int32_t columns, int32_t rows, int32_t data_type, uint32_t x_resolution,
                       uint32_t y_resolution, std::string_view description, TiffHeaderBlock& block, int32_t& status) {
  // The caller may pass an uninitialised block. The gaps, the unused value bytes and the offset of
  // the next directory all rely on this fill.
  block.fill(0);
  block[0] = block[1] = big_endian ? 'M' : 'I';
  put(block.data() + 2, 42, 2, big_endian);
  put(block.data() + 4, kDirectoryOffset, 4, big_endian);
  put(block.data() + 8, kEntries, 2, big_endian);
  // The sign of data_type marks reals: -32 gives 4 bytes, 16 gives 2 and 8 gives 1.
  const int32_t bytes = data_type < 0 ? -data_type / 8 : data_type / 8;
  const int64_t strip_bytes = static_cast<int64_t>(columns) * rows * bytes;
  // TIFF wants the entries in ascending order of tag, so a new one must go in at its place and the
  // later positions move up by 12.
  FIO_OUT_TIFFLONG(big_endian, 10, 256, columns, block, status);
  FIO_OUT_TIFFLONG(big_endian, 22, 257, rows, block, status);
  FIO_OUT_TIFFSHORT(big_endian, 34, 258, 8 * bytes, block, status);
  FIO_OUT_TIFFSHORT(big_endian, 46, 259, 1, block, status);
  // Photometric interpretation 0 means that the value zero is shown as white.
  FIO_OUT_TIFFSHORT(big_endian, 58, 262, 0, block, status);
  FIO_OUT_TIFFCHAR(big_endian, 70, 270, description, kDescriptionOffset, block, status);
  // The strip starts right behind this block, at byte 512. FIO_OUT_TIFF must therefore write the
  // pixels from record 2.
  FIO_OUT_TIFFLONG(big_endian, 82, 273, TIFF_BLOCK_BYTES, block, status);
  // As many rows per strip as the image has makes it a single strip, so one offset and one byte
  // count are enough.
  FIO_OUT_TIFFLONG(big_endian, 94, 278, rows, block, status);
  FIO_OUT_TIFFLONG(big_endian, 106, 279, strip_bytes, block, status);
  FIO_OUT_TIFFRAT(big_endian, 118, 282, x_resolution, 10000, kXResolutionOffset, block, status);
  FIO_OUT_TIFFRAT(big_endian, 130, 283, y_resolution, 10000, kYResolutionOffset, block, status);
  // Unit 3 is the centimetre, which tiff_resolution and the denominator 10000 assume.
  FIO_OUT_TIFFSHORT(big_endian, 142, 296, 3, block, status);
  // Sample format 3 stands for IEEE reals, 1 for unsigned integers.
  FIO_OUT_TIFFSHORT(big_endian, 154, 339, data_type < 0 ? 3 : 1, block, status);
  // Bytes 166 to 169, the offset of a next directory, stay 0.
}

}  // namespace talvo

void FIO_OUT_TIFFSHORT(bool big_endian, int32_t position, int32_t tag, int32_t value, talvo::TiffHeaderBlock& block,
                       int32_t& status) {
  constexpr std::string_view where = "Subroutine FIO_OUT_TIFFSHORT V0.1 ";
  if (talvo::status_bad_on_entry(status, where)) return;
  if (!talvo::inside(position, talvo::TIFF_ENTRY_BYTES)) return talvo::status_fail(status, talvo::FIO_BASE + 5, where);
  talvo::entry_head(big_endian, position, tag, 3, 1, block);
  // A SHORT sits in the first two bytes of the value field in either byte order, so it is not
  // written as a 4-byte number.
  talvo::put(block.data() + position + 8, static_cast<uint32_t>(value) & 0xFFFFu, 2, big_endian);
}

void FIO_OUT_TIFFLONG(bool big_endian, int32_t position, int32_t tag, int64_t value, talvo::TiffHeaderBlock& block,
                      int32_t& status) {
  constexpr std::string_view where = "Subroutine FIO_OUT_TIFFLONG V0.1 ";
  if (talvo::status_bad_on_entry(status, where)) return;
  if (!talvo::inside(position, talvo::TIFF_ENTRY_BYTES)) return talvo::status_fail(status, talvo::FIO_BASE + 5, where);
  talvo::entry_head(big_endian, position, tag, 4, 1, block);
  // The value is stored as unsigned 32 bits, so a strip above 2147483647 bytes is still described
  // correctly. The caller keeps it below 2^32.
  talvo::put(block.data() + position + 8, static_cast<uint32_t>(value), 4, big_endian);
}

void FIO_OUT_TIFFRAT(bool big_endian, int32_t position, int32_t tag, int64_t numerator, int64_t denominator,
                     int32_t value_offset, talvo::TiffHeaderBlock& block, int32_t& status) {
  constexpr std::string_view where = "Subroutine FIO_OUT_TIFFRAT V0.1 ";
  if (talvo::status_bad_on_entry(status, where)) return;
  // Both places are checked before the first byte is written, so a refused entry leaves the block
  // unchanged.
  if (!talvo::inside(position, talvo::TIFF_ENTRY_BYTES) || !talvo::inside(value_offset, 8))
    return talvo::status_fail(status, talvo::FIO_BASE + 5, where);
  talvo::entry_head(big_endian, position, tag, 5, 1, block);
  talvo::put(block.data() + position + 8, static_cast<uint32_t>(value_offset), 4, big_endian);
  talvo::put(block.data() + value_offset, static_cast<uint32_t>(numerator), 4, big_endian);
  talvo::put(block.data() + value_offset + 4, static_cast<uint32_t>(denominator), 4, big_endian);
}

void FIO_OUT_TIFFCHAR(bool big_endian, int32_t position, int32_t tag, std::string_view text, int32_t value_offset,
                      talvo::TiffHeaderBlock& block, int32_t& status) {
  constexpr std::string_view where = "Subroutine FIO_OUT_TIFFCHAR V0.1 ";
  if (talvo::status_bad_on_entry(status, where)) return;
  const std::string_view t = talvo::trim_blanks(text);
  // TIFF counts the closing zero byte as part of the text.
  const int64_t count = static_cast<int64_t>(t.size()) + 1;
  if (!talvo::inside(position, talvo::TIFF_ENTRY_BYTES) || !talvo::inside(value_offset, count))
    return talvo::status_fail(status, talvo::FIO_BASE + 5, where);
  talvo::entry_head(big_endian, position, tag, 2, static_cast<uint32_t>(count), block);
  talvo::put(block.data() + position + 8, static_cast<uint32_t>(value_offset), 4, big_endian);
  for (std::size_t i = 0; i < t.size(); ++i)
    block[static_cast<std::size_t>(value_offset) + i] = static_cast<uint8_t>(t[i]);
  block[static_cast<std::size_t>(value_offset) + t.size()] = 0;
}

namespace {

using talvo::say;

// choose_type picks from this list by index, so its order is tied to the types 8, 16 and -32.
const std::vector<std::string> kTypeChoices = {"1 BYTE UNSIGNED INTEGERS", "2 BYTE UNSIGNED INTEGERS",
                                               "4 BYTE FLOATING POINT REALS"};

// The keyboard choice of the pixel type; false after a user escape.
bool choose_type(int32_t& data_type, int32_t& status) {
  const std::vector<std::string> help = {"Enter data type to output for the pixel data. At present the following",
                                         "options are available:",
                                         " ",
                                         "   1 BYTE UNSIGNED INTEGERS: 8 bits per pixel \"grey-scale\", suitable",
                                         "       for \"xv\" and many other \"image\" display programs.",
                                         " ",
                                         "   2 BYTE UNSIGNED INTEGERS: 16 bits per pixel \"grey-scale\", suitable",
                                         "       for more \"scientific\" use, not suitable for \"xv\".",
                                         "   4 BYTE FLOATING POINT REALS: suitablefor temporary storage."};
  // The caller's data_type selects the choice offered as default.
  std::string choice = kTypeChoices[data_type == 8 ? 0 : data_type == 16 ? 1 : 2];
  for (;;) {
    IO_MENU(true, "DATA TYPE FOR PIXEL VALUES", static_cast<int>(help.size()), help, 1,
            {"ENTER ONE OF AVAILABLE CHOICES"}, 3, 3, kTypeChoices, choice, status);
    if (status != talvo::STATUS_GOOD) return false;
    if (choice != "null") break;
    // The answer "null" is not taken as a type: the menu comes again with the first choice as
    // default.
    choice = kTypeChoices[0];
  }
  data_type = choice == kTypeChoices[0] ? 8 : choice == kTypeChoices[1] ? 16 : -32;
  return true;
}

// The scaling limits of integer output, asked at the console or in the
// graphics window; false after a user escape.
bool choose_limits(bool gui, const talvo::IMAGE_RECORD& data, int32_t data_type, float& lowest, float& highest,
                   int32_t& status) {
  // The finite extremes propose the limits; each default is held inside the
  // range its question accepts, so that accepting it always ends the
  // question.
  const talvo::finite_extent data_range = talvo::finite_extremes(data.dim, data.roi, data.data.data());
  const float minimum = data_range.minimum;
  const float maximum = data_range.maximum;
  say("INFO: Data minimum value = " + talvo::format_g(minimum, 14, 7));
  say("INFO: Data maximum value = " + talvo::format_g(maximum, 14, 7));
  // Puts the same question in the graphics window or at the console. The value passed in is the
  // default and holds the answer afterwards.
  auto ask = [&](float lower, float upper, const char* prompt, const char* help, float& value) {
    const std::vector<std::string> error{"Enter a valid real number"};
    if (gui)
      talvo::macro_graphics().GS_INPR(true, lower, upper, true, prompt, {help}, error, value, status);
    else
      IO_INPR(true, lower, upper, true, prompt, 1, {help}, 1, error, value, status);
  };
  const float top = talvo::scaling_limit(maximum);
  // Zero is proposed unless the data go below it: a minimum of 12 offers 0, a minimum of -5 offers
  // -5.
  lowest = std::clamp(std::fmin(0.0f, minimum), -talvo::SCALING_LIMIT, top);
  ask(-talvo::SCALING_LIMIT, top, "LOWER LIMIT OF RANGE", "Enter lowest value to be scaled to output range", lowest);
  if (status != talvo::STATUS_GOOD) return false;
  // The lower limit has to be answered first, since it bounds this default and the question. For
  // 16 bits at least 65535 is proposed: data up to 1200 then keep the range 0 to 65535 instead of
  // being stretched over it.
  highest = std::clamp(data_type == 8 ? maximum : std::fmax(65535.0f, maximum), lowest, talvo::SCALING_LIMIT);
  ask(lowest, talvo::SCALING_LIMIT, "UPPER LIMIT OF RANGE", "Enter Highest value to be scaled to output range",
      highest);
  return status == talvo::STATUS_GOOD;
}

}  // namespace

void FIO_OUT_TIFF(bool gui, std::string_view input_file, const talvo::IMAGE_RECORD& data,
                  const talvo::EXPERIMENT_RECORD& experiment, int32_t& data_type, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_TIFF V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  // The checks report into a status of their own, so that their class can be added to TVO_BASE
  // before the caller sees it.
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check == talvo::STATUS_GOOD) IO_REGION_CHECK(data.dim, data.roi, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, position);
  // The product is formed in size_t, as two large dimensions could overflow 32 bits.
  if (data.data.size() < static_cast<std::size_t>(data.dim.x) * static_cast<std::size_t>(data.dim.y))
    return talvo::status_fail(status, talvo::TVO_BASE + 1, position);
  if (data_type != 8 && data_type != 16 && data_type != -32)
    return talvo::status_fail(status, talvo::TVO_BASE + 17, position);

  // The name is edited in a copy and kept once accepted, so an escape leaves the earlier default
  // in place.
  std::string& kept = talvo::fileio_state().tiff_output.file_name;
  std::string name = kept;
  if (gui) {
    // The input's name with the TIFF extension is offered; the data type is
    // the caller's.
    IO_OUTFILE(0, input_file, ".tif", "data.tif", name, status);
    if (!talvo::choose_output_name("USE:  ", "is the default file for output in TIFF format.",
                                   {"SELECT OUTPUT FILE FOR", "TIFF FORMAT"},
                                   {"Use the file selection tool to select a directory",
                                    "and an output file to contain the data, storage in",
                                    "TIFF format. Normally such a file ends",
                                    "with the extension \".tif\" or \".tiff\"."},
                                   name, status))
      return;
    kept = name;
  } else {
    IO_INPSTRING(true, "NAME OF TIFF OUTPUT FILE", 1, {"Name of file to contain image data in TIFF format"}, 1,
                 {"Unacceptable input"}, 11, name, status);
    if (status != talvo::STATUS_GOOD) return;
    kept = name;
    if (!choose_type(data_type, status)) return;
  }
  // This must follow the dialogue, which may have changed data_type.
  const int32_t bytes = data_type < 0 ? 4 : data_type / 8;

  const int32_t columns = IO_REGION_NX(data.roi);
  const int32_t rows = IO_REGION_NY(data.roi);
  // The file's offsets and counts are 32-bit: a larger strip cannot be
  // described.
  if (static_cast<int64_t>(columns) * rows * bytes > 4294967295LL - talvo::TIFF_BLOCK_BYTES) {
    // A region of 32768 x 32768 reals is 4294967296 bytes and ends here, with the status still
    // good. The same region in 16 bits takes half of that and is written.
    say("WARNING: The region is too large for a TIFF file (more than 4 Gbytes)");
    return;
  }
  float lowest = 0.0f;
  float highest = 0.0f;
  // Reals are written without scaling questions, and both limits stay 0.
  if (data_type != -32 && !choose_limits(gui, data, data_type, lowest, highest, status)) return;

  int code = 0;
  std::string path;
  IO_TRANS_PATH(name, code, path, status);
  if (code != 0) {
    talvo::report_untranslated_output(gui, "TIFF file", std::string(talvo::trim_blanks(name)), status);
    return;
  }
  // An existing file is replaced, so nothing of a longer old file remains.
  talvo::RecordFile file(talvo::TIFF_BLOCK_BYTES);
  if (!file.open(path, talvo::RecordFile::Mode::Replace)) {
    talvo::report_unopened_output(gui, "TIFF file", path, status);
    return;
  }
  if (gui) {
    talvo::macro_graphics().GS_FPROMPT({"WRITING OUTPUT FILE: PLEASE WAIT"}, status);
    talvo::macro_graphics().GS_UPDATE(status);
  }
  const bool big_endian = IO_BIG_ENDIAN(status);
  talvo::TiffHeaderBlock block;
  talvo::tiff_header_block(big_endian, columns, rows, data_type, talvo::tiff_resolution(experiment.x_pixel_size),
                           talvo::tiff_resolution(experiment.y_pixel_size), talvo::tiff_description(data.title), block,
                           status);
  // Record 1 is the header block. Records are 512 bytes long, so record 2 begins at the strip
  // offset stored in it.
  file.write(1, block.data());
  int32_t record = 2;
  int32_t retstat = 0;
  // The byte order passed here must be the one given to tiff_header_block, because a reader
  // decodes the pixels by the mark in the header.
  FIO_UWRITE_RARRAY(false, file, data.dim, data.roi, data.data.data(), talvo::TIFF_BLOCK_BYTES,
                    data_type == -32 ? 'R' : 'I', bytes, big_endian, false, false, true, record, lowest, highest,
                    retstat, status);
  // A write that failed leaves the old file as it was.
  if (!file.close() || retstat != 0) talvo::report_failed_output(gui, "TIFF file", path, file.error(), status);
}
