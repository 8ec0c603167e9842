#include "graphics/lowlevel/window/x11_surface.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "dialogue/console/before_wait.h"
#include "dialogue/console/wait_service.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/runtime/parallel_rows.h"
#include "dialogue/pixel_stores.h"
#include "graphics/lowlevel/window/saved_pages.h"
#include "graphics/lowlevel/window/shared_images.h"
#include "graphics/lowlevel/window/window.h"
#include "graphics/lowlevel/window/x11_display_open.h"
#include "graphics/lowlevel/window/x11_library.h"

namespace talvo {

namespace {

X11EndHook end_hook = nullptr;
bool connection_lost = false;
bool close_registered = false;

// At the end of the run the window and the connection are closed, so the
// server and the font library release what they hold for the program.
void close_at_exit() {
  if (connection_lost) return;
  x11_disconnect();
  x11().FcFini();
}

// Errors of single requests are kept as the last system error; the window
// driver goes on, as the window manager's refusals do elsewhere.
int on_x_error(Display*, XErrorEvent* event) {
  x11_state().last_system_error = event->error_code;
  return 0;
}

// A lost display connection cannot be recovered: the program ends cleanly.
int on_x_io_error(Display*) {
  connection_lost = true;
  x11_end_program("ERROR: Lost the connection to the X display: ending the program", 1);
}

// A display that did not answer in time: the run goes on without the
// window, as the option that turns graphics off makes it do.
void say_display_silent(const char* name) {
  console_write("WARNING: The X display \"" + std::string(name) + "\" did not answer within " +
                    std::to_string(X11_DISPLAY_WAIT.count()) + " seconds: going on",
                true);
  console_write("         without the graphics window, as with the \"-nogr\" option", true);
}

unsigned long channel_pixel(uint32_t value8, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = __builtin_ctzl(mask);
  unsigned long bits = mask >> shift;
  return ((value8 * bits + 127) / 255) << shift;
}

uint32_t channel_value(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = __builtin_ctzl(mask);
  unsigned long bits = mask >> shift;
  return static_cast<uint32_t>((((pixel & mask) >> shift) * 255 + bits / 2) / bits);
}

unsigned long colour_planes(const X11Surface& s) {
  return s.visual->red_mask | s.visual->green_mask | s.visual->blue_mask;
}

// Waits until the window has been exposed for the first time; other events
// of that time are dropped. A window that is never exposed (a window manager
// that keeps it iconic) does not hold the program: after five seconds the
// wait ends anyway.
void wait_first_expose(X11Surface& s) {
  int fd = ConnectionNumber(s.display);
  for (int waited = 0; waited < 5000;) {
    while (x11().XPending(s.display) > 0) {
      XEvent event;
      x11().XNextEvent(s.display, &event);
      if (event.type == Expose && event.xexpose.window == s.window) return;
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 50);
    waited += 50;
  }
}

// The window's drawing surface: in memory shared with the server where it
// offers that, so that images are written into it in place, else an
// ordinary pixmap.
Pixmap new_pixmap(X11Surface& s, int w, int h) {
  const Pixmap shared = x11_shared_pixmap(w, h);
  if (shared) return shared;
  return x11().XCreatePixmap(s.display, s.window, static_cast<unsigned>(w), static_cast<unsigned>(h),
                       static_cast<unsigned>(s.depth));
}

void free_pixmap(X11Surface& s) {
  if (!s.pixmap) return;
  if (x11_shared_pixels(s.pixmap))
    x11_release_shared_pixmap();
  else
    x11().XFreePixmap(s.display, s.pixmap);
  s.pixmap = 0;
}

bool make_surface(X11Surface& s, int w, int h) {
  s.pixmap = new_pixmap(s, w, h);
  s.width = w;
  s.height = h;
  XGCValues values{};
  values.graphics_exposures = False;
  unsigned long mask = GCGraphicsExposures;
  s.pen_gc = x11().XCreateGC(s.display, s.pixmap, mask, &values);
  s.brush_gc = x11().XCreateGC(s.display, s.pixmap, mask, &values);
  s.copy_gc = x11().XCreateGC(s.display, s.pixmap, mask, &values);
  values.function = GXinvert;
  values.plane_mask = colour_planes(s);
  s.invert_gc = x11().XCreateGC(s.display, s.pixmap, mask | GCFunction | GCPlaneMask, &values);
  x11().XSetFillRule(s.display, s.brush_gc, EvenOddRule);
  x11().XSetFillRule(s.display, s.invert_gc, WindingRule);
  // The new drawing area is white, the window's background.
  x11().XSetForeground(s.display, s.brush_gc, x11_pixel(0xFFFFFFu));
  x11().XFillRectangle(s.display, s.pixmap, s.brush_gc, 0, 0, static_cast<unsigned>(w),
                 static_cast<unsigned>(h));
  s.xft = x11().XftDrawCreate(s.display, s.pixmap, s.visual, s.colormap);
  s.text_colour = 0x000000u;
  s.align_h = TextAlignH::left;
  s.align_v = TextAlignV::top;
  s.clip_on = false;
  x11().XSync(s.display, False);
  return s.pixmap != 0 && s.xft != nullptr;
}

}  // namespace

X11Surface& x11_surface() {
  static X11Surface surface;
  return surface;
}

bool x11_connect() {
  X11Surface& s = x11_surface();
  if (s.display) return true;
  const char* name = std::getenv("DISPLAY");
  // The X libraries are loaded when the first display is to be opened;
  // without them there is no display.
  bool timed_out = false;
  Display* display = (name && *name && x11_library_or_say() != nullptr)
                         ? x11_open_display_within(X11_DISPLAY_WAIT, timed_out)
                         : nullptr;
  if (!display) {
    if (timed_out) say_display_silent(name);
    // The caller's warnings tell the user; the display name is kept for the
    // log.
    if (io_state().LOG_OPEN) {
      std::string text = "ERROR: No X display could be opened (DISPLAY = \"";
      text += name ? name : "";
      text += "\")";
      int32_t log_status = STATUS_GOOD;
      IO_WRITE_FILE(LOG_UNIT, text, log_status);
    }
    return false;
  }
  x11().XSetErrorHandler(on_x_error);
  x11().XSetIOErrorHandler(on_x_io_error);
  connection_lost = false;
  if (!close_registered) {
    std::atexit(close_at_exit);
    close_registered = true;
  }
  s.display = display;
  s.screen = DefaultScreen(display);
  XVisualInfo found{};
  if (x11().XMatchVisualInfo(display, s.screen, 24, TrueColor, &found)) {
    s.visual = found.visual;
    s.depth = found.depth;
  } else {
    s.visual = DefaultVisual(display, s.screen);
    s.depth = DefaultDepth(display, s.screen);
  }
  s.colormap = x11().XCreateColormap(display, RootWindow(display, s.screen), s.visual, AllocNone);
  s.wm_protocols = x11().XInternAtom(display, "WM_PROTOCOLS", False);
  s.wm_delete = x11().XInternAtom(display, "WM_DELETE_WINDOW", False);
  s.net_wm_name = x11().XInternAtom(display, "_NET_WM_NAME", False);
  s.utf8_string = x11().XInternAtom(display, "UTF8_STRING", False);
  // Drawing is sent to the server in bulk; before the program waits it is
  // sent in full.
  set_before_wait(x11_flush);
  return true;
}

void x11_disconnect() {
  X11Surface& s = x11_surface();
  if (!s.display) return;
  x11_destroy_window();
  x11().XFreeColormap(s.display, s.colormap);
  x11().XCloseDisplay(s.display);
  set_before_wait(nullptr);
  s = X11Surface{};
}

bool x11_create_window(int x, int y, int w, int h) {
  X11Surface& s = x11_surface();
  if (!s.display) return false;
  w = std::max(w, 1);
  h = std::max(h, 1);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = x11_pixel(0xFFFFFFu);
  attributes.border_pixel = 0;
  attributes.colormap = s.colormap;
  attributes.bit_gravity = ForgetGravity;
  attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask |
                          ButtonReleaseMask | PointerMotionMask | KeyPressMask;
  attributes.cursor = x11().XCreateFontCursor(s.display, XC_left_ptr);
  s.window = x11().XCreateWindow(s.display, RootWindow(s.display, s.screen), x, y,
                           static_cast<unsigned>(w), static_cast<unsigned>(h), 0, s.depth,
                           InputOutput, s.visual,
                           CWBackPixel | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask |
                               CWCursor,
                           &attributes);
  x11().XFreeCursor(s.display, attributes.cursor);
  if (!s.window) return false;

  XSizeHints* hints = x11().XAllocSizeHints();
  if (hints) {
    hints->flags = USPosition | USSize | PPosition | PSize;
    hints->x = x;
    hints->y = y;
    hints->width = w;
    hints->height = h;
    x11().XSetWMNormalHints(s.display, s.window, hints);
    x11().XFree(hints);
  }
  XClassHint* class_hint = x11().XAllocClassHint();
  if (class_hint) {
    char name[] = "PG";
    class_hint->res_name = name;
    class_hint->res_class = name;
    x11().XSetClassHint(s.display, s.window, class_hint);
    x11().XFree(class_hint);
  }
  x11().XSetWMProtocols(s.display, s.window, &s.wm_delete, 1);
  x11_set_title("Plain Graphics Window");
  x11().XMapRaised(s.display, s.window);
  wait_first_expose(s);
  if (!make_surface(s, w, h)) return false;
  x11_present_all();
  set_wait_service(ConnectionNumber(s.display), x11_serve_exposes);
  return true;
}

void x11_serve_exposes() {
  X11Surface& s = x11_surface();
  if (!s.display || !s.window || !s.pixmap) return;
  XEvent event;
  while (s.window && x11().XCheckTypedWindowEvent(s.display, s.window, Expose, &event)) {
    int w = 0;
    int h = 0;
    if (!x11_client_size(w, h)) break;
    if (w == s.width && h == s.height) {
      x11_present(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
      continue;
    }
    // The window was resized while the program waits for something else
    // than the window, so no one is there to draw the page again: the
    // surface takes the new size (a window out of proportion is made again)
    // and the page is drawn again on it from the calls that drew it, so that
    // it shows at once and what is drawn next takes the new size.
    x11_resized_while_waiting(w, h);
    x11_present_all();
  }
  x11_flush();
}

void x11_destroy_window() {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.display) return;
  x11_drop_saved_pages();
  set_wait_service(-1, nullptr);
  x11_release_shared_image();
  x11_fonts_release();
  if (s.xft) x11().XftDrawDestroy(s.xft);
  for (GC gc : {s.pen_gc, s.brush_gc, s.invert_gc, s.copy_gc})
    if (gc) x11().XFreeGC(s.display, gc);
  free_pixmap(s);
  if (s.window) x11().XDestroyWindow(s.display, s.window);
  x11().XSync(s.display, False);
  s.xft = nullptr;
  s.pen_gc = s.brush_gc = s.invert_gc = s.copy_gc = nullptr;
  s.pixmap = 0;
  s.window = 0;
  s.width = s.height = 0;
  s.marked = false;
}

void x11_resize_surface(int w, int h) {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.pixmap || (w == s.width && h == s.height) || w < 1 || h < 1) return;
  x11_drop_saved_pages();
  x11().XftDrawDestroy(s.xft);
  free_pixmap(s);
  s.pixmap = new_pixmap(s, w, h);
  s.width = w;
  s.height = h;
  x11().XSetForeground(s.display, s.copy_gc, x11_pixel(0xFFFFFFu));
  x11().XFillRectangle(s.display, s.pixmap, s.copy_gc, 0, 0, static_cast<unsigned>(w),
                 static_cast<unsigned>(h));
  s.xft = x11().XftDrawCreate(s.display, s.pixmap, s.visual, s.colormap);
  if (s.clip_on) {
    XRectangle r{static_cast<short>(s.clip_x), static_cast<short>(s.clip_y),
                 static_cast<unsigned short>(s.clip_w), static_cast<unsigned short>(s.clip_h)};
    x11().XftDrawSetClipRectangles(s.xft, 0, 0, &r, 1);
  }
  x11_present_all();
}

