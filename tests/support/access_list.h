// Access lists of files for tests, written as the system stores them (the
// extended attribute "system.posix_acl_access") without the acl tools.
#pragma once

#include <sys/xattr.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace talvo::test {

constexpr const char* kAccessListAttribute = "system.posix_acl_access";

// The list of a file with the permissions of mode (its owner, group and
// others) and one more user, denied_user, who may do nothing: as stored,
// entries in the order of their kinds.
inline std::string access_list_denying(unsigned mode, uint32_t denied_user) {
  std::string list;
  const auto put = [&list](uint32_t value, std::size_t bytes) {
    for (std::size_t n = 0; n < bytes; ++n) list += static_cast<char>((value >> (8 * n)) & 0xff);
  };
  constexpr uint32_t kUndefined = 0xffffffffu;
  put(2, 4);  // the version of the layout
  const auto entry = [&put](uint32_t kind, uint32_t permissions, uint32_t id) {
    put(kind, 2);
    put(permissions, 2);
    put(id, 4);
  };
  entry(0x01, (mode >> 6) & 7, kUndefined);  // the owner
  entry(0x02, 0, denied_user);               // the user denied
  entry(0x04, (mode >> 3) & 7, kUndefined);  // the group
  entry(0x10, (mode >> 3) & 7, kUndefined);  // the mask
  entry(0x20, mode & 7, kUndefined);         // others
  return list;
}

// The access list of the file at path as stored; empty when it has none.
inline std::string access_list(const std::string& path) {
  char data[512];
  const ssize_t got = ::getxattr(path.c_str(), kAccessListAttribute, data, sizeof data);
  return got > 0 ? std::string(data, static_cast<std::size_t>(got)) : std::string();
}

// Gives the file at path the list; false when its file system keeps none.
inline bool set_access_list(const std::string& path, const std::string& list) {
  return ::setxattr(path.c_str(), kAccessListAttribute, list.data(), list.size(), 0) == 0;
}

}  // namespace talvo::test
