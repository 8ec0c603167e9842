/*
 * Writes the parts of a PostScript file that surround the drawing: the prolog of short operators,
 * the set-up of each page, the clear and the clip. PG_PS_OPEN has to run first, because it puts
 * the page area and its extent into the shared PG_PS_STATE, from which the transformation, the
 * later page set-up and the clear all work. Flags in that state record which operators the file
 * holds so far, since ca changes its meaning once an image has been written.
 */
#include "graphics/lowlevel/postscript/ps_file.h"

#include <string>
#include <vector>

#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/postscript/ps_attributes.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/workstation_table.h"

using namespace talvo;

namespace {

// The page area of the default page, in device units of 0.1 point.
constexpr int32_t DEFAULT_X0 = 180;
// The BoundingBox text in the prolog gives the default corners in whole points, so 230 here is 23
// there and 5690 is 569; the two must change together.
constexpr int32_t DEFAULT_Y0 = 230;
constexpr int32_t DEFAULT_X1 = 5690;
constexpr int32_t DEFAULT_Y1 = 8100;

// The lines of the prolog up to the scale line.
std::vector<std::string> prolog(const PG_PS_STATE& s) {
  const bool c = s.colour;
  // Lengths in the prolog are whole-number fractions of the extent, so they grow with the page.
  // The default extent of 7871 gives a line width of 5 units, a marker size of 52 and a dash of
  // 78.
  const int32_t e = s.extent;
  const std::string stroke = ps_stroke_ending(c);
  // The four strings draw the two diagonals shared by star and cross. The factor 0.707 is about 1
  // over root 2, so a diagonal arm is as long as an upright one: at size 52 it goes 36.8 units
  // each way.
  const std::string d1 = "x pm_s 0.707 mul sub y pm_s 0.707 mul sub moveto";
  const std::string d2 = "x pm_s 0.707 mul add y pm_s 0.707 mul add lineto";
  const std::string d3 = "x pm_s 0.707 mul sub y pm_s 0.707 mul add moveto";
  const std::string d4 = "x pm_s 0.707 mul add y pm_s 0.707 mul sub lineto";
  // Operands come off the stack last first, so pc, which defines blue before red, is called with
  // red, green, blue in a colour file. hl and vl take a length and then the left or lower end: 300
  // 100 50 hl draws from (100, 50) to (400, 50). tx turns its alignment shift by the text angle,
  // so alignment also holds for slanted text.
  return {
      "%!PS-Adobe-2.0",
      "%%BoundingBox: 18 23 569 810",
      "%%Creator: Produced by the \"Plain Graphics\" system",
      "%%Title: \"Plain Graphics\" V1.6 PostScript Output",
      " ",
      "% Definition of variables",
      std::string(c ? "/pl_r 0 def /pl_g 0 def /pl_b 0 def /pl_w " : "/pl_g 0 def /pl_w ") + format_i(e / 1500, 4) +
          " def /pl_t 0 def",
      std::string(c ? "/pm_r 0 def /pm_g 0 def /pm_b 0 def /pm_t 5 def /pm_s " : "/pm_g 0 def /pm_t 5 def /pm_s ") +
          format_i(e / 150, 4) + " def/pm_w " + format_i(e / 1500, 4) + " def",
      "/setlinejoin 1 def /dash" + format_i(e / 100, 4) + " def /dot " + format_i(e / 750, 4) + " def /gap " +
          format_i(e / 250, 4) + " def",
      c ? "/fa_r 1 def /fa_g 1 def /fa_b 1 def" : "/fa_g 1 def",
      c ? "/tx_r 0 def /tx_g 0 def /tx_b 0 def /tx_h 0 def /tx_v 0 def" : "/tx_g 0 def /tx_h 0 def /tx_v 0 def",
      "/tx_a 0 def /c_a 1 def /s_a 0 def",
      " ",
      "% Definition of functions",
      c ? "/pc {  /pl_b exch def /pl_g exch def /pl_r exch def} def" : "/pc {/pl_g exch def} def",
      c ? "/mc {  /pm_b exch def /pm_g exch def /pm_r exch def} def" : "/mc {/pm_g exch def} def",
      c ? "/fc {  /fa_b exch def /fa_g exch def /fa_r exch def} def" : "/fc {/fa_g exch def} def",
      c ? "/tc {  /tx_b exch def /tx_g exch def /tx_r exch def} def" : "/tc {/tx_g exch def} def",
      "/pw { /pl_w exch def } def",
      "/pt { /pl_t exch def } def",
      "/mt { /pm_t exch def } def",
      "/ms { /pm_s exch def } def",
      "/mw { /pm_w exch def } def",
      "/ta {/tx_v exch def /tx_h exch def} def",
      "/td { /tx_a exch def /c_a tx_a cos def /s_a tx_a sin def} def",
      "/tf { /fi exch def /size exch def",
      "fi 1 eq {/Times-Roman findfont size scalefont setfont} if",
      "fi 2 eq {/Courier findfont size scalefont setfont} if",
      "} bind def",
      "/l_type {0 pl_t eq {[] 0 setdash} if",
      "1 pl_t eq {[] 0 setdash} if",
      "2 pl_t eq {[dash dash] dash 2 div setdash} if",
      "3 pl_t eq {[dot gap] 0 setdash} if",
      "4 pl_t eq {[dash gap dot gap] dash 2 div setdash} if} def",
      "/pl { /num exch def newpath moveto",
      "num 1 sub {lineto} repeat",
      stroke,
      "/cl { /num exch def newpath moveto",
      "num 1 sub {lineto} repeat closepath",
      stroke,
      "/hl { dup 3 -1 roll dup 3 -1 roll newpath moveto 3 -1 roll add exch lineto",
      stroke,
      "/vl { dup 3 -1 roll dup 3 -1 roll newpath moveto 3 1 roll add lineto",
      stroke,
      "/dt {newpath /y exch def /x exch def x 1 sub y moveto x 1 add y lineto",
      "stroke} bind def",
      "/plus {newpath /y exch def  /x exch def x pm_s sub y moveto x pm_s add y lineto",
      "x y pm_s sub moveto x y pm_s add lineto stroke} bind def",
      "/star {newpath /y exch def  /x exch def x pm_s sub y moveto x pm_s add y lineto",
      d1,
      d2,
      d3,
      d4,
      "x y pm_s sub moveto x y pm_s add lineto stroke} bind def",
      "/cir {newpath pm_s 0 360 arc stroke} def",
      "/cross {newpath /y exch def  /x exch def",
      d1,
      d2,
      d3,
      d4,
      "stroke} bind def",
      c ? "/pm {/num exch def pm_r pm_g pm_b setrgbcolor [] 0 setdash" : "/pm {/num exch def pm_g setgray [] 0 setdash",
      "pm_t 1 eq {10 setlinewidth 1 setlinecap num {dt} repeat} if",
      "pm_t 2 eq {pm_w setlinewidth 0 setlinecap num {plus} repeat} if",
      "pm_t 3 eq {pm_w setlinewidth 0 setlinecap num {star} repeat} if",
      "pm_t 4 eq {pm_w setlinewidth 0 setlinecap num {cir} repeat} if",
      "pm_t 5 eq {pm_w setlinewidth 0 setlinecap num {cross} repeat} if",
      "} bind def",
      "/fa { /num exch def newpath moveto",
      "num 1 sub {lineto} repeat closepath",
      c ? "fa_r fa_g fa_b setrgbcolor fill} bind def" : "fa_g setgray fill} bind def",
      "/tx_box {gsave newpath 0 0 moveto true charpath flattenpath pathbbox",
      "grestore} def",
      "/tx {/tx_y exch def /tx_x exch def",
      "dup stringwidth pop /width exch def",
      c ? "tx_r tx_g tx_b setrgbcolor" : "tx_g setgray",
      "0 tx_h eq { /x_a 0 def } if",
      "1 tx_h eq { /x_a 0 def } if",
      "2 tx_h eq { /x_a width 2 div def } if",
      "3 tx_h eq { /x_a width def } if",
      "0 tx_v eq { /y_a 0 def} if",
      "1 tx_v eq { (l) tx_box /y_a exch def pop pop pop} if",
      "2 tx_v eq { (X) tx_box /y_a exch def pop pop pop} if",
      "3 tx_v eq { (Xg) tx_box exch pop add 2 div /y_a exch def pop} if",
      "4 tx_v eq { /y_a 0 def} if",
      "5 tx_v eq { (g) tx_box pop pop /y_a exch def pop} if",
      "6 tx_v eq { (X) tx_box exch pop add 2 div /y_a exch def pop} if",
      "/tx_x tx_x x_a c_a mul s_a y_a mul sub sub def",
      "/tx_y tx_y s_a x_a mul c_a y_a mul add sub def",
      "tx_x tx_y moveto gsave tx_a rotate show grestore} bind def",
      "/ca {/ymax exch def /xmax exch def /ymin exch def /xmin exch def",
      "newpath xmin ymin moveto xmax ymin lineto xmax ymax lineto xmin ymax lineto",
      c ? "closepath 1 1 1 setrgbcolor fill} bind def" : "closepath 1 setgray fill} bind def",
      "/cp {/ymax exch def /xmax exch def /ymin exch def /xmin exch def",
      "newpath xmin ymin moveto xmax ymin lineto xmax ymax lineto xmin ymax lineto",
      "closepath clip} def",
  };
}

// The current attributes of the library, written as the graphics state.
void write_graphics_state(int32_t& status) {
  const PG_WORKSTATION_TABLE& t = pg_table();
  auto colour = [&](int32_t index) {
    return (index >= 0 && index <= 255) ? t.colours[static_cast<std::size_t>(index)] : PG_COLOUR{};
  };
  // The prolog gives its variables starting values only; these calls put the table's attributes in
  // their place before anything is drawn.
  PG_PS_LINESTYLE(t.line_type, status);
  const PG_COLOUR line = colour(t.line_colour);
  PG_PS_LINECOLOUR(line.red, line.green, line.blue, status);
  PG_PS_LINEWIDTH(t.line_width, status);
  const PG_COLOUR fill = colour(t.fill_colour);
  PG_PS_FILLCOLOUR(fill.red, fill.green, fill.blue, status);
  PG_PS_MARKERTYPE(t.marker_type, status);
  const PG_COLOUR marker = colour(t.marker_colour);
  PG_PS_MARKERCOLOUR(marker.red, marker.green, marker.blue, status);
  PG_PS_MARKERSCALE(t.marker_scale, status);
  PG_PS_MARKERWIDTH(t.marker_width, status);
  PG_PS_TEXTFONT(t.text_font, status);
  PG_PS_TEXTHEIGHT(t.text_height, status);
  const PG_COLOUR text = colour(t.text_colour);
  PG_PS_TEXTCOLOUR(text.red, text.green, text.blue, status);
  PG_PS_TEXTALIGNMENT(t.text_h_align, t.text_v_align, status);
  PG_PS_TEXTANGLE(t.text_angle, status);
}

}  // namespace

