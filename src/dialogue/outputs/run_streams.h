// The streams the run was started with. The descriptors open when the
// program starts (standard input, output and error, and any others it was
// given) are the only ones an output named /dev/stdout, /dev/fd/N or
// /proc/self/fd/N may write into; a descriptor the run opened itself (a
// file being read, a log, the connection to the display) is not a place for
// the user's output.
#pragma once

namespace talvo {

// At program start, before anything opens a file: notes the descriptors
// open now as the run's streams, then gives each of standard input, output
// and error that is closed a descriptor on /dev/null. A file opened later
// thus never takes their number, where console text would go into it or
// commands be read from it; what the console cannot write is lost to the
// console only.
void keep_run_streams();

// Notes the descriptors open now as the run's streams (tests give the run a
// stream this way).
void note_run_streams();

// Whether the descriptor was open when the run's streams were noted; before
// they are noted, the three standard ones are.
bool run_stream(int descriptor);

}  // namespace talvo
