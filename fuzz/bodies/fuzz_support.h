// What every fuzzing body shares: a run put back to program start before
// each input, standard input that answers prompts with given lines and then
// ends, and a scratch file that holds the input's bytes for readers that
// take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvo::fuzz {

// Sends the console output to nowhere: it would cost more than the reading
// itself. The fuzzing engine reports on standard error.
void silence_console();

// Puts every subsystem back to program start, installs the bindings the
// program installs at start-up, and lets standard input give these lines
// (one per "\n"), then end of input. What the last input left beside the
// scratch files is removed.
void fresh_run(std::string_view answers = {});

// Writes the bytes into this process's scratch file (in a folder of the
// process's own under TMPDIR, or /tmp, removed when the process exits) and
// gives its path. The same path is used for every input of a process;
// a name suffix tells apart the files a body needs at once.
std::string scratch_file(const uint8_t* data, std::size_t size, std::string_view suffix = ".bin");

// The path scratch_file gives for the suffix, without writing it.
std::string scratch_path(std::string_view suffix);

// The input's bytes as text.
inline std::string_view as_text(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace talvo::fuzz
