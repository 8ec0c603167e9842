// What the file input and output subsystem keeps for the whole run: the two
// streams of the byte-stream layer, and the defaults and choices that the
// commands and writers offer again on their next call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace talvo {

// One direction of the byte-stream layer.
struct byte_stream_slot {
  std::FILE* handle = nullptr;
  bool open = false;
  int32_t unit = 0;       // 0 until the first successful open of the direction
  bool text_mode = false; // opened as text: CR LF reads as one LF
};

struct fileio_state_block {
  byte_stream_slot read_stream;
  byte_stream_slot write_stream;

  // Native format writer: the last output name.
  std::string native_output_name = "talvo.tvo";

  // Keyboard INPUT: the menu default, set on the first call.
  std::string input_choice;
  bool input_first_call = true;
  bool vasko_note_shown = false;

  // Keyboard OUTPUT.
  std::string output_choice = "TALVO STANDARD FORMAT";
  bool header_files = true;
  std::string keyboard_output_name = "talvo.dat";

  // Graphical output.
  bool gui_header_files = true;
  int32_t gui_bytes_per_value = 2;
  std::string gui_output_name;
};

// The one instance for the run.
fileio_state_block& fileio_state();

// For tests: open streams closed and everything back to program start.
void fileio_state_reset_for_tests();

}  // namespace talvo
