// The message of a text output that did not reach the disk whole.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// Tells the user that lines of a text file were lost: the file and the
// reason of the text unit's last failed write, flush or close; what names
// the kind of file ("PostScript file"). The status is the writer's to set.
void report_text_output_failure(std::string_view what = "file");

// Tells the user that the text file path (a translated path), to be
// written whole, could not be opened, and why; the path is kept as
// unopened_text_output().
void report_unopened_text_output(const std::string& path);
// The last path given to report_unopened_text_output() (the state's reset
// and forget_unopened_text_output() empty it).
const std::string& unopened_text_output();
void forget_unopened_text_output();

}  // namespace talvo
