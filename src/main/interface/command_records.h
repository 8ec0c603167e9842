// The records that the keyboard commands work on: the current and memory
// data and their experiments, reached through the record pointers.
#pragma once

#include "records/main_state.h"

namespace talvo::command {

inline IMAGE_RECORD& cur() { return *record_pointers().current_data; }
inline IMAGE_RECORD& mem() { return *record_pointers().memory_data; }
inline EXPERIMENT_RECORD& cur_exp() { return *record_pointers().current_experiment; }
inline EXPERIMENT_RECORD& mem_exp() { return *record_pointers().memory_experiment; }

}  // namespace talvo::command
