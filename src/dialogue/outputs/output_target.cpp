#include "dialogue/outputs/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "dialogue/outputs/run_streams.h"

namespace talvo {

namespace {

// Links followed before a chain is taken for a loop, as the system does.
constexpr int kMostLinks = 40;

bool all_digits(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// True when the folder is this run's table of open descriptors
// (/proc/self/fd, /dev/fd, or one thread's /proc/thread-self/fd).
bool own_descriptor_folder(const std::string& folder) {
  const std::string real = real_path(folder.empty() ? "." : folder);
  const std::string self = real_path("/proc/self");
  if (real.empty() || self.empty()) return false;
  if (real == self + "/fd") return true;
  const std::string tasks = self + "/task/";
  if (real.compare(0, tasks.size(), tasks) != 0 || real.size() < tasks.size() + 4) return false;
  const std::string rest = real.substr(tasks.size());
  const std::size_t slash = rest.find('/');
  return slash != std::string::npos && all_digits(rest.substr(0, slash)) && rest.substr(slash) == "/fd";
}

// The descriptor a link names when it is an entry of this run's
// descriptor table, else -1.
int own_descriptor(const std::string& link) {
  const std::size_t slash = link.rfind('/');
  const std::string entry = slash == std::string::npos ? link : link.substr(slash + 1);
  if (!all_digits(entry)) return -1;
  const std::string folder = slash == std::string::npos ? std::string() : link.substr(0, slash == 0 ? 1 : slash);
  return own_descriptor_folder(folder) ? std::atoi(entry.c_str()) : -1;
}

}  // namespace

output_target resolve_output_target(const std::string& name) {
  output_target target;
  // A name of blanks alone names no file: nothing is made for it, not even
  // a scratch file beside it.
  if (name.find_first_not_of(' ') == std::string::npos) {
    target.what = output_target::kind::unusable;
    target.path = name;
    return target;
  }
  std::string path = name;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st {};
    // A name that cannot be examined (not there, or in a folder not
    // there or not searchable) is left to the writer's own open.
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
      target.path = path;
      return target;
    }
    if (!S_ISLNK(st.st_mode)) {
      target.what = output_target::kind::direct;
      target.path = path;
      return target;
    }
    const int descriptor = own_descriptor(path);
    if (descriptor >= 0) {
      // Only a stream the run was started with takes an output: any other
      // descriptor is the run's own business (a file it reads or writes,
      // the display's connection).
      target.what = run_stream(descriptor) ? output_target::kind::descriptor : output_target::kind::unusable;
      target.path = name;
      target.descriptor = descriptor;
      return target;
    }
    char text[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof text)) break;
    std::string next(text, static_cast<std::size_t>(length));
    // A relative link names a file from the link's own folder.
    if (next[0] != '/') {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = std::move(next);
  }
  target.what = output_target::kind::unusable;
  target.path = name;
  return target;
}

int open_output_descriptor(const output_target& target) {
  if (target.what != output_target::kind::descriptor) return -1;
  const int flags = ::fcntl(target.descriptor, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return -1;
  std::fflush(stdout);
  std::fflush(stderr);
  return ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0);
}

int open_direct_output(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace talvo
