// The texts around a graph: the layout gaps, the title and axis-label
// styles, the key with its style and labels, and the annotation text block
// with its style.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"

// Gaps: y numbers to axis, x numbers to axis, y label to axis, x label to
// axis, title to axis.
void GS_INQ_GRAPHLAYOUT(float& y_numbers, float& x_numbers, float& y_label, float& x_label, float& title,
                        int32_t& status);
void GS_SET_GRAPHLAYOUT(float y_numbers, float x_numbers, float y_label, float x_label, float title,
                        int32_t& status);

// Text styles: draw flag, font, colour, height scale, width scale, spacing;
// the scales must be above 0 (else 140021).
void GS_INQ_TITLESTYLE(bool& draw, int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                       int32_t& status);
void GS_SET_TITLESTYLE(bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
                       int32_t& status);
void GS_INQ_XLABELSTYLE(bool& draw, int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                        int32_t& status);
void GS_SET_XLABELSTYLE(bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
                        int32_t& status);
void GS_INQ_YLABELSTYLE(bool& draw, int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                        int32_t& status);
void GS_SET_YLABELSTYLE(bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
                        int32_t& status);
// The style of the title, the x label or the y label in one record: not
// drawn, font 1, colour 1, scales 1 and no spacing when status is bad on
// entry.
enum class GS_TEXT_KIND { title, x_label, y_label };
talvo::GS_TEXT_STYLE gs_text_style(GS_TEXT_KIND kind, int32_t& status);

// 1 rotated to vertical, 2 horizontal.
void GS_INQ_YLABELORIENTATION(int32_t& orientation, int32_t& status);
void GS_SET_YLABELORIENTATION(int32_t orientation, int32_t& status);

// The key: draw flag, page region (x_min < x_max, 140013; y_min < y_max,
// 140014), frame flag.
void GS_INQ_KEY(bool& draw, float& x_min, float& y_min, float& x_max, float& y_max, bool& frame, int32_t& status);
void GS_SET_KEY(bool draw, float x_min, float y_min, float x_max, float y_max, bool frame, int32_t& status);

// Font, colour, height scale, width scale, spacing, frame line type, frame
// width scale, frame colour; scales above 0 (140021).
void GS_INQ_KEYSTYLE(int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                     int32_t& frame_line_type, float& frame_width, int32_t& frame_colour, int32_t& status);
void GS_SET_KEYSTYLE(int32_t font, int32_t colour, float height, float width, float spacing,
                     int32_t frame_line_type, float frame_width, int32_t frame_colour, int32_t& status);

// "Curve " and the curve number in three characters, for each curve.
void GS_DEF_KEYLABELS(int32_t& status);
// Curve 1 to 40, else 140017.
void GS_INQ_KEYLABEL(int32_t curve, std::string& label, int32_t& status);

// The annotation text block: no lines by default. The inquiry returns the
// line count and the first min(max_lines, count) lines; max_lines below 1
// gives 140001.
void GS_DEF_ATEXT(int32_t& status);
void GS_INQ_ATEXT(int32_t max_lines, int32_t& num_lines, std::vector<std::string>& lines, int32_t& status);

// Draw flag, x and y of the first line, font, colour, height scale, width
// scale, spacing, line spacing; scales above 0 (140021).
void GS_INQ_ATEXTSTYLE(bool& draw, float& x, float& y, int32_t& font, int32_t& colour, float& height,
                       float& width, float& spacing, float& line_spacing, int32_t& status);
void GS_SET_ATEXTSTYLE(bool draw, float x, float y, int32_t font, int32_t colour, float height, float width,
                       float spacing, float line_spacing, int32_t& status);
