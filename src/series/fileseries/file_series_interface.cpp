#include "series/fileseries/file_series_interface.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "dialogue/pager.h"
#include "dialogue/status.h"
#include "fileio/commands/output_command.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/display_menu.h"
#include "imageops/kit/display_options.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/printing.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"
#include "records/record_exchange.h"
#include "series/fileseries/average_statistics.h"
#include "series/fileseries/composite.h"
#include "series/fileseries/fileseries_state.h"
#include "series/fileseries/projections.h"
#include "series/fileseries/row_input.h"
#include "series/fileseries/series_integration.h"

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_GUI_FS ";
constexpr interface_menu_layout kMenuLayout{FILL_ACROSS_ROWS, 4, 12, 9, true};

const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE FILE", " ", "SERIES PROCESSING GUI", " ",
                                           "\"AVERAGE\", \"INTEGRATE\"", " ", "calculate \"PROJECTIONS\"", " ",
                                           "or create a \"COMPOSITE\"", " ", "image from a a file series", " ",
                                           " "};

// The choices that act only on defined data.
constexpr std::array<std::string_view, 3> kNeedData = {"OUTPUT", "DISPLAY", "PRINT"};

}  // namespace

namespace talvo {

const std::vector<std::string>& file_series_items() {
  static const std::vector<std::string> items = {
      "EXIT",        "AVERAGE",    "COMPOSITE", "DISPLAY", "?",       "KR19 INTEGRATE", "INPUT (1-D)", "INTEGRATE",
      "HELP",        "EXCHANGE",   "PROJECTIONS", "SUMMATION", "PRINT", "OPTIONS",      "OUTPUT",      "STATISTICS",
      "RESULTS"};
  return items;
}

const std::vector<std::string>& file_series_help() {
  static const std::vector<std::string> help = {
      "EXIT: Exit TALVO",
      "AVERAGE: Create average from a series of files",
      "COMPOSITE: Create composite image from a file series",
      "DISPLAY: Further graphical display possibilities",
      "?: This help on the menu choices",
      "KR19 INTEGRATE: Integrate n * polar regions to n * 1-D scans",
      "INPUT (1-D): Input a series of 1-D data-sets",
      "INTEGRATE: Integrate n * 2-D regions to choice of n * 1-D scans",
      "EXCHANGE: Swap current data with the \"memory\"",
      "HELP: Help text on the \"FILE SERIES\" menu",
      "PROJECTIONS: Projection regions onto 1-D \"slices\"",
      "SUMMATION: Sum together a series of images from file",
      "PRINT: Output current graphics a PostScript file",
      "OPTIONS: Further display control menu",
      "OUTPUT: Save data in an output file",
      "STATISTICS: Calculate statistics for a region of all images",
      "RESULTS: View, output, etc. results vectors"};
  return help;
}

const std::vector<std::string>& file_series_welcome_text() {
  static const std::vector<std::string> text = {
      "----------------------------------------------------",
      "            Welcome to the TALVO File",
      "         Series Processing Graphical Menu",
      "----------------------------------------------------",
      " ",
      "The commands of this menu input and average data",
      "from a series of files (\"AVERAGE\"), create a",
      "composite image from a series (\"COMPOSITE\"), and",
      "let you view (\"DISPLAY\") and save (\"OUTPUT\") the",
      "results. A series is defined by its first and its",
      "last file and the increment between file numbers;",
      "every file of the series is then input in turn.",
      "Further commands sum a series (\"SUMMATION\"),",
      "calculate statistics of every file (\"STATISTICS\"),",
      "project a region of every file onto a line",
      "(\"PROJECTIONS\"), input one row of every file",
      "(\"INPUT (1-D)\") and integrate every file to a",
      "1-D scan (\"INTEGRATE\").",
      " ",
      "                    COMMANDS",
      "                    --------",
      " ",
      "EXIT: Return to the top level menu.",
      " ",
      "DISPLAY: Further graphical display possibilities:",
      "contour plots, 3-D surfaces, graphs and more.",
      " ",
      "EXCHANGE: Swap the current data with the",
      "\"memory\". Operations which keep the original",
      "data leave it in the \"memory\", from where",
      "\"EXCHANGE\" brings it back.",
      " ",
      "?: A short description of each menu choice.",
      " ",
      "HELP: This help text.",
      " ",
      "OPTIONS: Further display control: colour tables,",
      "image scaling, axes, titles and labels.",
      " ",
      "OUTPUT: Saves the current region of interest in a",
      "file of a chosen format. The formats are listed",
      "and explained in the output menu.",
      " ",
      "PRINT: Writes the displayed graphics to a",
      "PostScript file, for printing or inclusion in",
      "documents. For large data this can take a long",
      "time, as every pixel is written.",
      " ",
      "RESULTS: Views and saves the results vectors, for",
      "example the values that \"STATISTICS\" calculates",
      "for every file of a series.",
      " ",
      "The results of a series operation replace the",
      "current data; the last file input is left in the",
      "\"memory\" by \"PROJECTIONS\", \"INPUT (1-D)\" and",
      "\"INTEGRATE\".",
      " ",
      "Further details of all the commands are given in",
      "the TALVO reference manual, which is installed",
      "with the program in its documentation folder.",
      " ",
      " ",
      "            ----------------------------",
      "                  END OF HELP TEXT",
      "            ----------------------------",
      " ",
      " ",
      " "};
  return text;
}

}  // namespace talvo

