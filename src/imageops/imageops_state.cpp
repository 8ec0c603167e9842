#include "imageops/imageops_state.h"

namespace talvo {

namespace {
imageops_values the_values;
}

imageops_values& imageops_state() { return the_values; }

void imageops_state_reset_for_tests() { the_values = imageops_values{}; }

}  // namespace talvo