void x11_fill_surface_white() {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.pixmap) return;
  x11().XSetForeground(s.display, s.copy_gc, x11_pixel(0xFFFFFFu));
  x11().XFillRectangle(s.display, s.pixmap, s.copy_gc, 0, 0, static_cast<unsigned>(s.width),
                       static_cast<unsigned>(s.height));
}

bool x11_has_window() { return x11_surface().window != 0; }
bool x11_has_surface() { return x11_surface().pixmap != 0; }

bool x11_client_size(int& w, int& h) {
  X11Surface& s = x11_surface();
  if (!s.window) return false;
  XWindowAttributes a{};
  if (!x11().XGetWindowAttributes(s.display, s.window, &a)) return false;
  w = a.width;
  h = a.height;
  return true;
}

bool x11_window_rect(int& left, int& top, int& right, int& bottom) {
  X11Surface& s = x11_surface();
  int w = 0, h = 0;
  if (!x11_client_size(w, h)) return false;
  Window child = 0;
  int x = 0, y = 0;
  x11().XTranslateCoordinates(s.display, s.window, RootWindow(s.display, s.screen), 0, 0, &x, &y, &child);
  // The ends are the last pixel column and row of the drawing area, so that
  // end - start + 1 gives back its width and height.
  left = x;
  top = y;
  right = x + w - 1;
  bottom = y + h - 1;
  return true;
}

