/*
 * Settles how the program starts: array sizes, variance arrays, shared memory, and whether there
 * is a graphics window and a graphical interface. TVO_MSET_OPTIONS sets defaults, lets the command
 * line change them, opens the window if one is wanted, and then asks for whatever sizes are still
 * open, by a form or by console prompts. The order matters, since a window that fails to open
 * switches the later questions to the console. Inside a macro nothing is asked. The final sizes
 * are stored in the internal database, where the next proposals are looked up.
 */
#include "main/interface/startup_options.h"

#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/dialogue_options.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/page_regions.h"
#include "imageops/banner_page.h"
#include "macro/macro_files.h"

using namespace talvo;

namespace {

// The limit handed to IO_GETARGS; the loop over the options runs on the size of the returned list
// instead.
constexpr int kMaxArguments = 30;

// Example names in the advice on a window that cannot be opened.
constexpr std::string_view kExampleHost = "computer1";
constexpr std::string_view kExampleTerminal = "xterm1";

// Shown for both the X and the Y prompt. The calls pass 7 beside this text, which is its number of
// lines, so a line added or removed here changes that number as well.
const std::vector<std::string> kSizeHelp = {
    "Here you are asked to define the size of the program arrays.  These will",
    "be used to store data \"inside\" TALVO.  Normally you will want the arrays",
    "to be at least as large as the image data to be input. If the dimensions",
    "are larger this does little harm,  but is wasteful of system  resources.",
    "If the arrays are smaller then not all of  an image can be input at full",
    "resolution.  Some input options allow an image to  be re-binned on input",
    "or for a sub-region of the image to be input."};

const std::vector<std::string> kSizesTitle = {"DIMENSIONS OF PROGRAM ARRAYS", "(need to be big enough to store",
                                              "and work on data)"};

// The button names quoted in this text are the labels given to the items in TVO_GUI_SIZES and have
// to be kept in step with them.
const std::vector<std::string> kSizesInfo = {
    "This size form allows you  to select the sizes of internal",
    "program arrays for storing 2-D detector and  other data.",
    "Normally you will want the arrays to be at least as large",
    "as your data, but it is possible to require arrays which",
    "are bigger, and it is also possible to work with arrays",
    "which are smaller by only inputting a sub-region of the",
    "data, or by re-binning the data on input.",
    " ",
    "The \"X-DIMENSION\" and \"Y-DIMENSION\" buttons ",
    "allow these number of pixels to be changed.",
    " ",
    "Normally memory arrays should be created as they are",
    "necessary for many operations, however if you need to",
    "limit the computer memory usage, they do not need to be",
    "created for simple display.",
    " ",
    "The \"MEMORY\" button controls the creation of the memory",
    "arrays, or not.",
    " ",
    "Normally variance (error) propagation is not necessary.",
    "If  it  is  required this option should be selected, but",
    "the requirements for computer memory for array space will ",
    "double and mathematical operations will take twice as long."};

// Has five lines, matching the 5 passed beside it in the variance prompt.
const std::vector<std::string> kVarianceHelp = {
    "Arrays to hold estimates of data value  variances may be created or not.",
    "If error propagation is to be carried out these will be needed, but they",
    "double the program array requirements and  will  make  many  operations",
    "slower.  Unless you are going to need error progation  e.g. for weighted",
    "fitting, it is best to reply \"NO\"."};

// Compares only the start of the text, so "-variances" matches "-var". A text shorter than a
// prefix does not match it. Case counts: "-dim" and "-DIM" are listed separately, and "-Dim"
// matches neither.
bool begins_with_any(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view p : prefixes)
    if (text.substr(0, p.size()) == p) return true;
  return false;
}

// The text without trailing blanks, cut to 20 characters.
std::string field_of(std::string_view text) {
  std::string out(trim_blanks(text));
  if (out.size() > 20) out.resize(20);
  return out;
}

// Reads sizes written directly behind the four characters of the option. For "-dim2048x1024" the
// separator is found at position 8, so the fields are "2048" and "1024". The two sizes are taken
// together or not at all, and only then is the question about sizes dropped. Without a separator,
// or with nothing before it, the option is passed over silently; fields that do not decode to
// positive numbers give a warning.
void read_dimensions_option(std::string_view argument, int32_t& x_dimension, int32_t& y_dimension, bool& ask_sizes,
                            int32_t& status) {
  const std::string_view text = trim_blanks(argument);
  if (text.size() <= 4) return;
  // The search starts behind the option's own letters. A small x is preferred, and a capital X is
  // looked for only when there is none.
  std::size_t letter = text.find('x', 4);
  if (letter == std::string_view::npos) letter = text.find('X', 4);
  if (letter == std::string_view::npos || letter == 4) return;
  bool x_ok = false;
  bool y_ok = false;
  int32_t x = 0;
  int32_t y = 0;
  IO_TOKTI(field_of(text.substr(4, letter - 4)), x_ok, x, status);
  IO_TOKTI(field_of(text.substr(letter + 1)), y_ok, y, status);
  if (x_ok && y_ok && x > 0 && y > 0) {
    x_dimension = x;
    y_dimension = y;
    ask_sizes = false;
  } else {
    IO_WRITE("WARNING: Command line option to set program array sizes could not be", status);
    IO_WRITE("         decoded successfully", status);
  }
}

