/*
 * Runs a macro file once for every value of a loop counter, spread over repeated calls of one
 * command. The first call asks for the loop, the macro file and the variables and starts the first
 * pass; while sequence mode is set, later calls go straight to the next pass. A pass defines the
 * variables for the current count, opens the macro as input and returns with the counter already
 * moved on. Answers, counter and end mark are kept in the shared macro command state, because
 * nothing local survives from one pass to the next.
 */
#include "macro/sequence_command.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/files/file_series.h"
#include "dialogue/files/files.h"
#include "dialogue/io_state.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "macro/command_state.h"
#include "macro/macro_files.h"
#include "macro/variables.h"

using namespace talvo;

namespace {

constexpr std::string_view kPosition = "Subroutine TVO_SEQUENCE V0.10";
// Limit for variable names and for the fixed base and extension texts; the finished value has the
// larger limit below.
constexpr std::size_t kNameLength = 80;
constexpr std::size_t kValueLength = 132;

// The prompts take the number of help lines as a separate argument (11 for this list), so adding
// or removing a line here means changing that number in each call that uses the list. The same
// holds for the other help lists.
const std::vector<std::string> kLoopHelp = {
    "The sequence runs the macro once for each value of a loop counter.",
    "The counter is set with an initial value, an end limit value and an",
    "increment step, and works like a \"DO\" loop: the macro is run for the",
    "initial value, then for the value plus the step, and so on for as long",
    "as the value has not passed the end limit (which is inclusive).",
    "The program variable ##COUNT holds the current count value during each",
    "run of the macro, and the variables defined below are re-defined from it",
    "before each run.",
    "Loops may start from values other than 1, and may have steps other",
    "than 1, including negative steps, which count down from the initial",
    "value to the end limit."};

const std::vector<std::string> kCountHelp = {
    "These are the variables which are re-defined automatically each",
    "iteration of the loop, from the current loop count value.",
    "Variables whose values do not change during the sequence",
    "need not be entered here: they can be defined before the",
    "\"SEQUENCE\" command with the \"DEFINE VARIABLE\" command."};

const std::vector<std::string> kFixedHelp = {
    "Enter  \"YES\"  if any variable part of the variable values is to be of a",
    "fixed number of characters. Enter \"NO\" if minimum number of characters",
    "is to be automatically defined."};

const std::vector<std::string> kArithmeticHelp = {
    "The loop count value can be used directly to define the variable",
    "values, or it can be modified by simple arithmetic: multiplied by a",
    "real multiplier, and a real constant added to the result.",
    "The result is converted to the nearest integer,",
    "i.e. variable_value = loop * multiplier + constant",
    "Enter \"YES\" to define a multiplier and a constant.",
    "Enter \"NO\" to use the loop count value directly.",
    "This allows, for example, file numbers which count down while",
    "the loop counts up, or numbers which increase in steps other",
    "than those of the loop."};

const std::vector<std::string> kMultiplierHelp = {
    "The loop count value is multiplied by the multiplier and the",
    "constant is added; the result is converted to the nearest integer",
    "to give the value used for the variable:",
    "i.e. variable_integer_value = loop_value * multiplier + constant",
    "For example, to have a loop from 1 to 20 produce variable values",
    "counting down from 20 to 1, enter a multiplier of -1.0 and a",
    "constant of 21.0.",
    "A multiplier of 1.0 and a constant of 0.0 use the loop value",
    "directly.",
    "Real values are accepted for both."};

// Seven texts for four types. TVO_INP_DATATYPE compares the answer with these exact spellings and
// also sets its default from them, so a changed text must be changed there too.
const std::vector<std::string> kDataTypeChoices = {
    "BOOLEAN VALUE",           "CHARACTER STRING VALUE", "FLOATING POINT (REAL) VALUE", "INTEGER VALUE",
    "LOGICAL (BOOLEAN) VALUE", "REAL VALUE",             "STRING VALUE"};

const std::vector<std::string> kDataTypeHelp = {
    "BOOLEAN VALUE: (Same as \"LOGICAL (BOOLEAN) VALUE\")",
    "CHARACTER STRING VALUE: Alpha-numeric character string value",
    "FLOATING POINT (REAL) VALUE: Floating point value",
    "INTEGER VALUE: Store as an integer value",
    "LOGICAL (BOOLEAN) VALUE: Logical \"true\" or \"false\" value",
    "REAL VALUE: (Same as \"FLOATING POINT (REAL) VALUE\")",
    "STRING VALUE: (Same as \"CHARACTER STRING VALUE\")"};

const std::string kEscapeLine = "         (You can enter user escape (\\\\) to exit this command.)";

// Accepts only loops that end. 1 to 10 with step 3 and 10 to 1 with step -3 pass; 1 to 10 with
// step 0 or -1 is refused. With equal limits every step is accepted, even 0, and the macro runs
// once.
bool valid_loop(int32_t start, int32_t end, int32_t step) {
  return (end >= start && step > 0) || start == end || (end <= start && step < 0);
}

// True when the file opens and its first line is the header of a recorded
// macro. A unit of its own is used, so a running macro is never touched.
bool has_macro_header(std::string& name, bool& opened, int32_t& status) {
  opened = false;
  // With no free unit the result is false and opened stays false, so the caller reports the file
  // as one that could not be opened.
  const int unit = unit_free_number();
  if (unit < 0) return false;
  int code = 1;
  IO_OPEN_ASCIIFILE(false, "READ", unit, name, code, status);
  if (status != STATUS_GOOD || code != 0) return false;
  opened = true;
  // The line is read at the unit itself: an empty file is simply not a
  // macro, not an error to be recorded.
  std::string line;
  const int read_code = unit_read_line(unit, line);
  unit_close(unit);
  if (read_code != UNIT_OK) return false;
  if (line.size() > kValueLength) line.resize(kValueLength);
  const std::string_view first = trim_blanks(line);
  return first == "%!*\\ BEGINNING OF NUVA_IO MACRO FILE" || first == "%!*\\ BEGINNING OF IO MACRO FILE";
}

// "##BLANK" stands for a single blank.
void blank_word(std::string& text) {
  if (trim_blanks(text) == "##BLANK") text = " ";
  if (text.size() > kNameLength) text.resize(kNameLength);
}

// The questions of the first call; false when the user escaped.
bool ask_sequence(MacroCommandState& k, std::string& macro_name, int32_t& status) {
  // Every answer goes straight into the shared state, so an escape halfway keeps the earlier
  // answers as defaults for the next try, but the caller then starts no sequence.
  const std::vector<std::string> integer_error = {"Enter a valid integer"};
  while (true) {
    IO_INPI(false, 0, 0, true, "LOOP COUNT START VALUE", 11, kLoopHelp, 1, integer_error, k.sequence_start, status);
    // The counter is set back here, so a new sequence does not go on from where the last one
    // stopped.
    k.sequence_count = k.sequence_start;
    IO_INPI(false, 0, 0, true, "LOOP COUNT END LIMIT VALUE (INCLUSIVE)", 11, kLoopHelp, 1, integer_error,
            k.sequence_end, status);
    IO_INPI(false, 0, 0, true, "LOOP COUNT INCREMENT STEP", 11, kLoopHelp, 1, integer_error, k.sequence_step, status);
    if (status != STATUS_GOOD) return false;
    // Only a loop that is refused comes round again, with the values just entered as the defaults.
    // A bad status has already left the method above, so an escape cannot be caught in this loop.
    if (valid_loop(k.sequence_start, k.sequence_end, k.sequence_step)) break;
    IO_WRITE("WARNING: The entered values do not define a valid finite loop, please", status);
    IO_WRITE("         re-enter valid parameter values", status);
    IO_WRITE(kEscapeLine, status);
  }

  while (true) {
    IO_INPSTRING(true, "INPUT MACRO FILE NAME", 1, {"Enter Name of a file containing a macro"}, 1,
                 {"Unacceptable input"}, 1, macro_name, status);
    if (status != STATUS_GOOD) return false;
    bool opened = false;
    const bool header = has_macro_header(macro_name, opened, status);
    // The status is tested before the header result: a real failure leaves the command, while a
    // file that merely is not a macro leads to a warning and the same question again.
    if (status != STATUS_GOOD) return false;
    if (header) break;
    if (!opened)
      IO_WRITE("WARNING: The entered file could not be opened (probably it doesn't exist)", status);
    else
      IO_WRITE("WARNING: The entered file is not a valid macro file", status);
    IO_WRITE(kEscapeLine, status);
  }

  // The range keeps the index of the loop below within 0 to 19. With 0 no variable questions
  // follow and the macro has only ##COUNT to work with.
  IO_INPI(true, 0, 20, true, "NUMBER OF VARIABLES TO DEFINE", 5, kCountHelp, 1,
          {"Enter a valid integer within the given range"}, k.sequence_num_variables, status);
  if (status != STATUS_GOOD) return false;

  const std::vector<std::string> yes_no = {"Enter \"YES\" or \"NO\""};
  for (int i = 0; i < k.sequence_num_variables; ++i) {
    SequenceVariable& v = k.sequence_variables[static_cast<std::size_t>(i)];
    // Names and the fixed parts of values are taken as typed.
    IO_INPTOKEN(true, "ENTER VARIABLE NAME", 1, {"Enter name of variable to be defined"}, 1, {"Unacceptable input"},
                101, v.name, status);
    if (v.name.size() > kNameLength) v.name.resize(kNameLength);
    TVO_INP_DATATYPE(true, v.type, status);
    // Base, fixed length and extension make sense for strings only; the other types take their
    // value from the number alone. The extension is asked in a second block further down, after
    // the arithmetic.
    if (v.type == 's') {
      IO_INPSTRING(true, "VARIABLE VALUE BASE", 1,
                   {"Enter characters defining the unchanging base part of the variable values"}, 1,
                   {"Unacceptable input"}, 101, v.base, status);
      blank_word(v.base);
      IO_INPL(false, false, false, true, "VARIABLE PART FIXED LENGTH", 3, kFixedHelp, 1, yes_no, v.fixed, status);
      // Without a fixed length the number of characters is not asked and keeps its earlier value.
      if (v.fixed)
        IO_INPI(true, 0, 20, true, "NUMBER OF CHARACTERS IN VARIABLE PART", 3, kFixedHelp, 1,
                {"Enter an integer within given range"}, v.num_chars, status);
    }
    IO_INPL(false, false, false, true, "ARITHMETIC ON LOOP COUNT VALUE", 10, kArithmeticHelp, 1, yes_no,
            v.arithmetic, status);
    // When the answer is no, multiplier and constant keep their old values, which do no harm
    // because sequence_number_values looks at them only when arithmetic is set.
    if (v.arithmetic) {
      IO_INPR(false, 0.0f, 0.0f, true, "MULTIPLIER FOR LOOP COUNT VALUE", 10, kMultiplierHelp, 1,
              {"Enter a valid real value"}, v.multiplier, status);
      IO_INPR(false, 0.0f, 0.0f, true, "CONSTANT TO ADD TO MODIFIED LOOP COUNT VALUE", 10, kMultiplierHelp, 1,
              {"Enter a valid real value"}, v.constant, status);
    }
    if (v.type == 's') {
      IO_INPSTRING(true, "VARIABLE VALUE EXTENSION", 1,
                   {"Enter characters defining the unchanging extension part of the variable values"}, 1,
                   {"Unacceptable input"}, 101, v.extension, status);
      blank_word(v.extension);
    }
    // One test covers all the questions of a variable, and it stands before the copy below so that
    // a broken-off entry is not passed on to the second variable.
    if (status != STATUS_GOOD) return false;
    // The second variable offers the first one's answers.
    if (i == 0) {
      // Element 1 is written even when only one variable was asked for, so the array must have at
      // least two elements. Name, type, arithmetic and extension are not copied.
      SequenceVariable& next = k.sequence_variables[1];
      next.base = v.base;
      next.fixed = v.fixed;
      next.num_chars = v.num_chars;
    }
  }
  return true;
}

// With the mode cleared, the next call of the command asks its questions from the beginning.
void end_sequence(IO_STATE& s, int32_t& status) {
  s.SEQUENCE_MODE = false;
  IO_WRITE("INFO: *** END OF SEQUENCE ***", status);
  IO_WRITE(" ", status);
}

// One pass: the variables for the current count, then the macro.
void run_pass(MacroCommandState& k, std::string& macro_name, int32_t& status) {
  IO_STATE& s = io_state();
  // A pass asked for while a macro still runs (SEQUENCE given inside a
  // macro) waits for that macro to end; the interpreter asks again then.
  if (macro_file_answers()) return;
  // The count is tested before the pass, as in a DO loop. From 1 to 6 with step 2 the macro runs
  // for 1, 3 and 5; the next call finds 7 and ends the sequence. A step of 0 satisfies the sign
  // test of both halves, and its single pass is ended by sequence_last_done instead.
  const bool runs = !k.sequence_last_done && ((k.sequence_step >= 0 && k.sequence_count <= k.sequence_end) ||
                                              (k.sequence_step <= 0 && k.sequence_count >= k.sequence_end));
  if (!runs) {
    end_sequence(s, status);
    return;
  }
  IO_WRITE(" ", status);
  IO_WRITE("INFO: Sequence counter value = " + format_i(k.sequence_count, 8), status);
  int code = 0;
  IO_SET_VARIABLE("##COUNT", 'i', k.sequence_count, false, 0.0f, 0, "", code, status);

  // The variables are set before the macro is opened, so its first line can already use them. The
  // loop stops at the first bad status.
  for (int i = 0; i < k.sequence_num_variables && status == STATUS_GOOD; ++i) {
    const SequenceVariable& v = k.sequence_variables[static_cast<std::size_t>(i)];
    int32_t n = 0;
    float r = 0.0f;
    sequence_number_values(v, k.sequence_count, n, r);
    std::string text;
    // Only strings can fail here, for example 100 in a fixed width of 2. The sequence then stops
    // before the macro is opened; variables defined earlier in this pass keep their new values.
    if (v.type == 's' && !sequence_text_value(v, n, text)) {
      IO_WRITE("WARNING: The variable value could not be constructed properly", status);
      s.SEQUENCE_MODE = false;
      return;
    }
    // A logical takes the truth of its number: true when the lowest bit is set.
    IO_SET_VARIABLE(v.name, v.type, n, (n & 1) != 0, r, static_cast<int>(text.size()), text, code, status);
  }

  IO_OPEN_INMACRO(false, macro_name, status);
  if (status != STATUS_GOOD) {
    // Without its macro the sequence cannot go on.
    s.SEQUENCE_MODE = false;
    return;
  }
  // The counter moves on; a step of 0, or a counter that would leave the
  // integer range, ends the sequence after this pass.
  const int64_t next = static_cast<int64_t>(k.sequence_count) + k.sequence_step;
  if (k.sequence_step == 0 || next > INT32_MAX || next < INT32_MIN)
    k.sequence_last_done = true;
  else
    k.sequence_count = static_cast<int32_t>(next);
}

}  // namespace

