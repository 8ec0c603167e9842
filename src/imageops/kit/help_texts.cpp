/*
 * Holds the help pages of three menus and shows them on the screen or in the terminal. Each page
 * is described by its numbered, non-blank lines, from which a builder makes a full block of
 * equally padded lines; the block is built at the first request and kept for later ones. The
 * public commands only choose a page and pass it to the common display routine. That routine
 * switches to the fixed-pitch font around the message box, because the padding and the ruled
 * headings line up only there.
 */
#include "imageops/kit/help_texts.h"

#include <initializer_list>
#include <utility>

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/message_boxes.h"

namespace {

// A text of count lines of the given width, blank but for the numbered
// lines (counted from 1).
std::vector<std::string> lines_of(std::size_t count, std::size_t width,
                                  std::initializer_list<std::pair<std::size_t, const char*>> numbered) {
  std::vector<std::string> text(count, std::string(width, ' '));
  for (const auto& [number, line] : numbered) {
    // The number is not checked, so it must lie between 1 and count. A number given twice keeps
    // the later text.
    std::string& t = text[number - 1];
    t = line;
    // Shorter lines are filled up to the width: a text of 37 characters in a page 44 wide gets
    // seven blanks. A longer line is kept whole and not cut, so the width has to be at least that
    // of the longest line for the block to stay rectangular.
    if (t.size() < width) t.append(width - t.size(), ' ');
  }
  return text;
}

}  // namespace

