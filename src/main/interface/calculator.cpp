/*
 * Runs a stack calculator for complex values at the keyboard. TVO_CALCULATOR reads one reply at a
 * time: number_entry tries it as a value, which TVO_CALC_PUSH puts on the stack; otherwise
 * IO_COMMAND matches it against the command words and calculator_operate carries it out. The stack
 * lives in the interface state and is not cleared on entry, so a new call goes on with the values
 * already there. Errors from these steps meet at the end of the loop, which decides whether to ask
 * again or leave.
 */
#include "main/interface/calculator.h"

#include <algorithm>

#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/pager.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "dialogue/text/tokens.h"
#include "main/interface/interface_state.h"

using namespace talvo;

namespace {

constexpr std::size_t kTokenLength = 30;
constexpr int kMaxTokens = 10;

// The reply is a number (or a pair of numbers, real and imaginary part):
// true with the value read.
bool number_entry(std::string_view reply, calc_value& value, int32_t& status) {
  // The first token alone decides between number and command: "1 2" gives 1+2i, "3 ABC" gives 3
  // with imaginary part 0, and "SQUARE ROOT" is no number although it has two tokens. Tokens after
  // the second are not looked at. value is set only when the result is true.
  bool all_fitted = false;
  int num_tokens = 0;
  std::vector<std::string> tokens;
  IO_TOKENS(reply, kMaxTokens, all_fitted, num_tokens, tokens, status);
  if (status != STATUS_GOOD || !all_fitted || num_tokens < 1) return false;
  // The minimum keeps short tokens at their own length; a plain resize to 30 would pad them with
  // null characters.
  for (std::string& token : tokens) token.resize(std::min(token.size(), kTokenLength));
  bool is_number = false;
  float real_part = 0.0f;
  IO_TOKTR(tokens[0], is_number, real_part, status);
  if (!is_number) return false;
  float imaginary_part = 0.0f;
  if (num_tokens >= 2) {
    bool second = false;
    float v = 0.0f;
    IO_TOKTR(tokens[1], second, v, status);
    if (second) imaginary_part = v;
  }
  value = calc_value(real_part, imaginary_part);
  return true;
}

// One real part in its field: fixed notation with 7 significant digits and
// four blanks when the rounded magnitude lies from 0.1 up to 10**7 (and for
// zero), otherwise one digit before the point and seven after it with an
// exponent.
std::string part_text(float v) {
  // The first format decides: an E in its text shows that the value fell outside the fixed range,
  // and it is then written again with format_e. So 2.5 stays fixed, while 0.05 takes the exponent
  // form.
  std::string fixed = format_g(v, 14, 7);
  if (fixed.find('E') == std::string::npos) return fixed;
  return format_e(v, 14, 7, 1);
}

}  // namespace

