// The styles of the curves 1 to 40 of one-dimensional graphs: what is drawn,
// markers, marker details, lines and error boxes, and the error-bar flags of
// all curves. Every routine with a curve number refuses a number outside 1
// to 40 with status 140017.
#pragma once

#include <cstdint>

void GS_INQ_MAXCURVES(int32_t& max_curves, int32_t& status);

void GS_DEF_CURVESTYLES(int32_t& status);
void GS_INQ_CURVESTYLE(int32_t curve, bool& draw_line, bool& draw_markers, bool& draw_errors, int32_t& status);
void GS_SET_CURVESTYLE(int32_t curve, bool draw_line, bool draw_markers, bool draw_errors, int32_t& status);

// Marker type 1 to 13, colour code (not below 0), size scale above 0.
void GS_DEF_CURVEMARKERS(int32_t& status);
void GS_INQ_CURVEMARKERS(int32_t curve, int32_t& type, int32_t& colour, float& size, int32_t& status);
void GS_SET_CURVEMARKERS(int32_t curve, int32_t type, int32_t colour, float size, int32_t& status);

// The marker line width is kept as a whole number (truncated toward zero).
void GS_DEF_CURVESOFTMARKERS(int32_t& status);
void GS_INQ_CURVESOFTMARKERS(int32_t curve, float& line_width, bool& fill, int32_t& fill_colour, int32_t& status);
void GS_SET_CURVESOFTMARKERS(int32_t curve, float line_width, bool fill, int32_t fill_colour, int32_t& status);

// Line type 1 to 4, colour code, width above 0, closed, interpolation 0 to 2.
void GS_DEF_CURVELINES(int32_t& status);
void GS_INQ_CURVELINES(int32_t curve, int32_t& type, int32_t& colour, float& width, bool& closed,
                       int32_t& interpolation, int32_t& status);
void GS_SET_CURVELINES(int32_t curve, int32_t type, int32_t colour, float width, bool closed,
                       int32_t interpolation, int32_t& status);

// Error-box type 0 to 2, line type 1 to 4, colour code, width above 0.
void GS_DEF_CURVEERRORS(int32_t& status);
void GS_INQ_CURVEERRORS(int32_t curve, int32_t& type, int32_t& line_type, int32_t& colour, float& width,
                        int32_t& status);
void GS_SET_CURVEERRORS(int32_t curve, int32_t type, int32_t line_type, int32_t colour, float width,
                        int32_t& status);

void GS_INQ_ERRORBARS(bool& x_errors, bool& y_errors, int32_t& status);
void GS_SET_ERRORBARS(bool x_errors, bool y_errors, int32_t& status);
