/*
 * Reads an image kept as a text header and a separate binary file, and turns its logarithmic pixel
 * values into linear intensities. The header supplies the size, depth, sensitivity and latitude;
 * the data file is then looked for under names derived from the header's, or asked for. Pixels go
 * into a scratch array, are replaced there through a lookup table, and reach the data record only
 * at the final commit. The header must be read first, because its values decide the file size
 * expected, the reader used and the table.
 */
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/fuji_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string_view>
#include <vector>

#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/row_readers.h"
#include "fileio/stream/stream_size.h"
#include "fileio/stream/image_result.h"
#include "fileio/stream/image_size_watch.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

using talvo::STATUS_GOOD;

using talvo::say;

// Removes trailing blanks only; leading ones stay.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The error_code form reports a failed lookup as false instead of throwing, and a directory of
// that name does not count.
bool exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(name, ec);
}

// The name with its last three characters (all, when shorter) replaced.
std::string last_three(const std::string& name, std::string_view by) {
  // With "img", "scan.inf" becomes "scan.img", and a name of two characters becomes just "img".
  return name.substr(0, name.size() >= 3 ? name.size() - 3 : 0) + std::string(by);
}

// The values the header gives.
struct FujiHeader {
  // Both pixel sizes keep these defaults when their header lines cannot be converted, and such a
  // line does not make the header unusable.
  float x_pixel_size = 1.0e-4f;
  float y_pixel_size = 1.0e-4f;
  int32_t bits = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t sensitivity = 0;
  float latitude = 0.0f;
};

// Reads the ten header lines; 0 when every value is usable, 1 when one is
// not (each reported), 2 when not even the first line can be read.
int32_t read_header(int32_t unit, FujiHeader& h) {
  int32_t rc = 0;
  std::string line;
  fio_filereadlinec(unit, 80, rc, line);
  if (rc != 0) {
    say("WARNING: Problem reading from .inf file");
    return 2;
  }
  // A missing line reads as a blank one and so fails its conversion.
  auto next = [&](int32_t length) {
    fio_filereadlinec(unit, length, rc, line);
    return rc == 0 ? trimmed(line) : std::string();
  };
  // The second and third lines are read only to move past them. The calls to next must keep the
  // order of the lines, since each one consumes a line.
  next(256);
  next(80);
  int32_t s = STATUS_GOOD;
  bool ok = false;
  float v = 0.0f;
  IO_TOKTR(next(80), ok, v, s);
  if (ok) {
    // A header value of 100 gives 1.0e-4, the same as the default.
    h.x_pixel_size = v * 1.0e-6f;
  } else {
    say("WARNING: X pixel size not properly defined");
  }
  IO_TOKTR(next(80), ok, v, s);
  if (ok) {
    h.y_pixel_size = v * 1.0e-6f;
  } else {
    say("WARNING: Y pixel size not properly defined");
  }
  // A bad value is noted but reading goes on, so one run reports every unusable line.
  int32_t result = 0;
  // Bits outside 8 to 16, sizes below 1 and a sensitivity of 0 or less
  // cannot be used, like values that are not numbers.
  IO_TOKTI(next(80), ok, h.bits, s);
  if (!ok || h.bits < 8 || h.bits > 16) {
    say("WARNING: Number of bits is not properly defined");
    result = 1;
  }
  IO_TOKTI(next(80), ok, h.width, s);
  if (!ok || h.width < 1) {
    say("WARNING: Number of pixels in X-direction undefined");
    result = 1;
  }
  IO_TOKTI(next(80), ok, h.height, s);
  if (!ok || h.height < 1) {
    say("WARNING: Number of pixels in Y-direction undefined");
    result = 1;
  }
  IO_TOKTI(next(80), ok, h.sensitivity, s);
  if (!ok || h.sensitivity <= 0) {
    say("WARNING: Sensitivity undefined");
    result = 1;
  }
  // Any number will do here, zero and negative ones included; a latitude of 0 makes every table
  // entry equal.
  IO_TOKTR(next(80), ok, h.latitude, s);
  if (!ok) {
    say("WARNING: Latitude undefined");
    result = 1;
  }
  return result;
}

}  // namespace

