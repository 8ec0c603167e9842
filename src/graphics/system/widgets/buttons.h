// Bevelled buttons, and finding the box of the menu box table under a
// position.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/system/attributes/attribute_store.h"

// A bevelled button in the current line and fill styles (world
// coordinates): depth above 0 raised, else pressed. x_min not below x_max
// gives 140013, else y_min not below y_max 140014.
void GS_BUTTON(const talvo::GS_REGION& rectangle, float depth, int32_t& status);
// The button with the text in the current text style at the centre of its
// face, so the text moves by half the depth when the button is pressed.
void GS_STRINGBUTTON(const talvo::GS_REGION& rectangle, float depth, std::string_view text, int32_t& status);
// in_region: the position (world coordinates, turned into page
// coordinates) lies inside or on the table's region; box: the first box of
// the table that holds it, edges included, else 0.
void GS_CAL_MENUCHOICE(float x, float y, bool& in_region, int32_t& box, int32_t& status);
