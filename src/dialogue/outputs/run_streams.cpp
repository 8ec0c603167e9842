#include "dialogue/outputs/run_streams.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace talvo {

namespace {

// Sorted; empty until the streams are noted. Like the units, a channel of
// the dialogue kept outside its state object: no reset forgets them.
std::vector<int> g_streams;
bool g_noted = false;

bool all_digits(const char* text) {
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

}  // namespace

void note_run_streams() {
  std::vector<int> open;
  // The run's table of descriptors, less the one that reads it.
  if (DIR* table = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(table);
    while (const dirent* entry = ::readdir(table)) {
      if (!all_digits(entry->d_name)) continue;
      const int descriptor = std::atoi(entry->d_name);
      if (descriptor != own) open.push_back(descriptor);
    }
    ::closedir(table);
  } else {
    // Without the table no descriptor can be named either; the standard
    // ones are looked at all the same.
    for (int descriptor = 0; descriptor <= 2; ++descriptor)
      if (::fcntl(descriptor, F_GETFD) >= 0) open.push_back(descriptor);
  }
  std::sort(open.begin(), open.end());
  g_streams = std::move(open);
  g_noted = true;
}

void keep_run_streams() {
  note_run_streams();
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) >= 0) continue;
    // An open takes the lowest free number, which is this one, the lower
    // ones being open by now. Without O_CLOEXEC: a command given to the
    // system gets the same empty stream.
    (void)::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
  }
}

bool run_stream(int descriptor) {
  if (!g_noted) return descriptor >= 0 && descriptor <= 2;
  return std::binary_search(g_streams.begin(), g_streams.end(), descriptor);
}

}  // namespace talvo
