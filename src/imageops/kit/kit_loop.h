// The menu loop of the image interfaces: the interface's own rows and the
// shared ones on the one menu loop, drawn by the graphics system itself,
// with the records read afresh after every wait, the data checks of the
// rows and the read-out of a click.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imageops/kit/kit_rows.h"
#include "imageops/kit/workbench_menu.h"

namespace talvo {

struct kit_interface {
  // Title lines over the menu (none when empty), its layout and the input
  // mode of the wait.
  std::vector<std::string> titles;
  interface_menu_layout layout;
  int32_t mode = 2;
  // The rows of the menu at this turn, in menu order.
  std::function<std::vector<kit_row>()> rows;
  // The lines "?" shows, where they are not the rows' help lines in menu
  // order.
  std::function<std::vector<std::string>()> help;
  // Draws the display under the menu.
  std::function<void(int32_t&)> draw_display;
  // Draws the menu of the items where the layout above does not.
  std::function<void(const std::vector<std::string>&, int32_t&)> draw_menu;
  // A click off the menu boxes. Without one, a click on defined data is
  // read out (on any data when read_out_without_data is set), and one on a
  // display without data is ignored; after that nothing is drawn again
  // when quiet_click_without_data is set.
  std::function<void(kit_turn&, int32_t&)> click;
  bool read_out_without_data = false;
  bool quiet_click_without_data = false;
  // After a refusal for want of data the display is drawn again where the
  // row asks it; never when this is false.
  bool display_after_refusal = true;
  // Answers the input first where it returns true (an input the menu
  // treats in its own way).
  std::function<bool(menu_turn&, int32_t&)> before;
  // Whether the loop ends after a turn, from whether a row left; without
  // one, interface_turn_ends.
  std::function<bool(bool, int32_t&)> turn_ends;
  // Where given, set on the loop's end to whether the page left shown is
  // the loop's own display and menu (see menu_loop).
  bool* own_page_left = nullptr;
};

// Draws the menu of the items in the layout given, with the title lines,
// as the menu loop of an interface draws it.
void draw_interface_menu(const interface_menu_layout& layout, const std::vector<std::string>& titles,
                         const std::vector<std::string>& items, int32_t& status);

// The action of a row on a turn of a menu loop of the caller's own, on the
// records of the context as they are now, without the data check and the
// redraw of the row; whether the row leaves or stops is handed back.
void run_kit_action(const kit_row& row, kit_context& context, menu_turn& turn, int32_t& status);

// The hooks of the sub-menus: an input that is neither a click nor a
// choice draws everything again, and a turn ends on leaving or on a bad
// status other than a user escape, which is reset to good.
bool sub_menu_other_input(menu_turn& turn, int32_t& status);
bool sub_menu_turn_ends(bool leave, int32_t& status);
// For the sub-menus that answer only choices: any input but a choice or a
// resize draws nothing again; and the end of a turn of those that hand a
// user escape back to their caller: on leaving or on any bad status.
bool sub_menu_choices_only(menu_turn& turn, int32_t& status);
bool sub_menu_ends_with_escape(bool leave, int32_t& status);

// The drawing of a display that a sub-menu opens over as it is: draw from
// the second turn on.
std::function<void(int32_t&)> from_second_turn(std::function<void(int32_t&)> draw);

// Runs the menu loop of the interface until it ends.
void run_kit_loop(const kit_interface& ui, kit_context& context, int32_t& status);

}  // namespace talvo
