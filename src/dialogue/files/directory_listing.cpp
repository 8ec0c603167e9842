/*
 * Builds packed name lists for a file selection, narrows them, and resolves typed paths against a
 * current directory. IO_LISTFILES drives the list: IO_DIRECTORY fills buffer and start,
 * IO_FILESTYPE and IO_FILESMATCH set the selection flags, and IO_FILESORDER turns the flags into
 * ordered numbers, so it has to come last. These steps share start, buffer, selection and
 * num_selected, and the later ones read names back through packed_name. IO_CHANGEDIR does not
 * touch the list: it works on path text and asks the file system whether a target exists and of
 * what kind it is.
 */
#include "dialogue/files/directory_listing.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/platform.h"
#include "dialogue/status.h"

namespace talvo {

// Name i runs from start[i-1] up to, but not including, start[i]: with start = {1, 6, 9}, name 2
// is the three characters at positions 6 to 8. Numbers or positions out of range give an empty
// string, which callers have to treat as no name.
std::string packed_name(int i, int n, const std::vector<int32_t>& start, const std::string& buffer) {
  if (i < 1 || i > n || static_cast<std::size_t>(i) >= start.size()) return std::string();
  const int64_t from = start[static_cast<std::size_t>(i - 1)];
  const int64_t to = start[static_cast<std::size_t>(i)];
  if (from < 1 || to < from || to - 1 > static_cast<int64_t>(buffer.size())) return std::string();
  return buffer.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from));
}

namespace {

// The number of selection flags that can be read or written for n names.
int usable(int n, const std::vector<bool>& selection) {
  // A selection vector shorter than n limits the loops, so that no flag is read past its end; a
  // negative n gives 0.
  return std::max(0, std::min<int>(n, static_cast<int>(selection.size())));
}

// The directory as a new current directory is kept: without a delimiter at
// its end, unless it is a root ("/", "C:\").
std::string without_final_delimiter(std::string directory, char delimiter, bool windows) {
  // The size test keeps "/" and the colon test keeps "C:\", while "/data//" loses both final
  // delimiters.
  while (directory.size() > 1 && directory.back() == delimiter &&
         !(windows && directory.size() == 3 && directory[1] == ':'))
    directory.pop_back();
  return directory;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Existence and kind of a path (kind 1 file, 2 directory).
bool path_exists(const std::string& path, int& kind, int32_t& status) {
  bool exists = false;
  int code = 0;
  kind = 0;
  IO_FILEEXIST(path, exists, kind, code, status);
  return exists;
}

}  // namespace

}  // namespace talvo

using namespace talvo;

void IO_LISTFILES(std::string_view directory, int max_names, int max_types, int num_types,
                  const std::vector<std::string>& types, std::string_view filter, int& return_code, int& n,
                  std::vector<bool>& selection, int& num_selected, std::vector<int32_t>& order,
                  std::vector<int32_t>& start, std::string& buffer, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_LISTFILES V0.1")) return;
  IO_DIRECTORY(true, directory, max_names, return_code, n, start, buffer, status);
  // A list cut short by LIST_TOO_MANY or LIST_BUFFER_FULL also ends here: n, start and buffer
  // describe the names that fitted, but nothing has been selected or ordered.
  if (return_code != 0 || status != STATUS_GOOD) return;
  if (selection.size() < static_cast<std::size_t>(n)) selection.resize(static_cast<std::size_t>(n));
  const int types_used = std::clamp(num_types, 0, static_cast<int>(types.size()));
  // The test is on num_types, not types_used: a nonzero count with an empty types vector selects
  // nothing, whereas a count of zero selects everything.
  if (num_types != 0) {
    // Cleared first because IO_FILESTYPE only adds names; called once per type, it makes the types
    // alternatives to one another.
    std::fill(selection.begin(), selection.begin() + n, false);
    num_selected = 0;
    for (int t = 0; t < types_used; ++t)
      IO_FILESTYPE(max_names, n, start, buffer, types[static_cast<std::size_t>(t)], selection, num_selected, status);
  } else {
    std::fill(selection.begin(), selection.begin() + n, true);
    num_selected = n;
  }
  // Runs after the types and only removes names, so a shown name satisfies both a type and the
  // filter.
  if (!trim_blanks(filter).empty()) IO_FILESMATCH(max_names, n, start, buffer, filter, selection, num_selected, status);
  IO_FILESORDER(max_names, n, start, buffer, num_selected, selection, order, status);
}