namespace talvo {

// The longer side is divided by the shorter, whichever way the page lies, and a ratio between 1
// and root 2 is returned as a fraction of root 2. Extents of 10 by 12 give 1.2 / 1.4142, or
// 0.8485, and 12 by 10 gives the same.
float ps_scale_factor(float x_extent, float y_extent) {
  constexpr float ROOT2 = 1.4142136f;
  if (x_extent > 0.0f && y_extent > 0.0f) {
    const float r = x_extent / y_extent;
    if (r > 1.0f && r < ROOT2) return r / ROOT2;
    const float r2 = y_extent / x_extent;
    if (r2 > 1.0f && r2 < ROOT2) return r2 / ROOT2;
  }
  // A square page, a ratio of root 2 or more and a zero or negative extent all keep full scale.
  return 1.0f;
}

}  // namespace talvo

namespace {

// The window's shape factor f (see ps_scale_factor) of the page about to
// be drawn.
float window_shape_factor(int32_t& status) {
  float x_extent = 0.7071f;
  float y_extent = 1.0f;
  pg_window_page_extent(x_extent, y_extent, status);
  return ps_scale_factor(x_extent, y_extent);
}

// The set-up of a page at the shape factor f: one device unit is 0.1 point
// times f, and a landscape page is turned about the sheet's side, W + 2 x0
// device units of an unscaled page from its origin.
std::string scale_line(float f) {
  const float scale = 0.1f * f;
  return format_f(scale, 12, 6) + format_f(scale, 12, 6) + " scale";
}

// The shift is divided by f because it follows the scale line and so counts in scaled units. The
// default page gives 5511 + 2 * 180 = 5871 at f 1 and 6919 at f 0.8485, both 587.1 points on
// paper. The rotate must come after the translate, or the shift would run along the turned axis.
std::string turn_line(const PG_PS_STATE& s, float f) {
  return format_i(real_to_nearest_int(static_cast<float>(s.width + 2 * s.x0) / f), 4) + " 0 translate 90 rotate";
}

}  // namespace

