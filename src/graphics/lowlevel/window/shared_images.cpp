#include "graphics/lowlevel/window/shared_images.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstddef>

#include "graphics/lowlevel/window/x11_state.h"
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo {

namespace {

struct SharedImage {
  bool tried = false;      // whether the server was asked for shared memory
  bool available = false;  // the server offers it
  XShmSegmentInfo segment{};
  std::size_t capacity = 0;  // bytes of the attached segment
  XImage* image = nullptr;   // the image of the last size asked for
};

// An image header of w x h pixels over the attached segment; nullptr when
// the pixels would not fit it.
XImage* image_over_segment(SharedImage& s, X11Surface& surface, int w, int h) {
  XImage* image = XShmCreateImage(surface.display, surface.visual, static_cast<unsigned>(surface.depth), ZPixmap,
                                  nullptr, &s.segment, static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (!image) return nullptr;
  if (static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(h) > s.capacity) {
    XDestroyImage(image);
    return nullptr;
  }
  image->data = s.segment.shmaddr;
  return image;
}

void drop_image(SharedImage& s) {
  if (!s.image) return;
  s.image->data = nullptr;  // the memory is the segment's, not the image's
  XDestroyImage(s.image);
  s.image = nullptr;
}

SharedImage& shared() {
  static SharedImage s;
  return s;
}

void free_segment(SharedImage& s, Display* display) {
  drop_image(s);
  if (s.capacity == 0) return;
  XShmDetach(display, &s.segment);
  XSync(display, False);
  shmdt(s.segment.shmaddr);
  s.segment = XShmSegmentInfo{};
  s.capacity = 0;
}

// Attaches a segment of the given size; false when the server cannot attach
// it (a server on another machine), which is then not asked again.
bool attach_segment(SharedImage& s, X11Surface& surface, std::size_t bytes) {
  s.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (s.segment.shmid < 0) return false;
  s.segment.shmaddr = static_cast<char*>(shmat(s.segment.shmid, nullptr, 0));
  if (s.segment.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    s.segment = XShmSegmentInfo{};
    return false;
  }
  s.segment.readOnly = True;
  // The server's refusal comes back as an error of the request: the error
  // handler keeps it as the last system error.
  X11State& state = x11_state();
  const int before = state.last_system_error;
  state.last_system_error = 0;
  const bool attached = XShmAttach(surface.display, &s.segment) && (XSync(surface.display, False), true) &&
                        state.last_system_error == 0;
  state.last_system_error = before;
  // Marked for removal at once: the segment goes when the last user detaches,
  // also when the program ends without detaching.
  shmctl(s.segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(s.segment.shmaddr);
    s.segment = XShmSegmentInfo{};
    return false;
  }
  s.capacity = bytes;
  return true;
}

}  // namespace

XImage* x11_shared_image(int w, int h) {
  X11Surface& surface = x11_surface();
  SharedImage& s = shared();
  if (!surface.display || w < 1 || h < 1) return nullptr;
  if (!s.tried) {
    s.tried = true;
    s.available = XShmQueryExtension(surface.display) != False;
  }
  if (!s.available) return nullptr;
  if (s.image && s.image->width == w && s.image->height == h) return s.image;
  drop_image(s);
  // The segment is kept as large as the largest image so far: an image and
  // its colour bar, drawn in turn, share it.
  s.image = image_over_segment(s, surface, w, h);
  if (s.image) return s.image;
  free_segment(s, surface.display);
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
  if (!attach_segment(s, surface, bytes)) {
    s.available = false;
    return nullptr;
  }
  s.image = image_over_segment(s, surface, w, h);
  if (!s.image) {
    free_segment(s, surface.display);
    s.available = false;
  }
  return s.image;
}

void x11_put_shared_image(Drawable drawable, GC gc, XImage* image, int left, int top) {
  X11Surface& surface = x11_surface();
  XShmPutImage(surface.display, drawable, gc, image, 0, 0, left, top, static_cast<unsigned>(image->width),
               static_cast<unsigned>(image->height), False);
  XSync(surface.display, False);
}

void x11_release_shared_image() {
  X11Surface& surface = x11_surface();
  SharedImage& s = shared();
  if (surface.display) free_segment(s, surface.display);
  s = SharedImage{};
}

}  // namespace talvo
