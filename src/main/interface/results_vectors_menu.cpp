/*
 * Lets the user view, load, save, resize and transfer 1-D results vectors from a graphics menu.
 * TVO_GUI_VECTORS asks for a vector number and then runs a menu loop whose rows share the vector
 * store, a list of X values and a work record through which vectors pass to and from files. The
 * chosen number, the file selection, the labels and the X pixel size are held in
 * gui_settings_state, not in the menu's own variables. Vector and sample numbers count from 1, and
 * drawing and transfer first check the index range stored for the vector.
 */
#include "main/interface/results_vectors_menu.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/output_command.h"
#include "fileio/text/curvo.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/widgets/menu_loop.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/text_block.h"
#include "imageops/kit/display_options.h"
#include "main/interface/gui_settings_state.h"
#include "main/interface/side_menu.h"
#include "main/interface/texts.h"
#include "records/vector_conversions.h"

using namespace talvo;

namespace {

// The same code that TVO_ARRAYS reports when the results vectors cannot be allocated.
constexpr int32_t kAllocationFailure = MA_BASE + 1002;

void warning(const std::string& line, int32_t& status) { macro_graphics().GS_FWARNING({line}, status); }

// 1.0, 2.0, ... for every possible value; false when it cannot be made.
bool make_x_values(int32_t n, std::vector<float>& x_values) {
  // Expects n not to be negative: converted to an unsigned size it would become huge and raise
  // length_error, which is not caught here. The menu rejects sizes below 1, and the size prompt is
  // given a lower limit of 10.
  try {
    x_values.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Sample number s sits at index s - 1, so n = 3 gives 1.0, 2.0, 3.0.
  for (int32_t i = 0; i < n; ++i) x_values[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  return true;
}

// The current vector in the work record, and a copy of the experiment with
// the X pixel size kept for the vectors.
bool extract(const RESULTS_VECTORS_RECORD& vectors, const std::vector<float>& x_values, IMAGE_RECORD& work,
             const EXPERIMENT_RECORD& experiment, EXPERIMENT_RECORD& copy, int32_t& status) {
  const gui_settings_state_block& kept = gui_settings_state();
  IO_IMAGE_VECTOR(kept.current_vector, vectors, vectors.max_values, x_values, kept.vector_x_label,
                  kept.vector_y_label, kept.vector_z_label, work, status);
  // Changing a copy leaves the caller's experiment with its own pixel size; the other fields go to
  // the output as they are.
  copy = experiment;
  copy.x_pixel_size = kept.vectors_x_pixel_size;
  return status == STATUS_GOOD;
}

// Reads a file into the work record and then copies that record into the current vector. An escape
// or a failed read returns before the copy, so the stored vector stays as it was.
void input_vector(const INPUT_OPTIONS_BLOCK& options, EXPERIMENT_RECORD& experiment, RESULTS_VECTORS_RECORD& vectors,
                  std::vector<float>& x_values, IMAGE_RECORD& work, int32_t& status) {
  gui_settings_state_block& kept = gui_settings_state();
  // One row of max_values points without variances: the work record is made as long as a vector
  // can be.
  IO_IMAGE_ALLOCATE(vectors.max_values, 1, false, work, status);
  if (status != STATUS_GOOD) return;
  FIO_GUI_INPUT({"SELECT FILE TO INPUT (1-D vector)", "(click on \"HELP\" for list of formats)"},
                FIO_INPUT_SELECTION, options, kept.vectors_file, work, experiment, status);
  // Only data that were read become the vector.
  if (status != STATUS_GOOD || !work.defined) return;
  // The vector number may still be below 1 when no vector has been chosen; the data then go into
  // vector 1.
  if (kept.current_vector < 1) kept.current_vector = 1;
  IO_IMAGE2VECTOR(work, kept.current_vector, vectors.max_values, x_values, vectors, kept.vector_x_label,
                  kept.vector_y_label, kept.vector_z_label, status);
  // Remembered apart from the experiment so that extract can put it back when a vector is written
  // out.
  kept.vectors_x_pixel_size = experiment.x_pixel_size;
}

// Asks for both sizes, builds an empty store aside and moves it in once all its arrays exist. An
// escape at a prompt therefore keeps the old vectors. If memory runs out, the store is left empty
// with the failure status set.
void set_sizes(RESULTS_VECTORS_RECORD& vectors, std::vector<float>& x_values, int32_t& status) {
  int32_t number = vectors.num_vectors;
  int32_t values = vectors.max_values;
  const std::vector<std::string> error = {"Enter a valid integer within given range"};
  macro_graphics().GS_INPI(true, 10, 10000, true, "NUMBER OF RESULTS VECTORS",
                           {"Maximum number of results vectors which can be used"}, error, number, status);
  macro_graphics().GS_INPI(true, 10, 10000, true, "MAXIMUM NUMBER OF VALUES IN EACH VECTOR",
                           {"Maximum number of values in each vector"}, error, values, status);
  if (status != STATUS_GOOD) return;
  RESULTS_VECTORS_RECORD sized;
  sized.max_values = values;
  sized.num_vectors = number;
  sized.num_in_use = 0;
  try {
    // The product is formed in size_t. The largest answers, 10000 by 10000, need 100 million
    // floats or 400 MB, so a failed allocation is a case to expect.
    sized.values.assign(static_cast<std::size_t>(values) * static_cast<std::size_t>(number), 0.0f);
    // First index values + 1 with last index 0 marks an empty vector: for 500 values the pair is
    // 501 and 0, which vector_well_defined refuses because first is greater than last.
    sized.first_index.assign(static_cast<std::size_t>(number), values + 1);
    sized.last_index.assign(static_cast<std::size_t>(number), 0);
    sized.titles.assign(static_cast<std::size_t>(number), std::string());
  } catch (const std::bad_alloc&) {
    vectors = RESULTS_VECTORS_RECORD{};
    return status_fail(status, kAllocationFailure, "Subroutine TVO_GUI_VECTORS V0.12");
  }
  vectors = std::move(sized);
  // The X values must follow the new length, since draw_graph hands their pointer over together
  // with max_values as the array length.
  if (!make_x_values(values, x_values)) status_fail(status, kAllocationFailure, "Subroutine TVO_GUI_VECTORS V0.12");
}

// Plots the current vector between its first and last index. A vector without a proper range is
// passed over in silence, because this runs as part of the menu's redraw.
void draw_graph(const RESULTS_VECTORS_RECORD& vectors, const std::vector<float>& x_values, int32_t& status) {
  const int32_t n = gui_settings_state().current_vector;
  if (!vector_well_defined(vectors, n)) return;
  // Points at sample 1 of vector n, not at its first valid sample, so the stored first and last
  // indices can be passed on unchanged.
  const float* values = vectors.values.data() + vectors.index(1, n);
  GS_XYSGRAPH(vectors.max_values, vectors.first_index[static_cast<std::size_t>(n - 1)],
              vectors.last_index[static_cast<std::size_t>(n - 1)], x_values.data(), values,
              vectors.titles[static_cast<std::size_t>(n - 1)], "Samples", "Values", status);
}

}  // namespace

namespace talvo {

// Tells whether vector n exists and has a usable sample range. The number is checked against the
// count and both index arrays before they are read. With max_values 100, the range 5 to 100
// passes, 0 to 50 fails, and the empty marker 101 to 0 fails.
bool vector_well_defined(const RESULTS_VECTORS_RECORD& vectors, int32_t n) {
  if (n < 1 || n > vectors.num_vectors || static_cast<std::size_t>(n) > vectors.first_index.size() ||
      static_cast<std::size_t>(n) > vectors.last_index.size())
    return false;
  const int32_t first = vectors.first_index[static_cast<std::size_t>(n - 1)];
  const int32_t last = vectors.last_index[static_cast<std::size_t>(n - 1)];
  return first > 0 && first <= last && last <= vectors.max_values;
}

}  // namespace talvo

// Lets the user choose the current vector, listing the titles first when a graphics window is
// open. The caller's number changes only after a good answer; an escape or a failure leaves it as
// it was.
void TVO_INP_NUMVECTOR(const RESULTS_VECTORS_RECORD& vectors, int32_t& current, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INP_NUMVECTOR V0.2")) return;
  // With no vector in use no answer could be accepted.
  if (vectors.num_in_use < 1) {
    warning("No vectors have been defined", status);
    return;
  }
  // Offers the vector after the current one and wraps at the end: with 3 in use, 2 proposes 3 and
  // 3 proposes 1. This lets the user step through the vectors by accepting the default.
  int32_t proposed = current + 1 > vectors.num_in_use ? 1 : current + 1;
  if (PG_INQ_OPEN(status)) {
    std::vector<std::string> lines = {"Vector No.:  Title"};
    // The list stops at 100 entries to fit the page, but a higher number in use can still be
    // entered at the prompt.
    for (int32_t n = 1; n <= std::min(vectors.num_in_use, 100); ++n) {
      const std::string& title = vectors.titles[static_cast<std::size_t>(n - 1)];
      // Titles are cut to 20 characters to keep each entry on one line.
      lines.push_back(format_i(n, 6) + ":" + std::string(9, ' ') + title.substr(0, std::min<std::size_t>(20, title.size())));
    }
    int32_t format = 0;
    float width = 1.0f;
    float height = 1.0f;
    macro_graphics().GS_INQ_WINDOWFORMAT(format, width, height, status);
    macro_graphics().GS_BACKGROUND(status);
    const int32_t count = static_cast<int32_t>(lines.size());
    GS_TEXT(count, count, lines, 0.0f, 0.0f, width, height, status);
    macro_graphics().GS_UPDATE(status);
  }
  macro_graphics().GS_INPI(true, 1, vectors.num_in_use, true, "NUMBER OF CURRENT VECTOR",
                           {"Enter number of vector to view, output, etc."}, {"Enter integer within given range"},
                           proposed, status);
  if (status != STATUS_GOOD) return;
  // The warning does not refuse the choice: the number is still taken, and draw_graph then draws
  // nothing for it.
  if (!vector_well_defined(vectors, proposed)) warning("The vector is improperly defined", status);
  current = proposed;
}

// Copies the valid samples of one vector into the first row of the main data record and gives it
// the vector's title. The record must already be allocated, as its dimensions limit how much is
// copied.
void TVO_VECTOR2DATA(const RESULTS_VECTORS_RECORD& vectors, std::span<const float> x_values, int32_t vec_num,
                     IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_VECTOR2DATA V0.3";
  if (status_bad_on_entry(status, position)) return;
  if (vectors.max_values < 1) return status_fail(status, TVO_BASE + 1, position);
  if (vectors.num_vectors < 1) return status_fail(status, TVO_BASE + 2, position);
  // Stricter than vector_well_defined, which accepts numbers up to num_vectors: here the vector
  // must also be among those in use.
  if (vec_num < 1 || vec_num > vectors.num_in_use) return status_fail(status, TVO_BASE + 17, position);
  if (data.dim.x < 1 || data.dim.y < 1) return status_fail(status, TVO_BASE + 1, position);
  if (!vector_well_defined(vectors, vec_num)) {
    warning("The vector is improperly defined", status);
    return;
  }
  const int32_t first = vectors.first_index[static_cast<std::size_t>(vec_num - 1)];
  const int32_t last = vectors.last_index[static_cast<std::size_t>(vec_num - 1)];
  const int32_t available = static_cast<int32_t>(std::min<std::size_t>(x_values.size(), static_cast<std::size_t>(last)));
  // The count is the smallest of the vector's range, the row length and the X values from first
  // onwards. For samples 11 to 60 it is 50; a row of 40 cuts it to 40, and with just 30 X values
  // it is 30 - 11 + 1 = 20. The lower bound of 0 covers X values that end before first.
  const int32_t k = std::min({last - first + 1, data.dim.x, std::max(available - first + 1, 0)});
  for (int32_t i = 0; i < k; ++i) {
    // Samples move to the start of the row while the X axis keeps their own positions: with first
    // = 11, sample 11 lands in column 1 with the X value stored for sample 11.
    data.data[data.index(i + 1, 1)] = vectors.values[vectors.index(first + i, vec_num)];
    data.XAXIS[static_cast<std::size_t>(i)] = x_values[static_cast<std::size_t>(first - 1 + i)];
  }
  // The size is set before the region is reset to full. With nothing copied, k is 0 and the record
  // is marked as not defined below.
  data.size = {k, 1};
  data.YAXIS[0] = 0.5f;
  IO_IMAGE_ROIFULL(data, status);
  data.defined = k >= 1;
  data.title = vectors.titles[static_cast<std::size_t>(vec_num - 1)];
  data.x_axis_label = "Sample";
  data.y_axis_label = " ";
  data.z_axis_label = "Value";
  IO_WRITE("NOTE: Results vector transferred to main data", status);
}

// Checks the store, gets a vector number and then runs the menu until it is left. The rows capture
// the locals by reference, so work, x_values and print_type must stay alive until run_menu_loop
// returns.
void TVO_GUI_VECTORS(const INPUT_OPTIONS_BLOCK& input_options, EXPERIMENT_RECORD& experiment,
                     RESULTS_VECTORS_RECORD& vectors, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_GUI_VECTORS V0.12";
  if (status_bad_on_entry(status, position)) return;
  IMAGE_RECORD work;
  if (vectors.max_values < 1) return status_fail(status, TVO_BASE + 1, position);
  if (vectors.num_vectors < 1) return status_fail(status, TVO_BASE + 2, position);
  if (vectors.num_in_use < 1) {
    warning("No vectors have been defined", status);
    return;
  }
  std::vector<float> x_values;
  if (!make_x_values(vectors.max_values, x_values)) return status_fail(status, kAllocationFailure, position);
  gui_settings_state_block& kept = gui_settings_state();
  TVO_INP_NUMVECTOR(vectors, kept.current_vector, status);
  // Leaving at the first prompt ends the command before the menu is built.
  if (!side_menu_continues(status)) return;

  // What PRINT in the display menus prints.
  std::string print_type = "masked_image";
  // Wraps an action that needs just the status into the form the menu loop expects. A row redraws
  // everything unless it asks for less, as OPTIONS does with menu_only.
  const auto row = [](std::string item, std::string help, std::function<void(int32_t&)> act,
                      menu_redraw redraw = menu_redraw::everything) {
    return menu_row{std::move(item), std::move(help), redraw,
                    [act = std::move(act)](menu_turn&, int32_t& status) { act(status); }};
  };
  const auto no_data = [](int32_t& status) { warning("DATA NEEDED, BUT NONE IS DEFINED", status); };
  const std::vector<menu_row> rows = {
      exit_row(),
      row("ZOOM IN", "ZOOM IN: Define smaller graphical display region", no_data),
      row("INPUT", "INPUT: Input data from a file on disk",
          [&](int32_t& status) { input_vector(input_options, experiment, vectors, x_values, work, status); }),
      row("SET SIZES", "SET SIZES: Define number of vectors and values (destroys old values)",
          [&](int32_t& status) { set_sizes(vectors, x_values, status); }),
      help_row(),
      row("FULL", "FULL: View image of full data",
          [](int32_t& status) { GS_SET_AUTODDR(true, true, true, true, status); }),
      row("OUTPUT", "OUTPUT: Save data in an output file",
          [&](int32_t& status) {
            EXPERIMENT_RECORD copy;
            if (extract(vectors, x_values, work, experiment, copy, status))
              FIO_GUI_OUTPUT(kept.vectors_file, work, copy, status);
          }),
      row("OPTIONS", "OPTIONS: Graphics display control menu",
          [&](int32_t& status) {
            EXPERIMENT_RECORD copy;
            if (extract(vectors, x_values, work, experiment, copy, status))
              TVO_OPTIONS(experiment, data, print_type, status);
          },
          menu_redraw::menu_only),
      row("HELP", "HELP: Help text on this graphical menu",
          [](int32_t& status) { TVO_VECTORS_WELCOME_TEXT(true, status); }),
      row("SET VECTOR", "SET VECTOR: Input number of current vector (display, transfer, etc.)",
          [&](int32_t& status) { TVO_INP_NUMVECTOR(vectors, kept.current_vector, status); }),
      row("TEXT OUTPUT", "TEXT OUTPUT: Output all vector values to a text file",
          [&](int32_t& status) { FIO_OUT_VECTORS(kept.vectors_file, vectors, status); }),
      row("TRANSFER", "TRANSFER: Transfer current vector to main data array",
          [&](int32_t& status) { TVO_VECTOR2DATA(vectors, x_values, kept.current_vector, data, status); }),
      row("PRINT", "PRINT: Output current graphics to PostScript file",
          [&](int32_t& status) {
            EXPERIMENT_RECORD copy;
            extract(vectors, x_values, work, experiment, copy, status);
            no_data(status);
          }),
  };
  menu_loop loop;
  loop.rows = [&rows] { return rows; };
  loop.draw_display = [&](int32_t& status) {
    // The count is tested again at each redraw because SET SIZES can bring it back to 0 while the
    // menu is running.
    if (vectors.num_in_use >= 1) draw_graph(vectors, x_values, status);
  };
  loop.titles = {"VECTORS MENU"};
  loop.fill_order = 0;
  loop.columns = 4;
  loop.title_characters = 14;
  loop.item_characters = 9;
  loop.mode = GS_WAIT_OFF_BOXES;
  run_menu_loop(loop, status);
}
