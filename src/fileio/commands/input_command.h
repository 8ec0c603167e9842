// The keyboard command INPUT: a typed menu of file formats, the reader of
// the chosen format, and the completion of the input; and its help text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"

// file_name is the current file name: the default of the reader's prompt,
// and the name of the file read afterwards.
void FIO_INPUT(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, talvo::IMAGE_RECORD& data,
               talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// The input help text, in the console pager (graphical false) or in a
// message box.
void FIO_HELP_LINES(bool graphical, int32_t& status);

namespace talvo {
// Number of lines and the lines of the input help text.
const std::vector<std::string>& input_help_text();
}  // namespace talvo
