#include "dialogue/console/before_wait.h"

#include <cstdio>

#include "dialogue/outputs/replace_file.h"

namespace talvo {

namespace {

void (*g_before_wait)() = nullptr;

}  // namespace

void set_before_wait(void (*routine)()) { g_before_wait = routine; }

void before_wait() {
  // Console lines held in the buffer (standard output into a pipe or a
  // file) are shown before the user is asked for anything.
  std::fflush(stdout);
  // The files that took old ones' places keep their names on the disk
  // from here on.
  sync_replaced_folders();
  if (g_before_wait) g_before_wait();
}

}  // namespace talvo
