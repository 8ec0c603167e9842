// The graphical top menu: the scientific interfaces of the program, entered
// one after another from a menu in the graphics window (or typed, with menus
// without a window) until the user leaves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/input_options.h"
#include "records/results_vectors.h"

// The menu loop. At the top level (called by the main program, or by a
// keyboard interface that this menu started) its exit asks for
// confirmation and ends the session; otherwise it returns to the keyboard
// interface that called it without a question.
void TVO_GUI(std::string_view version, bool top_level, bool graphics_on, bool shared_memory, int32_t memory_id,
             std::string& current_file_name, bool& log_open, talvo::INPUT_OPTIONS_BLOCK& input_options,
             talvo::RESULTS_VECTORS_RECORD& results, int32_t& status);

namespace talvo {

struct top_menu_items {
  std::vector<std::string> choices;  // 18 choices, the exit last
  std::vector<std::string> help;     // one help line per choice
};

// The choices and their help lines, with the exit that fits the caller.
top_menu_items top_menu(bool top_level);

}  // namespace talvo
