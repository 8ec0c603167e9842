// The program's entry: keeps the command line for the dialogue and runs the
// main program. The exit code is 0 only for a good final status.
#include "dialogue/dialogue_options.h"
#include "dialogue/status.h"
#include "main/interface/main_program.h"

int main(int argc, char** argv) {
  talvo::set_program_arguments(argc, argv);
  return TVO_MAIN() == talvo::STATUS_GOOD ? 0 : 1;
}
