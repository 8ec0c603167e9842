/*
 * Carries out the commands that define, remove and list macro variables, or build new ones from
 * numbers, texts and file names. The commands that ask questions keep their answers in the shared
 * macro command state as defaults for the next call, and change the variable store only after the
 * status has been found good. Variables are addressed by name or by a number from 1 to the current
 * count; the numbered access serves for listing and for proposing the next variable.
 */
#include "macro/variable_commands.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/files/file_series.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/text/value_text.h"
#include "macro/command_state.h"
#include "macro/variables.h"

using namespace talvo;

namespace {

// Limit for a typed string value and for the part of a text shown in the list; joined texts and
// file names use the longer limit below.
constexpr std::size_t kValueText = 132;
constexpr std::size_t kLongText = 256;

// The data-type menu of DEFINE VARIABLE: seven choices offered, and the
// eighth text that names a variable whose text could not be stored.
const std::array<std::string, 8> kTypeTexts = {
    "BOOLEAN VALUE",           "CHARACTER STRING VALUE", "FLOATING POINT (REAL) VALUE", "INTEGER VALUE",
    "LOGICAL (BOOLEAN) VALUE", "REAL VALUE",             "STRING VALUE",                "INVALID (STRING)"};

const std::vector<std::string> kTypeHelp = {
    "BOOLEAN VALUE: (Same as \"LOGICAL (BOOLEAN) VALUE\")",
    "CHARACTER STRING VALUE: Alpha-numeric character string value",
    "FLOATING POINT (REAL) VALUE: Floating point value",
    "INTEGER VALUE: Store as an integer value",
    "LOGICAL (BOOLEAN) VALUE: Logical \"true\" or \"false\" value",
    "REAL VALUE: (Same as \"FLOATING POINT (REAL) VALUE\")",
    "STRING VALUE: (Same as \"CHARACTER STRING VALUE\")"};

// The menu text that names a stored type. A text of undeclared type ("u")
// is shown as a string: it becomes one when it is defined again.
const std::string& type_text(char type) {
  // The numbers are positions in kTypeTexts, so the order of that table must not change without
  // them. Of two texts with the same meaning the longer one is returned.
  switch (type) {
    case 'r': return kTypeTexts[2];
    case 'i': return kTypeTexts[3];
    case 'l': return kTypeTexts[4];
    case '*': return kTypeTexts[7];
    default: return kTypeTexts[1];
  }
}

// The type character of a chosen menu text; 0 for a text that names no type.
char type_of_text(std::string_view text) {
  if (text == "CHARACTER STRING VALUE" || text == "STRING VALUE") return 's';
  if (text == "FLOATING POINT (REAL) VALUE" || text == "REAL VALUE") return 'r';
  if (text == "INTEGER VALUE") return 'i';
  if (text == "BOOLEAN VALUE" || text == "LOGICAL (BOOLEAN) VALUE") return 'l';
  // The eighth menu text, which marks a text that could not be stored, also ends here, so it
  // cannot be used to define a variable.
  return 0;
}

std::string integer_text(int32_t value) {
  std::string text;
  IO_ITOC(text, value);
  return text;
}

std::string trimmed_text(std::string_view text) { return std::string(trim_blanks(text)); }

// The variable of the given number in the store, with the number of
// variables defined (number 0 asks for the count only).
struct numbered_variable {
  int count = 0;
  int code = 0;
  std::string name;
  char type = ' ';
  int32_t int_value = 0;
  bool log_value = false;
  float real_value = 0.0f;
  int text_length = 0;
  std::string text;
};

numbered_variable variable_by_number(int number, int32_t& status) {
  numbered_variable v;
  IO_INQ_VARNUM(number, v.count, v.code, v.name, v.type, v.int_value, v.log_value, v.real_value, v.text_length, v.text,
                status);
  return v;
}

// The integer, logical and real arguments are only fillers, since the type "s" makes the store use
// the text. The length is that of the text as given, so a caller that wants no trailing blanks
// must trim first.
void define_text(std::string_view name, std::string_view text, int& code, int32_t& status) {
  IO_SET_VARIABLE(name, 's', 0, false, 0.0f, static_cast<int>(text.size()), text, code, status);
}

}  // namespace

