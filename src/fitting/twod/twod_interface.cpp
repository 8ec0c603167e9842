/*
 * Runs the menu for fitting a two-dimensional model to the current data. TVO_GUI_2DFIT builds a
 * kit_interface from the rows below and hands it to run_kit_loop, which works through the row
 * callbacks until a turn ends the interface. INITIALISE prepares the memory record and sets up the
 * model, OPTIMISE needs that model and leaves the fitted image in the memory and a text page in
 * the state, and RESULTS, SUBTRACT and ADD then draw on what it left. The callbacks share
 * TVO_2DFIT_STATE and the current records, so what one row stores is what a later one finds.
 */
#include "fitting/twod/twod_interface.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fitting/kanu/control_forms.h"
#include "fitting/twod/lsq_fit.h"
#include "fitting/twod/model_parameters.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/image_copyaux.h"

namespace talvo {

// The reference points into the shared fitting state, so a change made by one menu row is seen by
// the others and outlives the interface call.
TVO_2DFIT_STATE& twod_fit_state() { return fitting_state().twod; }

std::vector<std::string> twod_results_text(const TVO_2DFIT_PARAMETER_ARRAYS& p, const TVO_2DFIT_DERIVED_RESULTS& r) {
  constexpr std::size_t kMaxLines = 250;
  std::vector<std::string> text = {"PARAMETERS OF FIT", " ", " ", "No Quantity  Value      Error", " "};
  // The five heading lines count towards the limit, so 245 entries fit. With 240 parameters, 5
  // derived results still find room and the rest are dropped without a message.
  for (int32_t k = 0; k < p.count && text.size() < kMaxLines; ++k) {
    const auto i = static_cast<std::size_t>(k);
    text.push_back(twod_name(p.names[i]) + " " + format_e(p.values[i], 12, 5, 1) + " " +
                   format_e(p.errors[i], 9, 2, 1));
  }
  for (int32_t k = 0; k < r.count && text.size() < kMaxLines; ++k) {
    const auto i = static_cast<std::size_t>(k);
    text.push_back(twod_name(r.names[i]) + " " + format_e(r.values[i], 10, 3, 1));
  }
  return text;
}

}  // namespace talvo

