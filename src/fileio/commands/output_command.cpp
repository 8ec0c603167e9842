/*
 * Takes an output from the choice of a format to the call of its writer, for the keyboard and for
 * the graphical menu. Both ways check the image first, then find the chosen row in the format
 * registry and pass the writer an output_call that gathers the data, names and codes. On the
 * graphical way FIO_GUI_OUTPUT gets a name from FIO_INP_OUTPUT and hands it to FIO_GUI_OUT, which
 * also turns the writer's failure into a warning box. The last keyboard choice, the graphical
 * output name and the failure lines live in the shared fileio state.
 */
#include "fileio/commands/output_command.h"

#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "fileio/fileio_state.h"
#include "fileio/commands/format_registry.h"
#include "graphics/system/session/macro_graphics.h"

namespace {

using talvo::say;

// True means that the caller must stop. The check runs on its own variable, so status is touched
// only on failure, when the check's code is offset by FIO_BASE and recorded with the position of
// the calling routine.
bool image_fails_check(const talvo::IMAGE_RECORD& data, int32_t& status, std::string_view position) {
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check == talvo::STATUS_GOOD) return false;
  talvo::status_fail(status, talvo::FIO_BASE + check, position);
  return true;
}

// The row of an output menu's choice, the names compared as file names are.
const talvo::image_format* find_output_choice(talvo::format_menu menu, std::string_view name) {
  // One row can carry a different name in each menu, so the name is compared with the one for the
  // given menu. The first match wins, and null means that the menu has no such choice.
  for (const talvo::image_format* row : talvo::menu_rows(menu))
    if (IO_SAMENAME(name, talvo::menu_choice(*row, menu).name)) return row;
  return nullptr;
}

}  // namespace

void FIO_OUTPUT(std::string_view file_name, const talvo::IMAGE_RECORD& data,
                const talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUTPUT V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (image_fails_check(data, status, position)) return;

  talvo::fileio_state_block& state = talvo::fileio_state();
  const std::vector<std::string> choices = talvo::menu_names(talvo::format_menu::keyboard_output);
  const std::vector<std::string> help = talvo::menu_help(talvo::format_menu::keyboard_output);
  const int count = static_cast<int>(choices.size());
  // The choice is held in the shared state, so it outlasts this call and is passed to the menu
  // again at the next OUTPUT.
  IO_MENU(true, "FILE FORMAT", count, help, 1, {"Enter one of available choices"}, count, count, choices,
          state.output_choice, status);
  // Any status but good, a user escape included, leaves before a writer is looked up and goes back
  // to the caller as it is.
  if (status != talvo::STATUS_GOOD) return;
  const talvo::image_format* format = find_output_choice(talvo::format_menu::keyboard_output, state.output_choice);
  if (format == nullptr) return;
  // These two are local: the keyboard caller learns of a failure through status, not through the
  // writer's result code.
  int32_t result = 0;
  std::string output_name;
  talvo::output_call call{file_name, false, false, data, experiment, output_name, result, status};
  format->write_keyboard(call);
}

void FIO_GUI_OUTPUT(std::string_view file_name, const talvo::IMAGE_RECORD& data,
                    const talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_GUI_OUTPUT V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (image_fails_check(data, status, position)) return;
  std::string format;
  FIO_INP_OUTPUT(format, status);
  // Cancelling the menu is a normal end, so the escape is turned back into a good status. This
  // test has to precede the general one below, which would pass the escape on as a failure.
  if (status == talvo::STATUS_USER_ESCAPE) {
    status = talvo::STATUS_GOOD;
    return;
  }
  if (status != talvo::STATUS_GOOD) return;
  int32_t result = 0;
  // The output name is kept in the shared state from one graphical output to the next. The result
  // code is dropped here, since FIO_GUI_OUT has already shown its warning.
  FIO_GUI_OUT(file_name, format, false, data, experiment, talvo::fileio_state().gui_output_name, result, status);
}

