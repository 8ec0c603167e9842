// Temporaries that a run could not remove itself (it was killed, or the
// machine stopped) stay beside the files it was writing, each in the
// private folder it was made in (replace_file.h). A later run removes
// those of its own kind in each folder where it makes a temporary, and
// beside the defaults file at start-up, the first time it comes to the
// folder: a folder of the run's user, named as a temporary's folder is
// named, made on this host, whose files it can lock. A run holds a lock on
// each of its temporaries as long as it has it (stopped, too), and the
// system gives a lock up only when its holder lets it go or ends: a file
// that can be locked is no live run's, whatever process namespace that
// run has. Another host's temporaries stay: a network file system may not
// show that host's locks here. Anything else stays too: another name, a
// link, a plain file, another user's folder, a file still locked.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace talvo {

// What the name of a temporary's folder tells of the run that made it.
struct temporary_origin {
  std::string_view host;  // the host's name, in letters, digits and '-'
  std::string_view boot;  // 16 hexadecimal digits of the host's boot
  pid_t pid = -1;         // the process id, in the run's own namespace
};

// The part of a temporary's folder name that names this run's host and
// boot: the host's name (characters other than letters, digits and '-'
// given as '-', at most 63), a dot and 16 hexadecimal digits of the boot's
// identity.
const std::string& temporary_host_and_boot();

// Whether a folder entry is named as a temporary's folder is: ".", the
// file's name, ".", host, ".", boot, ".", the process id, "-", 16
// hexadecimal digits, ".tmp"; origin is then what the name tells.
bool temporary_origin_of(std::string_view entry, temporary_origin& origin);

// The process id in a folder entry named as a temporary's folder, or -1
// when the entry is not named so.
pid_t temporary_owner(std::string_view entry);

// Takes a lock on the open file that a run holds on its temporary for as
// long as it has it (exclusive), or that a sweep asks for before it
// removes a temporary (shared): false when another open of the file holds
// a lock that conflicts (errno EAGAIN), or the file system takes none.
bool lock_temporary(int fd, bool exclusive);

// Removes the temporaries that ended runs left in the folder of path (a
// file's name), once in the run for each folder.
void remove_stale_temporaries_beside(const std::string& path);

}  // namespace talvo
