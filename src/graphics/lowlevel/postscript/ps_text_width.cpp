#include "graphics/lowlevel/postscript/ps_text_width.h"

#include <array>

#include "dialogue/real_to_int.h"
#include "graphics/lowlevel/postscript/ps_state.h"

namespace talvo {

namespace {

// Advance widths of Times-Roman for the printable characters 32 to 126, in
// thousandths of the font size (the font's published metrics).
constexpr std::array<int16_t, 95> TIMES_ROMAN = {
    250, 333, 408, 500, 500, 833, 778, 333, 333, 333, 500, 564, 250, 333, 250, 278,  // space to /
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500,                                // 0 to 9
    278, 278, 564, 564, 564, 444, 921,                                               // : to @
    722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889,                 // A to M
    722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611,                 // N to Z
    333, 278, 333, 469, 500, 333,                                                    // [ to `
    444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778,                 // a to m
    500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444,                 // n to z
    480, 200, 480, 541};                                                             // { to ~

// Every character of Courier has the same advance.
constexpr int COURIER = 600;

// Characters outside the printable range are drawn as the font's widest
// ordinary letter, so no text is measured short.
constexpr int WIDEST = 944;

}  // namespace

namespace {

float width_at_size(std::string_view text, int32_t font, int32_t size) {
  const PG_PS_STATE& ps = ps_state();
  if (ps.extent <= 0) return 0.0f;
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  long thousandths = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (font == 2) {
      thousandths += COURIER;
    } else {
      thousandths += (c >= 32 && c <= 126) ? TIMES_ROMAN[c - 32] : WIDEST;
    }
  }
  return static_cast<float>(thousandths) / 1000.0f * static_cast<float>(size) / static_cast<float>(ps.extent);
}

}  // namespace

float ps_text_width(std::string_view text, int32_t font) { return width_at_size(text, font, ps_state().text_size); }

float ps_text_width_at(std::string_view text, int32_t font, float page_height) {
  return width_at_size(text, font, real_to_nearest_int(page_height * static_cast<float>(ps_state().extent)));
}

}  // namespace talvo