namespace talvo {

// Gives both forms of the value, and the variable's type decides which one counts. With multiplier
// 2.5 and constant 0.2, count 3 gives r = 7.7 and n = 8. Strings and logicals are built from n, so
// they follow the rounded number.
void sequence_number_values(const SequenceVariable& v, int32_t count, int32_t& n, float& r) {
  if (!v.arithmetic) {
    // Without arithmetic the integer is handed on directly and not by way of a real, so large
    // counts stay exact.
    n = count;
    r = static_cast<float>(count);
    return;
  }
  const float product = static_cast<float>(count) * v.multiplier;
  r = product + v.constant;
  n = real_to_nearest_int(r);
}

bool sequence_text_value(const SequenceVariable& v, int32_t number, std::string& text) {
  bool overflow = false;
  // A status of its own turns a failure of the name building into a false result, and the caller's
  // status is not disturbed. On failure text is left unchanged.
  int32_t status = STATUS_GOOD;
  std::string name;
  IO_FILENAME(v.base, number, v.fixed, v.num_chars, v.extension, overflow, name, status);
  if (overflow || status != STATUS_GOOD) return false;
  if (name.size() > kValueLength) name.resize(kValueLength);
  // Trailing blanks are dropped, so a blank extension leaves no trace in the value.
  text = std::string(trim_blanks(name));
  return true;
}

}  // namespace talvo

