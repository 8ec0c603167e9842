/*
 * Shows warning texts in a titled box with an O.K. button, and writes them to the log and, where
 * needed, to the console. GS_FWARNING and GS_NIWARNING look up the interface region and pass it to
 * GS_WARNING with mode 0, which waits for O.K., or mode 1, which does not. GS_WARNING logs first,
 * then draws through GS_DRAW_WARNING, whose ok_box is the area its event loop tests clicks
 * against. The caller's transformation is restored after the box.
 */
#include "graphics/system/widgets/warning_boxes.h"

#include <algorithm>
#include <optional>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/widgets/kept_page.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

// Works out the layout from the region alone, in the coordinates in force, so a redraw with the
// same arguments gives the same ok_box. After a failed argument check ok_box is left as it was.
void GS_DRAW_WARNING(int32_t mode, const GS_REGION& region, int32_t max_lines, int32_t num_lines,
                     const std::vector<std::string>& texts, GS_REGION& ok_box, int32_t& status) {
  (void)mode;
  static constexpr const char* POSITION = "Subroutine GS_DRAW_WARNING ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_counts_ok(max_lines, num_lines, texts, POSITION, status)) return;
  if (!gs_rectangle_ok(region, POSITION, status)) return;
  const float w = region.x_max - region.x_min;
  const float h = region.y_max - region.y_min;
  const float my = h / 30.0f;
  const float mx = w / 50.0f;
  float pitch = 0.0f;
  GS_REGION text_box{};
  // Up to three times as wide as high, the box has its button under the text at the right. With w
  // = 0.6, h = 0.3 and two lines, the pitch is 0.9 * 0.29 / 3 = 0.087; the extra line in the
  // divisor is the title's, and it also keeps zero lines from dividing by zero.
  if (w / h <= 3.0f) {
    pitch = 0.9f * (h - my) / static_cast<float>(num_lines + 1);
    text_box = GS_REGION{region.x_min + mx, region.y_min + my + h / 10.0f, region.x_max - mx,
                         region.y_max - my - pitch};
    ok_box = GS_REGION{region.x_max - mx - w / 6.0f, region.y_min + my, region.x_max - mx, region.y_min + h / 10.0f};
  } else {
    // A wider box has little height to spare, so the button gets a column at the right and the
    // lines use the full height. For w = 0.8 the text ends at 0.684 and the button spans 0.7 to
    // 0.784.
    pitch = (h - my) / static_cast<float>(num_lines + 1);
    text_box = GS_REGION{region.x_min + mx, region.y_min + my, region.x_max - w / 8.0f - mx,
                         region.y_max - my - pitch};
    // The button is as high as the text area but at most w / 12, so few lines do not make it a
    // tall strip.
    ok_box = GS_REGION{text_box.x_max + mx, region.y_min + my, region.x_max - mx,
                       region.y_min + my + std::min(text_box.y_max - text_box.y_min, w / 12.0f)};
  }
  GS_LINESTYLE(1, 4.0f, 6, status);
  GS_FILLSTYLE(1, 3, status);
  GS_RECTANGLE(region, true, true, status);
  GS_TEXTSTYLE(1, 2, 0.8f * pitch, 1.0f, 0.0f, 3, 2, 6, 0.0f, 1.0f, status);
  PG_TEXT((region.x_min + region.x_max) / 2.0f, region.y_max - 0.5f * pitch, "!!! WARNING !!!", status);
  GS_PROMPT(false, max_lines, num_lines, texts, text_box, status);
  GS_PROMPT(true, 1, 1, {"O.K."}, ok_box, status);
}

void GS_WARNING(int32_t mode, const GS_REGION& region, int32_t max_lines, int32_t num_lines,
                const std::vector<std::string>& texts, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_WARNING ";
  if (status_bad_on_entry(status, POSITION)) return;
  // The counts are checked before the loops below index texts up to num_lines.
  if (!gs_counts_ok(max_lines, num_lines, texts, POSITION, status)) return;
  if (!gs_rectangle_ok(region, POSITION, status)) return;
  if (mode != 0 && mode != 1) return status_fail(status, GS_BASE + 17, POSITION);

  // The log gets the lines in both modes, before it is known whether a box can be drawn.
  gs_log_line(" ", status);
  gs_log_line("WARNING: GUI WARNING MESSAGE", status);
  for (int32_t i = 0; i < num_lines; ++i) gs_log_line(texts[static_cast<std::size_t>(i)], status);
  gs_log_line("WARNING: END OF GUI WARNING MESSAGE", status);
  gs_log_line(" ", status);

  // A box that asks for acknowledgement gets none while the answers are
  // lines of input (typed or from a macro): the page drawn next covers it at
  // once, so its lines go to the console as they do without a window.
  const bool waits = mode == 0 && !io_state().INPUT_MACRO;
  const bool window = PG_INQ_OPEN(status);
  // Without a window both modes write to the console. With one, only mode 0 under macro input
  // does, and its box is still drawn; mode 1 shows just the box.
  if (!window || (mode == 0 && !waits))
    for (int32_t i = 0; i < num_lines; ++i) console_write(trim_blanks(texts[static_cast<std::size_t>(i)]), true);
  if (!window) return;
  GS_REGION dddr{};
  GS_REGION dgpp{};
  GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  // A box that waits for its O.K. gives the page under it back when it
  // closes; one that does not wait stays on the page.
  std::optional<GsKeptPage> kept;
  // This must come before the drawing, while the page is still uncovered. The object lives until
  // the function returns, so the page comes back after the transformation is restored.
  if (waits) kept.emplace();
  GS_REGION ok_box{};
  GS_DRAW_WARNING(mode, region, max_lines, num_lines, texts, ok_box, status);
  bool redrawn = false;
  if (waits) {
    // A failed drawing skips the wait, since its button may not be on the screen.
    while (status == STATUS_GOOD) {
      int32_t event = -1;
      float x = 0.0f;
      float y = 0.0f;
      if (!gs_next_event(1, event, x, y, POSITION, status)) break;
      // Clicks outside the button are ignored; only O.K. or a failed event call ends the wait.
      if (event == 0 && gs_inside(ok_box, x, y)) break;
      if (event == 1) {
        GS_DRAW_WARNING(mode, region, max_lines, num_lines, texts, ok_box, status);
        redrawn = true;
      }
    }
  }
  // Restored under a separate status, so that an error from the box neither prevents it nor gets
  // overwritten.
  int32_t restore = STATUS_GOOD;
  PG_DATAWINDOW(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, restore);
  PG_VIEWPORT(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, restore);
  if (redrawn) PG_SET_UPDATE(GS_WINDOW_WORKSTATION, restore);
}

// Waits for O.K., except under macro input. A failed region inquiry is caught by the status check
// on entry to GS_WARNING, so nothing is logged or drawn.
void GS_FWARNING(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_FWARNING ")) return;
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_WARNING(0, gui, max_lines, num_lines, texts, status);
}

// Returns without waiting, and the box stays on the page for later drawing to cover.
void GS_NIWARNING(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_NIWARNING ")) return;
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_WARNING(1, gui, max_lines, num_lines, texts, status);
}
