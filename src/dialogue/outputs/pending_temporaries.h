// The temporary files this run is writing, kept where a signal handler can
// reach them: when a signal ends the run (SIGINT, SIGTERM, a console whose
// reader went away, a fault), they are removed first, with the private
// folder each one stands in (replace_file.h), so an interrupted write
// leaves nothing beside the user's files.
#pragma once

namespace talvo {

// Notes a temporary's private folder, named folder_name in the open
// folder parent, before the folder is made; the entry to give to the
// calls below, or -1 when the name is too long or every entry is in use
// (the temporary is then removed by its writer only).
int note_temporary(int parent, const char* folder_name);
// Notes the open private folder of the entry and the name of the file
// made in it.
void note_temporary_file(int entry, int folder, const char* file_name);
// Forgets a noted temporary once it was renamed or removed.
void forget_temporary(int entry);

// Installs the handlers of the signals that end the run, which remove the
// noted temporaries and then end the run by the signal. A signal the run
// was started to ignore stays ignored, and one handled already keeps its
// handler.
void remove_temporaries_on_signals();

}  // namespace talvo
