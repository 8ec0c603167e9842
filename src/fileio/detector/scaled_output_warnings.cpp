/*
 * Words the messages around a scaled-integer output: the region size goes to the console, a
 * failure to a warning box or the console as the graphical flag says, and a file name that cannot
 * be translated ends in a false return.
 */
#include "fileio/detector/scaled_output_warnings.h"

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "fileio/output_failure.h"
#include "graphics/system/session/macro_graphics.h"

namespace talvo {

void report_output_region(int32_t nx, int32_t ny) {
  say("INFO: Data region is " + format_i(nx, 6) + " * " + format_i(ny, 6) + " pixels");
}

void scaled_output_warning(bool graphical, std::string_view console_text, std::string_view box_text,
                           int32_t& status) {
  if (graphical)
    macro_graphics().GS_FWARNING({std::string(box_text)}, status);
  else
    say(console_text);
}

bool scaled_output_path(bool graphical, std::string_view what, std::string_view file_name, std::string& path,
                        int32_t& return_code, int32_t& status) {
  int rc = 0;
  IO_TRANS_PATH(file_name, rc, path, status);
  // On success return_code keeps the caller's value; it is written for a failed translation only.
  if (rc == 0) return true;
  report_untranslated_output(graphical, what, std::string(trim_blanks(file_name)), status);
  return_code = rc;
  return false;
}

}  // namespace talvo
