/*
 * Shows lines of text either as a plain prompt or as a message box that can be scrolled and saved
 * to a file. A message box runs as a loop: each turn draws the box if needed, takes one click or
 * typed command, and then scrolls, saves or ends. The drawing step hands back the button boxes and
 * the lines per page, and the loop uses these to interpret the next click, so a draw must come
 * before the window input. The texts also go to the log or the console before the loop starts. The
 * status carries a failure or a user escape out to the caller.
 */
#include "graphics/system/widgets/message_boxes.h"

#include <algorithm>
#include <optional>

#include "dialogue/files/files.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/widgets/buttons.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/widgets/kept_page.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/scroll_bars.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/graphs/text_block.h"
#include "graphics/system/widgets/text_entry.h"

using namespace talvo;

namespace {

// The width factor of message texts by font and reference text width;
// fonts other than 2 take the factors of font 1.
float message_width_factor(int32_t font, float w) {
  if (font == 2) return w <= 0.063f ? 1.5f : 1.4f;
  if (w <= 0.063f) return 2.6f;
  if (w <= 0.083f) return 2.4f;
  if (w <= 0.1f) return 1.9f;
  return 1.85f;
}

// Writes the texts to the named file, one line each; a name that cannot be
// opened writes nothing.
void save_texts(int32_t num_lines, const std::vector<std::string>& texts, std::string file_name,
                int32_t& status) {
  // A blank name returns with the status still good, so the box stays open as it does after a
  // successful save.
  if (trim_blanks(file_name).empty()) return;
  const int unit = unit_free_number();
  if (unit < 0) return;
  // Starts as a failure, so the file is written only when the open itself reports 0. With a
  // non-zero code and a good status the function returns quietly, and the box goes on.
  int return_code = 1;
  IO_OPEN_ASCIIFILE(false, "WRITE", unit, file_name, return_code, status);
  if (status != STATUS_GOOD || return_code != 0) return;
  text_unit_closer closer(unit);
  for (int32_t i = 0; i < num_lines; ++i) IO_WRITE_FILE(unit, texts[static_cast<std::size_t>(i)], status);
  close_text_output(closer, status);
}

// Asks for the file name of a save: in the window or as a typed answer. A
// user escape is taken back and nothing is saved. False when the box must
// end with the status.
bool ask_and_save(bool in_window, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status) {
  // The name used last is offered as the default answer.
  std::string name = gs_store().message_file;
  const std::vector<std::string> help{"Enter name of file to contain text"};
  const std::vector<std::string> error{"Enter valid file name"};
  if (in_window) {
    GS_INPC(true, "TEXT FILE NAME", 1, help, 1, error, 1, name, status);
  } else {
    IO_INPSTRING(true, "TEXT FILE NAME", 1, help, 1, error, 1, name, status);
  }
  if (status == STATUS_USER_ESCAPE) {
    // The escape cancels only the save: the status is good again, the remembered name is unchanged
    // and the box carries on.
    IO_STATUS_RESET(status);
    return true;
  }
  if (status != STATUS_GOOD) return false;
  // Remembered before the file is opened, so a name that cannot be opened is still the default the
  // next time.
  gs_store().message_file = name;
  save_texts(num_lines, texts, name, status);
  return status == STATUS_GOOD;
}

// Puts back the data window from dddr and the viewport from dgpp, which GS_MESSAGE reads before
// its first draw replaces both.
void restore_transformation(const GS_REGION& dddr, const GS_REGION& dgpp, int32_t& status) {
  PG_DATAWINDOW(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  PG_VIEWPORT(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
}

}  // namespace

namespace talvo {

// Writes the first num_lines texts between two note lines that go to the log. With console set,
// the texts go through IO_WRITE with blanks trimmed; otherwise they go to the log unchanged.
void gs_message_lines(bool console, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status) {
  gs_log_line("(NOTE: Graphical user interface controlled text output of the following text)", status);
  for (int32_t i = 0; i < num_lines; ++i) {
    const std::string& line = texts[static_cast<std::size_t>(i)];
    if (console)
      IO_WRITE(trim_blanks(line), status);
    else
      gs_log_line(line, status);
  }
  gs_log_line("(NOTE: End of GUI controlled text output)", status);
}

int32_t gs_scroll_top(int32_t code, int32_t top, int32_t count, int32_t page) {
  page = std::max(1, page);
  // At least 1 even when the text is shorter than a page or empty, which also keeps the bounds of
  // the clamp below in order.
  const int32_t last = std::max(1, count - page + 1);
  switch (code) {
    case 1:
      top = last;
      break;
    case 2:
      top = std::min(last, top + page - 2);
      break;
    case 3:
      top = top + 1;
      break;
    case 4:
      top = top - 1;
      break;
    case 5:
      top = top - page + 2;
      break;
    case 6:
      top = 1;
      break;
    default:
      break;
  }
  return std::clamp(top, 1, last);
}

}  // namespace talvo

// Draws in page coordinates under the unity transform, as a raised button or a flat rectangle.
// While the graphics are closed it returns before checking any argument.
void GS_PROMPT(bool button, int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts,
               const GS_REGION& region, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_PROMPT ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!PG_INQ_OPEN(status)) return;
  if (!gs_counts_ok(max_lines, num_lines, texts, POSITION, status)) return;
  if (!gs_rectangle_ok(region, POSITION, status)) return;
  PG_UNITYTRANSFORM(true, status);
  const int32_t text_colour = button ? 5 : 1;
  GS_LINESTYLE(1, 1.0f, button ? 1 : 5, status);
  GS_FILLSTYLE(1, button ? 6 : 2, status);
  GS_REGION area = region;
  if (button) {
    // A twelfth of the shorter side is the button's depth. It is taken off the right and the top
    // of the text area, so the text is centred on what remains.
    const float d = std::min((region.y_max - region.y_min) / 12.0f, (region.x_max - region.x_min) / 12.0f);
    GS_BUTTON(region, d, status);
    area.x_max -= d;
    area.y_max -= d;
  } else {
    GS_RECTANGLE(region, true, true, status);
  }
  // With no lines only the frame is drawn, which also avoids dividing by zero for the pitch.
  if (num_lines > 0) {
    const float pitch = (area.y_max - area.y_min) / static_cast<float>(num_lines);
    const int32_t longest = gs_longest_text(num_lines, texts);
    const float width = area.x_max - area.x_min;
    const float k = gs_text_width_factor(1, gs_store().reference_text_width);
    // The smaller of two limits: the width shared among the longest line plus two characters (at
    // least three), and 0.8 of the pitch. Two lines in an area 0.1 high have a pitch of 0.05, so
    // the height is at most 0.04 and the rows are placed 0.025 and 0.075 below the top.
    const float height = std::min(k * width / static_cast<float>(std::max(3, longest + 2)), 0.8f * pitch);
    GS_TEXTSTYLE(1, text_colour, height, 1.0f, 0.0f, 3, 2, 3, 0.0f, 1.0f, status);
    const float x_centre = (area.x_min + area.x_max) / 2.0f;
    for (int32_t i = 0; i < num_lines; ++i) {
      PG_TEXT(x_centre, area.y_max - 0.5f * pitch - static_cast<float>(i) * pitch,
              texts[static_cast<std::size_t>(i)], status);
    }
  }
  PG_UNITYTRANSFORM(false, status);
}

// Prompts in the GUI region and then calls GS_UPDATE, which GS_PPROMPT leaves to its caller.
void GS_FPROMPT(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_FPROMPT ")) return;
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_PROMPT(false, max_lines, num_lines, texts, gui, status);
  GS_UPDATE(status);
}

// Covers the whole page, from the origin to the largest page coordinates of the window
// workstation.
void GS_PPROMPT(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_PPROMPT ")) return;
  if (!PG_INQ_OPEN(status)) return;
  float x = 0.0f;
  float y = 0.0f;
  PG_INQ_MAXPC(GS_WINDOW_WORKSTATION, x, y, status);
  GS_PROMPT(false, max_lines, num_lines, texts, GS_REGION{0.0f, 0.0f, x, y}, status);
}

// Shows the texts as a button in the GUI region and waits for one event. Which event it was is not
// passed on.
void GS_CONTINUE(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_CONTINUE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!PG_INQ_OPEN(status)) return;
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_PROMPT(true, max_lines, num_lines, texts, gui, status);
  if (status != STATUS_GOOD) return;
  // Stays negative if the wait returns without an event; with a good status this is reported below
  // as a driver failure.
  int32_t event = -1;
  int32_t event_id = 0;
  std::string text;
  float x = 0.0f;
  float y = 0.0f;
  PG_INP_EVENT(GS_WINDOW_WORKSTATION, 1, 0, " ", 0, 0.0f, 0.0f, 1.0f, 1.0f, event, event_id, text, 256, x, y,
               status);
  if (status == STATUS_GOOD && event < 0) status_fail(status, PG_DRIVER_FAILED, POSITION);
}

