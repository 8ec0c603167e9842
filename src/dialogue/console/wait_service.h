// What the program keeps serving while it waits for the user or for time to
// pass: the graphics window's connection, so that a window that is covered
// and uncovered (or cleared) is painted again while the program waits for a
// line of standard input or sleeps. The window installs the routine while
// it is open.
#pragma once

#include <cstdint>

namespace talvo {

// Watches descriptor fd during every wait and calls serve before the wait
// and whenever fd has something to read (serve: nullptr, no watch).
void set_wait_service(int fd, void (*serve)());

// Waits until descriptor fd can be read or has ended, serving the watched
// connection meanwhile.
void wait_readable(int fd);

// Waits the given time, serving the watched connection meanwhile.
void wait_milliseconds(int64_t milliseconds);

}  // namespace talvo
