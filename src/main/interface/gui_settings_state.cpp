/*
 * Holds the interfaces' kept settings in one static block, made on first use, and registers a
 * reset to its defaults.
 */
#include "main/interface/gui_settings_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

gui_settings_state_block& gui_settings_state() {
  static gui_settings_state_block state;
  return state;
}

namespace {
void reset() { gui_settings_state() = gui_settings_state_block{}; }
[[maybe_unused]] const bool g_registered = register_state_reset(reset);
}  // namespace

}  // namespace talvo