void TVO_SEQUENCE(std::string& macro_name, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  MacroCommandState& k = macro_command_state();
  IO_STATE& s = io_state();
  if (!s.SEQUENCE_MODE) {
    // Recording is tested only when a sequence is about to start; a call for a later pass does not
    // come through here. The refusal is a message and leaves the status good.
    if (s.RECORDING) {
      IO_WRITE("WARNING: The \"SEQUENCE\" command cannot be used within a macro. (It is", status);
      IO_WRITE("         used to repeately run a defined macro.)", status);
      return;
    }
    if (!ask_sequence(k, macro_name, status)) return;
    k.sequence_last_done = false;
    // Set only after all the questions were answered, so an escape leaves no half-defined sequence
    // behind. If a macro is still running, run_pass returns without a pass, and the mode set here
    // is what lets a later call start it.
    s.SEQUENCE_MODE = true;
  }
  run_pass(k, macro_name, status);
}

void TVO_INP_DATATYPE(bool with_default, char& type, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INP_DATATYPE V0.1")) return;
  // The chosen text is kept in the shared state between calls. A type character that the switch
  // does not know leaves the previous choice as the default.
  std::string& choice = macro_command_state().data_type_choice;
  if (with_default) {
    switch (type) {
      case 'i': choice = "INTEGER VALUE"; break;
      case 'l': choice = "LOGICAL (BOOLEAN) VALUE"; break;
      case 'r': choice = "FLOATING POINT (REAL) VALUE"; break;
      case 's':
      case 'u': choice = "CHARACTER STRING VALUE"; break;
      default: break;
    }
  }
  IO_MENU(with_default, "ENTER DATA TYPE OF VARIABLE", 7, kDataTypeHelp, 1, {"Choice one of the available data types"},
          7, 7, kDataTypeChoices, choice, status);
  // After a failed or escaped menu the caller's type is unchanged, as it is for a choice that
  // matches none of the texts below.
  if (status != STATUS_GOOD) return;
  if (choice == "BOOLEAN VALUE" || choice == "LOGICAL (BOOLEAN) VALUE")
    type = 'l';
  else if (choice == "CHARACTER STRING VALUE" || choice == "STRING VALUE")
    type = 's';
  else if (choice == "FLOATING POINT (REAL) VALUE" || choice == "REAL VALUE")
    type = 'r';
  else if (choice == "INTEGER VALUE")
    type = 'i';
}
