// Files and system services: opening a text file with an optional prompt for
// its name, the record-length unit, reading one line, size, existence and
// kind of a file, the current directory, the clocks, pausing, the login name
// and the names of the build's system and machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Opens a sequential text file on a unit (1 to 99). Mode "READ" or "UPDATE"
// needs an existing file; "LOG" creates the file or empties it and writes
// into it as the run goes; any other mode ("WRITE") writes a new file that
// replaces the old one only when the unit is closed after a complete write
// (the old file stays as it was after a failed one). With
// prompt first the name is asked for until a file opens or the user escapes.
// Return code 0 opened, 1 not opened. A unit already connected is never
// taken over: the open fails.
void IO_OPEN_ASCIIFILE(bool prompt_first, std::string_view mode, int unit, std::string& file_name,
                       int& return_code, int32_t& status);

namespace talvo {

// IO_OPEN_ASCIIFILE for a file of a kind of its own: a file that cannot be
// opened for writing, or whose lines do not all reach the disk, is named as
// what ("log file") with the reason.
void open_text_file(bool prompt_first, std::string_view mode, int unit, std::string& file_name, std::string_view what,
                    int& return_code, int32_t& status);

}  // namespace talvo

// Bytes per record-length unit of direct-access files.
void IO_RECL(int& bytes_per_unit, int32_t& status);

// Reads one line of a unit; end of file or a read error gives status 11001.
void IO_READ_FILE(int unit, std::string& line, int32_t& status);

// Size in bytes; -1 when the file cannot be examined.
void IO_FILESIZE(std::string_view file_name, int64_t& size, int32_t& status);

// Whether the path exists; kind 1 file, 2 directory (set only when it
// exists). The return code is always 0.
void IO_FILEEXIST(std::string_view path, bool& exists, int& kind, int& return_code, int32_t& status);

// Current working directory ending with the delimiter; return code 1 when it
// cannot be obtained.
void IO_GETCWD(int& return_code, std::string& directory, int32_t& status);

// Time of day in seconds since midnight and the process clock in seconds.
void IO_TIMES(float& time_of_day, float& process_clock, int32_t& status);

// Pauses the whole program (whole milliseconds).
void IO_SLEEP(float seconds, int32_t& status);

// Login name of the current user; "*** UNKNOWN ***" and return code -1 when
// it cannot be obtained (otherwise the return code is left).
std::string IO_LOGINNAME(int& return_code, int32_t& status);

// Names of the build's operating system ("LINUX") and machine ("PC").
void IO_SYSTEM_NAME(std::string& system_name, std::string& machine_name, int32_t& status);