namespace talvo {

calculator_state_block& calculator_state() { return interface_state().calculator; }

// Assigns into the existing block, so references obtained from calculator_state stay valid and see
// the fresh values.
void calculator_state_reset_for_tests() { interface_state().calculator = calculator_state_block{}; }

std::string calculator_value_text(calc_value value) { return part_text(value.real()) + part_text(value.imag()); }

const std::vector<std::string>& calculator_commands() {
  // Built on the first call and then kept, so the reference stays valid. The words stand in the
  // same order as calculator_help_lines; a new command needs a line there and handling in
  // calculator_operate. A new word can also make a shortened reply ambiguous: "EX" already fits
  // EXCHANGE, EXIT and EXPONENTIAL.
  static const std::vector<std::string> words{
      "?",           "+",           "-",        "*",           "/",         "1/X",         "ABSOLUTE",
      "ACOSINE",     "ARCCOSINE",   "ARCSINE",  "ARCTANGENT",  "ASINE",     "ATANGENT",    "ADDITION",
      "CLEAR",       "COSINE",      "DIVISION", "DUPLICATE",   "ENERGY",    "EXCHANGE",    "EXIT",
      "EXPONENTIAL", "INTEGER",     "LN",       "LOGARITHM",   "MAXIMUM",   "MEMORY",      "MINIMUM",
      "MODULUS",     "MULTIPLICATION", "NEGATION", "PI",       "POP",       "POWER",       "PUSH",
      "QUIT",        "R1",          "R2",       "R3",          "R4",        "RECALL",      "RECIPROCAL",
      "REGISTERS",   "S1",          "S2",       "S3",          "S4",        "SINE",        "SQUARE ROOT",
      "SQRT",        "STACK",       "STORE",    "SUBTRACTION", "SYMBOL",    "TANGENT",     "VARIABLE",
      "WAVELENGTH"};
  return words;
}

const std::vector<std::string>& calculator_help_lines() {
  static const std::vector<std::string> lines{
      "?: List of available operators and commands",
      "+: Add top two elements of stack",
      "-: Subtract lower element of stack from top element",
      "*: Multiply top two elements of stack",
      "/: Divide top element of stack by lower element",
      "1/X: Reciprocal of top element of stack",
      "ABSOLUTE: Absolute value of top element: Sqrt(r**2 + i**2)",
      "ACOSINE: Arc cosine of top element (result in degrees)",
      "ARCCOSINE: Arc cosine of top element (result in degrees)",
      "ARCSINE: Arc sine of top element (result in degrees)",
      "ARCTANGENT: Arc tangent of top element (result in degrees)",
      "ASINE: Arc sine of top element (result in degrees)",
      "ATANGENT: Arc tangent of top element (result in degrees)",
      "ADDITION: Add top two elements of stack",
      "CLEAR: Remove all elements from the stack",
      "COSINE: Cosine of top element (degrees)",
      "DIVISION: Divide top element of stack by lower element",
      "DUPLICATE: Put a copy of the top element onto the stack",
      "ENERGY: Convert wavelength (Angstroms) to photon energy (KeV)",
      "EXCHANGE: Exchange top two elements of stack",
      "EXIT: Exit calculator",
      "EXPONENTIAL: Exponential of top element of stack",
      "INTEGER: Integer part of top element of stack",
      "LN: Natural logarithm of top element of stack",
      "LOGARITHM: Base 10 logarithm of top element of stack",
      "MAXIMUM: Maximum of top two elements of stack",
      "MEMORY: Output value stored in memory",
      "MINIMUM: Minimum of top two elements of stack",
      "MODULUS: Remainder when top of stack divided by lower value",
      "MULTIPLICATION: Multiply top two elements of stack",
      "NEGATION: Change sign of top element of stack",
      "PI: Put the value of Pi onto the stack",
      "POP: Remove top element from the stack",
      "POWER: Raise lower element to the power of the top element",
      "PUSH: Push stack up, duplicating the top element",
      "QUIT: Exit calculator",
      "R1: Put value of register 1 onto the stack",
      "R2: Put value of register 2 onto the stack",
      "R3: Put value of register 3 onto the stack",
      "R4: Put value of register 4 onto the stack",
      "RECALL: Put value stored in memory onto the stack",
      "RECIPROCAL: Reciprocal of top element of stack",
      "REGISTERS: Output values of the four registers",
      "S1: Store top element of stack in register 1",
      "S2: Store top element of stack in register 2",
      "S3: Store top element of stack in register 3",
      "S4: Store top element of stack in register 4",
      "SINE: Sine of top element (degrees)",
      "SQUARE ROOT: Square root of top element of stack",
      "SQRT: Square root of top element of stack",
      "STACK: Output all elements of the stack",
      "STORE: Store top element of stack in memory",
      "SUBTRACTION: Subtract lower element of stack from top element",
      "SYMBOL: (Same as the \"VARIABLE\" command)",
      "TANGENT: Tangent of top element (degrees)",
      "VARIABLE: Define internal variable with value of top element",
      "WAVELENGTH: Photon energy (keV) to wavelength (Angstroms)"};
  return lines;
}

}  // namespace talvo

