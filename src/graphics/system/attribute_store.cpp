/*
 * Holds the attribute store as a function-local static, built on the first call, and cuts texts to
 * its length.
 */
#include "graphics/system/attribute_store.h"

#include <algorithm>

namespace talvo {

GS_ATTRIBUTE_STORE& gs_store() {
  static GS_ATTRIBUTE_STORE store;
  return store;
}

void gs_store_reset_for_tests() { gs_store() = GS_ATTRIBUTE_STORE{}; }

std::string gs_store_text(std::string_view text) {
  return std::string(text.substr(0, std::min(text.size(), GS_TEXT_LENGTH)));
}

}  // namespace talvo
