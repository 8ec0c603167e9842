// The working data that the main program owns for the whole run: the two
// data records with their experiment records, the record pointers through
// which everything reaches them, the results vectors, the current file name,
// the input options and the start-up settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/records.h"
#include "dialogue/experiment_record.h"
#include "records/input_options.h"
#include "records/results_vectors.h"

namespace talvo {

// The current data, the memory data and their experiment records. Only
// TVO_SWAP_POINTERS changes them after start-up, always both pairs together;
// code that keeps a record across a call that may swap reads the pointer
// afresh.
struct RECORD_POINTERS {
  IMAGE_RECORD* current_data = nullptr;
  IMAGE_RECORD* memory_data = nullptr;
  EXPERIMENT_RECORD* current_experiment = nullptr;
  EXPERIMENT_RECORD* memory_experiment = nullptr;
};

// Settings of the run settled from the command line and the start-up
// questions.
struct startup_settings {
  int32_t x_dimension = 2048;
  int32_t y_dimension = 2048;
  bool variances = false;             // create variance arrays
  bool graphics_on = true;            // the graphics window is open
  bool graphical_interface = true;
  bool shared_memory = false;
  int32_t memory_id = 0;              // set only with the shared-memory flag
  bool menus_without_window = false;
};

inline constexpr std::string_view VERSION_TEXT = "V18.002";
inline constexpr std::string_view NO_DATA_FILE_NAME = "no_data.dat";
inline constexpr std::size_t CURRENT_FILE_NAME_LENGTH = 512;

struct program_state {
  program_state() { reset(); }
  program_state(const program_state&) = delete;
  program_state& operator=(const program_state&) = delete;

  // Everything back to program start: records empty, pointers at their
  // first assignment.
  void reset();

  IMAGE_RECORD data_records[2];
  EXPERIMENT_RECORD experiment_records[2];
  RECORD_POINTERS pointers;
  RESULTS_VECTORS_RECORD results;
  std::string current_file_name;
  bool create_memory = true;
  INPUT_OPTIONS_BLOCK input_options;
  bool log_open = false;              // the main log-open flag
  startup_settings settings;
  int32_t internal_memories = 0;      // internal data memories in use
  // The start-up is over: the experiment has been read from the defaults
  // and the arrays made. A run ended before leaves both alone, so that the
  // stored experiment is not replaced by an empty one.
  bool started = false;
};

// The one instance for the run.
program_state& main_state();

// Shorthand for main_state().pointers.
RECORD_POINTERS& record_pointers();

// For tests: the state back to program start.
void main_state_reset_for_tests();

}  // namespace talvo
