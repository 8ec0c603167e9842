#include "fileio/detector/pilatus_header.h"

#include <string>
#include <vector>

#include "dialogue/number_format.h"
#include "dialogue/status.h"
#include "dialogue/tokens.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

constexpr int kMaxTokens = 30;

// A size from its token; -1 when the token is not a positive integer.
void take_size(const std::string& token, int32_t dimension, std::string_view too_big, std::string_view internal,
               std::string_view image_text, int32_t& size, int32_t& retstat, int32_t& status) {
  bool ok = false;
  int32_t value = 0;
  IO_TOKTI(token, ok, value, status);
  if (!ok || value < 1) {
    size = -1;
    return;
  }
  if (value > dimension) {
    talvo::macro_graphics().GS_FWARNING({std::string(too_big),
                                         std::string(internal) + talvo::format_i(dimension, 8) + " pixels",
                                         std::string(image_text) + talvo::format_i(value, 8) + " pixels"},
                                        status);
    size = -1;
    retstat = 6;
    return;
  }
  size = value;
}

}  // namespace

void FIO_PILATUS_LINE(std::string_view line, talvo::IMAGE_RECORD& image, talvo::EXPERIMENT_RECORD& experiment,
                      bool& big_endian, bool& continue_header, int32_t& retstat, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_PILATUS_LINE V0.1 ")) return;
  continue_header = true;
  bool all_fitted = false;
  int num_tokens = 0;
  std::vector<std::string> tokens;
  IO_TOKENS(line, kMaxTokens, all_fitted, num_tokens, tokens, status);
  if (status != talvo::STATUS_GOOD || !all_fitted) return;
  if (num_tokens == 2) {
    const std::string& key = tokens[0];
    if (key == "X-Binary-Size-Padding:") {
      continue_header = false;
    } else if (key == "X-Binary-Size-Fastest-Dimension:") {
      take_size(tokens[1], image.dim.x, "The image is too wide for the data arrays", "Internal width = ",
                "Image width = ", image.size.x, retstat, status);
    } else if (key == "X-Binary-Size-Second-Dimension:") {
      take_size(tokens[1], image.dim.y, "The image is too high for the data arrays", "Internal height = ",
                "Image height = ", image.size.y, retstat, status);
    } else if (key == "X-Binary-Element-Byte-Order:") {
      big_endian = tokens[1] != "LITTLE_ENDIAN";
    }
    return;
  }
  if (num_tokens < 3) return;
  const std::string& key = tokens[1];
  bool ok = false;
  float value = 0.0f;
  if (key == "Pixel_size") {
    IO_TOKTR(tokens[2], ok, value, status);
    if (ok) experiment.x_pixel_size = value;
    // The second size is the sixth token: a shorter line gives no Y size.
    if (num_tokens >= 6) {
      IO_TOKTR(tokens[5], ok, value, status);
      if (ok) experiment.y_pixel_size = value;
    }
  } else if (key == "Wavelength") {
    IO_TOKTR(tokens[2], ok, value, status);
    if (ok) experiment.wavelength = value * 1.0e-10f;
  } else if (key == "Detector_Distance") {
    IO_TOKTR(tokens[2], ok, value, status);
    if (ok) experiment.sample_distance = value;
  }
}
