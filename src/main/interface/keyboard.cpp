#include "main/interface/keyboard.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "dialogue/io_state.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/session/page_painter.h"
#include "macro/macro_files.h"
#include "main/interface/command_table.h"
#include "main/interface/interface_state.h"
#include "records/main_state.h"

using namespace talvo;

namespace {

constexpr std::string_view kPosition = "Subroutine TVO_KEYBOARD V1.22";

constexpr std::string_view kFrame = "WARNING---WARNING---WARNING---WARNING---WARNING---WARNING---WARNING--WARNING";

void framed(std::string_view line, int32_t& status) {
  IO_WRITE(kFrame, status);
  IO_WRITE(" ", status);
  IO_WRITE(line, status);
  IO_WRITE(" ", status);
  IO_WRITE(kFrame, status);
}

// Writes the warning of a failed precondition and returns the command that
// cures it; codes 1, 2, 3 and 5 also stop a running macro or sequence.
std::string warn(int32_t code) {
  int32_t status = STATUS_GOOD;
  std::string cure;
  switch (code) {
    case 1:
      IO_WRITE("WARNING: No data exists at the moment, you must \"INPUT DATA\" or \"CREATE DATA\"", status);
      cure = "INPUT DATA";
      break;
    case 2:
      IO_WRITE("WARNING: No data is stored in the memory at present, you must use \"STORE\"", status);
      IO_WRITE("         or use \"EXCHANGE\" to put data into the memory", status);
      cure = "STORE";
      break;
    case 3:
      IO_WRITE("WARNING: Memory is not defined throughout region of interest (ROI)", status);
      IO_WRITE("         you can use \"REGION\" or \"ROI\" to re-define the ROI", status);
      cure = "REGION";
      break;
    case 5:
      IO_WRITE("WARNING: Graphics system is turned off. You must \"EXIT\" and restart TALVO", status);
      cure = "EXIT";
      break;
    default:
      IO_WRITE("WARNING: No variance arrays exist at the moment, you must \"EXIT\" and", status);
      IO_WRITE("         restart with error arrays  defined", status);
      return "EXIT";
  }
  IO_STATE& s = io_state();
  if (s.INPUT_MACRO) {
    framed("ERROR: Bad \"WARNING: occured during a macro. Macro automatically terminated.", status);
    int32_t close_status = STATUS_GOOD;
    IO_CLOSE_INMACRO(close_status);
  }
  if (s.SEQUENCE_MODE) {
    framed("ERROR: Bad \"WARNING\" occured during a sequence. Sequence terminated.", status);
    s.SEQUENCE_MODE = false;
  }
  return cure;
}

bool is_escape(int32_t status) { return status == STATUS_USER_ESCAPE || status == STATUS_NO_RESPONSE; }

// The commands that draw their page without asking anything, and so can
// be run again to draw the page shown afresh: "IMAGE" runs a menu, and its
// page is drawn again by what it left for that.
bool drawn_without_questions(std::string_view command) {
  return command == "PLOT DATA" || command == "CONTOUR PLOT";
}
constexpr std::string_view kMovementMenu = "IMAGE";

// Draws the page the command drew again, for the window's present shape;
// false when it cannot be. PLOT DATA or CONTOUR PLOT is run again, its
// context holding copies of the interface's own texts and flags, so that
// the interface's state stays as it is; IMAGE's menu page is drawn again
// where the menu left its own page shown.
bool display_again(const command_context& shown, std::string_view drawn_by, int32_t& status) {
  if (drawn_by == kMovementMenu) {
    const std::function<void(int32_t&)>& page = interface_state().image_page_left;
    if (!page) return false;
    page(status);
    return true;
  }
  if (!drawn_without_questions(drawn_by)) return false;
  const command_row* row = find_command(drawn_by);
  if (row == nullptr) return false;
  std::string command = shown.command;
  std::string display_command = shown.display_command;
  std::string graphics_type = shown.graphics_type;
  std::string current_file_name = shown.current_file_name;
  bool log_open = shown.log_open;
  bool continue_flag = true;
  command_context again{shown.version,    shown.from_gui,       shown.graphics_on, shown.shared_memory,
                        shown.memory_id,  shown.num_help_lines, shown.help_lines,  command,
                        display_command,  graphics_type,        current_file_name, log_open,
                        shown.input_options, shown.results,     continue_flag};
  row->action(again, status);
  return true;
}

// The reset question after a bad status: true on YES. A failed macro
// statement read as the answer is no answer: it is explained and the question
// is asked again; an escape, or the end of the input, counts as NO. A macro
// assignment read there answers nothing either: the question keeps its
// default, YES, and the macro goes on.
bool reset_confirmed() {
  while (true) {
    int32_t reset_status = STATUS_GOOD;
    bool reset = true;
    IO_INPL(false, false, false, true, "RESET \"status\"", 1, {"YES: to reset \"status\" value, other exit program"},
            1, {"Enter YES or NO"}, reset, reset_status);
    if (reset_status == STATUS_GOOD || reset_status == STATUS_NO_RESPONSE) return reset;
    if (is_escape(reset_status)) return false;
    IO_STATUS_REPORT(reset_status);
  }
}

}  // namespace

