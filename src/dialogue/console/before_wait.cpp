#include "dialogue/console/before_wait.h"

#include <cstdio>

namespace talvo {

namespace {

void (*g_before_wait)() = nullptr;

}  // namespace

void set_before_wait(void (*routine)()) { g_before_wait = routine; }

void before_wait() {
  // Console lines held in the buffer (standard output into a pipe or a
  // file) are shown before the user is asked for anything.
  std::fflush(stdout);
  if (g_before_wait) g_before_wait();
}

}  // namespace talvo