bool x11_set_title(std::string_view title) {
  X11Surface& s = x11_surface();
  if (!s.window) return false;
  std::string text(title);
  x11().XStoreName(s.display, s.window, text.c_str());
  x11().XChangeProperty(s.display, s.window, s.net_wm_name, s.utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
  x11().XFlush(s.display);
  return true;
}

unsigned long x11_pixel(uint32_t colour) {
  X11Surface& s = x11_surface();
  if (!s.visual) return 0;
  return channel_pixel(colour & 0xFFu, s.visual->red_mask) |
         channel_pixel((colour >> 8) & 0xFFu, s.visual->green_mask) |
         channel_pixel((colour >> 16) & 0xFFu, s.visual->blue_mask);
}

uint32_t x11_colour(unsigned long pixel) {
  X11Surface& s = x11_surface();
  if (!s.visual) return 0;
  return channel_value(pixel, s.visual->red_mask) |
         (channel_value(pixel, s.visual->green_mask) << 8) |
         (channel_value(pixel, s.visual->blue_mask) << 16);
}

namespace {

// The block at (x, y) of w x h pixels within the surface, from (x1, y1) to
// before (x2, y2); false when none of it is.
bool block_on_surface(const X11Surface& s, int x, int y, int w, int h, int& x1, int& y1, int& x2, int& y2) {
  x2 = std::min(x + w, s.width);
  y2 = std::min(y + h, s.height);
  x1 = std::max(x, 0);
  y1 = std::max(y, 0);
  return x1 < x2 && y1 < y2;
}

// Adds the block from (x1, y1) to before (x2, y2) to those marked.
void mark_block(X11Surface& s, int x1, int y1, int x2, int y2) {
  if (!s.marked) {
    s.marked = true;
    s.marked_x1 = x1;
    s.marked_y1 = y1;
    s.marked_x2 = x2;
    s.marked_y2 = y2;
    return;
  }
  s.marked_x1 = std::min(s.marked_x1, x1);
  s.marked_y1 = std::min(s.marked_y1, y1);
  s.marked_x2 = std::max(s.marked_x2, x2);
  s.marked_y2 = std::max(s.marked_y2, y2);
}

}  // namespace

void x11_present(int x, int y, int w, int h) {
  X11Surface& s = x11_surface();
  if (!s.pixmap || !s.window) return;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (block_on_surface(s, x, y, w, h, x1, y1, x2, y2)) mark_block(s, x1, y1, x2, y2);
}

void x11_present_all() {
  X11Surface& s = x11_surface();
  x11_present(0, 0, s.width, s.height);
}

void x11_present_marked() {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.marked) return;
  s.marked = false;
  if (!s.pixmap || !s.window) return;
  const int x2 = std::min(s.marked_x2, s.width), y2 = std::min(s.marked_y2, s.height);
  if (x2 <= s.marked_x1 || y2 <= s.marked_y1) return;
  x11().XCopyArea(s.display, s.pixmap, s.window, s.copy_gc, s.marked_x1, s.marked_y1,
            static_cast<unsigned>(x2 - s.marked_x1), static_cast<unsigned>(y2 - s.marked_y1), s.marked_x1,
            s.marked_y1);
}

