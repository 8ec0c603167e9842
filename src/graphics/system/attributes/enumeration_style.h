// The enumeration style of an axis (the numbers beside its large ticks) as
// one value, read from the attribute store.
#pragma once

#include <cstdint>

namespace talvo {

struct GS_ENUM_STYLE {
  bool draw = false;
  int32_t font = 1;
  int32_t colour = 1;
  float height = 1.0f;
  float width = 1.0f;
  float spacing = 0.0f;
  int32_t field_length = 5;
  int32_t fraction_length = 2;
  bool shortening = true;
  bool constant_length = true;
};

// The X-axis style (x_axis true) or the Y-axis style.
GS_ENUM_STYLE gs_enum_style(bool x_axis, int32_t& status);

}  // namespace talvo
