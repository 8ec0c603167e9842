/*
 * Turns operating-system queries into plain values: a path, user or clock goes in, a POSIX call is
 * made, and failure comes back as a flag, a code or a size of -1. The two user lookups at the end
 * and current_home_directory share password_entry, which reads the password database.
 * IO_LOGINNAME_C and IO_HOMEDIR_C write return_code on failure only, so the caller sets it
 * beforehand. The system code is kept in dialogue_state(), where the test routines change what
 * IO_SYSTEM_CODES reports.
 */
#include "dialogue/platform.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "dialogue/console/before_wait.h"
#include "dialogue/console/wait_service.h"
#include "dialogue/dialogue_state.h"

namespace talvo {

namespace {

// The password entry of a user (by name) or of the effective user (empty
// name): its directory and login name.
bool password_entry(const std::string& user, std::string* home, std::string* login) {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may give -1 for no fixed limit; 16384 bytes is then the first size, and eight attempts
  // with doubling reach 2097152.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  for (int attempt = 0; attempt < 8; ++attempt) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    int rc = user.empty() ? getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found)
                          : getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // A user who does not exist gives rc 0 with found left null, so both are tested.
    if (rc != 0 || found == nullptr) return false;
    if (home) {
      // The texts of entry lie in buffer, so they are copied out before it goes.
      if (entry.pw_dir == nullptr || entry.pw_dir[0] == '\0') return false;
      *home = entry.pw_dir;
    }
    if (login) {
      if (entry.pw_name == nullptr || entry.pw_name[0] == '\0') return false;
      *login = entry.pw_name;
    }
    return true;
  }
  return false;
}

}  // namespace

void set_system_code_for_tests(int os_code) { dialogue_state().os_code = os_code; }

void reset_system_code_for_tests() { dialogue_state().os_code = OS_CODE_LINUX; }

bool current_home_directory(std::string& home) {
  const char* env = std::getenv("HOME");
  if (env != nullptr && env[0] != '\0') {
    home = env;
    return true;
  }
  return password_entry("", &home, nullptr);
}

int list_directory(const std::string& directory, bool files_wanted, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    // A path that names no directory or may not be entered cannot be made
    // current; anything else cannot be listed.
    return (errno == ENOTDIR || errno == EACCES) ? LISTDIR_CANNOT_ENTER : LISTDIR_CANNOT_OPEN;
  }
  int fd = dirfd(dir);
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool is_directory = false;
    // The entry type saves a stat call for each name; links and file systems that give no type
    // need one.
    if (entry->d_type == DT_DIR) {
      is_directory = true;
    } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      // Flag 0 follows links, and the name is resolved relative to the open directory. A link that
      // leads nowhere fails here and so counts as a file.
      is_directory = fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    // With files_wanted true this keeps the entries whose is_directory is false, and the reverse.
    if (is_directory != files_wanted) names.push_back(std::move(name));
  }
  closedir(dir);
  return LISTDIR_OK;
}

std::vector<std::string> logical_drives() { return {"/"}; }

}  // namespace talvo

void IO_SYSTEM_CODES(int& os_code, int& machine_code) {
  os_code = talvo::dialogue_state().os_code;
  machine_code = talvo::MACHINE_CODE_PC;
}

void IO_FILESIZE_C(const std::string& name, int64_t& size) {
  struct stat info {};
  if (stat(name.c_str(), &info) != 0) {
    size = -1;
    return;
  }
  size = static_cast<int64_t>(info.st_size);
}

void IO_FILEEXIST_C(const std::string& path, bool& exists, bool& directory) {
  struct stat info {};
  exists = stat(path.c_str(), &info) == 0;
  directory = exists && S_ISDIR(info.st_mode);
}

void IO_GETCWD_C(int& return_code, std::string& directory) {
  directory.clear();
  std::vector<char> buffer(4096);
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      directory = buffer.data();
      return_code = 0;
      return;
    }
    // ERANGE alone means the buffer was too small; another error would not be cured by a larger
    // one.
    if (errno != ERANGE) break;
    buffer.resize(buffer.size() * 2);
  }
  return_code = 1;
}

void IO_TIMESC(int& hour, int& minute, int& second, int64_t& ticks, int64_t& ticks_per_second,
               int& return_code) {
  return_code = 0;
  std::time_t now = std::time(nullptr);
  std::tm local {};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
    return_code = 1;
    hour = minute = second = 0;
  } else {
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
  }
  // This is processor time used, not elapsed time. Where it is unavailable ticks becomes 0 and
  // return_code keeps the result of the time of day.
  std::clock_t clock = std::clock();
  ticks = clock == static_cast<std::clock_t>(-1) ? 0 : static_cast<int64_t>(clock);
  ticks_per_second = static_cast<int64_t>(CLOCKS_PER_SEC);
}

void IO_SLEEP_C(int64_t milliseconds) {
  talvo::before_wait();
  talvo::wait_milliseconds(milliseconds);
}

void IO_LOGINNAME_C(std::string& name, int& return_code) {
  std::string login;
  if (talvo::password_entry("", nullptr, &login)) {
    name = login;
    return;
  }
  // Without a usable password entry, the name of the session's login is tried.
  std::vector<char> buffer(256);
  if (getlogin_r(buffer.data(), buffer.size()) == 0 && buffer[0] != '\0') {
    name = buffer.data();
    return;
  }
  return_code = -1;
}

void IO_HOMEDIR_C(const std::string& user, int& return_code, std::string& home) {
  std::string found;
  // An empty name would make password_entry look up the effective user, so a blank is passed
  // instead and looked up as a name.
  if (!talvo::password_entry(user.empty() ? std::string(" ") : user, &found, nullptr)) {
    return_code = 1;
    return;
  }
  home = found;
}
