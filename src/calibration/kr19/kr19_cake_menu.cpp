/*
 * Lets the user choose a cake region on a polar image and integrate it. The region is held in two
 * forms in the calibration state: azimuths and limits in metres for the integration, and image
 * rows for the outline, with a pair of conversions leading from one to the other. Clicked points
 * arrive through the region input, typed values through the menu's own rows, and both put the
 * radial limits in order. The shared cake menu loop calls back the functions handed to it here. A
 * finished integration lies in the memory record and is swapped into the current place.
 */
#include "calibration/kr19/kr19_cake_menu.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calibration/cake/cake_limit_texts.h"
#include "calibration/cake/cake_menu.h"
#include "calibration/cake/cake_menu_loop.h"
#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "calibration/kr19/kr19_cake_transform.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/widgets/value_questions.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

using namespace talvo;

constexpr std::string_view kKr19CakeMenuPosition = "Subroutine TVO_KR19_CAKE V0.1";
constexpr std::string_view kKr19CakeInputPosition = "Subroutine TVO_INP_KR19_CAKE V0.1";
constexpr std::string_view kKr19CakeDrawPosition = "Subroutine TVO_DRAW_KR19_CAKE V0.1";

const std::vector<std::string> kKr19EndInfo = cake_end_info("the complete data will be used.");
const std::vector<std::string> kKr19InnerInfo =
    cake_inner_info("Click on a coordinate to define the inner limit",
                    "of \"CAKE\" region to be transformed. By clicking");

// Metres per column; a record without a pixel size counts columns.
float column_size(const EXPERIMENT_RECORD& e) { return e.x_pixel_size > 0.0f ? e.x_pixel_size : 1.0f; }

// A line of the region input over the image, clipped.
void input_line(float x1, float y1, float x2, float y2, int32_t& status) {
  if (!PG_INQ_OPEN(status)) return;
  PG_CLIP(true, status);
  GS_LINE(x1, y1, x2, y2, status);
  PG_CLIP(false, status);
}

// The rows of the outline follow the region's azimuths.
void outline_rows_from_region(const IMAGE_RECORD& data, float full_start, float full_end,
                              calibration_state_block& state) {
  const CAKE_REGION& r = state.kr19_cake_region;
  // The rows are stored, not worked out at each draw, so code that changes the azimuths must set
  // them too or the outline will show the old region.
  state.kr19_outline_start_row = kr19_azimuth_row(data.roi, full_start, full_end, r.start_azimuth);
  state.kr19_outline_end_row = kr19_azimuth_row(data.roi, full_start, full_end, r.end_azimuth);
}

void draw_kr19_outline(calibration_state_block& state, int32_t& status) {
  TVO_DRAW_KR19_CAKE(*record_pointers().current_experiment, state.kr19_outline_start_row,
                     state.kr19_outline_end_row, state.kr19_cake_region.inner_limit,
                     state.kr19_cake_region.outer_limit, status);
}

// One real typed within 0 ... upper; false when it was not given.
bool typed_value(std::string_view prompt, std::string_view help, float upper, float& value, int32_t& status) {
  // The question works on a copy, so an escape or an error leaves the caller's value as it was;
  // the status stays bad for the caller to see.
  float typed = value;
  GS_INPR(true, 0.0f, upper, true, prompt, 1, {std::string(help)}, 1, {"Enter value with-in given range"}, typed,
          status);
  if (status != STATUS_GOOD) return false;
  value = typed;
  return true;
}

}  // namespace

namespace talvo {

// The cake menu's items and help but "BEAM CENTRE", which the menu over a
// polar image does not offer.
const std::vector<std::string>& kr19_cake_menu_items() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> kept = cake_menu_items();
    std::erase(kept, "BEAM CENTRE");
    return kept;
  }();
  return items;
}

const std::vector<std::string>& kr19_cake_menu_help() {
  static const std::vector<std::string> help = [] {
    std::vector<std::string> kept = cake_menu_help();
    // Help lines begin with the item's name and a colon, hence a prefix test here against an exact
    // match for the items. Both lists must lose the same entry to stay in step.
    std::erase_if(kept, [](const std::string& line) { return line.starts_with("BEAM CENTRE:"); });
    return kept;
  }();
  return help;
}

// The first row of the region stands for full_start and its last row for full_end. With rows 1 to
// 361 and a range of 0 to 6.2832, y = 91 gives 90 / 360 of the range, 1.5708. A row outside the
// region continues along the same line and is not clamped.
float kr19_row_azimuth(const REGION_RECORD& roi, float full_start, float full_end, float y) {
  const float rows = static_cast<float>(roi.y_end - roi.y_start);
  // One row spans no azimuths: it stands at the start.
  if (!(rows > 0.0f)) return full_start;
  return full_start + (full_end - full_start) * (y - static_cast<float>(roi.y_start)) / rows;
}

