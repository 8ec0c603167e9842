/*
 * Holds the one shared set of kept answers; a reset assigns over it, so references stay valid.
 */
#include "imageops/imageops_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

namespace {

imageops_values& instance() {
  static imageops_values values;
  return values;
}

}  // namespace

imageops_values& imageops_state() { return instance(); }

void imageops_state_reset_for_tests() { instance() = imageops_values{}; }

namespace {
// Registered during static initialisation; instance() builds its object on demand, so
// initialisation order does not matter to it.
[[maybe_unused]] const bool g_registered = register_state_reset(imageops_state_reset_for_tests);
}  // namespace

}  // namespace talvo
