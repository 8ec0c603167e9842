/*
 * Lays out and draws the file selection page, and keeps its geometry in the store. The page
 * function checks its arguments, computes the rectangles from the region, then paints the
 * background and the parts over it. Each list box is sized by GS_DRAW_SLIST, which hands back the
 * geometry it found; GS_DRAW_LIST later repaints only the rows from that geometry. Both write the
 * rows through one helper, which reaches the names through the order array. The character limits
 * and horizontal offsets are read from the stored layout, so they must be set before the page is
 * drawn.
 */
#include "graphics/system/widgets/selection_page.h"

#include <algorithm>

#include "dialogue/files/directory_listing.h"
#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/widgets/buttons.h"
#include "graphics/system/widgets/form_layout.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/widgets/scroll_bars.h"
#include "graphics/system/graphs/shapes.h"

namespace talvo {

// A new list is empty: every start entry is 1 and both counts are 0. start has one entry more than
// max, for the position past the last name. A negative max gives empty arrays but is kept as it
// is, so the drawing functions still reject it.
IO_NAME_LIST::IO_NAME_LIST(int32_t max_names, std::size_t store_size)
    : max(max_names),
      start(static_cast<std::size_t>(std::max(max_names, 0)) + 1, 1),
      buffer(store_size, ' '),
      flags(static_cast<std::size_t>(std::max(max_names, 0)), false),
      order(static_cast<std::size_t>(std::max(max_names, 0)), 0) {}

std::string IO_NAME_LIST::name(int32_t i) const { return packed_name(i, num, start, buffer); }

std::string IO_NAME_LIST::shown(int32_t k) const {
  // Only the entries of the order array that were built are read.
  if (k < 1 || k > num_selected || static_cast<std::size_t>(k) > order.size()) return std::string();
  // The order array holds 1-based name numbers: with order {3, 1} and two flagged names, row 1
  // shows name 3 and row 2 name 1.
  return name(order[static_cast<std::size_t>(k - 1)]);
}

}  // namespace talvo

using namespace talvo;

namespace {

// A list maximum below 1 gives 140001, a count of shown names outside
// 0..maximum 140005.
bool list_ok(const IO_NAME_LIST& list, std::string_view position, int32_t& status) {
  if (list.max < 1) {
    status_fail(status, GS_BASE + 1, position);
    return false;
  }
  if (list.num_selected < 0 || list.num_selected > list.max) {
    status_fail(status, GS_BASE + 5, position);
    return false;
  }
  return true;
}

// The rows in view, clipped to the text region.
void draw_rows(const GS_SELECTION_LIST& layout, float dx, float dy, const IO_NAME_LIST& list, int32_t& status) {
  GS_FILLSTYLE(1, 6, status);
  GS_TEXTSTYLE(1, 5, layout.text_height, 1.0f, 0.0f, 3, 1, 1, 0.0f, 1.0f, status);
  // The text area is painted before the rows, so that a redraw after scrolling does not write over
  // the old ones.
  GS_RECTANGLE(layout.text, true, true, status);
  const GS_REGION& t = layout.text;
  // Names longer than the box are cut at its edge by the clip window. Clipping is turned off again
  // after the loop, or later drawing would be cut to this box too.
  PG_CLIPWINDOW(t.x_min, t.y_min, t.x_max, t.y_max, status);
  PG_CLIP(true, status);
  const int32_t first = std::max(1, layout.first_row);
  // With first row 4, 10 rows in the box and 8 names, rows 4 to 8 are drawn. If no row fits, last
  // is below first and the loop does not run.
  const int32_t last = std::min(first + layout.rows - 1, list.num_selected);
  for (int32_t row = first; row <= last; ++row) {
    const std::string name = list.shown(row);
    // A name shorter than the offset leaves its row empty.
    if (static_cast<int32_t>(name.size()) < layout.offset) continue;
    const float y = t.y_max - dy - static_cast<float>(row - first) * layout.row_spacing;
    // The offset is a 1-based character position: offset 5 shows "abcde" as "e", and an offset of
    // 0 counts as 1. The length test above also keeps substr from throwing on a start past the end
    // of the name.
    PG_TEXT(t.x_min + dx, y, name.substr(static_cast<std::size_t>(std::max(1, layout.offset) - 1)), status);
  }
  PG_CLIP(false, status);
}

// The button "CLICK HERE TO FINISH" of a directory choice, in the middle of
// the file-list area; its region.
GS_REGION draw_finish_button(const GS_REGION& area, float list_height, int32_t& status) {
  // The button takes the middle three quarters of the width and half of the height. The caller
  // stores the returned rectangle in place of the file-list area.
  const float w = area.x_max - area.x_min;
  const float h = area.y_max - area.y_min;
  const GS_REGION button{area.x_min + w / 8.0f, area.y_min + h / 4.0f, area.x_max - w / 8.0f,
                         area.y_max - h / 4.0f};
  GS_FILLSTYLE(1, 6, status);
  GS_TEXTSTYLE(1, 5, list_height / 20.0f, 1.0f, 0.0f, 3, 2, 3, 0.0f, 1.0f, status);
  GS_STRINGBUTTON(button, gs_store().menu_boxes.depth, "CLICK HERE TO FINISH", status);
  return button;
}

// "DIRECTORY: " and the directory in the directory line, in the height a
// one-line prompt of at most 50 characters takes there (the size of the
// page's other lines; a shorter text as a prompt sizes it). A longer
// directory keeps that height and shows its end, after "DIRECTORY: ...", as
// far as the font draws it in the line.
void draw_directory_line(const GS_REGION& line, std::string_view directory, int32_t& status) {
  if (!PG_INQ_OPEN(status)) return;
  constexpr std::size_t LINE_CHARACTERS = 50;
  const std::string label = "DIRECTORY: ";
  const std::string text = label + std::string(trim_blanks(directory));
  // The label is counted in the text length: its 11 characters leave 39 of the 50 for the
  // directory before the height stops shrinking.
  gs_line_in_box(text, line, LINE_CHARACTERS, gs_line_height(text.size(), line, LINE_CHARACTERS), label.size(),
                 status);
}

}  // namespace

