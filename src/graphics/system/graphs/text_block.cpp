#include "graphics/system/graphs/text_block.h"

#include <algorithm>

#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/drawing_styles.h"

using namespace talvo;

namespace talvo {

float gs_text_width_factor(int32_t font, float w) {
  if (font == 2) {
    if (w <= 0.063f) return 1.5f;
    if (w <= 0.083f) return 1.4f;
    return 1.0f;
  }
  if (w <= 0.063f) return 1.7f;
  if (w <= 0.083f) return 1.6f;
  if (w <= 0.1f) return 1.4f;
  return 1.2f;
}

float gs_fitted_text_height(int32_t count, const std::vector<std::string>& texts, float height, float width,
                            int32_t& status) {
  if (status != STATUS_GOOD || !(height > 0.0f)) return height;
  count = std::min(count, static_cast<int32_t>(texts.size()));
  // Each step lowers the height by at least a twentieth, so a font that
  // comes only in steps of size is reached within the steps allowed.
  for (int step = 0; step < 16; ++step) {
    PG_TEXTHEIGHT(height, status);
    float widest = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
      widest = std::max(widest, pg_drawn_text_width(texts[static_cast<std::size_t>(i)], status));
    }
    if (status != STATUS_GOOD || widest <= width) break;
    height *= std::min(0.95f, width / widest);
  }
  return height;
}

}  // namespace talvo

void GS_TEXT(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, float x_min,
             float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_TEXT ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_counts_ok(max_lines, num_lines, texts, POSITION, status)) return;
  if (x_min > x_max) return status_fail(status, GS_BASE + 13, POSITION);
  if (y_min > y_max) return status_fail(status, GS_BASE + 14, POSITION);

  const float pitch = (y_max - y_min) / static_cast<float>(num_lines + 1);
  const int32_t longest = gs_longest_text(num_lines, texts);
  int32_t font = 1;
  PG_INQ_TEXTFONT(font, status);
  const float k = gs_text_width_factor(font, gs_store().reference_text_width);
  float height = std::min(k * (x_max - x_min) / static_cast<float>(std::max(3, longest + 2)), 0.8f * pitch);

  GS_LINESTYLE(1, 1.0f, 5, status);
  GS_FILLSTYLE(1, 2, status);
  // A rectangle without width leaves no room for a text.
  if (!(height > 0.0f)) return;
  // The lines start one height in from the left edge and end before the
  // right one, measured in the font that draws them.
  height = gs_fitted_text_height(num_lines, texts, height, x_max - x_min - height, status);
  PG_TEXTALIGNMENT(1, 1, status);
  for (int32_t i = 0; i < num_lines; ++i) {
    PG_TEXT(x_min + height, y_max - 0.5f * pitch - static_cast<float>(i) * pitch,
            texts[static_cast<std::size_t>(i)], status);
  }
}
