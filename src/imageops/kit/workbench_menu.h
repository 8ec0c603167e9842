// What the menus of the image workbench share: the kind of graphics drawn
// last, the layout of a menu chosen from the shape of the page, the wait for
// a choice, and the entry check of the record on display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/records.h"
#include "graphics/system/widgets/menu_loop.h"

namespace talvo {

// The kind of graphics drawn last ("masked_image", "image", "contour",
// "x/y graph", "3-d surface", "3-d lines" or "banner"), which a print
// draws again. At most this many characters are kept.
inline constexpr std::size_t PRINT_TYPE_LENGTH = 20;
void set_print_type(std::string& print_type, std::string_view kind);

// Fill orders of the menu layout.
inline constexpr int32_t FILL_ACROSS_ROWS = 0;
inline constexpr int32_t FILL_DOWN_COLUMNS = 1;

// The menu layout for the present page: on a page no wider than 1.2 times
// its height the given fill order and number of columns, on a wider page one
// column filled downwards; with the numbers of characters of the title and
// of the items.
void set_workbench_layout(int32_t narrow_fill, int32_t narrow_columns, int32_t title_characters,
                          int32_t item_characters, int32_t& status);

// One wait for a menu choice through the graphics system.
menu_input wait_for_choice(const std::vector<std::string>& items, int32_t mode, int32_t& status);

// Draws the current data, or the welcome lines in a prompt box when no data
// are defined; true when the data were drawn.
bool draw_data_or_welcome(const talvo::IMAGE_RECORD& data, const std::vector<std::string>& welcome,
                          int32_t& status);

// The display of a menu over the image itself: the data drawn, and
// "image" kept as the kind of graphics drawn last.
std::function<void(int32_t&)> image_display(const talvo::IMAGE_RECORD& data, std::string& print_type);

// Draws the menu items under the title lines (none when titles is empty).
void draw_workbench_menu(const std::vector<std::string>& titles, const std::vector<std::string>& items,
                         int32_t& status);

// How an interface lays out its menu (see set_workbench_layout): the fill
// order and number of columns on a narrow page, and the numbers of
// characters of the title and of the items; and whether the menu is drawn
// again whenever the display is.
struct interface_menu_layout {
  int32_t narrow_fill = FILL_ACROSS_ROWS;
  int32_t narrow_columns = 4;
  int32_t title_characters = 12;
  int32_t item_characters = 10;
  bool menu_with_display = false;
};

// The check of a record whose region is shown: allocated dimensions of at
// least 1 (110001, 110002) and a region whose last column and row lie in
// the array and not before its first (110005, 110006). True when good;
// otherwise the status is set and the position recorded.
bool displayed_record_checked(const IMAGE_RECORD& data, std::string_view position, int32_t& status);

}  // namespace talvo
