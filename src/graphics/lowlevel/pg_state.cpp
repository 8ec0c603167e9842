/*
 * Builds the state at first use, whatever the order of static initialisation, and registers its
 * reset.
 */
#include "graphics/lowlevel/pg_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

PG_STATE& pg_state() {
  static PG_STATE state;
  return state;
}

void pg_state_reset() { pg_state() = PG_STATE{}; }

namespace {
[[maybe_unused]] const bool g_registered = register_state_reset(pg_state_reset);
}  // namespace

}  // namespace talvo
