#include "graphics/system/attributes/enumeration_style.h"

#include "graphics/system/attributes/axes_styles.h"

namespace talvo {

GS_ENUM_STYLE gs_enum_style(bool x_axis, int32_t& status) {
  GS_ENUM_STYLE s;
  if (x_axis)
    GS_INQ_XAXISENUM(s.draw, s.font, s.colour, s.height, s.width, s.spacing, s.field_length, s.fraction_length,
                     s.shortening, s.constant_length, status);
  else
    GS_INQ_YAXISENUM(s.draw, s.font, s.colour, s.height, s.width, s.spacing, s.field_length, s.fraction_length,
                     s.shortening, s.constant_length, status);
  return s;
}

}  // namespace talvo
