#include "series/fileseries/file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "dialogue/console/messages.h"

namespace talvo {

file_identity file_identities::of(std::string_view name) {
  namespace fs = std::filesystem;
  file_identity identity;
  const std::string trimmed(trim_blanks(name));
  if (trimmed.empty()) return identity;
  struct stat info {};
  if (::stat(trimmed.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
  }
  // The directory with its links and dots resolved as far as it exists,
  // once for all the names in it; the last part of the name is kept as
  // written, so that a link there counts by what it leads to only through
  // the device and inode.
  const std::size_t slash = trimmed.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
  const std::string_view last =
      slash == std::string::npos ? std::string_view(trimmed) : std::string_view(trimmed).substr(slash + 1);
  auto known = directories_.find(directory);
  if (known == directories_.end()) {
    std::error_code error;
    fs::path written = directory.empty() ? fs::path(".") : fs::path(directory);
    if (written.is_relative()) written = fs::current_path(error) / written;
    fs::path resolved = fs::weakly_canonical(written, error);
    if (error) resolved = written.lexically_normal();
    std::string text = resolved.string();
    if (text.empty() || text.back() != '/') text += '/';
    known = directories_.emplace(directory, std::move(text)).first;
  }
  identity.path = known->second;
  identity.path += last;
  if (last.empty() || last == "." || last == "..") identity.path = fs::path(identity.path).lexically_normal().string();
  return identity;
}

bool same_file(const file_identity& a, const file_identity& b) {
  if (a.path.empty() || b.path.empty()) return false;
  return (a.exists && b.exists && a.device == b.device && a.inode == b.inode) || a.path == b.path;
}

bool same_file(std::string_view output_name, std::string_view input_name) {
  file_identities identities;
  return same_file(identities.of(output_name), identities.of(input_name));
}

void file_identity_set::insert(const file_identity& identity) {
  if (identity.path.empty()) return;
  if (identity.exists) files_.emplace(identity.device, identity.inode);
  paths_.insert(identity.path);
}

bool file_identity_set::holds(const file_identity& identity) const {
  if (identity.path.empty()) return false;
  return (identity.exists && files_.count({identity.device, identity.inode}) > 0) || paths_.count(identity.path) > 0;
}

}  // namespace talvo
