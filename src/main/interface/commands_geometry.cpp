// The keyboard commands of the calculator, the experiment geometry and its
// refinement from powder rings.
#include "calibration/calibrant/calibrant_command.h"
#include "calibration/calibrant/tilt_command.h"
#include "main/interface/calculator.h"
#include "main/interface/command_actions.h"
#include "calibration/calibrant/geometry_command.h"
#include "main/interface/geometry_file.h"
#include "records/main_state.h"

namespace talvo::command {

void calculator(command_context&, int32_t& status) { TVO_CALCULATOR(status); }

void geometry(command_context&, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  TVO_GEOMETRY(false, *p.current_data, *p.current_experiment, status);
}

void load_geometry(command_context&, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  TVO_LOADGEOMETRY(*p.current_data, *p.current_experiment, status);
}

void save_geometry(command_context&, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  TVO_SAVEGEOMETRY(*p.current_data, *p.current_experiment, status);
}

void calibrant(command_context&, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  TVO_CALIBRANT(*p.current_data, *p.current_experiment, status);
}

// The tilt refinement in its terminal dialogue, as the keyboard interface
// asks everything else.
void tilt(command_context&, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  TVO_TILTCENTRE(false, *p.current_data, *p.current_experiment, status);
}

}  // namespace talvo::command
