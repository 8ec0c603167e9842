// Waiting for a menu choice: a click on a box of the menu box table, or,
// while an input macro runs or no window is open, a choice typed as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvo {
// Wait modes of a menu choice.
inline constexpr int32_t GS_WAIT_IGNORE_RESIZE = 0;
inline constexpr int32_t GS_WAIT = 1;
inline constexpr int32_t GS_WAIT_OFF_BOXES = 2;
inline constexpr int32_t GS_POLL = 10;
// Result types of a menu choice.
inline constexpr int32_t GS_TYPE_NOTHING = -1;
inline constexpr int32_t GS_TYPE_OFF_BOXES = 0;
inline constexpr int32_t GS_TYPE_CHOICE = 1;
inline constexpr int32_t GS_TYPE_REDRAW = 2;
}  // namespace talvo

// Waits for a choice among the boxes of the menu box table, whose texts are
// the items in the same order. Returns the result type, the chosen item's
// text (or a blank text) and the position of a click in world coordinates.
// A maximum below 1 gives 140001, a count outside 0..maximum 140005. A
// window that can no longer be read ends the wait with status 139999.
void GS_INP_MENUCHOICE(int32_t max_items, int32_t num_items, const std::vector<std::string>& items, int32_t mode,
                       int32_t& type, std::string& command, float& x, float& y, int32_t& status);

// As GS_INP_MENUCHOICE, for a question whose answer already holds a value
// (the yes/no question): an assignment read as the typed choice answers
// nothing and ends the wait with status 0x80000002 and type nothing, where
// GS_INP_MENUCHOICE asks again.
void gs_inp_answer_choice(int32_t max_items, int32_t num_items, const std::vector<std::string>& items, int32_t mode,
                          int32_t& type, std::string& command, float& x, float& y, int32_t& status);
