/*
 * Holds the welcome text of the mapping menu as a list of lines and displays it in a window or on
 * the console. The display routine checks the status and then hands the list and the gui choice to
 * the shared help viewer, so the text exists once for both outputs.
 */
#include "series/rmap/reciprocal_help_text.h"

#include "dialogue/status.h"
#include "imageops/kit/help_texts.h"

namespace talvo {

// The list is built at the first call and returned by reference afterwards, so callers may keep
// the reference for the life of the program but cannot alter the lines.
const std::vector<std::string>& reciprocal_welcome_text() {
  // Leading spaces place the banner and rely on a fixed-pitch font; a line of one space stands for
  // an empty line.
  static const std::vector<std::string> text = {" ",
                                                "        ----------------------------------------",
                                                "        Welcome to the TALVO Reciprocal",
                                                "        Space Mapping Graphical Menu",
                                                "        ----------------------------------------",
                                                " ",
                                                " ",
                                                "!!!!!!!!!!!! NOTE: THIS INTERFACE AND HELP TEXT",
                                                "!!!!!!!!!!!!       IS UNDER DEVELOPMENT AND",
                                                "                   CHANGES ARE VERY LIKELY",
                                                " ",
                                                "Further help is available within the TALVO",
                                                "Reference Manual. This manual is available",
                                                "by the web from the TALVO home page URL:",
                                                " ",
                                                "https://talvo.example.org/",
                                                " ",
                                                "---------------------------",
                                                "END OF HELP TEXT",
                                                "---------------------------",
                                                " ",
                                                " ",
                                                " "};
  return text;
}

}  // namespace talvo

void TVO_RECIPROCAL_WELCOME_TEXT(bool gui, int32_t& status) {
  // With an earlier error pending nothing is shown.
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RECIPROCAL_WELCOME_TEXT ")) return;
  talvo::show_help_text(gui, talvo::reciprocal_welcome_text(), status);
}
