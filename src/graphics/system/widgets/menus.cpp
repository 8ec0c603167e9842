#include "graphics/system/widgets/menus.h"

#include <algorithm>

#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/widgets/buttons.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

namespace {

// The width factor of menu texts for the reference text width.
float menu_width_factor(float w) {
  if (w <= 0.063f) return 1.5f;
  if (w <= 0.083f) return 1.4f;
  if (w <= 0.1f) return 1.25f;
  return 1.1f;
}

bool menu_counts_ok(int32_t max_titles, int32_t num_titles, const std::vector<std::string>& titles,
                    int32_t max_items, int32_t num_items, const std::vector<std::string>& items,
                    const char* position, int32_t& status) {
  if (max_titles < 1 || max_items < 1) {
    status_fail(status, GS_BASE + 1, position);
    return false;
  }
  if (!gs_counts_ok(max_titles, num_titles, titles, position, status)) return false;
  return gs_counts_ok(max_items, num_items, items, position, status);
}

// Clipping as PG_CLIP last set it.
struct KeptClip {
  PG_BOX window;
  bool clipping;
};

// The texts drawn from here keep to the menu's region (page coordinates,
// under the unity transform): in a small window the smallest font makes a
// long item wider than its button, and a text reaching out of the region
// would lie over the page beside the menu (the numbers of a colour bar
// beside a menu strip) and stay there when only the menu is drawn again.
// The clipping in force before, to put back in its own transform.
KeptClip clip_to_region(const GS_REGION& region, int32_t& status) {
  const KeptClip kept{pg_table().clip_window, pg_table().clipping};
  PG_CLIPWINDOW(region.x_min, region.y_min, region.x_max, region.y_max, status);
  PG_CLIP(true, status);
  return kept;
}

void put_back(const KeptClip& kept, int32_t& status) {
  PG_CLIPWINDOW(kept.window.x_min, kept.window.y_min, kept.window.x_max, kept.window.y_max, status);
  PG_CLIP(kept.clipping, status);
}

}  // namespace

void GS_MENU(int32_t max_titles, int32_t num_titles, const std::vector<std::string>& titles, int32_t max_items,
             int32_t num_items, const std::vector<std::string>& items, const GS_REGION& region,
             int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_MENU ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!menu_counts_ok(max_titles, num_titles, titles, max_items, num_items, items, POSITION, status)) return;
  // The box table holds 100 boxes and 10 title lines.
  if (num_titles > GS_MAX_MENU_TITLES || num_items > GS_MAX_MENU_BOXES) {
    return status_fail(status, GS_BASE + 9, POSITION);
  }
  if (!gs_rectangle_ok(region, POSITION, status)) return;

  PG_UNITYTRANSFORM(true, status);
  const std::array<int32_t, 8> style = gs_store().menu_style;
  const int32_t fill_order = gs_store().menu_layout[0];
  const int32_t columns = gs_store().menu_layout[1];
  const int32_t title_characters = gs_store().menu_layout[2];
  const int32_t item_characters = gs_store().menu_layout[3];
  const float width = region.x_max - region.x_min;
  const float height = region.y_max - region.y_min;

  const int32_t rows = static_cast<int32_t>(static_cast<float>(num_items) / static_cast<float>(columns) + 0.999f);
  GS_MENU_BOXES& table = gs_store().menu_boxes;
  table.region = region;
  table.count = num_items;
  table.num_titles = num_titles;
  for (int32_t i = 0; i < num_titles; ++i) {
    table.titles[static_cast<std::size_t>(i)] = titles[static_cast<std::size_t>(i)].substr(0, 80);
  }

  GS_LINESTYLE(1, 1.0f, style[0], status);
  GS_FILLSTYLE(1, style[1], status);
  GS_RECTANGLE(region, true, true, status);
  // A menu with neither items nor title lines has no rows to lay out.
  if (rows + num_titles == 0) {
    PG_UNITYTRANSFORM(false, status);
    return;
  }
  const float row_height = height / static_cast<float>(rows + num_titles);
  const float column_width = width / static_cast<float>(columns);
  const float k = menu_width_factor(gs_store().reference_text_width);

  const float separator = region.y_max - static_cast<float>(num_titles) * row_height;
  GS_LINE(region.x_min, separator, region.x_max, separator, status);
  const KeptClip kept = clip_to_region(region, status);

  const float title_height =
      std::min(0.8f * row_height, width * k / static_cast<float>(title_characters + 1));
  GS_TEXTSTYLE(style[5], style[4], title_height, 1.0f, 0.0f, 3, 2, 4, 0.0f, 1.0f, status);
  const float x_centre = (region.x_min + region.x_max) / 2.0f;
  for (int32_t i = 0; i < num_titles; ++i) {
    PG_TEXT(x_centre, region.y_max - 0.8f * row_height - static_cast<float>(i) * row_height,
            titles[static_cast<std::size_t>(i)], status);
  }

  const float item_height =
      std::min(0.7f * row_height, column_width * k / static_cast<float>(item_characters + 1));
  table.item_height = item_height;
  GS_TEXTSTYLE(style[7], style[6], item_height, 1.0f, 0.0f, 3, 2, 3, 0.0f, 1.0f, status);
  GS_LINESTYLE(1, 1.0f, style[2], status);
  GS_FILLSTYLE(1, style[3], status);
  const float depth = std::min(0.1f * column_width, 0.1f * row_height);
  table.depth = depth;

  for (int32_t i = 0; i < num_items; ++i) {
    int32_t row = 0;
    int32_t column = 0;
    if (fill_order == 0) {
      row = i / columns;
      column = i % columns;
    } else {
      column = i / rows;
      row = i % rows;
    }
    const float x0 = region.x_min + static_cast<float>(column) * column_width;
    const float y0 = region.y_max - static_cast<float>(row + 1 + num_titles) * row_height;
    // The last row keeps three times the usual margin from the region's
    // lower edge. The usual margin is under a pixel of the window at its
    // usual size: the box's lower frame line would touch the region's
    // outline, or, where the edge is the page's foot, which lies just below
    // the window's last pixel row, run into the window's edge. Between two
    // rows a frame line has the region's colour below it.
    const float bottom_margin = (row == rows - 1 ? 0.15f : 0.05f) * row_height;
    const GS_REGION box{x0 + 0.02f * column_width, y0 + bottom_margin, x0 + 0.98f * column_width,
                        y0 + 0.95f * row_height};
    GS_STRINGBUTTON(box, depth, items[static_cast<std::size_t>(i)], status);
    table.boxes[static_cast<std::size_t>(i)] = box;
  }
  PG_UNITYTRANSFORM(false, status);
  int32_t own = STATUS_GOOD;
  put_back(kept, own);
}

void GS_FMENU(int32_t max_titles, int32_t num_titles, const std::vector<std::string>& titles, int32_t max_items,
              int32_t num_items, const std::vector<std::string>& items, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_FMENU ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!menu_counts_ok(max_titles, num_titles, titles, max_items, num_items, items, POSITION, status)) return;
  if (!PG_INQ_OPEN(status)) return;
  gs_follow_page_shape(status);
  GS_MENU(max_titles, num_titles, titles, max_items, num_items, items, gs_store().menu_region, status);
}
