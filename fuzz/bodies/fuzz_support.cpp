#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "dialogue/state_resets.h"
#include "dialogue/stdin_reader.h"
#include "graphics/system/session/macro_graphics.h"
#include "macro/input_source_binding.h"

namespace talvo::fuzz {

namespace {

std::istringstream& answers_stream() {
  static std::istringstream in;
  return in;
}

std::string scratch_folder() {
  const char* tmp = std::getenv("TMPDIR");
  return (tmp != nullptr && *tmp != '\0') ? std::string(tmp) : std::string("/tmp");
}

// The scratch files written by this process, removed when it exits, so that
// neither a fuzzing run nor the regression test leaves them behind.
std::set<std::string>& scratch_files() {
  static std::set<std::string> files;
  return files;
}

void remove_scratch_files() {
  for (const std::string& file : scratch_files()) std::remove(file.c_str());
}

}  // namespace

void silence_console() {
  std::fflush(stdout);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::perror("standard output");
}

void fresh_run(std::string_view answers) {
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
  if (scratch_files().insert(path).second && scratch_files().size() == 1) std::atexit(remove_scratch_files);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (size > 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace talvo::fuzz
