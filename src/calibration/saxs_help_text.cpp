/*
 * Holds the help text of the SAXS menu and shows it on the console or in a graphics message box.
 * TVO_SAXS_WELCOME_TEXT picks the route from its graphical argument, and both routes take the same
 * lines from saxs_welcome_text(). For the box it switches the text font beforehand and puts the
 * former one back afterwards, but only if the low-level graphics is open. A bad status on entry
 * suppresses the whole display.
 */
#include "calibration/saxs_help_text.h"

#include "dialogue/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/message_boxes.h"

namespace talvo {

// The vector is built on the first call and shared by later ones, so callers get a reference that
// stays valid until the program ends. Each string is one displayed line. When editing, count
// characters as shown, not as typed: an escaped quote takes one column, so the line with "MASK"
// and the word button is 14 characters wide, though 16 are typed between the outer quotes.
const std::vector<std::string>& saxs_welcome_text() {
  // 114 lines of at most 48 characters.
  static const std::vector<std::string> text = {
      " ",
      "      ---------------------------------------",
      "      Welcome to the TALVO SAXS and",
      "      GISAXS Graphical Menu",
      "      ---------------------------------------",
      " ",
      "The commands here allow you to input data from",
      "files  (\"INPUT\"),  to  integrate data to a",
      "choice of scans,  with  large  flexibility in",
      "choosing different 2-theta and azimuth ranges.",
      " ",
      "Generally data analysis will start by using the",
      "\"INPUT\" command to input data from file.",
      "(Most of the options will not work until data",
      "has been input or otherwise created.)",
      " ",
      "Occasionally the \"IMAGE PROCESSING",
      "(GENERAL)\" interface will be useful to",
      "allow such operations as subtracting one",
      "image from another prior to further analysis",
      "in this menu.",
      " ",
      "To help see and interact with the data, the",
      "button \"Z-SCALING\" allows the intensity",
      "limits of displayed data to be changed. A",
      "number of different fixed or automatically",
      "re-scaling methods are available and a",
      "choice of linear or logarithm intensity",
      "representation is available.",
      " ",
      "Data from spatially distorted detector systems",
      "may be corrected using the \"CORRECTION\"",
      "button and prior to integration unwanted areas",
      "of the image may be \"masked-out\" using the",
      "mask menu which is selected through the",
      "\"MASK\" button.",
      " ",
      "The \"BEAM CENTRE\" command allows a choice of",
      "methods for defining the beam centre. An",
      "alternative might be to use a powder sample",
      "and the \"POWDER DIFFRACTION\" interface commands",
      "\"TILT\" or \"CALIBRANT\" to refine the beam centre",
      "and optionally the detector non-orthogonality",
      "to the direct beam.",
      " ",
      "Three forms of integration are available:  the",
      "\"INTEGRATE\" button integrates all of the un-",
      "masked data to a choice of simple 1-D scans.",
      "Alternatively, arbitrary 2-theta and azimuthal",
      "regions may be integrated to a defined number",
      "of \"2-theta\" scans using the \"CAKE\" menu.",
      "This is an interactive menu allowing easy",
      "control of start and end azimuthal and radial",
      "regions. This can be useful for samples with",
      "order/disorder and other non-symmetric",
      "diffraction. The \"PROJECTION\" command allows",
      "arbitrary rectangular regions to be defined",
      "and integrated to a choice of 1-D scans.",
      " ",
      "Having integrated 2-D data the resulting scan",
      "or  scans  can  be  saved to output files in",
      "a variety of different file formats using the",
      "\"OUTPUT\"  button.",
      " ",
      "Once the original data has been transformed to",
      "a 1-D or series of 1-D 2-theta or other scans",
      "it replaces the original data in the main",
      "program array (i.e. the data that is displayed).",
      "The original data is still stored within an",
      "internal \"memory\". To recover the original",
      "data the \"EXCHANGE\" command can be used to",
      "swap the two data-sets. The previously",
      "displayed data, e.g. a Q-scan, will",
      "now be in the \"memory\". Using \"EXCHANGE\"",
      "twice is an \"identity operation\".",
      " ",
      "\"ZOOM-IN\" allows a sub-region of the data",
      "to be selected and displayed. It should be",
      "noted that ALL OPERATIONS INCLUDING",
      "\"OUTPUT\" ONLY WORK ON THE CURRENT",
      "SELECTED REGION. Care needs to be taken",
      "when using \"ZOOM-IN\" that subsequent",
      "operations are intended for only the",
      "current sub-region. The full available",
      "data region may be selected by using",
      "the \"FULL\" button.",
      " ",
      "\"PRINT\" may used to save the currently",
      "displayed data image as a PostScript",
      "file. You are prompted for the name of",
      "the output file to create. After the",
      "file is fully written, it may be sent",
      "to a PostScript printer for printing.",
      "Note: It can take some time to create",
      "a file of a large 2-D data-set, and",
      "often even longer for the file to be",
      "printed.",
      " ",
      " ",
      "Further help is available within the TALVO",
      "Reference Manual. This manual is available",
      "by the web from the TALVO home page URL:",
      " ",
      "https://talvo.example.org/",
      " ",
      "-----------------------------",
      "END OF HELP TEXT",
      "-----------------------------",
      " ",
      " ",
      " ",
      " ",
      " ",
      " ",
  };
  return text;
}

}  // namespace talvo

void TVO_SAXS_WELCOME_TEXT(bool graphical, int32_t& status) {
  using talvo::STATUS_GOOD;
  // Leaves an earlier failure as it is, so the caller still sees the first fault.
  if (status != STATUS_GOOD) return;
  const std::vector<std::string>& text = talvo::saxs_welcome_text();
  // The console route returns before any graphics call, so it also works when no window has been
  // opened.
  if (!graphical) {
    // The count comes from the vector itself, so lines can be added or removed without changing a
    // number here.
    IO_TEXT(static_cast<int>(text.size()), text, status);
    return;
  }
  // The fixed-width font keeps the columns of the text.
  // (The fonts belong to the low-level graphics, which may be closed.)
  int32_t font = 1;
  // The inquiry gets a status of its own, so that a problem in merely asking whether the graphics
  // is open does not become the caller's failure or stop the message.
  int32_t own = STATUS_GOOD;
  // Kept in a variable because the answer is needed twice: the font is restored after the message
  // exactly when it was changed before it.
  const bool open = PG_INQ_OPEN(own);
  if (open) {
    // The current font has to be read before the next call replaces it. The starting value of 1 is
    // what gets restored if the inquiry does not supply another.
    PG_INQ_TEXTFONT(font, status);
    PG_TEXTFONT(2, status);
  }
  const auto lines = static_cast<int32_t>(text.size());
  // Shown whether or not the font was changed; with the graphics closed on entry, the box is
  // called without touching the font.
  GS_MESSAGE(lines, lines, text, status);
  // A fresh status for the restoring call: a failure in the message, or in setting the font, stays
  // in the caller's status and is not passed to the call that puts the old font back. A fault in
  // the restoring itself is dropped and does not reach the caller.
  int32_t s = STATUS_GOOD;
  if (open) PG_TEXTFONT(font, s);
}
