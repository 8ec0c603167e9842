// State that the keyboard interface and its dispatcher keep for the whole
// run, in one object with one reset: the redraw command, what the graphics
// window shows, the file names the macro, log, mask and geometry commands
// offer as defaults, the calculator's stack and memories, and whether the
// graphical top menu has entered an interface yet.
#pragma once

#include <functional>
#include <string>

#include "main/interface/calculator.h"
#include "main/interface/geometry_file.h"

namespace talvo {

struct interface_state_block {
  std::string display_command = "IMAGE";     // DISPLAY_COMMAND: "IMAGE" or "PLOT DATA"
  std::string graphics_type;                 // GRAPHICS_TYPE: empty until set
  // Draws again the page the last IMAGE left shown, where it left its own
  // page (empty otherwise).
  std::function<void(int32_t&)> image_page_left;
  std::string input_macro_file = "talvo.mac";
  std::string recorded_macro_file = "talvo.mac";
  std::string log_file = "talvo.log";
  std::string mask_file = "talvo.msk";
  geometry_file_state geometry_files;
  calculator_state_block calculator;
  // True until an interface has been entered from the graphical top menu.
  bool first_interface = true;
  // The end of the session is being asked: a close of the graphics window
  // now confirms it.
  bool confirming_exit = false;
};

// The one instance for the run.
interface_state_block& interface_state();

// Everything back to program start.
void interface_state_reset_for_tests();

}  // namespace talvo