// The top of the stack is stack[count - 1]. The value comes in as a copy, so a caller can pass an
// element of the same stack even when the entries move. The status is not looked at.
void TVO_CALC_PUSH(calc_value value, int32_t maximum, int32_t& count, calc_value* stack, int32_t&) {
  if (maximum < 1 || stack == nullptr) return;
  if (count < 0) count = 0;
  if (count < maximum) {
    ++count;
  } else {
    // Full: the bottom entry is lost and the others move down one place.
    count = maximum;
    // With room for 3, pushing 4 onto 1, 2, 3 leaves 2, 3, 4. A forward move suits the overlap, as
    // the target lies before the source.
    std::move(stack + 1, stack + count, stack);
  }
  stack[count - 1] = value;
}

void TVO_CALCULATOR(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine  TVO_CALCULATOR V0.16")) return;
  const PromptLines help{"Enter a value to put it onto the stack or enter an operator to perform",
                         "an operation on existing values on the stack. Enter ? for list of",
                         "available operators and commands."};
  const std::vector<std::string>& commands = calculator_commands();
  const int num_commands = static_cast<int>(commands.size());
  calculator_state_block& state = calculator_state();

  bool leave = false;
  while (!leave) {
    std::string reply;
    IO_INPSTRING(false, "ENTER VALUE OR OPERATOR", 3, help, 1, {"Enter valid text"}, 2, reply, status);
    if (status == STATUS_GOOD) {
      // The whole trimmed reply is compared, so "-5" is not taken for the operator and goes on to
      // number_entry.
      std::string_view text = trim_blanks(reply);
      if (text == "+")
        reply = "ADDITION";
      else if (text == "-")
        reply = "SUBTRACTION";
      else if (text == "*")
        reply = "MULTIPLICATION";
      else if (text == "/")
        reply = "DIVISION";
      calc_value value;
      // Trimmed again because text is a view into reply, and the assignments above can leave it
      // pointing at characters that are gone.
      if (trim_blanks(reply).empty()) {
        // Nothing to do.
      } else if (number_entry(reply, value, status)) {
        TVO_CALC_PUSH(value, CALCULATOR_STACK_SIZE, state.count, state.stack.data(), status);
      } else if (status == STATUS_GOOD) {
        // Reached only when the reply is no number and reading it raised no error; a bad status
        // goes straight to the handling below.
        int result = 0;
        std::string command;
        IO_COMMAND(reply, num_commands, num_commands, commands, result, command, status);
        if (status != STATUS_GOOD) {
          // Reported below.
        } else if (result == -1) {
          IO_TEXT(2,
                  {"WARNING: Entered text does not correspond to any of the available choices.",
                   "Please enter a command from the menu."},
                  status);
        } else if (result == -2) {
          IO_WRITE("WARNING: Entered command is ambiguous. Please enter more letters.", status);
        } else {
          calculator_operate(command, state, leave, status);
        }
      }
    }

    // On a good status this goes to the loop test, where a leave set by calculator_operate takes
    // effect.
    if (status == STATUS_GOOD) continue;
    if (status == STATUS_USER_ESCAPE) {
      // The end of the input cannot be answered: leave as on "EXIT", so that
      // the keyboard interface sees the end at its own prompt.
      if (stdin_at_end()) leave = true;
      // With more input to come, an escape only brings back the prompt, and the stack is not
      // cleared. The reset is done when leaving too, so the caller does not receive the escape as
      // an error.
      IO_STATUS_RESET(status);
      continue;
    }
    IO_STATUS_REPORT(status);
    // The question needs a status of its own, because the error in status is reset only after YES.
    // NO, or a failure of the question itself, leaves the calculator without that reset.
    int32_t reset_status = STATUS_GOOD;
    bool reset = true;
    IO_INPL(false, false, false, true, "RESET \"status\"", 1, {"YES: to reset \"status\" value, other exit program"},
            1, {"Enter YES or NO"}, reset, reset_status);
    if (reset && reset_status == STATUS_GOOD)
      IO_STATUS_RESET(status);
    else
      leave = true;
  }
}
