#include "dialogue/database/database.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/files/bounded_line.h"
#include "dialogue/dialogue_state.h"
#include "dialogue/io_state.h"
#include "dialogue/outputs/kept_copy.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/platform.h"
#include "dialogue/files/regular_file_check.h"
#include "dialogue/outputs/replace_file.h"
#include "dialogue/outputs/stale_temporaries.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "dialogue/text/tokens.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/outputs/write_failure.h"
#include "dialogue/text/value_text.h"

namespace talvo {

namespace {

using Entry = DATABASE_ENTRY;

// Entries of a defaults file left out that a warning names each; the rest
// are counted.
constexpr int kEntriesNamed = 10;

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

// What became of an entry given to the store.
enum class store_outcome {
  stored,
  no_name,              // an empty name stores nothing
  bad_name,             // a blank or a control character in the name
  long_name,            // a name line of the defaults file over 80 characters
  long_value,           // a value of more than 256 characters
  too_many_entries,     // the database holds 400 entries
  too_many_characters,  // the entry does not fit in the store's characters
  // Entries of a defaults file that are not whole:
  empty_name_line,      // the name line is empty
  blank_name_line,      // the name line holds only blanks
  no_value_line,        // the file ends after the name line
};

std::string outcome_reason(store_outcome outcome) {
  switch (outcome) {
    case store_outcome::bad_name: return "its name holds a blank or a control character";
    case store_outcome::long_name: return "its name is longer than 80 characters";
    case store_outcome::long_value:
      return "its value is longer than " + std::to_string(DATABASE_VALUE_LENGTH) + " characters";
    case store_outcome::too_many_entries:
      return "the internal database holds at most " + std::to_string(DATABASE_MAX_ENTRIES) + " entries";
    case store_outcome::too_many_characters:
      return "the internal database holds at most " + std::to_string(DATABASE_STORE_LENGTH - 2) + " characters";
    case store_outcome::empty_name_line: return "its name line is empty";
    case store_outcome::blank_name_line: return "its name line holds only blanks";
    case store_outcome::no_value_line: return "its value line is missing";
    case store_outcome::stored:
    case store_outcome::no_name: break;
  }
  return "";
}

constexpr std::size_t kStoredValueLength = DATABASE_VALUE_LENGTH;

// A setting of the run that the store refused is noted for the save to
// name; settings of the run alone (names beginning with "#") are never
// saved.
void note_refusal(std::string_view name, store_outcome outcome) {
  if (name.empty() || name[0] == '#') return;
  std::vector<DATABASE_REFUSAL>& refusals = dialogue_state().database_refusals;
  for (DATABASE_REFUSAL& r : refusals)
    if (r.name == name) {
      r.reason = outcome_reason(outcome);
      return;
    }
  refusals.push_back({std::string(name), outcome_reason(outcome)});
}

void forget_refusal(std::string_view name) {
  std::vector<DATABASE_REFUSAL>& refusals = dialogue_state().database_refusals;
  if (refusals.empty()) return;
  std::erase_if(refusals, [&](const DATABASE_REFUSAL& r) { return r.name == name; });
}

// Stores the value (at most 256 characters) under the name (without
// trailing blanks). An entry of the same name is replaced; the new entry
// must fit with the old one counted as free, and when it does not, the old
// entry stays as it was.
store_outcome store_entry(std::string_view name, std::string_view value) {
  const std::string_view key = trim_blanks(name);
  if (key.empty()) return store_outcome::no_name;
  if (!storable_name(key)) return store_outcome::bad_name;
  if (value.size() > kStoredValueLength) return store_outcome::long_value;
  std::vector<Entry>& entries = dialogue_state().database;
  Entry entry{std::string(key), std::string(value)};
  int old = -1;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == entry.name) old = static_cast<int>(i);
  if (old < 0 && static_cast<int>(entries.size()) >= DATABASE_MAX_ENTRIES) return store_outcome::too_many_entries;
  const int characters =
      dialogue_state().database_characters + entry_length(entry) - (old < 0 ? 0 : entry_length(entries[old]));
  if (characters + 1 >= DATABASE_STORE_LENGTH) return store_outcome::too_many_characters;
  if (old >= 0) entries.erase(entries.begin() + old);
  forget_refusal(entry.name);
  entries.push_back(std::move(entry));
  dialogue_state().database_characters = characters;
  return store_outcome::stored;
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
  dialogue_state().database_save_failure = "it was read in part and could not be kept: it is not written over";
  return false;
}

// The warning for an entry of a defaults file that is not read: it names
// the entry, its line and the reason (for a full database, the limit
// reached, after which nothing more is read).
std::string entry_warning(std::string_view name, std::size_t line_number, const std::string& path,
                          store_outcome outcome) {
  const bool full = outcome == store_outcome::too_many_entries || outcome == store_outcome::too_many_characters;
  const std::string shown = outcome == store_outcome::long_name
                                ? std::string(name.substr(0, DATABASE_NAME_LINE)) + "..."
                                : std::string(name);
  return "WARNING: Entry \"" + shown + "\" on line " + std::to_string(line_number) + " of the defaults file \"" +
         path + (full ? "\" and those after it are not read: " : "\" is not read: ") + outcome_reason(outcome);
}

// Stores the entry of a name line and a value line of a defaults file.
store_outcome store_file_entry(const std::string& name_line, const std::string& value_line) {
  const std::string_view name = trim_blanks(name_line);
  if (name.empty()) return name_line.empty() ? store_outcome::empty_name_line : store_outcome::blank_name_line;
  if (name.size() > static_cast<std::size_t>(DATABASE_NAME_LINE) && storable_name(name))
    return store_outcome::long_name;
  return store_entry(name, trim_blanks(value_line));
}

// Stores the entries of a defaults file, the two header lines first
// passed over. An entry that cannot be stored (a name line empty or of
// blanks only, a blank or a control character in its name, a name over 80
// or a value over 256 characters, a last name line without its value line)
// is left out and named in a warning with its line, the first few of them.
// The program never writes such an entry: a line lost or added by hand
// shifts every pair after it, and then the last line stands alone. The
// reading stops at the end of the file, at the first line that cannot be
// read (longer than the text-file line length, not text, or a read error)
// and at the first entry the database has no room for: the entries before
// it are stored and a warning names the line. True when the file was read
// in part: an entry left out or the reading stopped before the end. The
// value is stored without its trailing blanks.
bool store_entries(std::FILE* file, const std::string& path, int& return_code, int32_t& status) {
  std::size_t line_number = 0;
  line_result read = line_result::line;
  std::string name_line;
  std::string value_line;
  for (int i = 0; i < 2 && read == line_result::line; ++i, ++line_number) read = read_bounded_line(file, name_line);
  int left_out = 0;
  while (read == line_result::line) {
    const std::size_t name_line_number = ++line_number;
    read = read_bounded_line(file, name_line);
    if (read != line_result::line) break;
    ++line_number;
    read = read_bounded_line(file, value_line);
    if (line_refused(read)) break;
    const std::string_view name = trim_blanks(name_line);
    const store_outcome outcome =
        read == line_result::end ? store_outcome::no_value_line : store_file_entry(name_line, value_line);
    if (outcome == store_outcome::stored) continue;
    return_code = 1;
    if (outcome == store_outcome::too_many_entries || outcome == store_outcome::too_many_characters) {
      IO_WRITE(entry_warning(name, name_line_number, path, outcome), status);
      return true;
    }
    // An entry that cannot be stored loses only itself.
    if (++left_out <= kEntriesNamed) IO_WRITE(entry_warning(name, name_line_number, path, outcome), status);
  }
  if (left_out > kEntriesNamed)
    IO_WRITE("WARNING: " + std::to_string(left_out - kEntriesNamed) + " more entries of the defaults file \"" + path +
                 "\" are not read",
             status);
  if (!line_refused(read)) return left_out > 0;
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

// Settings of the run that the database could not take are not in the file
// saved: a warning for each reason, with the names of the settings.
void report_refusals() {
  const std::vector<DATABASE_REFUSAL>& refusals = dialogue_state().database_refusals;
  std::vector<std::string> reasons;
  for (const DATABASE_REFUSAL& r : refusals)
    if (std::find(reasons.begin(), reasons.end(), r.reason) == reasons.end()) reasons.push_back(r.reason);
  for (const std::string& reason : reasons) {
    std::vector<std::string> names;
    for (const DATABASE_REFUSAL& r : refusals)
      if (r.reason == reason) names.push_back(r.name);
    if (names.size() == 1) {
      say("WARNING: The setting \"" + names[0] + "\" of this run is not saved: " + reason);
      continue;
    }
    say("WARNING: " + std::to_string(names.size()) + " settings of this run are not saved: " + reason);
    // The names in lines of at most 78 characters.
    std::string line = "        ";
    for (const std::string& name : names) {
      if (line.size() > 8 && line.size() + 1 + name.size() > 78) {
        say(line);
        line = "        ";
      }
      line += " " + name;
    }
    say(line);
  }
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
  dialogue_state().database_refusals.clear();
  dialogue_state().database_characters = 0;
}

}  // namespace talvo

using namespace talvo;

void IO_ACCESS_DATABASE(int mode, std::string& name, int& value_length, std::string& value,
                        int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_ACCESS_DATABASE V0.1 ")) return;
  std::vector<Entry>& entries = dialogue_state().database;

  if (mode == 0) {
    // The value in value_length characters, blank-filled; blanks past the
    // 256 characters a value holds carry nothing and are dropped, while a
    // longer text is refused rather than cut.
    const std::size_t wanted = static_cast<std::size_t>(std::max(value_length, 0));
    const std::string_view given = std::string_view(value).substr(0, wanted);
    std::string text(given.size() > kStoredValueLength ? trim_blanks(given) : given);
    if (text.size() <= kStoredValueLength) text.resize(std::min(wanted, kStoredValueLength), ' ');
    const store_outcome outcome = store_entry(name, text);
    if (outcome == store_outcome::stored || outcome == store_outcome::no_name) return;
    return_code = 1;
    note_refusal(trim_blanks(name), outcome);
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
  std::string text(value.substr(0, static_cast<std::size_t>(std::max(value_length, 0))));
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
  // The temporaries that ended runs left beside the file (a copy kept, a
  // save) go, whether or not this run writes there.
  if (translate_code == 0 && status == STATUS_GOOD) {
    remove_stale_temporaries_beside(path);
    remove_stale_temporaries_beside(scratch_place(path));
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

const std::string& database_save_failure() { return dialogue_state().database_save_failure; }

void IO_SAVE_DATABASE(std::string_view file_name, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SAVE_DATABASE V0.1 ")) return;
  return_code = 0;
  std::string& failure = dialogue_state().database_save_failure;
  failure.clear();
  // A save that cannot begin says which file and why.
  auto refused = [&](const std::string& path, const std::string& reason) {
    say(unwritable_warning("defaults file", path, reason));
    failure = reason;
    return_code = -1;
  };
  std::string target_path;
  int translate_code = 0;
  IO_TRANS_PATH(file_name, translate_code, target_path, status);
  if (translate_code != 0) {
    failure = unwritable_reason(std::string(trim_blanks(file_name)));
    say(unwritable_warning("defaults file", std::string(trim_blanks(file_name)), failure));
    IO_WRITE("WARNING: Problem translating: ", status);
    IO_WRITE(file_name, status);
    return_code = -1;
    return;
  }
  if (target_path.empty()) return refused(target_path, unwritable_reason(target_path));
  // Only a regular file is replaced: a folder, a named pipe or a device
  // named as the defaults file stays as it is.
  struct stat info {};
  if (::stat(target_path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    return refused(target_path, S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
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
  if (unit <= 0) return refused(target_path, "every text unit of the run is in use");
  int open_code = 1;
  switch (replace_text_file(unit, target_path, lines, open_code, status)) {
    case replace_result::written: report_refusals(); break;
    case replace_result::not_opened: refused(target_path, unwritable_reason(target_path)); break;
    case replace_result::not_written:
      // The reason is that of the write, close or rename that failed.
      failure = write_failure_reason(unit_failure_of(unit).error);
      if (failure == kNotWrittenWhole)  // "it could not ..." said of the file
        say("WARNING: The defaults file \"" + target_path + "\" " + failure.substr(3) + ": the file as it was is kept");
      else
        say(unwritable_warning("defaults file", target_path, failure));
      return_code = 1;
      break;
  }
}
