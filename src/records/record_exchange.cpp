/*
 * Exchanges the current and memory roles through pointers alone, so an image and its experiment
 * record change places together.
 */
#include "records/record_exchange.h"

#include <utility>

#include "dialogue/status.h"
#include "records/main_state.h"

void TVO_SWAP_POINTERS(int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, "Subroutine TVO_SWAP_POINTERSV0.1")) return;
  RECORD_POINTERS& p = record_pointers();
  std::swap(p.current_data, p.memory_data);
  std::swap(p.current_experiment, p.memory_experiment);
}
