// The message of a text output that did not reach the disk whole.
#pragma once

namespace talvo {

// Tells the user that lines of a text file were lost (no permission, the
// file system or the quota full); code is the text unit layer's return
// code. The status is the writer's to set.
void report_text_output_failure(int code);

}  // namespace talvo
