#include "dialogue/outputs/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <set>

#include "dialogue/state_resets.h"

namespace talvo {

namespace {

constexpr std::size_t kBootDigits = 16;
constexpr std::size_t kTagDigits = 16;
constexpr std::size_t kLongestHost = 63;

// The folders swept in this run.
struct stale_sweep_state {
  std::set<std::string> swept;
};

std::mutex g_stale_sweep_lock;
stale_sweep_state g_stale_sweep;

void stale_sweep_reset() {
  const std::lock_guard<std::mutex> hold(g_stale_sweep_lock);
  g_stale_sweep = stale_sweep_state{};
}

[[maybe_unused]] const bool g_stale_sweep_registered = register_state_reset(stale_sweep_reset);

bool hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool host_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool all_hex(std::string_view text) {
  for (char c : text)
    if (!hex_digit(c)) return false;
  return true;
}

// The first 16 hexadecimal digits of the identity the system gives this
// boot (noughts where it gives none).
std::string boot_digits() {
  std::string digits;
  const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char text[64];
    const ssize_t got = ::read(fd, text, sizeof text);
    ::close(fd);
    for (ssize_t i = 0; i < got && digits.size() < kBootDigits; ++i)
      if (hex_digit(text[i])) digits.push_back(text[i]);
  }
  digits.resize(kBootDigits, '0');
  return digits;
}

std::string host_name() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "-";
  std::string host(name);
  if (host.size() > kLongestHost) host.resize(kLongestHost);
  for (char& c : host)
    if (!host_character(c)) c = '-';
  return host;
}

// Removes the files of the private folder that no run holds, and then the
// folder when that leaves it empty (a run that made the folder and not
// yet its file makes another).
void sweep_private_folder(int parent, const char* name, const struct stat& listed) {
  const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  struct stat info {};
  DIR* listing = nullptr;
  if (::fstat(folder, &info) != 0 || info.st_dev != listed.st_dev || info.st_ino != listed.st_ino ||
      (listing = ::fdopendir(folder)) == nullptr) {
    ::close(folder);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    const int file = ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) continue;
    struct stat held {};
    struct stat named {};
    // The lock is held until the file is gone: a run that takes the name
    // meanwhile finds its own lock refused, or its file no longer named,
    // and makes another.
    if (::fstat(file, &held) == 0 && S_ISREG(held.st_mode) && lock_temporary(file, false) &&
        ::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
      ::unlinkat(folder, entry->d_name, 0);
    ::close(file);
  }
  ::closedir(listing);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes what runs now gone left in the folder.
void sweep_stale_temporaries(const std::string& folder) {
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  DIR* listing = ::fdopendir(descriptor);
  if (listing == nullptr) {
    ::close(descriptor);
    return;
  }
  const uid_t user = ::geteuid();
  const std::string& ours = temporary_host_and_boot();
  const std::string_view our_host = std::string_view(ours).substr(0, ours.size() - 1 - kBootDigits);
  while (const dirent* entry = ::readdir(listing)) {
    if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
    temporary_origin origin;
    if (!temporary_origin_of(entry->d_name, origin) || origin.host != our_host) continue;
    struct stat info {};
    if (::fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != user)
      continue;
    sweep_private_folder(descriptor, entry->d_name, info);
  }
  ::closedir(listing);
}

}  // namespace

const std::string& temporary_host_and_boot() {
  static const std::string text = host_name() + "." + boot_digits();
  return text;
}

bool temporary_origin_of(std::string_view entry, temporary_origin& origin) {
  constexpr std::string_view kEnd = ".tmp";
  if (entry.size() < 2 || entry.front() != '.' || !entry.ends_with(kEnd)) return false;
  entry.remove_suffix(kEnd.size());
  // "-" and the run's random digits.
  if (entry.size() < kTagDigits + 1 || !all_hex(entry.substr(entry.size() - kTagDigits))) return false;
  entry.remove_suffix(kTagDigits);
  if (entry.back() != '-') return false;
  entry.remove_suffix(1);
  // The process id in decimal, as the run wrote it: no sign, no leading
  // zero.
  std::size_t dot = entry.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view number = entry.substr(dot + 1);
  if (number.empty() || number.size() > 10 || number.front() == '0') return false;
  long long pid = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
    pid = pid * 10 + (c - '0');
  }
  if (pid > INT_MAX) return false;
  entry.remove_suffix(number.size() + 1);
  // The boot.
  if (entry.size() < kBootDigits + 1 || !all_hex(entry.substr(entry.size() - kBootDigits)) ||
      entry[entry.size() - kBootDigits - 1] != '.')
    return false;
  const std::string_view boot = entry.substr(entry.size() - kBootDigits);
  entry.remove_suffix(kBootDigits + 1);
  // The host, and before it at least one character of the file's name.
  dot = entry.rfind('.');
  if (dot == std::string_view::npos || dot < 2) return false;
  const std::string_view host = entry.substr(dot + 1);
  if (host.empty() || host.size() > kLongestHost) return false;
  for (char c : host)
    if (!host_character(c)) return false;
  origin.host = host;
  origin.boot = boot;
  origin.pid = static_cast<pid_t>(pid);
  return true;
}

pid_t temporary_owner(std::string_view entry) {
  temporary_origin origin;
  return temporary_origin_of(entry, origin) ? origin.pid : -1;
}

bool lock_temporary(int fd, bool exclusive) {
  struct flock whole {};
  whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
  whole.l_whence = SEEK_SET;
  // Held by the open of the file, not by the process: a descriptor of it
  // that a writer closes lets nothing go.
  return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

void remove_stale_temporaries_beside(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::lock_guard<std::mutex> hold(g_stale_sweep_lock);
  if (!g_stale_sweep.swept.insert(folder).second) return;
  sweep_stale_temporaries(folder);
}

}  // namespace talvo
