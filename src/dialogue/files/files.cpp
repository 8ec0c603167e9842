#include "dialogue/files/files.h"

#include <algorithm>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/platform.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/files/regular_file_check.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "dialogue/files/text_units.h"

namespace talvo {

namespace {

struct SystemEntry {
  const char* name;
  int bytes_per_unit;
};

// The operating-system codes 1 to 12, their names and the bytes of their
// record-length unit.
constexpr SystemEntry kSystems[] = {
    {"IBM-AIX", 1},  {"DEC-UNIX", 4},  {"HP-UX-9", 1},     {"HP-UX-10", 1},
    {"SG-IRIX", 4},  {"SG-IRIX64", 4}, {"LINUX", 4},       {"SUN-OS", 4},
    {"SUN-SOLARIS", 4}, {"DEC-VMS", 4}, {"WINDOWS", 4},   {"MAC-OSX", 4},
};

constexpr const char* kMachines[] = {
    "IBM-RS6000", "DEC-ALPHA", "HP-700", "HP-800", "SG-MIPS", "PC", "SUN-4", "DEC-VAX", "MAC",
};

// The name of a file or a path as the platform routines take it: from the
// first character, or the first that is neither blank nor TAB, to the last
// non-blank one.
std::string platform_text(std::string_view text, bool skip_leading) {
  std::string_view trimmed = trim_blanks(text);
  if (skip_leading) {
    std::size_t first = trimmed.find_first_not_of(" \t");
    trimmed = first == std::string_view::npos ? std::string_view() : trimmed.substr(first);
  }
  return std::string(trimmed);
}

}  // namespace

}  // namespace talvo

using namespace talvo;

void IO_OPEN_ASCIIFILE(bool prompt_first, std::string_view mode, int unit, std::string& file_name,
                       int& return_code, int32_t& status) {
  open_text_file(prompt_first, mode, unit, file_name, "file", return_code, status);
}

void talvo::open_text_file(bool prompt_first, std::string_view mode, int unit, std::string& file_name,
                           std::string_view what, int& return_code, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_OPEN_ASCIIFILE V0.7";
  if (status_bad_on_entry(status, kPosition)) return;
  if (unit < MIN_UNIT || unit > MAX_UNIT) {
    status_fail(status, IO_BASE + 17, kPosition);
    return;
  }
  // Exact comparison, upper case included; trailing blanks count for nothing.
  // Any other mode replaces the file as a whole when the unit is closed
  // after a complete write, except "LOG", which writes into the file itself
  // as the run goes (a log or a recorded macro keeps what was written even
  // when the run ends abruptly).
  UnitMode how = UnitMode::Replace;
  if (trim_blanks(mode) == "READ")
    how = UnitMode::Read;
  else if (trim_blanks(mode) == "UPDATE")
    how = UnitMode::Update;
  else if (trim_blanks(mode) == "LOG")
    how = UnitMode::Write;

  bool ask = prompt_first;
  while (true) {
    if (ask) {
      IO_INPSTRING(true, "FILE NAME", 1, {"Enter Name of file"}, 1, {"Unacceptable input"}, 11, file_name,
                   status);
    }
    // A user escape (also the end of the input) ends the asking; so does any
    // other status the prompt returns, which the caller then sees.
    if (status != STATUS_GOOD) {
      return_code = 1;
      return;
    }
    int translate_code = 0;
    std::string path;
    IO_TRANS_PATH(file_name, translate_code, path, status);
    if (translate_code != 0) {
      // A file to be written: its name and why, before the system's lines.
      if (how == UnitMode::Replace || how == UnitMode::Write)
        report_unopened_text_output(std::string(trim_blanks(file_name)), what);
      IO_WRITE("WARNING: Problem translating: ", status);
      IO_WRITE(file_name, status);
      return_code = 1;
      return;
    }
    // A directory is never opened as a text file, and a file to be read
    // must be a regular one: the open of a named pipe would wait for ever.
    // An input macro is a stream of commands, which another program may
    // write into a pipe as the run goes ("-mac <(...)"), so that unit
    // refuses only a folder.
    bool refused = false;
    if ((how == UnitMode::Read || how == UnitMode::Update) && unit != INPUT_MACRO_UNIT) {
      refused = refused_as_not_regular(path);
    } else {
      bool exists = false;
      IO_FILEEXIST_C(path, exists, refused);
    }
    if (!refused && unit_open(unit, path, how) == UNIT_OK) {
      unit_name_kind(unit, what);
      return_code = 0;
      return;
    }
    return_code = 1;
    // A file to be written that cannot be: its name and why, before the
    // name is asked for again.
    if (how == UnitMode::Replace || how == UnitMode::Write) report_unopened_text_output(path, what);
    if (!prompt_first) return;
    IO_WRITE("WARNING: Error in opening file, Please retype name", status);
    ask = true;
  }
}

