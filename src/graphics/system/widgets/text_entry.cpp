/*
 * Asks for one line of text, in a box drawn over the interface region or, under macro input or
 * without an open window, through the typed prompt of IO_INPS. On the window road GS_INPS first
 * puts aside the caller's menu boxes, menu layout and transformation, then ask_in_window draws and
 * waits until it has an outcome. Everything put aside is restored before that outcome is looked
 * at, so a failed or cancelled question restores it too. Only then is the answer logged, recorded
 * and translated, in that order.
 */
#include "graphics/system/widgets/text_entry.h"

#include <algorithm>

#include "dialogue/console/input_source.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/widgets/buttons.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

namespace {

constexpr const char* TEXT_ENTRY_POSITION = "Subroutine GS_INPS ";
// The editable line of the window driver.
constexpr int32_t LINE_CAPACITY = 256;

enum class Outcome { Accepted, Cancelled, Failed };

// Draws the box over the interface region and waits for one event of the
// window driver; loops until the answer is accepted or cancelled.
Outcome ask_in_window(bool with_default, std::string_view prompt, int32_t num_info,
                      const std::vector<std::string>& info, std::string& text, bool& update, int32_t& status) {
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  const float w = gui.x_max - gui.x_min;
  const float h = gui.y_max - gui.y_min;
  std::vector<std::string> lines;
  int32_t characters = 0;
  gs_split_prompt(prompt, lines, characters);
  // The height is a quarter of the box, at most 0.03, and shrinks further so that the longest line
  // fits the width. With w = 0.9 and 50 characters the limit is 1.445 * 0.9 / 50 = 0.026. An empty
  // prompt has no characters to divide by and keeps the first value.
  float height = std::min(0.25f * h, 0.03f);
  if (characters > 0) height = std::min(1.445f * w / static_cast<float>(characters), height);
  const std::vector<std::string> buttons{"CANCEL", "HELP", "O.K."};

  // Each pass draws the whole box again, so an event that needs a redraw only has to fall through
  // to the next pass.
  for (;;) {
    GS_LINESTYLE(1, 1.0f, 1, status);
    GS_FILLSTYLE(1, 2, status);
    GS_RECTANGLE(gui, true, true, status);
    GS_SET_MENULAYOUT(1, 1, 12, 7, status);
    // The buttons take the right 15% of the width; the entry field below ends where they begin, at
    // 0.85 * w.
    GS_MENU(1, 0, {" "}, 3, 3, buttons, GS_REGION{gui.x_min + 0.85f * w, gui.y_min, gui.x_max, gui.y_max},
            status);
    GS_TEXTSTYLE(1, 1, height, 1.0f, 0.0f, 3, 1, 1, 0.0f, 1.0f, status);
    // Lines start 0.0625 * h and 0.375 * h below the top, which keeps two of them above the entry
    // field in the lowest 0.3125 * h.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      PG_TEXT(gui.x_min + 0.02f * w, gui.y_max - 0.0625f * h - static_cast<float>(i) * 0.3125f * h, lines[i],
              status);
    }
    GS_FILLSTYLE(1, 6, status);
    GS_TEXTSTYLE(1, 5, height, 1.0f, 0.0f, 3, 1, 1, 0.0f, 1.0f, status);
    // Preset to a value that is no event, so that a call which returns a good status without one
    // is noticed below.
    int32_t event = -1;
    int32_t event_id = 0;
    float x = 0.0f;
    float y = 0.0f;
    PG_INP_EVENT(GS_WINDOW_WORKSTATION, 1, 1, " ", with_default ? 1 : 0, gui.x_min + 0.02f * w, gui.y_min,
                 gui.x_min + 0.85f * w, gui.y_min + 0.3125f * h, event, event_id, text, LINE_CAPACITY, x, y,
                 status);
    if (status != STATUS_GOOD) return Outcome::Failed;
    if (event < 0) {
      // A wait that brings no event: the window can no longer be read.
      status_fail(status, PG_DRIVER_FAILED, TEXT_ENTRY_POSITION);
      return Outcome::Failed;
    }
    if (event == 2) return Outcome::Accepted;
    // Event 1 needs only the redraw of the next pass; the flag makes GS_INPS ask for a window
    // update at the end.
    if (event == 1) {
      update = true;
    } else if (event == 0) {
      bool in_region = false;
      int32_t box = 0;
      // The box number follows the order of the buttons: 1 is CANCEL, 2 HELP, 3 O.K. Any other
      // number leaves the question open.
      GS_CAL_MENUCHOICE(x, y, in_region, box, status);
      if (box == 1) return Outcome::Cancelled;
      if (box == 3) return Outcome::Accepted;
      if (box == 2) {
        GS_MESSAGE(std::max(1, num_info), num_info, info, status);
        if (status != STATUS_GOOD) return Outcome::Failed;
        // The box is laid out in unit coordinates, so they are set again after the message box and
        // before the next pass draws.
        PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
        PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
        update = true;
      }
    }
  }
}

}  // namespace

