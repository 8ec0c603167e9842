#include "dialogue/files/text_units.h"

#include "dialogue/files/bounded_line.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

#include "dialogue/outputs/output_target.h"
#include "dialogue/outputs/replace_file.h"

namespace talvo {

namespace {

struct Unit {
  std::FILE* file = nullptr;
  std::string path;
  UnitMode mode = UnitMode::Read;
  long line_start = 0;       // offset where the line now being written or read began
  long last_line_start = -1; // offset where the last complete line began
  bool writing = false;      // last operation was a write (for read/write switches)
  bool write_failed = false; // a write did not reach the file
  bool stream = false;       // written into a stream the run was given
  // Each complete line goes to the file as soon as it ends (a log, a
  // recorded macro), so that a run ended by a signal or killed loses no
  // line it completed.
  bool lines_through = false;
  // A unit whose writer steps back over lines, into a file that cannot be
  // cut (a stream the run was given, a pipe, a device): the file gets the
  // last complete line, and what was written after it, only when the next
  // line is complete or the unit closes.
  bool holds_last_line = false;
  std::string held;          // bytes not given to the file yet
  std::size_t held_line = 0; // the complete line at the start of held (0: none)
  file_replacement replacement;  // the temporary of a Replace unit
  std::string kind;              // the kind of file, for the messages ("" for none)
};

std::array<Unit, MAX_UNIT + 1> g_units;

bool valid(int unit) { return unit >= MIN_UNIT && unit <= MAX_UNIT; }

const std::string g_empty;

// The last failed step of each unit's file, kept past its close for the
// writer's report and forgotten when the unit opens again: a failure
// belongs to its unit, whatever other units fail meanwhile.
std::array<unit_failure, MAX_UNIT + 1> g_failures;
const unit_failure g_no_failure;

// Notes the failed step of the unit, with errno.
void note_failure(Unit& u) {
  u.write_failed = true;
  g_failures[static_cast<std::size_t>(&u - g_units.data())] = {u.path, errno != 0 ? errno : EIO, u.kind};
}

}  // namespace

const unit_failure& unit_failure_of(int unit) { return valid(unit) ? g_failures[unit] : g_no_failure; }

int unit_open(int unit, const std::string& path, UnitMode mode) {
  if (!valid(unit)) return UNIT_BAD_NUMBER;
  Unit& u = g_units[unit];
  if (u.file) return UNIT_IN_USE;
  const char* how = "r";
  switch (mode) {
    case UnitMode::Read: how = "rb"; break;
    case UnitMode::Update: how = "r+b"; break;
    case UnitMode::Write: how = "wb"; break;
    case UnitMode::Append: how = "ab"; break;
    case UnitMode::Replace: how = "wb"; break;
  }
  file_replacement replacement;
  std::FILE* f = nullptr;
  bool stream = false;
  if (mode == UnitMode::Replace) {
    replacement = file_replacement(path);
    f = replacement.open_stream(how);
  } else if (mode == UnitMode::Write || mode == UnitMode::Append) {
    // A log written into one of the run's own streams (/dev/stdout) goes
    // on where the stream is: the file behind it is neither cut nor
    // written from its start.
    const output_target target = resolve_output_target(path);
    if (target.what == output_target::kind::descriptor) {
      stream = true;
      const int descriptor = open_output_descriptor(target);
      if (descriptor >= 0) f = ::fdopen(descriptor, "wb");
      if (descriptor >= 0 && !f) ::close(descriptor);
    } else if (target.what == output_target::kind::direct) {
      // A named pipe that no program is reading is refused, not waited on.
      const int descriptor =
          open_direct_output(path, O_WRONLY | O_CREAT | (mode == UnitMode::Append ? O_APPEND : O_TRUNC));
      if (descriptor >= 0) f = ::fdopen(descriptor, how);
      if (descriptor >= 0 && !f) ::close(descriptor);
    } else if (target.what != output_target::kind::unusable) {
      f = std::fopen(path.c_str(), how);
    }
  } else {
    f = std::fopen(path.c_str(), how);
  }
  if (!f) return UNIT_OPEN_FAILED;
  g_failures[unit] = unit_failure{};
  u.stream = stream;
  u.lines_through = mode == UnitMode::Write || mode == UnitMode::Append;
  u.replacement = std::move(replacement);
  u.write_failed = false;
  u.file = f;
  u.path = path;
  u.kind.clear();
  u.mode = mode;
  u.line_start = std::ftell(f);
  if (u.line_start < 0) u.line_start = 0;
  u.last_line_start = -1;
  u.writing = false;
  u.holds_last_line = false;
  u.held.clear();
  u.held_line = 0;
  return UNIT_OK;
}

bool unit_is_open(int unit) { return valid(unit) && g_units[unit].file != nullptr; }

const std::string& unit_path(int unit) { return unit_is_open(unit) ? g_units[unit].path : g_empty; }

void unit_name_kind(int unit, std::string_view kind) {
  if (unit_is_open(unit)) g_units[unit].kind = kind;
}

int unit_read_line(int unit, std::string& line) {
  line.clear();
  if (!unit_is_open(unit)) return UNIT_NOT_OPEN;
  Unit& u = g_units[unit];
  if (u.writing) {
    std::fflush(u.file);
    std::fseek(u.file, 0, SEEK_CUR);
    u.writing = false;
  }
  long start = std::ftell(u.file);
  switch (read_bounded_line(u.file, line)) {
    case line_result::line: break;
    case line_result::end: return UNIT_END_OF_FILE;
    case line_result::too_long:
    case line_result::not_text: line.clear(); return UNIT_LINE_REFUSED;
    case line_result::error: line.clear(); return UNIT_IO_ERROR;
  }
  u.last_line_start = start;
  u.line_start = std::ftell(u.file);
  return UNIT_OK;
}

bool unit_regular_file(int unit) { return unit_is_open(unit) && regular_file(g_units[unit].file); }

void unit_keep_last_line(int unit) {
  if (!unit_is_open(unit)) return;
  Unit& u = g_units[unit];
  u.holds_last_line = u.mode != UnitMode::Read && u.mode != UnitMode::Update && (u.stream || !regular_file(u.file));
}

namespace {

// Hands the lines ended so far to the file, in a unit that writes its
// lines through. Into one of the run's own streams the console's lines
// written before them go first, so that the stream keeps the order in
// which both were written.
int end_of_line(Unit& u) {
  if (!u.lines_through) return UNIT_OK;
  if (u.stream) std::fflush(stdout);
  if (std::fflush(u.file) == 0) return UNIT_OK;
  note_failure(u);
  return UNIT_IO_ERROR;
}

// Gives the file the first count bytes held back.
int release_held(Unit& u, std::size_t count) {
  if (count == 0) return UNIT_OK;
  const bool put = std::fwrite(u.held.data(), 1, count, u.file) == count;
  if (!put) note_failure(u);
  u.held.erase(0, count);
  return put ? end_of_line(u) : UNIT_IO_ERROR;
}

// A write into a file that holds its last line back.
int write_held(Unit& u, std::string_view text, bool end_line) {
  u.held.append(text);
  if (!end_line) return UNIT_OK;
  u.held.push_back('\n');
  const int released = release_held(u, u.held_line);
  u.held_line = u.held.size();
  if (released != UNIT_OK) return released;
  return std::ferror(u.file) ? UNIT_IO_ERROR : UNIT_OK;
}

}  // namespace

int unit_write(int unit, std::string_view text, bool end_line) {
  if (!unit_is_open(unit)) return UNIT_NOT_OPEN;
  Unit& u = g_units[unit];
  if (u.mode == UnitMode::Read) return UNIT_IO_ERROR;
  if (u.holds_last_line) return write_held(u, text, end_line);
  if (!u.writing) {
    std::fseek(u.file, 0, SEEK_CUR);
    u.writing = true;
  }
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), u.file) != text.size()) {
    note_failure(u);
    return UNIT_IO_ERROR;
  }
  if (end_line) {
    if (std::fputc('\n', u.file) == EOF) {
      note_failure(u);
      return UNIT_IO_ERROR;
    }
    u.last_line_start = u.line_start;
    long pos = std::ftell(u.file);
    u.line_start = pos < 0 ? u.line_start : pos;
    if (end_of_line(u) != UNIT_OK) return UNIT_IO_ERROR;
  }
  if (!std::ferror(u.file)) return UNIT_OK;
  note_failure(u);
  return UNIT_IO_ERROR;
}

