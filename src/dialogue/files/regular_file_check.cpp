/*
 * Classifies a path with stat, which follows symbolic links and opens nothing, so a refusal comes
 * before any open.
 */
#include "dialogue/files/regular_file_check.h"

#include <sys/stat.h>

#include "dialogue/console/messages.h"

namespace talvo {

bool refused_as_not_regular(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
  say("WARNING: " + path + (S_ISDIR(info.st_mode) ? " is a folder" : " is not a regular file"));
  return true;
}

}  // namespace talvo
