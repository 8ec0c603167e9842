// Temporaries that a run could not remove itself (it was killed, or the
// machine stopped) stay beside the files it was writing. A later run
// removes those of its own kind in each folder where it makes a temporary,
// and beside the defaults file at start-up, the first time it comes to the
// folder: a regular file of the run's user, named as a temporary is named
// (replace_file.h), whose process is gone and which was last changed
// before this run began. Anything else stays: another name, a link, a
// folder, another user's file, a file of a run still going (one in another
// process namespace or on another host sharing the folder, whose process
// id means nothing here, changes its temporary while it writes it).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace talvo {

// The process id in a folder entry named as a temporary (".", the file's
// name, ".", the process id, "-", 16 hexadecimal digits, ".tmp"), or -1
// when the entry is not named so.
pid_t temporary_owner(std::string_view entry);

// Removes the temporaries that ended runs left in the folder of path (a
// file's name), once in the run for each folder.
void remove_stale_temporaries_beside(const std::string& path);

}  // namespace talvo
