#include "graphics/lowlevel/window/shared_images.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstddef>
#include <cstdint>

#include "graphics/lowlevel/window/x11_library.h"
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
  XImage* image = x11().XShmCreateImage(surface.display, surface.visual, static_cast<unsigned>(surface.depth), ZPixmap,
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

// Attaches a segment of the given size; false when the server cannot attach
// it (a server on another machine), which is then not asked again. The
// server may write into a segment that is not read-only.
bool attach_segment(XShmSegmentInfo& segment, X11Surface& surface, std::size_t bytes, bool read_only) {
  segment = XShmSegmentInfo{};
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment.shmid < 0) return false;
  segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(segment.shmid, IPC_RMID, nullptr);
    segment = XShmSegmentInfo{};
    return false;
  }
  segment.readOnly = read_only ? True : False;
  // The server's refusal comes back as an error of the request: the error
  // handler keeps it as the last system error.
  X11State& state = x11_state();
  const int before = state.last_system_error;
  state.last_system_error = 0;
  const bool attached = x11().XShmAttach(surface.display, &segment) && (x11().XSync(surface.display, False), true) &&
                        state.last_system_error == 0;
  state.last_system_error = before;
  // Marked for removal at once: the segment goes when the last user detaches,
  // also when the program ends without detaching.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(segment.shmaddr);
    segment = XShmSegmentInfo{};
    return false;
  }
  return true;
}

void detach_segment(XShmSegmentInfo& segment, Display* display) {
  x11().XShmDetach(display, &segment);
  x11().XSync(display, False);
  shmdt(segment.shmaddr);
  segment = XShmSegmentInfo{};
}

void free_segment(SharedImage& s, Display* display) {
  drop_image(s);
  if (s.capacity == 0) return;
  detach_segment(s.segment, display);
  s.capacity = 0;
}

// The drawing surface in shared memory: a pixmap whose pixels the program
// writes in place.
struct SharedSurface {
  bool tried = false;
  bool available = false;  // the server offers pixmaps in shared memory
  XShmSegmentInfo segment{};
  Pixmap pixmap = 0;
  SharedPixels pixels{};
};

SharedSurface& shared_surface() {
  static SharedSurface s;
  return s;
}

// Whether the server keeps pixmaps in shared memory in the layout the
// program writes: 32 bits a pixel in the machine's own byte order.
bool shared_pixmaps_offered(X11Surface& surface) {
  int major = 0, minor = 0;
  Bool pixmaps = False;
  if (!x11().XShmQueryVersion(surface.display, &major, &minor, &pixmaps) || !pixmaps) return false;
  if (x11().XShmPixmapFormat(surface.display) != ZPixmap) return false;
  int count = 0;
  XPixmapFormatValues* formats = x11().XListPixmapFormats(surface.display, &count);
  bool bits32 = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == surface.depth) bits32 = formats[i].bits_per_pixel == 32;
  if (formats) x11().XFree(formats);
  const uint16_t probe = 1;
  const bool little_endian = *reinterpret_cast<const uint8_t*>(&probe) == 1;
  return bits32 && ImageByteOrder(surface.display) == (little_endian ? LSBFirst : MSBFirst);
}

}  // namespace

XImage* x11_shared_image(int w, int h) {
  X11Surface& surface = x11_surface();
  SharedImage& s = shared();
  if (!surface.display || w < 1 || h < 1) return nullptr;
  if (!s.tried) {
    s.tried = true;
    s.available = x11().XShmQueryExtension(surface.display) != False;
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
  if (!attach_segment(s.segment, surface, bytes, true)) {
    s.available = false;
    return nullptr;
  }
  s.capacity = bytes;
  s.image = image_over_segment(s, surface, w, h);
  if (!s.image) {
    free_segment(s, surface.display);
    s.available = false;
  }
  return s.image;
}

void x11_put_shared_image(Drawable drawable, GC gc, XImage* image, int left, int top) {
  X11Surface& surface = x11_surface();
  x11().XShmPutImage(surface.display, drawable, gc, image, 0, 0, left, top, static_cast<unsigned>(image->width),
               static_cast<unsigned>(image->height), False);
  x11().XSync(surface.display, False);
}

void x11_release_shared_image() {
  X11Surface& surface = x11_surface();
  SharedImage& s = shared();
  if (surface.display) free_segment(s, surface.display);
  s = SharedImage{};
}

Pixmap x11_shared_pixmap(int w, int h) {
  X11Surface& surface = x11_surface();
  SharedSurface& s = shared_surface();
  x11_release_shared_pixmap();
  if (!surface.display || !surface.window || w < 1 || h < 1) return 0;
  if (!s.tried) {
    s.tried = true;
    s.available = shared_pixmaps_offered(surface);
  }
  if (!s.available) return 0;
  const std::size_t line = static_cast<std::size_t>(w) * 4u;
  if (!attach_segment(s.segment, surface, line * static_cast<std::size_t>(h), false)) {
    s.available = false;
    return 0;
  }
  s.pixmap = x11().XShmCreatePixmap(surface.display, surface.window, s.segment.shmaddr, &s.segment,
                              static_cast<unsigned>(w), static_cast<unsigned>(h), static_cast<unsigned>(surface.depth));
  if (!s.pixmap) {
    detach_segment(s.segment, surface.display);
    s.available = false;
    return 0;
  }
  s.pixels = SharedPixels{reinterpret_cast<uint32_t*>(s.segment.shmaddr), line / 4u, w, h};
  return s.pixmap;
}

const SharedPixels* x11_shared_pixels(Pixmap pixmap) {
  const SharedSurface& s = shared_surface();
  return pixmap != 0 && pixmap == s.pixmap ? &s.pixels : nullptr;
}

void x11_release_shared_pixmap() {
  X11Surface& surface = x11_surface();
  SharedSurface& s = shared_surface();
  if (!s.pixmap) return;
  if (surface.display) {
    x11().XFreePixmap(surface.display, s.pixmap);
    detach_segment(s.segment, surface.display);
  }
  s.pixmap = 0;
  s.segment = XShmSegmentInfo{};
  s.pixels = SharedPixels{};
}

}  // namespace talvo
