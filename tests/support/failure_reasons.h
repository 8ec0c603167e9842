// The program's words for why an output that had opened could not be
// finished, as the tests of failed outputs expect them.
#pragma once

#include <string>

namespace talvo::test {

// A full disk or file system, a quota or a file size limit.
inline const std::string kNotWrittenWhole =
    "it could not be written whole (the disk or the quota is full, or a file size limit was reached)";

// An immutable or append-only file, or one in a folder that lets only its
// owner replace it.
inline const std::string kNotReplaceable =
    "the system does not let it be replaced (it is immutable or append-only, or the folder lets only the owner "
    "replace it)";

}  // namespace talvo::test
