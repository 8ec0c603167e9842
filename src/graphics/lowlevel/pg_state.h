// The run-long values of the low-level graphics, in one object with one
// reset: the workstation table (workstations, transformation, colour table
// and output attributes) and the PostScript driver's page and file. The
// window driver's connection to the display stays with the driver.
#pragma once

#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/workstation_table.h"

namespace talvo {

struct PG_STATE {
  PG_WORKSTATION_TABLE table;
  PG_PS_STATE postscript;
  // The run has no graphics window (turned off, or no display to open it
  // on): drawing on the window is a quiet no-op, so the messages of a closed
  // library and of the window's missing workstation are not written.
  bool windowless = false;
  // What the program does when the user closes the graphics window while it
  // waits on it (see pg_set_close_handler).
  void (*close_handler)() = nullptr;
};

// The one instance for the run.
PG_STATE& pg_state();

// Everything back to program start.
void pg_state_reset();

}  // namespace talvo
