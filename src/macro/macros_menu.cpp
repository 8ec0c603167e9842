/*
 * Runs the graphical menu for recording and running macros and for keeping a session log.
 * TVO_GUI_MACROS makes a menu row for each choice and hands the chosen name to act(), which calls
 * the routines further down with the file names kept in the macro command state. A sequence spans
 * several turns of the menu: TVO_GUI_SEQUENCE asks its questions once, sets SEQUENCE_MODE and
 * opens the macro for one file, and an empty turn of the menu calls it again for the next. A file
 * that cannot be opened is shown in a box and the status is reset, so the menu carries on.
 */
#include "macro/macros_menu.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/files/file_series.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/pager.h"
#include "dialogue/files/paths.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/widgets/menu_loop.h"
#include "macro/command_state.h"
#include "macro/macro_files.h"
#include "macro/variables.h"

using namespace talvo;

namespace {

// The choices after "EXIT" and "?", each answered by act().
const std::vector<std::pair<std::string, std::string>> kChoices = {
    {"HELP", "HELP: Help text on the \"MACROS / LOG FILE\" menu"},
    {"CREATE MACRO", "CREATE MACRO: Start recording a macro in a named file"},
    {"STOP MACRO", "STOP MACRO: Stop recording a macro"},
    {"RUN MACRO", "RUN MACRO: Run a macro once"},
    {"RUN SEQUENCE", "RUN SEQUENCE: Run a macro repeatedly e.g. on a file sequence"},
    {"OPEN LOG FILE", "OPEN LOG FILE: Open and starting recording a session log"},
    {"CLOSE LOG FILE", "CLOSE LOG FILE: Stop recording a session log"}};

// The page shown behind the menu.
std::vector<std::string> welcome_page() {
  const std::vector<std::string> texts = {"WELCOME TO THE MACRO /",   "LOG FILE GUI",
                                          "Macros can be created",    "with \"CREATE MACRO\" and",
                                          "\"STOP MACRO\" and run",   "with \"RUN SEQUENCE\".",
                                          "A log of the session",     "can be created with ",
                                          "\"OPEN LOG\" and \"CLOSE LOG\""};
  // The texts go on every second line, starting at index 1, so the nine texts end at index 17. The
  // 22 lines have room for eleven texts; a twelfth would be written past the end of the page.
  std::vector<std::string> page(22, std::string());
  for (std::size_t i = 0; i < texts.size(); ++i) page[2 * i + 1] = texts[i];
  return page;
}

const std::vector<std::string> kYesNoHelp = {"Enter \"YES\" or \"NO\""};

void warning_box(const std::string& line, int32_t& status) { macro_graphics().GS_FWARNING({line}, status); }

// The box of a log or a macro that could not be opened for writing: the
// title, then the file and the reason, as the console's warning gives them.
void unopened_box(const std::string& title, int32_t& status) {
  std::vector<std::string> lines{title};
  // The file and the reason come from the recorded failure of the last text output. With no
  // failure on record the box shows the title alone, which is why the callers forget older
  // failures before they try to open a file.
  if (text_output_unopened()) {
    lines.push_back(unopened_text_output());
    lines.push_back(reason_line(unopened_text_output_reason()));
  }
  macro_graphics().GS_FWARNING(lines, status);
}

// A log or a macro given no name (the selection answered with nothing) is
// not opened: the warning and the box say that no name was given. True
// when it was refused.
bool refused_without_name(const std::string& name, std::string_view what, const std::string& title,
                          int32_t& status) {
  // A name made up only of blanks counts as no name. The failure is reported before the box is
  // drawn, because the box takes its second and third lines from that report.
  if (!trim_blanks(name).empty()) return false;
  report_unopened_text_output("", what);
  unopened_box(title, status);
  return true;
}

void redraw_menu(const std::vector<std::string>& items, int32_t& status) {
  MacroGraphics& g = macro_graphics();
  g.GS_PPROMPT(welcome_page(), status);
  int32_t format = 0;
  // These start values describe an upright window and stand if the inquiry leaves them alone:
  // 0.7071 / 1.0 is below 1.2, which gives three columns. A window of 1.5 by 1.0 gives one. The
  // height is tested before the division, so a height of zero also gives one column.
  float width = 0.7071f, height = 1.0f;
  g.GS_INQ_WINDOWFORMAT(format, width, height, status);
  // A tall or square window takes the menu in three columns, a wide one in one.
  const int columns = height > 0.0f && width / height <= 1.2f ? 3 : 1;
  g.GS_SET_MENULAYOUT(1, columns, 20, 9, status);
  g.GS_FMENU({"MACROS/LOG FILE MENU"}, items, status);
}

// One menu choice.
void act(const std::string& command, int32_t& status) {
  // The names compared here must match those in kChoices letter for letter, since a command that
  // fits no branch does nothing. "EXIT" and "?" have rows of their own and do not come through
  // here. The log choices test LOG_OPEN first, so a second open or a close without a log ends in a
  // warning box.
  MacroCommandState& k = macro_command_state();
  IO_STATE& s = io_state();
  if (command == "HELP") {
    TVO_MACROS_WELCOME_TEXT(true, status);
  } else if (command == "CLOSE LOG FILE") {
    if (!s.LOG_OPEN)
      warning_box("Log file is not openned", status);
    else
      IO_CLOSE_LOGFILE(status);
  } else if (command == "CREATE MACRO") {
    TVO_OPEN_OUTMACRO(k.gui_output_macro, status);
  } else if (command == "OPEN LOG FILE") {
    if (s.LOG_OPEN)
      warning_box("A log file is already open", status);
    else
      TVO_OPEN_LOG(status);
  } else if (command == "RUN MACRO") {
    TVO_OPEN_INMACRO(k.gui_input_macro, status);
  } else if (command == "RUN SEQUENCE") {
    TVO_GUI_SEQUENCE(k.gui_input_macro, status);
  } else if (command == "STOP MACRO") {
    IO_CLOSE_OUTMACRO(status);
    // The macro just recorded becomes the file that "RUN MACRO" and "RUN SEQUENCE" offer first, as
    // both work on gui_input_macro.
    k.gui_input_macro = k.gui_output_macro;
  }
}

// A YES/NO question of five lines about the default file; true for YES.
bool default_file_accepted(const std::string& first, const std::string& name, const std::string& purpose,
                           int32_t& status) {
  // YES is the answer offered. The returned value means something only while the status is good,
  // so callers test the status before they act on it. The name appears twice, once after the
  // heading and once on a line of its own above its purpose.
  bool yes = true;
  macro_graphics().GS_INPL({first + name, name, purpose, "If this file is appropriate enter \"YES\". If you want ",
                            "to use a different file, enter \"NO\"."},
                           kYesNoHelp, yes, status);
  return yes;
}

}  // namespace