int unit_backspace(int unit) {
  if (!unit_is_open(unit)) return UNIT_NOT_OPEN;
  Unit& u = g_units[unit];
  if (u.holds_last_line) {
    // The line never left the unit: it and what followed it are dropped.
    if (u.held_line > 0) u.held.clear();
    u.held_line = 0;
    return UNIT_OK;
  }
  if (u.last_line_start < 0) return UNIT_OK;  // nothing to step back over
  // What went into a stream the run was given is out of reach: cutting the
  // file behind it would cut what others wrote there after the line.
  if (u.stream) return UNIT_IO_ERROR;
  if (u.writing) {
    if (std::fflush(u.file) != 0) return UNIT_IO_ERROR;
    if (ftruncate(fileno(u.file), u.last_line_start) != 0) return UNIT_IO_ERROR;
  }
  if (std::fseek(u.file, u.last_line_start, SEEK_SET) != 0) return UNIT_IO_ERROR;
  u.line_start = u.last_line_start;
  u.last_line_start = -1;
  return UNIT_OK;
}

int unit_flush(int unit) {
  if (!unit_is_open(unit)) return UNIT_NOT_OPEN;
  Unit& u = g_units[unit];
  if (std::fflush(u.file) == 0) return UNIT_OK;
  note_failure(u);
  return UNIT_IO_ERROR;
}

