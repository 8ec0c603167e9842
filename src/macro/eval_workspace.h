// The evaluator's one working record and the routines that work on it: the
// scan, the reduction, the operators and the intrinsic functions. Operands,
// functions and string slots are numbered from 1, in the order of their
// letters "o" and "f" in the pattern.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

struct IO_EVAL_WORKSPACE {
  static constexpr int MAX_LENGTH = 2000;
  static constexpr int MAX_FUNCTIONS = 100;
  static constexpr int MAX_OPERANDS = 100;
  static constexpr int MAX_STRINGS = 20;
  static constexpr int STRING_LENGTH = 256;
  static constexpr int TOKEN_LENGTH = 32;

  std::string PATTERN;  // its size is the pattern length
  int NUM_FUNCTIONS = 0;
  std::array<std::string, MAX_FUNCTIONS> FUNCTION_NAMES;
  int NUM_OPERANDS = 0;
  std::array<char, MAX_OPERANDS> OPERAND_TYPES{};
  std::array<int32_t, MAX_OPERANDS> OPERAND_VALUES{};
  int NUM_STRINGS = 0;
  std::array<int32_t, MAX_STRINGS> STRING_LENGTHS{};
  std::array<std::array<char, STRING_LENGTH>, MAX_STRINGS> STRINGS{};

  char& type(int k) { return OPERAND_TYPES[static_cast<std::size_t>(k - 1)]; }
  int32_t& cell(int k) { return OPERAND_VALUES[static_cast<std::size_t>(k - 1)]; }
  float real(int k) const;
  void set_real(int k, float value);
  // The text of operand k (of type "s" or "u"), of its slot's length.
  std::string_view text(int k) const;
  // The text of slot s, of its length.
  std::string_view slot_text(int s) const;
  // Puts a text (cut to 256 characters) into slot s.
  void set_slot(int s, std::string_view value);
  bool valid_slot(int s) const { return s >= 1 && s <= NUM_STRINGS; }
};

IO_EVAL_WORKSPACE& eval_workspace();

bool is_text_operand(char type);

// Takes a new string slot for the text; 0 (after the warning, error code 2)
// when all slots are in use.
int eval_new_slot(IO_EVAL_WORKSPACE& ws, std::string_view value, int& error_code, int32_t& status);

// The warning of an expression beyond the workspace's limits (error code 2).
void eval_too_complicated(int& error_code, int32_t& status);

// The number of letters c among the first q characters of the pattern: with
// c = 'o' it numbers the operands, with c = 'f' the functions.
int eval_count(const std::string& pattern, char c, std::size_t q);

// The text rule for logicals: true, .TRUE., false, .FALSE. in any case.
bool eval_text_logical(std::string_view text, bool& value);

// Texts compared by character code, the shorter extended with blanks: -1,
// 0 or 1.
int eval_compare_texts(std::string_view a, std::string_view b);

}  // namespace talvo

void IO_EVAL_OPERATORS(std::string& expression);
void IO_EVAL_SCAN(talvo::IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status);
void IO_EVAL_OPERAND(std::string_view token, int k, talvo::IO_EVAL_WORKSPACE& ws, int& error_code,
                     int32_t& status);
void IO_EVAL_REDUCE(talvo::IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status);
void IO_EVAL_SHIFT(int k, int m, talvo::IO_EVAL_WORKSPACE& ws);
void IO_EVAL_OPREPORT(std::string_view message, char type, int32_t cell, const talvo::IO_EVAL_WORKSPACE& ws,
                      int& error_code, int32_t& status);

void IO_EVAL_ARITHMETIC(std::string_view sub_pattern, talvo::IO_EVAL_WORKSPACE& ws, int& error_code,
                        int32_t& status);
void IO_EVAL_LOGICAL(std::string_view sub_pattern, talvo::IO_EVAL_WORKSPACE& ws, int& error_code,
                     int32_t& status);
void IO_EVAL_RELATIONAL(std::string_view sub_pattern, talvo::IO_EVAL_WORKSPACE& ws, int& error_code,
                        int32_t& status);
void IO_EVAL_TOINTEGER(talvo::IO_EVAL_WORKSPACE& ws, int k, int& error_code, int32_t& value, int32_t& status);
void IO_EVAL_TOREAL(talvo::IO_EVAL_WORKSPACE& ws, int k, int& error_code, float& value, int32_t& status);
void IO_EVAL_TONUMBER(talvo::IO_EVAL_WORKSPACE& ws, int k, int& error_code, char& type, int32_t& int_value,
                      float& real_value, int32_t& status);
void IO_EVAL_NOT(talvo::IO_EVAL_WORKSPACE& ws, int k, int& error_code, bool& value, int32_t& status);

void IO_EVAL_FUNC1(talvo::IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status);
void IO_EVAL_FUNC2(talvo::IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status);
void IO_EVAL_MULTIFUNC(int position, int num_operands, talvo::IO_EVAL_WORKSPACE& ws, int& error_code,
                       int32_t& status);
