/*
 * Fills the colour part of the attribute store: a default colour scale bar fitted to the page
 * shape, the colour definitions with their colour-table indices, and the page background.
 * GS_DEF_COLOURS copies the fixed definitions and then has GS_CAL_COLOURS derive the indices.
 * These are kept rather than looked up on use, so GS_CAL_COLOURS must run again after the colour
 * table changes.
 */
#include "graphics/system/attributes/colour_attributes.h"

#include "dialogue/status.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"

using namespace talvo;

namespace {

struct ColourDefinition {
  const char* name;
  GS_RGB rgb;
};

// The position is the code minus 1, so the order is part of the interface: RED, third here, is
// code 3. GS_CAL_COLOURS also relies on the last three being the special codes.
constexpr ColourDefinition COLOUR_DEFINITIONS[GS_NUM_COLOURS] = {
    {"BLACK", {0.0f, 0.0f, 0.0f}},      {"WHITE", {1.0f, 1.0f, 1.0f}},
    {"RED", {1.0f, 0.0f, 0.0f}},        {"GREEN", {0.0f, 1.0f, 0.0f}},
    {"BLUE", {0.0f, 0.0f, 1.0f}},       {"YELLOW", {1.0f, 1.0f, 0.0f}},
    {"MAGENTA", {1.0f, 0.0f, 1.0f}},    {"CYAN", {0.0f, 1.0f, 1.0f}},
    {"ORANGE", {1.0f, 0.749f, 0.0f}},   {"GREY", {0.5f, 0.5f, 0.5f}},
    {"BROWN", {0.639f, 0.349f, 0.0f}},  {"VIOLET", {0.8666f, 0.235f, 1.0f}},
    {"(0 INDEX)", {0.0f, 0.0f, 0.0f}},  {"(1 INDEX)", {1.0f, 1.0f, 1.0f}},
    {"INVERSE", {1.0f, 1.0f, 1.0f}},
};

}  // namespace

namespace talvo {

const char* gs_colour_name(int32_t code) {
  if (code < 1 || code > GS_NUM_COLOURS) return "";
  return COLOUR_DEFINITIONS[code - 1].name;
}

}  // namespace talvo

void GS_DEF_LUTSTYLE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_LUTSTYLE ")) return;
  // Portrait extent used when no window is open. The empty range 0 to -1 then gives 0 levels.
  float x = 0.7071f;
  float y = 1.0f;
  int32_t first = 0;
  int32_t last = -1;
  if (PG_INQ_OPEN(status)) {
    PG_INQ_MAXPC(1, x, y, status);
    PG_INQ_IMAGERANGE(first, last, status);
  }
  GS_LUT_STYLE style;
  style.bar = true;
  style.table = 2;
  style.levels = last - first + 1;
  // Tall pages get a horizontal bar: with x 0.7071 and y 1 the ratio is 1.41 and the bar runs from
  // 0.1 to 0.6071. Wide pages get an upright bar at the right, and those within a ratio of 1.2 a
  // horizontal bar near the bottom.
  if (y / x > 1.2f) {
    style.orientation = 0;
    style.x_min = 0.1f;
    style.y_min = 0.2678933f;
    style.x_max = x - 0.1f;
    style.y_max = 0.2928933f;
  } else if (x / y > 1.2f) {
    style.orientation = 1;
    style.x_min = 0.9f;
    style.y_min = 0.1f;
    style.x_max = 0.95f;
    style.y_max = y - 0.1f;
  } else {
    style.orientation = 0;
    style.x_min = 0.1f;
    style.y_min = 0.075f;
    style.x_max = x - 0.1f;
    style.y_max = 0.1f;
  }
  gs_store().lut_style = style;
}

void GS_INQLUTSTYLE(GS_LUT_STYLE& style, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQLUTSTYLE ")) return;
  style = gs_store().lut_style;
}

void GS_SET_LUTSTYLE(const GS_LUT_STYLE& style, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_LUTSTYLE ")) return;
  gs_store().lut_style = style;
}

void GS_DEF_COLOURS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_COLOURS ")) return;
  for (int32_t i = 0; i < GS_NUM_COLOURS; ++i) gs_store().colours[i] = COLOUR_DEFINITIONS[i].rgb;
  GS_CAL_COLOURS(status);
}

void GS_CAL_COLOURS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_CAL_COLOURS ")) return;
  GS_ATTRIBUTE_STORE& s = gs_store();
  for (int32_t i = 0; i < 12; ++i) {
    // Reset for each colour, so a lookup that sets nothing leaves 0 and not the previous colour's
    // index.
    int32_t index = 0;
    PG_BESTCOLOUR(s.colours[i].red, s.colours[i].green, s.colours[i].blue, index, status);
    s.colour_indices[i] = index;
  }
  s.colour_indices[12] = 0;
  s.colour_indices[13] = 1;
  s.colour_indices[14] = -1;
}

void GS_INQ_BACKGROUND(bool& fill, int32_t& colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_BACKGROUND ")) return;
  fill = gs_store().background_fill;
  colour = gs_store().background_colour;
}

void GS_SET_BACKGROUND(bool fill, int32_t colour, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_BACKGROUND ")) return;
  gs_store().background_fill = fill;
  gs_store().background_colour = colour;
}
