// What the macro language's keyboard commands and its graphical macros menu
// keep for the rest of the run: the last answers, offered as the defaults of
// the next call, and the settings of a running sequence.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace talvo {

// One variable that a sequence re-defines before every pass.
struct SequenceVariable {
  std::string name;
  char type = 's';
  std::string base;
  bool fixed = true;
  int32_t num_chars = 3;
  bool arithmetic = false;
  float multiplier = 1.0f;
  float constant = 0.0f;
  std::string extension;
};

struct MacroCommandState {
  // DEFINE VARIABLE
  int32_t variable_number = 0;
  std::string variable_name;
  std::string variable_type_text;
  int32_t variable_integer = 0;
  bool variable_logical = false;
  float variable_real = 0.0f;
  std::string variable_text;

  // UN-DEFINE VARIABLE
  int32_t undefine_number = 1;
  std::string undefine_name;

  // I2C
  int32_t i2c_integer = 1;
  bool i2c_variable_length = false;
  int32_t i2c_width = 3;
  std::string i2c_name = "#CVALUE";

  // CONCATENATION
  std::string concat_first = "talvo.";
  std::string concat_second = "tvo";
  std::string concat_name = "#FILE_OUT";

  // DEDUCE FILE SEQUENCE
  std::string series_first = "talvo_999.tvo";
  std::string series_last = "talvo_001.tvo";

  // QUESTION
  bool question_graphics = true;
  bool question_give_default = false;
  bool question_restrict = false;
  int32_t question_integer = 0;
  float question_real = 0.0f;
  bool question_logical = false;
  std::string question_text;
  int32_t question_int_lower = 0;
  int32_t question_int_upper = 0;
  float question_real_lower = 0.0f;
  float question_real_upper = 0.0f;
  std::string question_prompt;
  std::vector<std::string> question_help;
  std::string question_name = "#VALUE";
  std::string question_y_name = "#Y1";

  // MESSAGE
  std::vector<std::string> message_lines;

  // SLEEP
  float sleep_seconds = 1.0f;

  // SEQUENCE
  int32_t sequence_start = 1;
  int32_t sequence_end = 10;
  int32_t sequence_step = 1;
  int32_t sequence_num_variables = 2;
  int32_t sequence_count = 1;
  // No further pass: the counter cannot move on (a step of 0, or the next
  // value would leave the integer range).
  bool sequence_last_done = false;
  std::array<SequenceVariable, 20> sequence_variables;
  std::string data_type_choice = "CHARACTER STRING VALUE";

  // MACROS / LOG FILE menu
  std::string gui_output_macro = "talvo.mac";
  std::string gui_input_macro = "talvo.mac";
  std::string gui_log_name = "talvo.log";
  // The running sequence of the menu.
  std::string gui_first_file;
  std::string gui_last_file;
  std::string gui_prefix;
  std::string gui_postfix;  // postfix and extension joined
  bool gui_variable = false;
  int32_t gui_num_chars = 0;
  int32_t gui_start = 0;
  int32_t gui_end = 0;
  int32_t gui_step = 1;
  int64_t gui_current = 0;
  std::string gui_output_extension;

  MacroCommandState();
};

MacroCommandState& macro_command_state();

// For tests: every kept answer back to its value at the start of the run.
void macro_command_state_reset_for_tests();

}  // namespace talvo