void IO_VARIABLE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_VARIABLE V0.1 ")) return;
  MacroCommandState& k = macro_command_state();

  // Propose the variable after the one defined last, so that repeated calls
  // step through all the variables.
  const int count = variable_by_number(0, status).count;
  // With an empty store there is nothing to step through and a fixed name is proposed.
  if (count == 0) {
    k.variable_name = "#IN";
  } else {
    int number = k.variable_number + 1;
    // Wraps round: with 3 variables and number 3 defined last, 4 is past the end and variable 1 is
    // proposed. If that variable cannot be read, the name used last stays as the default.
    if (number > count) number = 1;
    const numbered_variable proposed = variable_by_number(number, status);
    if (proposed.code == 0) k.variable_name = proposed.name;
  }

  IO_INPTOKEN(true, "ENTER NAME OF VARIABLE", 1, {"Enter name of internal variable to define"}, 1,
              {"Enter string"}, 101, k.variable_name, status);
  if (status != STATUS_GOOD) return;

  // An existing variable gives its type and value as the defaults.
  int code = 0;
  int text_length = 0;
  char old_type = ' ';
  std::string old_text;
  // Integer, logical and real go straight into the remembered answers and so become the defaults
  // of the value questions below. The text comes into a local first, because it may replace the
  // remembered one only when the variable really is a text.
  IO_INQ_VARIABLE(k.variable_name, code, old_type, k.variable_integer, k.variable_logical, k.variable_real,
                  text_length, old_text, status);
  // Passed to the menu and to the value questions as their default switch: a new variable offers
  // no default, so its type and value must be given.
  const bool exists = code == 0;
  std::string old_type_text;
  if (exists) {
    old_type_text = type_text(old_type);
    k.variable_type_text = old_type_text;
    if (old_type == 's' || old_type == 'u') k.variable_text = old_text.substr(0, static_cast<std::size_t>(std::max(0, text_length)));
    IO_WRITE("INFO: Data type is: " + old_type_text, status);
  }

  // The 8 and the 7 are the number of texts and the number offered: the last text can stand as the
  // default but is not among the choices.
  IO_MENU(exists, "ENTER DATA TYPE OF VARIABLE", 7, kTypeHelp, 1, {"Choice one of the available data types"}, 8, 7,
          std::vector<std::string>(kTypeTexts.begin(), kTypeTexts.end()), k.variable_type_text, status);
  if (status != STATUS_GOOD) return;
  // An answer handed to the operating system chooses no type: nothing is defined.
  const char new_type = type_of_text(k.variable_type_text);
  if (new_type == 0) return;

  // A text of undeclared type cannot take a typed value in place: it is
  // defined anew, as a change of type.
  const bool changed = exists && (k.variable_type_text != old_type_text || old_type == 'u');
  if (changed) IO_WRITE("WARNING: Data type has been changed !", status);

  // A negative length means that no new text was typed. It also stays negative for the other
  // types, for which 0 is stored further down.
  int length = -1;
  switch (new_type) {
    case 's':
      IO_INPS(exists, "ENTER CHARACTER STRING", 1, {"Enter character string value for variable to define"}, 1,
              {"Enter string"}, 1, length, k.variable_text, status);
      // A typed answer is kept in 132 characters; an accepted default keeps
      // the existing text whole.
      if (length >= 0) {
        // The length must follow the cut: a typed answer of 150 characters is stored as 132 with
        // length 132.
        if (k.variable_text.size() > kValueText) k.variable_text.resize(kValueText);
        length = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(length), k.variable_text.size()));
      } else {
        length = static_cast<int>(k.variable_text.size());
      }
      break;
    case 'r':
      IO_INPR(false, 0.0f, 0.0f, exists, "ENTER FLOATING POINT VALUE", 1, {"Enter floating point value for variable"},
              1, {"Enter valid floating point value"}, k.variable_real, status);
      break;
    case 'i':
      IO_INPI(false, 0, 0, exists, "ENTER INTEGER VALUE", 1, {"Enter integer value for variable"}, 1,
              {"Enter valid integer value"}, k.variable_integer, status);
      break;
    // Only "l" can arrive here, because an unknown type has already returned above.
    default:
      IO_INPL(false, false, false, exists, "ENTER LOGICAL (BOOLEAN) VALUE", 1,
              {"Enter logical/boolean value for variable"}, 1, {"Enter \"YES\" or \"NO\""}, k.variable_logical,
              status);
      break;
  }
  if (status != STATUS_GOOD) return;

  // The old variable goes only once its new value is known, so an escape
  // from the value leaves it as it was.
  if (changed) IO_UNSET_VARIABLE(k.variable_name, code, status);
  IO_SET_VARIABLE(k.variable_name, new_type, k.variable_integer, k.variable_logical, k.variable_real,
                  std::max(0, length), k.variable_text, code, status);
  // A full store is reported by a message only; the command itself does not turn it into a bad
  // status.
  if (code == 1) {
    IO_WRITE("WARNING: Variable could not be defined as variable table is full", status);
  } else if (code == 2 || code == 3) {
    IO_WRITE("WARNING: Variable improperly defined owing to insufficient space in", status);
    IO_WRITE("         character string store", status);
  }
  // Looked up again because removing and defining anew may have given the variable another number.
  // The next call proposes the one after it.
  k.variable_number = IO_VAR_NUMBER(k.variable_name, status);
}

