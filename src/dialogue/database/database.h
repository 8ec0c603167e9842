// The internal database: the named settings of the run, each a name and a
// value held as text, in storing order (a changed entry moves to the end),
// with typed access and the defaults file that keeps them between runs.
//
// Return codes: 0 found, 1 full (or the entry cannot be stored), 2 not
// found, 3 found but not convertible. Where a routine leaves the return
// code, the caller's value stays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The one routine that touches the store. Mode 0 stores value_length
// characters of the value under the name (return code 1 when the database
// is full, the name holds a blank or a control character, or the value has
// more than 256 characters besides trailing blanks: the entry is then not
// stored, and the save names it); mode 1 fetches by name (value and its
// stored length); mode -n returns the n-th entry (name, length, value).
void IO_ACCESS_DATABASE(int mode, std::string& name, int& value_length, std::string& value,
                        int& return_code, int32_t& status);

void IO_SET_KEYVALUE(std::string_view name, int value_length, std::string_view value, int& return_code,
                     int32_t& status);
void IO_SET_IKEYVALUE(std::string_view name, int32_t value, int& return_code, int32_t& status);
void IO_SET_RKEYVALUE(std::string_view name, float value, int& return_code, int32_t& status);
void IO_SET_DKEYVALUE(std::string_view name, double value, int& return_code, int32_t& status);
void IO_SET_LKEYVALUE(std::string_view name, bool value, int& return_code, int32_t& status);

void IO_INQ_KEYVALUE(std::string_view name, int& value_length, std::string& value, int& return_code,
                     int32_t& status);
void IO_INQ_IKEYVALUE(std::string_view name, int32_t& value, int& return_code, int32_t& status);
void IO_INQ_RKEYVALUE(std::string_view name, float& value, int& return_code, int32_t& status);
void IO_INQ_DKEYVALUE(std::string_view name, double& value, int& return_code, int32_t& status);
void IO_INQ_LKEYVALUE(std::string_view name, bool& value, int& return_code, int32_t& status);

// Reads a defaults file into the database: return code 0 loaded, -1 the
// file cannot be opened (a name that is not a regular file is refused with
// a warning), 1 an entry cannot be stored, 2 the reading stopped at a line
// that could not be read (longer than the text-file line length, not
// text, or a read error). An entry whose name line is empty or holds only
// blanks, whose name holds a blank or a control character, whose name is
// longer than 80 or whose value is longer than 256 characters, and a last
// name line without its value line, is left out with a warning that names
// it and its line. The reading stops at a line that cannot be read and at
// the first entry the database has no room for: the entries before it are
// stored and a warning names the line and the limit reached. A file read
// in part, either way, is kept as it was beside itself (kept_copy.h) under
// a name the warning gives; a file whose copy could not be kept is not
// written over by IO_SAVE_DATABASE.
void IO_LOAD_DATABASE(std::string_view file_name, int& return_code, int32_t& status);

// Writes the database to a defaults file (entries whose names begin with "#"
// are left out): return code 0 written, -1 the file cannot be opened (also
// a name that is not a regular file, which stays as it is), 1 the file
// could not be written completely, or it was read in part and no copy of
// it could be kept (the old file is then kept). Each failure is said with
// the file's name and the reason; a written file is followed by a warning
// for each setting of the run that the database could not store.
void IO_SAVE_DATABASE(std::string_view file_name, int& return_code, int32_t& status);

// Why the last IO_SAVE_DATABASE failed, in a few words ("the folder "x"
// does not exist"); empty when it wrote the file.
const std::string& database_save_failure();

namespace talvo {

inline constexpr int DATABASE_MAX_ENTRIES = 400;
inline constexpr int DATABASE_STORE_LENGTH = 30000;
inline constexpr int DATABASE_NAME_COMPARED = 40;
// The longest name a defaults file's name line may give.
inline constexpr int DATABASE_NAME_LINE = 80;
inline constexpr int DATABASE_TYPED_NAME = 32;
inline constexpr int DATABASE_VALUE_LENGTH = 256;

// Stores the text without its trailing blanks under the name; a full
// database leaves the entry unstored, as IO_SET_KEYVALUE does.
void store_trimmed_text(std::string_view name, std::string_view text, int32_t& status);

// Number of entries and characters in use (names, blanks and values).
int database_count();
int database_characters();

// For tests: the database emptied, as at program start.
void database_reset_for_tests();

}  // namespace talvo
