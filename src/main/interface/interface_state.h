// State that the keyboard interface and its dispatcher keep for the whole
// run: the redraw command, what the graphics window shows, and the file
// names the macro, log and mask commands offer as defaults.
#pragma once

#include <string>

namespace talvo {

struct interface_state_block {
  std::string display_command = "IMAGE";     // DISPLAY_COMMAND: "IMAGE" or "PLOT DATA"
  std::string graphics_type;                 // GRAPHICS_TYPE: empty until set
  std::string input_macro_file = "talvo.mac";
  std::string recorded_macro_file = "talvo.mac";
  std::string log_file = "talvo.log";
  std::string mask_file = "talvo.msk";
};

// The one instance for the run.
interface_state_block& interface_state();

// For tests: back to program start.
void interface_state_reset_for_tests();

}  // namespace talvo
