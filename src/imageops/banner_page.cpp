/*
 * Draws the program's title page on workstation 1 and updates the display. It first makes one page
 * unit equal in both directions, then derives all positions from the page width w, its height h
 * and a margin m, so the layout follows the shape of the window. Filled areas cover what was drawn
 * before them, so the order of the calls matters: background, orange panel, lettering and frames,
 * yellow triangle, text, and the falling word on top.
 */
#include "imageops/banner_page.h"

#include <algorithm>
#include <string>

#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/stroke_characters.h"

using namespace talvo;

namespace {

// Colour codes of the page.
constexpr int32_t BLACK = 1;
constexpr int32_t WHITE = 2;
constexpr int32_t RED = 3;
constexpr int32_t BLUE = 5;
constexpr int32_t YELLOW = 6;
constexpr int32_t MAGENTA = 7;
constexpr int32_t ORANGE = 9;
constexpr int32_t GREY = 10;

// The corners go round the rectangle in order; the fill style set here stays in force for later
// fills.
void filled_rectangle(float x0, float y0, float x1, float y1, int32_t colour, int32_t& status) {
  GS_FILLSTYLE(1, colour, status);
  const float x[4] = {x0, x1, x1, x0};
  const float y[4] = {y0, y0, y1, y1};
  PG_FILLAREA(4, x, y, status);
}

// Five points, the first repeated, because a polyline does not close itself.
void frame(float x0, float y0, float x1, float y1, int32_t& status) {
  const float x[5] = {x0, x1, x1, x0, x0};
  const float y[5] = {y0, y0, y1, y1, y0};
  PG_POLYLINE(5, x, y, status);
}

// A word in stroke letters from (x, y); each letter moves x on, and y by
// the fall per letter.
void word(std::string_view text, float x, float y, float fall, int32_t& status) {
  for (const char c : text) {
    GS_DRAW_CHARACTER(std::string(1, c), x, y, status);
    y -= fall;
  }
}

}  // namespace

void TVO_DRAW_BANNER(std::string_view version, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine TVO_DRAW_BANNER ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Starting values for an upright page; the inquiry below replaces them with the real extent.
  float w = 0.7071f;
  float h = 1.0f;
  PG_INQ_MAXPC(1, w, h, status);
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  // Data and page coordinates get the same ranges, so everything below can be given directly in
  // page units.
  GS_SET_DDDR(0.0f, 0.0f, w, h, status);
  GS_SET_DGPP(0.0f, 0.0f, w, h, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);

  // The margin is a fiftieth of the shorter side: about 0.014 on a page of 0.7071 by 1.0.
  const float m = std::min(w, h) / 50.0f;
  const float sx = 0.434f * (w - 9.0f * m);
  const float sy = 0.4f * h - 8.0f * m;
  float dy = (0.6f * h - 4.0f * m) / 10.0f;
  float a = 2.5f * m;
  float b = 1.6f * m;
  // Upright and wide pages get their own line spacing dy and insets a and b of the triangle's
  // outline; nearly square ones keep the values above. At 0.7071 by 1.0 the ratio is 1.41, so dy
  // is about 0.045.
  if (h / w > 1.2f) {
    dy = (0.6f * h - 4.0f * m) / 12.0f;
    a = 2.0f * m;
    b = 2.0f * m;
  } else if (w / h > 1.2f) {
    dy = (0.6f * h - 4.0f * m) / 9.5f;
    a = 3.0f * m;
    b = 1.3f * m;
  }
  // The panel fills the page above this height, leaving the lower 60 percent to the triangle and
  // the notes.
  const float panel = 0.6f * h;

  filled_rectangle(0.0f, 0.0f, w, h, WHITE, status);
  filled_rectangle(m, panel, w - m, h - m, ORANGE, status);

  // The slogan, then the name in alternating colours.
  GS_FILLSTYLE(1, WHITE, status);
  GS_SET_CHAR_SCALING(sx / 3.3f, sy / 3.0f, status);
  word("big data crusher", 4.5f * m, panel + 3.5f * m, 0.0f, status);
  GS_SET_CHAR_SCALING(sx, 0.78f * sy, status);
  float x = 4.5f * m;
  const std::string_view name = "talvo";
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Even positions are blue and odd ones magenta; GS_DRAW_CHARACTER moves x on, so the letters
    // follow one another.
    GS_FILLSTYLE(1, i % 2 == 0 ? BLUE : MAGENTA, status);
    GS_DRAW_CHARACTER(name.substr(i, 1), x, panel + 3.5f * m + 0.07f, status);
  }

  GS_LINESTYLE(1, 1.0f, BLUE, status);
  // Three nested frames, one margin apart: their lower edges lie 1, 2 and 3 margins above the
  // panel's edge, their sides 2, 3 and 4 margins from the page's.
  for (int k = 2; k <= 4; ++k) {
    const float inset = static_cast<float>(k) * m;
    frame(inset, panel + (k - 1) * m, w - inset, h - inset, status);
  }

  GS_FILLSTYLE(1, YELLOW, status);
  // The triangle stands on its point, with its flat side just below the panel.
  const float tx[3] = {m, w - m, w / 2.0f};
  const float ty[3] = {panel - m, panel - m, m};
  PG_FILLAREA(3, tx, ty, status);
  GS_LINESTYLE(1, 1.0f, GREY, status);
  const float ox[4] = {m + a, w - m - a, w / 2.0f, m + a};
  const float oy[4] = {panel - 2.0f * m, panel - 2.0f * m, m + b, panel - 2.0f * m};
  PG_POLYLINE(4, ox, oy, status);

  // The note and the version, sized by the width of the window's font.
  const float reference = gs_store().reference_text_width;
  // A wider font gets a smaller factor, and tall, narrow pages reduce it again so that the lines
  // fit. A width of 0.09 on a page with a ratio of 1.8 gives 0.55 * 0.75 = 0.4125.
  float k = reference <= 0.083f ? 0.65f : reference <= 0.1f ? 0.55f : 0.45f;
  if (h / w > 2.0f)
    k *= 0.5f;
  else if (h / w > 1.6f)
    k *= 0.75f;
  const float top = panel - 3.0f * m;
  GS_TEXTSTYLE(1, RED, k * dy, 1.0f, 1.0f, 3, 2, 0, 0.0f, 1.0f, status);
  PG_TEXT(w / 2.0f, top - 5.0f * dy, "Note: The text window can", status);
  PG_TEXT(w / 2.0f, top - 6.0f * dy, "contain important", status);
  PG_TEXT(w / 2.0f, top - 7.0f * dy, "information !", status);
  GS_TEXTSTYLE(1, BLACK, k * dy, 1.0f, 1.0f, 3, 2, 0, 0.0f, 1.0f, status);
  PG_TEXT(w / 2.0f, top - 8.0f * dy, version, status);

  GS_FILLSTYLE(1, GREY, status);
  GS_SET_CHAR_SCALING(sx / 1.2f, 0.65f * sy, status);
  // The fall is positive, so each letter stands lower than the one before and the word runs down
  // from the panel.
  word("Beta", m + (w - 2.0f * m) / 4.5f, panel + 3.5f * m + 0.07f - 0.52f * sy, 0.78f * sy / 1.8f, status);

  GS_UPDATE(status);
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}
