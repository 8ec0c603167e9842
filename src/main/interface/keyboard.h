// The keyboard command interpreter and its dispatcher.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/input_options.h"
#include "records/results_vectors.h"

// The keyboard interface: prompts for commands until a confirmed "EXIT" or
// "QUIT", or a refused reset of a bad status.
void TVO_KEYBOARD(std::string_view version, bool from_gui, bool graphics_on, bool shared_memory, int32_t memory_id,
                  std::string& current_file_name, bool& log_open, talvo::INPUT_OPTIONS_BLOCK& input_options,
                  talvo::RESULTS_VECTORS_RECORD& results, int32_t& status);

// Performs one command of the keyboard interface. On return either the
// command text holds the suggested next command, or the warning code is 1,
// 2, 3, 5 or 6 and nothing was performed, or the continue flag is cleared.
void TVO_KEYBOARD_COMMAND(int num_help_lines, const std::vector<std::string>& help_lines, std::string_view version,
                          bool from_gui, bool graphics_on, bool shared_memory, int32_t memory_id,
                          std::string& command, std::string& display_command, std::string& graphics_type,
                          std::string& current_file_name, bool& log_open,
                          talvo::INPUT_OPTIONS_BLOCK& input_options, talvo::RESULTS_VECTORS_RECORD& results,
                          int32_t& warning_code, bool& continue_flag, int32_t& status);
