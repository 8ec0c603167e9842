// Widths of texts as the PostScript file draws them: font 1 is Times-Roman,
// font 2 Courier, at the size of the last text height set.
#pragma once

#include <cstdint>
#include <string_view>

namespace talvo {

// The width in page units of the text in the PostScript font of that number
// at the file's current text size.
float ps_text_width(std::string_view text, int32_t font);
// The same at the size a text of that page height is printed in.
float ps_text_width_at(std::string_view text, int32_t font, float page_height);

}  // namespace talvo