void x11_flush() {
  X11Surface& s = x11_surface();
  if (!s.display) return;
  x11_present_marked();
  x11().XFlush(s.display);
}

void x11_select_pen(const X11Pen& pen) {
  // The lines held were drawn with the pen selected until now.
  if (pen != x11_state().selected_pen) x11_draw_held_lines();
  x11_state().selected_pen = pen;
  X11Surface& s = x11_surface();
  if (!s.pen_gc) return;
  // Pen styles as dash lists (on, off, ...) in pixels.
  static const char dashed[] = {18, 6};
  static const char dotted[] = {3, 3};
  static const char dash_dotted[] = {9, 6, 3, 6};
  int width = pen.width <= 1 ? 0 : pen.width;
  int line_style = pen.style == PEN_SOLID ? LineSolid : LineOnOffDash;
  x11().XSetLineAttributes(s.display, s.pen_gc, static_cast<unsigned>(width), line_style, CapButt,
                     JoinMiter);
  if (pen.style == PEN_DASHED) x11().XSetDashes(s.display, s.pen_gc, 0, dashed, 2);
  if (pen.style == PEN_DOTTED) x11().XSetDashes(s.display, s.pen_gc, 0, dotted, 2);
  if (pen.style == PEN_DASH_DOTTED) x11().XSetDashes(s.display, s.pen_gc, 0, dash_dotted, 4);
  x11().XSetForeground(s.display, s.pen_gc, x11_pixel(pen.colour));
}

void x11_select_brush(uint32_t colour) {
  x11_state().selected_brush = colour;
  X11Surface& s = x11_surface();
  if (!s.brush_gc) return;
  x11().XSetForeground(s.display, s.brush_gc, x11_pixel(colour));
}

void x11_set_clip(bool on, int left, int top, int right, int bottom) {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  s.clip_on = on;
  s.clip_x = left;
  s.clip_y = top;
  s.clip_w = std::max(right - left, 0);
  s.clip_h = std::max(bottom - top, 0);
  if (!s.pixmap) return;
  for (GC gc : {s.pen_gc, s.brush_gc, s.invert_gc, s.copy_gc}) {
    if (gc == s.copy_gc) continue;  // the copy to the window is never clipped
    if (on) {
      XRectangle r{static_cast<short>(left), static_cast<short>(top),
                   static_cast<unsigned short>(s.clip_w), static_cast<unsigned short>(s.clip_h)};
      x11().XSetClipRectangles(s.display, gc, 0, 0, &r, 1, Unsorted);
    } else {
      x11().XSetClipMask(s.display, gc, None);
    }
  }
  if (on) {
    XRectangle r{static_cast<short>(left), static_cast<short>(top),
                 static_cast<unsigned short>(s.clip_w), static_cast<unsigned short>(s.clip_h)};
    x11().XftDrawSetClipRectangles(s.xft, 0, 0, &r, 1);
  } else {
    x11().XftDrawSetClip(s.xft, nullptr);
  }
}

