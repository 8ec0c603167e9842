#include "dialogue/state_resets.h"

#include <vector>

namespace talvo {

namespace {
// Built on first use, so registrations from any file's initialisers find it.
std::vector<state_reset_function>& resets() {
  static std::vector<state_reset_function> list;
  return list;
}
}  // namespace

bool register_state_reset(state_reset_function reset) {
  resets().push_back(reset);
  return true;
}

void reset_subsystem_states() {
  for (state_reset_function reset : resets()) reset();
}

}  // namespace talvo
