// The output front ends: the keyboard command OUTPUT, the graphical output
// menu and its dispatch to the writers, and the output help text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fileio/commands/format_calls.h"

// file_name is the current file name, the basis of the writers' default
// output names.
void FIO_OUTPUT(std::string_view file_name, const talvo::IMAGE_RECORD& data,
                const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

void FIO_GUI_OUTPUT(std::string_view file_name, const talvo::IMAGE_RECORD& data,
                    const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// The graphical menu of output formats: the chosen item's text, or the user
// escape status for CANCEL.
void FIO_INP_OUTPUT(std::string& format_name, int32_t& status);

// Calls the writer of the named format. result: 0 good, 1 the output file
// could not be opened, 2 an error during output, or the writer's own code.
// prepared: lines that the format's text preparer made of the data, which
// the writer takes where they hold what it would write.
void FIO_GUI_OUT(std::string_view file_name, std::string_view format_name, bool name_given,
                 const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
                 std::string& output_name, int32_t& result, int32_t& status,
                 const std::vector<std::string>* prepared = nullptr);

// The text preparer of the named format of the graphical output menu, or
// null when its writer makes its text only as it writes.
talvo::text_preparer FIO_GUI_OUT_PREPARER(std::string_view format_name);

// The output help text, in the console pager (graphical false) or in a
// message box.
void FIO_HELP_LINES_OUTPUT(bool graphical, int32_t& status);

namespace talvo {
const std::vector<std::string>& output_help_text();
}  // namespace talvo
