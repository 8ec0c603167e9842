// What the small graphical interfaces (set-up, test) share: the current
// data drawn behind the menu, or a welcome when there are none, and the
// menu laid out for the page's shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "graphics/system/widgets/menu_loop.h"

namespace talvo {

// The data when they are defined, otherwise the welcome lines in a prompt
// box.
void show_data_or_welcome(const IMAGE_RECORD& data, const std::vector<std::string>& welcome, int32_t& status);

// The menu in two columns filled across the rows on a page at most 1.2
// times as wide as high, else in one column filled downwards.
void draw_side_menu(const std::vector<std::string>& title, const std::vector<std::string>& items,
                    int32_t title_chars, int32_t item_chars, int32_t& status);

// The menu loop of such an interface: its menu drawn as above under the
// title lines, and a click off the boxes waited for too; the rows, the
// display and the click are the caller's.
menu_loop side_menu_loop(std::vector<std::string> title, int32_t title_chars, int32_t item_chars);

// After a command: a user escape is reset and the interface goes on (unless
// the input has ended, which counts as leaving); any other bad status ends
// it. True when the interface goes on.
bool side_menu_continues(int32_t& status);

}  // namespace talvo
