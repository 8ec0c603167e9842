/*
 * Runs the main image menu: it draws the current image or a welcome panel, waits for a choice and
 * carries out the row's callback, turn after turn, through the shared menu loop. One static table
 * of rows feeds the menu, the list of items and the help lines, so these cannot drift apart.
 * TVO_GUI_IP checks the data dimensions, then gathers the caller's options, the file name and its
 * own print type in a context that the callbacks reach through their turn. FILTER and GEOMETRIC
 * open menus of their own from inside a callback.
 */
#include "imageops/workbench/image_processing_interface.h"

#include <functional>
#include <string_view>
#include <utility>

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/movement_menu.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/workbench/filter_geometric_menus.h"
#include "records/main_state.h"

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_GUI_IP V0.26";
constexpr interface_menu_layout kMenuLayout{FILL_ACROSS_ROWS, 4, 12, 9, true};

// Passed to draw_data_or_welcome as the text to show when there is no image to draw.
const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE GENERAL", " ", "IMAGE PROCESSING GUI", " ",
                                           "PRESS \"INPUT\" TO ", " ", "SELECT A FILE", " ", " "};
const std::vector<std::string> kInputPrompt = {"SELECT FILE TO INPUT IMAGE DATA",
                                               "(click on \"HELP\" for list of formats)"};

}  // namespace

namespace talvo {

namespace {

// A sub-menu of the image's own; refused without data, after which only
// the menu is drawn again.
kit_row sub_menu_row(std::string item, std::string help, std::function<void(kit_turn&, int32_t&)> action) {
  // The argument about needing data is left at its default here, while INPUT and HELP below pass
  // false so that they work before an image has been read.
  kit_row row = interface_row(std::move(item), std::move(help), kit_redraw::menu_only, std::move(action));
  row.display_when_refused = false;
  return row;
}

// Built at the first call and kept for the whole run. The callbacks therefore must not capture
// anything belonging to one call of TVO_GUI_IP; whatever varies between calls reaches them through
// the turn and its context.
const std::vector<kit_row>& image_processing_rows() {
  static const std::vector<kit_row> rows = [] {
    // Changed before the table is built, because the elements of a braced list are copied into the
    // vector. With the flag set, a refused Z-SCALING draws the display again, in contrast to the
    // sub-menu rows.
    kit_row scaling = shared_row("Z-SCALING");
    scaling.display_when_refused = true;
    return std::vector<kit_row>{
        shared_row("EXIT", "EXIT: Exit TALVO"),
        needing_data(shared_row("DISPLAY")),
        shared_row("EXCHANGE"),
        sub_menu_row("FILTER", "FILTER: Filtering and smoothing operations",
                     [](kit_turn&, int32_t& status) { TVO_GUI_FILTER(status); }),
        shared_row("?"),
        shared_row("FULL"),
        sub_menu_row("GEOMETRIC", "GEOMETRIC: Geometrical operations on data",
                     [](kit_turn&, int32_t& status) { TVO_GUI_GEOMETRIC(status); }),
        interface_row(
            "INPUT", "INPUT: Input data from a file on disk", kit_redraw::everything,
            [](kit_turn& t, int32_t& status) {
              // Both context pointers are dereferenced without a test, so whoever runs these rows
              // must fill them, as TVO_GUI_IP does. The name goes into the caller's own string and
              // the image into the current record.
              FIO_GUI_INPUT(kInputPrompt, talvo::FIO_INPUT_SELECTION, *t.context.input_options, *t.context.file_name,
                            t.data, t.experiment, status);
            },
            false),
        interface_row(
            "HELP", "HELP: Help text on this graphical menu", kit_redraw::everything,
            [](kit_turn&, int32_t& status) { TVO_IP_WELCOME_TEXT(true, status); }, false),
        shared_row("OPTIONS", "OPTIONS: Further display control menu"),
        shared_row("OUTPUT"),
        shared_row("MATHS"),
        shared_row("PRINT"),
        sub_menu_row("MOVEMENT", "MOVEMENT: Easily controlled movement around an image",
                     [](kit_turn& t, int32_t& status) {
                       // Passes the print type by way of the context, so this row too depends on
                       // that pointer being set.
                       TVO_IMAGE(true, t.data, t.experiment, *t.context.print_type, status);
                     }),
        shared_row("UN-ZOOM"),
        shared_row("ZOOM IN", "ZOOM IN: Graphical region of interest definition"),
        scaling,
        shared_row("MASK")};
  }();
  return rows;
}

}  // namespace

// Derived from the row table once, so a row added or moved there changes this list without a
// second edit.
const std::vector<std::string>& image_processing_items() {
  static const std::vector<std::string> items = row_items(image_processing_rows());
  return items;
}

const std::vector<std::string>& image_processing_help() {
  static const std::vector<std::string> help = row_help(image_processing_rows());
  return help;
}

const std::vector<std::string>& image_processing_welcome_text() {
  static const std::vector<std::string> text = [] {
    // The text is laid out for a fixed-pitch font. The frame is 8 blanks and 33 dashes, 41 columns
    // in all. Further down, COMMANDS stands in columns 27 to 34 and its underline in 23 to 38,
    // both centred on 30.5, so a change to one indent needs the matching change to the other.
    const std::string frame = std::string(8, ' ') + std::string(33, '-');
    std::vector<std::string> t = {
        " ",
        frame,
        "        Welcome to the TALVO Image",
        "        Processing Graphical Menu",
        frame,
        " ",
        "The commands here allow you to input data from",
        "files (INPUT), display them in different ways",
        "(DISPLAY), apply arithmetic (MATHS), geometric",
        "(GEOMETRIC) and filtering (FILTER) operations,",
        "and save the results (OUTPUT). Many of the",
        "buttons start sub-menus of further commands.",
        " ",
        "Generally data analysis will start by using the",
        "\"INPUT\" command to input data from a file. Most",
        "options do not work until data have been input",
        "or created.",
        " ",
        "Some operations (i.e. binary ones) require two",
        "images: input one image, move it to the \"memory",
        "array\" with \"EXCHANGE\", and input the second.",
        "\"EXCHANGE\" swaps the two images.",
        " ",
        "Note: All commands, except \"EXCHANGE\" only work",
        "on the current \"Region of Interest\" (ROI).",
        " ",
        " ",
        std::string(26, ' ') + "COMMANDS",
        std::string(22, ' ') + std::string(16, '-'),
        " ",
        "\"EXIT\": Return to the top menu of interfaces.",
        " ",
        "\"DISPLAY\": 3-D views, contour plots, slices,",
        "projections and fields of numbers.",
        " ",
        "\"EXCHANGE\": Move the image between the program",
        "array and the memory array.",
        " ",
        "\"FILTER\": Filtering and smoothing of the data.",
        " ",
        "\"?\": A short list of the menu choices.",
        " ",
        "\"FULL\": The region of interest becomes the whole",
        "data; useful after \"ZOOM-IN\".",
        " ",
        "\"GEOMETRIC\": Geometrical operations on the data.",
        " ",
        "\"INPUT\": Opens the file selection to choose a",
        "file to input.",
        " ",
        "\"HELP\": This help text.",
        " ",
        "\"OPTIONS\": Further display control: colour",
        "tables, labels, grid lines and more.",
        " ",
        "\"OUTPUT\": Saves the region of interest in a",
        "chosen format.",
        " ",
        "\"MATHS\": Operations on one image or on two",
        "images, pixel by pixel.",
        " ",
        "\"PRINT\" writes the displayed image to a",
        "PostScript file whose name is asked. A large",
        "data set takes long to write and longer to",
        "print.",
        " ",
        "\"MOVEMENT\": Moves the displayed region within",
        "the data.",
        " ",
        "\"UN-ZOOM\": Enlarges the region of interest.",
        " ",
        "\"ZOOM-IN\" selects a sub-region of the data. ALL",
        "OPERATIONS, INCLUDING \"OUTPUT\", WORK ONLY ON THE",
        "SELECTED REGION.",
        " ",
        "\"Z-SCALING\" changes the intensity scaling of the",
        "false-colour or grey display.",
        " ",
        " ",
        std::string(25, '-'),
        "END OF HELP TEXT",
        std::string(25, '-'),
        " ",
        " ",
        " "};
    return t;
  }();
  return text;
}

}  // namespace talvo

