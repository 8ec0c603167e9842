/*
 * Runs the interactive choice of a cake region, bounded by two azimuths and two radial limits
 * around the beam centre, and passes it on for integration. TVO_CAKE describes the menu in a
 * cake_menu_view and leaves the loop to cake_menu_run; TVO_INP_CAKE asks for the limits in one
 * full sequence. Both use ask_limit to get a point or a click in the prompt box, and set_limit to
 * turn that answer into a field of the CAKE_REGION. Azimuths and distances are measured from the
 * beam centre of the experiment record, so the centre has to be settled before the limits.
 */
#include "calibration/cake/cake_menu.h"

#include <cmath>
#include <string_view>

#include "calibration/beam_centre/beam_centre_menu.h"
#include "calibration/cake/cake_limit_texts.h"
#include "calibration/cake/cake_menu_loop.h"
#include "calibration/cake/cake_outline.h"
#include "calibration/cake/cake_transform.h"
#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "dialogue/database/database.h"
#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "graphics/system/widgets/window_format.h"
#include "graphics/system/input/zoom.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/zoom_in.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

using namespace talvo;

constexpr std::string_view kCakeMenuPosition = "Subroutine TVO_CAKE V0.21";
constexpr std::string_view kInputPosition = "Subroutine TVO_INP_CAKE V0.9";

// Both texts are built before main starts. The functions that make them must keep to literals and
// their arguments, since the order of static initialisation across source files is not fixed.
const std::vector<std::string> kEndInfo = cake_end_info("the complete 360.0 of data will be used.");
const std::vector<std::string> kInnerInfo =
    cake_inner_info("Click on a coordinate to define the inner radius",
                    "of the \"CAKE\" region to be transformed. By clicking");

enum class limit { start, end, inner, outer };

// One point of a limit, or none when the prompt box was clicked.
using one_point = cake_point;

// Anchors a line at the beam centre while a point is chosen.
void rubber_band(bool on, const EXPERIMENT_RECORD& e, int32_t& status) {
  // The inquiry gets a status of its own, so its outcome never reaches the caller's; without a
  // window there is no band to set.
  int32_t s = STATUS_GOOD;
  if (!PG_INQ_OPEN(s)) return;
  if (on)
    PG_SET_RUBBERBAND(GS_WINDOW_WORKSTATION, 1, e.x_beam, e.y_beam, status);
  else
    PG_SET_RUBBERBAND(GS_WINDOW_WORKSTATION, 0, 0.0f, 0.0f, status);
}

// The result lies between -pi and pi, anticlockwise from +X, and is taken from pixel offsets.
float azimuth_of(const one_point& p, const EXPERIMENT_RECORD& e) {
  return std::atan2(p.y - e.y_beam, p.x - e.x_beam);
}

// Pixel offsets are scaled by the pixel sizes first, so the result is in metres even when pixels
// are not square: 300 and 400 pixels off at 0.0001 m each give 0.03 and 0.04, hence 0.05 m.
float distance_of(const one_point& p, const EXPERIMENT_RECORD& e) {
  const float dx = (p.x - e.x_beam) * e.x_pixel_size;
  const float dy = (p.y - e.y_beam) * e.y_pixel_size;
  return std::sqrt(dx * dx + dy * dy);
}

// The point asked for one limit, as the menu items and the full sequence
// ask it; the rubber band is left as it is.
one_point ask_limit(limit which, IMAGE_RECORD& data, int32_t& status) {
  switch (which) {
    case limit::start:
      return cake_ask_point(data, CAKE_START_PROMPT, cake_start_info(), 0, status);
    case limit::end:
      return cake_ask_point(data, CAKE_END_PROMPT, kEndInfo, 0, status);
    case limit::inner:
      return cake_ask_point(data, CAKE_INNER_PROMPT, kInnerInfo, 0, status);
    case limit::outer:
      // The outer limit is asked after the switch, so that every path returns a point.
      break;
  }
  return cake_ask_point(data, CAKE_OUTER_PROMPT, cake_outer_info(), 1, status);
}

