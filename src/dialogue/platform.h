// The small platform layer: each service of the operating system that the
// dialogue needs is wrapped in one routine that makes the system call and
// returns plain values. Another system replaces these routines alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Operating-system code and machine code of the build.
void IO_SYSTEM_CODES(int& os_code, int& machine_code);

// Size in bytes of the named file; -1 when the file cannot be examined.
void IO_FILESIZE_C(const std::string& name, int64_t& size);

// Whether the path can be examined and, if so, whether it is a directory.
void IO_FILEEXIST_C(const std::string& path, bool& exists, bool& directory);

// Current directory without terminator; return code 1 (and a blank text)
// when it cannot be obtained.
void IO_GETCWD_C(int& return_code, std::string& directory);

// Local hour, minute and second, and the process clock with its ticks per
// second; return code non-zero when the time of day cannot be read.
void IO_TIMESC(int& hour, int& minute, int& second, int64_t& ticks, int64_t& ticks_per_second,
               int& return_code);

// Suspends the program for a number of milliseconds.
void IO_SLEEP_C(int64_t milliseconds);

// Login name of the effective user; return code -1 when it cannot be found.
void IO_LOGINNAME_C(std::string& name, int& return_code);

// Home directory of the named user; the return code becomes non-zero when the
// user or the directory cannot be found (otherwise it is left).
void IO_HOMEDIR_C(const std::string& user, int& return_code, std::string& home);

namespace talvo {

// The operating-system codes of the table of system names.
inline constexpr int OS_CODE_LINUX = 7;
inline constexpr int OS_CODE_WINDOWS = 11;
inline constexpr int MACHINE_CODE_PC = 6;

// Tests reach the branches of other systems by changing the build's
// operating-system code; the reset gives back the build's own code.
void set_system_code_for_tests(int os_code);
void reset_system_code_for_tests();

// Home directory of the current user: $HOME when it is set and not empty,
// else the password entry of the effective user. False when neither gives one.
bool current_home_directory(std::string& home);

// Return codes of the directory listing.
inline constexpr int LISTDIR_OK = 0;
inline constexpr int LISTDIR_CANNOT_OPEN = 1;
inline constexpr int LISTDIR_CANNOT_ENTER = 4;

// The entries of a directory ("." and ".." excluded) of one kind, in the
// order the system gives them: files (anything that is not a directory) or
// sub-directories (symbolic links are followed to decide).
int list_directory(const std::string& directory, bool files_wanted, std::vector<std::string>& names);

// The roots of the file system, listed at the level above them (the logical
// drives of systems that have them; "/" here).
std::vector<std::string> logical_drives();

}  // namespace talvo