// Draws the box with its first text line at top. It sets no transform of its own, so the caller
// must already have one in which region is given in page coordinates. After an argument error the
// output boxes and page keep their old values.
void GS_DRAW_MESSAGE(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t top,
                     const GS_REGION& region, GS_REGION& panel, GS_REGION& ok_box, GS_REGION& save_box,
                     int32_t& page, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_DRAW_MESSAGE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_counts_ok(max_lines, num_lines, texts, POSITION, status)) return;
  if (!gs_rectangle_ok(region, POSITION, status)) return;
  const GS_ATTRIBUTE_STORE& store = gs_store();
  const float w = region.x_max - region.x_min;
  const float h = region.y_max - region.y_min;
  const float gx = w / 100.0f;
  const float gy = h / 100.0f;
  const float m = std::min(gx, gy);
  // The buttons and the scroll bar scale with the region but have minimum sizes. For a region of 1
  // by 1, bw is 0.125, bh and sw are 0.05, and the panel runs from 0.01 to 0.93 across and from
  // 0.07 to 0.99 up.
  const float bw = std::max(0.07f, w / 8.0f);
  const float bh = std::max(0.025f, h / 20.0f);
  const float sw = std::max(0.025f, w / 20.0f);
  panel = GS_REGION{region.x_min + gx, region.y_min + bh + gy + m, region.x_max - sw - gx - m, region.y_max - gy};
  const float panel_w = panel.x_max - panel.x_min;
  const float panel_h = panel.y_max - panel.y_min;

  float height = store.message_text_height;
  float pitch = store.message_text_height * store.message_pitch;
  if (store.message_auto_size) {
    const int32_t longest = gs_longest_text(num_lines, texts);
    const float k = message_width_factor(store.message_font, store.reference_text_width);
    // With a panel 0.92 wide and high, a factor of 1.9 and a longest line of 78 characters, this
    // gives 0.92 * 1.9 / 80 = 0.02185. If the fitting below leaves that size, the pitch is 0.02622
    // and a page holds 35 lines.
    height = std::min(panel_h / 3.0f, panel_w * k / static_cast<float>(std::max(3, longest + 2)));
    // The character count only estimates the width: the lines are measured
    // in the font that draws them, and the size lowered until the widest
    // fits the panel.
    if (height > 0.0f) {
      GS_TEXTSTYLE(store.message_font, store.message_text_colour, height, store.message_expansion,
                   store.message_spacing, 3, 1, 1, 0.0f, 1.0f, status);
      height = gs_fitted_text_height(num_lines, texts, height, panel_w, status);
    }
    pitch = 1.2f * height;
  }

  GS_LINESTYLE(1, 2.0f, store.message_frame_colour, status);
  GS_FILLSTYLE(1, store.message_background_colour, status);
  GS_RECTANGLE(region, true, true, status);
  GS_FILLSTYLE(1, store.message_panel_colour, status);
  GS_RECTANGLE(GS_REGION{panel.x_min - gx / 2.0f, panel.y_min - gy / 2.0f, panel.x_max + gx / 2.0f,
                         panel.y_max + gy / 2.0f},
               true, true, status);

  // A pitch of nothing would give no lines a page: at least one is shown.
  page = pitch > 0.0f ? static_cast<int32_t>(panel_h / pitch) : 1;
  // A pitch larger than the panel is truncated to 0 above and is raised to 1 here as well.
  page = std::max(1, page);
  if (height > 0.0f) {
    PG_CLIPWINDOW(panel.x_min, panel.y_min, panel.x_max, panel.y_max, status);
    PG_CLIP(true, status);
    GS_TEXTSTYLE(store.message_font, store.message_text_colour, height, store.message_expansion,
                 store.message_spacing, 3, 1, 1, 0.0f, 1.0f, status);
    const int32_t first = std::max(1, top);
    for (int32_t i = first; i <= std::min(num_lines, first + page); ++i) {
      PG_TEXT(panel.x_min, panel.y_max - static_cast<float>(i - first) * pitch,
              texts[static_cast<std::size_t>(i - 1)], status);
    }
    // The buttons and the scroll bar lie outside the panel, so clipping must be off before they
    // are drawn.
    PG_CLIP(false, status);
  }

  GS_LINESTYLE(1, 1.0f, 1, status);
  GS_FILLSTYLE(1, 6, status);
  ok_box = GS_REGION{region.x_max - m - bw, region.y_min + m, region.x_max - m, region.y_min + m + bh};
  save_box = GS_REGION{region.x_max - 2.0f * m - 2.0f * bw, region.y_min + m, region.x_max - 2.0f * m - bw,
                       region.y_min + m + bh};
  GS_PROMPT(true, 1, 1, {"0.K."}, ok_box, status);
  GS_PROMPT(true, 1, 1, {"SAVE"}, save_box, status);
  // Without a scroll bar the whole text already fits on one page.
  if (num_lines > page) {
    GS_SCROLLBAR(GS_REGION{region.x_max - sw - m, panel.y_min, region.x_max - m, panel.y_max}, true, status);
  }
}