void TVO_FS_WELCOME_TEXT(bool graphical, int32_t& status) {
  if (status != STATUS_GOOD) return;
  const std::vector<std::string>& text = file_series_welcome_text();
  talvo::show_help_text(graphical, text, status);
}

void TVO_GUI_FS(const talvo::INPUT_OPTIONS_BLOCK& options, std::string& current_file_name,
                talvo::RESULTS_VECTORS_RECORD& results, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  }
  const std::vector<std::string>& items = file_series_items();
  std::string& print_type = fileseries_state().print_type;
  bool redraw_data = true;
  bool redraw_menu = true;

  for (;;) {
    // The records are read afresh on each pass: "EXCHANGE" swaps them.
    RECORD_POINTERS& r = record_pointers();
    IMAGE_RECORD& data = *r.current_data;
    EXPERIMENT_RECORD& experiment = *r.current_experiment;
    IMAGE_RECORD& memory = *r.memory_data;
    EXPERIMENT_RECORD& memory_experiment = *r.memory_experiment;
    const menu_input in = interface_menu_turn(
        items, kMenuLayout, 2,
        [&](int32_t& s) {
          if (draw_data_or_welcome(data, kWelcome, s)) set_print_type(print_type, "masked_image");
        },
        redraw_data, redraw_menu, status);
    const std::string& c = in.command;
    bool leave = false;

    if (menu_input_answered(in, redraw_data, redraw_menu, status)) {
      // Nothing more to do.
    } else if (in.type == 0) {
      redraw_data = false;
      redraw_menu = false;
      if (data.defined) TVO_CLICK(data, in.x, in.y, experiment, redraw_data, redraw_menu, status);
    } else if (std::find(kNeedData.begin(), kNeedData.end(), c) != kNeedData.end() && !data.defined) {
      GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
    } else if (c == "EXIT") {
      leave = true;
    } else if (c == "?") {
      GS_MESSAGE(17, 17, file_series_help(), status);
    } else if (c == "EXCHANGE") {
      TVO_SWAP_POINTERS(status);
    } else if (c == "AVERAGE" || c == "SUMMATION") {
      TVO_AVERAGE(options, c == "AVERAGE", data, experiment, memory, memory_experiment, status);
    } else if (c == "COMPOSITE") {
      TVO_COMPOSITE(options, data, experiment, memory, memory_experiment, status);
    } else if (c == "HELP") {
      TVO_FS_WELCOME_TEXT(true, status);
    } else if (c == "KR19 INTEGRATE" || c == "INTEGRATE") {
      TVO_FSINTEGRATE(c == "KR19 INTEGRATE", options, data, experiment, memory, memory_experiment, status);
    } else if (c == "INPUT (1-D)") {
      TVO_FSINPUT(options, data, experiment, memory, memory_experiment, status);
    } else if (c == "OPTIONS") {
      TVO_OPTIONS(experiment, data, print_type, status);
      redraw_data = false;
    } else if (c == "OUTPUT") {
      FIO_GUI_OUTPUT(current_file_name, data, experiment, status);
    } else if (c == "DISPLAY") {
      TVO_DISPLAY(print_type, status);
    } else if (c == "PRINT") {
      TVO_PRINT(true, print_type, data, status);
      redraw_data = false;
    } else if (c == "PROJECTIONS") {
      TVO_FSPROJECTIONS(options, data, experiment, memory, memory_experiment, status);
    } else if (c == "RESULTS") {
      const fileseries_results_menu menu = fileseries_state().results_menu;
      if (menu != nullptr) menu(options, experiment, results, data, status);
    } else if (c == "STATISTICS") {
      TVO_FSSTATISTICS(options, data, experiment, memory, memory_experiment, results, status);
    }

    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD || leave) return;
  }
}
