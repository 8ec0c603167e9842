#include "dialogue/stdin_reader.h"

#include <iostream>

#include "dialogue/before_wait.h"

namespace talvo {

namespace {

struct StdinReader {
  std::istream* in = nullptr;  // nullptr: the process's standard input
  bool at_end = false;
};

StdinReader g_reader;

}  // namespace

bool stdin_read_line(std::string& line) {
  line.clear();
  if (g_reader.at_end) return false;
  // Whatever the program wrote or drew is shown before it waits for the
  // user.
  before_wait();
  std::istream& in = g_reader.in ? *g_reader.in : std::cin;
  if (!std::getline(in, line)) {
    // A last line without its line end still counts as a line.
    g_reader.at_end = true;
    if (line.empty()) return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool stdin_at_end() { return g_reader.at_end; }

void stdin_substitute(std::istream* in) {
  g_reader.in = in;
  g_reader.at_end = false;
}

}  // namespace talvo
