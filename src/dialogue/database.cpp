#include "dialogue/database.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/bounded_line.h"
#include "dialogue/dialogue_state.h"
#include "dialogue/io_state.h"
#include "dialogue/kept_copy.h"
#include "dialogue/messages.h"
#include "dialogue/number_format.h"
#include "dialogue/paths.h"
#include "dialogue/platform.h"
#include "dialogue/regular_file_check.h"
#include "dialogue/replace_file.h"
#include "dialogue/status.h"
#include "dialogue/text_units.h"
#include "dialogue/tokens.h"
#include "dialogue/value_text.h"

namespace talvo {

namespace {

using Entry = DATABASE_ENTRY;

int entry_length(const Entry& entry) {
  return static_cast<int>(entry.name.size() + 1 + entry.value.size());
}

// A name can be stored when it holds no blank and no control character: the
// blank separates name and value in the store and the defaults file keeps one
// name a line.
bool storable_name(std::string_view name) {
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

// The index of the entry whose name equals the name asked for, compared in
// its first 40 characters; -1 when none.
int find_entry(std::string_view name) {
  std::string_view asked = trim_blanks(name.substr(0, DATABASE_NAME_COMPARED));
  for (std::size_t i = 0; i < dialogue_state().database.size(); ++i)
    if (dialogue_state().database[i].name == asked) return static_cast<int>(i);
  return -1;
}

// The name as the typed routines pass it: through a text of 32 characters.
std::string typed_name(std::string_view name) {
  return std::string(trim_blanks(name.substr(0, DATABASE_TYPED_NAME)));
}

// A number's text as the typed stores keep it: without blanks, at most 20
// characters.
std::string number_value(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  std::string value = first == std::string::npos ? std::string() : text.substr(first);
  value = std::string(trim_blanks(value));
  if (value.size() > 20) value.resize(20);
  return value;
}

// Fetches a value for a typed inquiry: the first 20 characters of the stored
// text. False when the name has no entry.
bool fetch_typed(std::string_view name, std::string& text, int32_t& status) {
  std::string key = typed_name(name);
  std::string value;
  int length = 0;
  int code = 0;
  IO_ACCESS_DATABASE(1, key, length, value, code, status);
  if (code != 0) return false;
  text = value.substr(0, 20);
  return true;
}

void store_typed(std::string_view name, const std::string& text, int& return_code, int32_t& status) {
  std::string key = typed_name(name);
  std::string value = text;
  int length = static_cast<int>(value.size());
  IO_ACCESS_DATABASE(0, key, length, value, return_code, status);
}

// A defaults file read in part whose copy could not be kept is not written
// over, so that the part left out of the run is not lost; false, with a
// warning, for such a file.
bool may_write_over(const std::string& path) {
  const std::vector<std::string>& unkept = dialogue_state().defaults_not_kept;
  if (std::find(unkept.begin(), unkept.end(), path) == unkept.end()) return true;
  say("WARNING: The defaults file \"" + path + "\" was read in part and could not be kept: it is not written over");
  return false;
}

// The warning for an entry that the database has no room for: it names the
// entry, its line and the limit reached.
std::string capacity_warning(const std::string& name, std::size_t line_number, const std::string& path) {
  const bool counted_out = database_count() >= DATABASE_MAX_ENTRIES && find_entry(name) < 0;
  const std::string limit = counted_out ? std::to_string(DATABASE_MAX_ENTRIES) + " entries"
                                        : std::to_string(DATABASE_STORE_LENGTH - 2) + " characters";
  return "WARNING: Entry \"" + name + "\" on line " + std::to_string(line_number) + " of the defaults file \"" +
         path + "\" and those after it are not read: the internal database holds at most " + limit;
}

// Stores the entries of a defaults file, the two header lines first
// passed over. The reading stops at the end of the file, at the first line
// that cannot be read (longer than the text-file line length, not text, or
// a read error) and at the first entry the database has no room for: the
// entries before it are stored and a warning names the line. True when the
// reading stopped before the end. The name is read into 80 characters, the
// value into 256, and the value is stored without its trailing blanks.
bool store_entries(std::FILE* file, const std::string& path, int& return_code, int32_t& status) {
  std::size_t line_number = 0;
  line_result read = line_result::line;
  std::string name_line;
  std::string value_line;
  for (int i = 0; i < 2 && read == line_result::line; ++i, ++line_number) read = read_bounded_line(file, name_line);
  bool warned = false;
  while (read == line_result::line) {
    const std::size_t name_line_number = ++line_number;
    read = read_bounded_line(file, name_line);
    if (read != line_result::line) break;
    ++line_number;
    read = read_bounded_line(file, value_line);
    if (read != line_result::line) break;
    std::string name = name_line.substr(0, 80);
    std::string value(trim_blanks(std::string_view(value_line).substr(0, DATABASE_VALUE_LENGTH)));
    int length = static_cast<int>(value.size());
    int store_code = 0;
    IO_ACCESS_DATABASE(0, name, length, value, store_code, status);
    if (store_code != 1) continue;
    return_code = 1;
    // A damaged name loses only its own entry; a full database takes
    // nothing more.
    if (storable_name(trim_blanks(name))) {
      IO_WRITE(capacity_warning(std::string(trim_blanks(name)), name_line_number, path), status);
      return true;
    }
    if (!warned) IO_WRITE("WARNING: Problem storing value in internal data-base from input file", status);
    warned = true;
  }
  if (!line_refused(read)) return false;
  const std::string outcome = "the entries before it are kept";
  IO_WRITE(read == line_result::error ? "WARNING: Line " + std::to_string(line_number) + " of the defaults file \"" +
                                            path + "\" could not be read: " + outcome
                                      : refused_line_warning(line_number, "defaults file", path, outcome),
           status);
  if (return_code == 0) return_code = 2;
  return true;
}

// The file read in part, open as source, is kept beside itself and the
// warning goes on with the copy's name; where no copy can be kept, the file
// is not written over in this run.
void keep_file_read_in_part(int source, const std::string& path, int32_t& status) {
  const std::string copy = keep_copy_beside(source, path);
  std::vector<std::string>& unkept = dialogue_state().defaults_not_kept;
  if (copy.empty()) {
    IO_WRITE("         The file as it was could not be kept beside it: it is not written over", status);
    if (std::find(unkept.begin(), unkept.end(), path) == unkept.end()) unkept.push_back(path);
    return;
  }
  IO_WRITE("         The file as it was is kept as \"" + copy + "\"", status);
  unkept.erase(std::remove(unkept.begin(), unkept.end(), path), unkept.end());
}

// A unit for the defaults file: its own unit when that is free, else any
// free unit, so that an open PostScript file is never disturbed.
int defaults_unit() {
  return unit_is_open(DEFAULTS_UNIT) ? unit_free_number() : DEFAULTS_UNIT;
}

}  // namespace

void store_trimmed_text(std::string_view name, std::string_view text, int32_t& status) {
  const std::string_view trimmed = trim_blanks(text);
  int code = 0;
  IO_SET_KEYVALUE(name, static_cast<int>(trimmed.size()), trimmed, code, status);
}

int database_count() { return static_cast<int>(dialogue_state().database.size()); }

int database_characters() { return dialogue_state().database_characters; }

void database_reset_for_tests() {
  dialogue_state().database.clear();
  dialogue_state().defaults_not_kept.clear();
  dialogue_state().database_characters = 0;
}

}  // namespace talvo

using namespace talvo;

void IO_ACCESS_DATABASE(int mode, std::string& name, int& value_length, std::string& value,
                        int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_ACCESS_DATABASE V0.1 ")) return;
  std::vector<Entry>& entries = dialogue_state().database;

  if (mode == 0) {
    std::string_view key = trim_blanks(name);
    if (key.empty()) return;
    if (!storable_name(key)) {
      return_code = 1;
      return;
    }
    int length = std::clamp(value_length, 0, DATABASE_VALUE_LENGTH);
    Entry entry{std::string(key), std::string(value.substr(0, static_cast<std::size_t>(length)))};
    entry.value.resize(static_cast<std::size_t>(length), ' ');

    // The new entry must fit with the old one of the same name counted as
    // free; when it does not, the old entry stays as it was.
    int old = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].name == entry.name) old = static_cast<int>(i);
    int count = static_cast<int>(entries.size()) + (old < 0 ? 1 : 0);
    int characters = dialogue_state().database_characters + entry_length(entry) - (old < 0 ? 0 : entry_length(entries[old]));
    if (count > DATABASE_MAX_ENTRIES || characters + 1 >= DATABASE_STORE_LENGTH) {
      return_code = 1;
      return;
    }
    if (old >= 0) entries.erase(entries.begin() + old);
    entries.push_back(std::move(entry));
    dialogue_state().database_characters = characters;
    return;
  }

  if (mode == 1) {
    int index = find_entry(name);
    if (index < 0) {
      return_code = 2;
      return;
    }
    value = entries[index].value;
    value_length = static_cast<int>(value.size());
    return_code = 0;
    return;
  }

  if (mode < 0) {
    int64_t number = -static_cast<int64_t>(mode);
    if (number > static_cast<int64_t>(entries.size())) {
      return_code = 2;
      return;
    }
    const Entry& entry = entries[static_cast<std::size_t>(number - 1)];
    name = entry.name;
    value = entry.value;
    value_length = static_cast<int>(value.size());
    return_code = 0;
  }
}

