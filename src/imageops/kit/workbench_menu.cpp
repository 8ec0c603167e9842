/*
 * Carries the choices and checks that several menus would otherwise repeat, passing the real work
 * to the graphics system through the caller's status. The page shape decides the menu layout, the
 * items are drawn under their titles, and a wait returns a cleaned command. The record check looks
 * at the stored dimensions, region and arrays before a caller indexes them.
 */
#include "imageops/kit/workbench_menu.h"


#include "dialogue/status.h"
#include "dialogue/console/messages.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/widgets/window_format.h"

namespace talvo {

void set_print_type(std::string& print_type, std::string_view kind) {
  print_type.assign(kind.substr(0, PRINT_TYPE_LENGTH));
}

void set_workbench_layout(int32_t narrow_fill, int32_t narrow_columns, int32_t title_characters,
                          int32_t item_characters, int32_t& status) {
  int32_t format = 0;
  float width = 1.0f;
  float height = 1.0f;
  GS_INQ_WINDOWFORMAT(format, width, height, status);
  // The height test keeps the division from a zero height. A page 1.5 wide and 1.0 high counts as
  // wide; the starting 1.0 by 1.0 gives a ratio of 1 and so the narrow layout.
  const bool wide = height > 0.0f && width / height > 1.2f;
  if (wide) {
    GS_SET_MENULAYOUT(FILL_DOWN_COLUMNS, 1, title_characters, item_characters, status);
  } else {
    GS_SET_MENULAYOUT(narrow_fill, narrow_columns, title_characters, item_characters, status);
  }
}

menu_input wait_for_choice(const std::vector<std::string>& items, int32_t mode, int32_t& status) {
  menu_input in;
  const auto n = static_cast<int32_t>(items.size());
  GS_INP_MENUCHOICE(n, n, items, mode, in.type, in.command, in.x, in.y, status);
  in.command = std::string(trim_blanks(in.command));
  // A blank choice becomes a word of its own, so callers comparing commands never meet an empty
  // one.
  if (in.command.empty()) in.command = "null";
  return in;
}

bool draw_data_or_welcome(const talvo::IMAGE_RECORD& data, const std::vector<std::string>& welcome,
                          int32_t& status) {
  if (data.defined) {
    GS_MPLOT(data, status);
    return true;
  }
  const auto lines = static_cast<int32_t>(welcome.size());
  GS_PPROMPT(lines, lines, welcome, status);
  return false;
}

std::function<void(int32_t&)> image_display(const IMAGE_RECORD& data, std::string& print_type) {
  // Both arguments are captured by reference, so the record and the string must outlive the
  // returned function.
  return [&data, &print_type](int32_t& status) {
    GS_MPLOT(data, status);
    set_print_type(print_type, "image");
  };
}

void draw_workbench_menu(const std::vector<std::string>& titles, const std::vector<std::string>& items,
                         int32_t& status) {
  const auto num_titles = static_cast<int32_t>(titles.size());
  const auto num_items = static_cast<int32_t>(items.size());
  // With no titles a placeholder keeps the list from being empty, while the count passed on stays
  // 0.
  const std::vector<std::string> shown_titles = titles.empty() ? std::vector<std::string>{"not used"} : titles;
  GS_FMENU(1 > num_titles ? 1 : num_titles, num_titles, shown_titles, num_items, num_items, items, status);
}

bool displayed_record_checked(const IMAGE_RECORD& data, std::string_view position, int32_t& status) {
  int32_t code = 0;
  // The dimensions are tested first because the later casts to an unsigned size would turn a
  // negative one into a huge number. The first failing test decides the code, and an axis shorter
  // than its dimension shares the code of a bad region.
  if (data.dim.x < 1) {
    code = 1;
  } else if (data.dim.y < 1) {
    code = 2;
  } else if (data.roi.x_end > data.dim.x || data.roi.x_end < data.roi.x_start || data.roi.x_start < 1 ||
             data.XAXIS.size() < static_cast<std::size_t>(data.dim.x)) {
    code = 5;
  } else if (data.roi.y_end > data.dim.y || data.roi.y_end < data.roi.y_start || data.roi.y_start < 1 ||
             data.YAXIS.size() < static_cast<std::size_t>(data.dim.y)) {
    code = 6;
  } else if (data.data.size() < static_cast<std::size_t>(data.dim.x) * static_cast<std::size_t>(data.dim.y)) {
    code = 1;
  }
  if (code == 0) return true;
  status_fail(status, TVO_BASE + code, position);
  return false;
}

}  // namespace talvo
