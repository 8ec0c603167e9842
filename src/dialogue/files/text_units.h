// The table of numbered text units: sequential text files (log, recorded and
// input macros, defaults, geometry, PostScript) reached by a unit number.
//
// A connected unit is never taken by a second open; "WRITE" opens truncate;
// reads accept LF and CR LF line ends; the last line written can be stepped
// back over, so that a recorder can replace it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

class file_replacement;

enum class UnitMode {
  Read,    // an existing file, read only
  Update,  // an existing file, read and write
  Write,   // created or truncated, written from the start; one of the
           // run's own streams (/dev/stdout) is written where it stands;
           // each line reaches the file as soon as it is complete
  Append,  // created when missing, written at its end, each line as it is
           // complete
  Replace, // written under a temporary name beside the file and renamed
           // over it at the close; a file that takes an old one's place
           // is on the disk before the rename, and the rename after it
};

// Return codes of the unit routines.
inline constexpr int UNIT_OK = 0;
inline constexpr int UNIT_END_OF_FILE = -1;
inline constexpr int UNIT_NOT_OPEN = 1;
inline constexpr int UNIT_IN_USE = 2;
inline constexpr int UNIT_OPEN_FAILED = 3;
inline constexpr int UNIT_IO_ERROR = 4;
inline constexpr int UNIT_BAD_NUMBER = 5;
// A line longer than the text-file line length, or one that is not text.
inline constexpr int UNIT_LINE_REFUSED = 6;

inline constexpr int MIN_UNIT = 1;
inline constexpr int MAX_UNIT = 99;

int unit_open(int unit, const std::string& path, UnitMode mode);
bool unit_is_open(int unit);
// The file's name as opened (for a Replace unit, the file it replaces).
const std::string& unit_path(int unit);

// Names the kind of file an open unit holds ("log file"), which the message
// of a failed write names; a unit opened anew has none.
void unit_name_kind(int unit, std::string_view kind);

// Reads the next line without its line end (LF or CR LF). UNIT_END_OF_FILE
// at the end of the file; UNIT_LINE_REFUSED for a line longer than the
// text-file line length (dialogue/files/bounded_line.h) or holding a NUL, after
// which the unit is read no further.
int unit_read_line(int unit, std::string& line);

// Whether the unit's file is a regular file, of known and finite length.
bool unit_regular_file(int unit);

// For a writer that steps back over lines (a recorder, the PostScript
// driver), called after the open: where the file cannot be cut (a stream
// the run was given, a pipe, a device), each line is given to it only once
// the next one is complete or the unit closes, so that it receives what a
// regular file would hold. A write that fails is then reported one line
// later.
void unit_keep_last_line(int unit);

// Writes a text, with or without a line end; the result tells whether the
// bytes reached the file.
int unit_write(int unit, std::string_view text, bool end_line);

// Steps back over the last complete line written, so that the next write
// replaces it (the file is cut there). A line written into one of the
// run's own streams stays (UNIT_IO_ERROR), unless the unit keeps its last
// line.
int unit_backspace(int unit);

int unit_flush(int unit);

// Closes the unit; a failing close (lost data) is reported. A Replace
// unit replaces its file only when every write and the close succeeded;
// otherwise its temporary is removed and the old file stays.
int unit_close(int unit);

// Closes a Replace unit as unit_close does, but leaves its file waiting:
// when every write and the close succeeded, its replacement is handed to
// waiting, whose commit() puts the file in place (and whose end, without
// one, removes it), so that a file can take its place together with
// another.
int unit_close_waiting(int unit, file_replacement& waiting);

// Closes the unit without keeping what was written: a Replace unit's
// temporary is removed and the old file stays.
int unit_discard(int unit);

// The last write, flush or close of a unit's file that failed: the file,
// the system's error of that step, and the kind of file the unit was
// named to hold ("" for none). Each unit keeps its own, from the failure
// until the unit is opened again (so past its close, for the writer's
// report); an empty path when the file has had none.
struct unit_failure {
  std::string path;
  int error = 0;
  std::string kind;
};
const unit_failure& unit_failure_of(int unit);

// A free unit number from the top of the range, or -1.
int unit_free_number();

// For tests and shut-down: closes every unit.
void unit_close_all();

// Closes a text unit at the end of its scope, however the scope is left. A
// writer closes it through close(), which gives unit_close's result; a
// file being replaced that reaches the end of the scope still open was
// not finished, and the old file stays. After close() the end of the
// scope leaves the unit alone (the number may name another file by then).
class text_unit_closer {
 public:
  explicit text_unit_closer(int unit) : unit_(unit) {}
  ~text_unit_closer() {
    if (open_) unit_discard(unit_);
  }
  int close() {
    const int result = open_ ? unit_close(unit_) : UNIT_NOT_OPEN;
    open_ = false;
    return result;
  }
  // Closes the unit, its file left waiting (unit_close_waiting).
  int close_waiting(file_replacement& waiting) {
    const int result = open_ ? unit_close_waiting(unit_, waiting) : UNIT_NOT_OPEN;
    open_ = false;
    return result;
  }
  int unit() const { return unit_; }
  text_unit_closer(const text_unit_closer&) = delete;
  text_unit_closer& operator=(const text_unit_closer&) = delete;

 private:
  int unit_;
  bool open_ = true;
};

}  // namespace talvo
