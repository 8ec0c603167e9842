#include "dialogue/outputs/unwritable_reason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "dialogue/outputs/output_target.h"
#include "dialogue/outputs/run_scratch_folder.h"
#include "dialogue/outputs/write_failure.h"

namespace talvo {

namespace {

std::string reason_quoted(const std::string& text) { return "\"" + text + "\""; }

// The folder in which a new file of the path is made.
std::string new_file_folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The system's own text, for an error the program has no words of its own
// for.
std::string system_error_text(int error) { return std::string("the system reports \"") + std::strerror(error) + "\""; }

}  // namespace

std::string folder_unusable_reason(int error, const std::string& folder, bool reaching) {
  switch (error) {
    case ENOENT: return "the folder " + reason_quoted(folder) + " does not exist";
    case ENOTDIR: return "a part of " + reason_quoted(folder) + " is not a folder";
    case ELOOP: return "the links in " + reason_quoted(folder) + " loop or hold more than 40 links";
    case EACCES:
    case EPERM:
      return std::string(reaching ? "there is no permission to reach the folder "
                                  : "there is no permission to write in the folder ") +
             reason_quoted(folder);
    case EROFS: return "the folder " + reason_quoted(folder) + " is on a read-only file system";
    case ENAMETOOLONG: return "the name is longer than the system allows";
    default: return system_error_text(error);
  }
}

namespace {

// A stream the run was started with: written through a scratch file when
// it is open for writing.
std::string descriptor_reason(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) {
    if (std::string scratch = scratch_folder_reason(); !scratch.empty()) return scratch;
  }
  if (descriptor == 0) return "it is the run's standard input, which is not open for writing";
  return "it is the run's descriptor " + std::to_string(descriptor) + ", which is closed or not open for writing";
}

// A device, pipe or folder, which is opened by its own name.
std::string direct_reason(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "it is a folder";
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM) return "there is no permission to write into it";
    if (error == EROFS) return "it is on a read-only file system";
    return system_error_text(error);
  }
  // Most writers write a device or a pipe through a scratch file, which
  // the scratch folder may not take (a pipe's reader cannot be asked for
  // without ending what it reads).
  if (std::string scratch = scratch_folder_reason(); !scratch.empty()) return scratch;
  if (S_ISFIFO(info.st_mode)) return "no program is reading it";
  return "it is not a regular file";
}

// A file that exists and that the run's user may not write.
std::string read_only_reason(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return "the file " + reason_quoted(path) + " is read-only";
  return "there is no permission to write the file " + reason_quoted(path);
}

// A file replaced whole, or made: the new file is made in its folder.
std::string file_reason(const std::string& path) {
  const std::string folder = new_file_folder(path);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return folder_unusable_reason(errno, folder, true);
  if (!S_ISDIR(info.st_mode)) return reason_quoted(folder) + " is not a folder";
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno == EACCES) return read_only_reason(path);
    // An immutable file, which nobody may change.
    if (errno == EPERM) return write_failure_reason(EPERM);
  }
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return folder_unusable_reason(errno, folder, false);
  struct statvfs space {};
  if (::statvfs(folder.c_str(), &space) == 0) {
    if (space.f_bavail == 0) return "the disk of the folder " + reason_quoted(folder) + " is full";
    if (space.f_files != 0 && space.f_favail == 0)
      return "the file system of the folder " + reason_quoted(folder) + " takes no more files";
  }
  return "the system refused to create it";
}

// A name that begins with "~" has not been translated (the translation
// failed, or the caller gives the name as typed): the reason the
// translation gives, or the translated name in path.
std::string home_folder_reason(std::string& path) {
  const std::size_t slash = std::min(path.find('/'), path.size());
  const std::string user = path.substr(0, slash);
  int code = 0;
  std::string home;
  int32_t status = STATUS_GOOD;
  IO_USERPATH(user, code, home, status);
  if (code != 0 || status != STATUS_GOOD)
    return user == "~" ? std::string("the home folder is not known")
                       : "the home folder of " + reason_quoted(user) + " is not known";
  path = std::string(trim_blanks(home)) + path.substr(slash);
  if (path.size() > FILE_NAME_LENGTH)
    return "the name is longer than " + std::to_string(FILE_NAME_LENGTH) + " characters once translated";
  return {};
}

}  // namespace

std::string unwritable_reason(const std::string& name) {
  if (trim_blanks(name).empty()) return "no name was given";
  if (trim_blanks(name).size() > FILE_NAME_LENGTH)
    return "the name is longer than " + std::to_string(FILE_NAME_LENGTH) + " characters";
  std::string path = name;
  if (path[0] == '~') {
    if (std::string reason = home_folder_reason(path); !reason.empty()) return reason;
  }
  const output_target target = resolve_output_target(path);
  switch (target.what) {
    case output_target::kind::unusable:
      if (std::string own = descriptor_name_reason(path); !own.empty()) return own;
      return "it is a chain of links that loops or holds more than 40 links";
    case output_target::kind::descriptor: return descriptor_reason(target.descriptor);
    case output_target::kind::direct: return direct_reason(target.path);
    case output_target::kind::file: break;
  }
  if (std::string missing = descriptor_name_reason(target.path); !missing.empty()) return missing;
  return file_reason(target.path);
}

std::string reason_line(std::string reason) {
  if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
  return reason;
}

std::string unwritable_warning(std::string_view what, const std::string& path, std::string_view reason) {
  return "WARNING: The " + std::string(what) + " " + reason_quoted(path) + " cannot be written: " + std::string(reason);
}

}  // namespace talvo
