/*
 * Builds the starting model of a fit interactively on one row of the data. TVO_1DINITIALISE copies
 * the row into the memory, empties the model and runs a menu where two clicks define a peak, decay
 * or sinusoid and a fit defines the polynomial. An accepted feature enters the model, is
 * subtracted from the copy and is drawn over the graph. The copy thus holds what the model does
 * not yet account for, and the polynomial is fitted to that, so the order of entry matters. The
 * handlers share one Session, whose drawing levels must stay in step with the model's features.
 */
#include "fitting/kanu/model_initialise.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "fitting/kanu/model_building.h"
#include "fitting/parameter_code.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/data_unit.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/kit_loop.h"
#include "maths/fitting/coordinates.h"
#include "maths/fitting/polynomial_fit.h"
#include "maths/fitting/profiles_1d.h"

namespace {

using namespace talvo;

constexpr std::string_view kInitialisePosition = "Subroutine TVO_1DINITIALISE ";
constexpr int32_t kModelBlue = 5;

// The menu rows in TVO_1DINITIALISE ask for these lines by the item name before the colon, so an
// item renamed there must be renamed here too.
const std::vector<std::string> kItemHelp = {
    "EXIT: No more peaks to define, exit model defining menu",
    "?: This help text",
    "HELP: Advice on defining an initial fit model",
    "EXP. DECAY: Add exponential decay function to fit model",
    "GAUSSIAN: Add Gaussian peak function to fit model",
    "LORENTZIAN: Add Lorentzian peak function to fit model",
    "POLYNOMIAL: Add \"background\" Chebyshev polynomial to fit model",
    "SINUSOIDAL: Add cosine/sine function to fit model",
    "VOIGTIAN: Add (true) Voigtain peak function to fit model",
    "UN-ZOOM: Define larger graphical display region (and ROI)",
    "ZOOM IN: Define smaller graphical display region (and ROI)"};

// The two clicks that define each kind of feature: prompt and help line.
struct ClickPrompts {
  const char* first;
  const char* first_help;
  const char* second;
  const char* second_help;
};

// The second prompt must ask for the point that kanu_add_clicked_feature assumes: half height for
// peaks and decays, whose drop it doubles, and the adjacent minimum for a sinusoid, whose drop it
// halves. The three peak shapes share the default prompts.
ClickPrompts prompts_of(int32_t type) {
  switch (type) {
    case FIT_EXP_DECAY:
      return {"CLICK ON MAXIMUM AND START OF DECAY", "Place cursor on decay start and maximum",
              "CLICK ON DECAY SLOPE AT HALF HEIGHT", "Place cursor on decay slope at half height"};
    case FIT_SINUSOIDAL:
      return {"CLICK ON MAXIMUM OF SINUSOIDAL FUNCTION", "Place cursor on maximum of sinusoidal function",
              "CLICK ON ADJACENT MINIMUM", "Place cursor on adjacent minimum"};
    default:
      return {"CLICK ON PEAK TOP", "Place cursor on centre and top", "CLICK ON PEAK AT HALF HEIGHT",
              "Place cursor on edge of peak at half its height"};
  }
}

// The working state of one run of the menu.
struct Session {
  // The records and the model are held by reference and belong to the caller, so changes made
  // through the session outlast it.
  const EXPERIMENT_RECORD& experiment;
  IMAGE_RECORD& data;
  IMAGE_RECORD& memory;
  KanuModel& model;
  KanuKindCounts kinds;
  // Entry f - 1 belongs to feature f, so each successful addition to the model must push exactly
  // one level, the polynomial included.
  std::vector<float> bases;  // drawing level of each feature
  bool polynomial = false;
  // Scratch row for drawing, as long as the data's first dimension and overwritten by each curve.
  std::vector<float> work;

