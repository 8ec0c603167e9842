// The X libraries of the graphics window, loaded when the program first
// opens a display rather than when it starts: Xlib, its shared-memory
// extension, Xft and fontconfig bring some fifteen libraries of their own
// (FreeType, PNG, the X protocol libraries), which would cost every run
// their loading although most runs never open a window.
//
// The X headers still give the types and the functions' signatures; every
// call goes through the table below, under the function's own name:
// x11().XFlush(display). Xlib's macros that read the display's structure
// (DefaultScreen, ConnectionNumber, XDestroyImage, ...) need no entry.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xft/Xft.h>
#include <X11/extensions/XShm.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace talvo {

// The shared objects loaded, by their Debian names.
inline constexpr const char* X11_LIBRARY_NAME = "libX11.so.6";
inline constexpr const char* XEXT_LIBRARY_NAME = "libXext.so.6";
inline constexpr const char* XFT_LIBRARY_NAME = "libXft.so.2";
inline constexpr const char* FONTCONFIG_LIBRARY_NAME = "libfontconfig.so.1";

// The entry points the window driver calls, library by library.
#define TALVO_X11_ENTRY_POINTS(X) \
  X(XAllocClassHint) X(XAllocSizeHints) X(XBell) X(XChangeKeyboardControl) X(XChangeProperty) \
  X(XClearArea) X(XCheckTypedWindowEvent) X(XCloseDisplay) X(XCopyArea) X(XCreateColormap) \
  X(XCreateFontCursor) X(XCreateGC) X(XCreateImage) X(XCreatePixmap) X(XCreateWindow) \
  X(XDestroyWindow) X(XDrawArc) X(XDrawLines) X(XDrawPoint) X(XDrawRectangle) X(XDrawSegments) \
  X(XFillPolygon) X(XFillRectangle) X(XFlush) X(XFree) X(XFreeColormap) X(XFreeCursor) X(XFreeGC) \
  X(XFreePixmap) X(XGetImage) X(XGetWindowAttributes) X(XInternAtom) X(XListPixmapFormats) \
  X(XLookupString) X(XMapRaised) X(XMatchVisualInfo) X(XNextEvent) X(XOpenDisplay) X(XPending) \
  X(XPutBackEvent) X(XPutImage) X(XSetClassHint) X(XSetClipMask) X(XSetClipRectangles) X(XSetDashes) \
  X(XSetErrorHandler) X(XSetFillRule) X(XSetForeground) X(XSetIOErrorHandler) X(XSetLineAttributes) \
  X(XSetWMNormalHints) X(XSetWMProtocols) X(XStoreName) X(XSync) X(XTranslateCoordinates)

#define TALVO_XEXT_ENTRY_POINTS(X) \
  X(XShmAttach) X(XShmCreateImage) X(XShmCreatePixmap) X(XShmDetach) X(XShmPixmapFormat) \
  X(XShmPutImage) X(XShmQueryExtension) X(XShmQueryVersion)

#define TALVO_XFT_ENTRY_POINTS(X) \
  X(XftColorAllocValue) X(XftColorFree) X(XftDrawCreate) X(XftDrawDestroy) X(XftDrawSetClip) \
  X(XftDrawSetClipRectangles) X(XftDrawString8) X(XftFontClose) X(XftFontOpen) X(XftTextExtents8)

#define TALVO_FONTCONFIG_ENTRY_POINTS(X) \
  X(FcFini) X(FcMatrixRotate)

struct x11_library {
#define TALVO_X11_POINTER(name) decltype(&::name) name = nullptr;
  TALVO_X11_ENTRY_POINTS(TALVO_X11_POINTER)
  TALVO_XEXT_ENTRY_POINTS(TALVO_X11_POINTER)
  TALVO_XFT_ENTRY_POINTS(TALVO_X11_POINTER)
  TALVO_FONTCONFIG_ENTRY_POINTS(TALVO_X11_POINTER)
#undef TALVO_X11_POINTER
};

// Loads the four libraries and fills the table; false, with the message
// that says why, when one cannot be loaded or lacks an entry point.
bool x11_library_open(x11_library& table, std::string& message);

// The libraries loaded by the first call of the run; nullptr, after the
// message is written on the console, when they cannot be loaded (the
// program then has no display, as when none can be opened).
const x11_library* x11_library_or_say();

// The loaded table, for the calls made once a display is open.
const x11_library& x11();

}  // namespace talvo