namespace talvo {

const std::vector<std::string>& macros_help_text() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid and the text can be handed to the message box or the pager without a copy.
  static const std::vector<std::string> text = {
      "----------------------------",
      "Welcome to the TALVO",
      "Macrosand Log File Menu",
      "----------------------------",
      "",
      "This menu lets you record the commands and",
      "values of a session as a macro file, run a",
      "macro once, or run it once for each file of a",
      "numbered sequence of files, and keep a log of",
      "the session in a file.",
      "",
      "The easist manner in which to create a simple",
      "macro is:",
      "",
      "1. Open a file for the macro with \"CREATE",
      "   MACRO\".",
      "2. Complete the series of analysis operations",
      "   on one file, always entering values and",
      "   commands rather than relying on defaults.",
      "   (Defaults can change.)",
      "3. Close the macro file with \"STOP MACRO\".",
      "4. Edit the macro file to replace the",
      "   name of the input file by #IN, and the",
      "   name of any output file by #OUT.",
      "",
      "The macro can then be run on a sequence of",
      "files with \"RUN SEQUENCE\".",
      "",
      "",
      "COMMANDS",
      "--------",
      "",
      "EXIT: Leave this menu and return to the",
      "previous menu.",
      "",
      "?: List the menu choices, each with a short",
      "description.",
      "",
      "HELP: This help text.",
      "",
      "CREATE MACRO: Open a file and start recording",
      "the commands and values entered as a macro.",
      "",
      "STOP MACRO: Stop recording and close the",
      "macro file. The file is then offered by",
      "\"RUN MACRO\" and \"RUN SEQUENCE\".",
      "",
      "RUN SEQUENCE: Run a macro once for each file",
      "of a numbered sequence of input files. The",
      "first and the last input file are chosen, and",
      "the extension of the output files. Before",
      "each run the variable #IN is set to the name",
      "of the input file, #OUT to the name of the",
      "output file and ##COUNT to the file number.",
      "The macro should end at this menu.",
      "",
      "OPEN LOG: Open a file and start keeping a",
      "log of the messages and answers of the",
      "session.",
      "",
      "CLOSE LOG: Stop keeping the log and close",
      "the log file.",
      "",
      "Macros may also define and use variables,",
      "loops and conditions, and may ask the user",
      "questions while they run: see the keyboard",
      "commands and the macro statements.",
      "",
      "For more details see the TALVO reference",
      "manual.",
      "",
      "",
      "----------------------------",
      "END OF HELP TEXT",
      "----------------------------"};
  return text;
}

}  // namespace talvo

