/*
 * Carries out the macro commands that deal with the person at the screen: asking a question,
 * showing a message and pausing. TVO_QUESTION works in two halves: define_question reads the
 * definition through the ordinary prompts, which a macro can answer, and ask_user then puts the
 * question to the user with macro input and recording switched off. Both halves share the question
 * fields of the macro command state, and the answer ends up in a macro variable. Questions and
 * messages read their free text through read_lines, and record() puts explanatory lines into a
 * macro being recorded.
 */
#include "macro/question_message_sleep.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/files/files.h"
#include "dialogue/io_state.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "graphics/system/session/macro_graphics.h"
#include "macro/command_state.h"
#include "macro/macro_state.h"
#include "macro/variables.h"

using namespace talvo;

namespace {

// The limit of 100 lines holds for the help text of a question and for the lines of a message
// alike, as both come from read_lines. Longer text is cut to these lengths without a warning.
constexpr int kMaxHelpLines = 100;
constexpr std::size_t kHelpLineLength = 80;
constexpr std::size_t kPromptLength = 132;
constexpr std::size_t kTextLength = 256;

// These names are compared literally in define_question and ask_user, and the menu call is given
// their number as a plain 7. A new type therefore needs a help line, a new count and a branch in
// both functions; without a branch it would be treated as text.
const std::vector<std::string> kDataTypes = {"CHARACTER STRING", "GRAPHICAL COORDINATE", "INPUT FILE",
                                             "INTEGER VALUE",    "LOGICAL VALUE",        "OUTPUT FILE",
                                             "REAL VALUE"};
const std::vector<std::string> kQuestionDataTypeHelp = {
    "CHARACTER STRING: Input a line of text",
    "GRAPHICAL COORDINATE: Input a coordinate by mouse click",
    "INPUT FILE: Specify an input file name",
    "INTEGER VALUE: Input an integer value",
    "LOGICAL VALUE: Input a logical \"YES/NO\" value",
    "OUTPUT FILE: Specify an output file name",
    "REAL VALUE: Input a real value"};

const std::vector<std::string> kYesNo = {"Enter \"YES\" or \"NO\""};

// A comment line in the macro being recorded.
void record(std::string_view line) {
  if (!io_state().RECORDING) return;
  // The write has a status of its own, so a failure to record a comment does not disturb the
  // command being carried out.
  int32_t write_status = STATUS_GOOD;
  IO_WRITE_FILE(RECORD_MACRO_UNIT, line, write_status);
}

// Reads up to 100 lines of 80 characters until the user escape; the status
// is good again afterwards, whatever ended the reading.
std::vector<std::string> read_lines(int32_t& status) {
  std::vector<std::string> lines;
  // The count is tested before each read, so a hundredth line is kept and a hundred and first is
  // never asked for. With a bad status on entry nothing is read at all.
  while (static_cast<int>(lines.size()) < kMaxHelpLines && status == STATUS_GOOD) {
    std::string line;
    int length = 0;
    IO_INPS(false, "TEXT", 1, {"Enter user help text"}, 1, {"Enter valid character string"}, 1, length, line, status);
    // The line that came with the escape is dropped: two lines and then an escape give a list of
    // two.
    if (status != STATUS_GOOD) break;
    if (line.size() > kHelpLineLength) line.resize(kHelpLineLength);
    lines.push_back(line);
  }
  status = STATUS_GOOD;
  return lines;
}

// The definition of a question; false when it was left with a bad
// status (the command then ends).
bool define_question(MacroCommandState& k, std::string& data_type, int32_t& status) {
  record("%!*\\");
  record("%!*\\ Definition of interactive input of a value");
  record("%!*\\ Data value type");
  // The type offered as the default. The comment lines are recorded ahead of each prompt, so that
  // in the macro file each one stands above the answer it explains.
  data_type = "INTEGER VALUE";
  IO_MENU(true, "TYPE OF DATA VALUE TO DEFINE", 7, kQuestionDataTypeHelp, 1, {"Enter one of available data types"}, 7, 7,
          kDataTypes, data_type, status);
  if (status != STATUS_GOOD) return false;

  record("%!*\\ User prompt");
  int length = 0;
  // Emptied first because no default is offered here, and the prompt of an earlier question must
  // not show through. The length is cut before the status is tested, so the stored prompt keeps to
  // its limit in every case.
  k.question_prompt.clear();
  IO_INPS(false, "ENTER USER PROMPT FOR VALUE INPUT", 1, {"Enter text to be presented to the user"}, 1,
          {"Enter valid character string"}, 1, length, k.question_prompt, status);
  if (k.question_prompt.size() > kPromptLength) k.question_prompt.resize(kPromptLength);
  if (status != STATUS_GOOD) return false;

  const bool coordinate = data_type == "GRAPHICAL COORDINATE";
  record("%!*\\ Give default");
  // A coordinate is picked by mouse in the graphics window, so there is no default to offer and no
  // choice between window and console to make.
  if (coordinate) {
    k.question_give_default = false;
  } else {
    IO_INPL(false, false, false, true, "USE GRAPHICAL USER INTERFACE", 1,
            {"\"YES\": to present requests through GUI"}, 1, kYesNo, k.question_graphics, status);
    IO_INPL(false, false, false, true, "GIVE USER DEFAULT VALUE", 1, {"\"YES\": to output a default value to the user"},
            1, kYesNo, k.question_give_default, status);
  }
  if (status != STATUS_GOOD) return false;

  const std::vector<std::string> default_help = {"Enter the default value to be presented to the user"};
  // The default is stored in the same field that later receives the answer. ask_user passes that
  // field to the prompt, which shows it as the default and overwrites it with what the user
  // enters.
  if (k.question_give_default) {
    record("%!*\\ Default value");
    if (data_type == "INTEGER VALUE") {
      IO_INPI(false, 0, 0, false, "ENTER DEFAULT VALUE FOR INTEGER", 1, default_help, 1,
              {"Enter valid integer value"}, k.question_integer, status);
    } else if (data_type == "REAL VALUE") {
      IO_INPR(false, 0.0f, 0.0f, false, "ENTER DEFAULT VALUE FOR REAL", 1, default_help, 1,
              {"Enter valid real value"}, k.question_real, status);
    } else if (data_type == "LOGICAL VALUE") {
      IO_INPL(false, false, false, true, "ENTER DEFAULT VALUE FOR LOGICAL VALUE", 1, default_help, 1, kYesNo,
              k.question_logical, status);
    } else {
      k.question_text.clear();
      IO_INPS(false, "ENTER CHARACTER STRING OR FILE NAME", 1,
              {"Enter default character string for string or file name"}, 1, {"Enter valid character string"}, 1,
              length, k.question_text, status);
      if (k.question_text.size() > kTextLength) k.question_text.resize(kTextLength);
    }
    if (status != STATUS_GOOD) return false;
  }

  const bool integer = data_type == "INTEGER VALUE";
  const bool real = data_type == "REAL VALUE";
  if (integer || real) {
    IO_INPL(false, false, false, true, "RESTRICT INPUT VALUE RANGE", 1,
            {"\"YES\": to only allow values within a defined range"}, 1, kYesNo, k.question_restrict, status);
  } else {
    // Only numbers can have a range. Without this line a restriction left from an earlier question
    // would make the block below ask for real limits while defining, say, a text question.
    k.question_restrict = false;
  }
  if (status != STATUS_GOOD) return false;
  if (k.question_restrict) {
    record("%!*\\ Range limits");
    const std::vector<std::string> lower_help = {"Enter the lower bound for accepted input"};
    const std::vector<std::string> upper_help = {"Enter the upper bound for accepted input"};
    if (integer) {
      IO_INPI(false, 0, 0, true, "LOWER LIMIT OF RANGE FOR INTEGER", 1, lower_help, 1, {"Enter valid integer value"},
              k.question_int_lower, status);
      // The upper limit from the last question is the default of the next prompt, so it is raised
      // to the new lower limit if it lies below it. With 10 kept from before and a new lower limit
      // of 20, the prompt offers 20 and accepts 20 or more.
      if (k.question_int_upper < k.question_int_lower) k.question_int_upper = k.question_int_lower;
      IO_INPI(true, k.question_int_lower, INT32_MAX, true, "UPPER LIMIT OF RANGE FOR INTEGER", 1, upper_help, 1,
              {"Enter valid integer value"}, k.question_int_upper, status);
    } else {
      IO_INPR(false, 0.0f, 0.0f, true, "ENTER LOWER LIMIT OF INPUT RANGE FOR REAL", 1, lower_help, 1,
              {"Enter valid real value"}, k.question_real_lower, status);
      // The same adjustment as for integers: the default offered for the upper limit must lie
      // inside the range that the prompt accepts.
      if (k.question_real_upper < k.question_real_lower) k.question_real_upper = k.question_real_lower;
      IO_INPR(true, k.question_real_lower, 1.7e38f, true, "ENTER UPPER LIMIT OF INPUT RANGE FOR REAL", 1,
              upper_help, 1, {"Enter valid real value"}, k.question_real_upper, status);
    }
    if (status != STATUS_GOOD) return false;
  }

  IO_WRITE("INFO: Enter help text or user escape (\\\\) to exit", status);
  record("%!*\\ Help text (up to 100 lines)");
  // The escape that ends the lines is recorded by the line reader; after
  // the hundredth line reading stops by itself.
  k.question_help = read_lines(status);
  record("%!*\\ Program variable");
  const std::vector<std::string> name_help = {"Enter name of variable to define"};
  if (coordinate) {
    // A coordinate fills two variables, one for each axis, so two names are asked for. The other
    // types use question_name alone.
    IO_INPTOKEN(true, "X-COORDINATE VARIABLE NAME", 1, name_help, 1, {"Enter string"}, 101, k.question_name, status);
    IO_INPTOKEN(true, "Y-COORDINATE VARIABLE NAME", 1, name_help, 1, {"Enter string"}, 101, k.question_y_name,
                status);
  } else {
    IO_INPTOKEN(true, "ENTER VARIABLE NAME", 1, name_help, 1, {"Enter string"}, 101, k.question_name, status);
  }
  if (status != STATUS_GOOD) return false;
  record("%!*\\");
  record("%!*\\ End of Definition");
  record("%!*\\");
  return true;
}

// The question itself, asked of the user; the type of the variable that
// takes the answer, 0 when the command must end at once.
char ask_user(MacroCommandState& k, const std::string& data_type, const IMAGE_RECORD& data, int& text_length,
              float& x, float& y, int32_t& status) {
  MacroGraphics& g = macro_graphics();
  const bool graphics = k.question_graphics;
  const bool restrict = k.question_restrict;
  const bool with_default = k.question_give_default;
  // Text prompts need a help line: a question defined without one shows a
  // blank line.
  const std::vector<std::string> help = k.question_help.empty() ? std::vector<std::string>{" "} : k.question_help;
  const int num_help = static_cast<int>(k.question_help.size());
  const std::string& prompt = k.question_prompt;

  if (data_type == "INTEGER VALUE") {
    const std::vector<std::string> error = {"Enter valid integer value"};
    if (graphics)
      g.GS_INPI(restrict, k.question_int_lower, k.question_int_upper, with_default, prompt, k.question_help, error,
                k.question_integer, status);
    else
      IO_INPI(restrict, k.question_int_lower, k.question_int_upper, with_default, prompt, num_help, k.question_help,
              1, error, k.question_integer, status);
    // The type is returned even when the prompt failed. The caller looks at the status by itself
    // and still needs the type, because the variable is set after an escape too.
    return 'i';
  }
  if (data_type == "REAL VALUE") {
    const std::vector<std::string> error = {"Enter valid real value"};
    if (graphics)
      g.GS_INPR(restrict, k.question_real_lower, k.question_real_upper, with_default, prompt, k.question_help, error,
                k.question_real, status);
    else
      IO_INPR(restrict, k.question_real_lower, k.question_real_upper, with_default, prompt, num_help, k.question_help,
              1, error, k.question_real, status);
    return 'r';
  }
  if (data_type == "LOGICAL VALUE") {
    if (graphics)
      g.GS_INPL({prompt}, k.question_help, k.question_logical, status);
    else
      IO_INPL(false, false, false, with_default, prompt, num_help, k.question_help, 1, kYesNo, k.question_logical,
              status);
    return 'l';
  }
  if (data_type == "GRAPHICAL COORDINATE") {
    int num_points = 0;
    std::vector<float> xs(1, 0.0f), ys(1, 0.0f);
    g.GS_INPS_FCOORDINATES(data, prompt, help, 1, num_points, xs, ys, status);
    // An escape from picking a point is not an abort, unlike in the other types: the status is
    // made good, no variable is set and the macro goes on. Other failures also return 0 but keep
    // their status.
    if (status == STATUS_USER_ESCAPE) {
      status = STATUS_GOOD;
      return 0;
    }
    if (status != STATUS_GOOD) return 0;
    // No point given: nothing to define.
    if (num_points < 1 || xs.empty() || ys.empty()) return 0;
    x = xs[0];
    y = ys[0];
    g.GS_MARK(x, y, 1.0f, status);
    g.GS_UPDATE(status);
    return 'r';
  }

  // The value -1 stands for "no length given", since the file selection tool returns a name
  // without one. It is replaced further down by the length of the text.
  text_length = -1;
  const bool file = data_type == "INPUT FILE" || data_type == "OUTPUT FILE";
  if (file && graphics) {
    bool cancelled = false;
    g.GS_FILESELECTION({prompt}, help, data_type == "INPUT FILE" ? GS_FILE_INPUT : GS_FILE_OUTPUT, cancelled,
                       k.question_text, status);
    // A cancelled selection is turned into a user escape, so that it stops the macro just as an
    // escape at a text prompt does.
    if (status == STATUS_GOOD && cancelled) status = STATUS_USER_ESCAPE;
  } else {
    const std::vector<std::string> error = {"Enter valid character string"};
    if (graphics)
      g.GS_INPS(with_default, prompt, help, error, 1, text_length, k.question_text, status);
    else
      IO_INPS(with_default, prompt, 1, help, 1, error, 1, text_length, k.question_text, status);
  }
  if (k.question_text.size() > kTextLength) k.question_text.resize(kTextLength);
  // A length that is missing or greater than the text is worked out afresh without blanks. A file
  // "a.dat" from the selection tool has -1 and gets 5; a text of 300 characters is cut to 256, so
  // its length of 300 no longer fits and is replaced as well.
  if (text_length < 0 || static_cast<std::size_t>(text_length) > k.question_text.size())
    text_length = static_cast<int>(trim_blanks(k.question_text).size());
  return 's';
}

}  // namespace

