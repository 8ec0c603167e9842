// What an output says when its file could not be written: the file and the
// true reason, "WARNING: The <what> "<path>" cannot be written: <reason>",
// on the console, or from the graphical interface in a warning box that
// gives the same file and reason. The reason of an output that could not
// be opened comes from its name; that of one that failed later from the
// system's error of the write, close or rename that failed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/outputs/replace_file.h"
#include "dialogue/outputs/replacement_batch.h"

namespace talvo {

// The line that a writer whose output's folder does not exist, or whose
// name cannot be translated, gives after the file and the reason.
inline constexpr std::string_view PATH_PROBLEM_LINE =
    "WARNING: Problem with file directory path (directory doesn't exist ?)";

// The output named path (a translated path) could not be opened.
void report_unopened_output(bool graphical, std::string_view what, const std::string& path, int32_t& status);

// The name of an output could not be translated (its "~user" has no home
// folder that is known, or it is too long once translated): the file and
// the reason, then the line "WARNING: Problem with file directory path
// (directory doesn't exist ?)"; from the graphical interface the box
// "PROBLEM WITH FILE DIRECTORY PATH (NO DIRECTORY ?)" with the file and
// the reason.
void report_untranslated_output(bool graphical, std::string_view what, const std::string& name, int32_t& status);

// An output given no name (an empty name, or blanks alone) is refused
// before anything is made for it: the warning, or the box, says that no
// name was given, as for an output that could not be opened. True when it
// was refused.
bool refused_without_name(bool graphical, std::string_view what, std::string_view name, int32_t& status);

// The output named path could not be written whole: error is the system's
// error of the step that failed.
void report_failed_output(bool graphical, std::string_view what, const std::string& path, int error,
                          int32_t& status);

// Finishes the batch of replacing files (replacement_batch.h) and reports
// each that could not take its old file's place, as a failed output of the
// kind what.
void report_held_outputs(replacement_batch& batch, bool graphical, std::string_view what, int32_t& status);

// The side of a pair of files that failed, each named with its kind and
// path.
struct paired_output_names {
  std::string_view data_kind;
  const std::string& data_path;
  std::string_view header_kind;
  const std::string& header_path;
};

// Puts a pair of files in place together (commit_pair) and reports the file
// that could not take its place: the data as a failed output, the header as
// a text file that was lost. The return code: 0 for both in place, 1 when
// the data failed, 2 when the header did.
int commit_reported_pair(file_replacement& data, file_replacement& header, bool graphical,
                         const paired_output_names& names, int32_t& status);

}  // namespace talvo