  // The residuals are the first row of the memory, so element i of the row is at index i - 1.
  float* residual() { return memory.data.data(); }
};

// Adds the profile of a clicked feature with the given height and centre
// into elements first .. last of an array of n elements.
void add_profile(int32_t type, int32_t n, int32_t first, int32_t last, float height, float centre, float w3, float w4,
                 float cut_off, float* row, int32_t& status) {
  switch (type) {
    case FIT_GAUSSIAN:
      MA_1DGAUSSIAN(n, first, last, height, centre, w3, cut_off, 1, row, status);
      break;
    case FIT_LORENTZIAN:
      MA_1DLORENTZIAN(n, first, last, height, centre, w3, 1, row, status);
      break;
    case FIT_VOIGTIAN:
      MA_1DVOIGTIAN(n, first, last, height, centre, w3, w4, 0, row, status);
      break;
    case FIT_EXP_DECAY:
      MA_1DEXPDECAY(n, first, last, height, centre, w3, 0, row, status);
      break;
    case FIT_SINUSOIDAL:
      MA_1DSINUSOIDAL(n, first, last, height, centre, w3, 0, row, status);
      break;
    default:
      break;
  }
}

// The enquiry has its own status, so a failure in it does not reach the caller's.
bool graphics_open() {
  int32_t s = STATUS_GOOD;
  return PG_INQ_OPEN(s);
}

void blue_line(int32_t& status) { GS_LINESTYLE(1, 1.0f, kModelBlue, status); }

// Switching on first sets the clip window to the limits that GS_INQ_DDDR returns. Each drawing
// that switches clipping on switches it off again, so that later output is not cut.
void clip_to_graph(bool on, int32_t& status) {
  if (on) {
    float x1, y1, x2, y2;
    GS_INQ_DDDR(x1, y1, x2, y2, status);
    PG_CLIPWINDOW(x1, y1, x2, y2, status);
  }
  PG_CLIP(on, status);
}

// Plots the data and then redraws the features from the initial parameters, which brings back the
// curves after a zoom. Each feature is a separate curve on its own level; their sum is not drawn.
void draw_graph(Session& s, int32_t& status) {
  GS_MPLOT(s.data, status);
  if (!graphics_open()) return;
  clip_to_graph(true, status);
  blue_line(status);
  const int32_t last = s.data.roi.x_end;
  const auto& p = s.model.parameters;
  const auto& b = s.model.block;
  for (int32_t f = 1; f <= b.num_features; ++f) {
    // The level must be refilled for each feature because TVO_1DFEATURE adds to the row. The
    // curves start at element 1 even in a zoomed region, and clipping hides what falls outside the
    // graph.
    std::fill(s.work.begin(), s.work.begin() + last, s.bases[static_cast<std::size_t>(f - 1)]);
    TVO_1DFEATURE(f, p.initial.data(), p.codes.data(), p.count, last, 1, last, b.poly_order, b.poly_min, b.poly_max,
                  s.data.XAXIS.data(), s.work.data(), status);
    gs_data_polyline(last, s.data.XAXIS.data(), s.work.data(), status);
  }
  clip_to_graph(false, status);
}

// One clicked point as a pixel coordinate along the row and its value;
// false when no point was given.
bool clicked(Session& s, const char* prompt, const char* help, float& p, float& y, int32_t& status) {
  int32_t count = 0;
  std::vector<float> xs(1), ys(1);
  GS_INPS_FCOORDINATES(true, s.data, prompt, 1, {help}, false, 1, count, xs, ys, status);
  if (status != STATUS_GOOD || count < 1) return false;
  // The click arrives in X-axis units, while the model keeps positions and widths in pixel
  // coordinates, so only x is converted.
  MA_DC2PIXC(s.data.dim.x, s.data.roi.x_end, s.data.XAXIS.data(), xs[0], p, status);
  y = ys[0];
  return status == STATUS_GOOD;
}

void refuse_full(int32_t& status) {
  GS_FWARNING(1, 1, {"No room in the model for a further feature"}, status);
}

// Nothing is changed until both clicks are in and the model has accepted the feature, so a
// cancelled click leaves the session as it was. The subtraction from the residuals calls
// add_profile and not TVO_1DFEATURE, because the latter raises a negative height to a tiny
// positive one and would remove nothing.
void add_clicked_feature(Session& s, int32_t type, int32_t& status) {
  const ClickPrompts prompts = prompts_of(type);
  float p1 = 0.0f, y1 = 0.0f, p2 = 0.0f, y2 = 0.0f;
  if (!clicked(s, prompts.first, prompts.first_help, p1, y1, status)) return;
  if (!clicked(s, prompts.second, prompts.second_help, p2, y2, status)) return;
  // Taken before the feature is appended, this is the index of its first parameter, the position.
  // The height, the width and the second width of a Voigtian follow at i0 + 1, i0 + 2 and i0 + 3.
  const int32_t i0 = s.model.parameters.count;
  float base = 0.0f;
  if (!kanu_add_clicked_feature(s.model, s.kinds, type, p1, y1, p2, y2, base)) return refuse_full(status);
  // Pushed only after the model has accepted the feature, which keeps the levels and the features
  // paired.
  s.bases.push_back(base);
  const auto& v = s.model.parameters.initial;
  const float height = v[i0 + 1];
  const float w3 = v[i0 + 2];
  const float w4 = type == FIT_VOIGTIAN ? v[i0 + 3] : 0.0f;
  const int32_t first = s.data.roi.x_start;
  const int32_t last = s.data.roi.x_end;

  // The residual row loses the new feature inside the region.
  add_profile(type, last, first, last, -height, p1, w3, w4, 5.0f, s.residual(), status);

  // The new feature drawn on its level over the part of the row it covers.
  int32_t lo = first;
  int32_t hi = last;
  if (type == FIT_GAUSSIAN || type == FIT_LORENTZIAN || type == FIT_VOIGTIAN) {
    // w3 is a standard deviation for the Gaussian and the Voigtian but a half-width for the
    // Lorentzian, so the factor depends on the shape.
    const float reach = type == FIT_GAUSSIAN ? 3.0f * w3 : (type == FIT_LORENTZIAN ? 4.0f * w3 : 6.0f * w3);
    // Pixel coordinate p lies in element int(p) + 1. A Gaussian at 50.3 with w3 = 2 reaches from
    // 44.3 to 56.3 and is drawn over elements 45 to 57, cut to the region.
    lo = std::max(first, static_cast<int32_t>(p1 - reach) + 1);
    hi = std::min(last, static_cast<int32_t>(p1 + reach) + 1);
  } else if (type == FIT_EXP_DECAY) {
    // A decay is drawn from the element that contains its start to the end of the region; a
    // sinusoid keeps the whole region.
    lo = std::max(first, static_cast<int32_t>(p1) + 1);
  }
  const int32_t n = hi - lo + 1;
  // A feature that lies wholly outside the region is not drawn, but it stays in the model.
  if (n < 1 || !graphics_open()) return;
  std::fill(s.work.begin(), s.work.begin() + n, base);
  // Element 1 of the scratch row stands for element lo, so the centre moves by lo - 1: with lo =
  // 45 a centre of 50.3 becomes 6.3.
  add_profile(type, n, 1, n, height, p1 - static_cast<float>(lo - 1), w3, w4, 4.0f, s.work.data(), status);
  clip_to_graph(true, status);
  blue_line(status);
  gs_data_polyline(n, s.data.XAXIS.data() + (lo - 1), s.work.data(), status);
  clip_to_graph(false, status);
}

// Asks for the order of the model and for an order, no higher, used to find the starting values.
// The fit runs on the residuals of the current region, so features entered earlier are already
// removed from it.
void add_polynomial(Session& s, int32_t& status) {
  if (s.polynomial) {
    GS_FWARNING(1, 1, {"The polynomial is already defined"}, status);
    return;
  }
  int32_t order = 0;
  GS_INPI(true, 0, KANU_MAX_POLY_ORDER, true, "POLYNOMIAL ORDER", 1, {"Order of polynomial function"}, 1,
          {"Must be within specified bounds"}, order, status);
  if (status != STATUS_GOOD) return;
  // The order of the model is the default here, and also the upper bound.
  int32_t fit_order = order;
  GS_INPI(true, 0, order, true, "INITIALISATION POLYNOMIAL ORDER", 1, {"Order of initialisation polynomial function"},
          1, {"Must be within specified bounds"}, fit_order, status);
  if (status != STATUS_GOOD) return;

  const int32_t first = s.data.roi.x_start;
  const int32_t last = s.data.roi.x_end;
  const int32_t n = last - first + 1;
  // The starting coefficients come from the values that are finite
  // numbers; a detector gap stored as NaN takes no part.
  std::vector<float> xs;
  std::vector<float> ys;
  for (int32_t i = first; i <= last; ++i) {
    const float value = s.residual()[i - 1];
    if (!std::isfinite(value)) continue;
    xs.push_back(s.data.XAXIS[static_cast<std::size_t>(i - 1)]);
    ys.push_back(value);
  }
  const auto good = static_cast<int32_t>(xs.size());
  // Zeros stand for the coefficients the fit does not supply. With a model order of 5 and a fit
  // order of 2, c_0 to c_2 are fitted and c_3 to c_5 start at 0.
  std::vector<float> coefficients(100, 0.0f);
  std::vector<float> weights(xs.size(), 1.0f);
  float x_min = 0.0f, x_max = 0.0f, rms = 0.0f;
  // A series of order m has m + 1 coefficients and needs at least that many points, so order 2
  // needs three finite values. With fewer the fit is not tried and counts as failed.
  int32_t result = good > fit_order ? 0 : 1;
  if (result == 0)
    MA_1DCHEBYSHEV(false, true, 0, good, good, xs.data(), ys.data(), weights.data(), 100, fit_order, x_min, x_max,
                   result, coefficients.data(), rms, status);
  if (status != STATUS_GOOD) return;
  if (result != 0) {
    GS_FWARNING(1, 1, {"Failed to fit polynomial coefficients"}, status);
    return;
  }
  auto& block = s.model.block;
  // kanu_add_polynomial reads the order from the block, so the block must be filled in first. The
  // copy puts the old order and range back if the model has no room.
  const TVO_KANU_MODEL_BLOCK before = block;
  block.poly_order = order;
  // The range is taken from the region at this moment; a later zoom does not change it.
  block.poly_min = s.data.XAXIS[first - 1];
  block.poly_max = s.data.XAXIS[last - 1];
  if (!kanu_add_polynomial(s.model, coefficients.data())) {
    block = before;
    return refuse_full(status);
  }
  // The polynomial is itself a background, so it is drawn from level zero.
  s.bases.push_back(0.0f);
  s.polynomial = true;

  // The evaluation is linear in the coefficients, so adding the series with all signs reversed
  // subtracts the polynomial from the residuals.
  std::vector<float> negative(coefficients);
  for (float& c : negative) c = -c;
  const float* x = s.data.XAXIS.data() + (first - 1);
  MA_CAL_POLYNOMIAL(true, block.poly_min, block.poly_max, 100, order, negative.data(), n, n, x,
                    s.residual() + (first - 1), status);
  if (!graphics_open()) return;
  // With false as the first argument the values replace the old contents of the scratch row, which
  // is why it is not cleared here. Its first element stands for element first of the row.
  MA_CAL_POLYNOMIAL(false, block.poly_min, block.poly_max, 100, order, coefficients.data(), n, n, x, s.work.data(),
                    status);
  clip_to_graph(true, status);
  blue_line(status);
  gs_data_polyline(n, x, s.work.data(), status);
  clip_to_graph(false, status);
}

}  // namespace

