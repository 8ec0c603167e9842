#include "graphics/system/graphs/graph_titles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/frame_room.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/page_units.h"

using namespace talvo;

namespace {

// Character heights in page units of a height scale of 1.
constexpr float TITLE_HEIGHT = 0.02f;
constexpr float TITLE_LABEL_HEIGHT = 0.0166667f;
// Alignment codes of the low-level text.
constexpr int32_t LEFT = 1, CENTRE = 2, RIGHT = 3;
constexpr int32_t TOP = 1, MIDDLE = 3, BASELINE = 4;
// Text precision handed to the text style.
constexpr int32_t PRECISION = 3;

struct TitleTextStyle {
  bool draw = false;
  int32_t font = 1;
  int32_t colour = 1;
  float height = 1.0f;
  float width = 1.0f;
  float spacing = 0.0f;
};

// Where the texts around the data area are placed from.
struct Placement {
  GS_REGION region{};  // drawn data region
  float y_label_gap = 0.0f;
  float x_label_gap = 0.0f;
  float title_gap = 0.0f;
  float x_scale = 1.0f;  // page units per data unit
  float y_scale = 1.0f;
};

Placement placement(int32_t& status) {
  Placement p;
  GS_INQ_DDDR(p.region.x_min, p.region.y_min, p.region.x_max, p.region.y_max, status);
  float y_numbers = 0.0f;
  float x_numbers = 0.0f;
  GS_INQ_GRAPHLAYOUT(y_numbers, x_numbers, p.y_label_gap, p.x_label_gap, p.title_gap, status);
  PG_INQ_SCALING(p.x_scale, p.y_scale, status);
  return p;
}

// False, after the console line of the routine, when the height scale
// cannot give a text; false also when the style does not draw.
bool drawn(const TitleTextStyle& style, std::string_view routine) {
  if (!(style.height > 0.0f)) {
    console_write(std::string("ERROR: ") + std::string(routine) + ": char_height = " + format_g(style.height, 14, 7),
                  true);
    return false;
  }
  return style.draw;
}

bool blank(std::string_view text) { return trim_blanks(text).empty(); }

// The text written at the data position (x, y) moved by the offset (dx, dy)
// in data units. Beside values of few single-precision steps (an axis near
// 1E8 a few units long) the offset is lost in the sum: there the text is
// placed on the page from the position's double value.
void text_beside(float x, float y, float dx, float dy, std::string_view text, int32_t& status) {
  if (gs_offset_holds(x, std::fabs(dx)) && gs_offset_holds(y, std::fabs(dy))) {
    PG_TEXT(x + dx, y + dy, text, status);
    return;
  }
  const GsPageUnits page(status);
  PG_TEXT(page.x(static_cast<double>(x) + dx), page.y(static_cast<double>(y) + dy), text, status);
}

// How far from the frame the numbers of an axis drawn last on the region
// drawn now reach (0 when they were drawn on another).
float numbers_reach(bool x_axis, int32_t& status) {
  const GS_ATTRIBUTE_STORE& store = gs_store();
  GS_REGION page{};
  GS_INQ_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  if (x_axis) return page == store.x_numbers_page ? store.x_numbers_reach : 0.0f;
  return page == store.y_numbers_page ? store.y_numbers_reach : 0.0f;
}

}  // namespace

namespace talvo {

float gs_x_label_offset(float numbers_reach, std::string_view label, float height_scale, int32_t& status) {
  float gaps[5] = {};
  GS_INQ_GRAPHLAYOUT(gaps[0], gaps[1], gaps[2], gaps[3], gaps[4], status);
  if (!(numbers_reach > 0.0f)) return gaps[3];
  return std::max(gaps[3], numbers_reach + gs_text_room(label, TITLE_LABEL_HEIGHT * height_scale, status).cell);
}

float gs_y_label_offset(float numbers_reach, float height_scale, int32_t& status) {
  float gaps[5] = {};
  GS_INQ_GRAPHLAYOUT(gaps[0], gaps[1], gaps[2], gaps[3], gaps[4], status);
  // Half a label height between them: room for the descenders of a label
  // written upwards.
  if (!(numbers_reach > 0.0f)) return gaps[2];
  return std::max(gaps[2], numbers_reach + 0.5f * TITLE_LABEL_HEIGHT * height_scale);
}

float gs_label_cell(std::string_view label, float height_scale, int32_t& status) {
  return gs_text_room(label, TITLE_LABEL_HEIGHT * height_scale, status).cell;
}

}  // namespace talvo

