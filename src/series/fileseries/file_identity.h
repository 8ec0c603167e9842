// Which file a name stands for on the disk, so that many names can be
// compared with many others in one pass: two names are the same file when
// both reach one existing file (the same device and inode, whatever paths
// or links lead there) or when they resolve to the same absolute path (a
// file not written yet). Each directory is resolved once, however many
// names lie in it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace talvo {

struct file_identity {
  bool exists = false;  // device and inode hold only for an existing file
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;  // absolute, directories resolved; empty for an empty name
};

// Works out identities, keeping the directories it has resolved.
class file_identities {
 public:
  file_identity of(std::string_view name);

 private:
  // Each directory as written, with what it resolves to (ending in "/").
  std::unordered_map<std::string, std::string> directories_;
};

bool same_file(const file_identity& a, const file_identity& b);

// True when writing to output_name would replace the file input_name: the
// same path, or the same file reached by another path.
bool same_file(std::string_view output_name, std::string_view input_name);

// The identities of a set of names, asked whether a name is one of them in
// constant time.
class file_identity_set {
 public:
  void insert(const file_identity& identity);
  bool holds(const file_identity& identity) const;

 private:
  struct device_inode_hash {
    std::size_t operator()(const std::pair<dev_t, ino_t>& key) const {
      return std::hash<unsigned long long>{}(static_cast<unsigned long long>(key.second) * 1000003ULL ^
                                             static_cast<unsigned long long>(key.first));
    }
  };
  std::unordered_set<std::pair<dev_t, ino_t>, device_inode_hash> files_;
  std::unordered_set<std::string> paths_;
};

}  // namespace talvo
