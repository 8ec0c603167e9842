/*
 * Fills a record of function pointers with the X11 window routines and keeps one shared copy for
 * the whole program. pg_x11_of_build makes a fresh record on each call, while pg_x11 returns a
 * reference to the same object, so an entry replaced through it stays replaced for later callers.
 */
#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/cursor_tracking.h"
#include "graphics/lowlevel/window/events.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/page_record.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/saved_pages.h"
#include "graphics/lowlevel/window/window.h"
#include "graphics/lowlevel/window_driver.h"

namespace talvo {

PG_X11_DRIVER pg_x11_of_build() {
  // Entries start null; one left unassigned below still compiles, and a caller that tests it
  // quietly skips the work.
  PG_X11_DRIVER d;
  d.open = PG_X11_OPEN;
  d.close = PG_X11_CLOSE;
  d.update = PG_X11_UPDATE;
  d.clear = PG_X11_CLEAR;
  d.set_update = PG_X11_SET_UPDATE;
  d.save_page = PG_X11_SAVE_PAGE;
  d.restore_page = PG_X11_RESTORE_PAGE;
  d.title = PG_X11_TITLE;
  d.inq_clientsize = PG_X11_INQ_CLIENTSIZE;
  d.inq_windowrect = PG_X11_INQ_WINDOWRECT;
  d.inq_size = PG_X11_INQ_SIZE;
  d.transform = PG_X11_TRANSFORM;
  d.clip = PG_X11_CLIP;
  d.pl = PG_X11_PL;
  d.pl_pieces = PG_X11_PL_PIECES;
  d.pieces_made_by = PG_X11_PIECES_MADE_BY;
  d.pm = PG_X11_PM;
  d.fa = PG_X11_FA;
  d.text = PG_X11_TEXT;
  d.inq_textwidth = PG_X11_INQ_TEXTWIDTH;
  d.inq_text_room = PG_X11_INQ_TEXTROOM;
  // Many setters share one signature, such as the four colour entries, so the compiler cannot
  // catch two routines swapped here.
  d.line_colour = PG_X11_LINECOLOUR;
  d.marker_colour = PG_X11_MARKERCOLOUR;
  d.fill_colour = PG_X11_FILLCOLOUR;
  d.text_colour = PG_X11_TEXTCOLOUR;
  d.line_width = PG_X11_LINEWIDTH;
  d.marker_width = PG_X11_MARKERWIDTH;
  d.line_style = PG_X11_LINESTYLE;
  d.marker_type = PG_X11_MARKERTYPE;
  d.text_font = PG_X11_TEXTFONT;
  d.marker_scale = PG_X11_MARKERSCALE;
  d.text_height = PG_X11_TEXTHEIGHT;
  d.text_angle = PG_X11_TEXTANGLE;
  d.text_alignment = PG_X11_TEXTALIGNMENT;
  d.event = PG_X11_EVENT;
  d.set_rubberband = PG_X11_SET_RUBBERBAND;
  d.spyglass = PG_X11_SPYGLASS;
  d.ca = PG_X11_CA;
  d.bca = PG_X11_BCA;
  d.rmca = PG_X11_RMCA;
  d.set_imagemode = PG_X11_SET_IMAGEMODE;
  d.colours = PG_X11_COLOURS;
  d.inq_colours = PG_X11_INQ_COLOURS;
  d.inq_colourmapping = PG_X11_INQ_COLOURMAPPING;
  d.prepare_image_copy = x11_prepare_image_copy;
  d.set_page_painter = x11_set_page_painter;
  d.page_drawings = x11_page_drawings;
  return d;
}

PG_X11_DRIVER& pg_x11() {
  // Built on the first call only; assigning pg_x11_of_build() to the returned reference puts
  // changed entries back.
  static PG_X11_DRIVER driver = pg_x11_of_build();
  return driver;
}

}  // namespace talvo
