#include "dialogue/outputs/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <set>

#include "dialogue/state_resets.h"

namespace talvo {

namespace {

// The clock of the file system's times, which may lag the precise clock
// by a tick: a file changed after the run began is never taken for one
// changed before.
timespec stale_sweep_clock() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

// The folders swept in this run, and when the run began: a temporary
// changed since then belongs to a run still going, whatever its process id
// says here (a run in another process namespace, or on another host
// sharing the folder). Made before the program's entry, so the start is
// the run's.
struct stale_sweep_state {
  timespec run_began = stale_sweep_clock();
  std::set<std::string> swept;
};

std::mutex g_stale_sweep_lock;
stale_sweep_state g_stale_sweep;

void stale_sweep_reset() {
  const std::lock_guard<std::mutex> hold(g_stale_sweep_lock);
  g_stale_sweep = stale_sweep_state{};
}

[[maybe_unused]] const bool g_stale_sweep_registered = register_state_reset(stale_sweep_reset);

bool stale_name_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool changed_before_run(const struct stat& info, const timespec& moment) {
  return info.st_ctim.tv_sec < moment.tv_sec ||
         (info.st_ctim.tv_sec == moment.tv_sec && info.st_ctim.tv_nsec < moment.tv_nsec);
}

// No process has the id (one that exists but is another user's counts as
// existing).
bool owner_process_gone(pid_t pid) { return ::kill(pid, 0) == -1 && errno == ESRCH; }

// Removes the entries of the folder that a run now gone left, each checked
// without following a link.
void sweep_stale_temporaries(const std::string& folder, const timespec& run_began) {
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  DIR* listing = ::fdopendir(descriptor);
  if (listing == nullptr) {
    ::close(descriptor);
    return;
  }
  const uid_t user = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    const pid_t owner = temporary_owner(entry->d_name);
    if (owner <= 0 || !owner_process_gone(owner)) continue;
    struct stat info {};
    if (::fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != user || !changed_before_run(info, run_began))
      continue;
    ::unlinkat(descriptor, entry->d_name, 0);
  }
  ::closedir(listing);
}

}  // namespace

pid_t temporary_owner(std::string_view entry) {
  constexpr std::string_view kEnd = ".tmp";
  constexpr std::size_t kDigits = 16;
  // At least one character of the file's name before the process id.
  if (entry.size() < 1 + 1 + 1 + 1 + 1 + kDigits + kEnd.size() || entry.front() != '.' || !entry.ends_with(kEnd))
    return -1;
  entry.remove_suffix(kEnd.size());
  for (std::size_t i = entry.size() - kDigits; i < entry.size(); ++i)
    if (!stale_name_digit(entry[i])) return -1;
  entry.remove_suffix(kDigits);
  if (entry.back() != '-') return -1;
  entry.remove_suffix(1);
  // The process id in decimal, as the run wrote it: no sign, no leading
  // zero.
  const std::size_t dot = entry.rfind('.');
  if (dot == std::string_view::npos || dot < 2) return -1;
  const std::string_view number = entry.substr(dot + 1);
  if (number.empty() || number.size() > 10 || number.front() == '0') return -1;
  long long pid = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return -1;
    pid = pid * 10 + (c - '0');
  }
  return pid <= INT_MAX ? static_cast<pid_t>(pid) : -1;
}

void remove_stale_temporaries_beside(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::lock_guard<std::mutex> hold(g_stale_sweep_lock);
  if (!g_stale_sweep.swept.insert(folder).second) return;
  sweep_stale_temporaries(folder, g_stale_sweep.run_began);
}

}  // namespace talvo
