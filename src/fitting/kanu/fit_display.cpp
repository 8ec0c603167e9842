/*
 * Draws one row of data together with its fit on a single graph page. TVO_KANUDISPLAY checks the
 * record, the row and the region, then resolves the row into a RowView of pointers and element
 * ranges. sub_display draws from that view in a fixed order: residuals, data, dotted features,
 * total model, and last the results text. Where the text goes is settled first, since text beside
 * the graphs takes width from them. The graph settings are shared with the rest of the program, so
 * each change is paired with a saved value that is put back.
 */
#include "fitting/kanu/fit_display.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/markers.h"
#include "graphics/system/graphs/data_unit.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/text_block.h"
#include "graphics/system/widgets/window_format.h"

namespace {

using namespace talvo;

constexpr int32_t kBlue = 5;
constexpr int32_t kSolid = 1;
constexpr int32_t kDotted = 3;

// One row of the data resolved for drawing.
struct RowView {
  // The view borrows its pointers from the record and the caller, so it must not outlive the call.
  // The pointers address the first element of the row, while element numbers count from 1, hence
  // the i - 1 in each access.
  const IMAGE_RECORD& data;
  const float* values;
  const float* variances;  // null without variances
  const uint8_t* mask;     // null without a mask
  const float* model;
  int32_t x_first, x_last;  // region of interest
  // An empty range has s greater than e: region 10 to 50 with a fit over 60 to 80 gives s = 60 and
  // e = 50, and the residuals and model curves are left out.
  int32_t s, e;             // fitted elements inside the region
};

// Bit 0 of the mask byte marks the element; the other bits are ignored.
bool masked(const RowView& v, int32_t i) { return v.mask != nullptr && (v.mask[i - 1] & 1u); }

// Markers in the mask colour at the masked elements s .. e of y.
void mark_masked(const RowView& v, int32_t s, int32_t e, const float* y, int32_t& status) {
  if (v.mask == nullptr) return;
  bool x_linear = true;
  bool y_linear = true;
  // The axes must belong to the graph just drawn, so call this after the graph that holds y.
  GS_INQ_AXESLOGLIN(x_linear, y_linear, status);
  int32_t type = 1, colour = 1, mask_colour = 1;
  float size = 1.0f;
  GS_INQ_CURVEMARKERS(1, type, colour, size, status);
  GS_INQ_MASKCOLOUR(mask_colour, status);
  GS_SET_CURVEMARKERS(1, type, mask_colour, size, status);
  for (int32_t i = s; i <= e; ++i) {
    if (!masked(v, i)) continue;
    // On a logarithmic axis the marker is placed by the log10 of the value. The floor keeps zero
    // and negative values out of the logarithm: they land at -30.
    const float value = y_linear ? y[i - 1] : std::log10(std::max(1.0e-30f, y[i - 1]));
    GS_MARKER(v.data.XAXIS[i - 1], value, 1, status);
  }
  // Curve 1 gets its own marker colour back, as the next graph draws its points with the same
  // attributes.
  GS_SET_CURVEMARKERS(1, type, colour, size, status);
}

// Where the results text goes, clear of the menu: below the graphs when
// there is room above a menu strip at the foot of the page, else in a column
// beside them that ends where a menu strip at the right begins.
struct TextPlace {
  int32_t columns = 0;  // 0 no text, 1 one block, 2 two columns below
  bool beside = false;
  float bottom = 0.0f;  // the lowest y of text below the graphs
  float right = 1.0f;   // the right end of the column beside them
};

// The narrowest column beside the graphs that holds a results text.
constexpr float kTextColumn = 0.2f;
// The least height of text below the graphs.
constexpr float kTextBand = 0.05f;

// Decides from the number of text lines n, the foot of the graphs y1 and the menu region. Few
// lines prefer the space below; if that is too low, or there are 25 to 40 lines, a page wider than
// 1.2 times its height takes them beside the graphs. Otherwise columns stays 0 and no text is
// drawn.
TextPlace text_place(int32_t n, float y1, int32_t& status) {
  int32_t format = 0;
  float w = 1.0f, h = 1.0f;
  GS_INQ_WINDOWFORMAT(format, w, h, status);
  float mx1 = 0.0f, my1 = 0.0f, mx2 = 0.0f, my2 = 0.0f;
  GS_INQ_MENUREGION(mx1, my1, mx2, my2, status);
  TextPlace place;
  // A menu counts as a foot strip when it touches the bottom and spans at least half the width;
  // the right-hand test is made after this one fails.
  const bool menu_at_foot = my1 <= 0.0f && mx2 - mx1 >= 0.5f * w;
  const bool menu_at_right = !menu_at_foot && mx2 >= 0.99f * w && my2 - my1 >= 0.5f * h;
  place.bottom = menu_at_foot ? my2 : 0.0f;
  place.right = menu_at_right ? mx1 : w;
  // Text below ends at 0.8 * y1, the same limit that draw_text uses. With y1 = 0.25 that is 0.2: a
  // menu top at 0.1 leaves 0.1, which is enough, but one at 0.16 leaves 0.04, less than kTextBand.
  const bool room_below = y1 >= 0.2f && 0.8f * y1 - place.bottom >= kTextBand;
  if (n > 0 && n <= 12 && room_below) {
    place.columns = 1;
  } else if (n >= 13 && n <= 24 && room_below) {
    place.columns = 2;
  } else if (n > 0 && w / h > 1.2f && n <= 40) {
    place.columns = 1;
    place.beside = true;
  }
  return place;
}

// The right edge of the graphs: beside them they give up width for the
// text column.
float graph_right(const TextPlace& place, float x1, float x2) {
  if (!place.beside) return x2;
  // Dividing by 1.05 matches the text start at 1.05 * x2 in draw_text. With x1 = 0.1, x2 = 1.3 and
  // place.right = 1.4 the result is 1.2 / 1.05 = 1.143, so the text runs from 1.2 to 1.4. The
  // graphs keep at least half their width, even when the column then gets narrower than
  // kTextColumn.
  return std::max(x1 + 0.5f * (x2 - x1), std::min(x2, (place.right - kTextColumn) / 1.05f));
}

void draw_text(const KanuModel& model, const TextPlace& place, float x1, float y1, float x2, int32_t& status) {
  int32_t format = 0;
  float w = 1.0f, h = 1.0f;
  GS_INQ_WINDOWFORMAT(format, w, h, status);
  PG_UNITYTRANSFORM(true, status);
  const auto& lines = model.text.lines;
  // The count is held to the lines that exist, because the block copies below go by iterators.
  const int32_t n = std::min(model.text.count, static_cast<int32_t>(lines.size()));
  // Draws lines from (counted from 0) up to but not including to. A rectangle without width or
  // height is skipped, which covers a text column squeezed out by the graphs.
  auto block = [&](int32_t from, int32_t to, float xa, float ya, float xb, float yb) {
    if (!(xa < xb) || !(ya < yb)) return;
    std::vector<std::string> part(lines.begin() + from, lines.begin() + to);
    GS_TEXT(static_cast<int32_t>(part.size()), static_cast<int32_t>(part.size()), part, xa, ya, xb, yb, status);
  };
  if (place.beside) {
    block(0, n, 1.05f * x2, 0.0f, place.right, h);
  } else if (place.columns == 1) {
    block(0, n, x1, place.bottom, x2, 0.8f * y1);
  } else if (place.columns == 2) {
    // The left column takes the odd line: 13 lines split into 7 and 6.
    const int32_t k = (n + 1) / 2;
    block(0, k, 0.05f, place.bottom, 0.3335f, 0.8f * y1);
    block(k, n, 0.3735f, place.bottom, 0.6571f, 0.8f * y1);
  }
  // The unity transformation has to be off again before the caller draws or converts clicks.
  PG_UNITYTRANSFORM(false, status);
}

void sub_display(const RowView& v, const KanuModel& model, int32_t& status) {
  const IMAGE_RECORD& d = v.data;
  const float* x = d.XAXIS.data();
  float x1, y1, x2, y2;
  GS_INQ_GPP(x1, y1, x2, y2, status);
  const TextPlace place = text_place(std::min(model.text.count, static_cast<int32_t>(model.text.lines.size())), y1,
                                     status);
  // The full right edge is kept for restoring the page position at the end; from here on x2 is the
  // edge of the narrowed graphs.
  const float kept_x2 = x2;
  x2 = graph_right(place, x1, x2);
  bool line = false, markers = true, errors = false;
  // These three values are put back on both ways out, the early return for bad variances included.
  GS_INQ_CURVESTYLE(1, line, markers, errors, status);
  GS_SET_CURVESTYLE(1, false, true, true, status);
  const bool fitted = v.s <= v.e;

  // Residuals of the fitted elements.
  std::vector<float> work(static_cast<std::size_t>(v.x_last), 0.0f);
  // Sized to x_last so that element numbers index it directly; elements outside s to e stay zero.
  for (int32_t i = v.s; i <= v.e; ++i) work[i - 1] = v.values[i - 1] - v.model[i - 1];

  std::vector<float> sd;
  bool bar_x = false, bar_y = true;
  if (v.variances != nullptr) {
    sd.assign(static_cast<std::size_t>(v.x_last), 0.0f);
    bool negative = false;
    // The whole region is checked, not just the fitted range, since the data graph shows error
    // bars for all of it. One negative variance stops the display before either graph is drawn.
    for (int32_t i = v.x_first; i <= v.x_last; ++i) {
      negative = negative || v.variances[i - 1] < 0.0f;
      sd[i - 1] = std::sqrt(std::max(0.0f, v.variances[i - 1]));
    }
    if (negative) {
      IO_WRITE("WARNING: Problem with variance values", status);
      GS_SET_CURVESTYLE(1, line, markers, errors, status);
      return;
    }
    GS_INQ_ERRORBARS(bar_x, bar_y, status);
    // The graph call below takes sd for all four error arrays, so X bars must be off or they would
    // show Y deviations along X.
    GS_SET_ERRORBARS(false, bar_y, status);
  }

  if (fitted) {
    // Residuals take the lowest fifth of the height and the data start at three tenths, leaving a
    // gap for labels. With y1 = 0.2 and y2 = 0.9 the residuals end at 0.34 and the data begin at
    // 0.41.
    GS_SET_GPP(x1, y1, x2, y1 + 0.2f * (y2 - y1), status);
    int32_t lt, colour, small;
    float width, large_tick, small_tick;
    GS_INQ_VAXESSTYLE(lt, width, colour, large_tick, small_tick, small, status);
    GS_SET_VAXESSTYLE(lt, width, colour, large_tick, small_tick, 0, status);
    bool a_xmin, a_ymin, a_xmax, a_ymax;
    float r_xmin, r_ymin, r_xmax, r_ymax;
    GS_INQ_AUTODDR(a_xmin, a_ymin, a_xmax, a_ymax, status);
    GS_INQ_DDR(r_xmin, r_ymin, r_xmax, r_ymax, status);
    // The residual graph spans the whole region, with margins, unless the
    // user set its X limits; its Y range is always automatic.
    const float margin = 0.05f * (x[v.x_last - 1] - x[v.x_first - 1]);
    // For a region from x = 10 to 30 the margin is 1, so the axis runs from 9 to 31. An X limit
    // that was not automatic keeps its stored value.
    GS_SET_DDR(a_xmin ? x[v.x_first - 1] - margin : r_xmin, r_ymin, a_xmax ? x[v.x_last - 1] + margin : r_xmax,
               r_ymax, status);
    GS_SET_AUTODDR(false, true, false, true, status);
    if (sd.empty()) {
      GS_XYSGRAPH(v.x_last, v.s, v.e, x, work.data(), " ", d.x_axis_label, "Residuals", status);
    } else {
      const int32_t first_points[1] = {v.s};
      const int32_t last_points[1] = {v.e};
      GS_XYEGRAPH(v.x_last, 1, 1, first_points, last_points, x, work.data(), sd.data(), sd.data(), sd.data(),
                  sd.data(), " ", d.x_axis_label, "Residuals", status);
    }
    // Marked before the limits are put back, while the residual graph is still the current one.
    mark_masked(v, v.s, v.e, work.data(), status);
    GS_SET_VAXESSTYLE(lt, width, colour, large_tick, small_tick, small, status);
    // The user's own limits and automatic flags must be back before the data graph, which is drawn
    // with them.
    GS_SET_AUTODDR(a_xmin, a_ymin, a_xmax, a_ymax, status);
    GS_SET_DDR(r_xmin, r_ymin, r_xmax, r_ymax, status);
  }

  // The data of the whole region.
  const float data_y1 = y1 + 0.3f * (y2 - y1);
  GS_SET_GPP(x1, data_y1, x2, y2, status);
  bool fill = false;
  int32_t fill_colour = 0;
  GS_INQ_BACKGROUND(fill, fill_colour, status);
  // Background filling stays off until the drawing is done, because the residuals are already on
  // the page when the second graph is drawn.
  GS_SET_BACKGROUND(false, fill_colour, status);
  if (sd.empty()) {
    GS_XYSGRAPH(d.dim.x, v.x_first, v.x_last, x, v.values, d.title, " ", d.z_axis_label, status);
  } else {
    const int32_t first_points[1] = {v.x_first};
    const int32_t last_points[1] = {v.x_last};
    GS_XYEGRAPH(v.x_last, 1, 1, first_points, last_points, x, v.values, sd.data(), sd.data(), sd.data(), sd.data(),
                d.title, " ", d.z_axis_label, status);
    // Paired with the change made where sd was filled; without variances the error bars were not
    // touched.
    GS_SET_ERRORBARS(bar_x, bar_y, status);
  }
  mark_masked(v, v.x_first, v.x_last, v.values, status);

  if (fitted) {
    float cx1, cy1, cx2, cy2;
    // Asked after the data graph is drawn, so the clip window is that graph's data area. Model
    // curves can rise above it and would otherwise run into the rest of the page.
    GS_INQ_DDDR(cx1, cy1, cx2, cy2, status);
    PG_CLIPWINDOW(cx1, cy1, cx2, cy2, status);
    PG_CLIP(true, status);
    GS_LINESTYLE(kDotted, 1.0f, kBlue, status);
    const auto& p = model.parameters;
    for (int32_t f = 1; f <= model.block.num_features; ++f) {
      // The array held the residuals and then the previous feature, so it is cleared before each
      // feature is computed.
      std::fill(work.begin() + (v.x_first - 1), work.end(), 0.0f);
      TVO_1DFEATURE(f, p.current.data(), p.codes.data(), p.count, v.x_last, v.s, v.e, model.block.poly_order,
                    model.block.poly_min, model.block.poly_max, x, work.data(), status);
      gs_data_polyline(v.e - v.s + 1, x + (v.s - 1), work.data() + (v.s - 1), status);
    }
    // The total is drawn last and so lies on top of the dotted features.
    GS_LINESTYLE(kSolid, 1.0f, kBlue, status);
    gs_data_polyline(v.e - v.s + 1, x + (v.s - 1), v.model + (v.s - 1), status);
    PG_CLIP(false, status);
  }

  GS_SET_BACKGROUND(fill, fill_colour, status);
  // The page position goes back to the full width, but the drawn position keeps the narrowed x2,
  // because that is where the data graph really lies.
  GS_SET_GPP(x1, y1, kept_x2, y2, status);
  GS_SET_DGPP(x1, data_y1, x2, y2, status);
  GS_SET_CURVESTYLE(1, line, markers, errors, status);
  draw_text(model, place, x1, y1, x2, status);
}

}  // namespace