// Puts the example names into the advice, so that the last command reads "setenv DISPLAY
// xterm1:0", and writes it line by line to the console, as no window is there to show it.
void write_no_window_warning(int32_t& status) {
  const std::string host(kExampleHost);
  const std::string terminal(kExampleTerminal);
  const std::vector<std::string> lines = {
      "WARNING: There was a problem opening the graphics output window. This may be a",
      "        problem of the X-terminal not accepting graphics output from the host",
      "        running TALVO. If this is the case it can be cured by using the xhost",
      "         program e.g. if TALVO is running on system '" + host + "', then enter:",
      "         xhost +" + host,
      "         on the local machine which is being used as an X-terminal.",
      " ",
      "         If the problem does not seem to be linked to 'xhost' then check that",
      "         the \"DISPLAY\" variable is properly defined. You can enter:",
      "         printenv DISPLAY",
      "         (for users of the \"C\"-shell or \"T\"-shell) to check the current ",
      "         output destination.",
      " ",
      "         e.g. If the X-terminal is called '" + terminal + "' then the \"DISPLAY\" variable",
      "         should be set to '" + terminal + ":0'. To achieve this enter:",
      "         setenv DISPLAY " + terminal + ":0",
      " ",
      "         GRAPHICS OUTPUT and the \"GRAPHICS USER INTERFACE\" are UNAVAILABLE.",
      " "};
  for (const std::string& line : lines) IO_WRITE(line, status);
}

}  // namespace

namespace talvo {

// Proposes a Y size to go with an X size: 1242 gives 1152, while a width not in the list, such as
// 1000, gives a square array. It is only a proposal, which the user can change at the prompt.
int32_t default_y_dimension(int32_t x_dimension) {
  switch (x_dimension) {
    case 1152: return 1482;
    case 1200: return 1200;
    case 1242: return 1152;
    case 2048: return 2464;
    case 2304: return 2964;
    case 2816: return 2052;
    default: return x_dimension;
  }
}

}  // namespace talvo

// create_memory and memory_id get no default here, so they keep the caller's values unless the
// form or a readable "-id=" number replaces them. The other settings are overwritten at once,
// whatever the caller had in them.
void TVO_MSET_OPTIONS(std::string_view version, int32_t& x_dimension, int32_t& y_dimension, bool& create_memory,
                      bool& variances, bool& graphics_on, bool& graphical_interface, bool& shared_memory,
                      int32_t& memory_id, bool& menus_without_window, IMAGE_RECORD& current, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_MSET_OPTIONS V1.0 ")) return;

  // These sizes stand when a macro is running and no size option was given; outside a macro the
  // questions below start from other values.
  x_dimension = 2048;
  y_dimension = 2048;
  variances = false;
  graphics_on = true;
  graphical_interface = true;
  shared_memory = false;
  menus_without_window = false;

  bool in_macro = false;
  IO_INQ_INMACRO(in_macro, status);
  int count = 0;
  std::vector<std::string> arguments;
  IO_GETARGS(kMaxArguments, count, arguments, status);

  // An option that answers a question also switches that question off. Entry 0 of the list is
  // skipped, and an argument that fits no branch is ignored without a message.
  bool ask_sizes = true;
  bool ask_variances = true;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (begins_with_any(argument, {"-dim", "+dim", "-DIM", "+DIM"})) {
      read_dimensions_option(argument, x_dimension, y_dimension, ask_sizes, status);
    } else if (begins_with_any(argument, {"-var", "+var", "-VAR", "+VAR"})) {
      variances = true;
      ask_variances = false;
    } else if (begins_with_any(argument, {"-id=", "-ID="})) {
      shared_memory = true;
      bool read = false;
      int32_t id = 0;
      // The number starts behind the four characters of "-id=", so "-id=42" is read as 42.
      IO_TOKTI(field_of(argument.substr(4)), read, id, status);
      if (read) memory_id = id;
    } else if (begins_with_any(argument, {"-nogr", "+nogr", "-NOGR", "+NOGR"})) {
      graphics_on = false;
      graphical_interface = false;
    } else if (begins_with_any(argument, {"-gmm", "+gmm", "-GMM", "+GMM"})) {
      // Unlike "-nogr", this leaves graphical_interface on: no window is opened, yet the sizes are
      // still asked for with the form and not at the console.
      graphics_on = false;
      menus_without_window = true;
    } else if (begins_with_any(argument, {"-key", "+key", "-KEY", "+KEY"})) {
      // "-keyboard" and its forms begin with "-key" and its forms.
      graphical_interface = false;
    }
  }

  if (graphics_on) {
    int32_t x_start = 0;
    int32_t y_start = 0;
    int32_t x_end = 0;
    int32_t y_end = 0;
    int code = 0;
    IO_INQ_IKEYVALUE("X_START_WINDOW", x_start, code, status);
    IO_INQ_IKEYVALUE("Y_START_WINDOW", y_start, code, status);
    IO_INQ_IKEYVALUE("X_END_WINDOW", x_end, code, status);
    IO_INQ_IKEYVALUE("Y_END_WINDOW", y_end, code, status);
    const bool position_given = code == 0;
    // The end positions are inclusive, hence the added 1: a window from 100 to 899 is 800 wide.
    GS_OPEN_GRAPHICS(position_given, x_start, y_start, x_end - x_start + 1, y_end - y_start + 1, status);
    if (status == PG_BASE + 2001) {
      // This one failure is not fatal. The status is cleared before anything else so that the
      // start can go on, and both graphics flags go off so that the questions below use the
      // console. Any other bad status stays set.
      IO_STATUS_RESET(status);
      graphics_on = false;
      graphical_interface = false;
      write_no_window_warning(status);
    } else if (!in_macro) {
      TVO_BANNER(version, graphical_interface, status);
    }
  } else {
    IO_WRITE("INFO: The graphics system has been turned off by a command line option", status);
  }

  // A macro runs without questions, so it leaves with the defaults or the command line values and
  // does not store them in the database.
  if (in_macro) return;

  if (ask_sizes) {
    // The 2048 set above gives way to 512 as the starting proposal, which the sizes kept in the
    // database can replace.
    x_dimension = 512;
    y_dimension = 512;
    int code = 0;
    IO_INQ_IKEYVALUE("DIM1_DATA", x_dimension, code, status);
    IO_INQ_IKEYVALUE("DIM2_DATA", y_dimension, code, status);
    if (graphical_interface) {
      // The form also covers memory and variances, so a size option on the command line, which
      // skips this block, leaves those two unasked as well.
      TVO_GUI_SIZES(x_dimension, y_dimension, create_memory, variances, status);
    } else {
      const std::vector<std::string> error = {"Must be an integer in the defined range"};
      IO_INPI(true, 1, 1000000, true, "X DIMENSION FOR ARRAYS", 7, kSizeHelp, 1, error, x_dimension, status);
      // The Y proposal follows the X size just entered and not the one read from the database.
      y_dimension = default_y_dimension(x_dimension);
      IO_INPI(true, 1, 1000000, true, "Y DIMENSION FOR ARRAYS", 7, kSizeHelp, 1, error, y_dimension, status);
      if (ask_variances)
        IO_INPL(false, false, false, true, "CREATE VARIANCE ARRAYS", 5, kVarianceHelp, 1,
                {"You must enter \"YES\" or \"NO\""}, variances, status);
    }
  }

  int code = 0;
  IO_SET_IKEYVALUE("DIM1_DATA", x_dimension, code, status);
  IO_SET_IKEYVALUE("DIM2_DATA", y_dimension, code, status);
}

