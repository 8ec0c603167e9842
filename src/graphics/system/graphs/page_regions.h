// The page regions (menu, message, graphical-interface region, graph page
// position and its drawn copy) and the data regions of graphs and images:
// their inquiries, checking setters and the defaults that follow the shape
// of the page.
#pragma once

#include <cstdint>

// Defaults from the page extent of the graphics window.
void GS_DEF_MENUREGION(int32_t& status);
void GS_DEF_MESSAGE(int32_t& status);
void GS_DEF_GUIREGION(int32_t& status);
// Sets the graph page position and its drawn copy.
void GS_DEF_GPP(int32_t& status);

namespace talvo {
// The four defaults above: the page regions laid out for the window's
// present page extent.
void gs_lay_out_page_regions(int32_t& status);
// The page regions laid out again when the window's page extent is no
// longer the one they were laid out for (the window was reshaped); else
// they are kept as they were set. The inquiries of the regions call it, so
// that every drawing takes the layout of the window's present shape.
void gs_follow_page_shape(int32_t& status);
}  // namespace talvo

// The page regions: the setters need x_min < x_max (else 140013) and
// y_min < y_max (else 140014).
void GS_INQ_GUIREGION(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void GS_SET_GUIREGION(float x_min, float y_min, float x_max, float y_max, int32_t& status);
void GS_INQ_MESSAGE(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void GS_SET_MESSAGE(float x_min, float y_min, float x_max, float y_max, int32_t& status);
void GS_INQ_MENUREGION(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void GS_SET_MENUREGION(float x_min, float y_min, float x_max, float y_max, int32_t& status);
// Stores the graph page position and hands it on to GS_SET_DGPP.
void GS_INQ_GPP(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void GS_SET_GPP(float x_min, float y_min, float x_max, float y_max, int32_t& status);
// The drawn graph page position changes only while the low-level graphics
// are open.
void GS_INQ_DGPP(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void GS_SET_DGPP(float x_min, float y_min, float x_max, float y_max, int32_t& status);

// The colour scale bar drawn last; checked (minimum not above maximum) only
// when drawn is true.
void GS_INQ_DLUTPC(bool& drawn, float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void GS_SET_DLUTPC(bool drawn, float x_min, float y_min, float x_max, float y_max, int32_t& status);

// Data regions: the setters need minimum not above maximum (140013, 140014).
void GS_INQ_DDR(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void GS_SET_DDR(float x_min, float y_min, float x_max, float y_max, int32_t& status);
void GS_INQ_AUTODDR(bool& x_min, bool& y_min, bool& x_max, bool& y_max, int32_t& status);
void GS_SET_AUTODDR(bool x_min, bool y_min, bool x_max, bool y_max, int32_t& status);
void GS_INQ_DDDR(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
// Setting the displayed data region sets its y unit back to 1 (see
// data_unit.h).
void GS_SET_DDDR(float x_min, float y_min, float x_max, float y_max, int32_t& status);
void GS_INQ_IDR(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void GS_SET_IDR(float x_min, float y_min, float x_max, float y_max, int32_t& status);