void GS_MESSAGE(const std::vector<std::string>& texts, int32_t& status) {
  const auto count = static_cast<int32_t>(texts.size());
  // An empty list is passed on with a maximum of 1 and a count of 0.
  GS_MESSAGE(std::max<int32_t>(1, count), count, texts, status);
}

void GS_MESSAGE(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_MESSAGE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_counts_ok(max_lines, num_lines, texts, POSITION, status)) return;

  // Without a window the text can only be read on the console.
  const bool window = PG_INQ_OPEN(status);
  talvo::gs_message_lines(!window, num_lines, texts, status);

  // The page under the box comes back when the box closes.
  std::optional<GsKeptPage> kept;
  if (window) kept.emplace();
  GS_REGION dddr{};
  GS_REGION dgpp{};
  GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  std::string answer = "O.K.";
  int32_t top = 1;
  bool redraw = true;
  GS_REGION panel{};
  GS_REGION ok_box{};
  GS_REGION save_box{};
  int32_t page = 1;

  while (status == STATUS_GOOD) {
    if (window && redraw) {
      // Makes data coordinates equal page coordinates, as GS_DRAW_MESSAGE needs. The page size is
      // asked for again at each draw, so the box follows a change of it.
      PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
      PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
      float x = 0.0f;
      float y = 0.0f;
      PG_INQ_MAXPC(GS_WINDOW_WORKSTATION, x, y, status);
      GS_DRAW_MESSAGE(max_lines, num_lines, texts, top, GS_REGION{0.0f, 0.0f, x, y}, panel, ok_box, save_box,
                      page, status);
      redraw = false;
    }
    // Tested at each turn, so when a macro ends while the box is open, the next turn takes clicks.
    // Without a window, or during a macro, the commands are read as text.
    if (window && !io_state().INPUT_MACRO) {
      int32_t type = 0;
      int32_t code = 0;
      float x = 0.0f;
      float y = 0.0f;
      GS_INP_SCROLLBAR(2, type, code, x, y, status);
      // A user escape is not reset here, unlike in the file name question, so it ends the box and
      // reaches the caller.
      if (status != STATUS_GOOD) break;
      // Set for every input, even a click that hits nothing, so the box is repainted after a
      // scroll or after the file name entry.
      redraw = true;
      if (type == 3) {
        top = gs_scroll_top(code, top, num_lines, page);
      } else if (type == 0 && gs_inside(ok_box, x, y)) {
        // Records the same word that the typed branch below accepts as the end of the box.
        gs_record_line("O.K.", status);
        break;
      } else if (type == 0 && gs_inside(save_box, x, y)) {
        // Recorded before the file name is asked for, which is the order in which the typed branch
        // reads the two.
        gs_record_line("SAVE", status);
        if (!ask_and_save(true, num_lines, texts, status)) break;
      }
      continue;
    }
    IO_INPSTRING(true, "ENTER COMMAND:", 1, {"Enter command"}, 1, {"Enter command"}, 2, answer, status);
    if (status != STATUS_GOOD) break;
    const std::string command(trim_blanks(answer));
    if (command == "O.K.") break;
    // Any other command, or a save that went well, asks again; only a save that leaves a bad
    // status ends the box.
    if (command == "SAVE" && !ask_and_save(false, num_lines, texts, status)) break;
  }
  if (window) {
    // A status of its own lets the transformation be restored even after a failure or an escape,
    // and leaves the caller's status as it was. This happens before kept is destroyed on return.
    int32_t restore = STATUS_GOOD;
    restore_transformation(dddr, dgpp, restore);
  }
}
