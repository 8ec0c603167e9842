/*
 * Holds the help text of the file selection as a fixed table of lines and shows it in one of two
 * ways. The display routine fetches the table by reference, takes its length and hands both either
 * to the console or to a message box in the graphics window. The window path changes the current
 * text font for as long as the box is drawn and then puts the earlier one back, so the order
 * inquire, set, show, restore matters. One status value is passed along through the calls, except
 * for the last, which restores the font.
 */
#include <string>
#include <vector>

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/system/widgets/file_selection.h"
#include "graphics/system/widgets/message_boxes.h"

namespace talvo {

// The table is a local static: it is built on the first call, and later calls return the same
// object. It lasts until the program ends, so a caller may keep the reference and need not copy
// the lines.
const std::vector<std::string>& gs_file_selection_help_text() {
  // Each entry is one displayed row, already broken to width by hand, and a blank row is a single
  // space rather than an empty string. The indented button lists line up by counting spaces, for
  // example "  |<  show" above "  <   move", so keep the padding when editing. Button names, the
  // 10-character scroll step and the box colours are plain text here: nothing ties them to the
  // code that draws the page, so a change there needs a matching edit here.
  static const std::vector<std::string> lines = {
      "-----------------------------------------",
      "INTERACTIVE FILE SELECTION GRAPHICS MENU",
      "-----------------------------------------",
      " ",
      "This menu helps you to move through directory trees and to",
      "choose files, either for input or for output.",
      " ",
      "At the top of the page are one or more lines saying what",
      "kind of file is required. More information on the file",
      "required may be available through the \"INFO\" button.",
      " ",
      "Below them the current directory is shown on one line.",
      " ",
      "Two lists fill most of the page. On the left are the",
      "sub-directories of the current directory. On the right are",
      "the names of the files in the current directory that fulfil",
      "the current conditions. By default these are all the files,",
      "but the conditions may be changed with the \"TYPES\" and",
      "\"FILTER\" buttons (see below).",
      " ",
      "THE SUB-DIRECTORY BOX",
      " ",
      "When there are no sub-directories the box is white and",
      "shows \"NO SUB-DIRECTORIES\". Otherwise it is yellow with the",
      "names of the sub-directories in blue. Blue text on a yellow",
      "background means active: the names may be clicked.",
      " ",
      "When there are more names than fit in the box a vertical",
      "scroll bar appears to the right of the list. Its six",
      "buttons, from the top, move to:",
      " ",
      "  the start of the list",
      "  up one page (less one line)",
      "  up one line",
      "  down one line",
      "  down one page (less one line)",
      "  the end of the list",
      " ",
      "When a name is too long to be shown whole a horizontal",
      "scroll bar appears below the list. Its six buttons are:",
      " ",
      "  |<  show from the first character",
      "  <<  move 10 characters to the left",
      "  <   move one character to the left",
      "  >   move one character to the right",
      "  >>  move 10 characters to the right",
      "  >|  show the end of the longest text",
      " ",
      "MOVING THROUGH THE DIRECTORY TREE",
      " ",
      "Click on a sub-directory to go down the tree into it. Click",
      "on \"UP DIR\" to go up one level, to the parent directory.",
      " ",
      "\"UPDATE\" searches the current directory again. This is",
      "useful when files are being written while you choose, for",
      "example during data collection.",
      " ",
      "THE FILE LIST",
      " ",
      "The file list behaves in the same way as the list of",
      "sub-directories, with the same scroll bars. When no file",
      "fulfils the conditions it shows \"NO SELECTED FILES\".",
      " ",
      "\"TYPES\" asks for a file extension: only files ending in",
      "that extension are then listed. Enter the extension without",
      "the decimal point, e.g. tif, not .tif. To remove the type,",
      "delete the text (or use the down-arrow key) and enter an",
      "empty line: all files are then listed again.",
      " ",
      "\"FILTER\" asks for a pattern which the file names must",
      "match. Asterisks are wild-cards which match any number of",
      "characters, e.g. f* lists only the names starting with f,",
      "and *ref* only the names containing ref. An empty pattern",
      "removes the filter.",
      " ",
      "NOTE: Both the \"TYPES\" and the \"FILTER\" are case-sensitive.",
      " ",
      "CHOOSING A FILE",
      " ",
      "Click on the name of a file in the file list to choose it.",
      "Alternatively type the name in the line \"File Name",
      "(Optional)\" at the bottom of the page and press Return.",
      "A typed name may include a directory path; a typed",
      "directory becomes the current directory.",
      " ",
      "Pressing the Tab key completes a typed name as far as the",
      "names which start with it agree. Pressing Tab again without",
      "changing the text lists only the files whose names start",
      "with it.",
      " ",
      "For some files a confirmation box appears, showing the",
      "chosen file. Click on \"NO\" to continue the selection, or",
      "on \"YES\" to confirm the choice and leave the menu.",
      " ",
      "Click on \"CANCEL\" to leave the menu without choosing a",
      "file.",
      "OTHER BUTTONS",
      " ",
      "\"?\" shows a short description of each button.",
      "\"HELP\" shows information about the required input or",
      "output file.",
      "\"INFO\" shows this text.",
      " ",
      "Files for output may be given names which do not exist yet;",
      "files for input must exist.",
      " ",
      "The menu remembers the last directory used for input and",
      "the last used for output, and starts there the next time.",
      "The file type and the filter stay in force for every later",
      "file selection, for input and for output, until they are",
      "changed.",
      " ",
      "While an input macro runs no menu is shown: the file name",
      "is read from the macro instead.",
      " ",
      "-----------------------------------------",
  };
  return lines;
}

}  // namespace talvo

void GS_FILESELECTION_HELP(bool gui, int32_t& status) {
  // A bad status on entry returns before the table is built or the font is touched, and the
  // caller's value is left as it was.
  if (status != talvo::STATUS_GOOD) return;
  const std::vector<std::string>& lines = talvo::gs_file_selection_help_text();
  // Taken from the table itself, so adding or removing a row needs no other change.
  const int32_t count = static_cast<int32_t>(lines.size());
  // The console path returns from inside this branch, so it makes no graphics calls and can serve
  // when no window is open.
  if (!gui) {
    IO_TEXT(count, lines, status);
    return;
  }
  // The text is laid out in columns: it is shown in the fixed-pitch font.
  int32_t font = 1;
  // The current font must be read before the next call replaces it. The starting value of 1 is
  // what would be restored if the inquiry stored nothing.
  PG_INQ_TEXTFONT(font, status);
  PG_TEXTFONT(2, status);
  // Both counts are the full length of the table, so every row is passed on.
  GS_MESSAGE(count, count, lines, status);
  // Restoring uses its own good status: an error left by the message box does not reach this call,
  // and the call cannot overwrite that error. With font 1 on entry, the box is drawn in font 2 and
  // font 1 is requested again here, while the caller still receives the status of the steps above.
  int32_t restore = talvo::STATUS_GOOD;
  PG_TEXTFONT(font, restore);
}
