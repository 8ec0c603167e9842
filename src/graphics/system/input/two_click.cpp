/*
 * Takes the second click of a two-click coordinate input. A block of pixels round the first click
 * is drawn enlarged in the left column, a menu loop waits for a click there, and the click is
 * scaled back to pixel units and appended to X and Y. Drawing the block overwrites the stored
 * placement of the image, so the placement is read before the first drawing, read again after each
 * replot and put back once the loop ends. The block and layout calculations are plain functions
 * without side effects, while the drawing helpers change the graphics state and pass the status
 * along.
 */
#include "graphics/system/input/two_click.h"

#include <algorithm>

#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/images/image_cells.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/images/spyglass.h"

namespace talvo {

namespace {

constexpr const char* TWO_CLICK_POSITION = "Subroutine GS_INP_TWOCLICK ";
// An odd number, so that a block away from the edges has its pixel exactly in the middle: 21 / 2
// gives 10 pixels on either side.
constexpr int32_t BLOCK_PIXELS = 21;

// The page placement of the image drawn last, kept while the enlarged
// block takes its place.
struct SavedPlacement {
  // The dddr limits go to PG_DATAWINDOW and the dgpp limits to PG_VIEWPORT on restoring, so these
  // two must belong to the same drawing.
  GS_REGION dddr{};
  GS_REGION gpp{};
  GS_REGION dgpp{};
  GS_REGION idr{};
};

SavedPlacement keep_placement(int32_t& status) {
  SavedPlacement p;
  GS_INQ_DDDR(p.dddr.x_min, p.dddr.y_min, p.dddr.x_max, p.dddr.y_max, status);
  GS_INQ_GPP(p.gpp.x_min, p.gpp.y_min, p.gpp.x_max, p.gpp.y_max, status);
  GS_INQ_DGPP(p.dgpp.x_min, p.dgpp.y_min, p.dgpp.x_max, p.dgpp.y_max, status);
  GS_INQ_IDR(p.idr.x_min, p.idr.y_min, p.idr.x_max, p.idr.y_max, status);
  return p;
}

// Puts the image's placement and transformation back; runs also after a
// failure, so the caller's clicks keep their meaning.
void restore_placement(const SavedPlacement& p) {
  // A status of its own, because the caller's may already be bad and these calls must be made all
  // the same.
  int32_t s = STATUS_GOOD;
  GS_SET_DDDR(p.dddr.x_min, p.dddr.y_min, p.dddr.x_max, p.dddr.y_max, s);
  GS_SET_GPP(p.gpp.x_min, p.gpp.y_min, p.gpp.x_max, p.gpp.y_max, s);
  GS_SET_DGPP(p.dgpp.x_min, p.dgpp.y_min, p.dgpp.x_max, p.dgpp.y_max, s);
  GS_SET_IDR(p.idr.x_min, p.idr.y_min, p.idr.x_max, p.idr.y_max, s);
  // Setting the four stored regions is followed by setting the data window and viewport from them,
  // so that the stored placement and the transformation in force agree again.
  PG_DATAWINDOW(p.dddr.x_min, p.dddr.y_min, p.dddr.x_max, p.dddr.y_max, s);
  PG_VIEWPORT(p.dgpp.x_min, p.dgpp.y_min, p.dgpp.x_max, p.dgpp.y_max, s);
}

// The block of pixels drawn enlarged into the column, in page coordinates:
// the record's region of interest is the block for the one drawing and is
// put back whatever the drawing's outcome.
void draw_block(IMAGE_RECORD& image, const REGION_RECORD& block, const GS_REGION& column, int32_t& status) {
  // These two calls replace the image's own placement, which is why the caller must hold a
  // SavedPlacement before it draws a block.
  GS_SET_DGPP(column.x_min, column.y_min, column.x_max, column.y_max, status);
  GS_SET_IDR(column.x_min, column.y_min, column.x_max, column.y_max, status);
  const REGION_RECORD roi = image.roi;
  image.roi = block;
  float minimum = 0.0f;
  float maximum = 0.0f;
  GS_2DCELLARRAY(image, 0, minimum, maximum, status);
  image.roi = roi;
}

// The enlargement column, the HELP and CANCEL menu and the prompt.
void draw_page(IMAGE_RECORD& image, const REGION_RECORD& block, const GS_REGION& region,
               const GS_COORDINATE_LAYOUT& layout, int32_t& status) {
  // The column and block are given in page coordinates, so the unity transformation is on for them
  // and is switched off again before the menu and the prompt.
  PG_UNITYTRANSFORM(true, status);
  GS_LINESTYLE(1, 2.0f, 5, status);
  GS_FILLSTYLE(1, 1, status);
  GS_RECTANGLE(gs_inside_outline(layout.glass_column, 2.0f), true, true, status);
  draw_block(image, block, layout.glass_column, status);
  PG_UNITYTRANSFORM(false, status);
  GS_SET_MENULAYOUT(1, 1, 12, 6, status);
  GS_MENU(1, 0, {" "}, 2, 2, {"HELP", "CANCEL"}, layout.menu_column, status);
  const GS_REGION prompt_box{layout.glass_column.x_max, region.y_min, layout.menu_column.x_min, region.y_max};
  GS_PROMPT(false, 1, 1, {"SECOND CLICK WITHIN \"SPY-GLASS\""}, prompt_box, status);
  GS_UPDATE(status);
}

// The current data and the points so far drawn again, in the image's own
// placement; gives the placement the new drawing left.
SavedPlacement replot(IMAGE_RECORD& image, bool join, int32_t count, const std::vector<float>& X,
                      const std::vector<float>& Y, const SavedPlacement& kept, int32_t& status) {
  // The placement must come back before GS_MPLOT, since draw_block has left the page regions
  // pointing at the enlargement column.
  restore_placement(kept);
  GS_MPLOT(image, status);
  gs_draw_points(join, count, X, Y, status);
  return keep_placement(status);
}

// The pixel whose centre lies nearest to a coordinate, among the axis
// values up to the region's end.
int32_t nearest_region_pixel(const std::vector<float>& axis, int32_t dim, int32_t end, float coordinate,
                             int32_t& status) {
  // The smaller of the record's dimension and the vector's length, so that the search is not told
  // of more axis values than are held.
  const int32_t held = std::min(dim, static_cast<int32_t>(axis.size()));
  int32_t pixel = 1;
  GS_CAL_WCTOPIX(held, end, axis.data(), coordinate, pixel, status);
  return pixel;
}

}  // namespace

// With end 100, pixel 50 gives 40..60, pixel 5 gives 1..21 and pixel 95 gives 80..100. With end 10
// the start would be -10, is raised to 1, and the block is 1..10. The outer maximum keeps last
// from falling below first.
void gs_cal_twoclick_block(int32_t pixel, int32_t end, int32_t& first, int32_t& last) {
  first = std::max(1, std::min(pixel - BLOCK_PIXELS / 2, end - (BLOCK_PIXELS - 1)));
  last = std::max(first, std::min(first + BLOCK_PIXELS - 1, end));
}

GS_REGION gs_inside_outline(const GS_REGION& r, float line_width) {
  // Half the stroke plus a margin: a line width of 2 gives 2 / 3000 + 0.001, about 0.00167 on each
  // side.
  const float inset = line_width / 3000.0f + 0.001f;
  return GS_REGION{r.x_min + inset, r.y_min + inset, r.x_max - inset, r.y_max - inset};
}

GS_COORDINATE_LAYOUT gs_coordinate_layout(const GS_REGION& r) {
  GS_COORDINATE_LAYOUT l;
  // The side is the region's height but at most a quarter of its width, so the two side columns
  // leave at least half the width for the prompt. A region 1.0 wide and 0.1 high has side 0.1; at
  // a height of 0.4 the side is 0.25 and the columns are taller than wide.
  l.side = std::min(r.y_max - r.y_min, 0.25f * (r.x_max - r.x_min));
  l.glass_column = GS_REGION{r.x_min, r.y_min, r.x_min + l.side, r.y_max};
  l.glass_square = GS_REGION{r.x_min, r.y_min, r.x_min + l.side, r.y_min + l.side};
  l.menu_column = GS_REGION{r.x_max - l.side, r.y_min, r.x_max, r.y_max};
  return l;
}

}  // namespace talvo