void TVO_IP_WELCOME_TEXT(bool gui, int32_t& status) {
  talvo::show_help_text(gui, image_processing_welcome_text(), status);
}

void TVO_GUI_IP(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    // The reference is confined to this block because an exchange inside the loop can make another
    // record current. Later code follows the pointer again.
    const IMAGE_RECORD& data = *record_pointers().current_data;
    // Each dimension has its own error code, and x is tested first: a record of 0 by 0 fails with
    // TVO_BASE + 1. Data that are merely undefined pass, since the welcome panel covers that case.
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  }
  std::string print_type = "masked_image";
  // Holds pointers to a local string and to the caller's arguments. They stay valid because the
  // loop finishes before this function returns.
  kit_context context{.print_type = &print_type, .file_name = &file_name, .input_options = &input_options};
  kit_interface ui;
  ui.layout = kMenuLayout;
  // The lambda returns by value, so the loop works on a copy and cannot alter the static table.
  ui.rows = [] { return image_processing_rows(); };
  ui.draw_display = [&](int32_t& s) {
    // The print type is set back only when the drawing call returns true; otherwise it keeps its
    // last value.
    if (draw_data_or_welcome(*record_pointers().current_data, kWelcome, s)) set_print_type(print_type, "masked_image");
  };
  ui.turn_ends = [](bool leave, int32_t& s) {
    // The escape has to be cleared before the status is tested. In the other order a user escape
    // inside one command would end the whole interface, whereas now only another bad status or a
    // request to leave does.
    IO_RESET_ESCAPE(s);
    return s != STATUS_GOOD || leave;
  };
  run_kit_loop(ui, context, status);
}
