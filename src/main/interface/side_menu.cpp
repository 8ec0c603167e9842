/*
 * Supplies the common parts of the small graphical interfaces: the picture behind the menu, the
 * menu's layout and a partly filled menu loop. side_menu_loop sets only the menu drawing and the
 * waiting mode, so the caller has to add its rows, display and click before running the loop.
 */
#include "main/interface/side_menu.h"

#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/graphs/plot_data.h"

namespace talvo {

void show_data_or_welcome(const IMAGE_RECORD& data, const std::vector<std::string>& welcome, int32_t& status) {
  if (data.defined)
    GS_MPLOT(data, status);
  else
    macro_graphics().GS_PPROMPT(welcome, status);
}

void draw_side_menu(const std::vector<std::string>& title, const std::vector<std::string>& items,
                    int32_t title_chars, int32_t item_chars, int32_t& status) {
  int32_t format = 0;
  float width = 1.0f;
  float height = 1.0f;
  macro_graphics().GS_INQ_WINDOWFORMAT(format, width, height, status);
  // A height of zero is tested first to avoid dividing by it, and gives one column. A page of 1.1
  // by 1.0 gets two columns, one of 1.5 by 1.0 gets one.
  if (height > 0.0f && width / height <= 1.2f)
    macro_graphics().GS_SET_MENULAYOUT(0, 2, title_chars, item_chars, status);
  else
    macro_graphics().GS_SET_MENULAYOUT(1, 1, title_chars, item_chars, status);
  macro_graphics().GS_FMENU(title, items, status);
}

menu_loop side_menu_loop(std::vector<std::string> title, int32_t title_chars, int32_t item_chars) {
  menu_loop loop;
  // The title is moved into the closure and the widths are copied, because the loop outlives this
  // call.
  loop.draw_menu = [title = std::move(title), title_chars, item_chars](const std::vector<std::string>& items,
                                                                       int32_t& status) {
    draw_side_menu(title, items, title_chars, item_chars, status);
  };
  loop.mode = GS_WAIT_OFF_BOXES;
  return loop;
}

bool side_menu_continues(int32_t& status) { return !interface_turn_ends(false, status); }

}  // namespace talvo