// Does nothing when the status is already bad.
void TVO_1DMODEL_WELCOME_TEXT(bool gui, int32_t& status) {
  if (status != STATUS_GOOD) return;
  static const std::vector<std::string> kText = {
      "-------------------------------------",
      "1-D FITTING MODEL INITIALISATION MENU",
      "-------------------------------------",
      " ",
      "This menu builds the starting model of the fit",
      "on the chosen row. Each feature is drawn over",
      "the data as soon as it is defined.",
      " ",
      "\"GAUSSIAN\", \"LORENTZIAN\" and \"VOIGTIAN\" add a",
      "peak: click on the approximate peak maximum,",
      "then on a point on either side of the peak at",
      "half the peak height. The position, maximum and",
      "half-width at half-maximum are computed from",
      "the two points. A Voigtian starts with equal",
      "Gaussian and Lorentzian half-widths.",
      " ",
      "\"EXP. DECAY\" adds an exponential decay: click",
      "on its start and maximum, then on the slope at",
      "half that height.",
      " ",
      "\"SINUSOIDAL\" adds a cosine function: click on",
      "a maximum, then on the adjacent minimum.",
      " ",
      "A background polynomial of a chosen order is",
      "part of the model only if \"POLYNOMIAL\" is",
      "chosen. It is fitted to the data minus the",
      "features entered before it, so it is best",
      "entered after the peaks. Only one polynomial",
      "may be defined.",
      " ",
      "\"ZOOM IN\" selects a sub-region of the row and",
      "\"UN-ZOOM\" enlarges it again. All operations",
      "work on the current region, so \"UN-ZOOM\"",
      "should precede \"OPTIMISE\" unless only a",
      "sub-region is to be fitted.",
      " ",
      "\"EXIT\" returns to the KANU menu.",
      " ",
      "-------------------------------------",
      "END OF HELP TEXT",
      "-------------------------------------"};
  talvo::show_help_text(gui, kText, status);
}

