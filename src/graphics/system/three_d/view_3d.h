// Settings of three-dimensional plots: the view, the surface style, the
// images on the surface and the axes.
#pragma once

#include <array>
#include <cstdint>

// Offset x, y, z added before projection, longitude and elevation of the
// viewer (radians), viewing distance, projection window x_min, y_min, x_max,
// y_max, height scale. The setter also stores cos a, -sin a, cos e, sin e,
// cos a cos e, -sin a cos e, cos a sin e, -sin a sin e.
void GS_DEF_3DVIEW(int32_t& status);
void GS_INQ_3DVIEW(std::array<float, 11>& view, int32_t& status);
void GS_SET_3DVIEW(const std::array<float, 11>& view, int32_t& status);

// Lines flag, line colour, line width scale, fill flag, the flag the surface
// drawing takes with the fill flag, fill colour.
void GS_INQ_3DSTYLE(bool& lines, int32_t& line_colour, float& line_width, bool& fill, bool& fill_extra,
                    int32_t& fill_colour, int32_t& status);
void GS_SET_3DSTYLE(bool lines, int32_t line_colour, float line_width, bool fill, bool fill_extra,
                    int32_t fill_colour, int32_t& status);

void GS_INQ_3DSIMAGE(bool& low_image, bool& top_image, int32_t& status);
void GS_SET_3DSIMAGE(bool low_image, bool top_image, int32_t& status);

void GS_INQ_3DAXES(bool& axis_1, bool& axis_2, bool& axis_3, int32_t& status);
void GS_SET_3DAXES(bool axis_1, bool axis_2, bool axis_3, int32_t& status);
