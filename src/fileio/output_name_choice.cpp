/*
 * Settles an output name in up to two steps: a yes/no question on the proposed name, then, after a
 * no, the file selection, which works on the same string.
 */
#include "fileio/output_name_choice.h"

#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"

namespace talvo {

bool choose_output_name(std::string_view prompt_start, std::string_view format_line,
                        const std::vector<std::string>& titles, const std::vector<std::string>& info,
                        std::string& name, int32_t& status) {
  MacroGraphics& g = macro_graphics();
  bool use = true;
  g.GS_INPL({std::string(prompt_start) + name},
            {name, std::string(format_line), "If this file is appropriate enter \"YES\". If you want ",
             "to use a different file, enter \"NO\"."},
            use, status);
  // Tested before the answer: use starts true, so a failed question could pass for a yes.
  if (status != STATUS_GOOD) return false;
  if (use) return true;
  bool cancelled = false;
  g.GS_FILESELECTION(titles, info, GS_FILE_OUTPUT, cancelled, name, status);
  return status == STATUS_GOOD && !cancelled;
}

}  // namespace talvo