// The inverse of kr19_row_azimuth: in the same example 1.5708 leads back to row 91. An empty
// azimuth range would divide by zero, so it gives the first row.
float kr19_azimuth_row(const REGION_RECORD& roi, float full_start, float full_end, float azimuth) {
  const float range = full_end - full_start;
  if (range == 0.0f) return static_cast<float>(roi.y_start);
  return static_cast<float>(roi.y_start) +
         (azimuth - full_start) * static_cast<float>(roi.y_end - roi.y_start) / range;
}

float kr19_inner_column(const EXPERIMENT_RECORD& e, float inner_limit) { return inner_limit / column_size(e); }

// The offset comes off because both the region input and the typed limits add it to the outer
// limit. An outer limit of 0.105 m with an offset of 0.005 m and columns of 0.0001 m stands at
// column 1000.
float kr19_outer_column(const EXPERIMENT_RECORD& e, float outer_limit) {
  return (outer_limit - e.detector_offset) / column_size(e);
}

}  // namespace talvo

void TVO_DRAW_KR19_CAKE(const EXPERIMENT_RECORD& experiment, float start_row, float end_row, float inner_limit,
                        float outer_limit, int32_t& status) {
  if (status_bad_on_entry(status, kKr19CakeDrawPosition)) return;
  if (!PG_INQ_OPEN(status)) return;
  cake_clip_to_display(status);
  // Clipping is on only while the outline is drawn, since the limits may reach past the displayed
  // part of the image.
  PG_CLIP(true, status);
  cake_outline_style(status);
  const float inner = kr19_inner_column(experiment, inner_limit);
  const float outer = kr19_outer_column(experiment, outer_limit);
  // A polyline round the four corners: limits or rows given in either
  // order, or equal, still draw.
  const float x[5] = {inner, outer, outer, inner, inner};
  const float y[5] = {start_row, start_row, end_row, end_row, start_row};
  PG_POLYLINE(5, x, y, status);
  PG_CLIP(false, status);
}

