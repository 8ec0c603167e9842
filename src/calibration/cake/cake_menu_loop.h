// What the two cake menus (about a beam centre, and over a KR19 polar
// image) share: the loop that waits for a choice and redraws, the choices
// that act alike in both, the menu layout and the region's keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration_state.h"
#include "imageops/kit/kit_rows.h"

namespace talvo {

struct cake_menu_view {
  // The items in menu order and the lines "?" shows.
  std::vector<std::string> items;
  std::vector<std::string> help;
  // Draws the region's outline over the image on display.
  std::function<void(int32_t& status)> draw_outline;
  // The menu's own rows, which take the place of shared ones of the same
  // item. The flag says whether the outline is shown over the image; a row
  // that ends the menu at once, its keys unwritten, stops the turn.
  std::function<std::vector<kit_row>(bool& outline)> own_rows;
};

// The menu loop after the first drawing, until "EXIT" or a bad status
// other than a user escape (which is reset and draws nothing again; at the
// end of the input it is taken as "EXIT"). Shared rows: "?", "HELP",
// "EXCHANGE" (the outline flag inverted), "FULL", "UN-ZOOM", "ZOOM IN",
// "Z-SCALING", "MASK" and "ASPECT RATIO", and clicks off the boxes read
// out. Without the graphical flag the window is left with "CONTROL
// RETURNED TO TERMINAL WINDOW". False when a row stopped the menu.
bool cake_menu_loop(bool graphical, bool outline, const cake_menu_view& view, int32_t& status);

// The whole of a cake menu. The current data are checked (a failure sets
// the status at the position and writes the region's keys) and drawn. On
// the first entry the region's keys are read and input_region asks the
// region (an escape there leaves quietly, the entry still first); on a
// later one the outline is drawn over a region of more than one pixel each
// way. Then the menu and its loop; the region's keys are written at the
// end unless the menu was abandoned.
void cake_menu_run(bool graphical, std::string_view position, CAKE_REGION& region, bool& first_entry,
                   const std::function<void(int32_t& status)>& input_region, const cake_menu_view& view,
                   int32_t& status);

// One point asked with the coordinate input (maximum one). count_on_entry
// 0 makes the prompt box active: a click there gives no point; 1 asks for
// a point.
struct cake_point {
  bool given = false;
  float x = 0.0f;
  float y = 0.0f;
};
cake_point cake_ask_point(IMAGE_RECORD& data, std::string_view prompt, const std::vector<std::string>& info,
                          int32_t count_on_entry, int32_t& status);

// The menu in the cake layout (down columns, 12 and 12 characters).
void cake_draw_menu(const std::vector<std::string>& items, int32_t columns, int32_t& status);

// Columns of the first drawing of the menu: 1 in a landscape window, else 4.
int32_t cake_first_menu_columns(int32_t& status);

// The keys CAKE_START_AZIMUTH, CAKE_END_AZIMUTH, CAKE_INNER_LIMIT and
// CAKE_OUTER_LIMIT; a missing key leaves its value.
void cake_read_keys(CAKE_REGION& region, int32_t& status);
void cake_write_keys(const CAKE_REGION& region, int32_t& status);

// Clipping to the data region of the image on display, and the outline
// style (solid, width 1, colour 15).
void cake_clip_to_display(int32_t& status);
void cake_outline_style(int32_t& status);

}  // namespace talvo
