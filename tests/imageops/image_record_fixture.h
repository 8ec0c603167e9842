// A fresh run with scripted answers and a small image record whose values
// the test sets by hand: the fixture of the image operation tests.
#pragma once

#include <string>
#include <vector>

#include "dialogue/records.h"
#include "imageops/imageops_state.h"
#include "support/scripted_input.h"

namespace talvo::test {

// A record of nx by ny elements, all defined, region the whole data, axes
// at the pixel centres, values 0.0.
inline IMAGE_RECORD make_image(int32_t nx, int32_t ny, bool variances = false) {
  IMAGE_RECORD image;
  int32_t s = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(nx, ny, variances, image, s);
  EXPECT_EQ(s, STATUS_GOOD);
  image.size = DIM_RECORD{nx, ny};
  image.roi = REGION_RECORD{1, 1, nx, ny};
  for (int32_t i = 0; i < nx; ++i) image.XAXIS[static_cast<std::size_t>(i)] = i + 0.5f;
  for (int32_t j = 0; j < ny; ++j) image.YAXIS[static_cast<std::size_t>(j)] = j + 0.5f;
  image.defined = true;
  return image;
}

inline float& at(IMAGE_RECORD& image, int32_t x, int32_t y) { return image.data[image.index(x, y)]; }
inline float& var(IMAGE_RECORD& image, int32_t x, int32_t y) { return image.variances[image.index(x, y)]; }
inline void mask(IMAGE_RECORD& image, int32_t x, int32_t y) {
  image.mask[image.index(x, y)] = 1;
  image.mask_defined = true;
}

class ImageOps : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    imageops_state_reset_for_tests();
  }

  // Runs one command with the given answer lines; returns what it wrote.
  template <typename Command>
  std::string run(const std::string& answers, Command command) {
    set_input(answers);
    status = STATUS_GOOD;
    ConsoleCapture out;
    command(status);
    return out.text();
  }
};

// True when the text holds the line as a whole console line; a prompt
// answered from the script leaves no line end, so the line may follow the
// prompt's colon.
inline bool has_line(const std::string& text, const std::string& line) {
  const std::string whole = line + "\n";
  for (std::size_t at = text.find(whole); at != std::string::npos; at = text.find(whole, at + 1)) {
    if (at == 0 || text[at - 1] == '\n' || text[at - 1] == ':') return true;
  }
  return false;
}

}  // namespace talvo::test
