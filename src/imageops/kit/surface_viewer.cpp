#include "imageops/kit/surface_viewer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dialogue/status.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/three_d/surface_3d.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/three_d/view_3d.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/printing.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/kit_state.h"

namespace {

using namespace talvo;

constexpr float kStep = 0.1745329f;
constexpr float kTwoPi = 6.283185f;
constexpr float kRightAngle = 1.5707963f;
constexpr float kDegrees = 180.0f / 3.1415925f;

// The colour ranges belong to the low-level graphics and are read and set
// only while they are open.
bool window_open() {
  int32_t s = STATUS_GOOD;
  return PG_INQ_OPEN(s);
}

// Colour range and levels cut to at most max_levels from the first index.
void cut_colours(int32_t first, int32_t last, int32_t levels, int32_t max_levels, bool map_codes, int32_t& status) {
  if (!window_open()) return;
  PG_SET_IMAGERANGE(first, std::min(last, first + max_levels - 1), status);
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  style.levels = std::min(levels, max_levels);
  GS_SET_LUTSTYLE(style, status);
  GS_COLOURS(status);
  if (map_codes) GS_CAL_COLOURS(status);
}

void draw_surface(const surface_view& v, const IMAGE_RECORD& data, std::string& print_type, int32_t& status) {
  const kit_state_block& kept = kit_state();
  const std::array<float, 11> view = {v.x_shift,
                                      v.y_shift,
                                      v.z_shift,
                                      kept.surface_longitude,
                                      kept.surface_elevation,
                                      30.0f * v.half_width,
                                      -v.half_width,
                                      -v.half_width,
                                      v.half_width,
                                      v.half_width,
                                      v.z_scale};
  GS_SET_3DVIEW(view, status);
  // As every drawing of data, only while the low-level graphics are open.
  int32_t s = STATUS_GOOD;
  if (PG_INQ_OPEN(s)) GS_3DSURFACE(data, status);
  set_print_type(print_type, "3-d surface");
}

}  // namespace

namespace talvo {

float turned_longitude(float longitude, int32_t steps) {
  for (int32_t i = 0; i < std::abs(steps); ++i) {
    longitude += steps > 0 ? kStep : -kStep;
    if (longitude >= kTwoPi) longitude -= kTwoPi;
    if (longitude < 0.0f) longitude += kTwoPi;
  }
  return longitude;
}

float tilted_elevation(float elevation, int32_t steps) {
  return std::clamp(elevation + static_cast<float>(steps) * kStep, -kRightAngle, kRightAngle);
}

float linear_base_scale(float half_width, float minimum, float maximum) {
  // A flat range would give no height at all; one intensity unit is used.
  const float range = maximum - minimum;
  return half_width / (range > 0.0f ? range : 1.0f);
}

float log_base_scale(float half_width, float minimum, float maximum) {
  const float range = std::log10(std::max(maximum, 1.0f)) - std::log10(std::max(minimum, 0.1f));
  return half_width / (range > 0.0f ? range : 1.0f);
}

}  // namespace talvo

