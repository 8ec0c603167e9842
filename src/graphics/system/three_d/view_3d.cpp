/*
 * Keeps the settings of three-dimensional plots in the shared graphics store: the setters
 * overwrite them there and the inquiries copy them out to the caller. Each routine returns at once
 * on a bad entry status, before it touches the store or its outputs. Setting the view also works
 * out the sine and cosine terms of its two angles and stores them beside the values, so the two
 * must change together.
 */
#include "graphics/system/three_d/view_3d.h"

#include <cmath>

#include "dialogue/status.h"
#include "graphics/system/attributes/attribute_store.h"

using namespace talvo;

void GS_DEF_3DVIEW(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_3DVIEW ")) return;
  // The whole record is replaced, so the derived terms go back to their initial state together
  // with the eleven values.
  gs_store().view_3d = GS_3D_VIEW{};
}

void GS_INQ_3DVIEW(std::array<float, 11>& view, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_3DVIEW ")) return;
  view = gs_store().view_3d.values;
}

void GS_SET_3DVIEW(const std::array<float, 11>& view, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_3DVIEW ")) return;
  GS_3D_VIEW& v = gs_store().view_3d;
  v.values = view;
  // Elements 3 and 4 are the two angles in radians. With both at 0 the cosine terms are 1 and the
  // sine terms 0.
  const float cos_a = std::cos(view[3]);
  const float sin_a = std::sin(view[3]);
  const float cos_e = std::cos(view[4]);
  const float sin_e = std::sin(view[4]);
  v.derived = {cos_a, -sin_a, cos_e, sin_e, cos_a * cos_e, -sin_a * cos_e, cos_a * sin_e, -sin_a * sin_e};
}

void GS_INQ_3DSTYLE(bool& lines, int32_t& line_colour, float& line_width, bool& fill, bool& fill_extra,
                    int32_t& fill_colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_3DSTYLE ")) return;
  const GS_3D_STYLE& s = gs_store().style_3d;
  lines = s.lines;
  line_colour = s.line_colour;
  line_width = s.line_width;
  fill = s.fill;
  fill_extra = s.fill_extra;
  fill_colour = s.fill_colour;
}

void GS_SET_3DSTYLE(bool lines, int32_t line_colour, float line_width, bool fill, bool fill_extra,
                    int32_t fill_colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_3DSTYLE ")) return;
  // The braces fill the style by position, so this order must stay that of the members of the
  // record.
  gs_store().style_3d = {lines, line_colour, line_width, fill, fill_extra, fill_colour};
}

void GS_INQ_3DSIMAGE(bool& low_image, bool& top_image, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_3DSIMAGE ")) return;
  low_image = gs_store().surface_low_image;
  top_image = gs_store().surface_top_image;
}

void GS_SET_3DSIMAGE(bool low_image, bool top_image, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_3DSIMAGE ")) return;
  gs_store().surface_low_image = low_image;
  gs_store().surface_top_image = top_image;
}

void GS_INQ_3DAXES(bool& axis_1, bool& axis_2, bool& axis_3, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_3DAXES ")) return;
  const auto& a = gs_store().axes_3d;
  axis_1 = a[0];
  axis_2 = a[1];
  axis_3 = a[2];
}

void GS_SET_3DAXES(bool axis_1, bool axis_2, bool axis_3, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_3DAXES ")) return;
  gs_store().axes_3d = {axis_1, axis_2, axis_3};
}
