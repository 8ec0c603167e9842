/*
 * Builds the file series menu and runs it. One table of rows ties each menu item to its help line
 * and its command; the item list, the help list and the running menu are all made from it, so that
 * they cannot drift apart. When a row is chosen, the menu loop hands over a turn with the current
 * data and experiment, and the row adds the memory records and passes them to the series
 * operation. The print type lives in the file series state and so outlasts one run of the menu.
 */
#include "series/fileseries/file_series_interface.h"

#include <functional>
#include <string_view>
#include <utility>

#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"
#include "series/fileseries/average_statistics.h"
#include "series/fileseries/composite.h"
#include "series/fileseries/fileseries_state.h"
#include "series/fileseries/projections.h"
#include "series/fileseries/row_input.h"
#include "series/fileseries/series_integration.h"

namespace {

using namespace talvo;

// Handed to the status routines to name the place where an error arose.
constexpr std::string_view kFileSeriesPosition = "Subroutine TVO_GUI_FS ";
constexpr interface_menu_layout kMenuLayout{FILL_ACROSS_ROWS, 4, 12, 9, true};

const std::vector<std::string> kFileSeriesWelcome = {
    " ", "WELCOME TO THE FILE", " ", "SERIES PROCESSING GUI", " ",
    "\"AVERAGE\", \"INTEGRATE\"", " ", "calculate \"PROJECTIONS\"", " ",
    "or create a \"COMPOSITE\"", " ", "image from a a file series", " ",
    " "};

}  // namespace

