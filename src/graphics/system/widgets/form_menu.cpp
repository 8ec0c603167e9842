/*
 * Lets the user pick one of a form variable's listed choices from a menu laid over the form. The
 * menu shares one box table with the form, so the parts it overwrites are copied first and put
 * back on the way out, after which clicks again find the form's own buttons. The choices come from
 * the session's form_choices, indexed by the variable's place in the form. The caller's string
 * changes only when an item is chosen.
 */
#include <algorithm>
#include <array>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/warning_boxes.h"

using namespace talvo;

namespace {

constexpr std::size_t MAX_CHOICES = 16;

// What the choice menu overwrites of the form's menu: the box table's
// region, count, button depth, item text height and first 16 boxes.
struct KeptMenu {
  GS_REGION region;
  int32_t count;
  float depth;
  float item_height;
  std::array<GS_REGION, MAX_CHOICES> boxes;
};

}  // namespace

void GS_INP_FORMMENU(int32_t item, bool /*gui*/, std::string_view prompt, int32_t /*num_info*/,
                     const std::vector<std::string>& /*info*/, int32_t /*num_error*/,
                     const std::vector<std::string>& /*error*/, std::string& string, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_FORMMENU ")) return;
  GS_MENU_BOXES& table = gs_store().menu_boxes;
  KeptMenu kept{table.region, table.count, table.depth, table.item_height, {}};
  std::copy_n(table.boxes.begin(), MAX_CHOICES, kept.boxes.begin());
  auto put_back = [&]() {
    table.region = kept.region;
    table.count = kept.count;
    table.depth = kept.depth;
    table.item_height = kept.item_height;
    std::copy_n(kept.boxes.begin(), MAX_CHOICES, table.boxes.begin());
  };

  const GS_FORM_CHOICES& choices = gs_store().form_choices;
  const int32_t count =
      item >= 1 && item <= static_cast<int32_t>(choices.counts.size()) ? choices.counts[static_cast<std::size_t>(item - 1)] : 0;
  // An item outside the stored lists counts as 0 and is refused here too. More than 16 choices
  // would overwrite boxes that were not kept.
  if (count < 1 || count > static_cast<int32_t>(MAX_CHOICES)) {
    GS_FWARNING(1, 1, std::vector<std::string>{"WARNING: Bad form menu data"}, status);
    put_back();
    return;
  }
  const auto& texts = choices.choices[static_cast<std::size_t>(item - 1)];
  const std::vector<std::string> items(texts.begin(), texts.begin() + count);
  const std::vector<std::string> title{std::string(prompt)};
  // Columns grow with the count to limit the rows: 7 items take 2 columns, 8 take 3 and 13 take 4.
  const int32_t columns = count <= 7 ? 2 : count <= 12 ? 3 : 4;
  GS_SET_MENULAYOUT(0, columns, 12, 30, status);
  GS_FMENU(1, 1, title, static_cast<int32_t>(MAX_CHOICES), count, items, status);

  bool update = false;
  while (status == STATUS_GOOD) {
    int32_t type = GS_TYPE_NOTHING;
    std::string answer = "null";
    float x = 0.0f;
    float y = 0.0f;
    GS_INP_MENUCHOICE(static_cast<int32_t>(MAX_CHOICES), count, items, GS_WAIT, type, answer, x, y, status);
    if (status != STATUS_GOOD) break;
    if (type == GS_TYPE_REDRAW) {
      GS_FMENU(1, 1, title, static_cast<int32_t>(MAX_CHOICES), count, items, status);
      update = true;
    } else if (type == GS_TYPE_CHOICE && trim_blanks(answer) != "null") {
      // The initial "null" marks a round without a choice, so the wait goes on.
      string = answer;
      break;
    }
  }
  // The restoring steps run after a failed wait too, with a separate status so that the caller
  // still sees the failure.
  int32_t update_status = STATUS_GOOD;
  if (update && PG_INQ_OPEN(update_status)) PG_SET_UPDATE(GS_WINDOW_WORKSTATION, update_status);
  put_back();
}
