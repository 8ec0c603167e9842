// The temporary files this run is writing, kept where a signal handler can
// reach them: when a signal ends the run (SIGINT, SIGTERM, a console whose
// reader went away, a fault), they are removed first, so an interrupted
// write leaves nothing beside the user's files.
#pragma once

namespace talvo {

// Notes a temporary file of this run; the entry to give to
// forget_temporary, or -1 when the path is too long or every entry is in
// use (the file is then removed by its writer only).
int note_temporary(const char* path);
// Forgets a noted temporary once it was renamed or removed.
void forget_temporary(int entry);

// Installs the handlers of the signals that end the run, which remove the
// noted temporaries and then end the run by the signal. A signal the run
// was started to ignore stays ignored, and one handled already keeps its
// handler.
void remove_temporaries_on_signals();

}  // namespace talvo
