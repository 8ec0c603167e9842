#include "dialogue/console/stdin_reader.h"

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "dialogue/console/before_wait.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/wait_service.h"

namespace talvo {

namespace {

struct StdinReader {
  std::istream* in = nullptr;  // nullptr: the process's standard input
  bool at_end = false;
  // Bytes of the process's standard input read but not yet returned, from
  // offset start on; scanned holds how many of them are known to hold no
  // line end, so that a very long line is searched once, not at every read.
  std::string held;
  std::size_t start = 0;
  std::size_t scanned = 0;
  bool descriptor_ended = false;
};

StdinReader g_reader;

// The longest line of standard input taken as an answer. Standard input
// that is not text (a device that gives bytes for ever without a line end,
// such as /dev/zero or /dev/full, or a binary file) would otherwise fill
// the memory while the program waits for a line that never ends.
constexpr std::size_t STDIN_LINE_LIMIT = std::size_t{1} << 24;

// A line longer than the limit or holding a NUL character ends the input,
// with a word to the user: the run then ends as at the end of its input,
// with nothing of that line taken as an answer.
bool not_text(std::string_view line) {
  return line.size() > STDIN_LINE_LIMIT || line.find('\0') != std::string_view::npos;
}

void say_not_text() {
  console_write("WARNING: Standard input is not text (a line longer than 16777216 characters or holding a NUL "
                "character): it is taken as ended",
                true);
}

// The next line of descriptor 0 into line, without its LF; false at the end
// with nothing left (a last line without its line end is still a line).
// The descriptor is read only when no whole line is held, and waited on
// with the window served meanwhile.
bool descriptor_line(std::string& line) {
  StdinReader& r = g_reader;
  for (;;) {
    const std::size_t end = r.held.find('\n', r.start + r.scanned);
    if (end != std::string::npos) {
      line.assign(r.held, r.start, end - r.start);
      r.start = end + 1;
      r.scanned = 0;
      return true;
    }
    r.scanned = r.held.size() - r.start;
    // A line that has grown past the limit is not read to its end.
    if (r.scanned > STDIN_LINE_LIMIT) {
      line.assign(r.held, r.start, std::string::npos);
      r.held.clear();
      r.start = 0;
      r.scanned = 0;
      return true;
    }
    if (r.descriptor_ended) {
      line.assign(r.held, r.start, std::string::npos);
      r.held.clear();
      r.start = 0;
      r.scanned = 0;
      return !line.empty();
    }
    // What was returned already goes before more is read.
    r.held.erase(0, r.start);
    r.start = 0;
    wait_readable(STDIN_FILENO);
    char chunk[4096];
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      r.held.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      r.descriptor_ended = true;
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
    if (!descriptor_line(line)) {
      g_reader.at_end = true;
      return false;
    }
  }
  if (not_text(line)) {
    say_not_text();
    line.clear();
    g_reader.at_end = true;
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool stdin_at_end() { return g_reader.at_end; }

void stdin_substitute(std::istream* in) {
  g_reader = StdinReader{};
  g_reader.in = in;
}

}  // namespace talvo