void IO_DIRECTORY(bool files_wanted, std::string_view directory, int max_names, int& return_code, int& n,
                  std::vector<int32_t>& start, std::string& buffer, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_DIRECTORY V0.3")) return;
  // Blanked without a change of size, because the size is the capacity; the replace below also
  // swaps equal lengths for the same reason.
  buffer.assign(buffer.size(), ' ');
  // Positions are 32-bit: a larger buffer is used up to that limit.
  const std::size_t capacity = std::min<std::size_t>(buffer.size(), INT32_MAX - 1);
  n = 0;
  return_code = LIST_OK;
  // One entry more than max_names, for the end position of the last name.
  if (start.size() < static_cast<std::size_t>(std::max(max_names, 0)) + 1)
    start.resize(static_cast<std::size_t>(std::max(max_names, 0)) + 1);

  std::string_view path = trim_blanks(directory);
  std::vector<std::string> names;
  if (path.empty()) {
    // The level above the roots: no files; the roots as directories.
    if (!files_wanted) names = logical_drives();
  } else {
    int code = list_directory(std::string(path), files_wanted, names);
    if (code != LISTDIR_OK) {
      return_code = code == LISTDIR_CANNOT_ENTER ? LIST_CANNOT_ENTER : LIST_CANNOT_OPEN;
      // With n = 0 this describes a valid empty list.
      start[0] = 1;
      return;
    }
  }

  std::size_t next = 0;  // 0-based position of the next free character
  for (const std::string& name : names) {
    if (n >= max_names) {
      return_code = LIST_TOO_MANY;
      break;
    }
    // next never exceeds capacity, so the subtraction cannot wrap. The first name that does not
    // fit ends the list, even if a shorter one follows it.
    if (name.size() > capacity - next) {
      return_code = LIST_BUFFER_FULL;
      break;
    }
    start[static_cast<std::size_t>(n)] = static_cast<int32_t>(next + 1);
    buffer.replace(next, name.size(), name);
    next += name.size();
    ++n;
  }
  // Closes the last name, also after an early break: names of 5 and 3 characters leave start as 1,
  // 6, 9.
  start[static_cast<std::size_t>(n)] = static_cast<int32_t>(next + 1);
}

void IO_FILESTYPE(int max_names, int n, const std::vector<int32_t>& start, const std::string& buffer,
                  std::string_view type, std::vector<bool>& selection, int& num_selected, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_FILESTYPE V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  if (max_names < 2) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  const int count = usable(n, selection);
  num_selected = 0;
  for (int i = 1; i <= count; ++i) {
    // A flag already set is kept untested but still counted, so num_selected is the total over
    // this and earlier types, not the matches of this type alone.
    if (!selection[static_cast<std::size_t>(i - 1)]) {
      std::string name = packed_name(i, n, start, buffer);
      bool matches = false;
      // IO_FILETYPE fails the status on an empty name, so such a name is settled here as no match.
      if (!name.empty()) IO_FILETYPE(name, type, matches, status);
      selection[static_cast<std::size_t>(i - 1)] = matches;
    }
    if (selection[static_cast<std::size_t>(i - 1)]) ++num_selected;
  }
}

void IO_FILETYPE(std::string_view file_name, std::string_view type, bool& matches, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_FILETYPE V0.2";
  if (status_bad_on_entry(status, kPosition)) return;
  std::string_view name = trim_blanks(file_name);
  std::string_view wanted = trim_blanks(type);
  if (name.empty() || wanted.empty()) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  // The last dot decides: "a.tar.gz" has the type "gz", while ".gz" and "a." have none.
  const std::size_t dot = name.rfind('.');
  // The dot neither first nor last (1 < p < length, counted from 1).
  matches = dot != std::string_view::npos && dot >= 1 && dot + 1 < name.size() && name.substr(dot + 1) == wanted;
}

void IO_FILESMATCH(int max_names, int n, const std::vector<int32_t>& start, const std::string& buffer,
                   std::string_view pattern, std::vector<bool>& selection, int& num_selected, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_FILESMATCH V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  if (max_names < 2) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  const int count = usable(n, selection);
  num_selected = 0;
  for (int i = 1; i <= count; ++i) {
    // A flag that is off stays off, so this call can only narrow the selection, the opposite of
    // IO_FILESTYPE.
    if (!selection[static_cast<std::size_t>(i - 1)]) continue;
    std::string name = packed_name(i, n, start, buffer);
    bool matches = false;
    if (!name.empty()) IO_STRINGMATCH(name, pattern, matches, status);
    selection[static_cast<std::size_t>(i - 1)] = matches;
    if (matches) ++num_selected;
  }
}

