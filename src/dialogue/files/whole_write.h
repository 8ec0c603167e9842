// Writing a block whole at a place of an open file, for the writers that
// place their bytes by offset.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace talvo {

// Writes the count bytes at the offset of the file open on fd, going on
// after a short write; false when a write fails, with errno telling why (a
// write that takes nothing gives ENOSPC).
bool write_whole_at(int fd, const void* bytes, std::size_t count, off_t offset);

}  // namespace talvo
