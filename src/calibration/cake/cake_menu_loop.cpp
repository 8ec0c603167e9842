/*
 * Runs one visit to a cake menu, with everything particular to that menu supplied by the view.
 * Entry checks and draws the current data, obtains the region or reuses the one already held,
 * draws the menu and passes control to the kit loop. On each turn that loop calls back for rows,
 * drawing and the decision to end. The callbacks share the outline, quiet and ended flags by
 * reference, so those locals have to live until run_kit_loop returns.
 */
#include "calibration/cake/cake_menu_loop.h"

#include "calibration/cake/cake_menu.h"
#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/window_format.h"
#include "graphics/system/input/zoom.h"
#include "imageops/kit/kit_loop.h"
#include "records/main_state.h"

namespace {

using namespace talvo;

const std::vector<std::string> kNoData = {" ", "THERE IS NO DATA", " ", "IN THE MAIN PROGRAM", " ",
                                          "ARRAY. (USE \"EXCHANGE\"", " ", "OR \"EXIT\")", " ", " "};
const std::vector<std::string> kAspectInfo = {
    "Enter  \"YES\"  if  you want image display with automatic correct aspect",
    "ratios i.e. the pixels are square. Enter \"NO\" to use all the available",
    "display region.  This  may  result in non-square pixels,  but  may  be",
    "preferable for very non-square images."};

// Sets redraw_image only when the answer differs from the present setting, so confirming the
// current choice costs no redraw. A bad status after the question leaves both the setting and the
// caller's flag as they were.
void aspect_question(bool& redraw_image, int32_t& status) {
  bool keep = true;
  GS_INQ_IASPECT(keep, status);
  bool answer = keep;
  GS_INPL(true, false, false, true, "AUTOMATIC CORRECT ASPECT RATIO IMAGE DISPLAY",
          static_cast<int32_t>(kAspectInfo.size()), kAspectInfo, 1, {"Enter \"YES\" on \"NO\""}, answer, status);
  if (status != STATUS_GOOD) return;
  redraw_image = answer != keep;
  if (redraw_image) GS_SET_IASPECT(answer, status);
}

}  // namespace

namespace talvo {

void cake_menu_run(bool graphical, std::string_view position, CAKE_REGION& region, bool& first_entry,
                   const std::function<void(int32_t& status)>& input_region, const cake_menu_view& view,
                   int32_t& status) {
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(*record_pointers().current_data, check);
    if (check != STATUS_GOOD) {
      status_fail(status, TVO_BASE + check, position);
      // The caller's status now carries the failure, so the keys are written under a status of
      // their own.
      int32_t s = STATUS_GOOD;
      cake_write_keys(region, s);
      return;
    }
  }
  const int32_t columns = cake_first_menu_columns(status);
  GS_MPLOT(*record_pointers().current_data, status);

  bool outline = false;
  if (first_entry) {
    // The keys are read before the question, so the region already holds the stored values when
    // input_region runs.
    cake_read_keys(region, status);
    input_region(status);
    // An escape is reset so the caller sees no error. The return comes before the menu is drawn
    // and before any key is written.
    if (status == STATUS_USER_ESCAPE) {
      IO_STATUS_RESET(status);
      return;
    }
    if (status != STATUS_GOOD) return;
    // Cleared only after the whole region was given without error; until then each entry asks for
    // it again.
    first_entry = false;
    outline = true;
  } else {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    // The comparisons are strict: x from 5 to 5 is one pixel wide and gives no outline, while 5 to
    // 6 does if y also spans more than one pixel.
    outline = data.roi.x_end > data.roi.x_start && data.roi.y_end > data.roi.y_start;
    if (outline) view.draw_outline(status);
  }
  cake_draw_menu(view.items, columns, status);

  // A false result returns before the keys are written, so they keep the values they had before
  // this visit's changes.
  if (!cake_menu_loop(graphical, outline, view, status)) return;
  // A separate status keeps the key writes apart from whatever status ended the loop, which still
  // reaches the caller.
  int32_t s = STATUS_GOOD;
  cake_write_keys(region, s);
}

cake_point cake_ask_point(IMAGE_RECORD& data, std::string_view prompt, const std::vector<std::string>& info,
                          int32_t count_on_entry, int32_t& status) {
  std::vector<float> x(1, 0.0f);
  std::vector<float> y(1, 0.0f);
  // Goes in as the entry count and comes back as the number of points given; x[0] and y[0] are
  // used only when it is at least 1 and the status is good.
  int32_t count = count_on_entry;
  GS_INPS_FCOORDINATES(true, data, std::string(prompt), static_cast<int32_t>(info.size()), info, false, 1, count, x, y,
                       status);
  cake_point p;
  if (status == STATUS_GOOD && count >= 1) p = cake_point{true, x[0], y[0]};
  return p;
}

void cake_draw_menu(const std::vector<std::string>& items, int32_t columns, int32_t& status) {
  GS_SET_MENULAYOUT(FILL_DOWN_COLUMNS, columns, 12, 12, status);
  const auto n = static_cast<int32_t>(items.size());
  GS_FMENU(1, 0, {}, n, n, items, status);
}

int32_t cake_first_menu_columns(int32_t& status) {
  int32_t format = 0;
  float width = 0.0f;
  float height = 0.0f;
  GS_INQ_WINDOWFORMAT(format, width, height, status);
  // A window 1.5 wide and 1.0 high gives one column; 1.1 by 1.0 gives four. The height test comes
  // first to prevent a division by zero, so a height left at 0 also gives four.
  return height > 0.0f && width / height > 1.2f ? 1 : 4;
}