namespace talvo {

namespace {

// A series command on the current data and experiment and the memory.
using series_command = void (*)(const INPUT_OPTIONS_BLOCK&, IMAGE_RECORD&, EXPERIMENT_RECORD&, IMAGE_RECORD&,
                                EXPERIMENT_RECORD&, int32_t&);

// Wraps a command that works on the memory as well as the current data into a menu row, with
// everything redrawn afterwards. The command is moved into the row's own function, so the row owns
// it and stays usable after the builder has returned.
kit_row series_row(std::string item, std::string help, std::function<void(kit_turn&, IMAGE_RECORD&,
                                                                         EXPERIMENT_RECORD&, int32_t&)> command) {
  return interface_row(
      std::move(item), std::move(help), kit_redraw::everything,
      [command = std::move(command)](kit_turn& t, int32_t& status) {
        // The record pointers are looked up at each run of the command and not when the row is
        // built, so that the command gets the memory records they lead to at that moment.
        RECORD_POINTERS& r = record_pointers();
        command(t, *r.memory_data, *r.memory_experiment, status);
      },
      false);
}

// For operations that already have the common signature and need no extra argument. Commands made
// by a lambda with a capture cannot become a plain function pointer and so go to the overload
// above. The input options are reached through the context of the turn, which must therefore have
// them set before the loop starts.
kit_row series_row(std::string item, std::string help, series_command command) {
  return series_row(std::move(item), std::move(help),
                    [command](kit_turn& t, IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment,
                              int32_t& status) {
                      command(*t.context.input_options, t.data, t.experiment, memory, memory_experiment, status);
                    });
}

// The rows; "STATISTICS" and "RESULTS" work on the results vectors when
// they are given.
std::vector<kit_row> file_series_rows(RESULTS_VECTORS_RECORD* results) {
  // Makes the command for two rows that differ in one flag: true for "AVERAGE", false for
  // "SUMMATION". The flag is captured by value because the command outlives this call.
  auto average = [](bool mean) {
    return [mean](kit_turn& t, IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
      TVO_AVERAGE(*t.context.input_options, mean, t.data, t.experiment, memory, memory_experiment, status);
    };
  };
  // The same pattern for the two integration rows: true for "KR19 INTEGRATE", false for
  // "INTEGRATE".
  auto integrate = [](bool kr19) {
    return [kr19](kit_turn& t, IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
      TVO_FSINTEGRATE(kr19, *t.context.input_options, t.data, t.experiment, memory, memory_experiment, status);
    };
  };
  // The order here is the order of the item list, and file_series_help swaps two of its lines by
  // their index. A row put in or taken out before "EXCHANGE" means that those indices have to
  // change as well.
  return {
      shared_row("EXIT", "EXIT: Exit TALVO"),
      series_row("AVERAGE", "AVERAGE: Create average from a series of files", average(true)),
      series_row("COMPOSITE", "COMPOSITE: Create composite image from a file series", TVO_COMPOSITE),
      needing_data(shared_row("DISPLAY")),
      shared_row("?"),
      series_row("KR19 INTEGRATE", "KR19 INTEGRATE: Integrate n * polar regions to n * 1-D scans", integrate(true)),
      series_row("INPUT (1-D)", "INPUT (1-D): Input a series of 1-D data-sets", TVO_FSINPUT),
      series_row("INTEGRATE", "INTEGRATE: Integrate n * 2-D regions to choice of n * 1-D scans", integrate(false)),
      interface_row(
          "HELP", "HELP: Help text on the \"FILE SERIES\" menu", kit_redraw::everything,
          [](kit_turn&, int32_t& status) { TVO_FS_WELCOME_TEXT(true, status); }, false),
      shared_row("EXCHANGE"),
      series_row("PROJECTIONS", "PROJECTIONS: Projection regions onto 1-D \"slices\"", TVO_FSPROJECTIONS),
      series_row("SUMMATION", "SUMMATION: Sum together a series of images from file", average(false)),
      shared_row("PRINT", "PRINT: Output current graphics a PostScript file"),
      shared_row("OPTIONS", "OPTIONS: Further display control menu"),
      shared_row("OUTPUT"),
      series_row("STATISTICS", "STATISTICS: Calculate statistics for a region of all images",
                 [results](kit_turn& t, IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment,
                           int32_t& status) {
                   // Dereferences the results pointer, so this row may be run only from a table
                   // that was built with real results vectors.
                   TVO_FSSTATISTICS(*t.context.input_options, t.data, t.experiment, memory, memory_experiment,
                                    *results, status);
                 }),
      interface_row(
          "RESULTS", "RESULTS: View, output, etc. results vectors", kit_redraw::everything,
          [results](kit_turn& t, int32_t& status) {
            // The menu is installed in the state by the program; until then the pointer is null
            // and choosing "RESULTS" does nothing.
            const fileseries_results_menu menu = fileseries_state().results_menu;
            if (menu != nullptr) menu(*t.context.input_options, t.experiment, *results, t.data, status);
          },
          false)};
}

}  // namespace

const std::vector<std::string>& file_series_items() {
  // Only the texts are taken from this table, which is then discarded, so the null results pointer
  // is never followed. The list is built at the first call and the same one is returned
  // afterwards.
  static const std::vector<std::string> items = row_items(file_series_rows(nullptr));
  return items;
}

const std::vector<std::string>& file_series_help() {
  // The list gives "EXCHANGE" before "HELP", unlike the menu.
  static const std::vector<std::string> help = [] {
    std::vector<std::string> lines = row_help(file_series_rows(nullptr));
    // Counted from 0, row 8 is "HELP" and row 9 is "EXCHANGE"; the swap changes the help list only
    // and leaves the menu order alone.
    std::swap(lines[8], lines[9]);
    return lines;
  }();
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
  // With a bad status no text is shown, and the status is left as it came.
  if (status != STATUS_GOOD) return;
  const std::vector<std::string>& text = file_series_welcome_text();
  talvo::show_help_text(graphical, text, status);
}

void TVO_GUI_FS(const talvo::INPUT_OPTIONS_BLOCK& options, std::string& current_file_name,
                talvo::RESULTS_VECTORS_RECORD& results, int32_t& status) {
  if (status_bad_on_entry(status, kFileSeriesPosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    // An x or y dimension below 1 is refused before any row can run, each with its own error
    // number: TVO_BASE + 1 for x, TVO_BASE + 2 for y.
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kFileSeriesPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kFileSeriesPosition);
  }
  // A reference into the state, so what is drawn now is still known when the menu is opened again.
  std::string& print_type = fileseries_state().print_type;
  // The table, the print type and the context are used by address or reference below. They have to
  // stay in scope until run_kit_loop returns, which they do as locals of this function or as
  // state.
  const std::vector<kit_row> rows = file_series_rows(&results);
  kit_context context{.print_type = &print_type, .file_name = &current_file_name, .input_options = &options};
  kit_interface ui;
  ui.layout = kMenuLayout;
  ui.rows = [&rows] { return rows; };
  ui.help = [] { return file_series_help(); };
  // Asks for the current data at each drawing, as a command may have changed it since the last.
  // The print type becomes "masked_image" only if draw_data_or_welcome returns true; otherwise it
  // keeps its earlier value.
  ui.draw_display = [&](int32_t& s) {
    if (draw_data_or_welcome(*record_pointers().current_data, kFileSeriesWelcome, s))
      set_print_type(print_type, "masked_image");
  };
  ui.quiet_click_without_data = true;
  // The escape is reset before the status is tested, so that an interrupted command does not carry
  // its escape into the next turn. The loop ends on leaving or on a status that is still bad.
  ui.turn_ends = [](bool leave, int32_t& s) {
    IO_RESET_ESCAPE(s);
    return s != STATUS_GOOD || leave;
  };
  run_kit_loop(ui, context, status);
}
