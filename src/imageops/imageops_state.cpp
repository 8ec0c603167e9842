#include "imageops/imageops_state.h"

namespace talvo {

namespace {

imageops_values& instance() {
  static imageops_values values;
  return values;
}

}  // namespace

imageops_values& imageops_state() { return instance(); }

void imageops_state_reset_for_tests() { instance() = imageops_values{}; }

}  // namespace talvo