void GS_TITLE(std::string_view title, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_TITLE ")) return;
  if (blank(title)) return;
  const Placement p = placement(status);
  TitleTextStyle s;
  GS_INQ_TITLESTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
  if (status != STATUS_GOOD || !drawn(s, "GS_TITLE")) return;
  GS_TEXTSTYLE(s.font, s.colour, TITLE_HEIGHT * s.height / p.y_scale, s.width, s.spacing, PRECISION, CENTRE,
               BASELINE, 0.0f, 1.0f, status);
  // The title stands over the numbers of a top x axis, its descenders (a
  // fifth of its cell under the baseline) and a tenth of its cell clear of
  // them, where they reach as high as its gap; never so high that its
  // capitals (four fifths of its cell over the baseline) would leave the
  // page.
  float gap = p.title_gap;
  GS_REGION page{};
  GS_INQ_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  const GS_ATTRIBUTE_STORE& store = gs_store();
  if (page == store.x_numbers_page && store.x_numbers_above > 0.0f) {
    const float cell = gs_text_room(trim_blanks(title), TITLE_HEIGHT * s.height, status).cell;
    float x_extent = 0.7071f;
    float y_extent = 1.0f;
    pg_kept_page_extent(x_extent, y_extent, status);
    const float highest = y_extent - GS_PAGE_EDGE_ROOM - 0.8f * cell - page.y_max;
    gap = std::max(gap, std::min(highest, store.x_numbers_above + 0.3f * cell));
  }
  text_beside(gs_midpoint(p.region.x_min, p.region.x_max), p.region.y_max, 0.0f, gap / p.y_scale, trim_blanks(title),
              status);
}

void GS_XLABEL(std::string_view label, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_XLABEL ")) return;
  if (blank(label)) return;
  const Placement p = placement(status);
  TitleTextStyle s;
  GS_INQ_XLABELSTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
  if (status != STATUS_GOOD || !drawn(s, "GS_XLABEL")) return;
  GS_TEXTSTYLE(s.font, s.colour, TITLE_LABEL_HEIGHT * s.height / p.y_scale, s.width, s.spacing, PRECISION, CENTRE,
               BASELINE, 0.0f, 1.0f, status);
  // The label stands below the numbers of the axis, as the workstations
  // draw them at their largest: its whole cell under their reach.
  const float gap = gs_x_label_offset(numbers_reach(true, status), trim_blanks(label), s.height, status);
  text_beside(gs_midpoint(p.region.x_min, p.region.x_max), p.region.y_min, 0.0f, -gap / p.y_scale, trim_blanks(label),
              status);
}

void GS_YLABEL(std::string_view label, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_YLABEL ")) return;
  if (blank(label)) return;
  const Placement p = placement(status);
  TitleTextStyle s;
  GS_INQ_YLABELSTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
  int32_t orientation = 1;
  GS_INQ_YLABELORIENTATION(orientation, status);
  if (status != STATUS_GOOD || !drawn(s, "GS_YLABEL")) return;
  const float height = TITLE_LABEL_HEIGHT * s.height / p.y_scale;
  const float gap = gs_y_label_offset(numbers_reach(false, status), s.height, status);
  if (orientation == 1) {
    GS_TEXTSTYLE(s.font, s.colour, height, s.width, s.spacing, PRECISION, CENTRE, BASELINE, -1.0f, 0.0f, status);
  } else {
    GS_TEXTSTYLE(s.font, s.colour, height, s.width, s.spacing, PRECISION, RIGHT, MIDDLE, 0.0f, 1.0f, status);
  }
  text_beside(p.region.x_min, gs_midpoint(p.region.y_min, p.region.y_max), -gap / p.x_scale, 0.0f, trim_blanks(label),
              status);
  // Later texts are written horizontally.
  GS_TEXTSTYLE(s.font, s.colour, height, s.width, s.spacing, PRECISION, RIGHT, MIDDLE, 0.0f, 1.0f, status);
}

void GS_ATEXT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_ATEXT ")) return;
  int32_t count = 0;
  std::vector<std::string> lines;
  GS_INQ_ATEXT(GS_MAX_ATEXT_LINES, count, lines, status);
  if (status != STATUS_GOOD || count < 1) return;
  TitleTextStyle s;
  float x = 0.0f;
  float y = 0.0f;
  float line_spacing = 1.0f;
  GS_INQ_ATEXTSTYLE(s.draw, x, y, s.font, s.colour, s.height, s.width, s.spacing, line_spacing, status);
  if (status != STATUS_GOOD || !s.draw) return;
  float x_scale = 1.0f;
  float y_scale = 1.0f;
  PG_INQ_SCALING(x_scale, y_scale, status);
  const float x_data = PG_PC2WC(true, x, status);
  const float y_data = PG_PC2WC(false, y, status);
  GS_TEXTSTYLE(s.font, s.colour, TITLE_LABEL_HEIGHT * s.height / y_scale, s.width, s.spacing, PRECISION, LEFT, TOP,
               0.0f, 1.0f, status);
  const float pitch = TITLE_LABEL_HEIGHT * s.height * line_spacing / y_scale;
  const int32_t shown = std::min<int32_t>(count, static_cast<int32_t>(lines.size()));
  for (int32_t i = 1; i <= shown; ++i) {
    const std::string_view line = trim_blanks(lines[static_cast<std::size_t>(i - 1)]);
    if (blank(line)) continue;
    PG_TEXT(x_data, y_data - static_cast<float>(i - 1) * pitch, line, status);
  }
}
