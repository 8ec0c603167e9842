// The long help texts of the INPUT and OUTPUT commands, and the routines
// that show them.
#include <string>
#include <vector>

#include "graphics/system/widgets/message_boxes.h"
#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "fileio/commands/input_command.h"
#include "fileio/commands/output_command.h"

namespace {

// One element is one displayed line, and an empty line is written as a single blank. Every element
// needs its comma: without it the compiler joins two neighbouring literals, and the 57 lines
// become 56 with one of them overlong. Nothing links this text to the format registry, so a menu
// choice that is added or renamed has to be changed here by hand as well.
const char* const kInputHelp[] = {
    "-------------------------------------------------------------------------",
    "                       FILE FORMAT INPUT CHOICES",
    "-------------------------------------------------------------------------",
    " ",
    "Many different formats of data file can be input. Some are the dedicated",
    "formats of particular detectors or scanners; others are general formats,",
    "such as \"BINARY (UNFORMATTED)\", which can be set to read the data of",
    "many detectors whose format has no choice of its own.",
    " ",
    "WHICH CHOICE FOR WHICH DETECTOR",
    " ",
    "Image plate scanners of the MarResearch type: \"NEW MAR CODE\" (or",
    "\"MAR RESEARCH FORMAT\"); older packed files: \"MAR-PCK FORMAT\".",
    "CCD detectors of the ADSC type: \"ADSC DETECTOR FORMAT\"; Bruker area",
    "detectors: \"BRUKER FORMAT\"; Princeton cameras: \"PRINCETON CCD FORMAT\".",
    "Fuji and Molecular Dynamics scanners: \"FUJI BAS-2000\" and \"IMAGEQUANT\".",
    "Data already reduced and saved by this program: \"TALVO STANDARD FORMAT\".",
    " ",
    "INPUT FORMATS",
    " ",
    "1-D ASCII FREE FORMAT: columns of numbers in a text file, one point a",
    "   line; the columns holding the X values and the intensities are asked.",
    "2-D ASCII FREE FORMAT: a text file of numbers, one row of an image after",
    "   another.",
    "ADSC DETECTOR FORMAT: a keyword = value header in braces followed by",
    "   2-byte unsigned pixel values.",
    "BINARY (UNFORMATTED): raw binary images of 1, 2 or 4-byte integers or",
    "   4-byte reals; the size, the start of the data and the byte order are",
    "   asked, or taken from a \".info\" header file.",
    "BRUKER FORMAT: Bruker area detector frames (format 86 and 100).",
    "BSL FORMAT: the Daresbury SAXS header and data files.",
    "CURVO FORMAT: one-dimensional X/Y columns written by the CURVO output.",
    "COMPRESSED DIFFRACTION DATA: the program's own compacted format (\".cdd\").",
    "DIP-2000 (MAC SCIENCE): 2500 by 2500 2-byte images of that scanner.",
    "MIRN DATA FORMAT: as \"VASKO\".",
    "TALVO STANDARD FORMAT: the program's own self-describing format (\".tvo\"),",
    "   which keeps the data, the mask, the axes, the variances, the texts and",
    "   the main experiment values.",
    "FUJI BAS-2000: Fuji image plate scanners (also BAS-1500), with their",
    "   header file.",
    "GAS 2-D DETECTOR (MIRN): the raw format of the beam-lines' gas detectors.",
    "HAMAMATSU PHOTONICS: the C4880 CCD detector format.",
    "HELP: this text.",
    "HUFFMAN: a test of Huffman coding; no data are read.",
    "IMAGEQUANT: the TIFF-based ImageQuant format of Molecular Dynamics.",
    "VASKO: a simplified sub-set of the MIRN data format (\".mdf\").",
    "MAR RESEARCH FORMAT: the \"image\" format of on-line image plate systems.",
    "MAR-PCK FORMAT: the compressed older MarResearch format.",
    "NEW MAR CODE: the same as \"MAR RESEARCH FORMAT\".",
    "PDS FORMAT, PHOTOMETRICS CCD FORMAT, PMC FORMAT, RIGAKU R-AXIS, UNKNOWN,",
    "USER INTENSITIES, WESS FORMAT: not supported in this version.",
    "PRINCETON CCD FORMAT: Princeton \".spe\" CCD images.",
    "TIFF: uncompressed TIFF images of integers or reals.",
    " ",
    "-------------------------------------------------------------------------",
    "                       END OF FILE INPUT HELP TEXT",
    "-------------------------------------------------------------------------",
};

// These 38 lines are kept narrower than those of the input help. As there, the text is independent
// of the registry and has to follow changes of the output menus by hand.
const char* const kOutputHelp[] = {
    "----------------------------------------------------",
    "          TALVO FILE FORMAT OUTPUT CHOICES",
    "----------------------------------------------------",
    " ",
    "OUTPUT FORMATS",
    " ",
    "BINARY (UNFORMATTED): Flexible interactive output of",
    "binary data.",
    " ",
    "BSL/OTOKO: Two files are written for each image: an",
    "ASCII header file and a binary dump of the region of",
    "interest as IEEE reals. The byte order of the data",
    "is not well defined by the format.",
    " ",
    "CURVO: One row or column of the region of interest",
    "is written as simple ASCII for X/Y plotting.",
    " ",
    "DENZO MAR: A format for input to DENZO, simulating",
    "the MarResearch \".image\" format.",
    " ",
    "TALVO STANDARD FORMAT: The self-describing native",
    "format of the program, for re-input.",
    " ",
    "GSAS: The one-dimensional GSAS powder diffraction",
    "format for Rietveld refinement.",
    " ",
    "SPREAD SHEET: One line of the region of interest is",
    "written to each record, for spread-sheet programs.",
    " ",
    "TIFF 8 BIT: 1 byte per pixel, with a very limited",
    "dynamic range.",
    " ",
    "TIFF 16 BIT: 2 bytes per pixel. Many image programs",
    "do not read such files properly.",
    " ",
    "----------------------------------------------------",
    "                  END OF HELP TEXT",
    "----------------------------------------------------",
};

// The length output_help_text() brings the output help to. It has to stay at least the number of
// lines in kOutputHelp, since a smaller value would cut off the end of the text.
constexpr int kOutputHelpLines = 87;

// The common end of both help routines: the same lines go either to a message box or to the
// console, never to both. Errors of either display come back in status.
void show(const std::vector<std::string>& lines, bool graphical, int32_t& status) {
  if (graphical) {
    GS_MESSAGE(lines, status);
    return;
  }
  // IO_TEXT takes the number of lines apart from the lines themselves. Taking it from the vector
  // keeps the two in step when a text grows; for the output help it is 87, padding included.
  IO_TEXT(static_cast<int>(lines.size()), lines, status);
}

}  // namespace

