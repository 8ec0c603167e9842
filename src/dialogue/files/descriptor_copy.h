// Copying a whole file between open descriptors, for the writers that keep
// or pass on a file as it stands.
#pragma once

namespace talvo {

// Writes every byte of the file open on `from`, from its start whatever its
// position, to `to` at that descriptor's present position; false on a read
// or write error (what was written before it stays written).
bool copy_whole_file(int from, int to);

}  // namespace talvo
