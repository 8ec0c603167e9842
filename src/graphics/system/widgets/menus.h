// Drawing a menu: title lines over a grid of labelled buttons, recorded in
// the menu box table so that a click can be looked up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"

// Draws the menu into the page region with the menu layout and style of
// the attribute store. A maximum below 1 gives 140001, a count outside
// 0..maximum 140005, more than 10 title lines or 100 items 140009, a bad
// region 140013 or 140014; nothing is drawn or stored after an error.
void GS_MENU(int32_t max_titles, int32_t num_titles, const std::vector<std::string>& titles, int32_t max_items,
             int32_t num_items, const std::vector<std::string>& items, const talvo::GS_REGION& region,
             int32_t& status);
// GS_MENU into the menu region of the attribute store; nothing while the
// low-level graphics are closed.
void GS_FMENU(int32_t max_titles, int32_t num_titles, const std::vector<std::string>& titles, int32_t max_items,
              int32_t num_items, const std::vector<std::string>& items, int32_t& status);