void TVO_3DSURFACE(std::string& print_type, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_3DSURFACE V0.12";
  if (status_bad_on_entry(status, kPosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(data, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  }
  kit_state_block& kept = kit_state();
  std::vector<std::string> items = {"EXIT",  "+ROT.", "+ELEV.",  "+ZOOM", "LEFT",  "UP",    "STEEPER",
                                    "?",     "-ROT.", "-ELEV.",  "-ZOOM", "RIGHT", "DOWN",  "FLATTER",
                                    "PRINT", "ANGLE", "DEFAULT", "LOG",   "FAST",  "STYLE", "360"};
  std::vector<std::string> help = {"EXIT: Exit 3-D surface viewing graphical menu",
                                   "+ROT.: Increase longitude angle of viewer",
                                   "+ELEV.: Increase elevation angle of viewer",
                                   "+ZOOM: Increase size of object",
                                   "LEFT: View further to the left of the object",
                                   "UP: View further above the object",
                                   "STEEPER: Increase importance of Z-dimension",
                                   "?: View this help text (explanation of options)",
                                   "-ROT.: Decrease longitude angle of viewer",
                                   "-ELEV.: Decrease elevation angle of viewer",
                                   "-ZOOM: Decrease size of object",
                                   "RIGHT: View further to the right of the object",
                                   "DOWN: View further below the object",
                                   "FLATTER: Decrease importance of Z-dimension",
                                   "PRINT: Output displayed 3-D surface to graphics file",
                                   "ANGLE: Keyboard entry of arbitrary viewing angle",
                                   "DEFAULT: Re-set default view",
                                   "LOG: Logarithmic (or linear) image intensity scaling",
                                   "FAST: Fast mode updating, low resolution, few colours",
                                   "STYLE: Control of 3-D surface display diagram style",
                                   "360: 360 degree rotation in longitude, in 10 degree steps"};
  const bool log_z = images_logarithmic();
  if (log_z) {
    items[17] = "LINEAR";
    help[17] = "LINEAR: Linear (or logarithmic) image intensity scaling";
  }
  if (!kept.surface_normal_mode) {
    items[18] = "NORMAL";
    help[18] = "NORMAL: Normal updating, resolution, and number of colours";
  }

  // The colours at entry, put back at the end.
  int32_t first_index = 0, last_index = 0;
  if (window_open()) PG_INQ_IMAGERANGE(first_index, last_index, status);
  GS_LUT_STYLE entry_style;
  GS_INQLUTSTYLE(entry_style, status);
  const int32_t entry_levels = entry_style.levels;
  cut_colours(first_index, last_index, entry_levels, 30, false, status);

  // The view of this call.
  const REGION_RECORD& r = data.roi;
  const float x_first = data.XAXIS[static_cast<std::size_t>(r.x_start - 1)];
  const float x_last = data.XAXIS[static_cast<std::size_t>(r.x_end - 1)];
  const float y_first = data.YAXIS[static_cast<std::size_t>(r.y_start - 1)];
  const float y_last = data.YAXIS[static_cast<std::size_t>(r.y_end - 1)];
  surface_view start;
  start.x_shift = -0.5f * (x_first + x_last);
  start.y_shift = -0.5f * (y_first + y_last);
  start.half_width = std::max(0.5f * std::fabs(x_last - x_first), 0.5f * std::fabs(y_last - y_first));
  if (!(start.half_width > 0.0f)) start.half_width = 1.0f;
  int32_t mode = 0;
  float scale_min = 0.0f, scale_max = 0.0f;
  GS_INQ_IMAGESCALE(mode, scale_min, scale_max, status);
  int32_t limit_x = 0, limit_y = 0;
  GS_INQ_PIXELLIMITS(limit_x, limit_y, status);
  const int32_t block = (std::max(r.x_end - r.x_start + 1, r.y_end - r.y_start + 1) - 1) / std::max(limit_y, 1) + 1;
  float minimum = scale_min, maximum = scale_max;
  GS_CAL_ZRANGE(data, block, mode, minimum, maximum, status);
  start.z_scale = log_z ? log_base_scale(start.half_width, minimum, maximum)
                        : linear_base_scale(start.half_width, minimum, maximum);
  surface_view v = start;

  bool redraw_surface = true;
  bool redraw_menu = true;
  while (status == STATUS_GOOD) {
    if (redraw_surface) draw_surface(v, data, print_type, status);
    if (redraw_menu) {
      set_workbench_layout(FILL_ACROSS_ROWS, 7, 30, 7, status);
      draw_workbench_menu({}, items, status);
    }
    redraw_surface = true;
    redraw_menu = true;
    const menu_input in = wait_for_choice(items, 2, status);
    const std::string& c = in.command;
    if (status != STATUS_GOOD || in.type == 2) {
      // Handled below, or everything again.
    } else if (in.type != 1) {
      redraw_surface = false;
      redraw_menu = false;
    } else if (c == "EXIT") {
      break;
    } else if (c == "+ROT." || c == "-ROT.") {
      kept.surface_longitude = turned_longitude(kept.surface_longitude, c == "+ROT." ? 1 : -1);
    } else if (c == "+ELEV." || c == "-ELEV.") {
      kept.surface_elevation = tilted_elevation(kept.surface_elevation, c == "+ELEV." ? 1 : -1);
    } else if (c == "+ZOOM") {
      v.half_width /= 1.2f;
    } else if (c == "-ZOOM") {
      v.half_width *= 1.2f;
    } else if (c == "LEFT") {
      v.x_shift += 0.2f * v.half_width;
    } else if (c == "RIGHT") {
      v.x_shift -= 0.2f * v.half_width;
    } else if (c == "UP") {
      v.z_shift -= 0.2f * v.half_width;
    } else if (c == "DOWN") {
      v.z_shift += 0.2f * v.half_width;
    } else if (c == "STEEPER") {
      v.z_scale *= 1.414214f;
    } else if (c == "FLATTER") {
      v.z_scale /= 1.414214f;
    } else if (c == "?") {
      GS_MESSAGE(21, 21, help, status);
    } else if (c == "PRINT") {
      TVO_PRINT(true, print_type, data, status);
      redraw_surface = false;
    } else if (c == "ANGLE") {
      float rotation = kept.surface_longitude * kDegrees;
      float elevation = kept.surface_elevation * kDegrees;
      GS_INPR(true, -360.0f, 360.0f, true, "VIEW ROTATION ANGLE", 1, {"Enter view rotation angle, around image"}, 1,
              {"Enter valid real"}, rotation, status);
      GS_INPR(true, -90.0f, 90.0f, true, "VIEW ELEVATION ANGLE", 1, {"Enter view elevation angle"}, 1,
              {"Enter valid real"}, elevation, status);
      if (status == STATUS_GOOD) {
        kept.surface_longitude = rotation / kDegrees;
        kept.surface_elevation = elevation / kDegrees;
      }
    } else if (c == "DEFAULT") {
      kept.surface_longitude = 0.5236f;
      kept.surface_elevation = 1.0472f;
      v = start;
      if (items[17] == "LINEAR")
        v.z_scale = log_base_scale(start.half_width, minimum, maximum);
      else
        v.z_scale = linear_base_scale(start.half_width, minimum, maximum);
    } else if (c == "LOG" || c == "LINEAR") {
      const float linear_base = linear_base_scale(v.half_width, minimum, maximum);
      const float log_base = log_base_scale(v.half_width, minimum, maximum);
      set_images_logarithmic(c == "LOG", status);
      // The stretch the user made is kept across the change of scaling.
      if (c == "LOG") {
        v.z_scale = v.z_scale / linear_base * log_base;
        items[17] = "LINEAR";
        help[17] = "LINEAR: Linear (or logarithmic) intensity scaling";
      } else {
        v.z_scale = v.z_scale / log_base * linear_base;
        items[17] = "LOG";
        help[17] = "LOG: Logarithmic (or linear) intensity scaling";
      }
    } else if (c == "FAST") {
      kept.surface_normal_mode = false;
      GS_SET_PIXELLIMITS(limit_x, 50, status);
      cut_colours(first_index, last_index, entry_levels, 10, false, status);
      items[18] = "NORMAL";
      help[18] = "NORMAL: Normal updating, resolution, and number of colours";
    } else if (c == "NORMAL") {
      kept.surface_normal_mode = true;
      GS_SET_PIXELLIMITS(limit_x, limit_y, status);
      cut_colours(first_index, last_index, entry_levels, 30, true, status);
      items[18] = "FAST";
      help[18] = "FAST: Fast mode updating, low resolution, few colours";
    } else if (c == "STYLE") {
      TVO_3DSTYLE(kept.surface_normal_mode, data, status);
      redraw_surface = false;
    } else if (c == "360") {
      for (int i = 0; i < 36 && status == STATUS_GOOD; ++i) {
        kept.surface_longitude = turned_longitude(kept.surface_longitude, 1);
        draw_surface(v, data, print_type, status);
      }
    } else {
      redraw_surface = false;
      redraw_menu = false;
    }
    // An escaped question leaves the view as it was and the menu stays.
    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD) IO_STATUS_REPORT(status);
  }
  // The colours of the entry come back, whatever ended the view.
  if (!window_open()) return;
  int32_t s = STATUS_GOOD;
  PG_SET_IMAGERANGE(first_index, last_index, s);
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, s);
  style.levels = entry_levels;
  GS_SET_LUTSTYLE(style, s);
  GS_COLOURS(s);
  GS_CAL_COLOURS(s);
}