void GS_DRAW_SELECTION(bool directory_mode, const GS_REGION& region, int32_t max_prompt, int32_t num_prompt,
                       const std::vector<std::string>& prompt, std::string_view directory,
                       const IO_NAME_LIST& files, int32_t file_first_row, const IO_NAME_LIST& directories,
                       int32_t directory_first_row, int32_t max_buttons, int32_t num_buttons,
                       const std::vector<std::string>& buttons, int32_t max_labels, int32_t num_labels,
                       const std::vector<std::string>& labels, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_DRAW_SELECTION ";
  if (status_bad_on_entry(status, POSITION)) return;
  // All arguments are checked before the stored layout is touched, so a rejected call leaves the
  // previous page's geometry in place.
  if (!gs_rectangle_ok(region, POSITION, status)) return;
  if (!list_ok(files, POSITION, status) || !list_ok(directories, POSITION, status)) return;
  if (!gs_counts_ok(max_prompt, num_prompt, prompt, POSITION, status)) return;
  if (!gs_counts_ok(max_buttons, num_buttons, buttons, POSITION, status)) return;
  if (!gs_counts_ok(max_labels, num_labels, labels, POSITION, status)) return;

  GS_SELECTION_LAYOUT& p = gs_store().selection_layout;
  const float w = region.x_max - region.x_min;
  const float h = region.y_max - region.y_min;
  const float dx = w / 250.0f;
  const float dy = h / 250.0f;
  const float top = region.y_max - 0.175f * h;
  const float bottom = region.y_min + 0.15f * h;
  const float l = top - bottom;
  const float half = region.x_min + w / 2.0f;
  // c is the right edge of the command buttons, which take a quarter of the left half's inner
  // width. For w = 1000 from x = 0, dx is 4 and c is 127.5: buttons from 4 to 127.5, labels from
  // 131.5 to 498.
  const float c = region.x_min + dx + (w / 2.0f - 1.5f * dx) / 4.0f;
  p.dx = dx;
  p.dy = dy;
  p.prompt = {region.x_min + dx, region.y_max + dy - h / 8.0f, region.x_max - dx, region.y_max - dy};
  p.directory = {region.x_min + dx, region.y_max + dy - 0.175f * h, region.x_max - dx, region.y_max - h / 8.0f};
  p.up_dir = {region.x_min + dx, top - l / 12.0f, region.x_min + w / 4.0f - dx / 2.0f, top};
  p.update = {region.x_min + w / 4.0f + dx / 2.0f, top - l / 12.0f, half - dx / 2.0f, top};
  p.directory_list = {region.x_min + dx, bottom + l / 2.7f, half - dx / 2.0f, top - l / 12.0f - dy};
  p.buttons = {region.x_min + dx, bottom, c, bottom + l / 2.7f - dy};
  p.labels = {c + dx, bottom, half - dx / 2.0f, bottom + l / 2.7f - dy};
  p.file_list = {half + dx / 2.0f, bottom, region.x_max - dx, top};
  p.typed_name = {region.x_min + dx, region.y_min + dy, region.x_max - dx, bottom - dy};

  GS_LINESTYLE(1, 2.0f, 5, status);
  GS_FILLSTYLE(1, 5, status);
  // The page background has to come before the parts, since it covers the whole region.
  GS_RECTANGLE(region, true, true, status);
  GS_PROMPT(false, max_prompt, num_prompt, prompt, p.prompt, status);
  draw_directory_line(p.directory, directory, status);
  if (directory_mode) {
    p.file_list = draw_finish_button(p.file_list, l, status);
    // Clearing the file list's geometry drops the scroll bars, rows and offset left by an earlier
    // page with files.
    p.files = GS_SELECTION_LIST{};
  } else {
    // p.files supplies the offset and also receives the result. This works because the offset is
    // passed by value and the layout is assigned only at the end.
    GS_DRAW_SLIST(p.file_list, p.max_chars, p.min_chars, dx, dy, files, file_first_row, p.files.offset,
                  "NO SELECTED FILES", p.files, status);
  }
  GS_PROMPT(true, 1, 1, {"UP DIR"}, p.up_dir, status);
  GS_PROMPT(true, 1, 1, {"UPDATE"}, p.update, status);
  const float bw = p.up_dir.x_max - p.up_dir.x_min;
  const float bh = p.up_dir.y_max - p.up_dir.y_min;
  p.button_depth = std::min(bw / 12.0f, bh / 12.0f);
  // The text height is limited by both the height and the width of the "UP DIR" box. For a box 244
  // by 56.25 the depth is 4.69, and the width gives the smaller limit, 23.27 against 41.25.
  p.button_text_height = std::min((bh - p.button_depth) * 0.8f, (bw - p.button_depth) * 1.75f / 18.0f);
  GS_DRAW_SLIST(p.directory_list, p.max_chars, p.min_chars, dx, dy, directories, directory_first_row,
                p.directories.offset, "NO SUB-DIRECTORIES", p.directories, status);
  GS_MENU(1, 0, {" "}, max_buttons, num_buttons, buttons, p.buttons, status);
  GS_PROMPT(false, max_labels, num_labels, labels, p.labels, status);
}