// Sets one field of the region from its point (or the prompt box).
void set_limit(limit which, const one_point& p, const EXPERIMENT_RECORD& e, CAKE_REGION& r) {
  switch (which) {
    case limit::start:
      r.start_azimuth = p.given ? azimuth_of(p, e) : 0.0f;
      break;
    case limit::end:
      // The end depends on the start, which must therefore be set first: with a start of 0.5 the
      // prompt box gives about 6.78. A later change of the start alone leaves this end where it
      // was, so a full turn then becomes a partial one.
      r.end_azimuth = p.given ? azimuth_of(p, e) : r.start_azimuth + REBIN_TWO_PI;
      break;
    case limit::inner:
      r.inner_limit = p.given ? distance_of(p, e) : 0.0f;
      break;
    case limit::outer:
      // The outer limit has no default for the prompt box; without a point the previous value
      // stays.
      if (p.given) r.outer_limit = distance_of(p, e);
      break;
  }
}

// The radius is in metres but the drawing is in pixels, so a circle becomes an ellipse when the
// pixel sizes differ: 0.05 m with pixels of 0.0001 by 0.0002 m has half axes of 500 and 250. The
// size test keeps the divisions from zero, and its negated form also turns away NaN.
void arc(const EXPERIMENT_RECORD& e, float radius, const CAKE_REGION& r, int32_t& status) {
  if (!PG_INQ_OPEN(status)) return;
  if (!(e.x_pixel_size > 0.0f) || !(e.y_pixel_size > 0.0f)) return;
  PG_CLIP(true, status);
  GS_ARCELLIPSE(e.x_beam, e.y_beam, radius / e.x_pixel_size, radius / e.y_pixel_size, r.start_azimuth,
                r.end_azimuth, true, false, 100, status);
  PG_CLIP(false, status);
}

// The start edge when it came from the prompt box: a long line along +X.
void axis_line(const EXPERIMENT_RECORD& e, int32_t& status) {
  if (!PG_INQ_OPEN(status)) return;
  // The line's fixed length of 2000 pixels can run past the displayed image, so clipping is on
  // just while it is drawn.
  PG_CLIP(true, status);
  GS_LINE(e.x_beam, e.y_beam, e.x_beam + 2000.0f, e.y_beam, status);
  PG_CLIP(false, status);
}

// A radial edge from the beam centre to a clicked point.
void edge_line(const EXPERIMENT_RECORD& e, const one_point& p, int32_t& status) {
  if (PG_INQ_OPEN(status)) GS_LINE(e.x_beam, e.y_beam, p.x, p.y, status);
}

// The flag is false from TVO_INP_CAKE and the view's draw_outline, and true from the menu rows,
// which replace an outline after a change.
void draw_region(bool redraw_previous, const EXPERIMENT_RECORD& e, const CAKE_REGION& r, int32_t& status) {
  TVO_DRAW_CAKE(redraw_previous, e, r.start_azimuth, r.end_azimuth, r.inner_limit, r.outer_limit, status);
}

}  // namespace