namespace {

// Shows the block covered by a set of points, widened by the pen.
void present_points(const X11Point* points, int n, int margin) {
  if (n < 1) return;
  int x1 = points[0].x, x2 = points[0].x, y1 = points[0].y, y2 = points[0].y;
  for (int i = 1; i < n; ++i) {
    x1 = std::min<int>(x1, points[i].x);
    x2 = std::max<int>(x2, points[i].x);
    y1 = std::min<int>(y1, points[i].y);
    y2 = std::max<int>(y2, points[i].y);
  }
  x11_present(x1 - margin, y1 - margin, x2 - x1 + 2 * margin + 1, y2 - y1 + 2 * margin + 1);
}

int pen_margin() { return x11_state().selected_pen.width + 2; }

// Images below this many pixels (a colour bar, a marker) go through the
// connection as they are: waiting for the server, which the ways through
// shared memory need, would cost more than sending them.
constexpr int64_t kSharedImagePixels = 1 << 16;

// Whether the server has answered every request sent: it is then drawing
// nothing into the surface, and the program may write into it directly.
bool server_idle(const X11Surface& s) { return NextRequest(s.display) - 1 == LastKnownRequestProcessed(s.display); }

// Fills a large block (cut to the surface and the clipping rectangle) with
// one pixel value straight in the shared drawing surface, on several
// threads, when the server is idle; false when it must be left to the
// server.
bool fill_in_place(const X11Surface& s, int left, int top, int w, int h, uint32_t pixel) {
  const SharedPixels* surface = x11_shared_pixels(s.pixmap);
  if (!surface || static_cast<int64_t>(w) * h < kSharedImagePixels || !server_idle(s)) return false;
  int x1 = std::max(left, 0), y1 = std::max(top, 0);
  int x2 = std::min(left + w, surface->width), y2 = std::min(top + h, surface->height);
  if (s.clip_on) {
    x1 = std::max(x1, s.clip_x);
    y1 = std::max(y1, s.clip_y);
    x2 = std::min(x2, s.clip_x + s.clip_w);
    y2 = std::min(y2, s.clip_y + s.clip_h);
  }
  if (x2 <= x1 || y2 <= y1) return true;
  for_row_blocks(y2 - y1, x2 - x1, [&](int first, int end) {
    for (int row = y1 + first; row < y1 + end; ++row)
      store_pixel_row(surface->data + static_cast<std::size_t>(row) * surface->stride + static_cast<std::size_t>(x1),
                      x2 - x1, [pixel](int) { return pixel; });
    finish_pixel_stores();
  });
  return true;
}

// Lines held before they are sent as one request: 128 KiB of them.
constexpr std::size_t kHeldLinesMost = std::size_t{1} << 14;

std::vector<XPoint> to_xpoints(const X11Point* points, int n) {
  std::vector<XPoint> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = XPoint{points[i].x, points[i].y};
  return out;
}

}  // namespace

void x11_draw_held_lines() {
  X11Surface& s = x11_surface();
  if (s.held_lines.empty()) return;
  if (s.pixmap)
    x11().XDrawSegments(s.display, s.pixmap, s.pen_gc, s.held_lines.data(), static_cast<int>(s.held_lines.size()));
  s.held_lines.clear();
}

void x11_polyline(const X11Point* points, int n) {
  X11Surface& s = x11_surface();
  if (!s.pixmap || n < 1 || x11_state().selected_pen.null) return;
  // A line of two points in a solid pen joins the lines held (their dashes
  // would start afresh with each one, so dashed lines go at once); the
  // server draws the lines of one request as it draws them one by one.
  if (n == 2 && x11_state().selected_pen.style == PEN_SOLID) {
    s.held_lines.push_back(XSegment{points[0].x, points[0].y, points[1].x, points[1].y});
    present_points(points, n, pen_margin());
    // A page of millions of lines (a 3-D line plot) goes in requests of a
    // bounded size, not as one copy of them all held in memory.
    if (s.held_lines.size() >= kHeldLinesMost) x11_draw_held_lines();
    return;
  }
  x11_draw_held_lines();
  std::vector<XPoint> p = to_xpoints(points, n);
  x11().XDrawLines(s.display, s.pixmap, s.pen_gc, p.data(), n, CoordModeOrigin);
  present_points(points, n, pen_margin());
}