// Asks for start, end, inner and outer limit in that order. Each answer goes straight into the
// caller's variable, so an escape part-way leaves the ones already given changed.
void TVO_INP_KR19_CAKE(IMAGE_RECORD& data, float full_start, float full_end, const EXPERIMENT_RECORD& experiment,
                       float& start_azimuth, float& end_azimuth, float& inner_limit, float& outer_limit,
                       int32_t& status) {
  if (status_bad_on_entry(status, kKr19CakeInputPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kKr19CakeInputPosition);

  if (PG_INQ_OPEN(status)) {
    cake_clip_to_display(status);
    cake_outline_style(status);
  }
  const float columns = static_cast<float>(data.size.x);
  const float rows = static_cast<float>(data.size.y);
  const float pixel = experiment.x_pixel_size;

  const cake_point start = cake_ask_point(data, CAKE_START_PROMPT, cake_start_info(), 0, status);
  if (status != STATUS_GOOD) return;
  if (start.given) {
    input_line(0.0f, start.y, columns, start.y, status);
    start_azimuth = kr19_row_azimuth(data.roi, full_start, full_end, start.y);
  } else {
    start_azimuth = 0.0f;
  }

  const cake_point end = cake_ask_point(data, CAKE_END_PROMPT, kKr19EndInfo, 0, status);
  if (status != STATUS_GOOD) return;
  if (end.given) {
    input_line(0.0f, end.y, columns, end.y, status);
    end_azimuth = kr19_row_azimuth(data.roi, full_start, full_end, end.y);
  } else {
    // Without a point the region is one full turn from the start: a start of 1.0 gives an end of
    // 7.2832, so the end can lie above pi.
    end_azimuth = start_azimuth + REBIN_TWO_PI;
  }

  const cake_point inner = cake_ask_point(data, CAKE_INNER_PROMPT, kKr19InnerInfo, 0, status);
  if (status != STATUS_GOOD) return;
  if (inner.given) {
    inner_limit = inner.x * pixel;
    input_line(inner.x, 0.0f, inner.x, rows, status);
  } else {
    inner_limit = 0.0f;
  }

  // The outer limit has no default: a point is asked until one is given.
  cake_point outer;
  while (!outer.given) {
    outer = cake_ask_point(data, CAKE_OUTER_PROMPT, cake_outer_info(), 1, status);
    if (status != STATUS_GOOD) return;
  }
  outer_limit = outer.x * pixel;
  input_line(outer.x, 0.0f, outer.x, rows, status);

  // The two limits in order; the offset of the detector from the rotation
  // axis goes with the outer one.
  if (!(outer_limit > inner_limit)) std::swap(inner_limit, outer_limit);
  outer_limit += experiment.detector_offset;
  cake_write_keys(CAKE_REGION{start_azimuth, end_azimuth, inner_limit, outer_limit}, status);
}

void TVO_KR19_CAKE(bool graphical, float full_start, float full_end, int32_t& lorentz_type, int32_t& status) {
  if (status_bad_on_entry(status, kKr19CakeMenuPosition)) return;
  calibration_state_block& state = calibration_state();
  CAKE_REGION& region = state.kr19_cake_region;
  cake_menu_view view;
  view.items = kr19_cake_menu_items();
  view.help = kr19_cake_menu_help();
  view.draw_outline = [&](int32_t& s) { draw_kr19_outline(state, s); };
  view.own_rows = [&](bool& outline_shown) {
    float& start_row = state.kr19_outline_start_row;
    float& end_row = state.kr19_outline_end_row;
    // A typed row: the rows in order, and the region's azimuths at them.
    auto typed_row = [&, full_start, full_end](std::string prompt, std::string help, float& row) {
      // The prompt and help are copied because they are parameters that end when typed_row
      // returns. The row is held by reference: it is a field of the calibration state, so the
      // typed value is stored where the outline reads it.
      return [&, full_start, full_end, prompt, help](kit_turn& t, int32_t& s) {
        // Set before the question, so an escape does not redraw the image either; after a good
        // answer the outline alone is drawn over what is shown.
        t.redraw_display = false;
        if (!typed_value(prompt, help, static_cast<float>(t.data.size.y), row, s)) return;
        // Typing an end of 100 while the start is 300 gives rows 100 to 300. Both azimuths are
        // then worked out again, since either may have changed.
        if (start_row > end_row) std::swap(start_row, end_row);
        region.start_azimuth = kr19_row_azimuth(t.data.roi, full_start, full_end, start_row);
        region.end_azimuth = kr19_row_azimuth(t.data.roi, full_start, full_end, end_row);
        outline_shown = true;
        draw_kr19_outline(state, s);
      };
    };
    // A typed column: the limits in order, in metres as the region input
    // gives them.
    auto typed_column = [&](std::string prompt, std::string help, bool inner_one) {
      return [&, prompt, help, inner_one](kit_turn& t, int32_t& s) {
        t.redraw_display = false;
        // The question works on copies in columns, so the region is untouched when it is escaped.
        // The offset is taken off the outer limit here and put back below, which leaves a limit
        // that was not retyped at its old value, unless the two change places.
        float inner = kr19_inner_column(t.experiment, region.inner_limit);
        float outer = kr19_outer_column(t.experiment, region.outer_limit);
        if (!typed_value(prompt, help, 2.0f * static_cast<float>(t.data.size.x), inner_one ? inner : outer, s))
          return;
        if (inner > outer) std::swap(inner, outer);
        region.inner_limit = inner * column_size(t.experiment);
        region.outer_limit = outer * column_size(t.experiment) + t.experiment.detector_offset;
        outline_shown = true;
        draw_kr19_outline(state, s);
      };
    };
    // The help line is looked up by the item's name, so the names given below must match those in
    // the filtered help list.
    const auto row = [](std::string item, std::function<void(kit_turn&, int32_t&)> action) {
      return interface_row(item, help_line_of(kr19_cake_menu_help(), item), menu_redraw::everything,
                           std::move(action), false);
    };
    return std::vector<kit_row>{
        row("INTEGRATE",
            [&, full_start, full_end](kit_turn& t, int32_t& s) {
              int32_t not_done = 0;
              TVO_CAL_KR19CAKE(t.data, full_start, full_end, t.experiment, lorentz_type, region.start_azimuth,
                               region.end_azimuth, region.inner_limit, region.outer_limit,
                               *record_pointers().memory_data, *record_pointers().memory_experiment, not_done, s);
              // The integration reports in two ways, and a good status alone is not enough:
              // not_done must be zero too before the memory record is swapped in. The outline is
              // then dropped because it belongs to the polar image just replaced.
              if (s == STATUS_GOOD && not_done == 0) {
                TVO_SWAP_POINTERS(s);
                outline_shown = false;
              }
            }),
        row("START AZIMUTH", typed_row("START AZIMUTH (PIXELS)",
                                       "Enter start azimuth for integrated output region (Pixels)", start_row)),
        row("END AZIMUTH",
            typed_row("END AZIMUTH (PIXELS)", "Enter End azimuth for integrated output region (Pixels)", end_row)),
        row("INNER RADIUS", typed_column("INNER LIMIT", "Enter inner limit for integration region", true)),
        row("OUTER RADIUS", typed_column("OUTER LIMIT", "Enter outer limit for integration region", false)),
        // Over a polar image the full region is the data's, not the page's.
        row("FULL",
            [](kit_turn& t, int32_t& s) {
              if (t.data.defined) IO_IMAGE_ROIFULL(t.data, s);
            })};
  };
  // The outline's rows follow the region given.
  auto input_region = [&](int32_t& s) {
    // The records are looked up at each call, because INTEGRATE swaps them while the menu runs.
    TVO_INP_KR19_CAKE(*record_pointers().current_data, full_start, full_end, *record_pointers().current_experiment,
                      region.start_azimuth, region.end_azimuth, region.inner_limit, region.outer_limit, s);
    if (s == STATUS_GOOD) outline_rows_from_region(*record_pointers().current_data, full_start, full_end, state);
  };
  // The callbacks refer to variables of this function, so they may be used only while this call
  // runs.
  cake_menu_run(graphical, kKr19CakeMenuPosition, region, state.kr19_cake_first_entry, input_region, view, status);
}