void IO_STRINGMATCH(std::string_view text, std::string_view pattern, bool& matches, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_STRINGMATCH V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  const std::string_view t = trim_blanks(text);
  const std::string_view p = trim_blanks(pattern);
  if (t.empty() || p.empty()) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  // Without a star the whole text must equal the pattern; past this point there are at least two
  // pieces, so head and tail are distinct.
  if (p.find('*') == std::string_view::npos) {
    matches = t == p;
    return;
  }
  matches = false;
  // The literal pieces between the stars.
  std::vector<std::string_view> pieces;
  // "a*b*c" splits into "a", "b", "c"; a lone "*" gives two empty pieces and so matches any text
  // that is not blank.
  std::size_t from = 0;
  while (true) {
    std::size_t star = p.find('*', from);
    if (star == std::string_view::npos) {
      pieces.push_back(p.substr(from));
      break;
    }
    pieces.push_back(p.substr(from, star - from));
    from = star + 1;
  }
  // pieces.front() stands before the first star, pieces.back() after the
  // last; either is empty when the pattern begins or ends with a star.
  const std::string_view head = pieces.front();
  const std::string_view tail = pieces.back();
  if (t.substr(0, head.size()) != head) return;
  std::size_t position = head.size();
  // Each middle piece takes its earliest place after the one before, which leaves the most text
  // for the rest, so no backtracking is needed. Two stars in a row give an empty piece, found at
  // once.
  for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
    std::size_t found = t.find(pieces[k], position);
    if (found == std::string_view::npos) return;
    position = found + pieces[k].size();
  }
  // The tail may not overlap what is already matched: for "ab*ba" on "aba" the head uses 2
  // characters and leaves 1, too few for "ba". Without this test the "b" would count twice.
  if (tail.size() > t.size() - position) return;
  matches = t.substr(t.size() - tail.size()) == tail;
}

void IO_FILESORDER(int max_names, int n, const std::vector<int32_t>& start, const std::string& buffer,
                   int num_selected, const std::vector<bool>& selection, std::vector<int32_t>& order,
                   int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_FILESORDER V0.1";
  if (status_bad_on_entry(status, kPosition)) return;
  if (max_names < 2) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  constexpr std::size_t kCompared = 132;
  struct Item {
    std::string key;
    int32_t number;
  };
  std::vector<Item> items;
  const int count = usable(n, selection);
  // Stops after num_selected names, so the count has to agree with the flags: one that is too low
  // drops the later names before sorting.
  for (int i = 1; i <= count && static_cast<int>(items.size()) < std::max(num_selected, 0); ++i) {
    if (!selection[static_cast<std::size_t>(i - 1)]) continue;
    std::string key = packed_name(i, n, start, buffer).substr(0, kCompared);
    key.resize(kCompared, ' ');
    items.push_back({std::move(key), i});
  }
  // By character code on the blank-padded first 132 characters; equal keys
  // keep their list order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  // The vector only grows; entries after the sorted names keep their former values.
  if (order.size() < items.size()) order.resize(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) order[k] = items[k].number;
}

