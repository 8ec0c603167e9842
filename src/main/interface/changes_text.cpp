/*
 * Holds the history of the program's versions as one block of text and hands it out as a list of
 * lines. The block is turned into lines the first time the list is asked for, and later callers
 * share that same list. The text can be edited alone, with no count or index to update, as long as
 * its lines keep to the width that is passed along with it.
 */
#include "main/interface/texts.h"

namespace talvo {

namespace {

// Sections run from the newest version to the oldest, but the entries inside a section run from
// the oldest to the newest, so a new entry goes at the end of the first section and the range in
// that heading changes with it. An entry starts with "!", and its continuation lines are indented
// by 22 columns to stand under the text after the version number. The widest lines fill all 82
// columns, such as the entry that mentions "FAST IMAGE". Versions before 12 have only a short
// summary without entries.
constexpr std::string_view kChanges = R"TEXT(
----------------------------------------------------------------------------------
                       IMPORTANT CHANGES IN TALVO VERSIONS
----------------------------------------------------------------------------------

----------------------------------------------------------------------------------
                       FROM TALVO VERSION 14.001 TO 14.013
----------------------------------------------------------------------------------

Version 14 brings masking to the geometric operations and a faster PostScript
output of images.

! 12-Jan-2007 V14.001 Start of version 14: geometric operations respect the mask.
! 02-Feb-2007 V14.004 Faster PostScript output of large images; "FAST IMAGE" is no
                      longer needed.
! 20-Mar-2007 V14.009 Corrected the position of annotation labels after a change
                      of page position.
! 15-May-2007 V14.013 New colour table "BLACK-PURPLE-WHITE".

----------------------------------------------------------------------------------
                       FROM TALVO VERSION 13.001 TO 13.018
----------------------------------------------------------------------------------

Version 13 adds the reciprocal-space mapping interface and the on-line
crystallography interface.

! 10-Jan-2006 V13.001 Start of version 13: reciprocal-space mapping of image
                      series.
! 28-Apr-2006 V13.010 Orientation matrices may be read from CIF files.
! 05-Dec-2006 V13.018 Improved peak search for crystallography.

----------------------------------------------------------------------------------
                       FROM TALVO VERSION 12.028 TO 12.121
----------------------------------------------------------------------------------

These versions extend the file series interface and add many detector formats.

! 03-Mar-2005 V12.028 File series may be integrated to 2-theta scans and saved as
                      one file each.
! 19-Jul-2005 V12.080 New input of Pilatus detector images.
! 30-Nov-2005 V12.121 Vectors of fitted values may be written out from the VECTOR
                      menu.

----------------------------------------------------------------------------------
                       FROM TALVO VERSION 12.001 TO 12.027
----------------------------------------------------------------------------------

Version 12 introduces the graphical top menu and the set-up interface.

! 07-Jan-2004 V12.001 Start of version 12: graphical top menu of scientific
                      interfaces.
! 22-Jun-2004 V12.015 Settings may be saved to and loaded from a settings file.
! 14-Dec-2004 V12.027 The window position is kept between runs in the defaults
                      file.

----------------------------------------------------------------------------------
                           FROM TALVO VERSION 11 TO 12
----------------------------------------------------------------------------------

Calibration of detector tilt from calibrant images and integration to polar cake
images.

----------------------------------------------------------------------------------
                           FROM TALVO VERSION 10 TO 11
----------------------------------------------------------------------------------

Macros may be parameterised with variables, loops and conditions.

----------------------------------------------------------------------------------
                            FROM TALVO VERSION 9 TO 10
----------------------------------------------------------------------------------

The 2-D fitting interface with multiple features.

----------------------------------------------------------------------------------
                            FROM TALVO VERSION 8 TO 9
----------------------------------------------------------------------------------

Variance propagation through the arithmetic commands.

----------------------------------------------------------------------------------
                            FROM TALVO VERSION 7 TO 8
----------------------------------------------------------------------------------

Masks may be drawn, saved and read.

----------------------------------------------------------------------------------
                            FROM TALVO VERSION 6 TO 7
----------------------------------------------------------------------------------

Spatial distortion correction with spline functions.

----------------------------------------------------------------------------------
                            FROM TALVO VERSION 5 TO 6
----------------------------------------------------------------------------------

Powder diffraction integration.

----------------------------------------------------------------------------------
                            FROM TALVO VERSION 4 TO 5
----------------------------------------------------------------------------------

Graphical display of images with colour tables.

----------------------------------------------------------------------------------
                            FROM TALVO VERSION 3 TO 4
----------------------------------------------------------------------------------

Input of image plate and CCD detector formats.

----------------------------------------------------------------------------------
                            FROM TALVO VERSION 2 TO 3
----------------------------------------------------------------------------------

Recorded macros and log files.

----------------------------------------------------------------------------------
                            FROM TALVO VERSION 1 TO 2
----------------------------------------------------------------------------------

Regions of interest and the memory data set.

----------------------------------------------------------------------------------
                                 TALVO VERSION 1
----------------------------------------------------------------------------------

The first version: keyboard commands for input, arithmetic, display and output of
2-D data.

----------------------------------------------------------------------------------
                           END OF VERSION CHANGES TEXT
----------------------------------------------------------------------------------

)TEXT";

}  // namespace

// Returns a reference to a list that lives until the program ends, so a caller may keep the
// reference but cannot change the lines. Calling it repeatedly costs nothing after the first time.
// The text itself is a literal that stays in place for the whole run, so the view over it never
// dangles.
const std::vector<std::string>& changes_text() {
  // Being a local static, the list is built on the first call and exactly once, even if two
  // threads arrive together. The number 82 is the column width of the text above and belongs to
  // it: widening the rules or the paragraphs there means changing it here as well. The raw literal
  // begins with the line break that follows its opening parenthesis, so the block handed over
  // starts with an empty line.
  static const std::vector<std::string> lines = fixed_width_lines(kChanges, 82);
  // Returned by reference, so no copy of the lines is made unless the caller asks for one.
  return lines;
}

}  // namespace talvo