void TVO_GUI_MACROS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_GUI_MACROS V0.1 ")) return;
  std::vector<menu_row> rows = {exit_row("EXIT: Exit TALVO"), help_row()};
  for (const auto& [item, help] : kChoices)
    rows.push_back({item, help, menu_redraw::everything, [item = item](menu_turn&, int32_t& s) { act(item, s); }});
  menu_loop loop;
  // The loop refers to the local rows, which is sound because run_menu_loop is called in this same
  // function and the rows outlive it. Each request gets a copy of them.
  loop.rows = [&rows] { return rows; };
  loop.draw_menu = redraw_menu;
  loop.before = [](menu_turn& t, int32_t& s) {
    // Only a turn without input and with a good status is dealt with here; false leaves all others
    // to the menu loop. Outside a sequence an empty turn changes nothing on the screen, so both
    // redraws are switched off.
    if (s != STATUS_GOOD || t.in.type != GS_INPUT_NOTHING) return false;
    // The macro of a running sequence has ended at this menu: the next file.
    if (io_state().SEQUENCE_MODE) {
      act("RUN SEQUENCE", s);
    } else {
      t.redraw_display = false;
      t.redraw_menu = false;
    }
    return true;
  };
  loop.turn_ends = [](bool leave, int32_t& s) {
    // Leaving ends the loop whatever the status is. A bad status other than the user escape also
    // ends it and stays set for the caller to see. An escape is cleared and the menu goes on,
    // unless standard input has run out, when the loop would otherwise meet the same escape again
    // and again.
    if (leave) return true;
    if (s != STATUS_USER_ESCAPE) return s != STATUS_GOOD;
    // The end of the input cannot be answered: it is taken as "EXIT".
    const bool input_ended = stdin_at_end();
    IO_STATUS_RESET(s);
    return input_ended;
  };
  run_menu_loop(loop, status);
}

