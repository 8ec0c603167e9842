/*
 * Supplies the help text of the calibration sub-menu and shows it in the pager. The text is a
 * fixed list of lines, built once at first use and then shared; the display routine passes that
 * list with its length to IO_TEXT. Failures travel through the status argument alone.
 */
#include <string>
#include <vector>

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "distortion/calibration_menu.h"

namespace talvo {

// The reference is to a local static, so it stays valid until the program ends and a caller may
// hold on to it without a copy.
const std::vector<std::string>& calibration_help_lines() {
  // Must stand before kLines, whose elements copy it; it gives a rule of 79 dashes.
  static const std::string kRule(79, '-');
  // One element is one line on the screen, broken by hand, and an empty line is written as a
  // single blank. Keep the comma after each literal: without it the compiler joins two
  // neighbouring literals into one long line.
  static const std::vector<std::string> kLines = {
      kRule,
      "-         BEGINNING OF talvo:calibration SUB-MENU HELP TEXT, SEE MAIN",
      "-                     MENU \"HELP\" FOR HELP COMMANDS",
      kRule,
      " ",
      "This sub-menu calculates and applies spatial distortion and other",
      "calibration functions. Before a correction can be applied, the calibration",
      "function must be defined from data with known properties: the results of",
      "controlled calibration experiments.",
      " ",
      kRule,
      "                      TALVO:CALIBRATION COMMANDS",
      kRule,
      " ",
      "APPLY SPATIAL CORRECTION",
      " ",
      "Applies a spatial correction function, calculated before with \"FIT GRID\",",
      "to the current data within the active data region. The corrected data are",
      "output to the memory (\"EXCHANGE\" in the main menu makes them the current",
      "data). The position of the centre of each edge of every input pixel is",
      "transformed, and the intensity of the pixel is shared among the corrected",
      "pixels in proportion to the area of each that it covers.",
      " ",
      "EXIT",
      " ",
      "Leaves the sub-menu and returns to the main menu.",
      " ",
      "FIT GRID",
      " ",
      "The distortion is measured from the centres of a grid of spots whose ideal",
      "positions are known. The search is restricted to the region of interest,",
      "which the spots should cover entirely, since each peak is searched for",
      "from the positions of the peaks found before it. The user starts the",
      "search by clicking on the lower-left peak of the grid, on one peak",
      "horizontally from it and on one peak vertically from it, on a displayed",
      "subset of a large region.",
      " ",
      "The spots are taken to be Gaussian with a standard deviation that the user",
      "gives. A suitable value may be found, for example, by fitting a few spots",
      "with a two-dimensional Gaussian in the fitting of the main menu.",
      " ",
      "Two two-dimensional interpolation functions, bicubic splines for the X and",
      "for the Y distortion, are then fitted to the measured distortions, to a",
      "required average deviation from the measured positions.",
      " ",
      "HELP",
      " ",
      "Shows this help text in the pager, which scrolls back and forth and",
      "searches for text (\"?\" in the pager explains its commands).",
      " ",
      "QUIT",
      " ",
      "See \"EXIT\".",
      " ",
      kRule,
      "-             END OF talvo:calibration SUB-MENU HELP TEXT, SEE MAIN MENU \"HELP\"",
      "-             FOR USAGE OF HELP",
      kRule,
  };
  return kLines;
}

}  // namespace talvo

void TVO_CALIBRATION_HELP_TEXT(int32_t& status) {
  // With a bad status on entry nothing is shown.
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_CALIBRATION_HELP_TEXT ")) return;
  const std::vector<std::string>& lines = talvo::calibration_help_lines();
  // The count is taken from the list itself, so lines can be added or removed above without a
  // change here.
  IO_TEXT(static_cast<int>(lines.size()), lines, status);
}
