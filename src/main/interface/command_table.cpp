/*
 * Ties each keyboard command word to its help line, the records it needs, the command offered
 * after it and the routine that runs it, all in one constant table. A caller looks a word up and
 * gets the row itself, while the two text lists are copied from the same rows, so position i means
 * the same command in the table, the keywords and the help lines. A row runs either a function of
 * the command namespace or a small lambda that adapts a routine with other parameters. Those
 * lambdas fetch the current records when the command runs, not when the table is built.
 */
#include "main/interface/command_table.h"

#include <array>

#include "calibration/cake/cake_outline.h"
#include "dialogue/console/messages.h"
#include "dialogue/records.h"
#include "distortion/calibration_menu.h"
#include "graphics/system/editors/curve_style_editor.h"
#include "graphics/system/attributes/graph_style_sets.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/input/region_input.h"
#include "graphics/system/editors/style_editors.h"
#include "imageops/kit/display_settings.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/pixel_readouts.h"
#include "imageops/kit/printing.h"
#include "imageops/kit/surface_viewer.h"
#include "main/interface/command_actions.h"
#include "records/main_state.h"

namespace talvo {

namespace {

using C = command_context;
namespace a = command;

// These three short names keep the rows readable. They stand in the same column as literal
// keywords such as "FIT" or "EXCHANGE", so whoever reads that column has to tell the markers from
// real command words before looking the text up. This one is used by most of the graphics style
// commands and by many commands that change the data in place.
constexpr std::string_view D = NEXT_DISPLAY;
// Marks rows such as "HELP", "FIT" and "BLOCK COPY", which name no particular successor of their
// own.
constexpr std::string_view S = NEXT_SAME;
// Used by "CLOSE LOG", "EXIT" and "QUIT", for which the table fixes no successor.
constexpr std::string_view A = NEXT_BY_ACTION;

// One row per keyboard command, in menu order: its keyword, its line
// in the command list, the records it needs, the command offered next, and
// the routine it runs.
const std::array<command_row, NUM_COMMANDS> kTable = {{
    {"?", "?: List of available commands and functions", "", "HELP", a::list_commands},
    {"ADD", "ADD: Add region of interest (ROI) of memory to current data", "123", "FIT", a::add},
    {"ANNOTATION LABEL", "ANNOTATION LABEL: Define annotation labels for graphics", "", D,
     [](C&, int32_t& status) { GS_INP_ALABELS(status); }},
    {"ASPECT RATIO", "ASPECT RATIO: Control automatic aspect ratio display or not", "", D,
     [](C&, int32_t& status) { TVO_ASPECTRATIO(status); }},
    {"AUTOCORRELATION", "AUTOCORRELATION: Calculate autocorrelation function of ROI", "1", "EXCHANGE", a::autocorrelation},
    {"AXES SCALES", "AXES SCALES: Change X and Y axis scales (start and increment)", "1", D,
     [](C&, int32_t& status) { TVO_AXESSCALES(*record_pointers().current_data, status); }},
    {"BANNER", "BANNER: Draw talvo banner", "", "MESSAGE", a::banner},
    {"BLOCK COPY", "BLOCK COPY: Copy data block from and to internal memories", "1", S, a::block_copy},
    {"BLUR", "BLUR: Blur data by a top hat convolution", "1", "EXCHANGE", a::blur},
    {"BRAGGS' EQUATION", "BRAGGS' EQUATION: Variety of uses of Braggs equation", "", "GEOMETRY (EXPERIMENT)",
     a::braggs_equation},
    {"CADD", "CADD: Add constant to region of interest (ROI)", "1", "CMULTIPLY", a::cadd},
    {"CALCULATOR", "CALCULATOR: Reverse Polish notation calculator", "", "CALIBRATION", a::calculator},
    {"CALIBRANT", "CALIBRANT: Refine geometry from rings of a calibrant powder", "1", D, a::calibrant},
    {"CALIBRATION", "CALIBRATION: Calculate or apply calibration functions", "1", "EXCHANGE",
     [](C& c, int32_t& status) { TVO_CALIBRATION(c.current_file_name, status); }},
    {"CDIVIDE", "CDIVIDE: Divide by a constant value the region of interest", "1", D, a::cdivide},
    {"CHANGES", "CHANGES: Details of important changes in TALVO versions", "", S, a::changes},
    {"CLEAR DATA", "CLEAR DATA: Set region of interest (and variances) to zero", "1", "SYMMETRIC FUNCTION",
     a::clear_data},
    {"CLOSE LOG", "CLOSE LOG: Close log file", "", A, a::close_log},
    {"CMULTIPLY", "CMULTIPLY: Multiply region of interest by a constant", "1", "CADD", a::cmultiply},
    {"COLOUR TABLE", "COLOUR TABLE: Choice of colour table and index range", "", D,
     a::colour_table},
    {"CONCATENATION", "CONCATENATION: Concatenate two strings and save in a variable", "", "DEFINE VARIABLE", a::concatenation},
    {"CONTOUR PLOT", "CONTOUR PLOT: Graphic display of region of interest", "1", "PRINT GRAPHICS",
     a::contour_plot},
    {"CREATE DATA", "CREATE DATA: Define blank data region (for simulation)", "", "GAUSSIAN", a::create_data},
    {"CURVE STYLES", "CURVE STYLES: Set attributes for curve representations", "", D,
     [](C&, int32_t& status) { GS_INP_CURVESTYLES(false, status); }},
    {"DEDUCE FILE SEQUENCE", "DEDUCE FILE SEQUENCE: Deduce components of file sequence", "", "CONCATENATION", a::deduce_file_sequence},
    {"DEFINE VARIABLE", "DEFINE VARIABLE: Define variable and its corresponding value", "", "MACRO", a::define_variable},
    {"DIFFRACTION PATTERN", "DIFFRACTION PATTERN: Predict part of diffraction pattern", "", "PRINT GRAPHICS",
     a::diffraction_pattern},
    {"DIMENSIONS", "DIMENSIONS: Change dynamic array dimensions", "", "INPUT DATA", a::dimensions},
    {"DISPLAY LIMITS", "DISPLAY LIMITS: Set maximum number of displayable pixels", "", D,
     [](C&, int32_t& status) { TVO_DISPLAYLIMITS(status); }},
    {"DIVIDE", "DIVIDE: DIVIDE ROI of current data by the memory", "1", "FIT", a::divide},
    {"DRAW CAKE", "DRAW CAKE: Draw cake on top of graphics", "", S,
     [](C&, int32_t& status) { TVO_DRAW_CAKE_CMD(*record_pointers().current_experiment, status); }},
    {"END GRAPHICS FILE", "END GRAPHICS FILE: Close previously opened PostScript file", "", "PRINT GRAPHICS",
     [](C&, int32_t& status) { GS_CLOSE_PS(status); }},
    {"ENTROPY", "ENTROPY: Calculate image entropy and frequency statistics", "1", "INPUT DATA", a::entropy},
    {"EXCHANGE", "EXCHANGE: Exchange current data with the memory contents", "1", D, a::exchange},
    {"EXIT", "EXIT: Exit from program", "", A, a::exit_program},
    {"EXTEND", "EXTEND: Extend defined data region by user defined size", "", D, a::extend},
    {"FAST IMAGE", "FAST IMAGE: Fast output of an image to PostScript", "", S, a::fast_image},
    {"FILTER", "FILTER: Fourier Filtering of data with sharp cut-off filter", "", S, a::filter},
    {"FIT", "FIT: Model fitting, also detector tilt, and powder integration", "", S, a::fit},
    {"FLIP", "FLIP: Reflect data through horizontal or vertical middle", "1", D, a::flip},
    {"FONT", "FONT: Select text font to be used for all roman text", "", D,
     [](C&, int32_t& status) { GS_INP_FONT(status); }},
    {"FUJI LINEARISATION", "FUJI LINEARISATION: Convert intensities to linear scale", "1", D, a::fuji_linearisation},
    {"FULL REGION", "FULL REGION: Set region of interest to full data region", "1", "OUTPUT DATA", a::full_region},
    {"GAUSSIAN", "GAUSSIAN: Add 2-D Gaussian to data", "1", D, a::gaussian},
    {"GEOMETRY (EXPERIMENT)", "GEOMETRY (EXPERIMENT): Define experimental geometry", "1", "DIFFRACTION PATTERN", a::geometry},
    {"GRID", "GRID: Define graphics grid requirements", "", D,
     [](C&, int32_t& status) { GS_INP_GRID(status); }},
    {"GUI", "GUI: \"Graphical user interface\" scientific interfaces menu", "", "EXIT",
     a::gui},
    {"HELP", "HELP: User help and information", "", S, a::help},
    {"HISTOGRAM", "HISTOGRAM: Calculate pixel value frequency histogram", "1", "EXCHANGE", a::histogram},
    {"I2C", "I2C: Convert integer to character representation (for macros)", "", "CONCATENATION", a::i2c},
    {"IMAGE", "IMAGE: Interactive control of image display", "51", "EXIT", a::image},
    {"INFORMATION", "INFORMATION: Information on the internal state of TALVO", "", "DIMENSIONS", a::information},
    {"INPUT DATA", "INPUT DATA: Input data from data file", "", D, a::input_data},
    {"INTERNAL MEMORY", "INTERNAL MEMORY: Store current ROI in special program memory", "", D, a::internal_memory},
    {"LINEARISE FILM", "LINEARISE FILM: Non-linearity corrections to film data", "1", D, a::linearise_film},
    {"LIST VARIABLES", "LIST VARIABLES: List defined variables, types, and values", "", "DEFINE VARIABLE", a::list_variables},
    {"LOAD GEOMETRY", "LOAD GEOMETRY: Input expt. geometry from a previous file", "", S, a::load_geometry},
    {"LOAD MASK", "LOAD MASK: Input mask from previously saved mask file", "", S, a::load_mask},
    {"LOGARITHM", "LOGARITHM: Take logarithm base 10 of all elements in ROI", "1", D, a::logarithm},
    {"MACRO", "MACRO: Run previously saved macro definition file", "", D, a::run_macro},
    {"MEDIAN FILTER", "MEDIAN FILTER: Filter by taking median value within window", "1", "EXCHANGE", a::median_filter},
    {"MESSAGE", "MESSAGE: Define a message for output during a macro", "", "SLEEP", a::message},
    {"MOVE/ROTATE", "MOVE/ROTATE: Move and or rotate image, output in memory", "1", "EXCHANGE", a::move_rotate},
    {"MULTIPLY", "MULTIPLY: Multiply ROI of memory to the current data", "1", "FIT", a::multiply},
    {"NORMALISE", "NORMALISE: Normalise ROI; divide by maximum value within ROI", "1", "OUTPUT DATA", a::normalise},
    {"OFFSET/SCALE", "OFFSET/SCALE: Calculate offset and scale between two images", "1", "CMULTIPLY", a::offset_scale},
    {"OPEN LOG", "OPEN LOG: Open log file for record of input and output", "", "INPUT DATA", a::open_log},
    {"OUTPUT DATA", "OUTPUT DATA: Output data to named data file", "1", "INPUT DATA", a::output_data},
    {"PAGE POSITION", "PAGE POSITION: Set position of data display region on page", "", D,
     [](C&, int32_t& status) { GS_INP_GPP(status); }},
    {"PAUSE", "PAUSE: Wait for a user return (including within macros)", "", D, a::wait},
    {"PEEP", "PEEP: Look at pixel coordinates and value", "1", D,
     [](C&, int32_t& status) {
       // Both pointers are followed at the moment of the call, so the row works on whichever
       // records are current then, even after an exchange. Nothing here tests them for null; the
       // "1" in the row is the statement of what must be present before the lambda runs. The
       // command context is not used, hence the unnamed parameter.
       TVO_PEEP(*record_pointers().current_data, *record_pointers().current_experiment, status);
     }},
    {"PIXEL REGION", "PIXEL REGION: Change region of interest using pixel limits", "1", D, a::pixel_region},
    {"PLOT DATA", "PLOT DATA: Plot data as 2-D image (or X-Y graph if 1-D)", "51", "Z-SCALE", a::plot_data},
    {"POISSONIAN NOISE", "POISSONIAN NOISE: Add Poissonian noise to data", "1", D, a::poissonian_noise},
    {"POLARISATION EFFECT", "POLARISATION EFFECT: Apply polarisation effect to intensities", "1", D, a::polarisation_effect},
    {"POSTSCRIPT OPTIONS", "POSTSCRIPT OPTIONS: Controls options affecting PostScript", "", "PRINT GRAPHICS",
     [](C&, int32_t& status) { TVO_POSTSCRIPT(status); }},
    {"POWER SPECTRUM", "POWER SPECTRUM: Calculate power spectrum of ROI", "1", "EXCHANGE", a::power_spectrum},
    {"PREDICTOR", "PREDICTOR: Applied a predictor algorithm to image", "1", "EXCHANGE", a::predictor},
    {"PRINT GRAPHICS", "PRINT GRAPHICS: Output graphics to a file for printing", "", "EXIT",
     [](C& c, int32_t& status) { TVO_PRINT(false, c.graphics_type, *record_pointers().current_data, status); }},
    {"PUBLICATION QUALITY", "PUBLICATION QUALITY: Set attributes for high quality output", "", D,
     [](C&, int32_t& status) { GS_MSET_PUBLICATION(status); }},
    {"QUESTION", "QUESTION: Ask an interactive question during a macro", "", S, a::question},
    {"QUIT", "QUIT: Exit from program", "", A, a::exit_program},
    {"RAISE TO A POWER", "RAISE TO A POWER: Raise elements in ROI to specified power", "1", D, a::raise_to_power},
    {"REBIN", "REBIN: Rebin data, output in memory (same as \"RE-BIN\")", "1", S, a::rebin},
    {"RE-BIN", "RE-BIN: Re-bin data, output in memory", "1", S, a::rebin},
    {"RECALL", "RECALL: Recall data set from internal memory", "R", "FIT", a::recall},
    {"REFLECT", "REFLECT: Reflect data about input line, output in memory", "1", "EXCHANGE", a::reflect},
    {"REGION", "REGION: Change region of interest", "1", D,
     [](C&, int32_t& status) { GS_INP_2DREGION(*record_pointers().current_data, status); }},
    {"RING (ADD POWDER RING)", "RING (ADD POWDER RING): Add powder diffraction ring to data", "1", D, a::powder_ring},
    {"ROI", "ROI: Defined Region Of Interest (Region Of Interest) (pixels)", "1", D, a::pixel_region},
    {"ROTATE LUT", "ROTATE LUT: Interactive rotation of the colour table", "", S,
     [](C&, int32_t& status) { TVO_ROTATELUT(*record_pointers().current_data, status); }},
    {"RUN MACRO", "RUN MACRO: Run previously saved macro definition file", "", D, a::run_macro},
    {"SAVE GEOMETRY", "SAVE GEOMETRY: Store current geometrical values in a file", "", S, a::save_geometry},
    {"SELECT PIXEL OPERATION", "SELECT PIXEL OPERATION: Operation on defined pixel value range", "1", D, a::select_pixel},
    {"SEQUENCE", "SEQUENCE: Run macro for a sequence of files (or not)", "", "EXIT", a::sequence},
    {"SET ANNOTATION STYLE", "SET ANNOTATION STYLE: Set style of annotation label text", "", D,
     [](C&, int32_t& status) { GS_INP_ALABELSTYLES(status); }},
    {"SET ARROW STYLE", "SET ARROW STYLE: Set style of an arrow; style, colour, etc.", "", D,
     [](C&, int32_t& status) { GS_INP_ARROWSTYLES(status); }},
    {"SET AXES STYLE", "SET AXES STYLE: Set style of axes, line width colour", "", D,
     [](C&, int32_t& status) { GS_INP_AXESSTYLES(status); }},
    {"SET BACKGROUND STYLE", "SET BACKGROUND STYLE: Define background colour", "", D,
     [](C&, int32_t& status) { GS_INP_BACKGROUND(status); }},
    {"SET COLOURS", "SET COLOURS: Set colour of graph lines, text, and markers", "", D,
     [](C&, int32_t& status) { GS_INP_ACOLOURS(status); }},
    {"SET CURVE STYLES", "SET CURVE STYLES: Set attributes for curve representations", "", D,
     [](C&, int32_t& status) { GS_INP_CURVESTYLES(false, status); }},
    {"SET ENUMERATION STYLE", "SET ENUMERATION STYLE: Set style for axis numbering", "", D,
     [](C&, int32_t& status) { GS_INP_ENUMERATIONSTYLE(status); }},
    {"SET FONT", "SET FONT: Select text font to be used for all roman text", "", D,
     [](C&, int32_t& status) { GS_INP_FONT(status); }},
    {"SET GRID STYLE", "SET GRID STYLE: line type, colour, and width for grid", "", D,
     [](C&, int32_t& status) { GS_INP_GRIDSTYLE(status); }},
    {"SET LAYOUT STYLE", "SET LAYOUT STYLE: Graphics title, and axis label distances", "", D,
     [](C&, int32_t& status) { GS_INP_LAYOUT(status); }},
    {"SET PIXEL VALUE", "SET PIXEL VALUE: Set value of defined pixel", "1", D, a::set_pixel_value},
    {"SET TICK POSITIONS", "SET TICK POSITIONS: Positions of axes large tick marks", "", D,
     [](C&, int32_t& status) { GS_INP_LTICKS(status); }},
    {"SET TITLE STYLE", "SET TITLE STYLE: text font, colour, character width, etc.", "", D,
     [](C&, int32_t& status) { GS_INP_TITLESTYLE(status); }},
    {"SET X-LABEL STYLE", "SET X-LABEL STYLE: text font, colour, character width, etc.", "", D,
     [](C&, int32_t& status) { GS_INP_XLABELSTYLE(status); }},
    {"SET Y-LABEL STYLE", "SET Y-LABEL STYLE: text font, colour, character width, etc.", "", D,
     [](C&, int32_t& status) { GS_INP_YLABELSTYLE(status); }},
    {"SLEEP", "SLEEP: Pause for a defined number of seconds", "", "MESSAGE", a::sleep},
    {"SMOOTH", "SMOOTH: Top-hat convolution smoothing of user input size", "1", "EXCHANGE", a::blur},
    {"SPATIAL FILTERING", "SPATIAL FILTERING: Filtering in Spatial domain", "1", "EXCHANGE", a::spatial_filter},
    {"START MACRO", "START MACRO: Save commands in macro definition file", "", "INPUT DATA", a::start_macro},
    {"STATISTICS", "STATISTICS: Calculate parameters of a region of the data", "1", "CLOSE LOG", a::statistics},
    {"STOP MACRO", "STOP MACRO: Close previously opened macro definition file", "", "SEQUENCE", a::stop_macro},
    {"STOP WATCH", "STOP WATCH: Interactive stop watch for external timing", "", S, a::stop_watch},
    {"STORE", "STORE: Store present data set in internal memory", "1", "INPUT DATA", a::store},
    {"SUBTRACT", "SUBTRACT: Subtract region of interest of memory from data", "123", D, a::subtract},
    {"SURFACE INTERPOLATION", "SURFACE INTERPOLATION: User defined surface in memory", "1", "EXCHANGE", a::surface_interpolation},
    {"SYMBOL", "SYMBOL: Same as \"VARIABLE\"", "", "MACRO", a::define_variable},
    {"SYMMETRIC FUNCTION", "SYMMETRIC FUNCTION: Add circularly symmetric function to data", "1", D, a::symmetric_function},
    {"TILT", "TILT: Refine beam centre and detector tilt from powder rings", "1", D, a::tilt},
    {"TITLE", "TITLE: Input new text for title", "", D, a::title},
    {"THRESHOLD", "THRESHOLD: Set minimum and/or maximum values in ROI", "1", D, a::threshold},
    {"TRANSPOSE", "TRANSPOSE: Transpose data arrays and variance arrays", "1", "EXCHANGE", a::transpose},
    {"UN-DEFINE VARIABLE", "UN-DEFINE VARIABLE: Remove variable from translation table", "", "MACRO", a::undefine_variable},
    {"UNIT CELL PARAMETERS", "UNIT CELL PARAMETERS: Convert between real and reciprocal", "", S,
     a::unit_cell_parameters},
    {"VARIABLE", "VARIABLE: Define a named variable its type and value", "", "MACRO", a::define_variable},
    {"VARIANCES DEFINITION", "VARIANCES DEFINITION: Define variances from current data", "16", "OUTPUT DATA", a::variances_definition},
    {"V2C", "V2C: Variance to current and vice versa (special command)", "16", D, a::v2c},
    {"WAIT", "WAIT: Wait for a user return (including within macros)", "", D, a::wait},
    {"WEIGHTED AVERAGE", "WEIGHTED AVERAGE: data and memory weighted by variances", "126", "OUTPUT DATA",
     a::weighted_average},
    {"X-AXIS LABEL", "X-AXIS LABEL: Enter X-axis for graphics", "", D, a::x_label},
    {"Y-AXIS LABEL", "Y-AXIS LABEL: Enter Y-axis label for graphics", "", D, a::y_label},
    {"Z-AXIS LABEL", "Z-AXIS LABEL: Enter Z-axis label (intensity) for graphics", "", D, a::z_label},
    {"Z-SCALE", "Z-SCALE: Image scaling mode, automatic, minimum/ maximum", "", D,
     [](C&, int32_t& status) { TVO_ZSCALE(status); }},
    {"ZZ_TEST", "ZZ_TEST: Test log output etc.", "", S, a::zz_test},
    {"1-D INTERPOLATION", "1-D INTERPOLATION: Correct 1-D values by interpolation", "1", D, a::interpolation_1d},
    {"3-D SURFACE PLOT", "3-D SURFACE PLOT: Graphics view of region of interest", "1", "PRINT GRAPHICS",
     [](C& c, int32_t& status) {
       // A reference, not a copy, so the drawing routines below see the record itself. It is taken
       // afresh on every call, because the pointer may lead to another record the next time the
       // command is given.
       IMAGE_RECORD& current = *record_pointers().current_data;
       // Fewer than three rows are drawn as graphs of the rows, and only
       // from the first row.
       if (current.roi.y_end - current.roi.y_start >= 2) {
         // The ends of the region are inclusive, so a difference of 2 means three rows. Rows 1 to
         // 3 give 3 - 1 = 2 and are drawn as a surface; rows 1 to 2 give 1 and go on to the next
         // test.
         TVO_3DSURFACE(c.graphics_type, current, status);
       } else if (current.roi.y_start == 1) {
         // Taken for one or two rows that begin at row 1. A region of rows 5 to 6 meets neither
         // condition, so nothing is drawn, no message is written and the status stays as it was.
         // Unlike the surface, this call does not receive the graphics type.
         TVO_XYGRAPH(current, status);
       }
     }},
}};

// Removes blanks at the end only; leading blanks and tabs remain and will prevent a match. The
// result is a view into the caller's characters, with nothing copied, so it must not be kept
// longer than the text it came from. find_command uses it only within its own call.
std::string_view trim(std::string_view text) {
  // Gives the index of the last character that is not a blank, or npos when the text is empty or
  // consists of blanks alone.
  std::size_t end = text.find_last_not_of(' ');
  // An index becomes a length by adding 1: for "EXIT" followed by two blanks, end is 3 and the
  // first 4 characters are kept. Blank input gives an empty view, which matches no keyword written
  // in the table.
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

// A view of the table itself, in menu order, valid for the whole run. Its length is NUM_COMMANDS,
// which has to follow the number of rows: one row too many does not compile, but one too few
// compiles and leaves an empty row at the end that also appears in the two lists below.
std::span<const command_row> command_table() { return kTable; }

// Returns a pointer into the constant table, so the caller must not delete it and may keep it for
// as long as the program runs. Null means that no row has this word, and the caller has to test
// for it before using the row. Abbreviations are not resolved here: "AD" finds nothing, and
// neither does "add", since the comparison is exact and depends on case.
const command_row* find_command(std::string_view keyword) {
  // Done once before the loop, so that a word padded with blanks to a fixed width still equals its
  // keyword. The keywords in the rows are not trimmed, so a row written with a blank at its end
  // could never be found.
  const std::string_view wanted = trim(keyword);
  // Goes through the rows from the top, and the first equal keyword wins, so a second row with the
  // same word would be unreachable. The rows are not in strict alphabetical order: "TITLE" stands
  // before "THRESHOLD", and "1-D INTERPOLATION" comes near the end. A binary search would
  // therefore miss commands.
  for (const command_row& row : kTable)
    if (row.keyword == wanted) return &row;
  // Reached for a blank word as well as for an unknown one; the two cases look alike to the
  // caller.
  return nullptr;
}

// The keywords as strings, one for each row and in the same order. An index chosen from this list
// can be used directly in command_table() and in command_help_lines(), which holds only while all
// three come from the rows without sorting or filtering.
const std::vector<std::string>& command_keywords() {
  // The lambda is called on the spot and its result initialises the static, so the list is filled
  // on the first call and once only, also when threads call together. Since the table is constant,
  // the copy cannot fall out of step with it later.
  static const std::vector<std::string> keywords = [] {
    std::vector<std::string> out;
    // Keeps aliases as entries of their own: "EXIT" and "QUIT" both appear, although they run the
    // same routine.
    for (const command_row& row : kTable) out.emplace_back(row.keyword);
    return out;
  }();
  // A reference to the static list, so it stays valid after the return and repeated calls allocate
  // nothing.
  return keywords;
}

// The companion of command_keywords(), built in the same way from the other text column. Each line
// repeats its keyword before the colon, as in "FLIP: Reflect data through horizontal or vertical
// middle", so renaming a command means changing both columns of the row; nothing compares them.
const std::vector<std::string>& command_help_lines() {
  // Independent of the keyword list: either function may be called first, or alone, because each
  // fills its own static from the table.
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    // No row is skipped, even if its help line were empty, since leaving one out would shift the
    // later lines against their keywords.
    for (const command_row& row : kTable) out.emplace_back(row.help_line);
    return out;
  }();
  // Shared by all callers and read-only; a caller that wants to reorder or shorten the lines has
  // to work on a copy.
  return lines;
}

}  // namespace talvo
