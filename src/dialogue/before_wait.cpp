/*
 * Keeps one replaceable routine and calls it at each wait, if set.
 */
#include "dialogue/before_wait.h"

namespace talvo {

namespace {

void (*g_before_wait)() = nullptr;

}  // namespace

void set_before_wait(void (*routine)()) { g_before_wait = routine; }

void before_wait() {
  if (g_before_wait) g_before_wait();
}

}  // namespace talvo
