// The texts around the data area of a graph and the annotation text block,
// placed from the drawn data region and page-unit gaps, so they keep their
// page size whatever the data range.
#pragma once

#include <cstdint>
#include <string_view>

// The title above the data area, the x label below it and the y label left
// of it, each in its text style; a blank text draws nothing. A height scale
// not above 0 writes "ERROR: GS_TITLE: char_height = " (GS_XLABEL,
// GS_YLABEL) with the value on the console and draws nothing; the status
// stays good.
void GS_TITLE(std::string_view title, int32_t& status);
void GS_XLABEL(std::string_view label, int32_t& status);
// Rotated to read upwards (orientation 1) or horizontal, ending at the gap
// left of the axis. Later texts are horizontal again.
void GS_YLABEL(std::string_view label, int32_t& status);

// The annotation text block from the page position of its style, line under
// line; a blank line keeps its place.
void GS_ATEXT(int32_t& status);

namespace talvo {

// How far from the frame the x label stands (its baseline below the frame)
// and the y label (its baseline left of the frame), in page units, when the
// numbers of the axis reach that far from the frame: the layout's gap, or
// further where the numbers need it. The label's height scale is that of
// its style.
float gs_x_label_offset(float numbers_reach, std::string_view label, float height_scale, int32_t& status);
float gs_y_label_offset(float numbers_reach, float height_scale, int32_t& status);
// The cell of a label of that height scale at its largest (page units).
float gs_label_cell(std::string_view label, float height_scale, int32_t& status);

}  // namespace talvo
