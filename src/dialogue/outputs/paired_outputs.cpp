#include "dialogue/outputs/paired_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "dialogue/outputs/replace_file.h"
#include "dialogue/outputs/replacement_batch.h"

namespace talvo {

namespace {

bool same_data_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What the name holds now, a link not followed; false when it holds nothing.
bool file_at(const std::string& path, struct stat& info) { return ::lstat(path.c_str(), &info) == 0; }

// The data file that new data are about to replace, kept under a second
// name in a private folder of the run's beside it (a hard link: no byte is
// copied and no room taken) until the header has taken its place too, so
// that it can be put back. A run that a signal ends meanwhile removes the
// second name with its folder.
class old_data {
 public:
  // path: the data file; new_data: the temporary holding the new data.
  old_data(const std::string& path, const std::string& new_data) : path_(path) {
    new_known_ = file_at(new_data, new_);
    struct stat old {};
    had_ = file_at(path, old);
    if (!had_ || !S_ISREG(old.st_mode)) return;
    // Where the file system takes no second name for a file, the old data
    // cannot be put back: the pair is still written data first, header
    // last, both whole before either takes its place.
    kept_.emplace(path, 0600);
    if (!kept_->take_second_name_of(path)) kept_.reset();
  }
  old_data(const old_data&) = delete;
  old_data& operator=(const old_data&) = delete;

  // Puts the old file back in the new data's place; data that had no file
  // before are removed, while the name still holds them.
  void put_back() {
    if (kept_) {
      kept_->move_to(path_);
      return;
    }
    struct stat now {};
    if (!had_ && new_known_ && file_at(path_, now) && same_data_file(now, new_)) ::unlink(path_.c_str());
  }

 private:
  std::string path_;
  bool had_ = false;
  bool new_known_ = false;
  struct stat new_ {};
  std::optional<temporary_file> kept_;  // the old file's second name
};

}  // namespace

pair_failure commit_pair(file_replacement& data, file_replacement& header) {
  // The two files reach the disk in their order, whatever batch is open.
  const replacements_placed_now in_order;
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
