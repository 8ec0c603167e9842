// Why an output that had opened could not be finished: a write, a close or
// the rename that puts the new file in place failed. The reason comes from
// the error of that step itself, in the words the open failures use
// (unwritable_reason.h), so that every failed output names its file and
// the true cause.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// The words of the defaults and other files written whole that met a full
// disk, a quota or a file size limit.
inline constexpr std::string_view kNotWrittenWhole =
    "it could not be written whole (the disk or the quota is full, or a file size limit was reached)";

// Causes of the program's own, beyond the system's errors, that a failed
// replacement gives in errno: another program removed the temporary from
// its private folder before it could take the file's place (the file
// stays as it was, or, where there was none, none is made), and a file of
// another user in a folder with the sticky bit, which only its owner may
// replace.
inline constexpr int kTemporaryTaken = 0x10001;
inline constexpr int kTemporaryTakenNoFile = 0x10002;
inline constexpr int kOwnersOnlyFolder = 0x10003;

// The reason for the system's error of a failed write, close or rename,
// such as kNotWrittenWhole for a full disk.
std::string write_failure_reason(int error);

// Where the name is one of this run's descriptors (/dev/fd/N,
// /proc/self/fd/N) that cannot take an output, the reason: one the run
// does not have, or one it opened for itself; empty for any other name.
std::string descriptor_name_reason(const std::string& path);

}  // namespace talvo
