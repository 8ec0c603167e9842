#include "fileio/detector/pilatus_header.h"

#include <array>
#include <string>
#include <vector>

#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "fileio/detector/image_cut_warning.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

constexpr int kMaxTokens = 30;

// The keys of the binary section's lines and the names of the detector's
// "#" lines that the header reads.
constexpr std::string_view kPaddingKey = "X-Binary-Size-Padding:";
constexpr std::string_view kWidthKey = "X-Binary-Size-Fastest-Dimension:";
constexpr std::string_view kHeightKey = "X-Binary-Size-Second-Dimension:";
constexpr std::string_view kByteOrderKey = "X-Binary-Element-Byte-Order:";
constexpr std::string_view kPixelSizeName = "Pixel_size";
constexpr std::string_view kWavelengthName = "Wavelength";
constexpr std::string_view kDistanceName = "Detector_Distance";

// The image's width (width true) or height from its token into the header
// record's size; -1 when the token is not a positive integer. A size beyond
// the arrays is refused with a box that also tells how to enlarge them to
// hold the whole image, whose size the header names (0 where unknown).
void take_size(std::string_view token, bool width, const talvo::DIM_RECORD& named, talvo::IMAGE_RECORD& image,
               int32_t& retstat, int32_t& status) {
  int32_t& size = width ? image.size.x : image.size.y;
  const int32_t dimension = width ? image.dim.x : image.dim.y;
  bool ok = false;
  int32_t value = 0;
  IO_TOKTI(token, ok, value, status);
  if (!ok || value < 1) {
    size = -1;
    return;
  }
  if (value > dimension) {
    std::vector<std::string> lines = {
        width ? "The image is too wide for the data arrays" : "The image is too high for the data arrays",
        (width ? "Internal width = " : "Internal height = ") + talvo::format_i(dimension, 8) + " pixels",
        (width ? "Image width = " : "Image height = ") + talvo::format_i(value, 8) + " pixels"};
    for (std::string& line :
         talvo::arrays_enlarged_lines(width ? value : named.x, width ? named.y : value, image.dim))
      lines.push_back(std::move(line));
    talvo::macro_graphics().GS_FWARNING(lines, status);
    size = -1;
    retstat = 6;
    return;
  }
  size = value;
}

bool binary_key(std::string_view word) {
  return word == kPaddingKey || word == kWidthKey ||
         word == kHeightKey || word == kByteOrderKey;
}

bool detector_key(std::string_view word) {
  return word == kPixelSizeName || word == kWavelengthName || word == kDistanceName;
}

}  // namespace

void FIO_PILATUS_LINE(std::string_view line, talvo::IMAGE_RECORD& image, talvo::EXPERIMENT_RECORD& experiment,
                      bool& big_endian, bool& continue_header, int32_t& retstat, int32_t& status) {
  talvo::pilatus_header_line(line, talvo::DIM_RECORD{0, 0}, image, experiment, big_endian, continue_header, retstat,
                             status);
}

void talvo::pilatus_header_line(std::string_view line, const DIM_RECORD& named, IMAGE_RECORD& image,
                                EXPERIMENT_RECORD& experiment, bool& big_endian, bool& continue_header,
                                int32_t& retstat, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_PILATUS_LINE V0.1 ")) return;
  continue_header = true;
  // The key of a line of two words is its first word, of a longer line its
  // second: a line whose words in those places name nothing read here is
  // passed over before the rest of it is cut into words.
  talvo::token_cursor cursor(line);
  std::array<std::string_view, kMaxTokens + 1> tokens;
  int num_tokens = 0;
  auto take_words = [&](int up_to) {
    while (num_tokens < up_to) {
      const std::string_view token = cursor.next();
      if (token.empty()) return;
      tokens[static_cast<std::size_t>(num_tokens++)] = token;
    }
  };
  take_words(2);
  if (num_tokens < 2 || (!binary_key(tokens[0]) && !detector_key(tokens[1]))) return;
  take_words(kMaxTokens + 1);
  if (num_tokens > kMaxTokens) return;
  if (num_tokens == 2) {
    const std::string_view key = tokens[0];
    if (key == kPaddingKey) {
      continue_header = false;
    } else if (key == kWidthKey) {
      take_size(tokens[1], true, named, image, retstat, status);
    } else if (key == kHeightKey) {
      take_size(tokens[1], false, named, image, retstat, status);
    } else if (key == kByteOrderKey) {
      big_endian = tokens[1] != "LITTLE_ENDIAN";
    }
    return;
  }
  if (num_tokens < 3) return;
  const std::string_view key = tokens[1];
  bool ok = false;
  float value = 0.0f;
  if (key == kPixelSizeName) {
    IO_TOKTR(tokens[2], ok, value, status);
    if (ok) experiment.x_pixel_size = value;
    // The second size is the sixth token: a shorter line gives no Y size.
    if (num_tokens >= 6) {
      IO_TOKTR(tokens[5], ok, value, status);
      if (ok) experiment.y_pixel_size = value;
    }
  } else if (key == kWavelengthName) {
    IO_TOKTR(tokens[2], ok, value, status);
    if (ok) experiment.wavelength = value * 1.0e-10f;
  } else if (key == kDistanceName) {
    IO_TOKTR(tokens[2], ok, value, status);
    if (ok) experiment.sample_distance = value;
  }
}
