// The keyboard commands for help, information, texts, logs, macros and the
// display commands' own bookkeeping.
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/pager.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/movement_menu.h"
#include "macro/macro_files.h"
#include "main/interface/command_actions.h"
#include "main/interface/information.h"
#include "main/interface/interface_state.h"
#include "main/interface/startup_options.h"
#include "main/interface/texts.h"
#include "main/interface/top_menu.h"
#include "records/main_state.h"

namespace talvo::command {

namespace {

// The test output writes each counter once; the counters stop here.
constexpr int kTestLines = 10;

// Edits one text of a record through a copy, so that a prompt ending with a status other than
// STATUS_GOOD leaves the old text in place.
void ask_text(std::string_view prompt, std::string_view help, std::string_view error, std::string& text,
              int32_t& status) {
  // The copy starts as the present text, so the prompt is handed the text in use and not an empty
  // string.
  std::string value = text;
  IO_INPSTRING(true, prompt, 1, {std::string(help)}, 1, {std::string(error)}, 11, value, status);
  if (status == STATUS_GOOD) text = value;
}

}  // namespace

void list_commands(command_context& c, int32_t& status) { IO_TEXT(c.num_help_lines, c.help_lines, status); }

void exit_program(command_context& c, int32_t& status) {
  // A call from the graphical interface counts as confirmed already and skips the question; only
  // the keyboard command asks.
  bool confirmed = c.from_gui;
  if (!confirmed)
    IO_INPL(false, false, false, true, "CONFIRM EXIT", 1, {"YES: to exit program, NO: to continue"}, 1,
            {"Enter YES or NO"}, confirmed, status);
  // Both conditions are needed: with an answer of NO, or a status that is not good, continue_flag
  // stays as it was and the session is not ended here.
  if (status == STATUS_GOOD && confirmed) {
    c.continue_flag = false;
  } else {
    c.command = "INPUT DATA";
  }
}

void help(command_context&, int32_t& status) { TVO_HELP_TEXT(false, status); }

void changes(command_context&, int32_t& status) { TVO_CHANGES_TEXT(false, status); }

void banner(command_context& c, int32_t& status) { TVO_BANNER(c.version, c.from_gui, status); }

void gui(command_context& c, int32_t& status) {
  TVO_GUI(c.version, c.from_gui, c.graphics_on, c.shared_memory, c.memory_id, c.current_file_name, c.log_open,
          c.input_options, c.results, status);
}

// The log may have been opened from the macros menu too: the dialogue's
// flag tells whether one is open.
void close_log(command_context& c, int32_t& status) {
  // Either flag is enough to close: the context's own flag misses a log opened from the macros
  // menu, and the dialogue's flag covers that case.
  if (c.log_open || io_state().LOG_OPEN) {
    IO_CLOSE_LOGFILE(status);
    c.log_open = false;
    c.command = "EXIT";
  } else {
    IO_WRITE("WARNING: Log file is not open", status);
    c.command = "OPEN LOG";
  }
}

// A log that could not take a line has ended by itself: the dialogue's
// flag tells whether one is still open.
void open_log(command_context& c, int32_t& status) {
  if (io_state().LOG_OPEN) {
    IO_WRITE("WARNING: Log file is already open", status);
    // Returning here, before the name is reset below, keeps the name of the open log in the
    // interface state.
    return;
  }
  std::string& name = interface_state().log_file;
  // Each opening starts again from the standard name, whatever the log was called last time. The
  // reference means that the interface state itself is changed.
  name = "talvo.log";
  IO_OPEN_LOGFILE(true, name, status);
  // The flag is copied from the dialogue and not simply set to true, so an opening that did not
  // succeed is not recorded as an open log. It also corrects a context flag left over from a log
  // that ended by itself.
  c.log_open = io_state().LOG_OPEN;
}

void run_macro(command_context&, int32_t& status) {
  IO_OPEN_INMACRO(true, interface_state().input_macro_file, status);
}

void start_macro(command_context&, int32_t& status) {
  IO_OPEN_OUTMACRO(false, true, interface_state().recorded_macro_file, status);
}

// Start, stop and run share two names in the interface state: start_macro passes
// recorded_macro_file to be opened, and stop_macro copies it to input_macro_file, the name that
// run_macro passes on. After recording to "a.mac", the next run therefore begins from "a.mac". The
// copy is made whatever the status of the closing.
void stop_macro(command_context&, int32_t& status) {
  IO_CLOSE_OUTMACRO(status);
  interface_state_block& s = interface_state();
  s.input_macro_file = s.recorded_macro_file;
}

void title(command_context&, int32_t& status) {
  // The title of the current record is handed over by reference, so ask_text changes the record
  // directly; the three axis labels work in the same way.
  ask_text("NEW TITLE", "Enter new title", "Enter valid characters", record_pointers().current_data->title, status);
}

void x_label(command_context&, int32_t& status) {
  ask_text("LABEL TEXT", "Enter X-axis label text for graphics", "Enter text or return",
           record_pointers().current_data->x_axis_label, status);
}

void y_label(command_context&, int32_t& status) {
  ask_text("LABEL TEXT", "Enter Y-axis label text for graphics", "Enter text or return",
           record_pointers().current_data->y_axis_label, status);
}

void z_label(command_context&, int32_t& status) {
  ask_text("LABEL TEXT", "Enter Z-axis (intensity) label text for graphics", "Enter text or return",
           record_pointers().current_data->z_axis_label, status);
}

void wait(command_context&, int32_t& status) {
  // Straight from standard input, past any running macro, and not logged.
  IO_WRITENA("WAIT: Enter <RETURN> to continue: ", status);
  // Whatever is typed before the return is read and dropped; only the arrival of the line matters.
  std::string ignored;
  stdin_read_line(ignored);
}

void fast_image(command_context&, int32_t& status) {
  IO_WRITE("WARNING: The command \"FAST IMAGE\" has been removed as the normal PostScript", status);
  IO_WRITE("         printing is now much faster.  You should not  use this command and", status);
  IO_WRITE("         remove it from any macros.", status);
}

void zz_test(command_context&, int32_t& status) {
  // Both ends are included, so the counter runs from 1 to 10 and gives ten lines. Only messages
  // are written; no file is opened here.
  for (int counter = 1; counter <= kTestLines; ++counter)
    IO_WRITE("INFO: Writing canna_mesh2_" + format_i(counter, 4, 4) + ".mdf ", status);
}

void information(command_context&, int32_t& status) {
  // The pointers are looked up at each call and not kept, so the command works on the records that
  // are current at that moment.
  const RECORD_POINTERS& p = record_pointers();
  TVO_INFORMATION(*p.current_data, *p.memory_data, status);
}

void internal_memory(command_context&, int32_t& status) {
  TVO_INTERNALMEMORY(*record_pointers().current_data, status);
}

void stop_watch(command_context&, int32_t& status) { TVO_STOP_WATCH(status); }

void image(command_context& c, int32_t& status) {
  const RECORD_POINTERS& p = record_pointers();
  // The page left is drawn again from the run's own records and graphics
  // type, which outlive it.
  TVO_IMAGE(c.from_gui, *p.current_data, *p.current_experiment, c.graphics_type, status,
            &interface_state().image_page_left);
  c.display_command = "IMAGE";
}

void plot_data(command_context& c, int32_t& status) {
  // The plot is made first and GS_UPDATE follows it. The graphics type set in between is the one
  // that a later image command passes to TVO_IMAGE.
  GS_MPLOT(*record_pointers().current_data, status);
  c.graphics_type = "image";
  GS_UPDATE(status);
  c.display_command = "PLOT DATA";
}

}  // namespace talvo::command
