// The check made before a file is opened for reading: an open of a named
// pipe without a writer waits for ever, a folder reads as nothing, and a
// device may give bytes for ever, so only a regular file is read.
#pragma once

#include <string>

namespace talvo {

// True when the name exists and is not a regular file (a folder, a named
// pipe, a device, a socket; a symbolic link counts as what it points to):
// the warning "WARNING: <path> is a folder" or "WARNING: <path> is not a
// regular file" is written and the caller does not open it. A name that
// does not exist, or cannot be examined, is left to the open, which fails
// as it always did.
bool refused_as_not_regular(const std::string& path);

}  // namespace talvo