void TVO_QUESTION(const IMAGE_RECORD& data, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_QUESTION V0.1 ")) return;
  MacroCommandState& k = macro_command_state();
  std::string data_type;
  if (!define_question(k, data_type, status)) return;

  // The answer comes from the user and is not recorded.
  IO_STATE& s = io_state();
  // Macro input is switched off so that the question waits for the user and does not take the next
  // macro line as its answer. The saved in_macro is not constant: it is cleared below if the macro
  // is stopped, and the final restore then leaves macro input off.
  bool in_macro = s.INPUT_MACRO;
  const bool recording = s.RECORDING;
  s.INPUT_MACRO = false;
  s.RECORDING = false;

  IO_WRITE(" ", status);
  IO_WRITE("NOTE: " + std::string(67, '!'), status);
  IO_WRITE("              INTERACTIVE INPUT REQUIRED FOR THE MACRO", status);
  IO_WRITE("      " + std::string(67, '!'), status);

  MacroGraphics& g = macro_graphics();
  int text_length = 0;
  float x = 0.0f, y = 0.0f;
  const char type = ask_user(k, data_type, data, text_length, x, y, status);
  // Nothing to define: both flags are put back before leaving, or the rest of the macro would no
  // longer be read and recording would stop.
  if (type == 0) {
    s.INPUT_MACRO = in_macro;
    s.RECORDING = recording;
    return;
  }

  if (status == STATUS_GOOD) {
    if (k.question_graphics) {
      g.GS_FPROMPT({"CONTINUING MACRO"}, status);
      g.GS_UPDATE(status);
    }
  } else {
    // Reported before the reset, while the status still tells what happened. Only an escape is
    // cleared; any other failure stays set for the caller. The notes use a status of their own, so
    // they are written in either case.
    IO_STATUS_REPORT(status);
    if (status == STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
    int32_t note_status = STATUS_GOOD;
    if (in_macro) {
      IO_WRITE(" ", note_status);
      IO_WRITE("NOTE: Macro terminated by user request.", note_status);
      IO_WRITE(" ", note_status);
      // Stopping the macro takes three steps together: closing its file, forgetting the lines kept
      // for going back in loops, and clearing the flag that would turn macro input on again at the
      // end.
      if (unit_is_open(INPUT_MACRO_UNIT)) unit_close(INPUT_MACRO_UNIT);
      macro_forget_lines();
      in_macro = false;
    }
    if (s.SEQUENCE_MODE) {
      IO_WRITE(" ", note_status);
      IO_WRITE("NOTE: Sequence terminated by user request.", note_status);
      IO_WRITE(" ", note_status);
      // The sequence must be switched off too, or the macro menu would take the ended macro as
      // finished and start it for the next file.
      s.SEQUENCE_MODE = false;
    }
    if (k.question_graphics) {
      g.PG_CLEAR(status);
      g.GS_FPROMPT({"MACRO ABORTED"}, status);
      g.GS_UPDATE(status);
    }
  }

  // After an escape the variable still takes what the question's field
  // holds: the default when one was given, else the value kept from before.
  int code = 0;
  if (data_type == "GRAPHICAL COORDINATE") {
    // The two halves of the point go into separate real variables; x and y hold the first and only
    // point asked for.
    IO_SET_VARIABLE(k.question_name, 'r', 0, false, x, 0, "", code, status);
    IO_SET_VARIABLE(k.question_y_name, 'r', 0, false, y, 0, "", code, status);
  } else {
    // All the fields are passed and the type letter says which of them is meant. The text length
    // is kept from going below zero.
    IO_SET_VARIABLE(k.question_name, type, k.question_integer, k.question_logical, k.question_real,
                    std::max(0, text_length), k.question_text, code, status);
  }
  s.INPUT_MACRO = in_macro;
  s.RECORDING = recording;
}

void TVO_MESSAGE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_MESSAGE V0.1 ")) return;
  MacroCommandState& k = macro_command_state();
  IO_WRITE("INFO: Enter message text or user escape (\\\\) to exit", status);
  record("%!*\\");
  record("%!*\\ Message text (up to 100 lines)");
  // The message ends at an escape or after a hundred lines, and read_lines leaves a good status
  // either way, so the lines are then shown in the graphics window.
  k.message_lines = read_lines(status);
  record("%!*\\");
  record("%!*\\ End of message text");
  record("%!*\\");
  MacroGraphics& g = macro_graphics();
  g.GS_FPROMPT(k.message_lines, status);
  g.GS_UPDATE(status);
}

void TVO_SLEEP(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_SLEEP V0.1 ")) return;
  MacroCommandState& k = macro_command_state();
  // The last length is offered as the default, and values from 0 to 1000 seconds are accepted. A
  // length of 0 is valid and means no pause, so the sleep call is then left out.
  IO_INPR(true, 0.0f, 1000.0f, true, "LENGTH OF PAUSE (seconds)", 1, {"Enter number of seconds to pause"}, 1,
          {"Enter a value within the given range"}, k.sleep_seconds, status);
  if (status != STATUS_GOOD) return;
  if (k.sleep_seconds > 0.0f) IO_SLEEP(k.sleep_seconds, status);
}
