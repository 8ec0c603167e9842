/*
 * Holds the run's attribute store, built on first use, and registers its reset.
 */
#include "graphics/system/attributes/attribute_store.h"

#include <algorithm>

#include "dialogue/state_resets.h"

namespace talvo {

GS_ATTRIBUTE_STORE& gs_store() {
  static GS_ATTRIBUTE_STORE store;
  return store;
}

void gs_store_reset_for_tests() { gs_store() = GS_ATTRIBUTE_STORE{}; }

namespace {
// Exists for its initialiser, which registers the reset during static initialisation without
// building the store.
[[maybe_unused]] const bool g_registered = register_state_reset(gs_store_reset_for_tests);
}  // namespace

std::string gs_store_text(std::string_view text) {
  return std::string(text.substr(0, std::min(text.size(), GS_TEXT_LENGTH)));
}

}  // namespace talvo
