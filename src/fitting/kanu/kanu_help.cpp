/*
 * Supplies the help text of the KANU menu and hands it to the shared help display. The text
 * describes the commands that TVO_GUI_KANU offers and the order in which they are used, so a
 * change to a menu row, to the TVO_KANUSETUP form or to the composite display may need a change
 * here.
 */
#include <string>
#include <vector>

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "fitting/kanu/kanu_interface.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/message_boxes.h"
#include "imageops/kit/help_texts.h"

// The HELP row passes true for gui; the flag goes on unchanged to show_help_text.
void TVO_KANU_WELCOME_TEXT(bool gui, int32_t& status) {
  using talvo::STATUS_GOOD;
  // A bad status on entry is left as it is and no help is shown.
  if (status != STATUS_GOOD) return;
  // Built on the first call that gets this far and kept for later ones. Lines are not wrapped
  // here, so new text must be split by hand to about the width of the dashed rules. A blank line
  // is a single space, and quoted command names should match the menu rows exactly.
  static const std::vector<std::string> kText = {
      "----------------------------------------------",
      "  WELCOME TO THE KANU (MULTIPLE 1-D FITTING)",
      "----------------------------------------------",
      " ",
      "This menu fits the same model of 1-D features",
      "to every row of the current data, one row",
      "after the other, and stores the fitted",
      "parameters of each row in the results",
      "vectors.",
      " ",
      "The commands are normally used in this order:",
      " ",
      "\"INPUT\": Input data from a file. Data whose",
      "fitting direction runs along Y must first be",
      "turned into rows with \"TRANSPOSE\".",
      " ",
      "\"INITIALISE\": Click on the row on which to",
      "enter the starting model, then add peaks,",
      "decays, sinusoids and a background polynomial",
      "by clicks on a graph of that row.",
      " ",
      "\"MASK\": Mask off elements not to be fitted.",
      " ",
      "\"OPTIMISE\": Fit the model to every row,",
      "starting at the initialisation row and working",
      "upwards, then downwards. If a fit has not",
      "fully converged, repeat the command.",
      " ",
      "\"RESULTS\": The fitted parameters of the last",
      "row fitted. \"VECTORS\" views the change of each",
      "parameter along the rows.",
      " ",
      "ALL OPERATIONS, INCLUDING \"OUTPUT\", WORK ONLY",
      "ON THE CURRENT REGION OF INTEREST.",
      " ",
      "After \"OPTIMISE\" a composite display is",
      "shown. The upper graph shows the data, with",
      "error bars when they are defined, the total",
      "model as a solid line and each feature as a",
      "dotted line. The lower graph shows the",
      "residuals (data minus model) on their own",
      "scale. The fitted model is left in the",
      "memory and may be seen with \"EXCHANGE\".",
      " ",
      "\"SET-UP\" sets the number of iterations per",
      "parameter, how often fits are displayed,",
      "whether each row starts from the fit of the",
      "row before, and whether warnings wait for a",
      "click. Weighted fitting is offered only when",
      "variance arrays exist.",
      " ",
      "\"CONSTRAINTS\" holds chosen parameters fixed.",
      " ",
      "----------------------------------------------",
      "END OF HELP TEXT",
      "----------------------------------------------"};
  talvo::show_help_text(gui, kText, status);
}
