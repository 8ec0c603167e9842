// The one menu loop of the graphical interfaces: a table of rows (item,
// help line, action, what is drawn again), shown and answered turn by turn
// until a row leaves or the status goes bad. By default the menu, the wait
// and the help box go through the macro graphics binding.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

// One wait for a menu choice: the input type, the chosen item without its
// trailing blanks ("null" when the wait ended without a choice) and the
// position of a click in world coordinates.
struct menu_input {
  int32_t type = -1;
  std::string command = "null";
  float x = 0.0f;
  float y = 0.0f;
};

// The inputs every menu loop answers alike before it looks at the choice:
// a bad status (left to the end of the turn), a resized or exposed window
// (type 2: everything drawn again), no input (type -2) and a wait that
// ended with neither a click nor a choice ("null"), after which nothing is
// drawn again. True when the input was one of these; a click off the boxes
// (type 0) and the choices are left to the menu.
bool menu_input_answered(const menu_input& in, bool& redraw_display, bool& redraw_menu, int32_t status);

// The end of a turn of an interface that takes the end of its input as
// "EXIT": a user escape is reset to good, and so is a missing answer once
// the input has ended, which also leaves. True when the loop is to end: on
// leaving or on any other bad status.
bool interface_turn_ends(bool leave, int32_t& status);

// What is drawn again at the next turn after a choice has been answered.
enum class menu_redraw {
  everything,  // the display and the menu
  menu_only,   // the menu over the display left as it is
  nothing,     // neither
};

// One answer to an input: the input, the help lines of the menu as shown,
// and what the loop does next.
struct menu_turn {
  const menu_input& in;
  const std::vector<std::string>& help;
  bool& redraw_display;
  bool& redraw_menu;
  // The loop ends after this turn as on a bad status; stop ends it at once,
  // the status left as it is.
  bool leave = false;
  bool stop = false;
  // Set by an answer that leaves a page of its own shown, the menu drawn
  // over it at the next turn: draws that page again, asking nothing. While
  // it is shown, a resize met during the loop's wait draws it afresh for
  // the window's new shape, with the menu over it; without it such a page
  // is drawn again as it was drawn.
  std::function<void(int32_t&)> page_again{};
};

struct menu_row {
  std::string item;
  std::string help;
  menu_redraw redraw = menu_redraw::everything;
  std::function<void(menu_turn&, int32_t&)> action;
};

// The rows that leave ("EXIT") and answer "?" with the menu's help lines
// in a message box through the binding.
menu_row exit_row(std::string help = "EXIT: Exit menu");
menu_row help_row(std::string help = "?: This help on the menu choices");

// The items and the help lines of rows (of this table or of one built over
// it), in their order.
// The row of an item (exact comparison), or nullptr.
template <class Row>
const Row* find_row(const std::vector<Row>& rows, std::string_view item) {
  for (const Row& row : rows)
    if (row.item == item) return &row;
  return nullptr;
}
template <class Row>
std::vector<std::string> row_items(const std::vector<Row>& rows) {
  std::vector<std::string> items;
  items.reserve(rows.size());
  for (const Row& row : rows) items.push_back(row.item);
  return items;
}
template <class Row>
std::vector<std::string> row_help(const std::vector<Row>& rows) {
  std::vector<std::string> help;
  help.reserve(rows.size());
  for (const Row& row : rows) help.push_back(row.help);
  return help;
}

struct menu_loop {
  // The rows of the menu at this turn, in menu order.
  std::function<std::vector<menu_row>()> rows;
  // The lines "?" shows, where they are not the rows' help lines.
  std::function<std::vector<std::string>()> help;
  // Draws the display under the menu (nothing when empty); with
  // menu_with_display the menu is drawn again whenever the display is.
  std::function<void(int32_t&)> draw_display;
  bool menu_with_display = false;
  // Draws the menu of the items; through the binding when empty, with the
  // layout below and the title lines.
  std::function<void(const std::vector<std::string>&, int32_t&)> draw_menu;
  std::vector<std::string> titles;
  int32_t fill_order = 0;
  int32_t columns = 4;
  int32_t title_characters = 12;
  int32_t item_characters = 10;
  // Waits for the choice; through the binding with the input mode when
  // empty.
  std::function<menu_input(const std::vector<std::string>&, int32_t&)> wait;
  int32_t mode = 2;
  // Answers the input first where it returns true (an input the menu
  // treats in its own way); otherwise the common inputs are answered, then
  // a click off the boxes goes to click and a choice to its row.
  std::function<bool(menu_turn&, int32_t&)> before;
  std::function<void(menu_turn&, int32_t&)> click;
  // Whether the loop ends after a turn, from whether a row left; without
  // one, interface_turn_ends.
  std::function<bool(bool, int32_t&)> turn_ends;
  // Where given, set on the loop's end to whether the page left shown is
  // the loop's own display and menu as its last wait showed them, with the
  // status good: not a page an answer drew, nor one left by a failure.
  bool* own_page_left = nullptr;
};

// Runs the menu loop until it ends.
void run_menu_loop(const menu_loop& loop, int32_t& status);

}  // namespace talvo
