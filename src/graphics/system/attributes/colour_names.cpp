/*
 * Translates between colour names and codes, and asks the user for a colour by typed answer or by
 * a menu on the page. Both ways of asking offer the same word list and pass the reply to
 * GS_GIVE_COLOUR, which alone turns a name into a code. A code changes only when a name is
 * matched, so callers keep their old colour otherwise.
 */
#include "graphics/system/attributes/colour_names.h"

#include <algorithm>
#include <vector>

#include "dialogue/console/menus.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/page_regions.h"

using namespace talvo;

namespace {

// The colour menus list the names in this order, each a 10-character field.
const std::vector<std::string>& menu_words() {
  // Each word, once trimmed, must equal a name in the colour definitions or it can be picked but
  // never matched. The menu calls below pass the count 15 as a literal, so it must change with
  // this list.
  static const std::vector<std::string> words{"BLACK     ", "BLUE      ", "BROWN     ", "CYAN      ",
                                              "GREEN     ", "GREY      ", "MAGENTA   ", "ORANGE    ",
                                              "RED       ", "VIOLET    ", "WHITE     ", "YELLOW    ",
                                              "(0 INDEX) ", "(1 INDEX) ", "INVERSE   "};
  return words;
}

// Makes names comparable: "red  " becomes "RED". Only trailing blanks go, so a leading blank
// prevents a match, and text past 132 characters is cut first.
std::string upper_trimmed(std::string_view text) {
  std::string out(text.substr(0, std::min<std::size_t>(text.size(), 132)));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

// The name must be in the menu list and also in the definitions, because the two are ordered
// differently: "blue" is the second menu word but gives code 5. A blank name matches nothing.
void GS_GIVE_COLOUR(std::string_view name, bool& found, int32_t& code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_GIVE_COLOUR ")) return;
  const std::string wanted = upper_trimmed(name);
  for (const std::string& word : menu_words()) {
    if (upper_trimmed(word) != wanted) continue;
    for (int32_t c = 1; c <= GS_NUM_COLOURS; ++c) {
      if (upper_trimmed(gs_colour_name(c)) == wanted) {
        found = true;
        code = c;
        return;
      }
    }
  }
  found = false;
}

void GS_GIVE_COLOURNAME(int32_t code, bool& found, std::string& name, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_GIVE_COLOURNAME ")) return;
  found = code >= 1 && code <= GS_NUM_COLOURS;
  if (found) name = gs_colour_name(code);
}

void GS_INP_COLOUR(std::string_view prompt, bool with_default, int32_t& code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_COLOUR ")) return;
  // A reference into the store, so the last accepted answer outlives the call.
  std::string& answer = gs_store().colour_answer;
  if (with_default) {
    bool found = false;
    // For a code outside 1 to 15 the answer is left alone, and the previous one is offered as the
    // default.
    GS_GIVE_COLOURNAME(code, found, answer, status);
  } else {
    answer = std::string(10, ' ');
  }
  const std::vector<std::string> help{"Enter one of the following available colours:",
                                      "BLACK BLUE BROWN CYAN GREEN GREY MAGENTA ORANGE RED VIOLET WHITE YELLOW",
                                      "(0 INDEX) (1 INDEX)"};
  // The menu works on a copy, so a failed dialogue does not overwrite the stored answer.
  std::string value = answer;
  IO_MENU(with_default, prompt, 3, help, 1, {"Enter one of the given colours"}, 15, 15, menu_words(), value,
          status);
  if (status != STATUS_GOOD) return;
  answer = value.substr(0, 10);
  bool found = false;
  GS_GIVE_COLOUR(value, found, code, status);
}

void GS_GUI_COLOUR(std::string_view title, bool, int32_t& code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_GUI_COLOUR ")) return;
  // The caller's form is still on the page: its boxes come back afterwards.
  const GS_MENU_BOXES saved = gs_store().menu_boxes;
  GS_SET_MENULAYOUT(0, 5, 12, 8, status);
  // The menu is drawn only with an open window, but the choice is asked for either way.
  if (PG_INQ_OPEN(status)) {
    GS_REGION gui{};
    GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
    GS_MENU(1, 1, {std::string(title)}, 15, 15, menu_words(), gui, status);
  }
  int32_t type = GS_TYPE_NOTHING;
  std::string command;
  float x = 0.0f;
  float y = 0.0f;
  GS_INP_MENUCHOICE(15, 15, menu_words(), GS_WAIT_IGNORE_RESIZE, type, command, x, y, status);
  // If the input ends in anything but a choice, code keeps the caller's value.
  if (status == STATUS_GOOD && type == GS_TYPE_CHOICE) {
    bool found = false;
    GS_GIVE_COLOUR(command, found, code, status);
  }
  // Reached on every path after the copy was taken; an early return added above would leave this
  // menu's boxes in the store.
  gs_store().menu_boxes = saved;
}
