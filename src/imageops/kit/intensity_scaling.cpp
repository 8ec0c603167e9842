#include "imageops/kit/intensity_scaling.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/kit_state.h"

namespace {

using namespace talvo;

constexpr std::string_view kGuiPosition = "Subroutine TVO_GUI_ZSCALE V0.14";
constexpr std::string_view kIntensityScalingPosition = "Subroutine TVO_ZSCALE V0.6";

const std::vector<std::string> kItems = {"EXIT",         "?",            "FULLY AUTOMATIC", "WEAK PEAKS",
                                         "+ MAXIMUM",    "- MAXIMUM",    "+ MINIMUM",       "- MINIMUM",
                                         "USER MIN/MAX", "USER MINIMUM", "USER MAXIMUM"};
const std::vector<std::string> kIntensityScalingHelp = {
    "EXIT: Exit from this sub-menu",
    "?: Display list of commands with short description",
    "FULLY AUTOMATIC: Full range automatic scaling",
    "WEAK PEAKS: Automatic scaling for weak diffraction peaks",
    "+ MAXIMUM: Increase maximum display level by 11% of range",
    "- MAXIMUM: Decrease maximum display level by 10% of range",
    "+ MINIMUM: Increase minimum display level by 11% of range",
    "- MINIMUM: Decrease minimum display level by 10% of range",
    "USER MIN/MAX: User set minimum and maximum limits",
    "USER MINIMUM: User set minimum, automatic full maximum",
    "USER MAXIMUM: User set maximum, automatic full minimum"};

const std::vector<std::string> kMinimumHelp = {"Enter lowest data value in display range"};
const std::vector<std::string> kMaximumHelp = {"Enter highest data value in display range"};
const std::vector<std::string> kRealError = {"Enter valid real"};

// Logarithmic images and a linear Y axis of graphs go together.
void set_logarithmic(bool log_z, int32_t& status) {
  set_images_logarithmic(log_z, status);
  bool x_linear = true;
  bool y_linear = true;
  GS_INQ_DATALOGLIN(x_linear, y_linear, status);
  GS_SET_DATALOGLIN(x_linear, !log_z, status);
}

// Asks for the values the mode needs in the window; false when a prompt
// ended without a good status.
bool ask_limits(int32_t mode, zscale_range& range, int32_t& status) {
  for (;;) {
    if (mode == ZSCALE_USER || mode == ZSCALE_USER_MINIMUM) {
      GS_INPR(false, 0.0f, 0.0f, true, "MINIMUM DISPLAY VALUE", 1, kMinimumHelp, 1, kRealError, range.minimum,
              status);
      if (status != STATUS_GOOD) return false;
    }
    if (mode == ZSCALE_USER || mode == ZSCALE_USER_MAXIMUM) {
      GS_INPR(false, 0.0f, 0.0f, true, "MAXIMUM DISPLAY VALUE", 1, kMaximumHelp, 1, kRealError, range.maximum,
              status);
      if (status != STATUS_GOOD) return false;
    }
    if (mode != ZSCALE_USER || range.minimum < range.maximum) return true;
    GS_MESSAGE({"WARNING: The minimum of the range has been set greater than or equal to the",
                "         maximum of the display range. You must reset the values."},
               status);
    if (status != STATUS_GOOD) return false;
  }
}

// The range the image shows: in the automatic modes the graphics system
// works its ends out from the data when it draws, so a step or a selection
// on the colour bar starts from those ends, not from the stored ones.
zscale_range displayed_range(const IMAGE_RECORD& data, int32_t mode, zscale_range range) {
  if (mode == ZSCALE_USER || !data.defined) return range;
  int32_t s = STATUS_GOOD;
  zscale_range shown = range;
  GS_CAL_ZRANGE(data, 1, mode, shown.minimum, shown.maximum, s);
  return s == STATUS_GOOD ? shown : range;
}

// A value worked out in double precision, kept within the finite floats.
float held(double value) {
  constexpr double GREATEST = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -GREATEST, GREATEST));
}

}  // namespace

