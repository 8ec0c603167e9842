/*
 * Gathers an axis's number style into one value and manages the unit of frame data on each axis.
 * The unit is a single store value per axis: GsFrameUnit changes it for its lifetime, and
 * gs_frame_enum_style reads it.
 */
#include "graphics/system/attributes/enumeration_style.h"

#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/axes_styles.h"

namespace talvo {

namespace {

// The store's unit of a frame's x (x_axis) or y data.
double& frame_unit_slot(bool x_axis) { return x_axis ? gs_store().frame_x_unit : gs_store().frame_y_unit; }

}  // namespace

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

GS_ENUM_STYLE gs_frame_enum_style(bool x_axis, int32_t& status) {
  GS_ENUM_STYLE s = gs_enum_style(x_axis, status);
  s.unit = gs_frame_unit(x_axis);
  return s;
}

double gs_frame_unit(bool x_axis) { return frame_unit_slot(x_axis); }

// slot_ is declared before kept_, so the reference is bound before the old unit is read through
// it. Nested objects on one axis must end in reverse order.
GsFrameUnit::GsFrameUnit(bool x_axis, double unit) : slot_(frame_unit_slot(x_axis)), kept_(slot_) {
  slot_ = unit;
}

GsFrameUnit::~GsFrameUnit() { slot_ = kept_; }

}  // namespace talvo
