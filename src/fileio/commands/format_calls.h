// What the routines of the format registry are given: the readers of the
// keyboard and the graphical input, the writers of both output menus, and
// the content tests that recognise a format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/experiment_record.h"
#include "records/input_options.h"

namespace talvo {

// What a keyboard reader is given: the current file name (the default of the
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

// What a writer is given. graphical: called from the graphical menu,
// where the file name may be chosen in a file selection; name_given: the
// output name is given and not asked for; prepared: the file's lines made
// ahead by the format's text preparer, or null.
struct output_call {
  std::string_view file_name;
  bool graphical;
  bool name_given;
  const IMAGE_RECORD& data;
  const EXPERIMENT_RECORD& experiment;
  std::string& output_name;
  int32_t& result;
  int32_t& status;
  const std::vector<std::string>* prepared = nullptr;
};

// What a graphical reader is given: chosen_now tells a reader whose file
// was just chosen in the file selection from one stepped to in a sequence.
struct graphical_call {
  const INPUT_OPTIONS_BLOCK& options;
  bool chosen_now;
  std::string& file_name;
  IMAGE_RECORD& data;
  EXPERIMENT_RECORD& experiment;
  int32_t& result;
  int32_t& status;
};

// The test of a file's content that recognises the format: return code 0
// for a file of the format.
using content_test = void (*)(std::string_view file_name, int32_t& return_code, int32_t& status);

using keyboard_reader = void (*)(input_call& call);
using graphical_reader = void (*)(graphical_call& call);
using writer = void (*)(output_call& call);

// Makes, on any thread and touching nothing shared, the lines that the
// graphical writer given its output name would write of the record, for
// the writer to take later; false when the record does not decide them.
using text_preparer = bool (*)(const IMAGE_RECORD& data, std::vector<std::string>& lines);

}  // namespace talvo
