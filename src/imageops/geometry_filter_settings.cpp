/*
 * Holds one settings object for the run, built at first use; a reset assigns over it, so
 * references stay valid.
 */
#include "imageops/geometry_filter_settings.h"

namespace talvo {

namespace {

geometry_filter_settings& instance() {
  static geometry_filter_settings settings;
  return settings;
}

}  // namespace

geometry_filter_settings& geometry_filter_state() { return instance(); }

void geometry_filter_state_reset_for_tests() { instance() = geometry_filter_settings{}; }

}  // namespace talvo