using namespace talvo;

void GS_INP_TWOCLICK(bool spyglass, IMAGE_RECORD& image, const GS_REGION& region, const std::string&,
                     int32_t info_lines, const std::vector<std::string>& info, bool join, float x, float y,
                     int32_t max, int32_t target, int32_t& count, std::vector<float>& X, std::vector<float>& Y,
                     int32_t& status) {
  if (status_bad_on_entry(status, TWO_CLICK_POSITION)) return;
  if (!gs_rectangle_ok(region, TWO_CLICK_POSITION, status)) return;
  if (info_lines < 1 || info.empty()) return status_fail(status, GS_BASE + 17, TWO_CLICK_POSITION);
  // The point is appended: there must be room for it.
  if (count < 0 || count >= max || static_cast<std::size_t>(count) >= std::min(X.size(), Y.size())) {
    return status_fail(status, GS_BASE + 5, TWO_CLICK_POSITION);
  }
  const GS_COORDINATE_LAYOUT layout = gs_coordinate_layout(region);
  // The spy-glass square is the bottom of the column that the block is about to fill, so the
  // spy-glass is called with false here and with true again after the placement is restored.
  if (spyglass) GS_SPYGLASS(false, image, layout.glass_square, status);
  PG_SET_RUBBERBAND(GS_WINDOW_WORKSTATION, 0, 0.0f, 0.0f, status);
  // Must come before draw_page, which overwrites the regions read here.
  SavedPlacement placement = keep_placement(status);

  const int32_t px = nearest_region_pixel(image.XAXIS, image.dim.x, image.roi.x_end, x, status);
  const int32_t py = nearest_region_pixel(image.YAXIS, image.dim.y, image.roi.y_end, y, status);
  REGION_RECORD block{};
  gs_cal_twoclick_block(px, image.roi.x_end, block.x_start, block.x_end);
  gs_cal_twoclick_block(py, image.roi.y_end, block.y_start, block.y_end);
  // Counted from the block itself, as it has fewer than 21 pixels when the region of interest ends
  // below pixel 21.
  const float columns = static_cast<float>(block.x_end - block.x_start + 1);
  const float rows = static_cast<float>(block.y_end - block.y_start + 1);

  draw_page(image, block, region, layout, status);
  const std::vector<std::string> items{"HELP", "CANCEL"};
  bool cancelled = false;
  // While the status stays good the loop ends only by CANCEL or by an accepted point; the code
  // after the loop relies on this.
  while (status == STATUS_GOOD) {
    int32_t type = GS_TYPE_NOTHING;
    std::string command;
    float cx = 0.0f;
    float cy = 0.0f;
    GS_INP_MENUCHOICE(2, 2, items, GS_WAIT_OFF_BOXES, type, command, cx, cy, status);
    if (status != STATUS_GOOD) break;
    if (type == GS_TYPE_CHOICE && command == "HELP") {
      // The message box covers the page: the image comes back with it.
      GS_MESSAGE(info_lines, info_lines, info, status);
      // The new placement replaces the old one, because the restore after the loop must match the
      // drawing now on the page.
      placement = replot(image, join, count, X, Y, placement, status);
      draw_page(image, block, region, layout, status);
    } else if (type == GS_TYPE_CHOICE && command == "CANCEL") {
      cancelled = true;
      break;
    } else if (type == GS_TYPE_REDRAW) {
      placement = replot(image, join, count, X, Y, placement, status);
      draw_page(image, block, region, layout, status);
    } else if (type == GS_TYPE_OFF_BOXES) {
      // The layout is in page coordinates, so the click is converted from world coordinates before
      // it is compared with the column.
      const float u = PG_WC2PC(true, cx, status);
      const float v = PG_WC2PC(false, cy, status);
      // A click beside the column is ignored and the loop waits for the next one.
      if (!gs_inside(layout.glass_column, u, v)) continue;
      const std::size_t i = static_cast<std::size_t>(count);
      // Pixel p covers p - 1 to p, so its centre is p - 0.5. With x_min 0, side 0.1 and block
      // 80..100, a click at u = 0.05 gives 0.05 * 21 / 0.1 + 79 = 89.5, the centre of pixel 90.
      // Rows are scaled by the full height of the region, since the block fills the whole column.
      X[i] = (u - region.x_min) * columns / layout.side + static_cast<float>(block.x_start - 1);
      Y[i] = (v - region.y_min) * rows / (region.y_max - region.y_min) + static_cast<float>(block.y_start - 1);
      ++count;
      break;
    }
  }
  // Reached from each way out of the loop, so a cancel or a failure also gives the image its
  // placement back.
  restore_placement(placement);
  int32_t s = STATUS_GOOD;
  if (spyglass) GS_SPYGLASS(true, image, layout.glass_square, s);
  if (status != STATUS_GOOD) return;
  if (cancelled) {
    status = STATUS_USER_ESCAPE;
    return;
  }
  // Reached only after a point was appended, so count is at least 1 and count - 1 is the new
  // point.
  gs_anchor_rubberband(join, target, X[static_cast<std::size_t>(count - 1)], Y[static_cast<std::size_t>(count - 1)],
                       status);
}