void IO_SET_KEYVALUE(std::string_view name, int value_length, std::string_view value, int& return_code,
                     int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SET_KEYVALUE V0.1 ")) return;
  std::string key = typed_name(name);
  std::string text(value.substr(0, static_cast<std::size_t>(std::clamp(value_length, 0, DATABASE_VALUE_LENGTH))));
  int length = value_length;
  IO_ACCESS_DATABASE(0, key, length, text, return_code, status);
}

void IO_SET_IKEYVALUE(std::string_view name, int32_t value, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SET_IKEYVALUE V0.1 ")) return;
  std::string text;
  IO_ITOC(text, value);
  store_typed(name, number_value(text), return_code, status);
}

void IO_SET_RKEYVALUE(std::string_view name, float value, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SET_RKEYVALUE V0.1 ")) return;
  std::string text;
  IO_RTOC(text, value);
  store_typed(name, number_value(text), return_code, status);
}

void IO_SET_DKEYVALUE(std::string_view name, double value, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SET_DKEYVALUE V0.1 ")) return;
  std::string text;
  IO_DTOC(text, value);
  store_typed(name, number_value(text), return_code, status);
}

void IO_SET_LKEYVALUE(std::string_view name, bool value, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SET_LKEYVALUE V0.1 ")) return;
  store_typed(name, value ? "TRUE" : "FALSE", return_code, status);
}