namespace {

using namespace talvo;

constexpr std::string_view kTwodPosition = "Subroutine TVO_GUI_2DFIT ";
constexpr interface_menu_layout kTwodMenuLayout{FILL_DOWN_COLUMNS, 4, 12, 10};

const std::vector<std::string> kTwodWelcome = {" ", "WELCOME TO THE 2-D", " ", "FITTING INTERFACE", " ",
                                           "PRESS \"INPUT\" TO", " ", "SELECT A DATA FILE", " ", " "};
// "INITIALISE": false when the memory cannot hold the region (the
// interface then ends with the check's status).
bool initialise(TVO_2DFIT_STATE& s, const EXPERIMENT_RECORD& experiment, IMAGE_RECORD& data, IMAGE_RECORD& memory,
                int32_t& status) {
  // The cross-check reports into its own variable so that status is still good when the warning
  // box is called. Its code is folded into status only afterwards.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CROSSCHECK(data, memory, check);
  if (check != STATUS_GOOD) {
    GS_FWARNING(1, 1, {"Memory not large enough for the current region of interest"}, status);
    status_fail(status, TVO_BASE + check, kTwodPosition);
    return false;
  }
  MA_IMAGE_COPYAUX(true, true, false, data, memory, status);
  if (status != STATUS_GOOD) return false;
  memory.mask_defined = data.mask_defined;
  memory.defined = true;
  TVO_GUI_PARAMETERS(experiment, data, memory, TWOD_MAX_PARAMETERS, s.definition, s.block, s.parameters, s.results,
                     status);
  // Leaving the parameter dialogue with no parameters counts as having no model, which makes
  // CONSTRAINTS and OPTIMISE refuse to run.
  s.model_defined = s.parameters.count > 0;
  return true;
}

void optimise(TVO_2DFIT_STATE& s, const EXPERIMENT_RECORD& experiment, IMAGE_RECORD& data, IMAGE_RECORD& memory,
              int32_t& status) {
  int32_t calls = 0;
  TVO_LSQTALVO(experiment, data, s.weighted, s.iterations_per_parameter, s.block, s.parameters, s.results, calls,
               memory, status);
  // The page is a snapshot taken straight after the fit. A later INITIALISE or CONSTRAINTS may
  // change the parameters, but RESULTS keeps showing this text until the next OPTIMISE.
  s.results_text = twod_results_text(s.parameters, s.results);
  memory.title = "FIT MODEL";
  memory.defined = true;
  s.results_defined = true;
  // The results and flags are already set here, so a fit that ends with a bad status still
  // replaces the earlier page; the hint about EXCHANGE is all that is skipped.
  if (status != STATUS_GOOD) return;
  IO_WRITE(" ", status);
  IO_WRITE("INFO: The fit model is stored in the \"memory\", use \"EXCHANGE\"", status);
  IO_WRITE("      to view the fit model.", status);
}

void combine(bool subtract, IMAGE_RECORD& data, IMAGE_RECORD& memory, int32_t& status) {
  if (subtract && !memory.defined) {
    GS_FWARNING(1, 1, {"MEMORY NOT DEFINED"}, status);
    return;
  }
  // The memory must reach at least as far as the data's region: a region ending at x = 800 is
  // refused against a memory of size 512.
  if (data.roi.x_end > memory.size.x || data.roi.y_end > memory.size.y) {
    GS_FWARNING(1, 1, {"MEMORY DEFINED, BUT NOT IN WHOLE OF ROI"}, status);
    return;
  }
  // The memory's region must lie in both arrays.
  REGION_RECORD r = memory.roi;
  // The ends are cut to both arrays, since the two records may differ in size. A memory region
  // ending at 600, with data.dim.x 512 and memory.dim.x 1024, stops at 512.
  r.x_end = std::min({r.x_end, data.dim.x, memory.dim.x});
  r.y_end = std::min({r.y_end, data.dim.y, memory.dim.y});
  // Pixel numbers start at 1, so a smaller start would index before the arrays. An empty region
  // leaves the data unchanged without a warning.
  if (r.x_start < 1 || r.y_start < 1 || r.x_start > r.x_end || r.y_start > r.y_end) return;
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      // Each record works out its own index, because with different dimensions the same x and y
      // can lie at different offsets.
      const float m = memory.data[memory.index(x, y)];
      float& d = data.data[data.index(x, y)];
      d = subtract ? d - m : d + m;
    }
  }
  // Variances are summed only when the memory has its own.
  if (data.variances_exist && memory.variances_exist && memory.variances.size() >= memory.data.size() &&
      data.variances.size() >= data.data.size()) {
    // Variances add for SUBTRACT as well as ADD, since the variance of a difference of independent
    // values is the sum of theirs: 4 and 9 give 13 either way.
    for (int32_t y = r.y_start; y <= r.y_end; ++y)
      for (int32_t x = r.x_start; x <= r.x_end; ++x)
        data.variances[data.index(x, y)] += memory.variances[memory.index(x, y)];
  }
}


// "SUBTRACT" or "ADD": the memory taken from or added to the data.
kit_row combine_row(std::string item, std::string help, bool subtract) {
  // The flag is captured by value because the callback lives on in the row after this function has
  // returned.
  return interface_row(std::move(item), std::move(help), kit_redraw::everything,
                       [subtract](kit_turn& t, int32_t& status) {
                         // The memory is looked up when the row is chosen, not when the table is
                         // built, so the callback works on whichever record has that role at that
                         // moment.
                         combine(subtract, t.data, *record_pointers().memory_data, status);
                       });
}

