// The three-dimensional line plot: every row of an image's region of
// interest drawn as an intensity profile, each further row shifted half a
// pixel to the right and a little upwards, like a stack of cards seen from
// the front and slightly above; with hidden-line removal the parts of a row
// behind the rows in front of it are left out.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dialogue/records.h"
#include "graphics/system/three_d/horizon_3d.h"

namespace talvo {

// The points of row j of the region as the plot places them: each column
// at its centre shifted by the row's place in the stack, each value limited
// to zmin..zmax, measured from the origin and raised by the row's step. A
// plot drawn in units of `unit` values (gs_lines_3d_unit) takes zmin, zmax
// and the origin as values and its heights, worked out in double
// precision, in those units.
void gs_hidden_line_row(const IMAGE_RECORD& image, int32_t j, float zmin, float zmax, float ny,
                        std::vector<GS_PROFILE_POINT>& row, float origin = 0.0f, double unit = 1.0);
// The same for the nx values of a row from column x_start, k rows behind
// the front row.
void gs_profile_row(const float* values, int32_t nx, int32_t x_start, int32_t k, float zmin, float zmax, float ny,
                    std::vector<GS_PROFILE_POINT>& row, float origin = 0.0f, double unit = 1.0);

}  // namespace talvo

// The whole plot with frame, labels, the oblique row axis and the title.
void GS_3DLINES(bool hide, const talvo::IMAGE_RECORD& image, int32_t& status);

// The rows in the current data window, each drawn only where it rises above
// the upper horizon of the rows in front of it, their heights measured from
// the origin, in units of `unit` values (see gs_hidden_line_row). More
// columns than the capacity give 140009.
void GS_3DHIDELINES(const talvo::IMAGE_RECORD& image, float zmin, float zmax, float ny, float origin, double unit,
                    int32_t capacity, int32_t& status);

// An oblique linear axis from (x1, y1) to (x2, y2) (world coordinates) with
// the values value_start to value_end, ticks and numbers on either side as
// seen along the axis, and its label written along it beyond the numbers.
// The ticks are evenly spaced, wider apart where their numbers would crowd
// on the page. 140013: values that do not increase.
void GS_3DYAXIS(float x1, float y1, float x2, float y2, float value_start, float value_end, bool ticks_left,
                bool enumerate, bool numbers_left, std::string_view label, int32_t& status);
