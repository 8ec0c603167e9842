// The subsystems' state objects, each with one reset that puts its values
// back to program start. A state object's file registers its reset here when
// the program starts, so that tests can put every subsystem linked into them
// back to program start at once.
#pragma once

namespace talvo {

using state_reset_function = void (*)();

// Adds a reset to the list; gives true so that a file can register from the
// initialiser of a constant.
bool register_state_reset(state_reset_function reset);

// Runs every registered reset, in the order of registration.
void reset_subsystem_states();

}  // namespace talvo