void TVO_KEYBOARD(std::string_view version, bool from_gui, bool graphics_on, bool shared_memory, int32_t memory_id,
                  std::string& current_file_name, bool& log_open, INPUT_OPTIONS_BLOCK& input_options,
                  RESULTS_VECTORS_RECORD& results, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  IO_IMAGE_DIMCHECK(*record_pointers().current_data, status);
  if (status != STATUS_GOOD) {
    status += TVO_BASE;
    IO_STATUS_SAVE(kPosition);
    return;
  }
  interface_state_block& state = interface_state();
  if (!from_gui) state.graphics_type = "banner";

  std::string command = "INPUT DATA";
  const std::vector<std::string> prompt_help = {"Please enter one of the available menu choices",
                                                "Enter ? for list of menu choices"};
  const std::vector<std::string>& keywords = command_keywords();
  const std::vector<std::string>& help_lines = command_help_lines();
  bool continue_flag = true;
  // The command that drew the page shown, with no command run since that
  // drew on the window (none when empty): the display command, or a
  // command that draws its page without asking anything. A resize met
  // while the next command is awaited draws the page afresh for the
  // window's new shape by running that command again.
  std::string page_drawn_by;
  const command_context shown{version,       from_gui,   graphics_on, shared_memory,         memory_id,
                              NUM_COMMANDS,  help_lines, command,     state.display_command, state.graphics_type,
                              current_file_name, log_open, input_options, results, continue_flag};

  while (continue_flag) {
    int32_t warning_code = 0;
    if (command == "null") command = state.display_command;

    {
      const page_painter painter([&shown, &page_drawn_by](int32_t& s) {
        return !page_drawn_by.empty() && display_again(shown, page_drawn_by, s);
      });
      IO_MENU(true, "Main menu: ENTER COMMAND", 2, prompt_help, NUM_COMMANDS, help_lines, NUM_COMMANDS,
              NUM_COMMANDS, keywords, command, status);
      // The page shown is still the one the painter draws: a resize the
      // poll meets draws it afresh too.
      if (graphics_on) {
        int32_t poll_status = STATUS_GOOD;
        bool resized = false;
        PG_INP_RESIZE(1, resized, poll_status);
      }
    }

    // The input macro of a running sequence has ended: run its next pass.
    if (status == STATUS_NO_RESPONSE && io_state().SEQUENCE_MODE) {
      IO_STATUS_RESET(status);
      command = "SEQUENCE";
    }

    // The end of the input cannot be answered: it is taken as a confirmed
    // exit, so that the run shuts down in full.
    const bool input_ended = status == STATUS_USER_ESCAPE && stdin_at_end();

    const std::string chosen(trim_blanks(command));
    // A command that draws nothing (LIST VARIABLES, a setting) leaves the
    // page shown, and the command that drew it, as they were.
    const std::optional<std::size_t> drawings = pg_page_drawings();
    std::string shown_by = std::move(page_drawn_by);
    page_drawn_by.clear();
    TVO_KEYBOARD_COMMAND(NUM_COMMANDS, help_lines, version, from_gui, graphics_on, shared_memory, memory_id,
                         command, state.display_command, state.graphics_type, current_file_name, log_open,
                         input_options, results, warning_code, continue_flag, status);
    if (graphics_on && status == STATUS_GOOD && warning_code == 0 &&
        (chosen == state.display_command || drawn_without_questions(chosen)))
      page_drawn_by = chosen;
    else if (drawings && pg_page_drawings() == drawings)
      page_drawn_by = std::move(shown_by);
    if (input_ended) {
      continue_flag = false;
      break;
    }

    // A command abandoned at the end of the input: nothing is left to answer
    // its questions, so the run ends as on a confirmed exit.
    if (is_escape(status) && stdin_at_end()) {
      IO_STATUS_RESET(status);
      break;
    }

    IO_STATUS_REPORT(status);
    // A question of the command whose input was used up without a response
    // (an assignment read as its answer) ended the command: no error, so
    // nothing to reset, and the next line of a macro stays a command.
    if (status == STATUS_NO_RESPONSE) IO_STATUS_RESET(status);
    if (status != STATUS_GOOD) {
      if (reset_confirmed()) {
        IO_STATUS_RESET(status);
      } else {
        continue_flag = false;
        // Unanswered at the end of the input, an escape is no error left.
        if (is_escape(status) && stdin_at_end()) IO_STATUS_RESET(status);
      }
    }

    if (warning_code != 0) command = warn(warning_code);
  }

  if (from_gui) {
    int32_t write_status = STATUS_GOOD;
    IO_WRITE("INFO: Control transferred to graphics window", write_status);
  }
}