void TVO_UNDEFINE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_UNDEFINE V0.1 ")) return;
  MacroCommandState& k = macro_command_state();
  const int count = variable_by_number(0, status).count;
  if (count == 0) {
    IO_WRITE("WARNING: No variables are presently defined so you cannot \"UN-DEFINE\" any", status);
    return;
  }
  // The number is kept after a removal, so the next call proposes whatever variable then holds it.
  // If number 3 of 3 was removed, 3 is past the new count of 2 and the proposal starts again at 1.
  if (k.undefine_number > count) k.undefine_number = 1;
  // The number is 0 after a name that was not found; the name typed then stays as the default,
  // ready to be corrected.
  if (k.undefine_number >= 1) {
    const numbered_variable proposed = variable_by_number(k.undefine_number, status);
    if (proposed.code == 0) k.undefine_name = proposed.name;
  }
  IO_INPTOKEN(true, "ENTER VARIABLE NAME", 1, {"Enter name of variable to un-define"}, 1, {"Enter string"}, 101,
              k.undefine_name, status);
  if (status != STATUS_GOOD) return;
  k.undefine_number = IO_VAR_NUMBER(k.undefine_name, status);
  if (k.undefine_number == 0) {
    IO_WRITE("WARNING: Requested variable is not defined", status);
    return;
  }
  int code = 0;
  IO_UNSET_VARIABLE(k.undefine_name, code, status);
}

void TVO_LISTVARIABLES(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_LISTVARIABLES V0.1 ")) return;
  const int count = variable_by_number(0, status).count;
  if (count == 0) {
    IO_WRITE("INFO: No program variables are presently defined", status);
    return;
  }
  IO_WRITE(" ", status);
  IO_WRITE("INFO: Variable Names / Data Types / Variable Values", status);
  for (int i = 1; i <= count; ++i) {
    const numbered_variable v = variable_by_number(i, status);
    // A number that cannot be read is left out and the list goes on.
    if (v.code != 0) continue;
    const std::string head = "      " + trimmed_text(v.name);
    std::string value;
    // A negative length counts as 0, and very long texts are cut for display only.
    std::string shown =
        v.text.substr(0, std::min<std::size_t>(kValueText, static_cast<std::size_t>(std::max(0, v.text_length))));
    switch (v.type) {
      case 'i': IO_ITOC(value, v.int_value); break;
      case 'l': IO_LTOC(value, v.log_value); break;
      case 'r': IO_RTOC(value, v.real_value); break;
      case 'u': value = trimmed_text(shown); break;
      case 's':
        // Strings are written here with their full length and with their blanks, and the continue
        // skips the common line below. A text of 200 characters shows s(200) and its first 132
        // characters.
        IO_WRITE(head + " s(" + integer_text(v.text_length) + ") = " + shown, status);
        continue;
      default: break;
    }
    IO_WRITE(head + " " + std::string(1, v.type) + " = " + value, status);
  }
}

void TVO_I2C(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_I2C V0.1 ")) return;
  MacroCommandState& k = macro_command_state();
  IO_INPI(false, 0, 0, true, "ENTER INTEGER", 1, {"Enter integer value to convert"}, 1, {"Enter a valid integer"},
          k.i2c_integer, status);
  IO_INPL(false, false, false, true, "VARIABLE LENGTH OUTPUT", 1,
          {"Enter whether the output should be of variable length"}, 1, {"Enter a valid integer"},
          k.i2c_variable_length, status);
  // The text holds at most 20 characters: wider fields are refused.
  IO_INPI(true, 0, 20, true, "ENTER NUMBER OF OUTPUT CHARACTERS", 1, {"Enter number of characters for output"}, 1,
          {"Enter a valid integer"}, k.i2c_width, status);
  IO_INPTOKEN(true, "ENTER VARIABLE NAME", 1, {"Enter name of variable to define"}, 1, {"Enter string"}, 101,
              k.i2c_name, status);
  // One test covers all four questions. The width is asked even for variable length output, where
  // it is not used.
  if (status != STATUS_GOOD) return;

  std::string text = integer_text(k.i2c_integer);
  if (!k.i2c_variable_length) {
    // Zeros are put in front up to the width: "42" with width 5 becomes "00042". A text longer
    // than the width is not cut, so "12345" with width 3 stays whole, but a width of 0 gives an
    // empty text.
    if (text.size() < static_cast<std::size_t>(k.i2c_width))
      text.insert(0, static_cast<std::size_t>(k.i2c_width) - text.size(), '0');
    if (k.i2c_width == 0) text.clear();
  }
  int code = 0;
  define_text(k.i2c_name, text, code, status);
}

