/*
 * Keeps the driver's single state record, built on first use and assigned over in place by a
 * reset.
 */
#include "graphics/lowlevel/window/x11_state.h"

#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo {

namespace {
X11State make_initial_state() {
  X11State st;
  // Entries 2 to 255 stay zero, which is black.
  st.window_colours[0] = 0xFFFFFFu;
  st.window_colours[1] = 0x000000u;
  return st;
}
}  // namespace

X11State& x11_state() {
  static X11State state = make_initial_state();
  return state;
}

void x11_state_reset() {
  x11_disconnect();
  x11_state() = make_initial_state();
}

}  // namespace talvo
