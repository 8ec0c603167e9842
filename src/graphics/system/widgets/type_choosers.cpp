#include "graphics/system/widgets/type_choosers.h"

#include <algorithm>
#include <array>

#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"

using namespace talvo;

namespace {

constexpr int32_t NUM_CHOICES = 6;
constexpr std::size_t ITEM_WIDTH = 20;

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

// One fixed-list menu: its items ("?" and "HELP" first, then the four
// choices), the lines "?" shows and its menu layout.
struct ChoiceMenu {
  std::array<const char*, NUM_CHOICES> items;
  std::array<const char*, NUM_CHOICES> descriptions;
  int32_t fill_order;
  int32_t title_characters;
  int32_t item_characters;
};

const ChoiceMenu SCAN_TYPES{
    {"?", "HELP", "2-THETA", "D-SPACINGS", "Q-SPACE", "RADIAL"},
    {"?: Description of available menu choices", "HELP: Description of required input choice",
     "2-THETA: Equal angle output elements", "D-SPACINGS: Equal D-spacing output elements",
     "Q-SPACE: Equal Q output elements", "RADIAL: Equal radial distance output elements"},
    1, 30, 12};
// The codes of the scan types in the order of their items.
constexpr std::array<int32_t, NUM_CHOICES> SCAN_CODES{-1, -1, GS_SCAN_2THETA, GS_SCAN_D, GS_SCAN_Q, GS_SCAN_RADIAL};

const ChoiceMenu DATA_TYPES{
    {"?", "HELP", "4-BYTE INTEGER", "BYTE VALUES", "INTEGER (2-BYTE)", "REAL (4-BYTE IEEE)"},
    {"?: Description of available menu choices", "HELP: Description of required input choice",
     "4-BYTE INTEGER: Signed or unsigned, either byte order", "BYTE VALUES: Single byte signed or unsigned integers",
     "INTEGER (2-BYTE): Signed or unsigned either byte order", "REAL (4-BYTE IEEE): Floating point real numbers"},
    0, 40, 6};

// What the chooser overwrites of the caller's menu: the box table's region,
// count, button depth, item text height and first six boxes.
struct KeptChooserMenu {
  GS_REGION region;
  int32_t count;
  float depth;
  float item_height;
  std::array<GS_REGION, NUM_CHOICES> boxes;
};

KeptChooserMenu keep_menu() {
  const GS_MENU_BOXES& t = gs_store().menu_boxes;
  KeptChooserMenu k{t.region, t.count, t.depth, t.item_height, {}};
  std::copy_n(t.boxes.begin(), NUM_CHOICES, k.boxes.begin());
  return k;
}

void put_back(const KeptChooserMenu& k) {
  GS_MENU_BOXES& t = gs_store().menu_boxes;
  t.region = k.region;
  t.count = k.count;
  t.depth = k.depth;
  t.item_height = k.item_height;
  std::copy_n(k.boxes.begin(), NUM_CHOICES, t.boxes.begin());
}

// Draws the menu and waits until one of its four choices is chosen; gives
// its index (2 to 5) or -1 when a bad status ended the wait. "?" and "HELP"
// show their lines and the menu is drawn again, then with the prompt as its
// title.
int32_t choose(const ChoiceMenu& menu, std::string_view first_title, std::string_view prompt, int32_t num_info,
               const std::vector<std::string>& info, int32_t& status) {
  const KeptChooserMenu kept = keep_menu();
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_SET_MENULAYOUT(menu.fill_order, 2, menu.title_characters, menu.item_characters, status);
  std::vector<std::string> items;
  for (const char* item : menu.items) items.push_back(padded(item, ITEM_WIDTH));

  std::string title(first_title);
  auto draw = [&]() {
    if (PG_INQ_OPEN(status)) GS_MENU(1, 1, std::vector<std::string>{title}, NUM_CHOICES, NUM_CHOICES, items, gui, status);
  };
  draw();
  bool update = false;
  int32_t chosen = -1;
  while (status == STATUS_GOOD && chosen < 0) {
    int32_t type = 0;
    std::string command = "null";
    float x = 0.0f;
    float y = 0.0f;
    GS_INP_MENUCHOICE(NUM_CHOICES, NUM_CHOICES, items, GS_WAIT, type, command, x, y, status);
    if (status != STATUS_GOOD) break;
    const std::string answer = to_upper(trim_end(command));
    bool redraw = type == GS_TYPE_REDRAW;
    if (type == GS_TYPE_CHOICE && answer == "?") {
      const std::vector<std::string> lines(menu.descriptions.begin(), menu.descriptions.end());
      GS_MESSAGE(NUM_CHOICES, NUM_CHOICES, lines, status);
      redraw = true;
    } else if (type == GS_TYPE_CHOICE && answer == "HELP") {
      GS_MESSAGE(std::max(1, num_info), num_info, info, status);
      redraw = true;
    } else if (type == GS_TYPE_CHOICE) {
      for (int32_t k = 2; k < NUM_CHOICES; ++k) {
        if (answer == menu.items[static_cast<std::size_t>(k)]) chosen = k;
      }
    }
    if (redraw && status == STATUS_GOOD) {
      title = std::string(prompt);
      draw();
      update = true;
    }
  }
  // The update is asked for also when a bad status ended the wait.
  int32_t update_status = STATUS_GOOD;
  if (update && PG_INQ_OPEN(update_status)) PG_SET_UPDATE(GS_WINDOW_WORKSTATION, update_status);
  put_back(kept);
  return chosen;
}

}  // namespace

void GS_INP_SCANTYPE(bool /*gui*/, std::string_view prompt, int32_t num_info, const std::vector<std::string>& info,
                     int32_t /*num_error*/, const std::vector<std::string>& /*error*/, int32_t& scan_type,
                     int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_SCANTYPE ")) return;
  const int32_t k = choose(SCAN_TYPES, "SELECT TYPE OF OUTPUT SCAN", prompt, num_info, info, status);
  if (k >= 0) scan_type = SCAN_CODES[static_cast<std::size_t>(k)];
}

void GS_INP_DATATYPE(bool /*gui*/, std::string_view prompt, int32_t num_info, const std::vector<std::string>& info,
                     int32_t /*num_error*/, const std::vector<std::string>& /*error*/, std::string& data_type,
                     int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_DATATYPE ")) return;
  const int32_t k = choose(DATA_TYPES, prompt, prompt, num_info, info, status);
  if (k >= 0) data_type = padded(DATA_TYPES.items[static_cast<std::size_t>(k)], std::max(ITEM_WIDTH, data_type.size()));
}
