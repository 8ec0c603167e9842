/*
 * Builds the help text of the crystallography menu once and shows it on request. wrap breaks the
 * running paragraphs into short lines, while titles, blank separators and the closing lines go in
 * ready-made. TVO_XTAL_WELCOME_TEXT hands the finished list to talvo::show_help_text.
 */
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/status.h"
#include "imageops/kit/help_texts.h"
#include "series/crystallography/xtal_interface.h"

namespace {

// Holds for text that goes through wrap; lines pushed directly are not measured against it.
constexpr std::size_t kWidth = 48;
// A least number of lines: a shorter text is filled up with blank lines, a longer one is not cut.
constexpr std::size_t kLines = 119;

// Appends the text broken at blanks into lines of at most kWidth characters.
void wrap(std::string_view text, std::vector<std::string>& out) {
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    // The last word has no blank after it and runs to the end of the text.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // The 1 is the blank that would join the word to the line: after 40 characters a word of 7
    // still fits (48), one of 8 starts a new line. The test for an empty line keeps a word longer
    // than kWidth from pushing an empty line first; such a word stands whole on its own line.
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      out.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    // Steps over the blank. After the last word start is one past the size, which ends the loop
    // before substr could be called with it.
    start = end + 1;
  }
  // The loop pushes a line when the next word overflows it, so the last line is still waiting
  // here. An empty text adds none.
  if (!line.empty()) out.push_back(line);
}

// The lambda runs at the first call; later calls return the same list, which lives as long as the
// program.
const std::vector<std::string>& xtal_welcome_text() {
  static const std::vector<std::string> text = [] {
    // The title lines bypass wrap, which would drop their leading blanks.
    std::vector<std::string> t = {" ",
                                  "         ------------------------------------",
                                  "         Welcome to the TALVO On-Line",
                                  "         Crystallography Graphical Menu",
                                  "         ------------------------------------",
                                  " "};
    wrap("This interface is for monitoring the quality of data on-line during data collection: images "
         "are input automatically as they are written and displayed at once.",
         t);
    t.push_back(" ");
    wrap("The peak search finds the peaks of each image and integrates them with a simple box "
         "integration. It gives the numbers of peaks of different I/Sigma(I) and, when the geometry is "
         "defined, the numbers of peaks and average I/Sigma(I) in resolution shells.",
         t);
    t.push_back(" ");
    wrap("The \"AUTO INPUT\", \"NEXT FILE\" and \"PREV FILE\" buttons step through a numbered sequence of "
         "files. All files are assumed to be of the format and size of the file read with \"INPUT\".",
         t);
    t.push_back(" ");
    t.push_back("Commands");
    t.push_back(std::string(16, '-'));
    t.push_back(" ");
    const std::vector<std::pair<const char*, const char*>> commands = {
        {"EXIT", "Exit Interface and return to main interfaces menu"},
        {"?", "Brief description of commands"},
        {"HELP", "This help text"},
        {"AUTO INPUT",
         "Automatically input files from a sequence with option of performing a peak search on input, and "
         "of setting an alarm if a new image is not available after a defined interval."},
        {"DISPLAY", "Graphical display possibilities"},
        {"EXCHANGE", "Swap current data with the \"memory\""},
        {"INPUT",
         "Input data from a file on disk. This defines the file type, and may be the size for further input "
         "using the \"NEXT FILE\" or \"PREV FILE\" commands."},
        {"FULL", "View image of full data; set \"Region Of Interest\" (ROI) to be the whole of the defined data."},
        {"OPTIONS", "Display style control menu."},
        {"MOVEMENT", "Easily controlled movement around an image."},
        {"PRINT", "Output current graphics to a PostScript file."},
        {"UN-ZOOM", "Zoom out to see more of the data. (Also changes the ROI.)"},
        {"ZOOM IN", "View a smaller region in greater detail. (Also changes the ROI.)"},
        {"Z-SCALING",
         "Automatic or fixed user control of intensity display range. It is important to consider whether "
         "fixed range scaling, or automatic re-scaling is more suitable when displaying a sequence of "
         "images."},
        {"NEXT FILE", "Input \"next\" file in a file sequence."},
        {"PREV FILE", "Input \"previous\" file in a file sequence."},
        {"SET GEOMETRY",
         "Define diffraction geometry i.e. beam centre, wavelength, sample to detector distance. This must "
         "be defined if the corresponding d-spacings of diffraction peaks are to be calculated."},
        {"PEAK SEARCH",
         "Find, display, and calculate statistics on diffraction peaks. A number of control parameters allow "
         "the peak search to be optimised to find the maximum number of genuine peaks, whilst rejecting "
         "noise and other defects. The found peaks and esitmates of integrated intensities and sigmas may "
         "optionally be saved in an ASCII file."},
        {"SPY-GLASS", "Cursor controlled \"real-time\" zoom window."},
    };
    // The name is joined to its help before wrapping, so that it counts towards the width of the
    // first line. The entries appear in the order of the table.
    for (const auto& [command, help] : commands) {
      wrap(std::string(command) + ": " + help, t);
      t.push_back(" ");
    }
    // Ready-made lines, so that each keeps a line to itself. The padding comes after them, below
    // the end mark.
    t.insert(t.end(), {"Further help is available within the TALVO", "Reference Manual. This manual is available",
                       "by the web from the TALVO home page URL:", " ", "https://talvo.example.org/", " ",
                       "------------------------", "END OF HELP TEXT", "------------------------"});
    while (t.size() < kLines) t.push_back(" ");
    return t;
  }();
  return text;
}

}  // namespace

void TVO_XTAL_WELCOME_TEXT(bool graphical, int32_t& status) {
  // A bad status returns before the text is built and stays as it is for the caller.
  if (status != talvo::STATUS_GOOD) return;
  talvo::show_help_text(graphical, xtal_welcome_text(), status);
}