void TVO_3DSTYLE(bool normal_mode, const IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_3DSTYLE V0.6 ";
  if (status_bad_on_entry(status, kPosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(data, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  }
  bool lines = false, fill = false, fill_extra = false;
  int32_t line_colour = 0, fill_colour = 0;
  float line_width = 1.0f;
  GS_INQ_3DSTYLE(lines, line_colour, line_width, fill, fill_extra, fill_colour, status);
  bool axis_1 = false, axis_2 = false, axis_3 = false;
  GS_INQ_3DAXES(axis_1, axis_2, axis_3, status);
  bool low_image = false, top_image = false;
  GS_INQ_3DSIMAGE(low_image, top_image, status);
  int32_t first_index = 0, last_index = 0;
  if (window_open()) PG_INQ_IMAGERANGE(first_index, last_index, status);
  int32_t limit_x = 0, limit_y = 0;
  GS_INQ_PIXELLIMITS(limit_x, limit_y, status);
  const int32_t colour_indices = last_index - first_index + 1;

  const std::vector<std::string> fixed = {"EXIT", "?", "HELP", "LIMITS"};
  const std::vector<std::string> fixed_help = {"EXIT: Exit 3-D surface viewing graphical menu",
                                               "?: View this help text (explanation of options)", "HELP: Help text",
                                               "LIMITS: Set output pixel resolution limit and number of colours"};
  auto menu = [&](std::vector<std::string>& items, std::vector<std::string>& help) {
    items = fixed;
    help = fixed_help;
    items.push_back(lines ? "NO LINES" : "LINES");
    help.push_back(lines ? "NO LINES: No lines drawn around the re-binned pixels"
                         : "LINES: Draw lines around the re-binned pixels");
    items.push_back(fill ? "NO FILL" : "FILL");
    help.push_back(fill ? "NO FILL: No area filling of coloured polygons"
                        : "FILL: Fill areas of surface with colour or Z-colours");
    items.push_back(axis_2 ? "NO AXES" : "AXES");
    help.push_back(axis_2 ? "NO AXES: Don't draw enumerated axes around the surface"
                          : "AXES: Draw enumerated axis around the surface");
    items.push_back(top_image ? "NO TOP" : "TOP IMAGE");
    help.push_back(top_image ? "NO TOP: Don't display upper 3-D projected image"
                             : "TOP IMAGE: Add 3-D projected image above 3-D surface");
    items.push_back(low_image ? "NO LOWER" : "LOW IMAGE");
    help.push_back(low_image ? "NO LOWER: Don't display lower 3-D projected image"
                             : "LOW IMAGE: Add 3-D projected image below 3-D surface");
  };
  std::vector<std::string> items, help;
  bool redraw_surface = false;
  bool redraw_menu = true;
  while (status == STATUS_GOOD) {
    menu(items, help);
    int32_t s = STATUS_GOOD;
    if (redraw_surface && PG_INQ_OPEN(s)) GS_3DSURFACE(data, status);
    if (redraw_menu) {
      set_workbench_layout(FILL_ACROSS_ROWS, 3, 19, 7, status);
      draw_workbench_menu({"3-D SURFACE STYLE"}, items, status);
    }
    redraw_surface = true;
    redraw_menu = true;
    const menu_input in = wait_for_choice(items, 2, status);
    const std::string& c = in.command;
    if (status != STATUS_GOOD || in.type == 2) {
      // Handled below, or everything again.
    } else if (in.type != 1 || c == "null") {
      redraw_surface = false;
      redraw_menu = false;
    } else if (c == "EXIT") {
      break;
    } else if (c == "?" || c == "HELP") {
      GS_MESSAGE(9, 9, help, status);
    } else if (c == "LINES" || c == "NO LINES") {
      lines = c == "LINES";
      GS_SET_3DSTYLE(lines, line_colour, line_width, fill, fill_extra, fill_colour, status);
    } else if (c == "FILL" || c == "NO FILL") {
      fill = c == "FILL";
      GS_SET_3DSTYLE(lines, line_colour, line_width, fill, fill_extra, fill_colour, status);
    } else if (c == "AXES" || c == "NO AXES") {
      axis_1 = axis_2 = axis_3 = c == "AXES";
      GS_SET_3DAXES(axis_1, axis_2, axis_3, status);
    } else if (c == "TOP IMAGE" || c == "NO TOP") {
      top_image = c == "TOP IMAGE";
      GS_SET_3DSIMAGE(low_image, top_image, status);
    } else if (c == "LOW IMAGE" || c == "NO LOWER") {
      low_image = c == "LOW IMAGE";
      GS_SET_3DSIMAGE(low_image, top_image, status);
    } else if (c == "LIMITS") {
      int32_t maximum = limit_y;
      GS_LUT_STYLE style;
      GS_INQLUTSTYLE(style, status);
      int32_t levels = std::clamp(style.levels, 1, std::max(colour_indices, 1));
      GS_INPI(true, 10, 1000, true, "MAXIMUM OUTPUT DIMENSION", 1, {"Enter maximum number of pixels"}, 1,
              {"Enter valid integer"}, maximum, status);
      GS_INPI(true, 1, std::max(colour_indices, 1), true, "COLOUR LEVELS", 1, {"Enter number of colour levels"}, 1,
              {"Enter valid integer"}, levels, status);
      if (status == STATUS_GOOD && normal_mode) {
        GS_SET_PIXELLIMITS(limit_x, maximum, status);
        limit_y = maximum;
        if (window_open()) PG_SET_IMAGERANGE(first_index, std::min(first_index + levels - 1, last_index), status);
        style.levels = std::min(style.levels, levels);
        GS_SET_LUTSTYLE(style, status);
        GS_COLOURS(status);
      }
    } else {
      redraw_surface = false;
      redraw_menu = false;
    }
    // An escaped question leaves the view as it was and the menu stays.
    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD) IO_STATUS_REPORT(status);
  }
}
