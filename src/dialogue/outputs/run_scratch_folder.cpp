/*
 * Reads the scratch folder's name from the environment at each call, and looks at the folder
 * itself only when asked why it cannot be used.
 */
#include "dialogue/outputs/run_scratch_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "dialogue/outputs/unwritable_reason.h"

namespace talvo {

namespace {

// The folder TMPDIR names, or nullptr when it names none.
const char* chosen_folder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, so the caller's text always has a last character to test.
  return folder != nullptr && folder[0] != '\0' ? folder : nullptr;
}

}  // namespace

std::string scratch_folder() {
  const char* chosen = chosen_folder();
  std::string text = chosen != nullptr ? chosen : "/tmp";
  if (text.back() != '/') text += '/';
  return text;
}

std::string scratch_folder_reason() {
  std::string folder = scratch_folder();
  // "/tmp/" is reported as "/tmp", but "/" stays, as cutting it would leave no path.
  if (folder.size() > 1) folder.pop_back();
  std::string why;
  struct stat info {};
  // The access test uses the effective user, whose rights decide whether a file can be made.
  if (::stat(folder.c_str(), &info) != 0)
    why = folder_unusable_reason(errno, folder, true);
  else if (!S_ISDIR(info.st_mode))
    why = "\"" + folder + "\" is not a folder";
  else if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    why = folder_unusable_reason(errno, folder, false);
  else
    return {};
  return (chosen_folder() != nullptr ? "its scratch file cannot be made in TMPDIR: "
                                     : "its scratch file cannot be made: ") +
         why;
}

}  // namespace talvo
