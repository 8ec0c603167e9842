/*
 * Lets the user build a two-dimensional model by clicking on the image, keeping in the memory's
 * data array what remains of the data after the features defined so far. The menu rows call the
 * define functions, which share one session of references to the data, the memory and the
 * definition. A peak's start height is read from that residual before the peak itself is
 * subtracted, so the order in which features are defined affects their start values. Clicks and
 * calculations pass on one status, and a bad one ends the menu.
 */
#include "fitting/twod/model_input.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fitting/twod/features.h"
#include "fitting/twod/residual_block.h"
#include "fitting/twod/rowline_input.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/kit_loop.h"
#include "maths/arrays/arithmetic.h"
#include "maths/fitting/chebyshev_surface.h"
#include "maths/fitting/profiles_2d.h"

namespace {

using namespace talvo;

constexpr const char* kModelInputPosition = "Subroutine TVO_INPUTMODEL V0.1";
// Half-widths at half height to standard deviations when subtracting.
constexpr float kHalfToSigma = 0.8496f;

// Each row finds its help line by its item name through help_line_of, so the text before the colon
// has to stay the same as the name used in the menu rows.
const std::vector<std::string> kModelInputItemHelp = {
    "EXIT: No more peaks to define, exit model defining menu",
    "?: This help text",
    "2-D POLYNOMIAL: Define general \"background\" polynomial",
    "GAUSSIAN: Add 2-D Gaussian peak parameters to fit model",
    "MASK: Mask-off or un-mask regions of the data",
    "POLAR GAUSSIAN: Add 2-D polar Gaussian parameters to model",
    "ROW-LINE: Add a \"row-line\" of peaks to the fit model",
    "REMOVE LAST PEAK: Remove previous peak from model",
    "TWIN POLAR GAUSSIAN: Add symmetric polar Gaussians to model"};

// Holds references only, so it must not outlive the TVO_INPUTMODEL call that creates it; the row
// actions reach all their state through it.
struct TwodModelSession {
  const EXPERIMENT_RECORD& experiment;
  IMAGE_RECORD& data;
  IMAGE_RECORD& memory;
  TVO_2DMODEL_DEFINITION& d;
  // True once a symmetry centre has been clicked in this run of the menu. It starts false even
  // though the definition already carries a centre, so a first twin peak still asks for one.
  bool centre_clicked = false;
};

// Returns true only when a point was obtained, and x and y are left alone otherwise. An input that
// ends with good status but no point is turned into a user escape, so callers need only return on
// false.
bool click(TwodModelSession& s, const char* prompt, const char* help, float& x, float& y, int32_t& status) {
  int32_t count = 0;
  std::vector<float> xs(1), ys(1);
  GS_INPS_FCOORDINATES(false, s.data, prompt, 1, {help}, false, 1, count, xs, ys, status);
  if (status != STATUS_GOOD) return false;
  if (count < 1) {
    status = STATUS_USER_ESCAPE;
    return false;
  }
  x = xs[0];
  y = ys[0];
  return true;
}

// Adds `sign` times the peak into the residual over the memory's region.
void add_peak(TwodModelSession& s, const TwodPeak& p, float sign, int32_t& status) {
  IMAGE_RECORD& m = s.memory;
  const float w1 = kHalfToSigma * p.half_width1;
  const float w2 = kHalfToSigma * p.half_width2;
  if (p.kind == PEAK_GAUSSIAN) {
    MA_2DGAUSSIAN(m.dim, m.roi, m.XAXIS.data(), m.YAXIS.data(), sign * p.height, p.x, p.y, w1, w2, p.angle, 4.0f, 1,
                  m.data.data(), status);
    return;
  }
  const float cx = s.d.x_symmetry;
  const float cy = s.d.y_symmetry;
  // The angular width was clicked as a length, but the polar Gaussian takes an angle, hence the
  // division by the distance from the centre: a width of 8.5 at a distance of 100 becomes 0.085
  // radians. The test below keeps a zero distance out of that division.
  const float r = std::hypot(p.x - cx, p.y - cy);
  if (!(r > 0.0f)) return;
  MA_2DPOLARGAU(m.dim, m.roi, m.XAXIS.data(), m.YAXIS.data(), sign * p.height, p.x, p.y, cx, cy, w1, w2 / r, 4.0f, 1,
                m.data.data(), status);
  // The twin is the peak reflected through the centre: with the centre at (500, 500), a peak at
  // (600, 520) has its twin at (400, 480). Its distance from the centre is the same, so the same
  // angular width applies.
  if (p.kind == PEAK_TWIN)
    MA_2DPOLARGAU(m.dim, m.roi, m.XAXIS.data(), m.YAXIS.data(), sign * p.twin_height, 2.0f * cx - p.x,
                  2.0f * cy - p.y, cx, cy, w1, w2 / r, 4.0f, 1, m.data.data(), status);
}

// Collects the clicks into a local peak and stores it only when all have succeeded, so an
// abandoned definition adds nothing to the list. A full list makes the call do nothing.
void define_peak(TwodModelSession& s, int32_t kind, int32_t& status) {
  TVO_2DMODEL_DEFINITION& d = s.d;
  if (d.num_peaks >= TWOD_MAX_PEAKS) return;
  // A polar peak asks for the centre each time, a twin only if none has been clicked in this run.
  // The centre belongs to the whole definition, not to the single peak.
  if (kind == PEAK_POLAR || (kind == PEAK_TWIN && !s.centre_clicked)) {
    float x = 0.0f, y = 0.0f;
    if (!click(s, "CLICK ON SYMMETRY CENTRE", "Place cursor on centre of polar symmetry", x, y, status)) return;
    d.x_symmetry = x;
    d.y_symmetry = y;
    s.centre_clicked = true;
  }
  TwodPeak p;
  p.kind = kind;
  float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
  if (!click(s, "CLICK ON PEAK CENTRE", "Place cursor on centre of peak to be defined", p.x, p.y, status)) return;
  if (kind != PEAK_GAUSSIAN && std::hypot(p.x - d.x_symmetry, p.y - d.y_symmetry) == 0.0f) {
    // Its angular width would be measured from the centre it sits on.
    GS_FWARNING(1, 1, {"A polar peak cannot lie on the symmetry centre"}, status);
    return;
  }
  if (!click(s, "CLICK ON FIRST (OR RADIAL) HALF HEIGHT COORDINATE", "Place cursor on first half height position",
             ax, ay, status))
    return;
  if (!click(s, "CLICK ON SECOND (OR ANGULAR) HALF HEIGHT COORDINATE", "Place cursor on second half height position",
             bx, by, status))
    return;
  // The three means come from the residual, so they exclude what earlier features have already
  // taken out; they must be read before this peak is subtracted.
  const float c = residual_block(s.data, s.memory, p.x, p.y, status).mean;
  const float a = residual_block(s.data, s.memory, ax, ay, status).mean;
  const float b = residual_block(s.data, s.memory, bx, by, status).mean;
  p.half_width1 = std::hypot(ax - p.x, ay - p.y);
  // Direction of the first half-height point from the centre, used only when a plain Gaussian is
  // drawn; the polar kinds take their orientation from the symmetry centre.
  p.angle = std::atan2(ay - p.y, ax - p.x);
  p.half_width2 = std::hypot(bx - p.x, by - p.y);
  // On an ideal peak the two half-height points each hold half the height, so the three values add
  // up to twice the height: 100, 50 and 50 give 200 / 2 = 100.
  p.height = (c + a + b) / 2.0f;
  if (kind == PEAK_TWIN) {
    float tx = 0.0f, ty = 0.0f;
    // This click serves only to measure the twin's height; its position is not stored, as the twin
    // is drawn at the reflected point.
    if (!click(s, "CLICK ON TWIN PEAK CENTRE", "Place cursor on centre of twin peak", tx, ty, status)) return;
    p.twin_height = residual_block(s.data, s.memory, tx, ty, status).mean;
  }
  if (status != STATUS_GOOD) return;
  d.peaks[static_cast<std::size_t>(d.num_peaks++)] = p;
  add_peak(s, p, -1.0f, status);
}

void remove_last_peak(TwodModelSession& s, int32_t& status) {
  if (s.d.num_peaks < 1) return;
  // Added back while the count still includes the peak, because the count is what locates it. The
  // polynomial and the row-line are not affected by this item.
  add_peak(s, s.d.peaks[static_cast<std::size_t>(s.d.num_peaks - 1)], 1.0f, status);
  --s.d.num_peaks;
}

void define_polynomial(TwodModelSession& s, int32_t& status) {
  TVO_2DMODEL_DEFINITION& d = s.d;
  if (d.polynomial) {
    GS_FWARNING(1, 1, {"The 2-D polynomial is already defined"}, status);
    return;
  }
  const char* error = "Must be within specified bounds";
  int32_t x_order = 0;
  int32_t y_order = 0;
  GS_INPI(true, 0, TWOD_SURFACE_TABLE - 1, true, "2-D POLYNOMIAL X ORDER", 1,
          {"Order of polynomial function in X-direction"}, 1, {error}, x_order, status);
  GS_INPI(true, 0, TWOD_SURFACE_TABLE - 1, true, "POLYNOMIAL Y ORDER", 1, {"Order of polynomial function in Y-direction"},
          1, {error}, y_order, status);
  // The initialisation orders are offered with the full orders as defaults and upper limits. A
  // lower choice, such as 1 for a surface of order 3, keeps the first estimate from following the
  // peaks.
  int32_t x_init = x_order;
  int32_t y_init = y_order;
  GS_INPI(true, 0, x_order, true, "INITIALISATION POLYNOMIAL X ORDER", 1,
          {"Order of initialisation polynomial function in X-direction"}, 1, {error}, x_init, status);
  GS_INPI(true, 0, y_order, true, "INITIALISATION POLYNOMIAL Y ORDER", 1,
          {"Order of initialisation polynomial function in Y-direction"}, 1, {error}, y_init, status);
  if (status != STATUS_GOOD) return;
  d.coefficients.fill(0.0f);
  int32_t failure = 0;
  // The fit has a status of its own, so a failure becomes a warning and the menu carries on
  // instead of ending.
  int32_t fit_status = STATUS_GOOD;
  float x_min = 0.0f, y_min = 0.0f, x_max = 0.0f, y_max = 0.0f;
  TVO_FITCHEBYSHEV(s.memory, TWOD_SURFACE_TABLE, TWOD_SURFACE_TABLE, x_init, y_init, failure, x_min, y_min, x_max,
                   y_max, d.coefficients.data(), fit_status);
  // The domain must have a positive extent in both directions, since Chebyshev polynomials are
  // evaluated on coordinates scaled by it. Written as negations, the tests also reject values that
  // are not numbers.
  if (fit_status != STATUS_GOOD || failure != 0 || !(x_max > x_min) || !(y_max > y_min)) {
    d.coefficients.fill(0.0f);
    GS_FWARNING(1, 1, {"Failed to fit polynomial coefficients"}, status);
    return;
  }
  d.polynomial = true;
  d.x_order = x_order;
  d.y_order = y_order;
  d.x_min = x_min;
  d.y_min = y_min;
  d.x_max = x_max;
  d.y_max = y_max;
  // Subtracted from the residual: the surface added with negated coefficients.
  IMAGE_RECORD& m = s.memory;
  // Both ends of the region are inclusive. The work array holds x_order + 1 values for each row:
  // order 3 over 200 rows needs 800.
  const int32_t rows = m.roi.y_end - m.roi.y_start + 1;
  std::vector<float> vector_work;
  std::vector<float> array_work;
  try {
    vector_work.resize(static_cast<std::size_t>(x_order + 1));
    array_work.resize(static_cast<std::size_t>(x_order + 1) * static_cast<std::size_t>(std::max(rows, 1)));
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, kModelInputPosition);
  }
  std::array<float, TWOD_SURFACE_TABLE * TWOD_SURFACE_TABLE> negated;
  for (std::size_t k = 0; k < negated.size(); ++k) negated[k] = -d.coefficients[k];
  MA_CAL_2DCHEBYSHEV(true, x_min, y_min, x_max, y_max, TWOD_SURFACE_TABLE, TWOD_SURFACE_TABLE, negated.data(), x_order,
                     y_order, m.dim, m.roi, x_order + 1, std::max(rows, 1), m.XAXIS.data(), m.YAXIS.data(),
                     m.data.data(), array_work.data(), vector_work.data(), status);
}

}  // namespace