namespace talvo {

// These names recur in the help list, in the same order, and in the rows built by TVO_CAKE, which
// look up their help line by name. A renamed item has to be changed in all three places.
const std::vector<std::string>& cake_menu_items() {
  static const std::vector<std::string> items = {
      "EXIT",          "?",            "HELP",          "BEAM CENTRE", "INTEGRATE", "END AZIMUTH",
      "EXCHANGE",      "FULL",         "INNER RADIUS",  "OUTER RADIUS", "START AZIMUTH", "UN-ZOOM",
      "ZOOM IN",       "Z-SCALING",    "MASK",          "ASPECT RATIO"};
  return items;
}

const std::vector<std::string>& cake_menu_help() {
  static const std::vector<std::string> help = {
      "EXIT: Exit TALVO",
      "?: This help on the menu choices",
      "HELP: Help text on this graphical menu",
      "BEAM CENTRE: Change beam centre",
      "INTEGRATE: Calculate \"polar\" radial/2-theta, azimuth transform",
      "END AZIMUTH: Change end azimuth",
      "EXCHANGE: Swap current data with the \"memory\"",
      "FULL: View image of full data",
      "INNER RADIUS: Change inner radius/2-theta angle",
      "OUTER RADIUS: Change outer radial/2-theta angle",
      "START AZIMUTH: Change starting azimuthal angle",
      "UN-ZOOM: Zoom out to see more of the data",
      "ZOOM IN: Graphical region definition",
      "Z-SCALING: Automatic or user control of intensity display range",
      "MASK: Mask or Un-mask data (masked pixels are not re-binned)",
      "ASPECT RATIO: Control automatic correct aspect ratio (or not)"};
  return help;
}

const std::vector<std::string>& cake_welcome_text() {
  static const std::vector<std::string> text = [] {
    std::vector<std::string> t = {"      -----------------------------",
                                  "      Welcome to the TALVO \"Cake\"",
                                  "                              Graphical Menu",
                                  "      -----------------------------",
                                  " ",
                                  "(This help text is under development.)",
                                  " ",
                                  "The \"CAKE\" menu allows you to interactively",
                                  "define an arbitrary data region, from a start",
                                  "azimuth to an end azimuth, and with an inner",
                                  "radius and an outer radial limit. This region",
                                  "can be integrated to one of a number of types",
                                  "of 1-D and 2-D scans and transformations.",
                                  " ",
                                  "The following buttons are available:"};
    const std::vector<std::string>& help = cake_menu_help();
    t.push_back("EXIT: Exit Menu");
    // Starts at 1 because entry 0 of the help speaks of leaving the program, and the line pushed
    // just before takes its place.
    for (std::size_t k = 1; k < help.size(); ++k) t.push_back(help[k]);
    t.push_back(" ");
    return t;
  }();
  return text;
}

}  // namespace talvo

// A bad status on entry returns at once and is left as it is. Without graphics the text goes to
// IO_TEXT, otherwise to a message in text font 2.
void TVO_CAKE_WELCOME_TEXT(bool graphical, int32_t& status) {
  if (status != STATUS_GOOD) return;
  const std::vector<std::string>& text = cake_welcome_text();
  if (!graphical) {
    IO_TEXT(static_cast<int>(text.size()), text, status);
    return;
  }
  int32_t font = 1;
  PG_INQ_TEXTFONT(font, status);
  PG_TEXTFONT(2, status);
  GS_MESSAGE(text, status);
  // The user's font is put back under a fresh status, so a failed message neither hands its error
  // to this call nor has its own status overwritten.
  int32_t s = STATUS_GOOD;
  PG_TEXTFONT(font, s);
}

