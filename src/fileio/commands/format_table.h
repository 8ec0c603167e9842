// The menus of the input and output commands as tables: one row per menu
// choice, in the menu's order, with its help line, the format's content
// test where it has one, and the routine that reads or writes the format
// (or does what the choice asks). The commands show a table as their menu
// and call the chosen row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/records.h"
#include "dialogue/experiment_record.h"
#include "records/input_options.h"

namespace talvo {

// What a reader row is given: the current file name (the default of the
// reader's prompt, the name of the file read afterwards), the records and
// the reader's own result code (0 read).
struct input_call {
  const INPUT_OPTIONS_BLOCK& options;
  std::string& file_name;
  IMAGE_RECORD& data;
  EXPERIMENT_RECORD& experiment;
  int32_t& result;
  int32_t& status;
};

// What a writer row is given. graphical: called from the graphical menu,
// where the file name may be chosen in a file selection; name_given: the
// output name is given and not asked for.
struct output_call {
  std::string_view file_name;
  bool graphical;
  bool name_given;
  const IMAGE_RECORD& data;
  const EXPERIMENT_RECORD& experiment;
  std::string& output_name;
  int32_t& result;
  int32_t& status;
};

// The test of a file's content that recognises the format: return code 0
// for a file of the format.
using content_test = void (*)(std::string_view file_name, int32_t& return_code, int32_t& status);

struct input_format {
  const char* name;
  const char* help;
  content_test test;  // nullptr: the format has none
  void (*read)(input_call& call);
};

struct output_format {
  const char* name;
  const char* help;
  void (*write)(output_call& call);
};

// The keyboard INPUT menu. The "?" row lists the help lines in the menu
// itself and has no routine.
std::span<const input_format> input_formats();

// The keyboard OUTPUT menu and the graphical output menu.
std::span<const output_format> keyboard_output_formats();
std::span<const output_format> graphical_output_formats();

// The row of a choice (names compared exactly), or nullptr.
const input_format* find_input_format(std::string_view name);
const output_format* find_output_format(std::span<const output_format> table, std::string_view name);

}  // namespace talvo
