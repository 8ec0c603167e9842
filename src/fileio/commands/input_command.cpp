#include "fileio/commands/input_command.h"

#include <string_view>
#include <vector>

#include "dialogue/console/input_source.h"
#include "dialogue/database/database.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/io_state.h"
#include "dialogue/console/pager.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/commands/format_registry.h"
#include "fileio/commands/override_input.h"

namespace {

// The first default of the menu: the choice that offers itself for images of
// the data's width, else the 1-D text input for a single row and the
// program's own format otherwise.
std::string default_choice(const talvo::IMAGE_RECORD& data) {
  for (const talvo::image_format* row : talvo::menu_rows(talvo::format_menu::keyboard_input))
    for (const int32_t width : row->default_widths)
      if (width != 0 && width == data.dim.x) return row->keyboard_input.name;
  return data.dim.y == 1 ? "1-D ASCII FREE FORMAT" : "TALVO STANDARD FORMAT";
}

using talvo::say;

// Ends a running input macro and a running sequence after a failed input.
void abandon_macro_and_sequence() {
  constexpr std::string_view frame =
      "WARNING---WARNING---WARNING---WARNING---WARNING---WARNING---WARNING--WARNING";
  talvo::IO_STATE& io = talvo::io_state();
  if (io.INPUT_MACRO) {
    say(frame);
    say(" ");
    say("WARNING: File input failed during a macro. Macro automatically terminated.");
    say(" ");
    say(frame);
    int32_t s = talvo::STATUS_GOOD;
    talvo::io_close_input_macro(s);
  }
  if (io.SEQUENCE_MODE) {
    say(frame);
    say(" ");
    say("WARNING: File input failed during a sequence. Sequence terminated.");
    say(" ");
    say(frame);
    io.SEQUENCE_MODE = false;
  }
}

// The database entries that tell the rest of the program about the input.
void record_input(const std::string& choice, const std::string& file_name,
                  const talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  int rc = 0;
  std::string_view format = talvo::trim_blanks(choice);
  IO_SET_KEYVALUE("#INPUT_FORMAT", static_cast<int>(format.size()), format, rc, status);
  IO_SET_RKEYVALUE("X_PIXEL_SIZE", experiment.x_pixel_size, rc, status);
  IO_SET_RKEYVALUE("Y_PIXEL_SIZE", experiment.y_pixel_size, rc, status);
  std::string directory;
  IO_DIRPATH(file_name, directory, status);
  // A folder too long for the stored value is not stored: a cut one would
  // name another folder.
  std::string_view d = talvo::trim_blanks(directory);
  if (d.size() <= static_cast<std::size_t>(talvo::DATABASE_VALUE_LENGTH))
    IO_SET_KEYVALUE("DEFAULT_OUTPUT_DIRECTORY", static_cast<int>(d.size()), d, rc, status);
}

}  // namespace

void FIO_INPUT(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, talvo::IMAGE_RECORD& data,
               talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_INPUT V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_DIMCHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, position);

  talvo::fileio_state_block& state = talvo::fileio_state();
  if (state.input_first_call) {
    state.input_choice = default_choice(data);
    state.input_first_call = false;
  }
  const std::vector<std::string> choices = talvo::menu_names(talvo::format_menu::keyboard_input);
  const std::vector<std::string> help = talvo::menu_help(talvo::format_menu::keyboard_input);
  const int count = static_cast<int>(choices.size());
  for (;;) {
    std::string before = state.input_choice;
    IO_MENU(true, "FILE FORMAT", count, help, 1, {"Enter one of available choices"}, count, count, choices,
            state.input_choice, status);
    if (status != talvo::STATUS_GOOD) {
      data.defined = false;
      return;
    }
    if (state.input_choice != "?") break;
    IO_TEXT(count, help, status);
    state.input_choice = before;
    if (status != talvo::STATUS_GOOD) {
      data.defined = false;
      return;
    }
  }

  const std::string& choice = state.input_choice;
  // A file that fails to read never gives its name to the data in memory.
  const std::string previous_name = file_name;
  // The reply went to the operating system: nothing was asked of the data,
  // which stay as they were.
  if (choice == "null") return;
  int32_t result = 1;
  const talvo::image_format* format = talvo::find_in_menu(talvo::format_menu::keyboard_input, choice);
  if (format != nullptr && format->read_keyboard != nullptr) {
    talvo::input_call call{input_options, file_name, data, experiment, result, status};
    result = 0;
    format->read_keyboard(call);
    if (result == 0 && format->keyboard_overload) data.overload_value = *format->keyboard_overload;
  }

  if (status == talvo::STATUS_GOOD && result == 0 && data.size.x >= 1 && data.size.y >= 1) {
    data.defined = true;
    // The whole of the new data is the region of interest: a region left
    // from earlier data may lie outside the new defined size.
    IO_IMAGE_ROIFULL(data, status);
    FIO_OVERRIDE_INPUT(experiment, status);
    record_input(choice, file_name, experiment, status);
    return;
  }
  data.defined = false;
  file_name = previous_name;
  abandon_macro_and_sequence();
}