void cake_read_keys(CAKE_REGION& r, int32_t& status) {
  // The return codes are not examined, so the caller's region needs usable values beforehand in
  // case a key is missing.
  int return_code = 0;
  IO_INQ_RKEYVALUE("CAKE_START_AZIMUTH", r.start_azimuth, return_code, status);
  IO_INQ_RKEYVALUE("CAKE_END_AZIMUTH", r.end_azimuth, return_code, status);
  IO_INQ_RKEYVALUE("CAKE_INNER_LIMIT", r.inner_limit, return_code, status);
  IO_INQ_RKEYVALUE("CAKE_OUTER_LIMIT", r.outer_limit, return_code, status);
}

void cake_write_keys(const CAKE_REGION& r, int32_t& status) {
  int return_code = 0;
  IO_SET_RKEYVALUE("CAKE_START_AZIMUTH", r.start_azimuth, return_code, status);
  IO_SET_RKEYVALUE("CAKE_END_AZIMUTH", r.end_azimuth, return_code, status);
  IO_SET_RKEYVALUE("CAKE_INNER_LIMIT", r.inner_limit, return_code, status);
  IO_SET_RKEYVALUE("CAKE_OUTER_LIMIT", r.outer_limit, return_code, status);
}

void cake_clip_to_display(int32_t& status) {
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 0.0f;
  float y_max = 0.0f;
  GS_INQ_DDDR(x_min, y_min, x_max, y_max, status);
  // An empty or reversed rectangle, such as the zeros set above, leaves the clip window as it was.
  if (x_max > x_min && y_max > y_min) PG_CLIPWINDOW(x_min, y_min, x_max, y_max, status);
}

void cake_outline_style(int32_t& status) { GS_LINESTYLE(1, 1.0f, 15, status); }

bool cake_menu_loop(bool graphical, bool outline, const cake_menu_view& view, int32_t& status) {
  const auto help = [&view](std::string_view item) { return help_line_of(view.help, item); };
  using enum menu_redraw;
  // Built once for the whole loop. The actions capture the outline flag by reference, so a change
  // made by one row is seen by the later drawing.
  const std::vector<kit_row> shared = {
      shared_row("EXIT", help("EXIT")),
      shared_row("?", help("?")),
      interface_row(
          "HELP", help("HELP"), everything,
          [graphical](kit_turn&, int32_t& s) { TVO_CAKE_WELCOME_TEXT(graphical, s); }, false),
      // The memory's data carry no outline of this region.
      followed_by(shared_row("EXCHANGE", help("EXCHANGE")), [&outline](kit_turn&, int32_t&) { outline = !outline; }),
      shared_row("FULL", help("FULL")),
      shared_row("UN-ZOOM", help("UN-ZOOM")),
      without_data_check(shared_row("ZOOM IN", help("ZOOM IN"))),
      without_data_check(shared_row("Z-SCALING", help("Z-SCALING"))),
      // The masking draws over the image: the outline again on top.
      followed_by(without_data_check(shared_row("MASK", help("MASK"))),
                  [&outline, &view](kit_turn&, int32_t& s) {
                    if (outline) view.draw_outline(s);
                  }),
      interface_row(
          "ASPECT RATIO", help("ASPECT RATIO"), everything,
          [](kit_turn& t, int32_t& s) { aspect_question(t.redraw_display, s); }, false)};

  // The entry drew the image and the menu; after a turn that ended on a
  // reset escape nothing is drawn again either.
  bool quiet = true;
  // Stays false unless turn_ends reports an end, which is how a menu stopped by a row is told from
  // one that was left normally.
  bool ended = false;
  kit_interface ui;
  // Rows follow the order of view.items. For each item the menu's own row wins over the shared
  // one, and an item found in neither still gets a row, with an empty action, so that it keeps its
  // place.
  ui.rows = [&] {
    const std::vector<kit_row> own = view.own_rows(outline);
    std::vector<kit_row> rows;
    for (const std::string& item : view.items) {
      if (const kit_row* row = find_row(own, item)) {
        rows.push_back(*row);
      } else if (const kit_row* common = find_row(shared, item)) {
        rows.push_back(*common);
      } else {
        rows.push_back(interface_row(item, help(item), everything, {}, false));
      }
    }
    return rows;
  };
  ui.help = [&view] { return view.help; };
  ui.draw_display = [&](int32_t& s) {
    if (quiet) return;
    // Fetched afresh at each drawing, because a turn may have changed which data are current.
    IMAGE_RECORD& shown = *record_pointers().current_data;
    if (shown.defined) {
      GS_MPLOT(shown, s);
      if (outline) view.draw_outline(s);
    } else {
      GS_FPROMPT(10, 10, kNoData, s);
    }
  };
  ui.draw_menu = [&quiet](const std::vector<std::string>& items, int32_t& s) {
    // Redraws use four columns, even where the first drawing used one.
    if (!quiet) cake_draw_menu(items, 4, s);
  };
  ui.read_out_without_data = true;
  // The end of the input cannot be answered any more: it is taken as
  // "EXIT".
  ui.turn_ends = [&](bool leave, int32_t& s) {
    // Has to be taken before interface_turn_ends, which may reset the status. After an escape
    // quiet becomes true and the next drawing is skipped; after a good turn it is false, and
    // image, outline and menu are drawn again.
    quiet = s != STATUS_GOOD;
    ended = interface_turn_ends(leave, s);
    return ended;
  };
  kit_context context;
  run_kit_loop(ui, context, status);
  if (!ended) return false;
  if (!graphical) {
    // The closing notice has its own status, so the one that ended the loop is passed back
    // unchanged.
    int32_t s = STATUS_GOOD;
    GS_FPROMPT(1, 1, {"CONTROL RETURNED TO TERMINAL WINDOW"}, s);
    GS_UPDATE(s);
  }
  return true;
}

}  // namespace talvo