// A page area of the caller's must already be in x0 to y1 of the state. The output order matters:
// the prolog defines the names, the scale sets the unit, and the font, the turn and the attributes
// then rely on both.
void PG_PS_OPEN(int32_t unit, int32_t page_area, int32_t orientation, bool colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_PS_OPEN V0.13";
  if (status_bad_on_entry(status, POSITION)) return;
  const float f = window_shape_factor(status);
  if (status != STATUS_GOOD) {
    IO_STATUS_SAVE(POSITION);
    return;
  }

  PG_PS_STATE& s = ps_state();
  // A page area of the caller's is kept only when it is a real rectangle.
  if (page_area == 0 || s.x1 <= s.x0 || s.y1 <= s.y0) {
    s.x0 = DEFAULT_X0;
    s.y0 = DEFAULT_Y0;
    s.x1 = DEFAULT_X1;
    s.y1 = DEFAULT_Y1;
  }
  s.width = s.x1 - s.x0 + 1;
  s.height = s.y1 - s.y0 + 1;
  s.extent = s.width > s.height ? s.width : s.height;
  s.unit = unit;
  s.orientation = orientation;
  s.colour = colour;
  // cw and lp are not in the prolog, so a new file starts without them and they are defined again
  // on first use.
  s.clear_operator = false;
  s.pieces_operator = false;

  for (const std::string& line : prolog(s)) {
    ps_write(line, status);
    if (status != STATUS_GOOD) return;
  }
  ps_write(scale_line(f), status);
  // Divided by f to undo the page scale, so letters keep their size on paper: 7871 / 60 is 131
  // units at f 1 and 155 at f 0.8485. The 1 selects Times-Roman in tf.
  ps_write(format_i(real_to_nearest_int(static_cast<float>(s.extent) / 60.0f / f), 4) + " 1 tf", status);
  if (orientation == 1) ps_write(turn_line(s, f), status);
  ps_write("% End of prologue", status);
  ps_write(" ", status);
  ps_write("% Define current graphics state", status);
  write_graphics_state(status);
  ps_write(" ", status);
  s.image_operators = false;
}