void x11_line_pieces(const X11Point* points, int n) {
  X11Surface& s = x11_surface();
  if (!s.pixmap || n < 1 || x11_state().selected_pen.null) return;
  if (x11_state().selected_pen.style != PEN_SOLID) {
    for (int i = 0; i < n; ++i) x11_polyline(points + 2 * i, 2);
    return;
  }
  // The blocks of the lines, as x11_present takes each, marked as one.
  const int margin = pen_margin();
  const bool shown = s.window != 0;
  bool any = false;
  int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
  for (int i = 0; i < n; ++i, points += 2) {
    const XSegment line{points[0].x, points[0].y, points[1].x, points[1].y};
    // Pieces of a plot of millions of lines mostly fall on the pixels of the
    // piece before: the pen draws them over in the same colour, so a line
    // equal to the one held last is left out.
    if (!s.held_lines.empty()) {
      const XSegment& last = s.held_lines.back();
      if (last.x1 == line.x1 && last.y1 == line.y1 && last.x2 == line.x2 && last.y2 == line.y2) continue;
    }
    s.held_lines.push_back(line);
    const int left = std::min<int>(points[0].x, points[1].x), right = std::max<int>(points[0].x, points[1].x);
    const int top = std::min<int>(points[0].y, points[1].y), bottom = std::max<int>(points[0].y, points[1].y);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (shown && block_on_surface(s, left - margin, top - margin, right - left + 2 * margin + 1,
                                  bottom - top + 2 * margin + 1, x1, y1, x2, y2)) {
      bx1 = any ? std::min(bx1, x1) : x1;
      by1 = any ? std::min(by1, y1) : y1;
      bx2 = any ? std::max(bx2, x2) : x2;
      by2 = any ? std::max(by2, y2) : y2;
      any = true;
    }
    if (s.held_lines.size() >= kHeldLinesMost) x11_draw_held_lines();
  }
  if (any) mark_block(s, bx1, by1, bx2, by2);
}

void x11_polygon(const X11Point* points, int n) {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.pixmap || n < 1) return;
  std::vector<XPoint> p = to_xpoints(points, n);
  // A polygon that is an upright rectangle (the page or a panel cleared)
  // covers the pixels of the rectangle between its corners.
  const bool closed = n == 5 && points[4].x == points[0].x && points[4].y == points[0].y;
  const bool upright = (n == 4 || closed) &&
                       ((points[0].x == points[1].x && points[1].y == points[2].y && points[2].x == points[3].x &&
                         points[3].y == points[0].y) ||
                        (points[0].y == points[1].y && points[1].x == points[2].x && points[2].y == points[3].y &&
                         points[3].x == points[0].x));
  const int left = std::min(points[0].x, points[2].x), top = std::min(points[0].y, points[2].y);
  int right = std::max(points[0].x, points[2].x), bottom = std::max(points[0].y, points[2].y);
  // The page itself reaches the window's far edges in page units, but its
  // far corner, a width over a height times the page scale in single
  // precision and cut to whole pixels, can fall one pixel short of them: a
  // rectangle from the window's corner to within a pixel of the far one is
  // the page, and covers the whole window, so that nothing of the page
  // before stays at the edge.
  const bool page = upright && left <= 0 && top <= 0 && right >= s.width - 1 && bottom >= s.height - 1;
  if (page) {
    right = std::max(right, s.width);
    bottom = std::max(bottom, s.height);
  }
  if (!upright || !fill_in_place(s, left, top, right - left, bottom - top,
                                 static_cast<uint32_t>(x11_pixel(x11_state().selected_brush)))) {
    if (page)
      x11().XFillRectangle(s.display, s.pixmap, s.brush_gc, left, top, static_cast<unsigned>(right - left),
                           static_cast<unsigned>(bottom - top));
    else
      x11().XFillPolygon(s.display, s.pixmap, s.brush_gc, p.data(), n, Complex, CoordModeOrigin);
  }
  if (!x11_state().selected_pen.null) {
    p.push_back(p.front());
    x11().XDrawLines(s.display, s.pixmap, s.pen_gc, p.data(), n + 1, CoordModeOrigin);
  }
  present_points(points, n, pen_margin());
}

void x11_rectangle(int left, int top, int right, int bottom) {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.pixmap || right <= left || bottom <= top) return;
  unsigned w = static_cast<unsigned>(right - left), h = static_cast<unsigned>(bottom - top);
  if (!fill_in_place(s, left, top, static_cast<int>(w), static_cast<int>(h),
                     static_cast<uint32_t>(x11_pixel(x11_state().selected_brush))))
    x11().XFillRectangle(s.display, s.pixmap, s.brush_gc, left, top, w, h);
  if (!x11_state().selected_pen.null)
    x11().XDrawRectangle(s.display, s.pixmap, s.pen_gc, left, top, w - 1, h - 1);
  x11_present(left - 2, top - 2, static_cast<int>(w) + 4, static_cast<int>(h) + 4);
}

void x11_line(int x1, int y1, int x2, int y2) {
  auto c16 = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  X11Point p[2] = {{c16(x1), c16(y1)}, {c16(x2), c16(y2)}};
  x11_polyline(p, 2);
}

