// The intensity (Z) scaling of images and of the Y range of graphs: the
// graphical "INTENSITY SCALING" menu and the typed "Z-SCALE" command. Both
// leave the scale in the graphics system and in the database keys
// Z_SCALING_MODE, Z_SCALING_MINIMUM, Z_SCALING_MAXIMUM and Z_SCALING_LOG.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// from_click: the menu starts with a range selection on the colour bar from
// the clicked page position (page_x, page_y).
void TVO_GUI_ZSCALE(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, bool from_click,
                    float page_x, float page_y, int32_t& status);

void TVO_ZSCALE(int32_t& status);

namespace talvo {

// Scaling modes.
inline constexpr int32_t ZSCALE_AUTOMATIC = 0;
inline constexpr int32_t ZSCALE_USER = 1;
inline constexpr int32_t ZSCALE_USER_MINIMUM = 2;
inline constexpr int32_t ZSCALE_USER_MAXIMUM = 3;
inline constexpr int32_t ZSCALE_WEAK_PEAKS = 4;

struct zscale_range {
  float minimum = 0.0f;
  float maximum = 0.0f;
};

// The range after "+ MAXIMUM", "- MAXIMUM", "+ MINIMUM" or "- MINIMUM"
// (an increase by a ninth of the range, a decrease by a tenth).
zscale_range stepped_range(std::string_view choice, zscale_range range);

// The part of the range between two page positions lo <= hi along a colour
// bar from b0 to b1, on a linear or logarithmic intensity scale.
zscale_range bar_selection(float lo, float hi, float b0, float b1, zscale_range range, bool logarithmic);

// Whether the page position lies on the colour bar drawn last.
bool on_drawn_colour_bar(float page_x, float page_y, int32_t& status);

// Stores the scale and the Y limits and automatic flags of the graph region
// that follow from the mode, and writes nothing to the database.
void store_zscale(int32_t mode, zscale_range range, int32_t& status);

// Writes the four database keys from the graphics system's scale.
void write_zscale_keys(int32_t& status);

}  // namespace talvo

namespace talvo {

// Whether images are scaled logarithmically: the low-level graphics' flag
// while they are open, the workbench's own otherwise; and its setting.
bool images_logarithmic();
void set_images_logarithmic(bool log_z, int32_t& status);

}  // namespace talvo
