#include "main/interface/interface_state.h"

namespace talvo {

namespace {
interface_state_block g_state;
}  // namespace

interface_state_block& interface_state() { return g_state; }

void interface_state_reset_for_tests() { g_state = interface_state_block{}; }

}  // namespace talvo