// Edits the four settings in one form. The form works on its own copies, and each add call returns
// the index under which the entered value is read back, so the items can be reordered without
// touching the lines that fetch the results.
void TVO_GUI_SIZES(int32_t& x_dimension, int32_t& y_dimension, bool& create_memory, bool& variances,
                   int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_GUI_SIZES V1.0 ")) return;
  GS_FORM_ITEMS items(9);
  const std::size_t x = items.add_integer("X-DIMENSION", "FIRST DIMENSION OF ARRAYS",
                                          "Enter number of pixels \"horizontally\" for arrays", true, 1, 100000,
                                          x_dimension);
  const std::size_t y = items.add_integer("Y-DIMENSION", "SECOND DIMENSION OF ARRAYS",
                                          "Enter number of pixels \"vertically\" for arrays", true, 1, 100000,
                                          y_dimension);
  const std::size_t memory = items.add_logical("MEMORY", "CREATE MEMORY ARRAYS",
                                               "Enter \"YES\" to be able to perform maths, etc.", create_memory);
  const std::size_t with_variances = items.add_logical(
      "VARIANCES", "CREATE VARIANCE ARRAYS", "Enter \"YES\" for error propagation (slower)", variances);
  // When the form is not accepted the arguments keep what they came in with, and the caller goes
  // on with its proposals.
  if (!form_accepted(kSizesTitle, kSizesInfo, items, status)) return;
  x_dimension = items.int_values[x];
  y_dimension = items.int_values[y];
  create_memory = items.log_values[memory];
  variances = items.log_values[with_variances];
}

// With graphical false no banner is drawn, but the transformation is still set back as long as the
// low-level graphics are open.
void TVO_BANNER(std::string_view version, bool graphical, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_BANNER V1.0 ")) return;
  if (graphical) TVO_DRAW_BANNER(version, status);
  // The transformation belongs to the low-level graphics: without them open
  // there is nothing to set back.
  if (!PG_INQ_OPEN(status)) return;
  // The same four variables carry first the data window and then the viewport, so each inquiry has
  // to stay directly before the call that uses its result.
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 1.0f;
  float y_max = 1.0f;
  GS_INQ_DDDR(x_min, y_min, x_max, y_max, status);
  PG_DATAWINDOW(x_min, y_min, x_max, y_max, status);
  GS_INQ_GPP(x_min, y_min, x_max, y_max, status);
  PG_VIEWPORT(x_min, y_min, x_max, y_max, status);
}
