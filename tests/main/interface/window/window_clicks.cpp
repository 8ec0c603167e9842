#include "window_clicks.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace talvo::test {
namespace {

// A window found earlier may be gone by the time it is read or sent to (a
// program that ended, or one that re-created its window). Xlib's default
// handler ends the process on such an error; this one notes it, so that the
// window is looked up again.
bool g_x_error = false;
int note_x_error(Display*, XErrorEvent*) {
  g_x_error = true;
  return 0;
}

// Opens the display with the noting error handler in place.
Display* open_display() {
  XSetErrorHandler(note_x_error);
  g_x_error = false;
  return XOpenDisplay(nullptr);
}

// True when an X error came since the last call: the window is stale.
bool window_went_stale() {
  const bool stale = g_x_error;
  g_x_error = false;
  return stale;
}

// The window with the title among the children of parent, at any depth.
Window find_window(Display* d, Window parent, const std::string& title) {
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(d, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) != 0 && name != nullptr) {
      if (title == name) found = children[i];
      XFree(name);
    }
    if (found == 0) found = find_window(d, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

bool yellow_at(Display* d, Window w, int x, int y) {
  XWindowAttributes a{};
  if (XGetWindowAttributes(d, w, &a) == 0 || a.map_state != IsViewable) return false;
  if (x >= a.width || y >= a.height) return false;
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  const unsigned long red = (p >> 16) & 0xFFu;
  const unsigned long green = (p >> 8) & 0xFFu;
  const unsigned long blue = p & 0xFFu;
  return red > 200 && green > 200 && blue < 80;
}

void send_button(Display* d, Window w, bool press, int x, int y) {
  XEvent e{};
  e.type = press ? ButtonPress : ButtonRelease;
  e.xbutton.window = w;
  e.xbutton.display = d;
  e.xbutton.button = Button1;
  e.xbutton.x = x;
  e.xbutton.y = y;
  e.xbutton.same_screen = True;
  XSendEvent(d, w, False, press ? ButtonPressMask : ButtonReleaseMask, &e);
  XSync(d, False);
}

void ask_to_close(Display* d, Window w) {
  XEvent e{};
  e.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
}

// A program that is left waiting: the first close asks for the end of the
// run, the second confirms it.
void close_to_end(Display* d, Window w) {
  ask_to_close(d, w);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ask_to_close(d, w);
  window_went_stale();
}

}  // namespace

bool click_when_yellow(const std::string& title, int yellow_x, int yellow_y, int x, int y, int timeout_ms) {
  Display* d = open_display();
  if (d == nullptr) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool clicked = false;
  Window w = 0;
  while (!clicked && std::chrono::steady_clock::now() < end) {
    if (w == 0) w = find_window(d, DefaultRootWindow(d), title);
    if (w != 0 && yellow_at(d, w, yellow_x, yellow_y)) {
      send_button(d, w, true, x, y);
      clicked = !window_went_stale();
      // The press is the click; the program may close its window on it
      // before the release arrives, which is no failure of the click.
      if (clicked) send_button(d, w, false, x, y);
      window_went_stale();
      if (!clicked) w = 0;
    } else {
      if (window_went_stale()) w = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  if (!clicked && w != 0) close_to_end(d, w);
  XCloseDisplay(d);
  return clicked;
}

bool click_on_yellow(const std::string& title, int x, int y, int timeout_ms) {
  return click_when_yellow(title, x, y, x, y, timeout_ms);
}

bool wait_for_yellow(const std::string& title, const std::vector<std::pair<int, int>>& pixels, bool yellow,
                     int timeout_ms) {
  Display* d = open_display();
  if (d == nullptr) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool came = false;
  Window w = 0;
  while (!came && std::chrono::steady_clock::now() < end) {
    if (w == 0) w = find_window(d, DefaultRootWindow(d), title);
    if (w != 0) {
      came = true;
      for (const auto& [x, y] : pixels) came = came && yellow_at(d, w, x, y) == yellow;
      if (window_went_stale()) {
        came = false;
        w = 0;
      }
    }
    if (!came) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!came && w != 0) close_to_end(d, w);
  XCloseDisplay(d);
  return came;
}

bool capture_window(const std::string& title, int& width, int& height, std::vector<unsigned long>& rgb,
                    int timeout_ms) {
  Display* d = open_display();
  if (d == nullptr) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool captured = false;
  while (!captured && std::chrono::steady_clock::now() < end) {
    const Window w = find_window(d, DefaultRootWindow(d), title);
    XWindowAttributes a{};
    if (w != 0 && XGetWindowAttributes(d, w, &a) != 0 && a.map_state == IsViewable) {
      XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                                AllPlanes, ZPixmap);
      if (image != nullptr && !window_went_stale()) {
        width = a.width;
        height = a.height;
        // Every pixel is written below: a buffer of the same size is
        // written over, not zeroed first.
        rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        unsigned long* out = rgb.data();
        if (image->bits_per_pixel == 32) {
          // The pixel of four bytes in the image's byte order, as XGetPixel
          // reads it, without a call for each pixel.
          const bool lsb = image->byte_order == LSBFirst;
          for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const unsigned char*>(image->data) +
                             static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
            for (int x = 0; x < width; ++x, in += 4, ++out)
              *out = lsb ? (static_cast<unsigned long>(in[2]) << 16 | static_cast<unsigned long>(in[1]) << 8 | in[0])
                         : (static_cast<unsigned long>(in[1]) << 16 | static_cast<unsigned long>(in[2]) << 8 | in[3]);
          }
        } else {
          for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) *out++ = XGetPixel(image, x, y) & 0xFFFFFFu;
        }
        captured = true;
      }
      if (image != nullptr) XDestroyImage(image);
    }
    window_went_stale();
    if (!captured) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  XCloseDisplay(d);
  return captured;
}

namespace {

// Waits (at most timeout_ms) for the window of that title to be shown, and
// then does the action on it.
template <typename Action>
bool on_window(const std::string& title, int timeout_ms, Action action) {
  Display* d = open_display();
  if (d == nullptr) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool done = false;
  while (!done && std::chrono::steady_clock::now() < end) {
    const Window w = find_window(d, DefaultRootWindow(d), title);
    XWindowAttributes a{};
    if (w != 0 && XGetWindowAttributes(d, w, &a) != 0 && a.map_state == IsViewable) {
      action(d, w);
      XSync(d, False);
      done = !window_went_stale();
    }
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  XCloseDisplay(d);
  return done;
}

}  // namespace

bool expose_window(const std::string& title, int timeout_ms) {
  return on_window(title, timeout_ms, [](Display* d, Window w) { XClearArea(d, w, 0, 0, 0, 0, True); });
}

bool resize_window(const std::string& title, int width, int height, int timeout_ms) {
  return on_window(title, timeout_ms, [width, height](Display* d, Window w) {
    XResizeWindow(d, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
  });
}

bool resize_window_in_turn(const std::string& title, const std::vector<std::pair<int, int>>& sizes,
                           int timeout_ms, const std::function<void()>& just_before, int apart_ms) {
  return on_window(title, timeout_ms, [&sizes, &just_before, apart_ms](Display* d, Window w) {
    if (just_before) just_before();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      if (i > 0 && apart_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(apart_ms));
      XResizeWindow(d, w, static_cast<unsigned>(sizes[i].first), static_cast<unsigned>(sizes[i].second));
      XFlush(d);
    }
  });
}

bool close_window(const std::string& title, int timeout_ms) {
  return on_window(title, timeout_ms, [](Display* d, Window w) { ask_to_close(d, w); });
}

}  // namespace talvo::test

// Xlib's macros end with this file: the test sources compiled after it in
// one batch use these names themselves.
#undef None
#undef Bool
#undef Status
#undef True
#undef False
