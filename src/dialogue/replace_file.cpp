/*
 * Puts new contents in place of a file by way of a temporary beside it. The constructor settles
 * the real target and the temporary's name, the caller writes and closes that file, and commit()
 * renames it. The pending_ flag marks who still has to deal with the temporary: commit(),
 * discard() and a move each clear it, so the destructor cleans up only what is left.
 * copy_file_replacing follows this path itself, while replace_text_file works through the text
 * unit calls.
 */
#include "dialogue/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "dialogue/files.h"
#include "dialogue/status.h"
#include "dialogue/text_units.h"

namespace talvo {

namespace {

// Longest name of one folder entry.
constexpr std::size_t kLongestEntry = 255;

// A hidden name in the target's folder, unique to this process and this
// replacement, short enough for the file system whatever the target's
// name.
std::string temporary_beside(const std::string& target) {
  static unsigned long count = 0;
  const std::size_t slash = target.rfind('/');
  // The folder keeps its slash, and is empty for a bare name. Staying in the same folder keeps the
  // rename within one directory.
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string entry = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string suffix = "." + std::to_string(getpid()) + "-" + std::to_string(++count) + ".tmp";
  // With the suffix ".1234-1.tmp" of 11 bytes, a name of 250 would make 262, so it is cut to 243
  // and the whole is 255.
  if (1 + entry.size() + suffix.size() > kLongestEntry) entry.resize(kLongestEntry - 1 - suffix.size());
  return folder + "." + entry + suffix;
}

}  // namespace

file_replacement::file_replacement(const std::string& target_path) : target_(target_path), pending_(true) {
  struct stat st {};
  // Renaming over a link would replace the link itself, so the path it resolves to becomes the
  // target.
  if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(target_.c_str(), resolved) != nullptr) target_ = resolved;
  }
  // A target that does not exist fails stat and goes through a temporary like a regular file.
  direct_ = ::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  temporary_ = direct_ ? target_ : temporary_beside(target_);
}

file_replacement::file_replacement(file_replacement&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      direct_(other.direct_),
      pending_(std::exchange(other.pending_, false)) {}

file_replacement& file_replacement::operator=(file_replacement&& other) noexcept {
  if (this != &other) {
    // The temporary this object still holds is removed before its name is overwritten; the self
    // test above keeps an object from discarding its own.
    discard();
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    direct_ = other.direct_;
    pending_ = std::exchange(other.pending_, false);
  }
  return *this;
}

bool file_replacement::commit() {
  if (!pending_) return false;
  pending_ = false;
  if (direct_) return true;
  struct stat old {};
  // The mode is set before the rename, so the file appears under its final name with the old
  // permissions. The mask drops the file type bits.
  if (::stat(target_.c_str(), &old) == 0) ::chmod(temporary_.c_str(), old.st_mode & 07777);
  if (std::rename(temporary_.c_str(), target_.c_str()) == 0) return true;
  std::remove(temporary_.c_str());
  return false;
}

void file_replacement::discard() {
  if (!pending_) return;
  pending_ = false;
  if (!direct_) std::remove(temporary_.c_str());
}

bool copy_file_replacing(const std::string& source_path, const std::string& target_path) {
  std::FILE* in = std::fopen(source_path.c_str(), "rb");
  if (in == nullptr) return false;
  file_replacement copy(target_path);
  std::FILE* out = std::fopen(copy.temporary().c_str(), "wb");
  bool good = out != nullptr;
  std::vector<char> block(1 << 16);
  while (good) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), in);
    good = std::fwrite(block.data(), 1, got, out) == got;
    // A short block means the end or a read error, which ferror tells apart below. An empty source
    // gives 0 bytes at once and yields an empty copy.
    if (got < block.size()) break;
  }
  good = good && std::ferror(in) == 0;
  std::fclose(in);
  // fclose stands first so that the file is closed even after a failure; it also reports errors in
  // writing out the last buffered bytes.
  if (out != nullptr) good = std::fclose(out) == 0 && good;
  // Without commit() the destructor of copy removes the temporary.
  return good && copy.commit();
}

replace_result replace_text_file(int unit, const std::string& target_path, const std::vector<std::string>& lines,
                                 int& open_code, int32_t& status) {
  open_code = 1;
  if (status != STATUS_GOOD) return replace_result::not_opened;
  open_code = unit_open(unit, target_path, UnitMode::Replace) == UNIT_OK ? 0 : 1;
  if (open_code != 0) return replace_result::not_opened;
  bool good = true;
  // After the first failed write the remaining lines are skipped.
  for (const std::string& line : lines) good = good && unit_write(unit, line, true) == UNIT_OK;
  if (!good) {
    unit_discard(unit);
    return replace_result::not_written;
  }
  return unit_close(unit) == UNIT_OK ? replace_result::written : replace_result::not_written;
}

}  // namespace talvo