void IO_INQ_KEYVALUE(std::string_view name, int& value_length, std::string& value, int& return_code,
                     int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_INQ_KEYVALUE V0.1 ")) return;
  std::string key = typed_name(name);
  IO_ACCESS_DATABASE(1, key, value_length, value, return_code, status);
}

void IO_INQ_IKEYVALUE(std::string_view name, int32_t& value, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_INQ_IKEYVALUE V0.1 ")) return;
  std::string text;
  if (!fetch_typed(name, text, status)) {
    return_code = 2;
    return;
  }
  bool success = false;
  int32_t converted = 0;
  IO_TOKTI(text, success, converted, status);
  if (!success) {
    return_code = 3;
    return;
  }
  value = converted;
  return_code = 0;
}

void IO_INQ_RKEYVALUE(std::string_view name, float& value, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_INQ_RKEYVALUE V0.1 ")) return;
  std::string text;
  if (!fetch_typed(name, text, status)) {
    return_code = 2;
    return;
  }
  bool success = false;
  float converted = 0.0f;
  IO_TOKTR(text, success, converted, status);
  if (!success) {
    return_code = 3;
    return;
  }
  value = converted;
  return_code = 0;
}

void IO_INQ_DKEYVALUE(std::string_view name, double& value, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_INQ_DKEYVALUE V0.1 ")) return;
  std::string text;
  if (!fetch_typed(name, text, status)) {
    return_code = 2;
    return;
  }
  bool success = false;
  double converted = 0.0;
  IO_TOKTD(text, success, converted, status);
  if (!success) {
    return_code = 3;
    return;
  }
  value = converted;
  return_code = 0;
}