// Viewport limits are fractions of the extent on both axes, so equal viewport lengths are equal on
// the page; the default page ends at about 0.7 in x (5511 / 7871). An empty or reversed range is
// refused before the old transformation is touched.
void PG_PS_TRANSFORM(float wx_min, float wy_min, float wx_max, float wy_max, float vx_min, float vy_min,
                     float vx_max, float vy_max, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_PS_TRANSFORM V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (wx_min >= wx_max || vx_min >= vx_max) {
    status_fail(status, PG_BAD_X_RANGE, POSITION);
    return;
  }
  if (wy_min >= wy_max || vy_min >= vy_max) {
    status_fail(status, PG_BAD_Y_RANGE, POSITION);
    return;
  }
  PG_PS_STATE& s = ps_state();
  const float e = static_cast<float>(s.extent);
  // A world x becomes x * x_scale + x_offset. World 0 to 10 on viewport 0.1 to 0.9 of the default
  // page gives a scale of 0.8 * 7871 / 10 = 629.68 and an offset of 180 + 787.1 = 967.1, so world
  // 10 lands on 7263.9.
  s.x_scale = (vx_max - vx_min) * e / (wx_max - wx_min);
  s.x_offset = static_cast<float>(s.x0) - wx_min * s.x_scale + vx_min * e;
  s.y_scale = (vy_max - vy_min) * e / (wy_max - wy_min);
  s.y_offset = static_cast<float>(s.y0) - wy_min * s.y_scale + vy_min * e;
  s.x_axis = pg_device_axis(wx_min, wx_max, vx_min, vx_max, s.extent, s.x0);
  s.y_axis = pg_device_axis(wy_min, wy_max, vy_min, vy_max, s.extent, s.y0);
}

