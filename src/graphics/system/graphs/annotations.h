// Annotation labels and arrows of graphs, with their styles: 40 of each, and
// the number in use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Label 1 to 40 (inquiry: else 140005, the count still returned). The
// setter stores the count (0 to 40, else 140017) and the label's flag,
// position and text; a label number outside 1 to 40 is refused with 140017.
void GS_DEF_ALABELS(int32_t& status);
void GS_INQ_ALABEL(int32_t label, bool& data_coordinates, float& x, float& y, std::string& text,
                   int32_t& num_labels, int32_t& status);
void GS_SET_ALABEL(int32_t label, bool data_coordinates, float x, float y, std::string_view text,
                   int32_t num_labels, int32_t& status);

// Font, colour (not below 0), height scale, width scale, spacing, angle
// (radians) of label 1 to 40 (else 140017). The default routine sets the
// styles of all 40 labels.
void GS_DEF_ATEXTSTYLE(int32_t& status);
void GS_INQ_ALABELSTYLE(int32_t label, int32_t& font, int32_t& colour, float& height, float& width,
                        float& spacing, float& angle, int32_t& status);
void GS_SET_ALABELSTYLE(int32_t label, int32_t font, int32_t colour, float height, float width, float spacing,
                        float angle, int32_t& status);

// Arrow 1 to 40: data-coordinates flag, head and tail. The inquiry refuses
// numbers below 0 or above 40 (140017) and returns only the count for arrow
// 0; the setter stores the count (0 to 40, else 140017) and refuses an
// arrow number outside 1 to 40 (140017).
void GS_DEF_ARROWS(int32_t& status);
void GS_INQ_ARROW(int32_t arrow, bool& data_coordinates, float& head_x, float& head_y, float& tail_x,
                  float& tail_y, int32_t& num_arrows, int32_t& status);
void GS_SET_ARROW(int32_t arrow, bool data_coordinates, float head_x, float head_y, float tail_x, float tail_y,
                  int32_t num_arrows, int32_t& status);

// Line type (1 to 4), width scale (above 0), line colour (not below 0), head
// style, head length and width scales, head fill colour of arrow 1 to 40.
void GS_DEF_ARROWSTYLES(int32_t& status);
void GS_INQ_ARROWSTYLE(int32_t arrow, int32_t& line_type, float& width, int32_t& line_colour,
                       int32_t& head_style, float& head_length, float& head_width, int32_t& fill_colour,
                       int32_t& status);
void GS_SET_ARROWSTYLE(int32_t arrow, int32_t line_type, float width, int32_t line_colour, int32_t head_style,
                       float head_length, float head_width, int32_t fill_colour, int32_t& status);