namespace talvo {

zscale_range stepped_range(std::string_view choice, zscale_range r) {
  const zscale_range given = r;
  const float width = r.maximum - r.minimum;
  if (choice == "+ MAXIMUM") r.maximum += width * 0.1111111f;
  if (choice == "- MAXIMUM") r.maximum -= width * 0.1f;
  if (choice == "+ MINIMUM") r.minimum += width * 0.1111111f;
  if (choice == "- MINIMUM") r.minimum -= width * 0.1f;
  if (std::isfinite(r.minimum) && std::isfinite(r.maximum)) return r;
  // A range wider than the largest value, or a limit stepped past it: the
  // step in double precision, the limits kept within the finite values.
  const double wide = static_cast<double>(given.maximum) - given.minimum;
  r = given;
  if (choice == "+ MAXIMUM") r.maximum = held(given.maximum + wide * 0.1111111);
  if (choice == "- MAXIMUM") r.maximum = held(given.maximum - wide * 0.1);
  if (choice == "+ MINIMUM") r.minimum = held(given.minimum + wide * 0.1111111);
  if (choice == "- MINIMUM") r.minimum = held(given.minimum - wide * 0.1);
  return r;
}

zscale_range bar_selection(float lo, float hi, float b0, float b1, zscale_range r, bool logarithmic) {
  const float length = b1 - b0;
  if (length == 0.0f) return r;
  const float f_lo = (lo - b0) / length;
  const float f_hi = (hi - b0) / length;
  // The ends of the bar as it is drawn.
  zscale_range ends;
  pg_adjust_display_range(logarithmic, r.minimum, r.maximum, ends.minimum, ends.maximum);
  if (!logarithmic) {
    const float width = ends.maximum - ends.minimum;
    if (std::isfinite(width)) return {ends.minimum + f_lo * width, ends.minimum + f_hi * width};
    // A bar wider than the largest value: the width in double precision.
    const double wide = static_cast<double>(ends.maximum) - ends.minimum;
    return {held(ends.minimum + f_lo * wide), held(ends.minimum + f_hi * wide)};
  }
  const float l = std::log10(ends.minimum);
  const float u = std::log10(ends.maximum);
  // A power whose exponent rounds past the largest value's stays at it.
  const auto power = [](float exponent) {
    return std::min(std::pow(10.0f, exponent), std::numeric_limits<float>::max());
  };
  return {power(l + f_lo * (u - l)), power(l + f_hi * (u - l))};
}

bool on_drawn_colour_bar(float page_x, float page_y, int32_t& status) {
  GS_REGION bar;
  bool drawn = false;
  GS_INQ_DLUTPC(drawn, bar.x_min, bar.y_min, bar.x_max, bar.y_max, status);
  return status == STATUS_GOOD && drawn && page_x >= std::min(bar.x_min, bar.x_max) &&
         page_x <= std::max(bar.x_min, bar.x_max) && page_y >= std::min(bar.y_min, bar.y_max) &&
         page_y <= std::max(bar.y_min, bar.y_max);
}

void store_zscale(int32_t mode, zscale_range range, int32_t& status) {
  if (status != STATUS_GOOD) return;
  GS_SET_IMAGESCALE(mode, range.minimum, range.maximum, status);
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 0.0f;
  float y_max = 0.0f;
  GS_INQ_DDR(x_min, y_min, x_max, y_max, status);
  bool auto_x_min = true;
  bool auto_y_min = true;
  bool auto_x_max = true;
  bool auto_y_max = true;
  GS_INQ_AUTODDR(auto_x_min, auto_y_min, auto_x_max, auto_y_max, status);
  switch (mode) {
    case ZSCALE_AUTOMATIC:
      GS_SET_AUTODDR(auto_x_min, true, auto_x_max, true, status);
      break;
    case ZSCALE_USER:
      GS_SET_AUTODDR(auto_x_min, false, auto_x_max, false, status);
      GS_SET_DDR(x_min, range.minimum, x_max, range.maximum, status);
      break;
    case ZSCALE_USER_MINIMUM:
      GS_SET_AUTODDR(auto_x_min, false, auto_x_max, true, status);
      GS_SET_DDR(x_min, range.minimum, x_max, range.minimum + 1.0f, status);
      break;
    case ZSCALE_USER_MAXIMUM:
      GS_SET_AUTODDR(auto_x_min, true, auto_x_max, false, status);
      GS_SET_DDR(x_min, range.maximum - 1.0f, x_max, range.maximum, status);
      break;
    default:
      break;
  }
}

void write_zscale_keys(int32_t& status) {
  int32_t mode = 0;
  zscale_range r;
  int32_t s = STATUS_GOOD;
  GS_INQ_IMAGESCALE(mode, r.minimum, r.maximum, s);
  int rc = 0;
  IO_SET_IKEYVALUE("Z_SCALING_MODE", mode, rc, status);
  IO_SET_RKEYVALUE("Z_SCALING_MINIMUM", r.minimum, rc, status);
  IO_SET_RKEYVALUE("Z_SCALING_MAXIMUM", r.maximum, rc, status);
  IO_SET_LKEYVALUE("Z_SCALING_LOG", images_logarithmic(), rc, status);
}

}  // namespace talvo

