#include "main/interface/graphics_interims.h"

#include "dialogue/not_yet.h"
#include "dialogue/status.h"

namespace talvo::interim {

void GS_OPEN_GRAPHICS(bool, int32_t, int32_t, int32_t, int32_t, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_OPEN_GRAPHICS ")) return;
  TVO_NOT_YET("The graphics window (GS_OPEN_GRAPHICS, graphics system)");
  status_fail(status, PG_BASE + 2001, "Subroutine GS_OPEN_GRAPHICS ");
}

void GS_CLOSE_GRAPHICS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_CLOSE_GRAPHICS ")) return;
  TVO_NOT_YET("GS_CLOSE_GRAPHICS (graphics system)");
}

void GS_SET_GPP(float, float, float, float, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_GPP ")) return;
  TVO_NOT_YET("GS_SET_GPP (graphics system)");
}

void GS_SET_IDR(float, float, float, float, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_IDR ")) return;
  TVO_NOT_YET("GS_SET_IDR (graphics system)");
}

void GS_INQ_DDDR(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_DDDR ")) return;
  TVO_NOT_YET("GS_INQ_DDDR (graphics system)");
  x_min = 0.0f;
  y_min = 0.0f;
  x_max = 1.0f;
  y_max = 1.0f;
}

void GS_INQ_GPP(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_GPP ")) return;
  TVO_NOT_YET("GS_INQ_GPP (graphics system)");
  x_min = 0.0f;
  y_min = 0.0f;
  x_max = 1.0f;
  y_max = 1.0f;
}

void GS_FORM_SIZES(int32_t& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_FORM ")) return;
  TVO_NOT_YET("The \"DIMENSIONS OF PROGRAM ARRAYS\" form (GS_FORM, graphics system)");
  return_code = 0;
}

void TVO_DRAW_BANNER(std::string_view, bool, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_DRAW_BANNER ")) return;
  TVO_NOT_YET("The banner page (TVO_DRAW_BANNER, image display)");
}

void GS_MESSAGE(const std::vector<std::string>&, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_MESSAGE ")) return;
  TVO_NOT_YET("The message box (GS_MESSAGE, graphics system)");
}

}  // namespace talvo::interim