void TVO_KANUDISPLAY(const IMAGE_RECORD& data, const float* model_row, int32_t row, int32_t first, int32_t last,
                     const KanuModel& model, int32_t& status) {
  constexpr std::string_view kName = "Subroutine TVO_KANUDISPLAY ";
  if (status_bad_on_entry(status, kName)) return;
  // The check uses its own status so that its class can be added to TVO_BASE for the caller.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kName);
  if (model.parameters.count > KANU_MAX_PARAMETERS || row < 1 || row > data.dim.y) {
    return status_fail(status, TVO_BASE + 5, kName);
  }
  const REGION_RECORD& roi = data.roi;
  // The X region bounds the array accesses of sub_display, so it is tested before any pointer is
  // formed.
  if (roi.x_start < 1 || roi.x_end < roi.x_start || roi.x_end > data.dim.x) {
    return status_fail(status, TVO_BASE + 5, kName);
  }
  // With the low-level graphics closed there is nothing to draw on.
  int32_t open_status = STATUS_GOOD;
  // The status stays good here, so fits can run without graphics.
  if (!PG_INQ_OPEN(open_status)) return;
  const std::size_t start = data.index(1, row);
  // An array shorter than the data is treated as absent, which keeps the row offset inside it; the
  // mask below is handled alike.
  const bool variances = data.variances_exist && data.variances.size() >= data.data.size();
  const bool mask = data.mask_defined && data.mask.size() >= data.data.size();
  // A fitted range outside the region leaves the data graph alone.
  const RowView view{data,
                     data.data.data() + start,
                     variances ? data.variances.data() + start : nullptr,
                     mask ? data.mask.data() + start : nullptr,
                     model_row,
                     roi.x_start,
                     roi.x_end,
                     std::max(roi.x_start, first),
                     std::min(roi.x_end, last)};
  sub_display(view, model, status);
}
