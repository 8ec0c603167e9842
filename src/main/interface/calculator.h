// The reverse-Polish calculator of the keyboard interface: a stack of
// single-precision complex values, one memory, four registers, and transfer
// of the top value into an internal variable of the macro language.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

using calc_value = std::complex<float>;

inline constexpr int CALCULATOR_STACK_SIZE = 50;

// What the calculator keeps for the whole run: a second "CALCULATOR"
// command finds the values that the first one left. Entry 1 of the stack is
// the bottom, entry count the top.
struct calculator_state_block {
  std::array<calc_value, CALCULATOR_STACK_SIZE> stack{};
  int32_t count = 0;
  calc_value memory{};
  std::array<calc_value, 4> registers{};
  int32_t variable_cursor = 0;  // index of the variable that "VARIABLE" last defined
};

// The one instance for the run.
calculator_state_block& calculator_state();

// For tests: everything zero, as at program start.
void calculator_state_reset_for_tests();

// A complex value as the calculator shows it: real and imaginary parts each
// in 14 columns with 7 significant digits.
std::string calculator_value_text(calc_value value);

// The command words, in the order in which the menu matches them, and the
// help line of each.
const std::vector<std::string>& calculator_commands();
const std::vector<std::string>& calculator_help_lines();

// Carries out one matched command word on the state (the operation table);
// leave becomes true for "EXIT" and "QUIT". Messages and result lines are
// written to the console; "VARIABLE" asks for the variable's name.
void calculator_operate(std::string_view command, calculator_state_block& state, bool& leave, int32_t& status);

}  // namespace talvo

// Runs the calculator's prompt loop until "EXIT" or "QUIT" (or the end of the
// input). Returns with a good status unless the user declined to reset a bad
// one.
void TVO_CALCULATOR(int32_t& status);

// Pushes one value on a stack of at most maximum entries; on a full stack the
// bottom entry is lost. Neither reads nor sets the status.
void TVO_CALC_PUSH(talvo::calc_value value, int32_t maximum, int32_t& count, talvo::calc_value* stack,
                   int32_t& status);
