// Fonts of the graphics window: one outline font from fontconfig, opened at
// the cell heights the driver asks for and turned to any angle through the
// font matrix.
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogue/console/messages.h"
#include "graphics/lowlevel/window/x11_library.h"
#include "graphics/lowlevel/window/x11_state.h"
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo {

namespace {

constexpr const char* FONT_FAMILY = "DejaVu Sans";
constexpr int FIXED_HEIGHTS[6] = {10, 12, 14, 16, 20, 24};
// The smallest asked cell height, in pixels, that chooses each fixed font.
constexpr int FIRST_ASKED[6] = {0, 12, 14, 16, 20, 24};

// A font at a size and angle; one that is not rendered is only measured:
// its glyphs' measures are those of the rendered font (the same outlines,
// hinted alike), but they are never drawn for the display server, which
// spares a layout measured in a font the window does not draw in.
XftFont* open_font(double pixel_size, double angle_degrees, bool rendered = true) {
  X11Surface& s = x11_surface();
  FcMatrix matrix;
  FcMatrixInit(&matrix);
  if (angle_degrees != 0.0) {
    double a = angle_degrees * 3.14159265358979323846 / 180.0;
    x11().FcMatrixRotate(&matrix, std::cos(a), std::sin(a));
  }
  return x11().XftFontOpen(s.display, s.screen, XFT_FAMILY, XftTypeString, FONT_FAMILY,
                     XFT_PIXEL_SIZE, XftTypeDouble, pixel_size, XFT_MATRIX, XftTypeMatrix,
                     &matrix, XFT_ANTIALIAS, XftTypeBool, True, XFT_RENDER, XftTypeBool, rendered ? True : False,
                     nullptr);
}

// A font whose cell (ascent plus descent) is the given number of pixels: the
// em size is scaled by the cell the font reports at a first try.
X11Font open_cell_font(int cell_height, double angle_degrees) {
  X11Font font;
  if (cell_height < 1) return font;
  XftFont* trial = open_font(cell_height, 0.0);
  if (!trial) return font;
  int cell = trial->ascent + trial->descent;
  double size = cell > 0 ? cell_height * static_cast<double>(cell_height) / cell : cell_height;
  x11().XftFontClose(x11_surface().display, trial);
  font.measure = open_font(size, 0.0, false);
  if (!font.measure) return font;
  font.draw = open_font(size, angle_degrees);
  if (!font.draw) {
    x11().XftFontClose(x11_surface().display, font.measure);
    font.measure = nullptr;
  }
  font.angle_degrees = angle_degrees;
  font.cell_height = cell_height;
  return font;
}

void close_font(X11Font& font) {
  Display* d = x11_surface().display;
  if (font.draw) x11().XftFontClose(d, font.draw);
  if (font.measure) x11().XftFontClose(d, font.measure);
  font = X11Font{};
}

const X11Font& selected() {
  X11Surface& s = x11_surface();
  if (s.selected_font == 12 && s.custom_exists) return s.custom;
  return s.fixed[static_cast<std::size_t>(s.selected_font % 12)];
}

}  // namespace

void x11_fonts_create() {
  X11Surface& s = x11_surface();
  if (!s.display) return;
  for (int i = 0; i < 12; ++i) {
    bool vertical = i >= 6;
    int height = FIXED_HEIGHTS[i % 6];
    s.fixed[static_cast<std::size_t>(i)] = open_cell_font(height, vertical ? 90.0 : 0.0);
    if (!s.fixed[static_cast<std::size_t>(i)].draw)
      console_write("WARNING: Failed to create " + std::to_string(height) + " point " +
                        (vertical ? "vertical" : "horizontal") + " font",
                    true);
  }
  s.selected_font = 0;
  s.measured_texts.clear();
}

void x11_fonts_release() {
  X11Surface& s = x11_surface();
  if (!s.display) return;
  for (X11Font& f : s.fixed) close_font(f);
  close_font(s.custom);
  for (X11Font& f : s.kept_custom) close_font(f);
  s.kept_custom.clear();
  s.custom_exists = false;
  s.selected_font = 0;
  s.measured_texts.clear();
}

void x11_select_fixed_font(int index) {
  X11Surface& s = x11_surface();
  // A font that could not be made is an empty handle: selecting it changes
  // nothing.
  if (index < 0 || index > 11 || !s.fixed[static_cast<std::size_t>(index)].draw) return;
  s.selected_font = index;
}

bool x11_make_custom_font(int cell_height, int angle_tenths) {
  X11Surface& s = x11_surface();
  if (!s.display) return false;
  const double angle = angle_tenths / 10.0;
  const auto same = [&](const X11Font& f) { return f.cell_height == cell_height && f.angle_degrees == angle; };
  if (s.custom_exists && same(s.custom)) {
    s.selected_font = 12;
    return true;
  }
  X11Font font;
  const auto kept = std::find_if(s.kept_custom.begin(), s.kept_custom.end(), same);
  if (kept != s.kept_custom.end()) {
    font = *kept;
    s.kept_custom.erase(kept);
  } else {
    font = open_cell_font(cell_height, angle);
  }
  if (s.custom_exists) {
    // The oldest kept font goes when more than a few are kept.
    constexpr std::size_t KEPT = 8;
    if (s.kept_custom.size() >= KEPT) {
      close_font(s.kept_custom.front());
      s.kept_custom.erase(s.kept_custom.begin());
    }
    s.kept_custom.push_back(s.custom);
    s.custom = X11Font{};
    s.custom_exists = false;
    if (s.selected_font == 12) s.selected_font = 0;
  }
  if (!font.draw) return false;
  s.custom = font;
  s.custom_exists = true;
  s.selected_font = 12;
  return true;
}

int x11_size_class(int asked_cell) {
  int size_class = 0;
  while (size_class < 5 && asked_cell >= FIRST_ASKED[size_class + 1]) ++size_class;
  return size_class;
}

int x11_class_cell(int size_class) { return FIXED_HEIGHTS[std::clamp(size_class, 0, 5)]; }

void x11_text_room(float page_height, std::string_view text, float& width, float& cell) {
  width = 0.0f;
  cell = 0.0f;
  X11Surface& s = x11_surface();
  if (!s.display || !(page_height > 0.0f)) return;
  // The text is measured in the fixed font the window draws it in at its
  // present size: a font's cell is a whole number of pixels, so the same
  // text takes more of the page the smaller the window, and a layout made
  // for the window as it is gives its texts the room they take there and
  // no more. A window not yet sized is taken at the smallest scale.
  const int page_scale = x11_state().page_scale > 0 ? x11_state().page_scale : X11_SMALLEST_PAGE_SCALE;
  for (const X11Surface::MeasuredText& kept : s.measured_texts)
    if (kept.page_height == page_height && kept.page_scale == page_scale && kept.text == text) {
      width = kept.width;
      cell = kept.cell;
      return;
    }
  // The window asks for a cell of the page height times its scale, cut to
  // whole pixels; a height the layer above passes on through the data
  // window may come out a hair either side of a font's first cell, so the
  // fonts chosen just below and just above it are both measured.
  const double asked = static_cast<double>(page_scale) * page_height;
  const int classes[2] = {x11_size_class(static_cast<int>(asked * 0.998)),
                          x11_size_class(static_cast<int>(asked * 1.002))};
  for (const int c : classes) {
    const X11Font& f = s.fixed[static_cast<std::size_t>(c)];
    if (!f.measure) continue;
    XGlyphInfo info{};
    x11().XftTextExtents8(s.display, f.measure, reinterpret_cast<const FcChar8*>(text.data()),
                          static_cast<int>(text.size()), &info);
    width = std::max(width, static_cast<float>(info.xOff) / static_cast<float>(page_scale));
    cell = std::max(cell, static_cast<float>(f.measure->ascent + f.measure->descent) / static_cast<float>(page_scale));
  }
  constexpr std::size_t KEPT = 64;
  if (s.measured_texts.size() >= KEPT) s.measured_texts.clear();
  s.measured_texts.push_back({std::string(text), page_height, page_scale, width, cell});
}

void x11_text_extent(std::string_view text, int& width, int& height) {
  width = 0;
  height = 0;
  X11Surface& s = x11_surface();
  const X11Font& f = selected();
  if (!s.display || !f.measure) return;
  XGlyphInfo info{};
  x11().XftTextExtents8(s.display, f.measure, reinterpret_cast<const FcChar8*>(text.data()),
                  static_cast<int>(text.size()), &info);
  width = info.xOff;
  height = f.measure->ascent + f.measure->descent;
}

void x11_draw_text(int x, int y, std::string_view text, bool opaque) {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  const X11Font& f = selected();
  if (!s.pixmap || !f.draw || text.empty()) return;
  int width = 0, height = 0;
  x11_text_extent(text, width, height);
  int ascent = f.measure->ascent, descent = f.measure->descent;

  // Alignment works in the text's own frame: along the baseline (dir) and
  // across it, downwards on the screen for upright text (down).
  double a = f.angle_degrees * 3.14159265358979323846 / 180.0;
  double dir_x = std::cos(a), dir_y = -std::sin(a);
  double down_x = std::sin(a), down_y = std::cos(a);
  double along = s.align_h == TextAlignH::left ? 0.0
                 : s.align_h == TextAlignH::centre ? -width / 2.0
                                                   : -static_cast<double>(width);
  double across = s.align_v == TextAlignV::top      ? ascent
                  : s.align_v == TextAlignV::bottom ? -static_cast<double>(descent)
                                                    : 0.0;
  double ox = x + along * dir_x + across * down_x;
  double oy = y + along * dir_y + across * down_y;

  // The cell of the text, for the opaque background and the block to show.
  double corners[4][2];
  const double ends[2] = {0.0, static_cast<double>(width)};
  const double sides[2] = {-static_cast<double>(ascent), static_cast<double>(descent)};
  for (int i = 0; i < 4; ++i) {
    double t = ends[i == 1 || i == 2 ? 1 : 0], u = sides[i >= 2 ? 1 : 0];
    corners[i][0] = ox + t * dir_x + u * down_x;
    corners[i][1] = oy + t * dir_y + u * down_y;
  }
  int x1 = s.width, y1 = s.height, x2 = 0, y2 = 0;
  XPoint cell[4];
  for (int i = 0; i < 4; ++i) {
    int cx = static_cast<int>(std::lround(std::fmax(std::fmin(corners[i][0], 32000.0), -32000.0)));
    int cy = static_cast<int>(std::lround(std::fmax(std::fmin(corners[i][1], 32000.0), -32000.0)));
    cell[i] = XPoint{static_cast<short>(cx), static_cast<short>(cy)};
    x1 = std::min(x1, cx);
    x2 = std::max(x2, cx);
    y1 = std::min(y1, cy);
    y2 = std::max(y2, cy);
  }
  if (opaque) {
    x11().XSetForeground(s.display, s.brush_gc, x11_pixel(0xFFFFFFu));
    x11().XFillPolygon(s.display, s.pixmap, s.brush_gc, cell, 4, Convex, CoordModeOrigin);
    x11().XSetForeground(s.display, s.brush_gc, x11_pixel(x11_state().selected_brush));
  }
  XRenderColor rc{};
  rc.red = static_cast<unsigned short>((s.text_colour & 0xFFu) * 257u);
  rc.green = static_cast<unsigned short>(((s.text_colour >> 8) & 0xFFu) * 257u);
  rc.blue = static_cast<unsigned short>(((s.text_colour >> 16) & 0xFFu) * 257u);
  rc.alpha = 0xFFFF;
  XftColor colour{};
  if (!x11().XftColorAllocValue(s.display, s.visual, s.colormap, &rc, &colour)) return;
  int px = static_cast<int>(std::lround(std::fmax(std::fmin(ox, 32000.0), -32000.0)));
  int py = static_cast<int>(std::lround(std::fmax(std::fmin(oy, 32000.0), -32000.0)));
  x11().XftDrawString8(s.xft, &colour, f.draw, px, py, reinterpret_cast<const FcChar8*>(text.data()),
                 static_cast<int>(text.size()));
  x11().XftColorFree(s.display, s.visual, s.colormap, &colour);
  x11_present(x1 - 3, y1 - 3, x2 - x1 + 7, y2 - y1 + 7);
}

}  // namespace talvo