// Tries the forms of a path in a fixed order: empty, ".", absolute, leading "..", Windows drive,
// relative. Each form returns on its own, and the order matters because the relative case takes
// whatever is left. With return code 1 or 2 the directory and file_named keep the values they had.
void IO_CHANGEDIR(std::string& directory, std::string& typed_path, int& return_code, bool& file_named,
                  int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_CHANGEDIR V0.6")) return;
  const bool windows = windows_system();
  const char delim = windows ? '\\' : '/';

  std::string t;
  int translate_code = 0;
  IO_TRANS_PATH(typed_path, translate_code, t, status);
  if (translate_code != 0) {
    return_code = 1;
    return;
  }
  t = std::string(trim_blanks(t));
  // Every success below ends with code 0; unless said otherwise the typed
  // path is used up and names no file.
  auto done = [&](const std::string& new_directory) {
    directory = without_final_delimiter(new_directory, delim, windows);
    typed_path.clear();
    file_named = false;
    return_code = 0;
  };
  auto done_with_file = [&](const std::string& new_directory, const std::string& file) {
    directory = without_final_delimiter(new_directory, delim, windows);
    typed_path = file;
    file_named = true;
    return_code = 0;
  };

  if (t.empty()) {
    typed_path.clear();
    file_named = false;
    return_code = 0;
    return;
  }
  const std::size_t n = t.size();
  const std::size_t last_delim = t.rfind(delim);  // npos when none

  // The current directory, from its first non-blank character.
  std::string current(trim_blanks(directory));
  {
    std::size_t first = current.find_first_not_of(' ');
    current = first == std::string::npos ? std::string() : current.substr(first);
  }
  const std::string root(1, delim);

  if (t == "." || t == std::string(".") + delim) {
    typed_path.clear();
    file_named = false;
    return_code = 0;
    return;
  }

  int kind = 0;
  // A bare "C:\" has only three characters and is left to the drive cases further down.
  const bool absolute = t[0] == delim || (windows && n > 3 && is_letter(t[0]) && t[1] == ':' && t[2] == '\\');
  if (absolute) {
    if (!path_exists(t, kind, status)) {
      return_code = 1;
      return;
    }
    if (kind == 2) {
      done(t);
    } else {
      // For "/a.txt" the last delimiter is the first character, so the folder comes out empty and
      // the root takes its place.
      std::string folder = t.substr(0, last_delim);
      done_with_file(folder.empty() ? root : folder, t.substr(last_delim + 1));
    }
    return;
  }

  if (t.compare(0, 2, "..") == 0) {
    // Count the leading ".." parts; each ends T or is followed by the
    // delimiter.
    std::size_t position = 0;
    int levels = 0;
    while (t.compare(position, 2, "..") == 0) {
      // The end of the text is tested before the character after the dots is looked at. "../../x"
      // gives 2 levels and the rest "x"; "..x" gives code 2.
      if (position + 2 == n) {
        ++levels;
        position = n;
        break;
      }
      if (t[position + 2] != delim) {
        return_code = 2;
        return;
      }
      ++levels;
      position += 3;
    }
    const std::string rest = t.substr(position);
    // Climb: each delimiter found scanning backwards ends one level; one
    // delimiter at the very end does not count.
    std::size_t scan_end = current.size();
    if (scan_end > 0 && current[scan_end - 1] == delim) --scan_end;
    std::size_t found_at = std::string::npos;  // 0-based position of the last delimiter found
    int found = 0;
    // From "/home/u/data" with 2 levels, the scan meets the delimiters at 7 and then 5, so
    // found_at is 5 and the new directory is "/home".
    for (std::size_t j = scan_end; j > 0 && found < levels; --j) {
      if (current[j - 1] == delim) {
        ++found;
        found_at = j - 1;
      }
    }
    // levels is at least 1 here, so found_at has been set whenever this test lets the code go on.
    if (found < levels) {
      return_code = 1;
      return;
    }
    // e (1-based) is the position just before that delimiter.
    const std::size_t e = found_at;
    if (rest.empty()) {
      // One level up from "/home" finds the delimiter at 0; the text before it is empty, so the
      // root is used.
      done(e <= 1 ? root : current.substr(0, e));
      return;
    }
    // Keeps the delimiter, so that the rest can be appended directly.
    const std::string parent = current.substr(0, e + 1);
    const std::string candidate = parent + rest;
    if (!path_exists(candidate, kind, status)) {
      return_code = 1;
      return;
    }
    if (kind == 2) {
      done(candidate);
    } else {
      const std::size_t rest_delim = rest.rfind(delim);
      const std::string folder = parent + (rest_delim == std::string::npos ? std::string() : rest.substr(0, rest_delim));
      // t holds a delimiter in this branch, since a rest can only follow "..", a delimiter and the
      // name; last_delim is therefore not npos.
      done_with_file(folder, t.substr(last_delim + 1));
    }
    return;
  }

  // "d", "d:" and "d:\" all lead to the root of that drive, with no check that it exists. A single
  // letter typed on Windows is thus taken as a drive and not as a relative name.
  if (windows) {
    if (n == 1 && is_letter(t[0])) {
      done(t + ":\\");
      return;
    }
    if (n == 2 && is_letter(t[0]) && t[1] == ':') {
      done(t + "\\");
      return;
    }
    if (n == 3 && t[1] == ':' && t[2] == '\\') {
      done(t);
      return;
    }
  }

  // A relative path.
  std::string base = current;
  // An empty current directory turns into the delimiter alone, so the path is then taken from the
  // root.
  if (base.empty() || base.back() != delim) base.push_back(delim);
  const std::string candidate = base + t;
  if (!path_exists(candidate, kind, status)) {
    return_code = 1;
    return;
  }
  if (kind == 2) {
    done(candidate);
  } else if (last_delim == std::string::npos) {
    // The file lies in the current directory, which therefore stays exactly as the caller gave it.
    typed_path = t;
    file_named = true;
    return_code = 0;
  } else {
    // From "/home", "sub/x.txt" moves the directory to "/home/sub" and leaves "x.txt" as the typed
    // path.
    done_with_file(base + t.substr(0, last_delim), t.substr(last_delim + 1));
  }
}
