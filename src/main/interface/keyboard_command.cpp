/*
 * Carries out one typed command by table lookup. The trimmed text selects a row, the row's
 * precondition characters are tested against the current and memory records, and the row's action
 * then runs with the caller's state bundled in a context. Afterwards the row decides which command
 * is offered next. The caller reads the outcome from the command text, the warning code and the
 * continue flag.
 */
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "main/interface/command_table.h"
#include "main/interface/keyboard.h"
#include "records/main_state.h"

using namespace talvo;

namespace {

// The warning code of the first precondition of the row that fails, or 0.
int32_t failed_precondition(const command_row& row, bool graphics_on) {
  const RECORD_POINTERS& p = record_pointers();
  const IMAGE_RECORD& current = *p.current_data;
  const IMAGE_RECORD& memory = *p.memory_data;
  // The order of the characters decides which warning is given: "12" with neither record defined
  // returns 1, not 2.
  for (char condition : row.preconditions) {
    switch (condition) {
      case '1':
        if (!current.defined) return 1;
        break;
      case '2':
        if (!memory.defined) return 2;
        break;
      case 'R':
        if (memory.size.x <= 0) return 2;
        break;
      case '3':
        // Memory must reach the end of the current region: a region ending at x 512 passes with a
        // memory width of 512 and gives 3 with 511.
        if (memory.size.x < current.roi.x_end || memory.size.y < current.roi.y_end) return 3;
        break;
      case '5':
        if (!graphics_on) return 5;
        break;
      case '6':
        if (!current.variances_exist) return 6;
        break;
      default:
        break;
    }
  }
  return 0;
}

}  // namespace

void TVO_KEYBOARD_COMMAND(int num_help_lines, const std::vector<std::string>& help_lines, std::string_view version,
                          bool from_gui, bool graphics_on, bool shared_memory, int32_t memory_id,
                          std::string& command, std::string& display_command, std::string& graphics_type,
                          std::string& current_file_name, bool& log_open, INPUT_OPTIONS_BLOCK& input_options,
                          RESULTS_VECTORS_RECORD& results, int32_t& warning_code, bool& continue_flag,
                          int32_t& status) {
  // An escape or an ended input at the prompt performs nothing and offers
  // "EXIT".
  if (status == STATUS_NO_RESPONSE || status == STATUS_USER_ESCAPE) {
    // Clearing comes before the entry check below, which would otherwise return with the escape
    // still set.
    IO_STATUS_RESET(status);
    command = "EXIT";
    return;
  }
  if (status_bad_on_entry(status, "Subroutine TVO_KEYBOARD_COMMAND V1.0 ")) return;

  std::string_view keyword = trim_blanks(command);
  if (keyword == "null") return;
  const command_row* row = find_command(keyword);
  if (row == nullptr) {
    IO_WRITE("WARNING: Unknown command, please re-enter", status);
    command = "INPUT DATA";
    return;
  }

  warning_code = failed_precondition(*row, graphics_on);
  if (warning_code != 0) return;

  const std::string chosen(row->keyword);
  command_context context{version,       from_gui,          graphics_on,   shared_memory, memory_id,
                          num_help_lines, help_lines,        command,       display_command,
                          graphics_type, current_file_name, log_open,      input_options, results,
                          continue_flag};
  row->action(context, status);

  // The suggestion is set whatever status the action left. A NEXT_BY_ACTION row matches no branch,
  // so the command text stays as it was when the action returned.
  if (row->next == NEXT_DISPLAY) {
    command = display_command;
  } else if (row->next == NEXT_SAME) {
    command = chosen;
  } else if (row->next != NEXT_BY_ACTION) {
    command = std::string(row->next);
  }
}
