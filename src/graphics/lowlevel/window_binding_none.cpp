/*
 * Supplies a driver record whose entries are all null, so callers test first.
 */
#include "graphics/lowlevel/window_driver.h"

namespace talvo {

PG_X11_DRIVER pg_x11_of_build() { return PG_X11_DRIVER{}; }

PG_X11_DRIVER& pg_x11() {
  static PG_X11_DRIVER driver = pg_x11_of_build();
  return driver;
}

}  // namespace talvo
