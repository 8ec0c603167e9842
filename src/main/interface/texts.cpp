/*
 * Shows the fixed texts of the main program in a message box or on the console. Each text routine
 * returns at once on a bad status and otherwise hands its stored lines to show, which picks the
 * output from the graphical flag. The line splitter stands apart from them and turns one text into
 * padded lines.
 */
#include "main/interface/texts.h"

#include <algorithm>

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/message_boxes.h"

using namespace talvo;

namespace {

void show(bool graphical, const std::vector<std::string>& lines, int32_t& status) {
  if (graphical) {
    GS_MESSAGE(lines, status);
  } else {
    IO_TEXT(static_cast<int>(lines.size()), lines, status);
  }
}

}  // namespace

namespace talvo {

// Lines are padded but not cut: "ab\ncdef" with width 3 gives "ab " and "cdef".
std::vector<std::string> fixed_width_lines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A line end at the very end of the text adds no further line, an empty line inside it becomes a
  // line of blanks, and an empty text gives no lines.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (line.size() < width) line.resize(width, ' ');
    lines.push_back(std::move(line));
    // After a last line without a line end this is one past the size, which stops the loop.
    start = end + 1;
  }
  return lines;
}

}  // namespace talvo

void TVO_HELP_GUI_TEXT(bool graphical, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_HELP_GUI_TEXT V1.0 ")) return;
  show(graphical, help_gui_text(), status);
}

void TVO_HELP_TEXT(bool graphical, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_HELP_TEXT V1.0 ")) return;
  show(graphical, help_text(), status);
}

void TVO_CHANGES_TEXT(bool graphical, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_CHANGES_TEXT V1.0 ")) return;
  show(graphical, changes_text(), status);
}

void TVO_NAME_LETTERS_TEXT(bool graphical, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_NAME_LETTERS_TEXT V1.0 ")) return;
  show(graphical, name_letters_text(), status);
}

void TVO_VECTORS_WELCOME_TEXT(bool graphical, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_VECTORS_WELCOME_TEXT V1.0 ")) return;
  show(graphical, vectors_welcome_text(), status);
}
