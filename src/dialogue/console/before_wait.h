// What must happen before the program waits: for the user (a line of
// standard input, a key, a click in the window) or for time to pass (a
// pause). Output that is buffered, the console's lines and drawing not yet
// sent to the window's server, is sent here, so that the user sees
// everything the program did before it waits.
#pragma once

namespace talvo {

// The routine to call before each wait (nullptr: none). One is kept; the
// graphics window installs its own while it is open.
void set_before_wait(void (*routine)());

// Flushes standard output, puts the renames of the files replaced since
// the last wait on the disk, then calls the installed routine, if any.
void before_wait();

}  // namespace talvo