// Loops until a format is chosen or status is no longer good. CANCEL ends the loop by setting the
// escape status, and a failed graphics call ends it in the same way. The name is meaningful only
// when status comes back good.
void FIO_INP_OUTPUT(std::string& format_name, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_INP_OUTPUT V0.1 ")) return;
  talvo::MacroGraphics& g = talvo::macro_graphics();
  const std::vector<std::string> items = talvo::menu_names(talvo::format_menu::graphical_output);
  const std::vector<std::string> help = talvo::menu_help(talvo::format_menu::graphical_output);
  int32_t window_format = 0;
  float width = 1.0f;
  float height = 1.0f;
  g.GS_INQ_WINDOWFORMAT(window_format, width, height, status);
  // The height test keeps the division from a zero height. A window 1.5 wide and 1.0 high gives
  // 1.5, above 1.2, and takes the first layout; the starting values of 1.0 by 1.0 give 1.0 and
  // take the second.
  const bool one_column = height > 0.0f && width / height > 1.2f;
  bool draw = true;
  while (status == talvo::STATUS_GOOD) {
    if (draw) {
      g.GS_SET_MENULAYOUT(one_column ? 1 : 0, one_column ? 1 : 4, 13, 10, status);
      g.GS_FMENU({"FILE FORMAT"}, items, status);
    }
    // Reset before each input, so that a pass which sets no name is seen as "null" below and not
    // as the previous choice.
    format_name = "null";
    int input_type = talvo::GS_INPUT_NOTHING;
    float x = 0.0f;
    float y = 0.0f;
    g.GS_INP_MENUCHOICE(items, talvo::GS_WAIT_OFF_BOXES, input_type, format_name, x, y, status);
    if (status != talvo::STATUS_GOOD) return;
    // The menu is drawn again only on request, or after a choice that stays in the loop, such as a
    // help text; other input just waits again.
    draw = input_type == talvo::GS_INPUT_REDRAW;
    if (input_type != talvo::GS_INPUT_CHOICE) continue;
    const std::string chosen(talvo::trim_blanks(format_name));
    if (chosen == "null" || chosen.empty()) continue;
    draw = true;
    if (chosen == "?") {
      g.GS_MESSAGE(help, status);
    } else if (chosen == "HELP") {
      FIO_HELP_LINES_OUTPUT(true, status);
    } else if (chosen == "CANCEL") {
      status = talvo::STATUS_USER_ESCAPE;
    } else {
      format_name = chosen;
      return;
    }
  }
}

void FIO_GUI_OUT(std::string_view file_name, std::string_view format_name, bool name_given,
                 const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
                 std::string& output_name, int32_t& result, int32_t& status,
                 const std::vector<std::string>* prepared) {
  constexpr std::string_view position = "Subroutine FIO_GUI_OUT V0.1 ";
  // Both early returns come before result is set, so on these paths the caller's result keeps its
  // old value and status carries the failure.
  if (talvo::status_bad_on_entry(status, position)) return;
  if (image_fails_check(data, status, position)) return;
  result = 0;
  std::vector<std::string>& said = talvo::fileio_state().output_failure_lines;
  // Both records of earlier failures are emptied before the writer runs, since the tests after it
  // would otherwise report an old failure as a new one.
  said.clear();
  talvo::forget_unopened_text_output();
  const talvo::image_format* format = find_output_choice(talvo::format_menu::graphical_output, format_name);
  if (format != nullptr) {
    talvo::output_call call{file_name, true, name_given, data, experiment, output_name, result, status, prepared};
    format->write_graphical(call);
  }
  // A text writer whose lines did not all reach the disk fails the status,
  // which the keyboard's menu offers to reset; here the box below names the
  // file and the reason and the session goes on with a good status.
  if (status != talvo::STATUS_GOOD && !talvo::failed_text_output().empty()) {
    IO_STATUS_RESET(status);
    // Leads to the last box below. If a writer fails status after losing lines of a text file,
    // status is reset, result becomes 2, and the box gives the file name and the reason. A bad
    // status without such a file is not reset and reaches the caller.
    result = 2;
  }
  // A writer that named the file and the reason has said all.
  if (!said.empty()) return;
  // A text file that could not be opened is named with the reason.
  // (Its name is empty when none was given.)
  if (result == 1 && talvo::text_output_unopened()) {
    talvo::macro_graphics().GS_FWARNING({"OUTPUT FILE COULD NOT BE OPENED", talvo::unopened_text_output(),
                                         talvo::reason_line(talvo::unopened_text_output_reason())},
                                        status);
  } else if (result == 1) {
    talvo::macro_graphics().GS_FWARNING({"OUTPUT FILE COULD NOT BE OPENED"}, status);
  }
  // A text file whose lines did not all reach the disk: the file and why.
  const std::string& failed = talvo::failed_text_output();
  if (result == 2 && !failed.empty()) {
    talvo::macro_graphics().GS_FWARNING(
        {"ERROR OCCURRED DURING FILE OUTPUT", failed, talvo::reason_line(talvo::failed_text_output_reason())}, status);
  } else if (result == 2) {
    talvo::macro_graphics().GS_FWARNING({"ERROR OCCURRED DURING FILE OUTPUT"}, status);
  }
}

// Null covers two cases, an unknown name and a format without a preparer, so the caller must test
// the pointer before calling it.
talvo::text_preparer FIO_GUI_OUT_PREPARER(std::string_view format_name) {
  const talvo::image_format* format = find_output_choice(talvo::format_menu::graphical_output, format_name);
  return format != nullptr ? format->prepare_graphical : nullptr;
}
