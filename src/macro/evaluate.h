// The expression evaluator of the macro language: integer, real, logical and
// text values with operators, grouping and 34 intrinsic functions.
//
// Error codes: 0 success; 1 text operands with an arithmetic operator other
// than "+" (or a text with a number); 2 a syntax error, an operand of the
// wrong type, an unknown function or an expression beyond the evaluator's
// limits (a warning has been written); 4 an operand could not be converted
// (a warning has been written).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Evaluates the first length characters of the expression. With error code
// 0 the type is "i", "l", "r", "s" or "u" and only the value of that type is
// set; otherwise nothing is set.
void IO_EVALUATE(int length, std::string_view expression, int& error_code, char& type,
                 int32_t& int_value, bool& log_value, float& real_value, int& string_length,
                 std::string& string_value, int32_t& status);

// Copies the first in_length characters without the blanks and tabs that
// stand outside quotes.
void IO_COMPACT_EXPRESSION(int in_length, std::string_view input, int& out_length,
                           std::string& output, int32_t& status);