// return_code is 0 when the image is set; 1 for an unusable header value or when the data file
// prompt is given up; 2 when the header cannot be opened (graphical) or its first line read; 3
// when the data file cannot be opened; 5 when the size is refused or the pixels cannot be read.
// The caller must look at status as well, since a return on a bad status does not set a code of
// its own.
void FIO_IN_BAS2000(bool gui, std::string& file_name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                    int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_IN_BAS2000 V0.11 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (talvo::image_record_refused(data, status, position)) return;

  int32_t unit = 0;
  int32_t rc = 0;
  // The graphical call already has its name and gets one attempt; the console loop below asks
  // again until a header opens.
  if (gui) {
    FIO_OPENFILE(false, "READ_ASCII", file_name, rc, unit, status);
    if (status != STATUS_GOOD) return;
    if (rc != 0) {
      say("WARNING: Error in opening  header file");
      return_code = 2;
      return;
    }
  }
  while (!gui) {
    IO_INPSTRING(true, "DATA FILE NAME (.inf file)", 1, {"Name of file containing file header"}, 1,
                 {"Unacceptable input"}, 11, file_name, status);
    if (status != STATUS_GOOD) return;
    std::string path;
    int code = 0;
    IO_TRANS_PATH(file_name, code, path, status);
    if (status != STATUS_GOOD) return;
    if (code == 0) {
      FIO_OPENFILE(false, "READ_ASCII", path, rc, unit, status);
      if (status != STATUS_GOOD) return;
      if (rc == 0) {
        file_name = path;
        break;
      }
    }
    say("WARNING: Error in opening  header file, Please retype name");
  }

  FujiHeader h;
  {
    // The inner block ends the closer's life here, before unit is used again for the data file.
    const talvo::stream_unit_closer header_closer(unit);
    return_code = read_header(unit, h);
  }
  if (return_code != 0) return;

  say("INFO: Full image size = " + talvo::format_i(h.width, 9) + " * " + talvo::format_i(h.height, 9) + " pixels");
  if (!talvo::image_size_accepted(h.width, h.height)) {
    return_code = 5;
    return;
  }
  if (h.width > data.dim.x || h.height > data.dim.y) {
    say("WARNING: The image is bigger than the presently defined program arrays");
    say("         only a part of the image will be input.");
  }

  // The data file beside the header.
  std::string base;
  IO_NOEXTENSION(file_name, base, status);
  base = trimmed(base) + ".img";
  const std::string header_name = trimmed(file_name);
  // The first existing name wins, lower case before upper case for each way of deriving it. The
  // last two replace the end of the header's name directly, whatever IO_NOEXTENSION made of it.
  const std::string candidates[] = {base, last_three(base, "IMG"), last_three(header_name, "img"),
                                    last_three(header_name, "IMG")};
  std::string data_name;
  for (const std::string& c : candidates)
    if (exists(c)) {
      data_name = c;
      break;
    }
  if (data_name.empty()) {
    // With no candidate present, the last one serves as the default of the prompt: "scan.IMG" for
    // "scan.inf".
    data_name = candidates[3];
    if (gui)
      talvo::macro_graphics().GS_INPC(true, "BINARY DATA FILE NAME (.img file)",
                                      {"Name of file containing the binary data"}, {"Unacceptable input"}, data_name,
                                      status);
    else
      IO_INPSTRING(true, "BINARY DATA FILE NAME (.img file)", 1, {"Name of file containing the binary data"}, 1,
                   {"Unacceptable input"}, 11, data_name, status);
    if (status != STATUS_GOOD) {
      // Giving up here is a cancel, not a failure of the program.
      status = STATUS_GOOD;
      return_code = 1;
      return;
    }
  }

  FIO_FILEOPEN(data_name, "READ", rc, unit, status);
  if (status != STATUS_GOOD) return;
  if (rc != 0) {
    say("WARNING: Error in opening binary file");
    say("WARNING: File open status = " + talvo::format_i(rc, 6));
    say("         Name of required binary file: " + data_name);
    return_code = 3;
    return;
  }
  const talvo::stream_unit_closer closer(unit);
  say("INFO: Inputting data from file");

  // Depths of 9 to 16 bits take two bytes per pixel.
  const int64_t pixel_bytes = h.bits == 8 ? 1 : 2;
  const int64_t file_size = talvo::read_stream_size();
  // The image is read into the scratch array: a failed read changes nothing.
  talvo::image_array<float> no_pixels;
  // Points at an empty array at first, so that the reference below is valid even when no scratch
  // array is obtained.
  talvo::image_array<float>* scratch = &no_pixels;
  // The whole image must be in the file even if only part of it is kept. The cast makes the
  // product 64 bits wide: 50000 * 50000 pixels would not fit in 32.
  bool fits = file_size >= 0 && static_cast<int64_t>(h.width) * h.height * pixel_bytes <= file_size;
  if (fits) {
    try {
      scratch = &talvo::image_scratch(data);
    } catch (const std::bad_alloc&) {
      fits = false;
    }
  }
  talvo::image_array<float>& pixels = *scratch;
  const int32_t x_end = std::min(h.width, data.dim.x);
  const int32_t y_end = std::min(h.height, data.dim.y);
  talvo::DIM_RECORD size;
  int32_t read_status = STATUS_GOOD;
  if (fits) {
    if (pixel_bytes == 1) {
      std::vector<int8_t> buffer(2048);
      FIO_INP_2DBYTE(unit, false, false, false, false, h.width, h.height, 1, 1, x_end, y_end, 1, 1, 1, 2048,
                     buffer.data(), data.dim.x, data.dim.y, size.x, size.y, pixels.data(), read_status);
    } else {
      int32_t s = STATUS_GOOD;
      // The 1024 passed to the reader below is this buffer's length in elements; the two must
      // change together.
      std::vector<int16_t> buffer(1024);
      FIO_INP_2DI2(unit, !IO_BIG_ENDIAN(s), false, false, false, false, h.width, h.height, 1, 1, x_end, y_end, 1, 1,
                   1, 1024, buffer.data(), data.dim, size, pixels.data(), read_status);
    }
  }
  if (!fits || read_status != STATUS_GOOD) {
    say("WARNING: The file is shorter than its header says: image not input");
    return_code = 5;
    return;
  }

  say("INFO: Linearising data");
  // One power of ten per stored value rather than per pixel. Stored values
  // beyond the stated bits take the highest entry.
  const int32_t n = 1 << h.bits;
  const float factor = (4000.0f / static_cast<float>(h.sensitivity)) * 100.0f;
  const float nf = static_cast<float>(n);
  std::vector<float> table(static_cast<std::size_t>(n));
  // The middle entry, i = n / 2, has exponent 0 and equals factor. With 10 bits, sensitivity 4000
  // and latitude 4, factor is 100, so entry 512 is 100, entry 0 is 1 and entry 768 is 1000.
  for (int32_t i = 0; i < n; ++i)
    table[static_cast<std::size_t>(i)] =
        factor * powf(10.0f, (static_cast<float>(i) / nf - 0.5f) * h.latitude);
  for (int32_t y = 1; y <= size.y; ++y)
    for (int32_t x = 1; x <= size.x; ++x) {
      float& p = pixels[data.index(x, y)];
      // The clamp keeps the index inside the table: with 10 bits a stored 1500 takes entry 1023,
      // and a negative value entry 0.
      const int32_t k = std::clamp(talvo::real_to_nearest_int(p), 0, n - 1);
      p = table[static_cast<std::size_t>(k)];
    }

  // Nothing has touched the caller's image up to here, so every earlier return leaves it as it
  // was.
  talvo::image_result found;
  found.size = size;
  std::string title;
  IO_NODIRPATH(file_name, title, status);
  found.title = title;
  found.image_type = std::nullopt;
  found.x_pixel_size = h.x_pixel_size;
  found.y_pixel_size = h.y_pixel_size;
  talvo::commit_image(found, data, experiment);
  talvo::warn_when_image_cut(gui, h.width, h.height, data.dim);
  return_code = 0;
}