void PG_PS_UPDATE(int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_PS_UPDATE V0.2 ")) return;
  const PG_PS_STATE& s = ps_state();
  // In PostScript showpage also resets the transformation and the clip path, so the scale and the
  // turn must be written again; the names the prolog defined stay.
  ps_write("showpage", status);
  // The next page is set up as a first page is, for the window's shape, so
  // that a page printed after others lies on the sheet as it does alone;
  // the usual shapes keep the short scale line.
  const float f = window_shape_factor(status);
  if (status != STATUS_GOOD) return;
  ps_write(f == 1.0f ? std::string("0.1 0.1 scale") : scale_line(f), status);
  if (s.orientation == 1) ps_write(turn_line(s, f), status);
}

// Paints the page area white without ending the page, so a clip still in force limits what is
// cleared.
void PG_PS_CLEAR(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_PS_CLEAR V0.1 ")) return;
  PG_PS_STATE& s = ps_state();
  const std::string area = ps_int(s.x0) + " " + ps_int(s.y0) + " " + ps_int(s.x1) + " " + ps_int(s.y1);
  if (!s.image_operators) {
    ps_write(area + " ca", status);
    return;
  }
  // The image operator has taken the name ca: the white fill gets a name of
  // its own, defined once per file.
  if (!s.clear_operator) {
    ps_write("/cw {/ymax exch def /xmax exch def /ymin exch def /xmin exch def", status);
    ps_write("newpath xmin ymin moveto xmax ymin lineto xmax ymax lineto xmin ymax lineto", status);
    ps_write(s.colour ? "closepath 1 1 1 setrgbcolor fill} bind def" : "closepath 1 setgray fill} bind def", status);
    // The flag waits until the definition has gone out in full, so that a later clear does not
    // rely on a cw the file lacks.
    if (status != STATUS_GOOD) return;
    s.clear_operator = true;
  }
  ps_write(area + " cw", status);
}

// PostScript intersects a new clip path with the one in force, so a second cp keeps only the
// overlap of both; a call with clip false writes initclip, which restores the full area.
void PG_PS_CLIP(bool clip, float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_PS_CLIP V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  // The limits are checked even when clipping is being turned off, so bad ones keep initclip from
  // being written.
  if (pg_ranges_bad(x_min, y_min, x_max, y_max, POSITION, status)) return;
  if (!clip) {
    ps_write("initclip", status);
    return;
  }
  const int32_t dx1 = ps_clip_x(x_min);
  const int32_t dy1 = ps_clip_y(y_min);
  const int32_t dx2 = ps_clip_x(x_max);
  const int32_t dy2 = ps_clip_y(y_max);
  ps_write(ps_int(dx1) + " " + ps_int(dy1) + " " + ps_int(dx2) + " " + ps_int(dy2) + " cp", status);
}
