// Replacing a file safely: a writer writes under a temporary name in the
// file's folder, and the temporary is renamed over the file only when the
// whole file was written and closed, so a failed write never leaves a
// damaged or empty file in place of the old one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvo {

// The temporary beside one target file. The writer opens temporary() with
// whatever file layer it uses, writes and closes it, then calls commit();
// a replacement left without commit() removes its temporary, so the target
// stays as it was. A target that exists and is not a regular file (a
// device, a pipe) is written directly: temporary() is the target itself.
// A target that is a symbolic link is replaced where the link points.
class file_replacement {
 public:
  file_replacement() = default;
  explicit file_replacement(const std::string& target_path);
  ~file_replacement() { discard(); }
  file_replacement(file_replacement&& other) noexcept;
  file_replacement& operator=(file_replacement&& other) noexcept;
  file_replacement(const file_replacement&) = delete;
  file_replacement& operator=(const file_replacement&) = delete;

  const std::string& target() const { return target_; }
  const std::string& temporary() const { return temporary_; }
  // True from construction until commit() or discard().
  bool pending() const { return pending_; }

  // Renames the temporary over the target, keeping the old file's
  // permissions; false when that failed (the temporary is then removed).
  bool commit();
  // Removes the temporary; the target stays as it was.
  void discard();

 private:
  std::string target_;
  std::string temporary_;
  bool direct_ = false;
  bool pending_ = false;
};

// Writes a copy of the file source_path, byte for byte, through a
// temporary beside target_path that replaces target_path when complete.
// False when the source could not be read whole or the copy not written
// (target_path is then as it was).
bool copy_file_replacing(const std::string& source_path, const std::string& target_path);

enum class replace_result { written, not_opened, not_written };

// Writes the lines through the text unit to a temporary file beside
// target_path (a translated path) and renames it over target_path.
// open_code is the open's return code. On not_written the temporary file
// is removed and the target is as it was.
replace_result replace_text_file(int unit, const std::string& target_path, const std::vector<std::string>& lines,
                                 int& open_code, int32_t& status);

}  // namespace talvo
