#include "main/records/graphics_interim.h"

#include "dialogue/not_yet.h"
#include "dialogue/status.h"
#include "main/records/main_state.h"

namespace talvo::interim {

namespace {

graphics_interim_store& store() { return main_state().graphics; }

}  // namespace

void GS_INQLUTSTYLE(std::array<int32_t, 8>& style, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQLUTSTYLE ")) return;
  TVO_NOT_YET("GS_INQLUTSTYLE (graphics colour table)");
  style = store().lut_style;
}

void GS_SET_LUTSTYLE(const std::array<int32_t, 8>& style, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_LUTSTYLE ")) return;
  TVO_NOT_YET("GS_SET_LUTSTYLE (graphics colour table)");
  store().lut_style = style;
}

void GS_COLOURS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_COLOURS ")) return;
  TVO_NOT_YET("GS_COLOURS (graphics colour table)");
  ++store().colours_loaded;
}

void GS_SET_CURVESTYLE(int32_t curve, bool flag_1, bool flag_2, bool flag_3, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_CURVESTYLE ")) return;
  TVO_NOT_YET("GS_SET_CURVESTYLE (graphics curve styles)");
  if (curve < 1 || curve > 40) return status_fail(status, GS_BASE + 17, "Subroutine GS_SET_CURVESTYLE ");
  if (curve == 1) {
    store().curve_1_style = {flag_1, flag_2, flag_3};
    store().curve_1_set = true;
  }
}

void GS_SET_IMAGESCALE(int32_t mode, float minimum, float maximum, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_IMAGESCALE ")) return;
  TVO_NOT_YET("GS_SET_IMAGESCALE (graphics image scaling)");
  if (mode < 0 || mode > 4) return status_fail(status, GS_BASE + 17, "Subroutine GS_SET_IMAGESCALE ");
  if (mode == 1 && minimum > maximum) return status_fail(status, GS_BASE + 13, "Subroutine GS_SET_IMAGESCALE ");
  store().image_scale_mode = mode;
  store().image_scale_minimum = minimum;
  store().image_scale_maximum = maximum;
}

void GS_INQ_AUTODDR(bool& x_min, bool& y_min, bool& x_max, bool& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_AUTODDR ")) return;
  TVO_NOT_YET("GS_INQ_AUTODDR (graphics data region)");
  const auto& a = store().auto_ddr;
  x_min = a[0];
  y_min = a[1];
  x_max = a[2];
  y_max = a[3];
}

void GS_SET_AUTODDR(bool x_min, bool y_min, bool x_max, bool y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_AUTODDR ")) return;
  TVO_NOT_YET("GS_SET_AUTODDR (graphics data region)");
  store().auto_ddr = {x_min, y_min, x_max, y_max};
}

void GS_INQ_DDR(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_DDR ")) return;
  TVO_NOT_YET("GS_INQ_DDR (graphics data region)");
  const auto& r = store().ddr;
  x_min = r[0];
  y_min = r[1];
  x_max = r[2];
  y_max = r[3];
}

void GS_SET_DDR(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_DDR ")) return;
  TVO_NOT_YET("GS_SET_DDR (graphics data region)");
  store().ddr = {x_min, y_min, x_max, y_max};
}

void GS_INQ_DATALOGLIN(bool& x_linear, bool& y_linear, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_DATALOGLIN ")) return;
  TVO_NOT_YET("GS_INQ_DATALOGLIN (graphics data scaling)");
  x_linear = store().x_linear;
  y_linear = store().y_linear;
}

void GS_SET_DATALOGLIN(bool x_linear, bool y_linear, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_DATALOGLIN ")) return;
  TVO_NOT_YET("GS_SET_DATALOGLIN (graphics data scaling)");
  store().x_linear = x_linear;
  store().y_linear = y_linear;
}

void PG_SET_LOGZSCALING(bool logarithmic, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_SET_LOGZSCALING ")) return;
  TVO_NOT_YET("PG_SET_LOGZSCALING (image intensity scaling)");
  store().log_z_scaling = logarithmic;
}

}  // namespace talvo::interim
