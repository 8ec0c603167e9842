#include "graphics/system/widgets/value_questions.h"

#include <algorithm>

#include "dialogue/console/line_input.h"
#include "dialogue/console/messages.h"
#include "dialogue/io_state.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "dialogue/text/value_text.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/widgets/text_entry.h"

using namespace talvo;

namespace {

std::string without_leading_blanks(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string text_of(int32_t v) {
  std::string t;
  IO_ITOC(t, v);
  return without_leading_blanks(t);
}
std::string text_of(float v) {
  std::string t;
  IO_RTOC(t, v);
  return without_leading_blanks(t);
}
std::string text_of(double v) {
  std::string t;
  IO_DTOC(t, v);
  return without_leading_blanks(t);
}

bool parse(std::string_view text, int32_t& v, int32_t& status) {
  bool ok = false;
  IO_TOKTI(text, ok, v, status);
  return ok;
}
bool parse(std::string_view text, float& v, int32_t& status) {
  bool ok = false;
  IO_TOKTR(text, ok, v, status);
  return ok;
}
bool parse(std::string_view text, double& v, int32_t& status) {
  bool ok = false;
  IO_TOKTD(text, ok, v, status);
  return ok;
}

const char* conversion_warning(int32_t) { return "WARNING: Input value: cannot convert to a integer number"; }
const char* conversion_warning(float) { return "WARNING: Input value: cannot convert to a real number"; }
const char* conversion_warning(double) {
  return "WARNING: Input value: cannot convert to a double precision number";
}

// The answers are typed on the console (an input macro, or no window), as
// the text entry takes them.
bool answers_typed(int32_t& status) { return io_state().INPUT_MACRO || !PG_INQ_OPEN(status); }

// A message box of the question's own: it records nothing, so stepping the
// recorded macro back removes exactly the refused answer. When the answers
// are typed (an input macro, or no window) the lines are written to the
// console and no box waits for its "O.K.": the next line typed answers the
// question asked again, as at the console's own questions. True when a box
// was drawn, so that the window is to be updated.
bool show_lines(int32_t count, const std::vector<std::string>& lines, int32_t& status) {
  if (answers_typed(status)) {
    if (gs_counts_ok(std::max(1, count), count, lines, "Subroutine GS_MESSAGE ", status))
      gs_message_lines(true, count, lines, status);
    return false;
  }
  const bool recording = gs_pause_recording();
  GS_MESSAGE(std::max(1, count), count, lines, status);
  gs_resume_recording(recording);
  return true;
}

// The numeric family: ask, classify, check the range, refuse and ask again.
template <typename T>
void ask_number(bool range, T lower, T upper, bool with_default, std::string_view prompt, int32_t num_info,
                const std::vector<std::string>& info, int32_t num_error, const std::vector<std::string>& error,
                T& value, int32_t& status) {
  bool repeat = false;
  bool help_asked = false;
  bool message = false;
  for (;;) {
    // The help comes before the question asked again: in the window after
    // every refusal, on the typed road only when it was asked for, since a
    // typed refusal has its own lines and the prompt gives the range.
    if (repeat && (help_asked || !answers_typed(status))) {
      message = show_lines(num_info, info, status) || message;
      if (status != STATUS_GOOD) return;
    }
    std::string prompt_text(trim_blanks(prompt));
    const std::string range_text = range ? " (Range: " + text_of(lower) + " to " + text_of(upper) + ")" : "";
    // A typed answer's prompt is a console prompt line, which is cut at its
    // width: a range that would be cut goes on a line of its own, where the
    // console's own questions put it.
    if (range && answers_typed(status) && prompt_text.size() + range_text.size() > PROMPT_LINE_WIDTH) {
      IO_WRITE(prompt_text, status);
      prompt_text = range_text;
    } else {
      prompt_text += range_text;
    }
    std::string value_text = with_default ? text_of(value) : std::string(" ");
    int32_t num_chars = 0;
    GS_INPS(with_default, prompt_text, num_info, info, num_error, error, 2, num_chars, value_text, status);
    if (status != STATUS_GOOD) return;

    const std::string answer = without_leading_blanks(std::string(trim_blanks(value_text)));
    bool refused = false;
    bool help = false;
    T candidate = value;
    if (answer.empty()) {
      refused = !with_default;
    } else if (answer == "?" || answer == "HELP") {
      help = true;
    } else if (!parse(answer, candidate, status)) {
      if (status != STATUS_GOOD) return;
      message = show_lines(1, {conversion_warning(T{})}, status) || message;
      refused = true;
    }
    if (status != STATUS_GOOD) return;
    if (!refused && !help) {
      if (!range || (candidate >= lower && candidate <= upper)) {
        value = candidate;
        if (message) PG_SET_UPDATE(GS_WINDOW_WORKSTATION, status);
        return;
      }
      refused = true;
    }
    if (refused) {
      message = show_lines(num_error, error, status) || message;
      if (status != STATUS_GOOD) return;
    }
    gs_record_step_back();
    repeat = true;
    help_asked = help;
  }
}

const std::vector<std::string>& yes_no_items() {
  static const std::vector<std::string> items{"CANCEL    ", "HELP      ", "YES       ", "NO        "};
  return items;
}

// Draws the question and its buttons; without a window the question is
// written to the console, so a typed answer knows what it answers.
void draw_yes_no(std::string_view prompt, int32_t& status) {
  if (!PG_INQ_OPEN(status)) {
    IO_WRITE(trim_blanks(prompt), status);
    return;
  }
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_SET_MENULAYOUT(0, 2, 40, 6, status);
  GS_MENU(1, 1, {std::string(prompt)}, 4, 4, yes_no_items(), gui, status);
}

}  // namespace

void GS_INPI(bool range, int32_t lower, int32_t upper, bool with_default, std::string_view prompt, int32_t num_info,
             const std::vector<std::string>& info, int32_t num_error, const std::vector<std::string>& error,
             int32_t& value, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INPI ")) return;
  ask_number(range, lower, upper, with_default, prompt, num_info, info, num_error, error, value, status);
}

void GS_INPR(bool range, float lower, float upper, bool with_default, std::string_view prompt, int32_t num_info,
             const std::vector<std::string>& info, int32_t num_error, const std::vector<std::string>& error,
             float& value, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INPR ")) return;
  ask_number(range, lower, upper, with_default, prompt, num_info, info, num_error, error, value, status);
}

void GS_INPD(bool range, double lower, double upper, bool with_default, std::string_view prompt, int32_t num_info,
             const std::vector<std::string>& info, int32_t num_error, const std::vector<std::string>& error,
             double& value, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INPD ")) return;
  ask_number(range, lower, upper, with_default, prompt, num_info, info, num_error, error, value, status);
}

void GS_INPL(bool, bool, bool, bool, std::string_view prompt, int32_t num_info, const std::vector<std::string>& info,
             int32_t, const std::vector<std::string>&, bool& value, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INPL ")) return;
  const GS_MENU_BOXES saved = gs_store().menu_boxes;
  draw_yes_no(prompt, status);
  bool cancelled = false;
  bool update = false;
  while (status == STATUS_GOOD) {
    int32_t type = GS_TYPE_NOTHING;
    // A typed answer (input macro, or no window) offers the value held as
    // its default, as the console's yes/no question does; an assignment
    // typed there answers nothing and leaves the value as it is, with the
    // no-response status.
    std::string command = value ? "YES" : "NO";
    float x = 0.0f;
    float y = 0.0f;
    gs_inp_answer_choice(4, 4, yes_no_items(), GS_WAIT, type, command, x, y, status);
    if (status != STATUS_GOOD) break;
    const std::string_view chosen = trim_blanks(command);
    if (type == GS_TYPE_CHOICE) {
      if (chosen == "CANCEL") {
        cancelled = true;
        break;
      }
      if (chosen == "YES" || chosen == "NO") {
        value = chosen == "YES";
        break;
      }
      if (chosen == "HELP") {
        GS_MESSAGE(std::max(1, num_info), num_info, info, status);
        update = true;
        draw_yes_no(prompt, status);
      }
    } else if (type == GS_TYPE_REDRAW) {
      update = true;
      draw_yes_no(prompt, status);
    } else if (type == GS_TYPE_NOTHING && gs_store().form_print) {
      bool open = false;
      GS_ON_PRINT(true, open, status);
      if (open) {
        draw_yes_no(prompt, status);
        GS_OFF_PRINT(status);
        GS_CLOSE_PS(status);
      }
      draw_yes_no(prompt, status);
    }
  }
  int32_t restore = STATUS_GOOD;
  if (update && PG_INQ_OPEN(restore)) PG_SET_UPDATE(GS_WINDOW_WORKSTATION, restore);
  gs_store().menu_boxes = saved;
  if (cancelled && status == STATUS_GOOD) status = STATUS_USER_ESCAPE;
}