void TVO_INPUTMODEL(const EXPERIMENT_RECORD& experiment, IMAGE_RECORD& data, IMAGE_RECORD& memory,
                    TVO_2DMODEL_DEFINITION& definition, int32_t& status) {
  if (status_bad_on_entry(status, kModelInputPosition)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != STATUS_GOOD) return status_fail(status, TVO_BASE + status, kModelInputPosition);
  // Only the flags and the count are reset; old peaks and coefficients stay in their arrays until
  // overwritten.
  definition.polynomial = false;
  definition.num_peaks = 0;
  definition.rowline_defined = false;
  TwodModelSession s{experiment, data, memory, definition};

  const auto row = [](std::string item, menu_redraw redraw, std::function<void(kit_turn&, int32_t&)> action) {
    return interface_row(item, help_line_of(kModelInputItemHelp, item), redraw, std::move(action), false);
  };
  // The kind is captured by value because the action runs long after this helper has returned; the
  // session outlives the menu loop and can be held by reference.
  const auto peak = [&s, &row](std::string item, int32_t kind) {
    return row(item, menu_redraw::menu_only, [&s, kind](kit_turn&, int32_t& st) { define_peak(s, kind, st); });
  };
  using enum menu_redraw;
  const std::vector<kit_row> rows = {
      shared_row("EXIT", help_line_of(kModelInputItemHelp, "EXIT")),
      shared_row("?", help_line_of(kModelInputItemHelp, "?")),
      row("2-D POLYNOMIAL", menu_only, [&s](kit_turn&, int32_t& st) { define_polynomial(s, st); }),
      peak("GAUSSIAN", PEAK_GAUSSIAN),
      without_data_check(shared_row("MASK", help_line_of(kModelInputItemHelp, "MASK"))),
      peak("POLAR GAUSSIAN", PEAK_POLAR),
      row("ROW-LINE", menu_only,
          [&](kit_turn&, int32_t& st) {
            if (definition.rowline_defined) {
              GS_FWARNING(1, 1, {"A \"row-line\" is already defined (1 maximum)"}, st);
              return;
            }
            TVO_INPUTROWLINE(experiment, data, TWOD_INPUT_ROW_ORDER, memory, definition.x_symmetry,
                             definition.y_symmetry, definition.rowline, st);
            // Set only after a complete input, so an abandoned row-line does not count as the one
            // allowed.
            if (st == STATUS_GOOD) definition.rowline_defined = true;
          }),
      row("REMOVE LAST PEAK", nothing, [&s](kit_turn&, int32_t& st) { remove_last_peak(s, st); }),
      peak("TWIN POLAR GAUSSIAN", PEAK_TWIN)};

  kit_interface ui;
  ui.titles = {"PEAK TYPE:"};
  ui.layout = {FILL_DOWN_COLUMNS, 3, 12, 20, false};
  ui.mode = GS_WAIT;
  ui.rows = [&rows] { return rows; };
  // The menu opens over the image as it is.
  ui.draw_display = from_second_turn([&data](int32_t& st) { GS_MPLOT(data, st); });
  // Only a redraw and the choice of an item are answered; anything else
  // draws nothing again.
  ui.before = [&rows](menu_turn& t, int32_t& st) {
    // A bad status fails this test even for a valid choice, so both redraws are then cancelled.
    if (st == STATUS_GOOD &&
        (t.in.type == GS_TYPE_REDRAW || (t.in.type == GS_TYPE_CHOICE && find_row(rows, t.in.command))))
      return false;
    t.redraw_display = false;
    t.redraw_menu = false;
    return true;
  };
  // Any bad status ends the menu, an escape too.
  ui.turn_ends = sub_menu_ends_with_escape;
  kit_context context = record_context(data, experiment);
  run_kit_loop(ui, context, status);
}
