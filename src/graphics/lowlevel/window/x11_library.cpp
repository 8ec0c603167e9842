/*
 * Fills one table of function pointers by name from four shared libraries, all or nothing: a
 * single failure leaves every pointer null. Both accessors at the end go through the same
 * LoadedOnce type, which is given this loader.
 */
#include "graphics/lowlevel/window/x11_library.h"

#include "dialogue/runtime/shared_library.h"

namespace talvo {

bool x11_library_open(x11_library& table, std::string& message) {
  SharedLibrary xlib("X11", X11_LIBRARY_NAME);
  SharedLibrary xext("Xext", XEXT_LIBRARY_NAME);
  SharedLibrary xft("Xft", XFT_LIBRARY_NAME);
  SharedLibrary fontconfig("fontconfig", FONTCONFIG_LIBRARY_NAME);
// The header's list supplies both the member and the symbol name, so an entry added there is
// declared and looked up with no change here.
#define TALVO_X11_FIND(name) xlib.find(table.name, #name);
  TALVO_X11_ENTRY_POINTS(TALVO_X11_FIND)
#undef TALVO_X11_FIND
#define TALVO_XEXT_FIND(name) xext.find(table.name, #name);
  TALVO_XEXT_ENTRY_POINTS(TALVO_XEXT_FIND)
#undef TALVO_XEXT_FIND
#define TALVO_XFT_FIND(name) xft.find(table.name, #name);
  TALVO_XFT_ENTRY_POINTS(TALVO_XFT_FIND)
#undef TALVO_XFT_FIND
#define TALVO_FONTCONFIG_FIND(name) fontconfig.find(table.name, #name);
  TALVO_FONTCONFIG_ENTRY_POINTS(TALVO_FONTCONFIG_FIND)
#undef TALVO_FONTCONFIG_FIND
  if (xlib.loaded(message) && xext.loaded(message) && xft.loaded(message) && fontconfig.loaded(message))
    return true;
  table = x11_library{};
  return false;
}

namespace {

using LoadedX11 = LoadedOnce<x11_library, x11_library_open>;

}  // namespace

const x11_library* x11_library_or_say() { return LoadedX11::or_say(); }

const x11_library& x11() { return LoadedX11::table(); }

}  // namespace talvo
