/*
 * Reads one frame of a detector image whose description is in a text header and whose values are
 * in a second, binary file. FIO_IN_GAS2D parses the header, checks the size, asks its questions,
 * then opens the data file and has the frame read into a scratch array. 16-bit values go straight
 * to read_frame, 32-bit values pass through FIO_IN_GAS4. The header name, frame number and sign
 * are kept in the shared gas2d state as defaults for the next call. The data record is handed over
 * for change only in the commit at the end.
 */
#include "fileio/detector/gas2d_input.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "fileio/fileio_state.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/text_line_reader.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/row_readers.h"
#include "fileio/stream/stream_size.h"
#include "fileio/stream/image_size_watch.h"
#include "graphics/system/widgets/value_questions.h"

namespace {

using talvo::STATUS_GOOD;

// Serves both as the offset of the first frame when a header record is present and as the surplus
// length from which one is proposed.
constexpr int64_t kHeaderRecord = 512;

using talvo::say;

// A line of 20 characters that holds exactly this text from its first
// character on.
bool line_is(const std::string& line, std::string_view text) {
  // next_line pads to 20 characters too, so equality demands blanks after the text: "3" matches,
  // while " 3" and "31" do not.
  std::string want(text);
  want.resize(20, ' ');
  return line == want;
}

// The integer in the first 6 characters of a line.
bool line_value(const std::string& line, int32_t& value) {
  // "   512 columns" gives the field "   512" and then the token "512"; characters from the
  // seventh on are ignored.
  std::string field = line.substr(0, 6);
  while (!field.empty() && field.back() == ' ') field.pop_back();
  std::size_t first = field.find_first_not_of(' ');
  // A field of blanks holds no token, so it is refused before the conversion is tried.
  if (first == std::string::npos) return false;
  bool ok = false;
  int32_t s = STATUS_GOOD;
  IO_TOKTI(field.substr(first), ok, value, s);
  return ok;
}

// The numbers that follow the "3" line, in the order in which the file gives them.
struct Description {
  int32_t bits = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t frames = 0;
};

// The next header line: its first 19 characters, blank-padded to 20.
talvo::line_result next_line(int32_t unit, std::string& line) {
  bool cut = false;
  const talvo::line_result got = talvo::read_text_line(unit, 19, line, cut);
  line.resize(20, ' ');
  return got;
}

// Finds the image description; false after its message when there is none.
// Only a regular file is read (a device may give bytes for ever); a line
// beyond the text-file line length, or one that is not text, is bad input.
bool read_description(int32_t unit, Description& d) {
  constexpr std::string_view bad_input = "WARNING: Bad input, before image header section. No data input";
  if (fio_regular_file_descriptor(unit) < 0) {
    say(bad_input);
    return false;
  }
  int64_t line_number = 0;
  int64_t marker = 0;
  std::string line;
  for (;;) {
    const talvo::line_result got = next_line(unit, line);
    if (got == talvo::line_result::end) {
      say("WARNING: End of file found, before image header section. No data input");
      return false;
    }
    if (got != talvo::line_result::line) {
      say(bad_input);
      return false;
    }
    ++line_number;
    if (line_is(line, "-1")) marker = line_number;
    if (line_is(line, "3") && line_number == marker + 2) break;
  }
  // One value is taken from each following line, so this order must match the file's. A missing
  // line or one without an integer ends the search as bad input.
  int32_t* values[] = {&d.bits, &d.width, &d.height, &d.frames};
  for (int32_t* v : values) {
    if (next_line(unit, line) != talvo::line_result::line || !line_value(line, *v)) {
      say(bad_input);
      return false;
    }
  }
  return true;
}

// Reads frame image_number of values of value_bytes bytes into pixels.
bool read_frame(int32_t unit, int32_t image_number, bool swap, bool is_signed, bool header_present,
                int32_t value_bytes, const talvo::IMAGE_RECORD& data, talvo::image_array<float>& pixels) {
  const int32_t w = data.size.x;
  const int32_t h = data.size.y;
  // Widened before multiplying, because the byte count of a large frame can pass the 32-bit range.
  const int64_t frame_bytes = static_cast<int64_t>(w) * h * value_bytes;
  // Frames are stored one after another. For 512 * 512 values of 4 bytes, a frame takes 1048576
  // bytes, so frame 3 after a header record starts at 512 + 2 * 1048576 = 2097664.
  const int64_t start = (header_present ? kHeaderRecord : 0) + frame_bytes * (image_number - 1);
  const int64_t file_size = talvo::read_stream_size();
  // A frame number below 1 would give an offset before the first frame. The limit on start keeps
  // start + 1 within the int32_t that the row readers take.
  if (image_number < 1 || file_size < 0 || start + frame_bytes > file_size || start >= INT32_MAX) {
    say("ERROR: The file is shorter than its header says: image not input");
    return false;
  }
  // The row readers count bytes from 1, so offset 0 is passed as 1.
  const int32_t start_byte = static_cast<int32_t>(start + 1);
  int32_t read_status = STATUS_GOOD;
  talvo::DIM_RECORD size;
  if (value_bytes == 4) {
    // The buffer length is given in values, not bytes: 128 values here and 256 in the 2-byte case
    // both make 512 bytes.
    std::vector<int32_t> buffer(128);
    FIO_INP_2DI4(unit, swap, is_signed, false, false, false, w, h, 1, 1, w, h, 1, 1, start_byte, 128, buffer.data(),
                 data.dim.x, data.dim.y, size.x, size.y, pixels.data(), read_status);
  } else {
    std::vector<int16_t> buffer(256);
    FIO_INP_2DI2(unit, swap, is_signed, false, false, false, w, h, 1, 1, w, h, 1, 1, start_byte, 256, buffer.data(),
                 data.dim, size, pixels.data(), read_status);
  }
  if (read_status != STATUS_GOOD) {
    say("ERROR: The file is shorter than its header says: image not input");
    return false;
  }
  return true;
}

}  // namespace

