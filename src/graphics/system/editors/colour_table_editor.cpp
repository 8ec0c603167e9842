/*
 * Lets the user pick a colour table from a menu and the number of levels it is divided into, then
 * stores the style and refreshes the colours. The choices are collected in a local copy of the
 * style, so leaving early after a bad status changes nothing in the store.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/console/menus.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/editors/style_editors.h"
#include "graphics/system/editors/style_questions.h"

using namespace talvo;

void GS_INP_LUT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_LUT ")) return;
  // Without graphics the range the low-level library will use when opened.
  int32_t first = pg_table().image_first;
  int32_t last = pg_table().image_last;
  if (PG_INQ_OPEN(status)) PG_INQ_IMAGERANGE(first, last, status);
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  if (status != STATUS_GOOD) return;

  std::vector<std::string> names;
  std::vector<std::string> descriptions;
  for (int32_t t = 1; t <= GS_NUM_COLOUR_TABLES; ++t) {
    names.emplace_back(gs_master_table(t).name);
    descriptions.emplace_back(gs_master_table(t).description);
  }
  // Table numbers start at 1 and the list at 0. A stored number outside the master tables has no
  // name to offer, so the first table becomes the default.
  std::string choice = (style.table >= 1 && style.table <= GS_NUM_COLOUR_TABLES)
                           ? names[static_cast<std::size_t>(style.table - 1)]
                           : names.front();
  IO_MENU(true, "COLOUR SCHEME", GS_NUM_COLOUR_TABLES, descriptions, 1,
          {"Enter one of available colour table choices"}, GS_NUM_COLOUR_TABLES, GS_NUM_COLOUR_TABLES, names, choice,
          status);
  if (status != STATUS_GOOD) return;
  const int32_t table = gs_colour_table_number(choice);
  // A name that gives no number from 1 upwards leaves the table as it was.
  if (table >= 1) style.table = table;

  // One level is allowed: the table is then the first master colour
  // throughout.
  const int32_t indices = std::max(1, last - first + 1);
  // With 100 colour indices the default is 11 levels, with 5 it is 5, so it always lies within the
  // range asked for.
  int32_t levels = std::min(11, indices);
  gs_ask_integer("NUMBER OF LEVELS", 1, indices, {"Enter number of separate colour levels required in colour table"},
                 levels, status, "Enter integer within defined range");
  if (status != STATUS_GOOD) return;
  style.levels = levels;
  // The style goes into the store first because GS_COLOURS is given no style of its own.
  GS_SET_LUTSTYLE(style, status);
  GS_COLOURS(status);
  GS_UPDATE(status);
}