// Fills the model from the user's choices and leaves the residuals in the first row of the memory.
// The data region is narrowed to the row and may be zoomed while the menu runs, but the caller
// gets it back as it was. A failed check or a row of one column returns before the model, the
// region and the memory are touched, so an earlier model then survives.
void TVO_1DINITIALISE(const EXPERIMENT_RECORD& experiment, IMAGE_RECORD& data, int32_t row, bool& model_defined,
                      KanuModel& model, IMAGE_RECORD& memory, int32_t& status) {
  if (status_bad_on_entry(status, kInitialisePosition)) return;
  // The checks use a status of their own, so that a failure is passed on with TVO_BASE added. The
  // memory is checked only when the data has passed.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check == STATUS_GOOD) IO_IMAGE_CHECK(memory, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kInitialisePosition);
  // The whole defined row is copied into the memory's first row.
  if (memory.dim.x < data.size.x || data.size.x > data.dim.x || row < 1 || row > data.dim.y) {
    return status_fail(status, TVO_BASE + 5, kInitialisePosition);
  }
  // A region of one column gives no width to fit over, so the user is warned and the menu is not
  // opened.
  if (data.roi.x_end <= data.roi.x_start) {
    GS_FWARNING(3, 3,
                {"The data is only 1 column wide !", "If the data is a vertical column, use",
                 "\"TRANSPOSE\" to create a 1-D row"},
                status);
    return;
  }
  IO_WRITE(" ", status);
  IO_WRITE("NOTE: Unlike the program KANU you need to click on \"POLYNOMIAL\"", status);
  IO_WRITE("      for a background polynomial, including a zero order polynomial,", status);
  IO_WRITE("      to be included in the fit model", status);
  IO_WRITE(" ", status);

  // Features are subtracted from this copy, so the data values stay as they are for plotting and
  // fitting.
  std::copy(data.data.begin() + static_cast<std::ptrdiff_t>(data.index(1, row)),
            data.data.begin() + static_cast<std::ptrdiff_t>(data.index(1, row) + data.size.x), memory.data.begin());
  // With both row limits set to the chosen row, the plot and the clicks refer to that row alone.
  const REGION_RECORD saved = data.roi;
  data.roi.y_start = data.roi.y_end = row;

  // A new model, every parameter free; the last results text stays.
  model.parameters = TVO_KANU_PARAMETERS{};
  model.block = TVO_KANU_MODEL_BLOCK{};
  model.derived = TVO_KANU_DERIVED_RESULTS{};
  // The name counters start at zero with the empty model. The handlers below capture the session
  // by reference, which holds because the menu loop ends before this function returns.
  Session s{experiment, data, memory, model, {}, {}, false, std::vector<float>(static_cast<std::size_t>(data.dim.x))};

  // A feature is drawn over the graph as it is: the menu alone again.
  const auto feature = [&s](std::string item, int32_t type) {
    return interface_row(
        item, help_line_of(kItemHelp, item), menu_redraw::menu_only,
        [&s, type](kit_turn&, int32_t& st) { add_clicked_feature(s, type, st); }, false);
  };
  // "UN-ZOOM" shows the whole row.
  kit_row full = without_data_check(shared_row("FULL", help_line_of(kItemHelp, "UN-ZOOM")));
  full.item = "UN-ZOOM";
  const std::vector<kit_row> rows = {
      shared_row("EXIT", help_line_of(kItemHelp, "EXIT")),
      shared_row("?", help_line_of(kItemHelp, "?")),
      interface_row(
          "HELP", help_line_of(kItemHelp, "HELP"), menu_redraw::everything,
          [](kit_turn&, int32_t& st) { TVO_1DMODEL_WELCOME_TEXT(true, st); }, false),
      feature("EXP. DECAY", FIT_EXP_DECAY),
      feature("GAUSSIAN", FIT_GAUSSIAN),
      feature("LORENTZIAN", FIT_LORENTZIAN),
      interface_row(
          "POLYNOMIAL", help_line_of(kItemHelp, "POLYNOMIAL"), menu_redraw::menu_only,
          [&s](kit_turn&, int32_t& st) { add_polynomial(s, st); }, false),
      feature("SINUSOIDAL", FIT_SINUSOIDAL),
      feature("VOIGTIAN", FIT_VOIGTIAN),
      full,
      without_data_check(shared_row("ZOOM IN", help_line_of(kItemHelp, "ZOOM IN")))};

  kit_interface ui;
  ui.titles = {"ENTER MODEL FEATURE"};
  ui.layout = {FILL_DOWN_COLUMNS, 3, 20, 10, true};
  ui.mode = GS_WAIT_OFF_BOXES;
  ui.rows = [&rows] { return rows; };
  // A full redraw replots the data, so draw_graph has to bring back the curves of all features
  // entered so far.
  ui.draw_display = [&s](int32_t& st) { draw_graph(s, st); };
  ui.read_out_without_data = true;
  // A bad status or an input other than a redraw, a click off the boxes or
  // a choice draws nothing again; a choice of no item the menu alone.
  ui.before = [&rows](menu_turn& t, int32_t& st) {
    // These two kinds of input keep the redraw flags as they are, as does the choice of a listed
    // item.
    if (st == STATUS_GOOD && (t.in.type == GS_TYPE_REDRAW || t.in.type == GS_TYPE_OFF_BOXES)) return false;
    if (st == STATUS_GOOD && t.in.type == GS_TYPE_CHOICE) {
      if (find_row(rows, t.in.command)) return false;
      t.redraw_display = false;
      return true;
    }
    t.redraw_display = false;
    t.redraw_menu = false;
    return true;
  };
  ui.turn_ends = sub_menu_turn_ends;
  kit_context context = record_context(data, experiment);
  // A status that went bad earlier skips the menu, but the steps below still run and restore the
  // region.
  if (status == STATUS_GOOD) run_kit_loop(ui, context, status);

  // Undoes the narrowing to one row and any zooming, whichever way the menu was left.
  data.roi = saved;
  // Set even when no feature was entered; num_features is then 0.
  model_defined = true;
  memory.defined = true;
  // The region keeps the caller's columns but always lies in row 1, where the residuals are. The
  // defined size ends at the last column of that region, although the copy may have been longer.
  memory.roi = {saved.x_start, 1, saved.x_end, 1};
  memory.size.x = saved.x_end;
  memory.title = "RESIDUALS OF INTITIAL FIT MODEL";
  memory.x_axis_label = data.x_axis_label;
  memory.y_axis_label = data.y_axis_label;
  // The axis is copied up to the end of the region so that the residuals plot at the same X values
  // as the data; the second test keeps the copy inside the memory.
  for (int32_t i = 0; i < saved.x_end && i < memory.dim.x; ++i) memory.XAXIS[i] = data.XAXIS[i];
}
