// The graphical reciprocal-space mapping interface: it keeps one map of
// reciprocal space for the whole run, enters the orientation matrix,
// defines the mapped volume, maps image series into it, copies sections
// into the current data and writes the volume to a file.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "records/input_options.h"
#include "series/rmap/rmap_state.h"

namespace talvo {

// Reads the experiment geometry from a CIF or CBF file that the user
// chooses (the program's own routine, handed in by the top menu).
using rmap_experiment_input = void (*)(const INPUT_OPTIONS_BLOCK& options, EXPERIMENT_RECORD& experiment,
                                       int32_t& status);

struct reciprocal_interface_state {
  reciprocal_interface_state();
  // The map, its arrays once allocated, and the volume definition.
  TVO_RMAP_STATE map;
  // The last answer to "USE CIF/CBF TO INPUT EXPERIMENTAL DETAILS".
  bool use_cif = true;
  std::string print_type;
  rmap_experiment_input input_experiment = nullptr;
};

reciprocal_interface_state& reciprocal_interface();
void reciprocal_interface_state_reset_for_tests();

// Allocates the map and its normalisation array for the state's dimensions,
// zero-filled. The element count is formed in 64 bits and refused when the
// two arrays would not fit in the machine's memory; on any failure nothing
// is held and false is returned.
bool allocate_rmap_arrays(TVO_RMAP_STATE& map);

// Releases both arrays; the map is then not allocated.
void release_rmap_arrays(TVO_RMAP_STATE& map);

}  // namespace talvo

// The interface, entered from the top menu; file_name is the current file
// name, which "INPUT" updates. Returns on "EXIT" or when a command fails.
void TVO_GUI_RECIPROCAL(talvo::INPUT_OPTIONS_BLOCK& options, std::string& file_name, int32_t& status);
