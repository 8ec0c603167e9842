// Lines of text fitted into a rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes num_lines texts into the rectangle (world coordinates), left
// aligned from the top, with a text height fitted to the rectangle. A
// maximum below 1 gives 140001, a count outside 0..maximum 140005, x_min
// above x_max 140013, y_min above y_max 140014. The line and fill styles
// and the text height set here stay in force; a rectangle without width
// gives no room for text and nothing is written.
void GS_TEXT(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, float x_min,
             float y_min, float x_max, float y_max, int32_t& status);

namespace talvo {
// The width factor of a text height for the current text font and the
// reference text width, by the table of fitted texts. Fonts other than 2
// take the factors of font 1, so no text ends up with no height.
float gs_text_width_factor(int32_t font, float reference_width);

// The text height, at most the one given, at which the widest of the first
// count texts fits in the width as the active workstation draws it with the
// current text font: a size class of the window's font can draw wider than
// the height asks, so the texts are measured and the height lowered until
// they fit. The height found is set as the current text height.
float gs_fitted_text_height(int32_t count, const std::vector<std::string>& texts, float height, float width,
                            int32_t& status);
}  // namespace talvo
