// The folder of the run's scratch files: an output into a device, a pipe
// or one of the run's own streams is written into a scratch file there
// first, and copied into its place when complete.
#pragma once

#include <string>

namespace talvo {

// The folder, with its delimiter: the one TMPDIR names, else /tmp. A
// TMPDIR that names a folder the run cannot use is not passed over for
// another: the user chose where scratch data go (a private or a larger
// disk), and an output that cannot have its scratch file says why
// (scratch_folder_reason()).
std::string scratch_folder();

// Why no scratch file can be made in the folder ("its scratch file cannot
// be made in TMPDIR: the folder "/x" does not exist"); empty when one can.
std::string scratch_folder_reason();

}  // namespace talvo
