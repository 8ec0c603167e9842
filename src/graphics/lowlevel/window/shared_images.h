// Images in memory shared with the X server, where the server offers it and
// runs on this machine: the server reads the pixels in place, so a large
// image is not sent through the connection.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

namespace talvo {

// An image of w x h pixels in shared memory, or nullptr when shared memory
// cannot be used (the caller then sends an ordinary image). The image lasts
// until the next call asks for another size or the window is destroyed.
XImage* x11_shared_image(int w, int h);

// Puts the shared image into the drawable and waits until the server has
// read it, so that the next image may be written into the same memory.
void x11_put_shared_image(Drawable drawable, GC gc, XImage* image, int left, int top);

// Detaches and frees the shared image; the display must still be open.
void x11_release_shared_image();

// The pixels of a pixmap in shared memory: 32 bits each in the server's
// pixel layout, row after row of `stride` pixels.
struct SharedPixels {
  uint32_t* data = nullptr;
  std::size_t stride = 0;
  int width = 0, height = 0;
};

// A pixmap of w x h pixels for the window whose pixels lie in memory shared
// with the server, so that images are written straight into it; 0 when the
// server does not offer such pixmaps in a 32-bit layout (the caller then
// makes an ordinary pixmap). Only one exists at a time: a new one replaces
// the last.
Pixmap x11_shared_pixmap(int w, int h);

// The pixels of the pixmap when it is the shared one, else nullptr. The
// server may still be drawing into them: synchronise before writing.
const SharedPixels* x11_shared_pixels(Pixmap pixmap);

// Frees the shared pixmap and its memory.
void x11_release_shared_pixmap();

}  // namespace talvo
