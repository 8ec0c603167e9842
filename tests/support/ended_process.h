// The id of a process that has ended, for tests of what a run does with the
// files of a run that is gone.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo::test {

// Starts a child that ends at once and waits for it: no process has the id
// afterwards (until the system gives it to a new one, many processes later).
inline pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

}  // namespace talvo::test