void TVO_OPEN_OUTMACRO(std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_OPEN_OUTMACRO V0.1 ")) return;
  // The name passed in is both the default shown and the place for the result. It belongs to the
  // macro command state when called from the menu, so a file picked here is the default the next
  // time.
  const bool yes = default_file_accepted("STORE MACRO IN: ", file_name, "is the default file for storing the macro.",
                                         status);
  if (status != STATUS_GOOD) return;
  if (!yes) {
    bool cancelled = false;
    macro_graphics().GS_FILESELECTION({"SELECT OUTPUT FILE FOR", "STORING THE MACRO"},
                                      {"Use the file selection tool to select a directory",
                                       "and an output file to contain the macro.",
                                       "Normally such a file ends with the extension \".mac\"."},
                                      GS_FILE_OUTPUT, cancelled, file_name, status);
    // Cancelling the selection returns with a good status: nothing is opened and the menu simply
    // continues.
    if (status != STATUS_GOOD || cancelled) return;
  }
  // Clears any failure left by an earlier output file, so that the box below can only speak of
  // this attempt.
  forget_unopened_text_output();
  if (refused_without_name(file_name, "macro file", "PROBLEM OPENING FILE FOR THE MACRO", status)) return;
  IO_OPEN_OUTMACRO(true, false, file_name, status);
  if (status != STATUS_GOOD) {
    // The status is reset before the box is drawn: the window calls take the same status, and the
    // menu loop would end on a bad one. The file name and reason shown come from the failure
    // record and not from the status.
    IO_STATUS_RESET(status);
    unopened_box("PROBLEM OPENING FILE FOR THE MACRO", status);
  }
}

void TVO_OPEN_INMACRO(std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_OPEN_INMACRO V0.1 ")) return;
  bool cancelled = false;
  // Unlike the output files, the macro to run is not first confirmed by a YES/NO question; the
  // selection tool opens directly with the last name used.
  macro_graphics().GS_FILESELECTION({"SELECT MACRO FILE ", "TO RUN"},
                                    {"Use the file selection tool to select a directory", "and a macro file to run.",
                                     "Normally macro files end with the extension \".mac\"."},
                                    GS_FILE_INPUT, cancelled, file_name, status);
  if (status != STATUS_GOOD || cancelled) return;
  IO_OPEN_INMACRO(false, file_name, status);
  if (status != STATUS_GOOD) {
    // A macro that cannot be opened costs the user only a warning; with the status good again the
    // menu stays in use.
    IO_STATUS_RESET(status);
    warning_box("PROBLEM OPENING MACRO FILE", status);
  }
}

void TVO_OPEN_LOG(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_OPEN_LOG V0.1 ")) return;
  // A reference into the command state, so that the name picked below is remembered and offered as
  // the default for the next log.
  std::string& name = macro_command_state().gui_log_name;
  const bool yes = default_file_accepted("SAVE LOG IN: ", name, "is the default file for saving the log.", status);
  if (status != STATUS_GOOD) return;
  if (!yes) {
    bool cancelled = false;
    macro_graphics().GS_FILESELECTION({"SELECT OUTPUT FILE FOR", "SAVING THE LOG RECORD"},
                                      {"Use the file selection tool to select a directory",
                                       "and an output file to contain the log record.",
                                       "Normally such a file ends with the extension \".log\"."},
                                      GS_FILE_OUTPUT, cancelled, name, status);
    if (status != STATUS_GOOD || cancelled) return;
  }
  forget_unopened_text_output();
  if (refused_without_name(name, "log file", "PROBLEM OPENING FILE FOR THE LOG", status)) return;
  IO_OPEN_LOGFILE(false, name, status);
  if (status != STATUS_GOOD) {
    IO_STATUS_RESET(status);
    unopened_box("PROBLEM OPENING FILE FOR THE LOG", status);
  }
}

