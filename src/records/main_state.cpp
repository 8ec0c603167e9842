/*
 * Creates the program's one working state on first use and returns it to its starting values;
 * construction and the test reset share the same reset method.
 */
#include "records/main_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

void program_state::reset() {
  for (auto& r : data_records) r = IMAGE_RECORD{};
  for (auto& e : experiment_records) e = EXPERIMENT_RECORD{};
  // The pointers lead into this object's own arrays, so a reset also undoes earlier swaps: element
  // 0 is current again, element 1 the memory.
  pointers = RECORD_POINTERS{&data_records[0], &data_records[1], &experiment_records[0], &experiment_records[1]};
  results = RESULTS_VECTORS_RECORD{};
  current_file_name = std::string(NO_DATA_FILE_NAME);
  create_memory = true;
  input_options = INPUT_OPTIONS_BLOCK{};
  log_open = false;
  settings = startup_settings{};
  internal_memories = 0;
  started = false;
}

program_state& main_state() {
  static program_state state;
  return state;
}

RECORD_POINTERS& record_pointers() { return main_state().pointers; }

void main_state_reset_for_tests() { main_state().reset(); }

namespace {
[[maybe_unused]] const bool g_registered = register_state_reset(main_state_reset_for_tests);
}  // namespace

}  // namespace talvo