void GS_DRAW_SLIST(const GS_REGION& region, int32_t max_chars, int32_t min_chars, float dx, float dy,
                   const IO_NAME_LIST& list, int32_t first_row, int32_t h_offset, std::string_view empty_text,
                   GS_SELECTION_LIST& layout, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_DRAW_SLIST ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!list_ok(list, POSITION, status)) return;
  if (!gs_rectangle_ok(region, POSITION, status)) return;

  // The geometry is built in a local copy, so a failed check leaves the caller's layout unchanged.
  GS_SELECTION_LIST out{};
  out.text = region;
  out.first_row = first_row;
  out.offset = h_offset;
  if (list.num_selected == 0) {
    GS_PROMPT(false, 1, 1, {std::string(empty_text)}, region, status);
    layout = out;
    return;
  }

  for (int32_t k = 1; k <= list.num_selected; ++k)
    out.longest = std::max(out.longest, static_cast<int32_t>(list.shown(k).size()));
  // The horizontal bar takes the lowest fifteenth of the box. It is settled before the rows are
  // counted, because it reduces the height they can use.
  if (out.longest > max_chars) {
    out.h_bar = true;
    out.h_bar_region = {region.x_min, region.y_min, region.x_max,
                        region.y_min + (region.y_max - region.y_min) / 15.0f};
    out.text.y_min = out.h_bar_region.y_max + dy;
  }
  // With limits 20 and 40, a longest name of 12 is sized as 20 characters, 30 as 30 and 55 as 40;
  // the clipped rest of the last is reached through the offset.
  const float characters = static_cast<float>(std::max(min_chars, std::min(max_chars, out.longest)));
  auto fit = [&](float spacing) {
    // A text area 400 wide for 40 characters gives a height of 17. The test on the row spacing
    // avoids a division by zero.
    out.text_height = 1.7f * (out.text.x_max - out.text.x_min) / characters;
    out.row_spacing = spacing * out.text_height;
    out.rows = out.row_spacing > 0.0f ? real_to_int((out.text.y_max - out.text.y_min) / out.row_spacing) : 0;
  };
  fit(1.1f);
  if (out.rows < list.num_selected) {
    out.v_bar = true;
    out.v_bar_region = {region.x_max - (region.x_max - region.x_min) / 15.0f, out.text.y_min, region.x_max,
                        out.text.y_max};
    // The vertical bar narrows the text, so height, spacing and row count are computed again, with
    // wider spacing. With dx 4, a width of 400 becomes 369.33 and the height drops from 17 to
    // 15.7. The horizontal bar is shortened to match, which leaves the corner between the bars
    // free.
    out.text.x_max = out.v_bar_region.x_min - dx;
    if (out.h_bar) out.h_bar_region.x_max = out.text.x_max;
    fit(1.2f);
  }
  // Scroll bars that leave no room for the text are a bad region.
  if (!gs_rectangle_ok(out.text, POSITION, status)) return;

  draw_rows(out, dx, dy, list, status);
  GS_LINESTYLE(1, 1.0f, 1, status);
  // When both bars are needed, the scroll-bar table ends up describing the horizontal one; the
  // rectangles of both remain in the layout.
  if (out.v_bar) GS_SCROLLBAR(out.v_bar_region, true, status);
  if (out.h_bar) GS_SCROLLBAR(out.h_bar_region, false, status);
  layout = out;
}

void GS_DRAW_LIST(const GS_SELECTION_LIST& layout, float dx, float dy, const IO_NAME_LIST& list, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_DRAW_LIST ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (list.max < 1) return status_fail(status, GS_BASE + 1, POSITION);
  // Unlike GS_DRAW_SLIST, an empty list is an error here, since there are no rows to redraw. The
  // scroll bars and their table are left alone.
  if (list.num_selected < 1 || list.num_selected > list.max) return status_fail(status, GS_BASE + 5, POSITION);
  draw_rows(layout, dx, dy, list, status);
}