void IO_INQ_LKEYVALUE(std::string_view name, bool& value, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_INQ_LKEYVALUE V0.1 ")) return;
  std::string text;
  if (!fetch_typed(name, text, status)) {
    return_code = 2;
    return;
  }
  std::string_view word = trim_blanks(text);
  if (word == "TRUE") {
    value = true;
    return_code = 0;
  } else if (word == "FALSE") {
    value = false;
    return_code = 0;
  } else {
    return_code = 3;
  }
}

void IO_LOAD_DATABASE(std::string_view file_name, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_LOAD_DATABASE V0.1 ")) return;
  return_code = 0;
  std::string path;
  int translate_code = 0;
  IO_TRANS_PATH(file_name, translate_code, path, status);
  if (translate_code != 0) {
    IO_WRITE("WARNING: Problem translating: ", status);
    IO_WRITE(file_name, status);
  }
  // Only a regular file is read: a named pipe would hold the start-up.
  if (translate_code != 0 || status != STATUS_GOOD || refused_as_not_regular(path)) {
    return_code = -1;
    return;
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    return_code = -1;
    return;
  }
  // The file is read a block at a time, and only up to where the reading
  // stops.
  std::setvbuf(file.get(), nullptr, _IOFBF, std::size_t{1} << 16);
  if (store_entries(file.get(), path, return_code, status)) keep_file_read_in_part(fileno(file.get()), path, status);
}

void IO_SAVE_DATABASE(std::string_view file_name, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SAVE_DATABASE V0.1 ")) return;
  return_code = 0;
  int open_code = 1;
  auto open_failed = [&]() {
    int32_t out = STATUS_GOOD;
    IO_WRITE("IO_OPEN_ASCIIFILE retstat = " + format_i(open_code, 6), out);
    return_code = -1;
  };
  std::string target_path;
  int translate_code = 0;
  IO_TRANS_PATH(file_name, translate_code, target_path, status);
  if (target_path.empty()) {
    open_failed();
    return;
  }
  if (translate_code != 0) {
    IO_WRITE("WARNING: Problem translating: ", status);
    IO_WRITE(file_name, status);
    open_failed();
    return;
  }
  // Only a regular file is replaced: a folder, a named pipe or a device
  // named as the defaults file stays as it is.
  if (refused_as_not_regular(target_path)) {
    open_failed();
    return;
  }
  if (!may_write_over(target_path)) {
    return_code = 1;
    return;
  }
  // The file replaces the old one only when every byte reached the disk.
  std::vector<std::string> lines = {"DATABASE DEFAULT VALUES FILE", "!!! DO NOT ALTER YOURSELF !!!"};
  for (int n = 1;; ++n) {
    std::string name;
    std::string value;
    int length = 0;
    int code = 2;
    IO_ACCESS_DATABASE(-n, name, length, value, code, status);
    if (code != 0) break;
    if (!name.empty() && name[0] == '#') continue;
    lines.push_back(name);
    lines.push_back(value);
  }
  const int unit = defaults_unit();
  if (unit <= 0) {
    open_failed();
    return;
  }
  switch (replace_text_file(unit, target_path, lines, open_code, status)) {
    case replace_result::written: break;
    case replace_result::not_opened: open_failed(); break;
    case replace_result::not_written: return_code = 1; break;
  }
}