void TVO_CONCATENATION(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_CONCATENATION V0.1 ")) return;
  MacroCommandState& k = macro_command_state();
  // Each text in its own length: a typed answer's length, or the default's
  // length without trailing blanks.
  auto ask = [&](std::string_view prompt, std::string& value) {
    int length = -1;
    IO_INPS(true, prompt, 1, {"Enter characters"}, 1, {"Enter text"}, 1, length, value, status);
    if (value.size() > kLongText) value.resize(kLongText);
    // A default has no typed length, so its trailing blanks do not count. "ab " typed with length
    // 3 and joined to "c" gives "ab c"; accepted as the default next time it counts 2 characters
    // and gives "abc".
    if (length < 0) return static_cast<std::size_t>(trim_blanks(value).size());
    return std::min(static_cast<std::size_t>(length), value.size());
  };
  const std::size_t first_length = ask("ENTER FIRST STRING", k.concat_first);
  const std::size_t second_length = ask("ENTER SECOND STRING", k.concat_second);
  if (status != STATUS_GOOD) return;

  std::string result = k.concat_first.substr(0, first_length) + k.concat_second.substr(0, second_length);
  // Two texts of up to 256 characters can make 512, so the result is cut to the limit again.
  if (result.size() > kLongText) result.resize(kLongText);
  IO_WRITE("INFO: Concatenation:", status);
  IO_WRITE("      " + result, status);

  // Asked only after the joined text has been shown. An escape here leaves the store unchanged,
  // while both texts remain as defaults.
  IO_INPTOKEN(true, "ENTER NAME OF VARIABLE", 1, {"Enter name of variable to define"}, 1, {"Enter string"}, 101,
              k.concat_name, status);
  if (status != STATUS_GOOD) return;
  int code = 0;
  define_text(k.concat_name, result, code, status);
  if (code != 0) IO_WRITE("WARNING: Problem defining variable: " + k.concat_name, status);
}

void TVO_FILESEQUENCE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_FILESEQUENCE V0.1 ")) return;
  MacroCommandState& k = macro_command_state();
  IO_INPSTRING(true, "ENTER NAME OF STARTING FILE", 1, {"Enter file name"}, 1, {"Enter text"}, 1, k.series_first,
               status);
  IO_INPSTRING(true, "ENTER NAME OF END FILE", 1, {"Enter file name"}, 1, {"Enter text"}, 1, k.series_last, status);
  if (status != STATUS_GOOD) return;
  if (k.series_first.size() > kLongText) k.series_first.resize(kLongText);
  if (k.series_last.size() > kLongText) k.series_last.resize(kLongText);

  int code = 0;
  int32_t start = 0, end = 0, step = 1;
  std::string prefix, postfix, extension;
  bool variable = false;
  // Numbers of different widths have no digit count: 0, no fixed width.
  int num_chars = 0;
  IO_FILESEQUENCE(k.series_first, k.series_last, code, start, end, step, prefix, variable, num_chars, postfix,
                  extension, status);
  if (status != STATUS_GOOD) return;
  // Returning here leaves the variables of an earlier file sequence as they were, since none has
  // been set yet.
  if (code != 0) {
    IO_WRITE("ERROR: Could not deduce required file sequence", status);
    return;
  }
  if (variable) num_chars = 0;
  // Both helpers write to the same code, so after the calls below it holds the result of the last
  // one only. Texts are trimmed here because define_text stores the length it is given.
  auto text = [&](std::string_view name, std::string_view value) { define_text(name, trim_blanks(value), code, status); };
  auto integer = [&](std::string_view name, int32_t value) {
    IO_SET_VARIABLE(name, 'i', value, false, 0.0f, 0, "", code, status);
  };
  text("##PREFIX", prefix);
  integer("##START", start);
  integer("##END", end);
  // The step is worked out from the two ends and not taken from the call above: files 1 to 10 give
  // 1, files 10 to 1 give -1, and a single file gives 1.
  integer("##STEP", end >= start ? 1 : -1);
  IO_SET_VARIABLE("##VARIABLE", 'l', 0, variable, 0.0f, 0, "", code, status);
  // A macro that builds names from these variables can read 0 here as "no fixed width", in
  // agreement with ##VARIABLE.
  integer("##NUM_CHARS", num_chars);
  text("##POSTFIX", postfix);
  text("##EXTENSION", extension);
}