void x11_arc(int left, int top, int size) {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.pixmap || size < 0 || x11_state().selected_pen.null) return;
  x11().XDrawArc(s.display, s.pixmap, s.pen_gc, left, top, static_cast<unsigned>(size),
           static_cast<unsigned>(size), 0, 360 * 64);
  x11_present(left - pen_margin(), top - pen_margin(), size + 2 * pen_margin() + 1,
              size + 2 * pen_margin() + 1);
}

void x11_set_pixel(int x, int y, uint32_t colour) {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.pixmap) return;
  x11().XSetForeground(s.display, s.brush_gc, x11_pixel(colour));
  x11().XDrawPoint(s.display, s.pixmap, s.brush_gc, x, y);
  x11().XSetForeground(s.display, s.brush_gc, x11_pixel(x11_state().selected_brush));
  x11_present(x, y, 1, 1);
}

void x11_invert_polygon(const X11Point* points, int n, const int* limit) {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.pixmap || n < 3) return;
  std::vector<XPoint> p = to_xpoints(points, n);
  if (limit) {
    // The limit within the surface's clip rectangle.
    int x1 = limit[0], y1 = limit[1], x2 = limit[0] + limit[2], y2 = limit[1] + limit[3];
    if (s.clip_on) {
      x1 = std::max(x1, s.clip_x);
      y1 = std::max(y1, s.clip_y);
      x2 = std::min(x2, s.clip_x + s.clip_w);
      y2 = std::min(y2, s.clip_y + s.clip_h);
    }
    XRectangle r{static_cast<short>(std::clamp(x1, -32768, 32767)),
                 static_cast<short>(std::clamp(y1, -32768, 32767)),
                 static_cast<unsigned short>(std::clamp(x2 - x1, 0, 65535)),
                 static_cast<unsigned short>(std::clamp(y2 - y1, 0, 65535))};
    x11().XSetClipRectangles(s.display, s.invert_gc, 0, 0, &r, 1, Unsorted);
  }
  x11().XFillPolygon(s.display, s.pixmap, s.invert_gc, p.data(), n, Complex, CoordModeOrigin);
  if (limit) {
    if (s.clip_on) {
      XRectangle r{static_cast<short>(s.clip_x), static_cast<short>(s.clip_y),
                   static_cast<unsigned short>(s.clip_w), static_cast<unsigned short>(s.clip_h)};
      x11().XSetClipRectangles(s.display, s.invert_gc, 0, 0, &r, 1, Unsorted);
    } else {
      x11().XSetClipMask(s.display, s.invert_gc, None);
    }
  }
  present_points(points, n, 1);
}

namespace {

// Writes rows first..end - 1 of an image as pixels, row r at row_start(r):
// straight from row_pixels when given, else through the rows' colour
// indices.
template <typename RowStart>
void indices_to_pixels(int first, int end, int w, const uint32_t (&pixels)[256],
                       const std::function<void(int, uint8_t*)>& row_indices, const X11PixelRows& row_pixels,
                       RowStart row_start) {
  if (row_pixels) {
    for (int row = first; row < end; ++row) row_pixels(row, pixels, row_start(row));
  } else {
    std::vector<uint8_t> indices(static_cast<std::size_t>(w));
    for (int row = first; row < end; ++row) {
      row_indices(row, indices.data());
      store_pixel_row(row_start(row), w, [&](int col) { return pixels[indices[static_cast<std::size_t>(col)]]; });
    }
  }
  finish_pixel_stores();
}

// Pixels worked out ahead of the surface's memory, kept for the run.
std::vector<uint32_t>& staging_pixels(std::size_t n) {
  static std::vector<uint32_t> staging;
  if (staging.size() < n) staging.resize(n);
  return staging;
}

// Writes the image straight into the drawing surface when it lies in shared
// memory and the image lies wholly on it and inside the clipping rectangle
// (anything else goes through the server, which clips); false when it could
// not be written so. The pixels are worked out first, while the server may
// still be busy with earlier drawing (a clear of the page below, say); the
// program then waits for the server to finish it and copies them in.
bool put_in_place(X11Surface& s, int left, int top, int w, int h, const uint32_t (&pixels)[256],
                  const std::function<void(int, uint8_t*)>& row_indices, const X11PixelRows& row_pixels) {
  const SharedPixels* surface = x11_shared_pixels(s.pixmap);
  if (!surface || left < 0 || top < 0 || left + w > surface->width || top + h > surface->height) return false;
  if (s.clip_on && (left < s.clip_x || top < s.clip_y || left + w > s.clip_x + s.clip_w ||
                    top + h > s.clip_y + s.clip_h))
    return false;
  const std::size_t row_length = static_cast<std::size_t>(w);
  const auto surface_row = [&](int row) {
    return surface->data + static_cast<std::size_t>(top + row) * surface->stride + static_cast<std::size_t>(left);
  };
  // When the server is idle the pixels go straight into place.
  if (server_idle(s)) {
    for_row_blocks(h, w, [&](int first, int end) { indices_to_pixels(first, end, w, pixels, row_indices, row_pixels, surface_row); });
    return true;
  }
  uint32_t* staged = nullptr;
  try {
    staged = staging_pixels(row_length * static_cast<std::size_t>(h)).data();
  } catch (const std::bad_alloc&) {
    return false;
  }
  x11().XFlush(s.display);
  for_row_blocks(h, w, [&](int first, int end) {
    indices_to_pixels(first, end, w, pixels, row_indices, row_pixels,
                      [&](int row) { return staged + static_cast<std::size_t>(row) * row_length; });
  });
  x11().XSync(s.display, False);
  for_row_blocks(h, w, [&](int first, int end) {
    for (int row = first; row < end; ++row)
      std::memcpy(surface_row(row), staged + static_cast<std::size_t>(row) * row_length, row_length * sizeof(uint32_t));
  });
  return true;
}

}  // namespace

