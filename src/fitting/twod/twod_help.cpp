/*
 * Holds the help text of the two-dimensional fitting menu and hands it to the common help display,
 * which is told by a flag whether the graphical interface is in use. The text is the only content,
 * so a change to the menu's button names or to the way features are entered needs a matching
 * change here.
 */
#include <string>
#include <vector>

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "fitting/twod/twod_interface.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/message_boxes.h"
#include "imageops/kit/help_texts.h"

void TVO_2DFIT_WELCOME_TEXT(bool gui, int32_t& status) {
  // A bad status on entry returns quietly: no help is shown and the status is kept for the caller.
  if (status != talvo::STATUS_GOOD) return;
  // Built on the first call that gets this far and reused afterwards. Each element is one line,
  // broken and indented by hand, and a single space makes a blank line.
  static const std::vector<std::string> kText = {
      "--------------------------------------------------",
      "         2-D FITTING GRAPHICAL MENU HELP",
      "--------------------------------------------------",
      " ",
      "Start by \"INPUT\" of the image to be fitted.",
      " ",
      "\"INITIALISE\" builds the fit model: a 2-D",
      "polynomial background, Gaussian peaks, polar",
      "Gaussian peaks about a symmetry centre, twin",
      "polar Gaussians and a row-line of peaks, each",
      "entered by clicks on the image (the row-line by",
      "typed values). Every feature is estimated from",
      "the data minus the features entered before it,",
      "so enter the most intense features first.",
      " ",
      "\"OPTIMISE\" fits the model to the data. It may",
      "be run several times in a row, each fit starting",
      "from the last. The number of iterations and",
      "other control values are changed by \"SET-UP\"",
      "before. \"CONSTRAINTS\" holds chosen parameters",
      "at their values. The fit model is left in the",
      "\"memory\": \"EXCHANGE\" shows it, \"SUBTRACT\"",
      "leaves the residuals in the current data and",
      "\"RESULTS\" lists the fitted values.",
      " ",
      "\"Z-SCALING\" sets the displayed intensity range.",
      " ",
      "All operations, \"OUTPUT\" included, work only on",
      "the region chosen with \"ZOOM IN\"; \"FULL\" returns",
      "to the whole of the data.",
      " ",
      "\"PRINT\" writes the graphics to a PostScript file.",
      " ",
      "--------------------------------------------------",
      "                END OF HELP TEXT",
      "--------------------------------------------------"};
  talvo::show_help_text(gui, kText, status);
}
