// The program's entry: notes the streams the run was started with before
// anything opens a file, makes the signals that end a run remove its
// temporary files first, binds the macro language to the dialogue's input
// and the graphics system's services to their callers, keeps the command
// line for the dialogue, and runs the main program. The exit code is 0 only
// for a good final status.
#include "dialogue/dialogue_options.h"
#include "dialogue/outputs/pending_temporaries.h"
#include "dialogue/outputs/run_streams.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "macro/input_source_binding.h"
#include "main/interface/main_program.h"

int main(int argc, char** argv) {
  talvo::keep_run_streams();
  talvo::remove_temporaries_on_signals();
  talvo::install_macro_input_source();
  talvo::install_graphics_services();
  talvo::set_program_arguments(argc, argv);
  return TVO_MAIN() == talvo::STATUS_GOOD ? 0 : 1;
}
