// The keyboard command table: 140 keywords in menu order, each with its help
// line, its preconditions, the command suggested next and its action.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/input_options.h"
#include "records/results_vectors.h"

namespace talvo {

// What an action of the dispatcher may read and change: the arguments of
// TVO_KEYBOARD_COMMAND.
struct command_context {
  std::string_view version;
  bool from_gui;
  bool graphics_on;
  bool shared_memory;
  int32_t memory_id;
  int num_help_lines;
  const std::vector<std::string>& help_lines;
  std::string& command;
  std::string& display_command;
  std::string& graphics_type;
  std::string& current_file_name;
  bool& log_open;
  INPUT_OPTIONS_BLOCK& input_options;
  RESULTS_VECTORS_RECORD& results;
  bool& continue_flag;
};

using command_action = void (*)(command_context& context, int32_t& status);

// The word of the next-command column that is not a keyword.
inline constexpr std::string_view NEXT_DISPLAY = "<display>";   // DISPLAY_COMMAND
inline constexpr std::string_view NEXT_SAME = "<same>";         // the command itself
inline constexpr std::string_view NEXT_BY_ACTION = "<action>";  // the action sets it

// Precondition letters, tested in the order written: 1 current data
// defined, 2 memory defined, R memory's defined size x above 0 (code 2),
// 3 memory covers the current region of interest, 5 graphics on,
// 6 current variances.
struct command_row {
  std::string_view keyword;
  std::string_view help_line;
  std::string_view preconditions;
  std::string_view next;
  command_action action;
};

inline constexpr int NUM_COMMANDS = 140;

std::span<const command_row> command_table();

// The row of the keyword (exact, blank-padded comparison), or nullptr.
const command_row* find_command(std::string_view keyword);

// The keywords and the help lines in table order, as the menu takes them.
const std::vector<std::string>& command_keywords();
const std::vector<std::string>& command_help_lines();

}  // namespace talvo
