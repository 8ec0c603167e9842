// The temporaries that runs leave beside the files they write, as a run
// killed while it wrote leaves one: a hidden private folder named after the
// file, the host and its boot and the run, holding the file under its own
// name.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dialogue/outputs/stale_temporaries.h"
#include "support/file_text.h"

namespace talvo::test {

// The name of the private folder of a temporary for file, made by process
// pid on the host and boot given ("host.0123456789abcdef"; this run's by
// default).
inline std::string temporary_folder_name(const std::string& file, long pid, const std::string& host_and_boot = "") {
  return "." + file + "." + (host_and_boot.empty() ? talvo::temporary_host_and_boot() : host_and_boot) + "." +
         std::to_string(pid) + "-0123456789abcdef.tmp";
}

// Lays down in folder a temporary of file as such a run leaves it, with
// text in it; the private folder's name.
inline std::string leave_temporary(const std::filesystem::path& folder, const std::string& file, long pid,
                                   const std::string& text, const std::string& host_and_boot = "") {
  const std::string name = temporary_folder_name(file, pid, host_and_boot);
  std::filesystem::create_directory(folder / name);
  ::chmod((folder / name).c_str(), 0700);
  write_file((folder / name / file).string(), text);
  return name;
}

// A lock on a file as a run holds one on its temporary, for as long as
// this lives.
class HeldTemporary {
 public:
  explicit HeldTemporary(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDWR | O_CLOEXEC)), held_(fd_ >= 0 && talvo::lock_temporary(fd_, true)) {}
  ~HeldTemporary() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldTemporary(const HeldTemporary&) = delete;
  HeldTemporary& operator=(const HeldTemporary&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_;
};

}  // namespace talvo::test
