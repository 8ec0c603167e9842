/*
 * Holds the text of the help pager as one raw string literal and hands it out as a list of lines.
 * The literal is split once, on the first call of help_text(), and later calls return the same
 * list. The text is prose only: nothing here ties a heading to a real command, and the main menu
 * takes its one-line descriptions from command_help_lines() instead. A command that is added,
 * renamed or removed therefore needs its entry changed here by hand. Some commands, such as
 * "IMAGE" and "CLEAR DATA", are described both in the introduction and under their own heading, so
 * both places have to be kept in step.
 */
#include "main/interface/texts.h"

namespace talvo {

namespace {

// A raw literal takes its characters as they stand, so the double backslash and the \centerline
// example need no escaping, and a C++ comment put inside would become part of the help. The TEXT
// delimiter is needed because the heading "GEOMETRY (EXPERIMENT)" has a closing parenthesis
// directly before a quote, which would end a raw literal without a delimiter. The line break after
// the opening parenthesis belongs to the text, which therefore begins with an empty line. The
// characters are plain ASCII, so bytes and columns agree; keep new lines within the 79 columns
// that help_text() passes on.
constexpr std::string_view kHelp = R"TEXT(
-------------------------------------------------------------------------------
          BEGINNING OF talvo HELP TEXT, SEE User Guide FOR
                        MORE INFORMATION
-------------------------------------------------------------------------------

TALVO is an interactive, menu-driven program for the 2-D fitting of data, with
arithmetic and display of data sets. The prompts are kept short; entering "?"
at any prompt gives more information on what is required, and at the main menu
lists the available commands.

Menu commands may be shortened to any unambiguous leading part, and may be
entered in upper or lower case: "INP" is enough for "INPUT DATA". Earlier
commands and answers can be recalled and edited with the arrow keys, and a file
name can be completed with the Tab key.

Entering two backslashes (\\) at a prompt escapes from the present command back
to the main menu. In this help pager ">" searches forwards and "<" searches
backwards for a text.

The most important commands are:

"INPUT DATA": Inputs data from a file into the current data arrays. The file
format is recognised from the file where it can be, otherwise it is asked for.

"REGION": Changes the region of interest (ROI), the part of the data on which
most operations work and which is displayed. The limits are given in axis
units.

"PIXEL REGION": Changes the region of interest using pixel limits.

"PLOT DATA": Displays the region of interest as a 2-D image, or as an X-Y graph
when the data have only one row or column. Afterwards the commands which change
the data offer "PLOT DATA" to redraw them.

"IMAGE": Interactive control of the image display with graphical menus:
zooming, options, display styles and printing.

"PRINT GRAPHICS": Outputs the present graphics to a PostScript file. Further
graphics go into the same file until "END GRAPHICS FILE" closes it. The file
may be printed, or included in a LaTeX document, for example with the psfig
macro: \centerline{\psfig{figure=talvo.ps,width=12cm}}

"EXIT or QUIT": Leaves the program, after confirmation.

The style commands beginning "SET" control the appearance of the graphics:
fonts, colours, line styles, axes, titles and labels. "PUBLICATION QUALITY"
sets attributes for high quality output.

"PAGE POSITION" sets the position of the data display region on the page, in
page coordinates; for A4 portrait X runs from 0.0 to 0.7071 and Y from 0.0 to
1.0.

"MACRO" runs a macro, a file of commands and answers, which may be recorded
with "START MACRO" and "STOP MACRO". Macros may call macros, and may be
parameterised by symbols.

"CLEAR DATA" sets the region of interest of the current data (and its
variances) to zero.

-------------------------------------------------------------------------------
                              TALVO COMMANDS
-------------------------------------------------------------------------------

"?"
---

Lists the available commands with a one-line description of each.

"ADD"
-----

Adds the region of interest of the memory to the current data; masked elements
keep their values. Variances are added when they exist.

"ANNOTATION LABEL"
------------------

Defines annotation labels, texts drawn at given positions on top of the
graphics.

"BLOCK COPY"
------------

Copies a block of data from and to the internal memories.

"BLUR"
------

Blurs the data by a top-hat convolution of a size chosen by the user; the
result is put in the memory.

"CADD"
------

Adds a constant to every element of the region of interest.

"CALIBRATION"
-------------

Calculates or applies calibration functions: spatial distortion, flat field and
linearity corrections.

"CDIVIDE"
---------

Divides every element of the region of interest by a constant.

"CLEAR DATA"
------------

Sets the region of interest of the current data, and of its variances, to zero.

"CLOSE LOG"
-----------

Closes the log file opened by "OPEN LOG".

"CMULTIPLY"
-----------

Multiplies every element of the region of interest by a constant.

"COLOUR TABLE"
--------------

Chooses the colour table used to display images and the range of its indices.

"CONTOUR PLOT"
--------------

Draws a contour plot of the region of interest, or a graph when it has one row.

"CREATE DATA"
-------------

Defines a blank data region, for example for simulations.

"CURVE STYLES"
--------------

Sets the attributes used to draw curves: line type, colour, width and markers.

"DIFFRACTION PATTERN"
---------------------

Predicts part of a diffraction pattern from the experimental geometry.

"DIMENSIONS"
------------

Changes the dimensions of the program arrays. All data are lost.

"DISPLAY LIMITS"
----------------

Sets the maximum number of pixels displayed.

"DIVIDE"
--------

Divides the region of interest of the current data by the memory.

"END GRAPHICS FILE"
-------------------

Closes a PostScript file opened by "PRINT GRAPHICS".

"EXCHANGE"
----------

Exchanges the current data with the contents of the memory.

"EXIT"
------

Leaves the program, after confirmation.

"FILTER"
--------

Fourier filtering of the data with a sharp cut-off filter.

"FIT"
-----

Model fitting; the "2-D FITTING" interface contains equivalent functionality.

"FLIP"
------

Reflects the data through the horizontal or the vertical middle.

"FONT"
------

Selects the text font used for all roman text.

"FUJI LINEARISATION"
--------------------

Converts the intensities of Fuji image plate data to a linear scale.

"FULL REGION"
-------------

Sets the region of interest to the whole defined data region.

"GAUSSIAN"
----------

Adds a 2-D Gaussian function to the data.

"GEOMETRY (EXPERIMENT)"
-----------------------

Defines the experimental geometry: wavelength, distance, beam centre, pixel
sizes and detector tilt.

"GRID"
------

Defines whether and how a grid is drawn on graphs.

"HELP"
------

Shows this text.

"IMAGE"
-------

Interactive control of the image display. Its graphical menu offers "ZOOM IN",
"OPTIONS", "DISPLAY" and "PRINT": "ZOOM IN" selects a region to display with
the mouse, "OPTIONS" changes the display styles, "DISPLAY" chooses image,
contour or 3-D views, and "PRINT" writes the present view to a PostScript file.

"INFORMATION"
-------------

Gives information on the internal state of TALVO: array sizes, regions of
interest and whether variances exist.

"INPUT DATA"
------------

Inputs data from a file. The input formats include the native format (".tvo"),
masks (".msk"), compressed data (".cdd"), binary data with ".info" header
files, TIFF, CBF, the MIRN data format (".mdf") and the formats of many
detector makers; each format has its own line of description in the input menu.

"INTERNAL MEMORY"
-----------------

Stores the current region of interest in a special program memory (not
presently implemented).

"LINEARISE FILM"
----------------

Non-linearity corrections to film data.

"LOGARITHM"
-----------

Takes the logarithm to base 10 of all elements in the region of interest.

"MACRO"
-------

Runs a previously saved macro definition file.

"MEDIAN FILTER"
---------------

Filters the data by taking the median value within a window; the result is put
in the memory.

"MOVE/ROTATE"
-------------

Moves and or rotates the image; the result is put in the memory.

"MULTIPLY"
----------

Multiplies the region of interest of the current data by the memory.

"OFFSET/SCALE"
--------------

Calculates the offset and the scale between two images.

"OPEN LOG"
----------

Opens a log file which records the input and the output of the session.

"OUTPUT DATA"
-------------

Outputs the current data to a named file in one of the output formats.

"PAGE POSITION"
---------------

Sets the position of the data display region on the page.

"PEEP"
------

Shows pixel coordinates and values.

"PIXEL REGION"
--------------

Changes the region of interest using pixel limits.

"PLOT DATA"
-----------

Plots the data as a 2-D image, or as an X-Y graph when they are 1-D.

"POISSONIAN NOISE"
------------------

Adds Poissonian noise to the data.

"POWER SPECTRUM"
----------------

Calculates the power spectrum of the region of interest.

"PRINT GRAPHICS"
----------------

Outputs the graphics to a PostScript file for printing.

"PUBLICATION QUALITY"
---------------------

Sets attributes for high quality output.

"QUIT"
------

Leaves the program, after confirmation; the same as "EXIT".

"RAISE TO A POWER"
------------------

Raises the elements in the region of interest to a specified power.

"REBIN"
-------

Re-bins the data; the result is put in the memory.

"RECALL"
--------

Recalls the data set stored in the memory by "STORE".

"REFLECT"
---------

Reflects the data about a line given by the user; the result is put in the
memory.

"REGION"
--------

Changes the region of interest, in axis units.

"ROTATE LUT"
------------

Interactive rotation of the colour table.

"RUN MACRO"
-----------

Runs a previously saved macro definition file; the same as "MACRO".

"SET ANNOTATION STYLE"
----------------------

Sets the style of annotation label text.

"SET ARROW STYLE"
-----------------

Sets the style of an arrow: style, colour and size.

"SET AXES STYLE"
----------------

Sets the style of the axes: line width and colour.

"SET BACKGROUND STYLE"
----------------------

Defines the background colour.

"SET COLOUR"
------------

Sets the colours of graph lines, text and markers.

"SET CURVE STYLES"
------------------

Sets the attributes of curves; the same as "CURVE STYLES".

"SET FONT"
----------

Selects the text font; the same as "FONT".

"SET GRID STYLE"
----------------

Sets the line type, colour and width of the grid.

"SPATIAL FILTERING"
-------------------

Filtering in the spatial domain; the result is put in the memory.

"START MACRO"
-------------

Starts saving the commands and answers in a macro definition file.

"STATISTICS"
------------

Calculates statistical parameters of the region of interest.

"STOP MACRO"
------------

Closes the macro definition file opened by "START MACRO".

"STORE"
-------

Stores the present data set in the memory.

"SUBTRACT"
----------

Subtracts the region of interest of the memory from the current data.

"SURFACE INTERPOLATION"
-----------------------

Interpolates a user defined surface into the memory.

"SYMBOL"
--------

Defines a variable and its value; the same as "VARIABLE".

"SYMMETRIC FUNCTION"
--------------------

Adds a circularly symmetric function to the data.

"TITLE"
-------

Inputs a new title for the data and the graphics.

"THRESHOLD"
-----------

Sets minimum and/or maximum values in the region of interest.

"TRANSPOSE"
-----------

Transposes the data arrays and the variance arrays.

"UNIT CELL PARAMETERS"
----------------------

Converts between real and reciprocal unit cell parameters.

"VARIANCES DEFINITION"
----------------------

Defines the variances from the current data.

"V2C"
-----

Copies the variances to the current data (special command).

"WEIGHTED AVERAGE"
------------------

Averages the data and the memory weighted by their variances.

"X-AXIS LABEL"
--------------

Inputs the X-axis label for the graphics.

"Y-AXIS LABEL"
--------------

Inputs the Y-axis label for the graphics.

"Z-AXIS LABEL"
--------------

Inputs the Z-axis (intensity) label for the graphics.

"Z-SCALE"
---------

Sets the image scaling mode: automatic, or minimum and maximum.

"3-D SURFACE PLOT"
------------------

Graphics view of the region of interest as a 3-D surface.

-------------------------------------------------------------------------------
                  EXPLANATION OF IMPORTANT CONCEPTIONS
-------------------------------------------------------------------------------

"COORDINATE SYSTEM"
-------------------

Two coordinate systems are used. Data coordinates are the units of the X and Y
axes of the data; the data display region is the part of the data shown, given
in data coordinates. Page coordinates describe positions on the page: the page
runs from 0.0 to 1.0 along its longest edge, and from 0.0 to its aspect ratio
along the other edge. The graph page position, the place of the data display
region on the page, is given in page coordinates.

Annotation labels and arrows may be positioned in either system.

-------------------------------------------------------------------------------
          END OF talvo HELP TEXT, SEE User Guide FOR MORE
                          INFORMATION
-------------------------------------------------------------------------------

)TEXT";

}  // namespace

// The literal is private to this file, so other files reach the text through this function. It
// returns a const reference to the one shared list: a caller that wants to change lines, or add
// some, has to copy the list first. The reference stays valid until static objects are destroyed
// at the end of the program, so it may be kept between pages, but the destructor of another static
// object should not count on it.
const std::vector<std::string>& help_text() {
  // The static is built when control first passes here, so a run that does not ask for help does
  // not pay for the splitting. The language makes a second thread wait while the first builds the
  // list, and if the building throws, the next call tries again. The view of the text is a
  // compile-time constant, so it is ready even for a call made during static initialisation. The
  // width has to suit the layout of the text: the introduction's line ending in "which change"
  // fills all 79 columns, so a smaller number would no longer hold it.
  static const std::vector<std::string> lines = fixed_width_lines(kHelp, 79);
  return lines;
}

}  // namespace talvo
