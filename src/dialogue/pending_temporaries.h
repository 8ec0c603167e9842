// The temporary files this run is writing, kept where a signal handler can
// reach them: when SIGINT, SIGTERM or SIGHUP ends the run, they are removed
// first, so an interrupted write leaves nothing beside the user's files.
#pragma once

namespace talvo {

// Notes a temporary file of this run; the entry to give to
// forget_temporary, or -1 when the path is too long or every entry is in
// use (the file is then removed by its writer only).
int note_temporary(const char* path);
// Forgets a noted temporary once it was renamed or removed.
void forget_temporary(int entry);

// Installs the handlers of SIGINT, SIGTERM and SIGHUP that remove the
// noted temporaries and then end the run by the signal. A signal the run
// was started to ignore stays ignored.
void remove_temporaries_on_signals();

}  // namespace talvo
