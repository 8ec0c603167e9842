// The copy kept of a file that a run read only in part (a defaults file
// damaged part-way, or holding more entries than the database takes), so
// that the part left out survives when the file is next written over.
#pragma once

#include <string>

namespace talvo {

// Keeps the bytes of the open file source, from its start to its end, beside
// path, under the first of the names "<path>.bad", "<path>.bad.1",
// "<path>.bad.2", ... that is free or already holds exactly those bytes. The
// copy is made whole under a temporary name and only then given its name,
// never over one that exists, so that two runs at once never take one name,
// a name holding other bytes (an earlier copy, a folder, a link) is never
// written over, and a run ended part-way leaves no part of a copy under a
// kept name. The copy has the owner and group of the file where the run may
// give them, and the file's permissions. The reading position of source is
// left as it was. Returns the name of the copy, or "" when none could be
// kept (nothing is then left behind).
std::string keep_copy_beside(int source, const std::string& path);

}  // namespace talvo