namespace talvo {

// A bad status on entry shows nothing, so an earlier failure is not covered by a help page.
void show_help_text(bool graphical, const std::vector<std::string>& lines, int32_t& status) {
  if (status != STATUS_GOOD) return;
  // The pager path ends here and leaves the graphics and their font alone.
  if (!graphical) return IO_TEXT(static_cast<int>(lines.size()), lines, status);
  // The columns line up only in the fixed-pitch font.
  int32_t s = STATUS_GOOD;
  // Remembered for the whole routine, so that the font is restored exactly when it was changed.
  // With the window closed the message call is still made, but without touching the font.
  const bool window = PG_INQ_OPEN(s);
  // Overwritten by the inquiry below; 1 is what would be restored if the inquiry left it unset.
  int32_t font = 1;
  if (window) {
    // The font must be read before font 2 is selected, or the user's choice would be lost.
    PG_INQ_TEXTFONT(font, status);
    PG_TEXTFONT(2, status);
  }
  GS_MESSAGE(lines, status);
  // Uses the local status and not the caller's, so that whatever the message box reported is not
  // mixed up with restoring the font.
  if (window) PG_TEXTFONT(font, s);
}

// The page is built once, at the first call, and the returned reference stays valid until the
// program ends, so callers need not copy it. The same holds for the other two pages.
const std::vector<std::string>& display_welcome_text() {
  static const std::vector<std::string> text = lines_of(
      60, 55,
      {{2, "      -----------------------------"},
       {3, "      Welcome to the TALVO DISPLAY"},
       {4, "                              Graphical Menu"},
       {5, "      -----------------------------"},
       {7, "The commands here allow you to display data in"},
       {8, "different forms, and to output pixel values"},
       {9, "and measure distances."},
       {11, "Available commands:"},
       {13, "EXIT: Exit from sub-menu"},
       {15, "ARC SLICE: 1-D slice through a curved arc. The user"},
       {16, "enters the starting coordinate, the end coordinate"},
       {17, "and a coordinate on the arc."},
       {19, "CONTOUR PLOT: Data displayed with contour lines."},
       {20, "(There is no control of the number of lines"},
       {21, "or intensity values at present.)"},
       {23, "DISTANCE: Measure distance between two points."},
       {25, "?: Display list of commands with short description"},
       {27, "NUMBERS: Print intensity values around a clicked"},
       {28, "coordinate. The numbers are output to the terminal"},
       {29, "window centred around the clicked pixel."},
       {31, "PIXEL (X/Y): Details of cursor defined coordinate."},
       {33, "PROJECTION: Re-binning of a region onto an arbitrary"},
       {34, "line."},
       {36, "HELP: This text explaining the menu choices."},
       {38, "SATURATED: Number of pixels equal or above an"},
       {39, "entered threshold value."},
       {41, "SLICE: 1-D slice of line between two cursor input"},
       {42, "points."},
       {44, "PRINT: Output current graphics to PostScript file."},
       {46, "STATISTICS: Integration statistics, average, sigma etc."},
       {48, "3-D SURFACE: Data displayed as 3-D surface, viewing"},
       {49, "angle and output style controlled by sub-menus."},
       {51, "3-D LINES: Simple 3-d line plot of data."},
       {53, "---------------"},
       {54, "END OF HELP TEXT"},
       {55, "---------------"}});
  return text;
}

// Explains the choice of colour table. The table names are typed out here and are not taken from
// the menu's own list, so a renamed table has to be changed in both places.
const std::vector<std::string>& colours_welcome_text() {
  // A paragraph put in the middle means renumbering all entries after it, and raising the count of
  // 68 once the last number passes it.
  static const std::vector<std::string> text = lines_of(
      68, 44,
      {{2, "          -----------------------"},
       {3, "          Colour Table Selection Menu"},
       {4, "          -----------------------"},
       {6, "This menu allows you to change the colour"},
       {7, "table used to display image values as"},
       {8, "\"false colours\". Different colour tables"},
       {9, "may be useful to highlight different"},
       {10, "aspects of the data. Colour often \"confuses\""},
       {11, "the eye concerning patterns in the data,"},
       {12, "but can show more detail than black and"},
       {13, "white. So for some types of data and work"},
       {14, "grey-scales are better, whilst other data"},
       {15, "benefits from using a much wider variety of"},
       {16, "colours."},
       {18, "Changing the colour table does not require"},
       {19, "re-drawing the displayed data, so is very"},
       {20, "fast. Try clicking on the different choices"},
       {21, "to see how they display your data."},
       {23, "\"COLOUR WHEEL\" is a simple graduated"},
       {24, "change through the primary/secondary"},
       {25, "colours."},
       {27, "\"GEOGRAPHICAL\" is the default colour"},
       {28, "table, and is based on typical colour"},
       {29, "tables indicating height in atlases."},
       {31, "\"GREY-SCALE\" is a simple linear black to"},
       {32, "white graduation with white representing"},
       {33, "the most intense pixel values."},
       {35, "\"INVERSE GREY-SCALE\" is a simple linear"},
       {36, "white to black graduation with black"},
       {37, "representing the most intense pixel values."},
       {38, "This is similar to exposed photographic"},
       {39, "film."},
       {41, "\"ORIGINAL\" was the first TALVO colour"},
       {42, "table, and is similar the \"COLOUR WHEEL\","},
       {43, "but with black at the start of the table"},
       {44, "and white at the top."},
       {46, "\"PSYCHOLOGICAL\" attempts to use visual"},
       {47, "psychology to make the intense values"},
       {48, "\"stand out\" by using \"warm\" colours,"},
       {49, "and to use \"cold\" \"distant\" colours for"},
       {50, "the low intensity values."},
       {52, "\"REPEATING\" uses repeated dark to light"},
       {53, "strips with the different primary and"},
       {54, "secondary colours. This can bring out"},
       {55, "small changes on a rapidly changing"},
       {56, "background."},
       {58, "\"TEMPERATURE\" uses a pseudo-\"heat\""},
       {59, "scale to represent intensity."},
       {61, "\"UPSIDE-DOWN\" is the default"},
       {62, "\"GEOGRAPHICAL\" colour table inversed."},
       {65, "---------------"},
       {66, "END OF HELP TEXT"},
       {67, "---------------"}});
  return text;
}

// Describes masking by rectangles on a 1-D data set. Like the other pages it is plain text without
// a link to the menu's actions, so a change of a button or its behaviour must be carried over by
// hand.
const std::vector<std::string>& one_d_mask_welcome_text() {
  static const std::vector<std::string> text = lines_of(
      51, 50,
      {{2, "           --------------------"},
       {3, "           1-D DATA MASKING"},
       {4, "           Graphical Menu"},
       {5, "           --------------------"},
       {7, "This menu allows you to \"mask-off\" data-points"},
       {8, "so that they will not be used for model"},
       {9, "fitting or similar operations. Data points"},
       {10, "may be masked-off by using the \"MASK REGION\""},
       {11, "button, and specifying a rectangle by clicking"},
       {12, "on two opposite corners. All data pooints"},
       {13, "inside the rectangle will be masked-off."},
       {14, "Masked-off data points are displayed in the"},
       {15, "maksing colour, which is red by default."},
       {16, "The \"UN-MASK REGION\" button allows the"},
       {17, "reverse operation i.e. all data points"},
       {18, "within the defined rectangle are set"},
       {19, "un-masked."},
       {21, "   Command Summary"},
       {22, "   ---------------"},
       {24, "EXIT: Return to upper menu"},
       {26, "CLEAR MASK: Set all points in 1-D data-set"},
       {27, "  un-masked"},
       {29, "ZOOM IN: Display sub-region in greater detail"},
       {31, "?: List of buttons choices and brief explanation"},
       {32, "   of command"},
       {34, "UN-ZOOM: Show all the 1-D data-set"},
       {36, "MASK REGION: Define rectangle in which data points"},
       {37, "  will be masked out"},
       {39, "HELP: This help text"},
       {41, "UN-MASK RECTANGLE: Define rectangle in which data"},
       {42, "  points will un-masked"},
       {45, "   ----------------"},
       {46, "   END OF HELP TEXT"},
       {47, "   ----------------"}});
  return text;
}

}  // namespace talvo

// The flag selects the output: true for the message box, false for the pager. The status goes
// straight through, so a failure while showing the page reaches the caller.
void TVO_DISPLAY_WELCOME_TEXT(bool graphical, int32_t& status) {
  talvo::show_help_text(graphical, talvo::display_welcome_text(), status);
}

// The colour-table menu calls this with true from its "HELP" row, which asks for the message box.
void TVO_COLOURS_WELCOME_TEXT(bool graphical, int32_t& status) {
  talvo::show_help_text(graphical, talvo::colours_welcome_text(), status);
}

void TVO_1DMASK_WELCOME_TEXT(bool graphical, int32_t& status) {
  talvo::show_help_text(graphical, talvo::one_d_mask_welcome_text(), status);
}
