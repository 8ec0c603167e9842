/*
 * Default, inquiry and setter routines over the image fields of the shared attribute store, which
 * gs_store() hands out by reference. Each routine tests the incoming status first and returns on a
 * bad one, so a caller can chain several calls and look at the status once at the end; a skipped
 * inquiry leaves the caller's variables as they were. The setters that have limits check them
 * before the first assignment, so a refused call keeps the old settings. GS_SET_PIXELLIMITS also
 * reaches beyond the store, to the low-level graphics.
 */
#include "graphics/system/attributes/image_attributes.h"

#include "dialogue/status.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/system/attributes/attribute_store.h"

using namespace talvo;

void GS_DEF_IMAGESCALE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_IMAGESCALE ")) return;
  GS_ATTRIBUTE_STORE& s = gs_store();
  s.image_scale_mode = 0;
  s.image_scale_minimum = 0.0f;
  s.image_scale_maximum = 1.0f;
}

void GS_INQ_IMAGESCALE(int32_t& mode, float& minimum, float& maximum, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_IMAGESCALE ")) return;
  const GS_ATTRIBUTE_STORE& s = gs_store();
  mode = s.image_scale_mode;
  minimum = s.image_scale_minimum;
  maximum = s.image_scale_maximum;
}

void GS_SET_IMAGESCALE(int32_t mode, float minimum, float maximum, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_IMAGESCALE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (mode < 0 || mode > 4) return status_fail(status, GS_BASE + 17, POSITION);
  // The negated test also refuses a NaN limit, since any comparison with NaN is false; equal
  // limits pass. In the other modes both values are stored without a check.
  if (mode == 1 && !(minimum <= maximum)) return status_fail(status, GS_BASE + 13, POSITION);
  GS_ATTRIBUTE_STORE& s = gs_store();
  s.image_scale_mode = mode;
  s.image_scale_minimum = minimum;
  s.image_scale_maximum = maximum;
}

void GS_DEF_PIXELLIMITS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_PIXELLIMITS ")) return;
  gs_store().x_pixels = 1024;
  gs_store().y_pixels = 512;
}

void GS_INQ_PIXELLIMITS(int32_t& x_pixels, int32_t& y_pixels, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_PIXELLIMITS ")) return;
  x_pixels = gs_store().x_pixels;
  y_pixels = gs_store().y_pixels;
}

void GS_SET_PIXELLIMITS(int32_t x_pixels, int32_t y_pixels, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_PIXELLIMITS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (x_pixels < 1 || x_pixels > 4000 || y_pixels < 1 || y_pixels > 2000) {
    return status_fail(status, GS_BASE + 17, POSITION);
  }
  // Both limits are stored before the resolution call, so they stay in place even if that call
  // returns a bad status.
  gs_store().x_pixels = x_pixels;
  gs_store().y_pixels = y_pixels;
  PG_SET_RESOLUTION(x_pixels, status);
}

void GS_INQ_IASPECT(bool& keep_aspect, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_IASPECT ")) return;
  keep_aspect = gs_store().image_aspect;
}

void GS_SET_IASPECT(bool keep_aspect, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_IASPECT ")) return;
  gs_store().image_aspect = keep_aspect;
}

void GS_DEF_MASKCOLOUR(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_MASKCOLOUR ")) return;
  gs_store().mask_colour = 3;
}

void GS_INQ_MASKCOLOUR(int32_t& colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_MASKCOLOUR ")) return;
  colour = gs_store().mask_colour;
}
