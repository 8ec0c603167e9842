#include "dialogue/outputs/file_attributes.h"

#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dialogue/console/messages.h"

namespace talvo {

namespace {

// The extended attribute holding a file's access list.
constexpr const char* kAccessList = "system.posix_acl_access";
// Room for the lists of ordinary files, read without a second call.
constexpr std::size_t kUsualList = 256;

// The whole list, given what the first read of the attribute into a buffer
// of kUsualList bytes gave (its size, or -1 with errno), and a read of it.
template <typename Read>
std::string whole_list(ssize_t got, const char* usual, Read read) {
  if (got >= 0) return std::string(usual, static_cast<std::size_t>(got));
  if (errno != ERANGE) return std::string();
  const ssize_t size = read(nullptr, 0);
  if (size <= 0) return std::string();
  std::string list(static_cast<std::size_t>(size), '\0');
  const ssize_t again = read(list.data(), list.size());
  list.resize(again < 0 ? 0 : static_cast<std::size_t>(again));
  return list;
}

// Names what the file shown could not be given of the original's, and why.
void warn(std::vector<std::string>& warnings, const std::string& shown, const std::string& original_name,
          const std::string& what, int error) {
  const std::string lost = shown == original_name ? "could not keep its " + what
                                                  : "could not be given the " + what + " of \"" + original_name + "\"";
  warnings.push_back("WARNING: \"" + shown + "\" " + lost + ": " + std::strerror(error));
}

std::string octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
  return text;
}

}  // namespace

std::string access_list_of(int fd) {
  char usual[kUsualList];
  const ssize_t got = ::fgetxattr(fd, kAccessList, usual, sizeof usual);
  if (got < 0 && errno == ENODATA) return std::string();
  return whole_list(got, usual, [fd](char* data, std::size_t size) { return ::fgetxattr(fd, kAccessList, data, size); });
}

std::string access_list_at(const std::string& path) {
  char usual[kUsualList];
  const ssize_t got = ::lgetxattr(path.c_str(), kAccessList, usual, sizeof usual);
  // Most files have none.
  if (got < 0 && errno == ENODATA) return std::string();
  return whole_list(got, usual,
                    [&path](char* data, std::size_t size) { return ::lgetxattr(path.c_str(), kAccessList, data, size); });
}

std::vector<std::string> keep_attributes(int fd, const struct stat& now, const struct stat& original,
                                         const std::string& list, const std::string& shown,
                                         const std::string& original_name) {
  std::vector<std::string> warnings;
  // A new file takes the run's owner and the run's group, or the folder's
  // where the folder hands its group down.
  if (now.st_uid != original.st_uid || now.st_gid != original.st_gid) {
    if (::fchown(fd, original.st_uid, original.st_gid) != 0) {
      const int error = errno;
      // A user who is not the owner keeps at least the group where it is
      // one of the user's own.
      const bool group_kept = now.st_gid == original.st_gid || ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) == 0;
      if (now.st_uid != original.st_uid)
        warn(warnings, shown, original_name, "owner " + std::to_string(original.st_uid), error);
      if (!group_kept)
        warn(warnings, shown, original_name, "group " + std::to_string(original.st_gid), error);
    }
  }
  if (!list.empty()) {
    if (::fsetxattr(fd, kAccessList, list.data(), list.size(), 0) != 0)
      warn(warnings, shown, original_name, "access list", errno);
  } else if (::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP) {
    // A list the folder handed down gives users a way in that the old file
    // did not.
    warn(warnings, shown, original_name, "permissions without an access list", errno);
  }
  // After the owner: a change of owner clears the set-user and set-group
  // bits.
  if (::fchmod(fd, original.st_mode & 07777) != 0)
    warn(warnings, shown, original_name, "permissions " + octal(original.st_mode & 07777), errno);
  return warnings;
}

void say_attributes_not_kept(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) say(warning);
}

}  // namespace talvo
