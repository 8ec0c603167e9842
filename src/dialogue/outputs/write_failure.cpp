/*
 * Puts a failed output into words that can end a warning: one function goes by an error number,
 * the other by a name that may stand for one of the process's own descriptors. The second returns
 * an empty string for other names, so a caller can go on to look for another reason.
 */
#include "dialogue/outputs/write_failure.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace talvo {

std::string write_failure_reason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return std::string(kNotWrittenWhole);
    case EPERM:
      return "the system does not let it be replaced (it is immutable or append-only, or the folder lets only "
             "the owner replace it)";
    case EACCES: return "there is no permission to write into it";
    case EROFS: return "it is on a read-only file system";
    case EISDIR: return "it is a folder";
    case EPIPE: return "the program reading it has stopped reading";
    // The program's own causes start at 65537, above the system's error numbers, so they cannot
    // clash with the cases before them.
    case kTemporaryTaken:
      return "another program removed the file written for it before it could take its place: the file is as it was";
    case kTemporaryTakenNoFile:
      return "another program removed the file written for it before it could be put in place: no file was made";
    case kOwnersOnlyFolder:
      return "it is another user's file in a folder that lets only a file's owner replace it (the folder's sticky "
             "bit is set)";
    // strerror(0) would describe a success, so zero gets its own words.
    case 0: return "the system reports no cause";
    default: return std::string("the system reports \"") + std::strerror(error) + "\"";
  }
}

std::string descriptor_name_reason(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return {};
  const std::string number = path.substr(slash + 1);
  // At most nine digits, so up to 999999999, keeps std::stoi within int; ten could make it throw.
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return {};
  // The folder of the run's own descriptors, however it is reached.
  struct stat folder {};
  struct stat own {};
  if (::stat(path.substr(0, slash).c_str(), &folder) != 0 || ::stat("/proc/self/fd", &own) != 0) return {};
  // Device and inode are compared after links are followed, so /dev/fd/5 matches as
  // /proc/self/fd/5 does.
  if (folder.st_dev != own.st_dev || folder.st_ino != own.st_ino) return {};
  struct stat held {};
  const std::string descriptor = "it is descriptor " + std::to_string(std::stoi(number));
  if (::stat(path.c_str(), &held) == 0) return descriptor + ", which the run uses for itself";
  return descriptor + ", which the run does not have";
}

}  // namespace talvo