void TVO_GUI_ZSCALE(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, bool from_click,
                    float page_x, float page_y, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kGuiPosition)) return;
  kit_state_block& state = kit_state();
  const bool window = PG_INQ_OPEN(status);

  // A range selection starts from a clicked point on the colour bar: the
  // one that opened the menu, or one clicked in the menu.
  bool selecting = false;
  float first_page_x = page_x;
  const auto start_selection = [&](float from_x, float from_y, int32_t& s) {
    const float wx = PG_PC2WC(true, from_x, s);
    const float wy = PG_PC2WC(false, from_y, s);
    if (window) PG_SET_RUBBERBAND(1, 1, wx, wy, s);
    first_page_x = from_x;
    selecting = s == STATUS_GOOD;
  };
  if (from_click) start_selection(page_x, page_y, status);

  // The last item offers the other intensity scaling.
  if (state.scale_item.empty()) {
    if (images_logarithmic()) {
      state.scale_item = "LINEAR SCALE";
      state.scale_help = "LINEAR SCALE: Linear (or logarithmic) image intensity scaling";
    } else {
      state.scale_item = "LOG SCALE";
      state.scale_help = "LOG SCALE: Logarithmic (or linear) image intensity scaling";
    }
  }
  int32_t mode = 0;
  zscale_range range;
  GS_INQ_IMAGESCALE(mode, range.minimum, range.maximum, status);
  GS_REGION bar;
  bool bar_drawn = false;
  GS_INQ_DLUTPC(bar_drawn, bar.x_min, bar.y_min, bar.x_max, bar.y_max, status);

  // What a turn leaves: a scale to store, and whether the range selection
  // goes on; and whether the menu was left by a selection, after which the
  // data are drawn with the new scale.
  bool store = false;
  bool keep_selecting = false;
  bool selected = false;
  const auto row = [](std::string_view item, std::function<void(kit_turn&, int32_t&)> action) {
    return interface_row(std::string(item), help_line_of(kIntensityScalingHelp, item), kit_redraw::everything,
                         std::move(action), false);
  };
  const auto scale = [&row, &mode, &store](std::string_view item, int32_t chosen) {
    return row(item, [&mode, &store, chosen](kit_turn&, int32_t&) {
      mode = chosen;
      store = true;
    });
  };
  const auto step = [&row, &data, &mode, &range, &store](std::string_view item) {
    return row(item, [&data, &mode, &range, &store, item](kit_turn&, int32_t&) {
      range = stepped_range(item, displayed_range(data, mode, range));
      mode = ZSCALE_USER;
      store = true;
    });
  };
  const auto user = [&row, &data, &mode, &range, &store](std::string_view item, int32_t chosen) {
    return row(item, [&data, &mode, &range, &store, chosen](kit_turn&, int32_t& s) {
      range = displayed_range(data, mode, range);
      mode = chosen;
      store = ask_limits(mode, range, s);
    });
  };
  // The last item switches to the other intensity scaling.
  const auto switch_row = [&state]() {
    const bool to_log = state.scale_item == "LOG SCALE";
    return interface_row(
        state.scale_item, state.scale_help, kit_redraw::everything,
        [&state, to_log](kit_turn&, int32_t& s) {
          set_logarithmic(to_log, s);
          state.scale_item = to_log ? "LINEAR SCALE" : "LOG SCALE";
          state.scale_help = to_log ? "LINEAR SCALE: Logarithmic or linear image intensity scaling"
                                    : "LOG SCALE: Logarithmic or linear image intensity scaling";
        },
        false);
  };
  kit_interface ui;
  ui.titles = {"INTENSITY SCALING"};
  ui.rows = [&] {
    return std::vector<kit_row>{
        shared_row("EXIT", help_line_of(kIntensityScalingHelp, "EXIT")),
        followed_by(shared_row("?", help_line_of(kIntensityScalingHelp, "?")),
                    [&keep_selecting, &selecting](kit_turn&, int32_t&) { keep_selecting = selecting; }),
        scale("FULLY AUTOMATIC", ZSCALE_AUTOMATIC),
        scale("WEAK PEAKS", ZSCALE_WEAK_PEAKS),
        step("+ MAXIMUM"),
        step("- MAXIMUM"),
        step("+ MINIMUM"),
        step("- MINIMUM"),
        user("USER MIN/MAX", ZSCALE_USER),
        user("USER MINIMUM", ZSCALE_USER_MINIMUM),
        user("USER MAXIMUM", ZSCALE_USER_MAXIMUM),
        switch_row()};
  };
  ui.draw_display = from_second_turn([&](int32_t& s) {
    GS_MPLOT(data, s);
    GS_INQ_IMAGESCALE(mode, range.minimum, range.maximum, s);
    GS_INQ_DLUTPC(bar_drawn, bar.x_min, bar.y_min, bar.x_max, bar.y_max, s);
  });
  ui.layout = {FILL_ACROSS_ROWS, 3, 19, 15, true};
  // A resize keeps a range selection going; the other inputs that are
  // neither a click nor a choice draw everything again.
  ui.before = [&keep_selecting, &selecting](menu_turn& t, int32_t& s) {
    if (s == STATUS_GOOD && t.in.type == 2) keep_selecting = selecting;
    return sub_menu_other_input(t, s);
  };
  // During a range selection a click ends it: on the colour bar it selects
  // the part of the range between the two clicks, elsewhere it goes back to
  // automatic scaling. Otherwise a click on the colour bar starts a
  // selection, and one on the data is read out.
  ui.click = [&](kit_turn& t, int32_t& s) {
    const float click_x = PG_WC2PC(true, t.in.x, s);
    const float click_y = PG_WC2PC(false, t.in.y, s);
    const bool on_bar = on_drawn_colour_bar(click_x, click_y, s);
    t.redraw_display = false;
    t.redraw_menu = false;
    if (!selecting) {
      if (!on_bar) {
        if (displayed_record_checked(data, kGuiPosition, s)) show_click_readout(data, t.in.x, t.in.y, experiment, s);
        return;
      }
      start_selection(click_x, click_y, s);
      keep_selecting = selecting;
      return;
    }
    if (on_bar) {
      range = bar_selection(std::min(first_page_x, click_x), std::max(first_page_x, click_x), bar.x_min, bar.x_max,
                            displayed_range(data, mode, range), images_logarithmic());
      mode = ZSCALE_USER;
    } else {
      mode = ZSCALE_AUTOMATIC;
    }
    store = true;
    // A menu opened for the selection ends with it; in a menu opened from
    // its button the image shows the new scale and the menu stays.
    if (from_click) {
      selected = true;
      t.leave = true;
    } else {
      t.redraw_display = true;
      t.redraw_menu = true;
    }
  };
  // After every turn the chosen scale is stored (a stepped minimum may pass
  // the maximum: such a range is not), and a selection not kept going ends.
  ui.turn_ends = [&](bool leave, int32_t& s) {
    if (store && !(mode == ZSCALE_USER && range.minimum > range.maximum)) store_zscale(mode, range, s);
    store = false;
    IO_RESET_ESCAPE(s);
    if (selecting && !keep_selecting) {
      int32_t off = STATUS_GOOD;
      if (window) PG_SET_RUBBERBAND(1, 0, 0.0f, 0.0f, off);
      selecting = false;
    }
    keep_selecting = false;
    return s != STATUS_GOOD || leave;
  };
  // The rows read the shown data themselves: the kit's turns are given a
  // record that no row uses.
  IMAGE_RECORD unused;
  kit_context context = record_context(unused, experiment);
  if (status == STATUS_GOOD) run_kit_loop(ui, context, status);
  if (status == STATUS_GOOD && selected) GS_MPLOT(data, status);
  write_zscale_keys(status);
}

