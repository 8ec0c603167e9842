// Why a file named by the user could not be opened for writing, in the
// program's own words, for the message of a failed save: the open itself
// only fails, so the name is examined afterwards the way the open went
// (links followed, the folder the new file is made in, the run's own
// streams).
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// The reason an output by this name (a translated path) cannot be written,
// such as "the folder "data" does not exist"; a general reason when the
// name shows none. A name still beginning with "~" is translated first:
// one whose home folder is not known says so.
std::string unwritable_reason(const std::string& path);

// "WARNING: The <what> "<path>" cannot be written: <reason>".
std::string unwritable_warning(std::string_view what, const std::string& path, std::string_view reason);

// Why a folder could not be reached (reaching) or written into, from the
// system's error: "the folder "data" does not exist", "there is no
// permission to write in the folder "data"".
std::string folder_unusable_reason(int error, const std::string& folder, bool reaching);

// The reason as a line of its own in a warning box: its first letter a
// capital ("It is a folder").
std::string reason_line(std::string reason);

}  // namespace talvo
