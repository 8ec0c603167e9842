// The message of a text output that did not reach the disk whole.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// Tells the user that lines of the text file on the unit were lost: the
// file and the reason of that unit's last failed write, flush or close
// (what other units met meanwhile, the log's among them, is theirs); what
// names the kind of file ("PostScript file"), by default the kind the unit
// was opened as (open_text_file), else "file". The status is the writer's
// to set.
// The file and the reason are kept as failed_text_output() and
// failed_text_output_reason().
void report_text_output_failure(int unit, std::string_view what = {});
// The same for the file path, which the step that failed with the system's
// error left as it was (a file whose unit was closed, that could not take
// its place).
void report_text_output_failure(std::string_view what, const std::string& path, int error);
const std::string& failed_text_output();
const std::string& failed_text_output_reason();

// Tells the user that the text file path (a translated path) could not be
// opened for writing, and why; what names the kind of file ("log file").
// The path is kept as unopened_text_output(), the reason as
// unopened_text_output_reason().
void report_unopened_text_output(const std::string& path, std::string_view what = "file");
// The last path given to report_unopened_text_output() and the reason said
// (the state's reset and forget_unopened_text_output() empty them, and the
// failed text output with them).
const std::string& unopened_text_output();
const std::string& unopened_text_output_reason();
// Whether a text output was reported as not opened since the last
// forget_unopened_text_output(): its name may be empty (none was given).
bool text_output_unopened();
void forget_unopened_text_output();

}  // namespace talvo