void TVO_ZSCALE(int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kIntensityScalingPosition)) return;
  int32_t mode = 0;
  zscale_range range;
  GS_INQ_IMAGESCALE(mode, range.minimum, range.maximum, status);
  for (;;) {
    IO_INPI(true, 0, 4, true, "IMAGE Z-SCALING MODE", 6,
            {"Enter scaling mode for Z-axis (intensity) of 2-D data:", " 0 = Automatic full data range",
             " 1 = User set minimum and maximum", " 2 = User set minimum, but automatic maximum",
             " 3 = Automatic minimum, and user set maximum", " 4 = Automatic \"weak diffraction peak\" scaling"},
            1, {"Enter integer in given range"}, mode, status);
    if (status != STATUS_GOOD) return;
    if (mode == ZSCALE_USER || mode == ZSCALE_USER_MINIMUM) {
      IO_INPR(false, 0.0f, 0.0f, true, "MINIMUM DISPLAY VALUE", 1, kMinimumHelp, 1, kRealError, range.minimum,
              status);
      if (status != STATUS_GOOD) return;
    }
    if (mode == ZSCALE_USER || mode == ZSCALE_USER_MAXIMUM) {
      IO_INPR(false, 0.0f, 0.0f, true, "MAXIMUM DISPLAY VALUE", 1, kMaximumHelp, 1, kRealError, range.maximum,
              status);
      if (status != STATUS_GOOD) return;
    }
    if (mode != ZSCALE_USER || range.minimum < range.maximum) break;
    say("WARNING: The minimum of the range has been set greater than or equal to the");
    say("WARNING: maximum of the display range. You must reset the values.");
  }
  bool log_z = images_logarithmic();
  IO_INPL(false, false, false, true, "LOGARITHMIC IMAGE SCALING", 4,
          {"The false colour image display may use either linear intensity scaling",
           "(the default), or logarithmic intensity scaling. Here you can choose",
           "which to use. Enter \"YES\" for logarithmic scaling, \"NO\" for linear", "scaling."},
          1, {"Enter \"YES\" or \"NO\""}, log_z, status);
  if (status != STATUS_GOOD) return;
  set_logarithmic(log_z, status);
  store_zscale(mode, range, status);
  write_zscale_keys(status);
}

namespace talvo {

// The low-level graphics keep the logarithmic flag while they are open;
// without them (menus typed on the console) the workbench keeps it.
bool images_logarithmic() {
  int32_t s = STATUS_GOOD;
  bool log_z = kit_state().log_z_without_graphics;
  if (PG_INQ_OPEN(s)) PG_INQ_LOGZSCALING(log_z, s);
  return log_z;
}

void set_images_logarithmic(bool log_z, int32_t& status) {
  int32_t s = STATUS_GOOD;
  if (PG_INQ_OPEN(s)) {
    PG_SET_LOGZSCALING(log_z, status);
  } else {
    kit_state().log_z_without_graphics = log_z;
  }
}

}  // namespace talvo
