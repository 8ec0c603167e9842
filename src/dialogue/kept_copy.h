// The copy kept of a file that a run read only in part (a defaults file
// damaged part-way, or holding more entries than the database takes), so
// that the part left out survives when the file is next written over.
#pragma once

#include <string>

namespace talvo {

// Keeps the bytes of the open file source, from its start to its end, beside
// path, under the first of the names "<path>.bad", "<path>.bad.1",
// "<path>.bad.2", ... that is free or already holds exactly those bytes. A
// new copy is created exclusively, so that two runs at once never take one
// name, and a name holding other bytes (an earlier copy, a folder, a link)
// is never written over. The reading position of source is left as it was.
// Returns the name of the copy, or "" when none could be kept (nothing is
// then left behind).
std::string keep_copy_beside(int source, const std::string& path);

}  // namespace talvo