void IO_RECL(int& bytes_per_unit, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_RECL V0.11";
  if (status_bad_on_entry(status, kPosition)) return;
  std::string system_name;
  std::string machine_name;
  IO_SYSTEM_NAME(system_name, machine_name, status);
  for (const SystemEntry& entry : kSystems) {
    if (trim_blanks(system_name) == entry.name) {
      bytes_per_unit = entry.bytes_per_unit;
      return;
    }
  }
  IO_WRITE("ERROR: Unknown system/compiler combination: the number of bytes in which", status);
  IO_WRITE("       this system counts the record length of a direct-access file is", status);
  IO_WRITE("       not known.", status);
  IO_WRITE(" ", status);
  IO_WRITE("       Find out the record-length unit of this system and compiler (the", status);
  IO_WRITE("       unit of RECL= when a direct-access file is opened), add the", status);
  IO_WRITE("       system name and its unit to the table of IO_RECL and re-build.", status);
  IO_WRITE(" ", status);
  status_fail(status, IO_BASE + 1009, kPosition);
}

void IO_READ_FILE(int unit, std::string& line, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_READ_FILE V0.3";
  if (status_bad_on_entry(status, kPosition)) return;
  line.clear();
  if (unit_read_line(unit, line) != UNIT_OK) status_fail(status, IO_BASE + 1001, kPosition);
}

void IO_FILESIZE(std::string_view file_name, int64_t& size, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_FILESIZE V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  if (trim_blanks(file_name).empty()) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  IO_FILESIZE_C(platform_text(file_name, false), size);
}

void IO_FILEEXIST(std::string_view path, bool& exists, int& kind, int& return_code, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_FILEEXIST V0.2";
  if (status_bad_on_entry(status, kPosition)) return;
  if (trim_blanks(path).empty()) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  return_code = 0;
  std::string text = platform_text(path, true);
  bool directory = false;
  if (text.empty()) {
    exists = false;
    return;
  }
  IO_FILEEXIST_C(text, exists, directory);
  if (exists) kind = directory ? 2 : 1;
}

void IO_GETCWD(int& return_code, std::string& directory, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_GETCWD V0.5")) return;
  directory.clear();
  IO_GETCWD_C(return_code, directory);
  std::string system_name;
  std::string machine_name;
  IO_SYSTEM_NAME(system_name, machine_name, status);
  std::string_view system = trim_blanks(system_name);
  const bool windows = system == "WINDOWS" || system == "WINDOWS-NT";
  if (windows) std::replace(directory.begin(), directory.end(), '/', '\\');
  const char delimiter = windows ? '\\' : '/';
  directory.resize(static_cast<std::size_t>(IO_LENTRIM(directory)));
  if (directory.empty() || directory.back() != delimiter) directory.push_back(delimiter);
}

void IO_TIMES(float& time_of_day, float& process_clock, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_TIMES V0.1")) return;
  int hour = 0, minute = 0, second = 0, code = 0;
  int64_t ticks = 0, rate = 1;
  IO_TIMESC(hour, minute, second, ticks, rate, code);
  if (code != 0) {
    status_fail(status, IO_BASE + 9999, "Subroutine IO_TIMESC V0.1");
    return;
  }
  time_of_day = static_cast<float>((hour * 60 + minute) * 60 + second);
  if (rate <= 0) rate = 1;
  // Millisecond resolution, whatever the rate of the clock.
  const int64_t milliseconds = ticks / rate * 1000 + (ticks % rate) * 1000 / rate;
  process_clock = static_cast<float>(static_cast<double>(milliseconds) / 1000.0);
}

void IO_SLEEP(float seconds, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SLEEP V0.2")) return;
  IO_SLEEP_C(real_to_int64(static_cast<double>(seconds) * 1000.0));
}

std::string IO_LOGINNAME(int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Function IO_LOGINNAME V0.3")) return std::string();
  std::string name;
  int code = 0;
  IO_LOGINNAME_C(name, code);
  if (code != 0 || name.empty()) {
    return_code = -1;
    return "*** UNKNOWN ***";
  }
  return name;
}

void IO_SYSTEM_NAME(std::string& system_name, std::string& machine_name, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SYSTEM_NAME V0.3")) return;
  int os_code = 0;
  int machine_code = 0;
  IO_SYSTEM_CODES(os_code, machine_code);
  if (os_code >= 1 && os_code <= static_cast<int>(std::size(kSystems))) system_name = kSystems[os_code - 1].name;
  if (machine_code >= 1 && machine_code <= static_cast<int>(std::size(kMachines)))
    machine_name = kMachines[machine_code - 1];
}
