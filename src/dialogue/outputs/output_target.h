// Where an output named by the user really goes. A name may be a symbolic
// link (a chain of them, or one whose target is not made yet), a device or
// a pipe, or one of the streams the run was started with (/dev/stdout,
// /proc/self/fd/N): each is written in its own way, and a link itself is
// never written over. A descriptor the run opened itself is refused.
#pragma once

#include <string>

namespace talvo {

struct output_target {
  enum class kind {
    file,        // a regular file, or a name not made yet: replaced whole
    direct,      // a device, pipe, socket or folder: opened by its name
    descriptor,  // a stream the run was started with: written into it
    unusable,    // a chain of links that does not end, a descriptor of
                 // this run that is not one of its streams (run_streams.h),
                 // or a name of blanks alone
  };
  kind what = kind::file;
  // The file the name leads to, every link followed (for a descriptor, the
  // name given).
  std::string path;
  // For a descriptor: its number in this run.
  int descriptor = -1;
};

// Follows the links of name, as the system does when it opens a name,
// but stops at a link that is one of this run's descriptors.
output_target resolve_output_target(const std::string& name);

// A descriptor of its own on the stream of a resolved descriptor target,
// or -1 when that descriptor is closed or not open for writing. The
// console's own buffer is written out first, so that what the program
// printed before stays before the output.
int open_output_descriptor(const output_target& target);

// Opens a direct target (a device, a pipe) by its name for writing with
// the flags (O_WRONLY and the like) without waiting: a named pipe that no
// program is reading is refused at once (-1, errno ENXIO) where a plain
// open would wait for a reader for ever. The descriptor returned writes
// as a plain open's would, waiting for the reader to take each block, so
// the reader gets exactly the bytes a file would hold.
int open_direct_output(const std::string& path, int flags);

}  // namespace talvo
