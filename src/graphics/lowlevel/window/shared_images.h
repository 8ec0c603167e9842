// Images in memory shared with the X server, where the server offers it and
// runs on this machine: the server reads the pixels in place, so a large
// image is not sent through the connection.
#pragma once

#include <X11/Xlib.h>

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

}  // namespace talvo