// The order of the questions is part of the method: the beam centre comes first because each limit
// is measured from it, the start comes before the end because the end may be derived from it, and
// the two radii come last, as a pair that is asked again until it is consistent.
void TVO_INP_CAKE(IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, float& start_azimuth, float& end_azimuth,
                  float& inner_limit, float& outer_limit, int32_t& status) {
  if (status_bad_on_entry(status, kInputPosition)) return;
  // The image check reports into its own variable, so that its code can be raised by TVO_BASE
  // before it reaches the caller's status.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kInputPosition);

  // The drawing as the limits are given needs the window; without one only
  // the values are asked.
  const bool window = PG_INQ_OPEN(status);
  if (window) {
    cake_clip_to_display(status);
    PG_CLIP(true, status);
    GS_MARK(experiment.x_beam, experiment.y_beam, 4.0f, status);
    PG_CLIP(false, status);
  }

  // The user may refine or accept the centre before the region is given.
  int32_t method = 0;
  float radius1 = 0.0f;
  float radius2 = 0.0f;
  float angle = 0.0f;
  float error = 0.0f;
  TVO_BEAMCENTRE(true, data, true, method, experiment, radius1, radius2, angle, error, status);
  if (status != STATUS_GOOD) return;

  // The limits are gathered in a local copy. From here on each return goes through give_back, so
  // limits answered before an escape or error still reach the caller, and those not yet answered
  // keep their entry values.
  CAKE_REGION r{start_azimuth, end_azimuth, inner_limit, outer_limit};
  auto give_back = [&] {
    start_azimuth = r.start_azimuth;
    end_azimuth = r.end_azimuth;
    inner_limit = r.inner_limit;
    outer_limit = r.outer_limit;
  };
  if (window) cake_outline_style(status);

  rubber_band(true, experiment, status);
  const one_point start = ask_limit(limit::start, data, status);
  if (status != STATUS_GOOD) {
    rubber_band(false, experiment, status);
    return give_back();
  }
  set_limit(limit::start, start, experiment, r);
  if (start.given)
    edge_line(experiment, start, status);
  else
    axis_line(experiment, status);

  rubber_band(true, experiment, status);
  const one_point end = ask_limit(limit::end, data, status);
  {
    // The band is switched off under a fresh status: the question may just have failed, and its
    // status must survive for the test that follows.
    int32_t s = STATUS_GOOD;
    rubber_band(false, experiment, s);
  }
  if (status != STATUS_GOOD) return give_back();
  set_limit(limit::end, end, experiment, r);
  if (end.given) edge_line(experiment, end, status);

  // The radii are asked without the rubber band, which only helps to aim a radial edge. Both are
  // asked again while the outer one is not larger.
  for (;;) {
    const one_point inner = ask_limit(limit::inner, data, status);
    if (status != STATUS_GOOD) return give_back();
    set_limit(limit::inner, inner, experiment, r);
    if (inner.given) arc(experiment, r.inner_limit, r, status);
    const one_point outer = ask_limit(limit::outer, data, status);
    if (status != STATUS_GOOD) return give_back();
    set_limit(limit::outer, outer, experiment, r);
    arc(experiment, r.outer_limit, r, status);
    // Equal limits enclose nothing and are refused too: 0.05 against 0.05 repeats both questions.
    // This is the only way out of the loop without a bad status.
    if (r.outer_limit > r.inner_limit) break;
    arc(experiment, r.inner_limit, r, status);
    arc(experiment, r.outer_limit, r, status);
    GS_FWARNING(1, 1, {"WARNING: Outer radial limit is less than inner limit"}, status);
    if (status != STATUS_GOOD) return give_back();
  }

  // The final picture.
  if (start.given)
    edge_line(experiment, start, status);
  else
    axis_line(experiment, status);
  // For a full turn the end edge falls on the start edge, which has just been drawn.
  if (end.given && !cake_full_turn(r.start_azimuth, r.end_azimuth))
    edge_line(experiment, end, status);
  // A limit of 0.0 is the beam centre itself and has no arc.
  if (r.inner_limit > 0.0f) arc(experiment, r.inner_limit, r, status);
  arc(experiment, r.outer_limit, r, status);
  draw_region(false, experiment, r, status);
  give_back();
  // Reached only with a complete set of limits; the early returns above write no keys.
  cake_write_keys(r, status);
}

