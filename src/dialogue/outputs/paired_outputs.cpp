#include "dialogue/outputs/paired_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "dialogue/outputs/pending_temporaries.h"

namespace talvo {

namespace {

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What the name holds now, a link not followed; false when it holds nothing.
bool file_at(const std::string& path, struct stat& info) { return ::lstat(path.c_str(), &info) == 0; }

// A name beside path that no file has and that is this run's own: the
// name of a temporary formed for path, put in path's folder, once the
// temporary is gone. Empty when no temporary could be made.
std::string fresh_name_beside(const std::string& path) {
  const temporary_file slot(path, 0600);
  const std::string& made = slot.path();
  if (slot.descriptor() < 0 || made.empty()) return "";
  const std::size_t slash = path.rfind('/');
  const std::size_t made_slash = made.rfind('/');
  return path.substr(0, slash == std::string::npos ? 0 : slash + 1) +
         made.substr(made_slash == std::string::npos ? 0 : made_slash + 1);
}

// The data file that new data are about to replace, kept under a second
// name in its folder (a hard link: no byte is copied and no room taken)
// until the header has taken its place too, so that it can be put back.
// A run that a signal ends meanwhile removes the second name.
class old_data {
 public:
  // path: the data file; new_data: the temporary holding the new data.
  old_data(const std::string& path, const std::string& new_data) : path_(path) {
    new_known_ = file_at(new_data, new_);
    had_ = file_at(path, old_);
    if (!had_ || !S_ISREG(old_.st_mode)) return;
    kept_ = fresh_name_beside(path);
    if (kept_.empty()) return;
    entry_ = note_temporary(kept_.c_str());
    // Where the file system takes no second name for a file, the old data
    // cannot be put back: the pair is still written data first, header
    // last, both whole before either takes its place.
    if (::link(path.c_str(), kept_.c_str()) != 0) forget();
  }
  ~old_data() {
    struct stat now {};
    if (!kept_.empty() && file_at(kept_, now) && same_file(now, old_)) ::unlink(kept_.c_str());
    forget();
  }
  old_data(const old_data&) = delete;
  old_data& operator=(const old_data&) = delete;

  // Puts the old file back in the new data's place; data that had no file
  // before are removed, while the name still holds them.
  void put_back() {
    if (!kept_.empty()) {
      if (::rename(kept_.c_str(), path_.c_str()) == 0) forget();
      return;
    }
    struct stat now {};
    if (!had_ && new_known_ && file_at(path_, now) && same_file(now, new_)) ::unlink(path_.c_str());
  }

 private:
  void forget() {
    kept_.clear();
    forget_temporary(std::exchange(entry_, -1));
  }

  std::string path_;
  bool had_ = false;
  struct stat old_ {};
  bool new_known_ = false;
  struct stat new_ {};
  std::string kept_;  // the second name of the old file; empty for none
  int entry_ = -1;    // in the table of pending temporaries
};

}  // namespace

pair_failure commit_pair(file_replacement& data, file_replacement& header) {
  // Only a file replaced through a temporary can be taken back: a device
  // written directly, or a stream, has taken the bytes already.
  std::optional<old_data> old;
  if (data.pending() && !data.target().empty() && data.temporary() != data.target())
    old.emplace(data.target(), data.temporary());
  if (!data.commit()) {
    const int error = errno;
    header.discard();
    errno = error;
    return pair_failure::data;
  }
  if (!header.commit()) {
    const int error = errno;
    if (old) old->put_back();
    errno = error;
    return pair_failure::header;
  }
  return pair_failure::none;
}

}  // namespace talvo
