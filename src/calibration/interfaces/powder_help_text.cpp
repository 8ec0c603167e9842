/*
 * Holds the help text of the powder menu and shows it in one of two ways. The text is a table of
 * strings built once and shared by both ways. On the console it goes to the pager with its size
 * taken from the table; in graphics it goes to a message box, with the text font switched before
 * and put back after. The graphical way carries the number of lines as a literal, so the table and
 * that call have to be changed together.
 */
#include "calibration/interfaces/powder_help_text.h"

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/system/widgets/message_boxes.h"

namespace talvo {

// The table is a function-local static: it is built at the first call, and the returned reference
// stays valid for later calls. Callers share this one copy and can't alter it. The padding inside
// the strings is part of the layout, and blank lines are strings of one space that count as lines.
const std::vector<std::string>& powder_welcome_text() {
  // 129 lines of at most 50 characters.
  static const std::vector<std::string> text = {
      " ",
      "           -------------------------------------",
      "           Welcome to the TALVO Powder",
      "           Diffraction Graphical Menu",
      "           -------------------------------------",
      " ",
      "The commands here allow you to input data from",
      "files  (\"INPUT\"),  to  integrate powder rings to",
      "a choice of 1-D scans, including \"2-theta\" and",
      "D-spacing scans,  with  large  flexibility in",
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
      "To correct for non-orthogonality of the detector",
      "to the direct beam, the \"TILT\" button allows",
      "the non-orthogonality (tilt) to be determined",
      "as well as the beam centre from the shape of",
      "recorded powder rings. \"BEAM CENTRE\" is",
      "an alternative and simpler method for",
      "determining just the position of the direct",
      "beam of the detector. This is useful when the",
      "detector non-orthogonality has been previously",
      "determined, and the data contains a direct mark",
      "of the beam. (\"CALIBRANT\" is another",
      "method for determining the tilt and beam",
      "centre when special calibrants are used, see",
      "below.)",
      " ",
      "Two  forms  of  integration are available:  the",
      "\"INTEGRATE\" button integrates all of the un-",
      "masked data to a simple 1-D \"2-theta\" scan.",
      "Alternatively, arbitrary 2-theta and azimuthal",
      "regions may be integrated to a defined number",
      "of \"2-theta\" scans using the \"CAKE\" menu.",
      "This is an interactive menu allowing easy",
      "control of start and end azimuthal and radial",
      "regions. This can be useful for samples with",
      "preferred orientation and other non-symmetric",
      "diffraction.",
      " ",
      "Having integrated a powder pattern the resulting",
      "scan  or  scans  can  be  saved to output files in",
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
      "displayed data, e.g. a two-theta scan, will",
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
      "\"CALIBRANT\" allows calibration of the",
      "X-ray wavelength, sample to detector",
      "distance, beam centre, and the detector",
      "non-orthogonality when special calibrant",
      "samples are used. At present Cerium Dioxide,",
      "Lanthanum Hexaboride, Sodium Chloride,",
      "Paraffin Wax, and Silicon are available,",
      "but other samples can be added if accurate",
      "D-spacings are available.",
      " ",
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
      " ",
      " ",
      " "};
  return text;
}

}  // namespace talvo

// Under a bad status nothing is shown and the status is left as it came, so an earlier error still
// reaches the caller. Otherwise the flag picks the message box or the console, and an error from
// the output comes back in status.
void TVO_PD_WELCOME_TEXT(bool graphical, int32_t& status) {
  using talvo::STATUS_GOOD;
  if (status != STATUS_GOOD) return;
  const std::vector<std::string>& text = talvo::powder_welcome_text();
  // The console way returns before the font calls, so it doesn't touch the graphics state. It
  // takes the line count from the vector and therefore follows a change in the text by itself.
  if (!graphical) {
    IO_TEXT(static_cast<int>(text.size()), text, status);
    return;
  }
  // The fixed-width font keeps the columns of the text.
  int32_t font = 1;
  // The font in use is read before it is changed, so that it can be put back below whatever it
  // was. The 1 given to the variable is only its value before the inquiry.
  PG_INQ_TEXTFONT(font, status);
  PG_TEXTFONT(2, status);
  // Both counts equal the 129 strings of the table. A line added to the text makes it 130, and
  // these two numbers must then follow, unlike the console call, which asks the vector.
  GS_MESSAGE(129, 129, text, status);
  // The font is put back under a status of its own that starts good. If the message box failed,
  // passing the caller's status would hand a bad status to the restoring call. The result in s is
  // dropped, so the caller sees the outcome of the message itself.
  int32_t s = STATUS_GOOD;
  PG_TEXTFONT(font, s);
}
