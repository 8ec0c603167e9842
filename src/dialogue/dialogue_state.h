// The run-long values of the user dialogue, in one object with one reset:
// the dialogue block, the internal database, the pager's search, the
// command-line arguments, the operating-system code and whether the status
// has been reset once. The files open on the dialogue's units and the
// standard-input reader are the dialogue's channels and stay outside; the
// reset closes the units.
#pragma once

#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/platform.h"

namespace talvo {

// A database entry: the name without trailing blanks and with no blank
// inside, and the value in its stored length.
struct DATABASE_ENTRY {
  std::string name;
  std::string value;
};

// A setting of the run that the database could not store, and why.
struct DATABASE_REFUSAL {
  std::string name;
  std::string reason;
};

struct DIALOGUE_STATE {
  IO_STATE io;
  // The first status reset of the run also sets up the dialogue block.
  bool first_status_reset = true;
  // The database in storing order, and the characters it takes in the store
  // (name, one blank, value each).
  std::vector<DATABASE_ENTRY> database;
  int database_characters = 0;
  // Defaults files read in part whose copy could not be kept: they are not
  // written over.
  std::vector<std::string> defaults_not_kept;
  // Settings of the run that could not be stored, named when the database
  // is saved.
  std::vector<DATABASE_REFUSAL> database_refusals;
  // Why the last save of the database failed, for the interfaces that
  // show the failure in a box of their own; empty after a save that wrote.
  std::string database_save_failure;
  // The last text file to be written whole that could not be opened, for
  // the interfaces that show the failure in a box of their own.
  std::string unopened_text_output;
  std::string unopened_text_output_reason;
  // The last text file that did not reach the disk whole, and why, for the
  // same boxes.
  std::string failed_text_output;
  std::string failed_text_output_reason;
  bool pager_case_sensitive = false;
  std::string pager_last_search;
  // The command-line arguments exactly as the program's entry received them.
  std::vector<std::string> arguments;
  // The operating-system code of the build, changed only by tests.
  int os_code = OS_CODE_LINUX;
};

// The one instance for the run.
DIALOGUE_STATE& dialogue_state();

// Everything back to program start, with the dialogue's units closed.
void dialogue_state_reset();

}  // namespace talvo