// Status is set only for array dimensions below 1. Running out of memory or a short file gives a
// message and false, with status left good, so a caller must test the result as well as status.
bool FIO_IN_GAS4(int32_t unit, int32_t image_number, bool swap, bool is_signed, bool header_present,
                 talvo::IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_GAS4 V0.4 ";
  if (talvo::status_bad_on_entry(status, position)) return false;
  if (data.dim.x < 1) {
    talvo::status_fail(status, talvo::FIO_BASE + 1, position);
    return false;
  }
  if (data.dim.y < 1) {
    talvo::status_fail(status, talvo::FIO_BASE + 2, position);
    return false;
  }
  // The frame is read into a copy, which replaces data.data only after a full read. Starting from
  // the record's values also keeps the elements outside the frame.
  talvo::image_array<float> pixels;
  try {
    pixels = data.data;
  } catch (const std::bad_alloc&) {
    say("WARNING: Not enough memory to input the file");
    return false;
  }
  if (!read_frame(unit, image_number, swap, is_signed, header_present, 4, data, pixels)) return false;
  data.data = std::move(pixels);
  return true;
}

void FIO_IN_GAS2D(bool gui, const std::string& file_name, talvo::IMAGE_RECORD& data, int32_t& return_code,
                  int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_GAS2D V0.15 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;
  // Set before anything can fail, so each early return below reports that no image was input; only
  // the last line changes it.
  return_code = 1;

  talvo::gas2d_state_block& state = talvo::fileio_state().gas2d;
  int32_t unit = 0;
  int32_t rc = 0;
  // From the keyboard the name last opened is offered as the default.
  std::string name = gui ? file_name : state.header_name;
  if (gui) {
    FIO_FILEOPEN(name, "READ_ASCII", rc, unit, status);
    if (status != STATUS_GOOD) return;
    if (rc != 0) {
      say("WARNING: The entered file could not be opened (probably it doesn't exist)");
      return;
    }
  }
  // Asks again until a file opens. Leaving the question with a bad status, such as by user escape,
  // is the other way out.
  while (!gui) {
    IO_INPSTRING(true, "INPUT HEADER FILE NAME", 2,
                 {"Enter the name of input file containing image header data. (Normally",
                  "this is the file without \"hm\" attached to the name.)"},
                 1, {"Unacceptable input"}, 11, name, status);
    if (status != STATUS_GOOD) return;
    FIO_FILEOPEN(name, "READ_ASCII", rc, unit, status);
    if (status != STATUS_GOOD) return;
    if (rc == 0) break;
    say("WARNING: The entered file could not be opened (probably it doesn't exist)");
    say("         (You can enter user escape (\\\\) to exit this command.)");
  }
  // Kept only once the file has opened, so a mistyped name does not become the next default.
  state.header_name = name;

  say("INFO: This format used to be defined with the binary \"histogramming");
  say("      memory\" file starting with a 512 byte \"header\". This header no");
  say("      longer seems to exist. You need to specify whether this header");
  say("      exists or not. If you have trouble inputting the data, try the");
  say("      opposite choice. (Unfortunately, the ASCII header is not always");
  say("      correct, which may be a further problem.)");

  Description d;
  bool found = false;
  {
    // The closer lives only in this block, so the header is finished with before unit is used
    // again for the data file.
    const talvo::stream_unit_closer header_closer(unit);
    found = read_description(unit, d);
  }
  if (!found) return;
  if (d.frames == 1) {
    say("INFO: The file contains one image (frame) of " + talvo::format_i(d.width, 6) + " * " +
        talvo::format_i(d.height, 6) + " pixels.");
  } else {
    say("INFO: The file contains " + talvo::format_i(d.frames, 4) + " images (frames) of " +
        talvo::format_i(d.width, 6) + " * " + talvo::format_i(d.height, 6) + " pixels.");
  }
  say("      Each pixel is stored using " + talvo::format_i(d.bits, 2) + " bits.");
  if (d.width < 1 || d.height < 1) {
    say("WARNING: The image size in the file header is not valid. No data input");
    return;
  }
  if (!talvo::image_size_accepted(d.width, d.height)) return;
  // An image larger than the arrays is refused here, not cut: read_frame asks for the full width
  // and height.
  if (d.width > data.dim.x || d.height > data.dim.y) {
    say("WARNING: The program arrays are not big enough to input an image.");
    return;
  }
  if (d.bits != 16 && d.bits != 32) {
    say("WARNING: Unknown number of bits per pixel (data length)");
    return;
  }

  // Trailing blanks must go before the suffix is added: "run1  " has to give "run1hm", not "run1
  // hm".
  std::string data_name = name;
  while (!data_name.empty() && data_name.back() == ' ') data_name.pop_back();
  data_name += "hm";
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(data_name, ec);
  // When the size cannot be found, -1 makes the difference below negative, so no header record is
  // proposed. A file that cannot be opened is reported later, at the open.
  const int64_t file_size = ec ? -1 : static_cast<int64_t>(bytes);
  // A frame count of 0 or less is taken as one frame.
  const int64_t frames = std::max(d.frames, 1);
  const int64_t data_bytes = static_cast<int64_t>(d.width) * d.height * frames * (d.bits / 8);
  // One 512 * 512 frame of 16 bits needs 524288 bytes. A file of 524800 bytes has 512 to spare and
  // a header record is proposed; one of 524288 has none. The user can still change the answer.
  bool header_present = file_size - data_bytes >= kHeaderRecord;
  // The questions go to the console or to the graphics window.
  const auto ask_yes_no = gui ? GS_INPL : IO_INPL;
  ask_yes_no(false, false, true, true, "BINARY \"HM\" FILE HEADER", 7,
             {"The binary file (\"hm\") which contains the image data may or may not",
              "start with a 512 byte header record. Old data files had such a",
              "header, new ones do not. The number of bytes in the file shows",
              "which is the case: when the file is 512 bytes or more longer than",
              "the images it holds, a header record is proposed; otherwise not.",
              "Answer \"YES\" if the file starts with the header record.", "The default should now be correct."},
             1, {"Enter \"YES\" or \"NO\""}, header_present, status);
  if (status != STATUS_GOOD) return;

  int32_t image_number = 1;
  if (d.frames > 1) {
    // Proposes the frame after the last one chosen, so that a sequence can be stepped through.
    // After frame 4 of 4 the default goes back to 1, which also keeps it in range when the new
    // file has fewer frames.
    image_number = state.image_number + 1;
    if (image_number > d.frames) image_number = 1;
    (gui ? GS_INPI : IO_INPI)(true, 1, d.frames, true, "IMAGE NUMBER", 1,
                              {"Enter number of the required image to input from the image sequence"}, 1,
                              {"Enter integer within given range"}, image_number, status);
    if (status != STATUS_GOOD) return;
    // Stored on the answer, before the read, so the next default moves on even if this read fails.
    state.image_number = image_number;
  }

  int32_t s = STATUS_GOOD;
  // The default treats the file's values as most significant byte first, so swapping is proposed
  // only on machines of the other order.
  bool swap = !IO_BIG_ENDIAN(s);
  ask_yes_no(false, false, true, true, "PERFORM BYTE SWAPPING", 3,
             {"Enter \"YES\" to swap the byte order on input. Normally byte swapping",
              "should not be necessary for HP, Sun, and Silicon Graphics",
              "workstations. It will normally be necessary for VAX workstations."},
             1, {"Enter \"YES\" or \"NO\""}, swap, status);
  if (status != STATUS_GOOD) return;
  bool is_signed = state.is_signed;
  ask_yes_no(false, false, true, true, "SIGNED DATA", 1, {"\"YES\" if the data is signed, \"NO\" for unsigned data"}, 1,
             {"Enter \"YES\" or \"NO\""}, is_signed, status);
  if (status != STATUS_GOOD) return;
  state.is_signed = is_signed;

  FIO_FILEOPEN(data_name, "READ", rc, unit, status);
  if (status != STATUS_GOOD) return;
  if (rc != 0) {
    say("WARNING: Error in opening histogram memory file");
    say("WARNING: File open status = " + talvo::format_i(rc, 6));
    return;
  }
  const talvo::stream_unit_closer closer(unit);
  // The frame is read into the scratch array, which replaces the record's
  // only when the whole frame was read.
  talvo::image_array<float>* scratch = talvo::image_scratch_or_warn(data);
  if (scratch == nullptr) return;
  // The frame's description, holding the scratch array while it is read.
  talvo::IMAGE_RECORD input;
  // The dimensions are those of the record's array, which set the row spacing in memory; the size
  // is the frame's, which sets the row length in the file.
  input.dim = data.dim;
  input.size = {d.width, d.height};
  input.data.swap(*scratch);
  bool read = false;
  if (d.bits == 32) {
    read = FIO_IN_GAS4(unit, image_number, swap, is_signed, header_present, input, status);
  } else {
    read = read_frame(unit, image_number, swap, is_signed, header_present, 2, input, input.data);
  }
  // Done before the result is tested, so that the scratch array is given back after a failure too.
  // It is also needed after a good 32-bit read, because FIO_IN_GAS4 puts a new array in
  // input.data.
  input.data.swap(*scratch);
  if (!read || status != STATUS_GOOD) return;

  talvo::image_result image;
  image.size = {d.width, d.height};
  image.title = name;
  // Far above the largest 32-bit integer, about 4.3e9, so no value of this format reaches the
  // overload level.
  image.overload = 1.7e38f;
  image.image_type = std::nullopt;
  // The format supplies no experiment values, so an empty record is passed to the commit.
  talvo::EXPERIMENT_RECORD no_experiment_values;
  talvo::commit_image(image, data, no_experiment_values);
  return_code = 0;
}