namespace {

// Closes the unit; a Replace unit's file takes its place when waiting is
// null, or is handed to waiting.
int close_unit(int unit, file_replacement* waiting) {
  if (!unit_is_open(unit)) return UNIT_NOT_OPEN;
  Unit& u = g_units[unit];
  release_held(u, u.held.size());
  bool bad = std::ferror(u.file) != 0 || u.write_failed;
  if (std::fclose(u.file) != 0) {
    if (!bad) note_failure(u);
    bad = true;
  }
  if (u.replacement.pending()) {
    if (bad) {
      u.replacement.discard();
    } else if (waiting != nullptr) {
      *waiting = std::move(u.replacement);
    } else if (!u.replacement.commit()) {
      note_failure(u);
      bad = true;
    }
  }
  u = Unit{};
  return bad ? UNIT_IO_ERROR : UNIT_OK;
}

}  // namespace

int unit_close(int unit) { return close_unit(unit, nullptr); }

int unit_close_waiting(int unit, file_replacement& waiting) { return close_unit(unit, &waiting); }

int unit_discard(int unit) {
  if (!unit_is_open(unit)) return UNIT_NOT_OPEN;
  Unit& u = g_units[unit];
  // What was written stays written, as in a file written in place.
  release_held(u, u.held.size());
  std::fclose(u.file);
  u.replacement.discard();
  u = Unit{};
  return UNIT_OK;
}

int unit_free_number() {
  for (int unit = MAX_UNIT; unit >= MIN_UNIT; --unit)
    if (!g_units[unit].file) return unit;
  return -1;
}

void unit_close_all() {
  for (int unit = MIN_UNIT; unit <= MAX_UNIT; ++unit)
    if (g_units[unit].file) unit_close(unit);
}

}  // namespace talvo
