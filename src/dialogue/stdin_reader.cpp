#include "dialogue/stdin_reader.h"

#include <unistd.h>

#include <cerrno>

#include "dialogue/before_wait.h"
#include "dialogue/wait_service.h"

namespace talvo {

namespace {

struct StdinReader {
  std::istream* in = nullptr;  // nullptr: the process's standard input
  bool at_end = false;
  // Bytes of the process's standard input read but not yet returned, and
  // whether its descriptor has ended.
  std::string held;
  bool descriptor_ended = false;
};

StdinReader g_reader;

// The next line of descriptor 0 into line, without its LF; false at the end
// with nothing left. A last line without its line end sets unended. The
// descriptor is read only when no whole line is held, and waited on with
// the window served meanwhile.
bool descriptor_line(std::string& line, bool& unended) {
  for (;;) {
    const std::size_t end = g_reader.held.find('\n');
    if (end != std::string::npos) {
      line.assign(g_reader.held, 0, end);
      g_reader.held.erase(0, end + 1);
      return true;
    }
    if (g_reader.descriptor_ended) {
      line.swap(g_reader.held);
      g_reader.held.clear();
      unended = !line.empty();
      return unended;
    }
    wait_readable(STDIN_FILENO);
    char chunk[4096];
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      g_reader.held.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      g_reader.descriptor_ended = true;
    }
  }
}

}  // namespace

bool stdin_read_line(std::string& line) {
  line.clear();
  if (g_reader.at_end) return false;
  // Whatever the program wrote or drew is shown before it waits for the
  // user.
  before_wait();
  if (g_reader.in) {
    if (!std::getline(*g_reader.in, line)) {
      // A last line without its line end still counts as a line.
      g_reader.at_end = true;
      if (line.empty()) return false;
    }
  } else {
    bool unended = false;
    const bool got = descriptor_line(line, unended);
    if (!got || unended) g_reader.at_end = true;
    if (!got) return false;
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