namespace talvo {

void gs_split_prompt(std::string_view prompt, std::vector<std::string>& lines, int32_t& characters) {
  const std::string_view p = trim_blanks(prompt);
  const int32_t n = static_cast<int32_t>(p.size());
  lines.clear();
  characters = n;
  if (n > 50) {
    // k counts characters from 1, so p[k - 1] is the character tested. For 60 characters with a
    // blank at 44, the lines are characters 1 to 43 and 45 to 60; the blank is dropped and the
    // count becomes max(43, 16) = 43.
    int32_t k = 40;
    while (k < n && p[static_cast<std::size_t>(k - 1)] != ' ') ++k;
    // Without a suitable blank k ends at n, and the prompt stays on one line with its full count,
    // which makes the text smaller instead.
    if (k < n - 1) {
      lines.emplace_back(p.substr(0, static_cast<std::size_t>(k - 1)));
      lines.emplace_back(p.substr(static_cast<std::size_t>(k)));
      characters = std::max(k - 1, n - k);
      return;
    }
  }
  lines.emplace_back(p);
}

}  // namespace talvo

void GS_INPS(bool with_default, std::string_view prompt, int32_t num_info, const std::vector<std::string>& info,
             int32_t num_error, const std::vector<std::string>& error, int32_t input_code, int32_t& num_chars,
             std::string& text, int32_t& status) {
  (void)num_error;
  (void)error;
  if (status_bad_on_entry(status, TEXT_ENTRY_POSITION)) return;
  // This road returns before anything is put aside. The caller's error lines are replaced by one
  // fixed line, and input_code is used here only.
  if (io_state().INPUT_MACRO || !PG_INQ_OPEN(status)) {
    int length = 0;
    IO_INPS(with_default, prompt, num_info, info, 1, {"Error in macro input of a character string"}, input_code,
            length, text, status);
    num_chars = length;
    return;
  }

  // The help box inside records nothing; the caller's boxes, layout and
  // transformation come back afterwards.
  const bool recording = gs_pause_recording();
  // ask_in_window sets its own layout and draws its own menu, which would otherwise replace what
  // the caller still needs to read its menu.
  const GS_MENU_BOXES saved_boxes = gs_store().menu_boxes;
  const std::array<int32_t, 4> saved_layout = gs_store().menu_layout;
  GS_REGION dddr{};
  GS_REGION dgpp{};
  GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);

  bool update = false;
  const Outcome outcome = ask_in_window(with_default, prompt, num_info, info, text, update, status);

  // A status of its own lets the restoring run after a failed question and keeps the question's
  // status for the caller.
  int32_t restore = STATUS_GOOD;
  PG_DATAWINDOW(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, restore);
  PG_VIEWPORT(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, restore);
  if (update) PG_SET_UPDATE(GS_WINDOW_WORKSTATION, restore);
  gs_store().menu_boxes = saved_boxes;
  gs_store().menu_layout = saved_layout;
  // Recording must resume before the answer is recorded below, or the answer would fall into the
  // pause.
  gs_resume_recording(recording);
  if (outcome == Outcome::Failed) {
    IO_STATUS_SAVE(TEXT_ENTRY_POSITION);
    return;
  }

  const std::string shown_prompt(trim_blanks(prompt));
  // Two backslashes typed at the start of the line are the user's escape,
  // as at every keyboard prompt: the answer is cancelled and recorded as a
  // cancel, so that a replay escapes at the same question.
  const bool escaped = outcome == Outcome::Accepted && text.compare(0, 2, "\\\\") == 0;
  if (outcome == Outcome::Cancelled || escaped) {
    gs_log_line("GRAPHICAL PROMPT: " + shown_prompt, status);
    gs_log_line("GRAPHICAL INPUT: <CANCEL>", status);
    gs_record_line("\\\\", status);
    // The escape is set last because the log and record calls work on the same status; an error
    // from them is kept in its place.
    if (status == STATUS_GOOD) status = STATUS_USER_ESCAPE;
    return;
  }
  const std::string answer(trim_blanks(text));
  gs_log_line("GRAPHICAL PROMPT: " + shown_prompt, status);
  gs_log_line("GRAPHICAL INPUT: " + answer, status);
  // The raw line is recorded, before its translation.
  gs_record_line(answer, status);
  // After a failed log or record call, text keeps the line as it came from the window and
  // num_chars is not set.
  if (status != STATUS_GOOD) return;
  text = answer;
  // Length and text go to the translation together, and num_chars is taken from length afterwards.
  // With no translation installed, both stay those of the trimmed answer.
  int length = static_cast<int>(answer.size());
  int return_code = 0;
  // The macro language's line translation, reached through the input source
  // that the program installs.
  if (io_input_source().translate) io_input_source().translate(length, text, return_code, status);
  num_chars = length;
}

void GS_INPC(bool with_default, std::string_view prompt, int32_t num_info, const std::vector<std::string>& info,
             int32_t num_error, const std::vector<std::string>& error, int32_t input_code, std::string& text,
             int32_t& status) {
  int32_t num_chars = 0;
  GS_INPS(with_default, prompt, num_info, info, num_error, error, input_code, num_chars, text, status);
}