// Fills a view with the items, help, outline drawing and rows of this menu, then lets
// cake_menu_run do the work. The callbacks hold references to locals of this function, so they
// must not be kept beyond that call.
void TVO_CAKE(bool graphical, int32_t& lorentz_type, int32_t& status) {
  if (status_bad_on_entry(status, kCakeMenuPosition)) return;
  calibration_state_block& state = calibration_state();
  // A reference into the calibration state, not a copy: limits changed by a menu row stay there
  // after the menu ends.
  CAKE_REGION& region = state.cake_region;
  cake_menu_view view;
  view.items = cake_menu_items();
  view.help = cake_menu_help();
  // The experiment is looked up at each drawing instead of being captured, because INTEGRATE swaps
  // the record pointers while the menu runs.
  view.draw_outline = [&](int32_t& s) { draw_region(false, *record_pointers().current_experiment, region, s); };
  view.own_rows = [&](bool& outline_shown) {
    // A limit given in a menu item: the outline again and the menu; a bad
    // status other than an escape ends the menu at once.
    auto single_limit = [&region, &outline_shown](limit which) {
      // The returned action runs after single_limit and own_rows have ended, so it copies the
      // limit's name and refers only to the region and to the caller's outline flag, which must
      // outlive the rows.
      return [&region, &outline_shown, which](kit_turn& t, int32_t& s) {
        const bool azimuth = which == limit::start || which == limit::end;
        if (azimuth) rubber_band(true, t.experiment, s);
        const one_point p = ask_limit(which, t.data, s);
        if (azimuth) {
          // The status may hold an escape or error from the question, so the band is switched off
          // under another one.
          int32_t off = STATUS_GOOD;
          rubber_band(false, t.experiment, off);
        }
        t.redraw_display = false;
        // An escape only cancels the question: the status is reset so that the menu goes on, and
        // the limit keeps its old value because set_limit is not reached.
        if (s == STATUS_USER_ESCAPE) {
          IO_STATUS_RESET(s);
          if (which == limit::inner) draw_region(true, t.experiment, region, s);
          return;
        }
        if (s != STATUS_GOOD) {
          t.stop = true;
          return;
        }
        // Only this one field changes, and unlike TVO_INP_CAKE nothing here compares the inner and
        // outer limits.
        set_limit(which, p, t.experiment, region);
        draw_region(true, t.experiment, region, s);
        outline_shown = true;
      };
    };
    const auto row = [](std::string item, std::function<void(kit_turn&, int32_t&)> action) {
      return interface_row(item, help_line_of(cake_menu_help(), item), menu_redraw::everything, std::move(action),
                           false);
    };
    return std::vector<kit_row>{
        row("BEAM CENTRE",
            [&region, &outline_shown](kit_turn& t, int32_t& s) {
              int32_t method = 0;
              float radius1 = 0.0f;
              float radius2 = 0.0f;
              float angle = 0.0f;
              float error = 0.0f;
              TVO_BEAMCENTRE(true, t.data, true, method, t.experiment, radius1, radius2, angle, error, s);
              // The outline is drawn around the beam centre, which may just have moved, so it is
              // drawn again although the limits are the same.
              draw_region(true, t.experiment, region, s);
              t.redraw_display = false;
              outline_shown = true;
            }),
        row("INTEGRATE",
            [&region, &outline_shown, &lorentz_type](kit_turn& t, int32_t& s) {
              int32_t not_done = 0;
              TVO_CAL_CAKE(t.data, t.experiment, lorentz_type, region.start_azimuth, region.end_azimuth,
                           region.inner_limit, region.outer_limit, *record_pointers().memory_data,
                           *record_pointers().memory_experiment, not_done, s);
              // The swap happens only when the transform succeeded and was not left undone;
              // otherwise the current data and its outline stay. After a swap another record is
              // current, on which the outline has not been drawn.
              if (s == STATUS_GOOD && not_done == 0) {
                TVO_SWAP_POINTERS(s);
                outline_shown = false;
              }
            }),
        row("END AZIMUTH", single_limit(limit::end)),
        row("START AZIMUTH", single_limit(limit::start)),
        row("INNER RADIUS", single_limit(limit::inner)),
        row("OUTER RADIUS", single_limit(limit::outer))};
  };
  // The region's own fields are passed by reference, so the answers of the full sequence land
  // directly in the calibration state.
  auto input_region = [&](int32_t& s) {
    TVO_INP_CAKE(*record_pointers().current_data, *record_pointers().current_experiment, region.start_azimuth,
                 region.end_azimuth, region.inner_limit, region.outer_limit, s);
  };
  cake_menu_run(graphical, kCakeMenuPosition, region, state.cake_first_entry, input_region, view, status);
}