const std::vector<kit_row>& twod_rows() {
  using enum menu_redraw;
  // Built on the first call and reused afterwards. The callbacks must therefore not capture
  // records or state from one run of the interface; they reach them through the turn and the
  // accessor functions.
  static const std::vector<kit_row> rows = {
      shared_row("EXIT"),
      interface_row(
          "INPUT", "INPUT: Input data from a file on disk", everything,
          [](kit_turn& t, int32_t& status) {
            FIO_GUI_INPUT({"SELECT FILE TO INPUT (for fitting)", "(click on \"HELP\" for list of formats)"},
                          FIO_INPUT_SELECTION, *t.context.input_options, *t.context.file_name, t.data, t.experiment,
                          status);
            *t.context.print_type = " ";
          },
          false),
      shared_row("OUTPUT"),
      shared_row("ZOOM IN"),
      shared_row("?"),
      leaving_print_type(shared_row("MASK"), "image"),
      leaving_print_type(shared_row("EXCHANGE"), "masked_image"),
      shared_row("FULL"),
      interface_row(
          "HELP", "HELP: Help text on this graphical menu", everything,
          [](kit_turn&, int32_t& status) { TVO_2DFIT_WELCOME_TEXT(true, status); }, false),
      interface_row("INITIALISE", "INITIALISE: Enter fitting model; peaks and other functions", everything,
                    [](kit_turn& t, int32_t& status) {
                      // A false return comes with a bad status, so it ends the whole interface and
                      // not just this turn.
                      if (!initialise(twod_fit_state(), t.experiment, t.data, *record_pointers().memory_data, status))
                        t.stop = true;
                    }),
      interface_row(
          "CONSTRAINTS", "CONSTRAINTS: Constrain or set the fit parameters", everything,
          [](kit_turn&, int32_t& status) {
            TVO_2DFIT_STATE& s = twod_fit_state();
            if (s.model_defined) {
              TVO_1DCONSTRAINTS(TWOD_MAX_PARAMETERS, s.parameters.count, s.parameters.names.data(),
                                s.parameters.constrained.data(), status);
            } else {
              IO_WRITE("WARNING: No parameters; parameters must be input using \"INITIALISE\"", status);
            }
          },
          false),
      leaving_print_type(shared_row("Z-SCALING"), "masked_image"),
      shared_row("PRINT"),
      interface_row("OPTIMISE", "OPTIMISE: Optimise fit model to the data values", everything,
                    [](kit_turn& t, int32_t& status) {
                      TVO_2DFIT_STATE& s = twod_fit_state();
                      if (!s.model_defined) {
                        GS_FWARNING(1, 1, {"NO FIT MODEL: USE \"INITIALSE\""}, status);
                        return;
                      }
                      optimise(s, t.experiment, t.data, *record_pointers().memory_data, status);
                      // The fitted image goes to the memory and not to the data, so a completed
                      // fit asks for no new display. The refusal above returns before this and
                      // leaves the flag alone.
                      t.redraw_display = false;
                    }),
      interface_row(
          "SET-UP", "SET-UP: Alter set-up of fitting control variables", everything,
          [](kit_turn& t, int32_t& status) {
            TVO_2DFIT_STATE& s = twod_fit_state();
            TVO_KANUSETUP(t.data.variances_exist, s.info_level, s.iterations_per_parameter, s.display_frequency,
                          s.weighted, s.evolution, s.warnings_click, status);
          },
          false),
      needing_data(shared_row("DISPLAY")),
      leaving_print_type(shared_row("OPTIONS"), "image"),
      interface_row(
          "RESULTS", "RESULTS: Results of model fitting", everything,
          [](kit_turn&, int32_t& status) {
            const TVO_2DFIT_STATE& s = twod_fit_state();
            if (s.results_defined) {
              // The 250 matches kMaxLines in twod_results_text, which keeps the page within it;
              // change the two together.
              GS_MESSAGE(250, static_cast<int32_t>(s.results_text.size()), s.results_text, status);
            } else {
              GS_FWARNING(1, 1, {"NO RESULTS DEFINE: USE \"OPTIMISE\""}, status);
            }
          },
          false),
      combine_row("SUBTRACT", "SUBTRACT: Subtract the \"memory\" (create residuals)", true),
      combine_row("ADD", "ADD: Add the \"memory\" to the data", false)};
  return rows;
}

}  // namespace

void TVO_GUI_2DFIT(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kTwodPosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    // The two dimensions fail with different codes, TVO_BASE + 1 for x and TVO_BASE + 2 for y, so
    // the caller can tell them apart.
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kTwodPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kTwodPosition);
  }
  TVO_2DFIT_STATE& s = twod_fit_state();
  int rc = 0;
  IO_INQ_RKEYVALUE("2DFIT_ITERATIONS", s.iterations_per_parameter, rc, status);
  // The context holds pointers to this string and to file_name, so both must outlive run_kit_loop.
  // Row callbacks change the string through print_type.
  std::string graphics_type = "masked_image";
  kit_context context{.print_type = &graphics_type, .file_name = &file_name, .input_options = &input_options};
  kit_interface ui;
  ui.layout = kTwodMenuLayout;
  ui.mode = GS_WAIT_OFF_BOXES;
  ui.rows = [] { return twod_rows(); };
  ui.draw_display = [&](int32_t& st) {
    if (draw_data_or_welcome(*record_pointers().current_data, kTwodWelcome, st)) graphics_type = "masked_image";
  };
  ui.quiet_click_without_data = true;
  ui.display_after_refusal = false;
  // The status is tested after the escape reset, so the loop ends on a bad status as well as on a
  // request to leave.
  ui.turn_ends = [](bool leave, int32_t& st) {
    IO_RESET_ESCAPE(st);
    return st != STATUS_GOOD || leave;
  };
  run_kit_loop(ui, context, status);
  if (status != STATUS_GOOD) return;
  int32_t k = STATUS_GOOD;
  // The iteration count, which SET-UP may have changed, is stored under the key it was read from.
  // A separate status is used so that trouble in storing it does not turn a good run into a failed
  // one.
  IO_SET_RKEYVALUE("2DFIT_ITERATIONS", s.iterations_per_parameter, rc, k);
}