namespace talvo {

// Gives the input help as strings, for use with both displays.
const std::vector<std::string>& input_help_text() {
  // Built from the array on the first call and kept until the program ends, so the returned
  // reference stays valid and later calls copy nothing.
  static const std::vector<std::string> lines(std::begin(kInputHelp), std::end(kInputHelp));
  return lines;
}

// Gives the output help padded to its fixed length. The lambda lets the list be changed while it
// is built and still be const afterwards; it runs once, on the first call.
const std::vector<std::string>& output_help_text() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> l(std::begin(kOutputHelp), std::end(kOutputHelp));
    // Adds 87 - 38 = 49 lines of a single blank after the closing rule. A line added to
    // kOutputHelp takes the place of one padding line, so the total stays 87 until the array
    // itself is longer than that.
    l.resize(kOutputHelpLines, " ");
    return l;
  }();
  return lines;
}

}  // namespace talvo

// Shows the input help, in a message box if graphical is true and on the console otherwise. With a
// bad status on entry nothing is shown, so an earlier error is not followed by a help text.
void FIO_HELP_LINES(bool graphical, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_HELP_LINES V0.1 ")) return;
  show(talvo::input_help_text(), graphical, status);
}

// The counterpart for the output help, with the same entry rule. The graphical output menu reaches
// it through show_help(), which passes true.
void FIO_HELP_LINES_OUTPUT(bool graphical, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_HELP_LINES V0.1 ")) return;
  show(talvo::output_help_text(), graphical, status);
}
