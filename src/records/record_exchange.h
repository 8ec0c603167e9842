// The exchange of the current and memory data with their experiment records,
// which every subsystem that builds its result in the memory may call.
#pragma once

#include <cstdint>

// "EXCHANGE": swaps the current and memory data pointers and, in the same
// call, the current and memory experiment pointers. Nothing is copied.
void TVO_SWAP_POINTERS(int32_t& status);
