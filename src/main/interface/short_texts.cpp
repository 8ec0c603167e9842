/*
 * Holds three fixed texts, the help of the main graphical menu, the program name in large letters
 * and the welcome of the vectors menu, and gives them out as lists of lines. Each text is one raw
 * string that its access function cuts into lines of a set width on the first call. Later calls
 * return the same list, so callers may keep the reference but cannot change the lines.
 */
#include "main/interface/texts.h"

namespace talvo {

namespace {

// Line breaks and blanks in this raw string are part of the text, so it must not be re-indented
// with the code. The widest lines have 46 characters, the width given in help_gui_text. The row
// names in quotes are plain words: a row renamed in the menu has to be renamed here by hand.
constexpr std::string_view kHelpGui = R"TEXT(
----------------------------------------------
   Welcome to the TALVO Main graphical menu
----------------------------------------------

This menu selects interfaces to different
areas of mathematical or scientific
speciality. Many possibilities appear in
several interfaces; they are grouped so that
each interface stays simple to use.

The graphical interface is still growing. The
"KEYBOARD" interface, which is the same as the
older main keyboard menu, offers more commands
and more file formats.

                  INTERFACES
                  ----------

"?": Lists the available choices of the menu
with a short explanation of each.

"HELP": Shows this context help in a pager,
which may be scrolled up and down.

"FILE SERIES": Operations on series of files,
for example integrating or summarising every
image of a series in turn.

"IMAGE PROCESSING (GENERAL)": Input, output,
display and general processing of images:
arithmetic, filters, masks, regions and
statistics.

"KEYBOARD INTERFACE": The main keyboard menu,
with the full list of keyboard commands. Enter
"EXIT" there to come back to this menu.

"MACROS / LOG FILE": Recording and running
macros of commands, and keeping a log file of
the input and output of a session.

"KANU (MULTIPLE 1-D FITTING)": Peak functions
such as Gaussian, Lorentzian and Voigt
profiles with a polynomial background,
exponential decay or trigonometric functions,
fitted repeatedly to a series of 1-D data
sets.

"ON-LINE CRYSTALLOGRAPHY": Interactive
crystallographic operations on images as they
are collected.

"POWDER DIFFRACTION (2-D)": Calibration of the
experimental geometry and integration of
Debye-Scherrer rings to 2-theta and other
scans, also for texture analysis and
small-angle scattering.

"RECIPROCAL SPACE MAPPING": Mapping of a
series of images into a volume of reciprocal
space with an orientation matrix.

"TEST": Artificial data for trying out the
program and its operations.

"EXIT TALVO": Leaves the program, after
confirmation.

----------------------------------------------
               END OF HELP TEXT
----------------------------------------------










)TEXT";

// The drawing starts right behind the opening delimiter, so the first row keeps its leading blanks
// and lines up with the second. Each of the seven shapes is written twice to make the letters
// taller; a change to one row belongs in its twin too.
constexpr std::string_view kNameLetters = R"TEXT(        TTTTTTTTT     AAA     L          V       V   OOOOOOO
        TTTTTTTTT     AAA     L          V       V   OOOOOOO
           T        A   A    L          V       V  O       O
           T        A   A    L          V       V  O       O
          T       A     A   L           V     V   O       O
          T       A     A   L           V     V   O       O
         T       AAAAAAA   L           V     V   O       O
         T       AAAAAAA   L           V     V   O       O
        T       A     A   L            V   V    O       O
        T       A     A   L            V   V    O       O
       T       A     A   L             V V     O       O
       T       A     A   L             V V     O       O
      T       A     A   LLLLLLLLL      V       OOOOOOO
      T       A     A   LLLLLLLLL      V       OOOOOOO


)TEXT";

// The widest line here has 45 characters, one less than in the main help, and vectors_welcome_text
// uses that width.
constexpr std::string_view kVectorsWelcome = R"TEXT(
---------------------------------------------
         Welcome to the TALVO VECTOR
                 Operations
               Graphical Menu
---------------------------------------------

 (NOTE: THIS INTERFACE IS UNDER DEVELOPMENT
        AND IS SUBJECT TO CHANGE. )

                  SUMMARY
                  -------

This menu inputs data from files ("INPUT") to
define one of several 1-D data sets, called
vectors. They are used with "FILE SERIES"
operations, for example as normalisation
constants for a series of images.

Vectors can also come from fitting a series
of 1-D data sets in the "KANU" interface.
Here they can be examined, and written out
("OUTPUT") to a file.

More information is in the program's
reference manual, which is on its home page.

---------------------------------------------
              END OF HELP TEXT
---------------------------------------------



)TEXT";

}  // namespace

// The static list is built once, when first asked for, and lives until the program ends.
const std::vector<std::string>& help_gui_text() {
  static const std::vector<std::string> lines = fixed_width_lines(kHelpGui, 46);
  return lines;
}

// The width of 68 leaves room to the right of the letters, whose rows are all shorter.
const std::vector<std::string>& name_letters_text() {
  static const std::vector<std::string> lines = fixed_width_lines(kNameLetters, 68);
  return lines;
}

const std::vector<std::string>& vectors_welcome_text() {
  static const std::vector<std::string> lines = fixed_width_lines(kVectorsWelcome, 45);
  return lines;
}

}  // namespace talvo
