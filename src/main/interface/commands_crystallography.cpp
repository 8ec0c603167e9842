// The keyboard commands of the crystallography calculators.
#include "main/interface/command_actions.h"
#include "records/main_state.h"
#include "series/crystallography/cell_commands.h"
#include "series/crystallography/difpattern_command.h"

namespace talvo::command {

// These adapters ignore the dispatcher's context and hand the status straight to the calculators;
// only the diffraction pattern also needs the global record pointers, for the current experiment
// and data.
void unit_cell_parameters(command_context&, int32_t& status) { TVO_RECIPROCAL(status); }
void braggs_equation(command_context&, int32_t& status) { TVO_BRAGG(status); }

void diffraction_pattern(command_context&, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  TVO_DIFPATTERN(*p.current_experiment, *p.current_data, status);
}

}  // namespace talvo::command