bool x11_put_indexed(int left, int top, int w, int h, const uint32_t (&colours)[256],
                     const std::function<void(int, uint8_t*)>& row_indices, const X11PixelRows& row_pixels) {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.pixmap) return true;
  if (w < 1 || h < 1) return false;
  // The pixel of every index, worked out once per image.
  uint32_t pixels[256];
  unsigned long wide_pixels[256];
  for (int i = 0; i < 256; ++i) {
    wide_pixels[i] = x11_pixel(colours[i]);
    pixels[i] = static_cast<uint32_t>(wide_pixels[i]);
  }
  const bool large = static_cast<int64_t>(w) * h >= kSharedImagePixels;
  if (large && put_in_place(s, left, top, w, h, pixels, row_indices, row_pixels)) {
    x11_present(left, top, w, h);
    return true;
  }
  // A shared image where the server offers one, else an ordinary image that
  // goes through the connection.
  XImage* image = large ? x11_shared_image(w, h) : nullptr;
  const bool shared = image != nullptr;
  if (!shared) {
    std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    char* data = static_cast<char*>(std::malloc(bytes));
    if (!data) return false;
    image = x11().XCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0, data,
                         static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
    if (!image) {
      std::free(data);
      return false;
    }
  }
  // A 32-bit image in the machine's own byte order takes the pixels as they
  // are, its rows shared out between the cores; any other layout goes
  // through Xlib pixel by pixel on this thread.
  const uint16_t probe = 1;
  const bool little_endian = *reinterpret_cast<const uint8_t*>(&probe) == 1;
  const bool direct = image->bits_per_pixel == 32 &&
                      image->byte_order == (little_endian ? LSBFirst : MSBFirst) &&
                      image->bytes_per_line >= 4 * w;
  if (direct) {
    for_row_blocks(h, w, [&](int first, int end) {
      indices_to_pixels(first, end, w, pixels, row_indices, row_pixels, [&](int row) {
        return reinterpret_cast<uint32_t*>(image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line);
      });
    });
  } else {
    std::vector<uint8_t> indices(static_cast<std::size_t>(w));
    for (int row = 0; row < h; ++row) {
      row_indices(row, indices.data());
      for (int col = 0; col < w; ++col) XPutPixel(image, col, row, wide_pixels[indices[static_cast<std::size_t>(col)]]);
    }
  }
  // The image goes through the brush context so that it is clipped like
  // all other drawing.
  if (shared) {
    x11_put_shared_image(s.pixmap, s.brush_gc, image, left, top);
  } else {
    x11().XPutImage(s.display, s.pixmap, s.brush_gc, image, 0, 0, left, top, static_cast<unsigned>(w),
              static_cast<unsigned>(h));
    XDestroyImage(image);
  }
  x11_present(left, top, w, h);
  return true;
}

void x11_beep() {
  ++x11_state().beeps;
  X11Surface& s = x11_surface();
  if (!s.display) return;
  XKeyboardControl control{};
  control.bell_pitch = 1000;
  control.bell_duration = 500;
  x11().XChangeKeyboardControl(s.display, KBBellPitch | KBBellDuration, &control);
  x11().XBell(s.display, 0);
  x11().XFlush(s.display);
}

void x11_set_end_hook(X11EndHook hook) { end_hook = hook; }

void x11_end_program(std::string_view message, int exit_code) {
  console_write(message, true);
  std::fflush(stdout);
  if (end_hook) end_hook(exit_code);
  std::exit(exit_code);
}

bool x11_read_colours(bool from_window, std::vector<uint32_t>& colours, int& w, int& h) {
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.pixmap) return false;
  if (from_window) x11_present_marked();
  x11().XSync(s.display, False);
  w = s.width;
  h = s.height;
  Drawable d = from_window ? static_cast<Drawable>(s.window) : static_cast<Drawable>(s.pixmap);
  XImage* image = x11().XGetImage(s.display, d, 0, 0, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!image) return false;
  colours.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      colours[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
              static_cast<std::size_t>(col)] = x11_colour(XGetPixel(image, col, row));
  XDestroyImage(image);
  return true;
}

}  // namespace talvo