void TVO_GUI_SEQUENCE(std::string& macro_name, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_GUI_SEQUENCE V0.1 ")) return;
  MacroCommandState& k = macro_command_state();
  MacroGraphics& g = macro_graphics();
  IO_STATE& s = io_state();

  // The questions are asked only while no sequence is running. Every early return in this block
  // leaves SEQUENCE_MODE false, so a cancelled or failed set-up starts nothing and the next "RUN
  // SEQUENCE" asks again from the beginning, with the names picked so far as defaults.
  if (!s.SEQUENCE_MODE) {
    if (s.RECORDING) {
      IO_WRITE("WARNING: The \"SEQUENCE\" command cannot be used within a macro. (It is", status);
      IO_WRITE("         used to repeately run a defined macro.)", status);
      return;
    }
    warning_box("AT PRESENT ONLY WORKS WITH #IN AND #OUT MACROS", status);
    bool cancelled = false;
    g.GS_FILESELECTION({"SELECT MACRO FILE ", "TO RUN"},
                       {"Use the file selection tool to select a directory", "and a macro file to run.",
                        "Normally macro files end with theextension \".mac\"."},
                       GS_FILE_INPUT, cancelled, macro_name, status);
    if (status != STATUS_GOOD || cancelled) return;
    g.GS_FILESELECTION({"SELECT FIRST INPUT", "FILE IN THE SEQUENCE"},
                       {"Use the file selection tool to select a directory", "and the first file in the sequence."},
                       GS_FILE_INPUT, cancelled, k.gui_first_file, status);
    if (status != STATUS_GOOD || cancelled) return;
    g.GS_FILESELECTION({"SELECT LAST INPUT", "FILE IN THE SEQUENCE"},
                       {"Use the file selection tool to select", "the last file in the sequence."}, GS_FILE_INPUT,
                       cancelled, k.gui_last_file, status);
    if (status != STATUS_GOOD || cancelled) return;

    int code = 0;
    int32_t start = 0, end = 0, step = 1;
    std::string prefix, postfix, extension;
    bool variable = false;
    int num_chars = 0;
    IO_FILESEQUENCE(k.gui_first_file, k.gui_last_file, code, start, end, step, prefix, variable, num_chars, postfix,
                    extension, status);
    if (status != STATUS_GOOD) return;
    // A code other than zero means that the first and last names do not give a usable series. It
    // comes apart from the status, so both are tested before any of the results are stored.
    if (code != 0) {
      warning_box("COULD NOT DEDUCE REQUIRED FILE SEQUENCE", status);
      return;
    }
    k.gui_prefix = prefix;
    // The part after the number and the extension are joined here because IO_FILENAME takes a
    // single ending: "_a" and ".dat" become "_a.dat". The pieces live in the command state since
    // later calls, one for each file, must build their names without asking again.
    k.gui_postfix = std::string(trim_blanks(postfix)) + std::string(trim_blanks(extension));
    k.gui_variable = variable;
    k.gui_num_chars = variable ? 0 : num_chars;
    k.gui_start = start;
    k.gui_end = end;

    g.GS_BACKGROUND(status);
    // The step runs forwards through the series; a descending series
    // offers 1 and ends at once.
    k.gui_step = std::max<int32_t>(1, step);
    // The difference is taken in 64 bits because two 32-bit file numbers can lie further apart
    // than 32 bits hold. It is then brought into 1 to INT32_MAX as the largest step allowed: files
    // 1 to 10 give 9, while files 5 to 5 give 0, raised to 1 so that the range offered is never
    // empty.
    const int64_t span = static_cast<int64_t>(end) - start;
    const int32_t upper = static_cast<int32_t>(std::clamp<int64_t>(span, 1, INT32_MAX));
    g.GS_INPI(true, 1, upper, true, "FILE INCREMENT", {"Enter the step between input files"},
              {"Enter an integer number"}, k.gui_step, status);
    g.GS_INPC(true, "OUTPUT FILES EXTENSION", {"Enter the extension for output files"}, {"Enter valid text string"},
              k.gui_output_extension, status);
    // At most 40 characters of the extension are kept, and the cut is made before the status is
    // looked at, so the stored value keeps to the limit even after an escape.
    if (k.gui_output_extension.size() > 40) k.gui_output_extension.resize(40);
    k.gui_current = start;
    // One test serves both questions above. An escape at either drops the sequence quietly, with a
    // good status for the menu; any other bad status goes back to the caller.
    if (status == STATUS_USER_ESCAPE) {
      IO_STATUS_RESET(status);
      return;
    }
    if (status != STATUS_GOOD) return;
    // The step must be at least 1: with a step of 0 the counter would never pass the last number
    // and the same file would be run for ever.
    if (k.gui_step < 1) k.gui_step = 1;
    // Set only when every question has been answered. From now on a call skips the set-up and goes
    // straight to the next file.
    s.SEQUENCE_MODE = true;
  }

  // Tested before a file is started, on the first call too, so a descending series such as 10 to 1
  // ends here without running anything. The last number itself is still run, as only a greater one
  // ends the sequence.
  if (k.gui_current > k.gui_end) {
    IO_WRITE("INFO: *** END OF SEQUENCE ***", status);
    s.SEQUENCE_MODE = false;
    IO_WRITE(" ", status);
    return;
  }
  const int32_t current = static_cast<int32_t>(k.gui_current);
  IO_WRITE(" ", status);
  IO_WRITE("INFO: Sequence counter value = " + format_i(current, 8), status);
  int code = 0;
  // The three variables are set before the macro is opened, so that its first line can already use
  // them. The letter gives the type, and the arguments that belong to other types are filled with
  // zeros or an empty string.
  IO_SET_VARIABLE("##COUNT", 'i', current, false, 0.0f, 0, "", code, status);

  bool overflow = false;
  std::string input_name;
  IO_FILENAME(k.gui_prefix, current, !k.gui_variable, k.gui_num_chars, k.gui_postfix, overflow, input_name, status);
  // Without an input name there is nothing to run, so the sequence is switched off; otherwise the
  // next empty turn of the menu would try the same number again.
  if (overflow || status != STATUS_GOOD) {
    s.SEQUENCE_MODE = false;
    return;
  }
  IO_SET_VARIABLE("#IN", 's', 0, false, 0.0f, static_cast<int>(input_name.size()), input_name, code, status);
  IO_WRITE("      Input file = " + input_name, status);

  std::string output_name;
  // The output name is formed from the input name and the chosen extension, so each file of the
  // series gets its own value of #OUT.
  IO_FILEEXTENSION(input_name, k.gui_output_extension, code, output_name, status);
  IO_SET_VARIABLE("#OUT", 's', 0, false, 0.0f, static_cast<int>(output_name.size()), output_name, code, status);
  IO_WRITE("      Output file = " + output_name, status);

  IO_OPEN_INMACRO(false, macro_name, status);
  if (status != STATUS_GOOD) {
    // Without its macro the sequence cannot go on.
    s.SEQUENCE_MODE = false;
    // SEQUENCE_MODE is already off at this point, so the menu can continue after the warning
    // without trying to start another file.
    IO_STATUS_RESET(status);
    warning_box("PROBLEM OPENING MACRO FILE", status);
    return;
  }
  // Moved on only once the macro is open, ready for the call that follows when the macro ends.
  // With files 1 to 10 and a step of 4 the runs are 1, 5 and 9; the counter then stands at 13, and
  // the next call ends the sequence.
  k.gui_current += k.gui_step;
}

void TVO_MACROS_WELCOME_TEXT(bool graphical, int32_t& status) {
  if (status != STATUS_GOOD) return;
  const std::vector<std::string>& text = macros_help_text();
  if (graphical) {
    MacroGraphics& g = macro_graphics();
    // The font in use is read first and put back after the message, so the help text does not
    // change the font of later drawing. The value 1 is what gets restored if the inquiry does not
    // set one.
    int32_t font = 1;
    g.PG_INQ_TEXTFONT(font, status);
    g.PG_TEXTFONT(2, status);
    g.GS_MESSAGE(text, status);
    g.PG_TEXTFONT(font, status);
  } else {
    IO_TEXT(static_cast<int>(text.size()), text, status);
  }
}
