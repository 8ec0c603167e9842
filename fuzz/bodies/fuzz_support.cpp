#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "dialogue/state_resets.h"
#include "dialogue/console/stdin_reader.h"
#include "graphics/system/session/macro_graphics.h"
#include "macro/input_source_binding.h"

namespace talvo::fuzz {

namespace {

std::istringstream& answers_stream() {
  static std::istringstream in;
  return in;
}

// The scratch files written by this process.
std::set<std::string>& scratch_files() {
  static std::set<std::string> files;
  return files;
}

std::string& scratch_folder_made() {
  static std::string folder;
  return folder;
}

void remove_scratch_folder() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch_folder_made(), ignored);
}

// This process's own folder under TMPDIR (or /tmp), made at its first use
// and removed with all it holds when the process exits, so that neither a
// fuzzing run nor the regression test leaves anything behind: the readers
// and writers make files beside the scratch files (a kept copy of a
// defaults file read in part, the header of a volume, temporaries).
const std::string& scratch_folder() {
  std::string& folder = scratch_folder_made();
  if (folder.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    folder = ((tmp != nullptr && *tmp != '\0') ? std::string(tmp) : std::string("/tmp")) + "/talvo_fuzz_" +
             std::to_string(::getpid());
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::atexit(remove_scratch_folder);
  }
  return folder;
}

// Removes what the last input left in the scratch folder beside the scratch
// files, so that every input meets the folder as the first one did: a kept
// copy left there would send the next input to the next free name, and
// slow each keeping down as the copies pile up.
void remove_leftovers() {
  const std::string& folder = scratch_folder_made();
  if (folder.empty()) return;
  std::vector<std::filesystem::path> left;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (scratch_files().count(it->path().string()) == 0) left.push_back(it->path());
  for (const std::filesystem::path& path : left) std::filesystem::remove_all(path, error);
}

}  // namespace

void silence_console() {
  std::fflush(stdout);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::perror("standard output");
}

void fresh_run(std::string_view answers) {
  remove_leftovers();
  reset_subsystem_states();
  install_macro_input_source();
  install_graphics_services();
  std::istringstream& in = answers_stream();
  in.clear();
  in.str(std::string(answers));
  stdin_substitute(&in);
}

std::string scratch_path(std::string_view suffix) {
  return scratch_folder() + "/talvo_fuzz_" + std::to_string(::getpid()) + std::string(suffix);
}

std::string scratch_file(const uint8_t* data, std::size_t size, std::string_view suffix) {
  std::string path = scratch_path(suffix);
  scratch_files().insert(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (size > 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace talvo::fuzz
