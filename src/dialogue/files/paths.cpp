/*
 * Cuts file names apart and rebuilds them by searching for the last dot or directory delimiter,
 * and expands a leading "~". The routines that depend on the delimiter take it from
 * windows_system, directly or through IO_DIR_DELIMITER. Expansion runs from IO_TRANS_PATH through
 * IO_USERPATH, which settles whose home is wanted, to IO_HOMEDIR for a named user. Each IO_
 * routine returns at once on a status that is already bad, leaving its results as they were, so
 * callers must give them starting values.
 */
#include "dialogue/files/paths.h"

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/platform.h"
#include "dialogue/status.h"

namespace talvo {

namespace {

// 1-based position of the last occurrence of c in the text; 0 when none.
std::size_t last_position(std::string_view text, char c) {
  std::size_t p = text.rfind(c);
  // The result is also the length of the text through c and the 0-based index of what follows: for
  // "/" in "a/b.c" it is 2, so substr(0, 2) is "a/" and substr(2) is "b.c".
  return p == std::string_view::npos ? 0 : p + 1;
}

}  // namespace

bool windows_system() {
  int32_t status = STATUS_GOOD;
  std::string system_name;
  std::string machine_name;
  // A status of its own keeps this query from touching the caller's; a name left empty counts as
  // not Windows.
  IO_SYSTEM_NAME(system_name, machine_name, status);
  return trim_blanks(system_name) == "WINDOWS";
}

}  // namespace talvo

using namespace talvo;

void IO_DIR_DELIMITER(char& delimiter, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_DIR_DELIMITER V0.1")) return;
  delimiter = windows_system() ? '\\' : '/';
}

void IO_EXTENSION(std::string_view file_name, std::string& extension, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_EXTENSION V0.2")) return;
  std::string_view name = trim_blanks(file_name);
  std::size_t p = last_position(name, '.');
  if (p > 0 && p < name.size())
    extension = name.substr(p);
  else
    extension.clear();
}

void IO_FILEEXTENSION(std::string_view file_name, std::string_view new_extension, int& return_code,
                      std::string& new_file_name, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_FILEEXTENSION V0.1")) return;
  std::string_view name = trim_blanks(file_name);
  std::size_t n = name.size();
  std::size_t dot = last_position(name, '.');
  // Cuts the old dot as well, since one is always put back below: "run.old" with "new" or ".new"
  // gives "run.new", and with a blank extension "run.".
  if (dot > 0) n = dot - 1;
  std::string_view extension = trim_blanks(new_extension);
  std::string result = n == 0 ? std::string(".") : std::string(name.substr(0, n)) + ".";
  if (!extension.empty()) result += extension.substr(extension[0] == '.' ? 1 : 0);
  new_file_name = result;
  return_code = 0;
}

void IO_NOEXTENSION(std::string_view file_name, std::string& name, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_NOEXTENSION V0.1")) return;
  std::string_view text = trim_blanks(file_name);
  std::size_t p = last_position(text, '.');
  // "run.dat" has p 4 and keeps three characters; p 1 is a name like ".dat", with nothing before
  // the dot.
  if (p > 1)
    name = text.substr(0, p - 1);
  else if (p == 0)
    name = text;
  else
    name.clear();
}

void IO_NODIRPATH(std::string_view file_name, std::string& name, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_NODIRPATH V0.3")) return;
  std::string_view text = trim_blanks(file_name);
  std::size_t p = last_position(text, windows_system() ? '\\' : '/');
  // True for a name ending in the delimiter and for a blank one (0 >= 0). Without a delimiter p is
  // 0 and the whole name is kept.
  if (p >= text.size())
    name.clear();
  else
    name = text.substr(p);
}

void IO_DIRPATH(std::string_view file_name, std::string& directory, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_DIRPATH V0.4")) return;
  char delimiter = '/';
  IO_DIR_DELIMITER(delimiter, status);
  std::string_view text = trim_blanks(file_name);
  std::size_t p = last_position(text, delimiter);
  if (p > 0)
    directory = text.substr(0, p);
  else
    directory.clear();
}

void IO_BASENAME(std::string_view file_name, std::string& base_name, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_BASENAME V0.1")) return;
  std::string without_directory;
  // The directory goes first, so that a dot in it is not taken for the extension: "/a.b/run" gives
  // "run".
  IO_NODIRPATH(file_name, without_directory, status);
  IO_NOEXTENSION(without_directory, base_name, status);
}

void IO_OUTFILE(int mode, std::string_view input_file, std::string_view extension,
                std::string_view default_name, std::string& output_file, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_OUTFILE V0.2")) return;
  std::string stem;
  // The extension is appended as given, without adding a dot: "/d/run.in" with ".out" gives
  // "/d/run.out" in mode 1 and "run.out" otherwise.
  if (mode == 1)
    IO_NOEXTENSION(input_file, stem, status);
  else
    IO_BASENAME(input_file, stem, status);
  std::string_view trimmed = trim_blanks(stem);
  if (!trimmed.empty())
    output_file = std::string(trimmed) + std::string(trim_blanks(extension));
  else
    output_file = trim_blanks(default_name);
}

void IO_UP_DIRECTORY(std::string& directory, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_UP_DIRECTORY V0.3")) return;
  return_code = 0;
  const bool windows = windows_system();
  const char delimiter = windows ? '\\' : '/';
  const std::string original(trim_blanks(directory));
  const std::string_view text = original;
  const std::size_t length = text.size();

  // The top levels: a drive root climbs to the list of drives, the root of
  // a single tree has nothing above it.
  if ((windows && length < 4) || (!windows && length < 2)) {
    // "C:" and "C:\" become blank with return code 0; anything shorter stays unchanged with code
    // 1.
    if (windows && length >= 2)
      directory.clear();
    else
      return_code = 1;
    return;
  }

  std::size_t p = last_position(text, delimiter);
  if (windows && p == 3) {
    directory = text.substr(0, 3);
    return;
  }
  // The length is at least 2 here, so this delimiter is not a trailing one: "/usr" climbs to "/".
  if (p == 1) {
    directory = std::string(1, delimiter);
    return;
  }
  // A trailing delimiter is skipped to find the one before it: "/a/b/" has p 5, then 3, giving
  // "/a/", the same as for "/a/b".
  if (p == length) p = last_position(text.substr(0, length - 1), delimiter);
  if (windows && p == 3)
    directory = text.substr(0, 3);
  else if (p == 1)
    directory = std::string(1, delimiter);
  else if (p >= 2)
    directory = text.substr(0, p);
  else
    directory.clear();
}

namespace {

void name_too_long(int32_t& status) {
  IO_WRITE("WARNING: The file name is longer than " + talvo::format_i0(static_cast<int64_t>(talvo::FILE_NAME_LENGTH)) +
               " characters: it is not used",
           status);
}

}  // namespace

void IO_TRANS_PATH(std::string_view path, int& return_code, std::string& translated, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_TRANS_PATH V0.3")) return;
  return_code = 0;
  // A copy, so that the path and the result may be the same text.
  const std::string input(trim_blanks(path));
  std::string_view text = input;
  if (text.empty()) return;
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return;
  text = text.substr(first);
  if (text.size() > FILE_NAME_LENGTH) {
    name_too_long(status);
    return_code = 2;
    return;
  }
  // Set before the expansion, so a "~" path whose home lookup fails comes back unexpanded with a
  // non-zero return code.
  translated = text;
  if (text[0] != '~') return;

  std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) slash = text.size();
  std::string_view user_part = text.substr(0, slash);
  std::string_view rest = text.substr(slash);

  std::string home;
  // Must start at 0: IO_USERPATH leaves the code alone when it finds the current user's home.
  int user_code = 0;
  IO_USERPATH(user_part, user_code, home, status);
  if (user_code != 0) {
    return_code = user_code;
    IO_WRITE("WARNING: Problem obtaining home directory information", status);
    return;
  }
  std::string_view home_text = trim_blanks(home);
  if (home_text.size() + rest.size() > FILE_NAME_LENGTH) {
    name_too_long(status);
    return_code = 2;
    return;
  }
  translated = std::string(home_text) + std::string(rest);
}

void IO_USERPATH(std::string_view user_text, int& return_code, std::string& home, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_USERPATH V0.1")) return;
  std::string_view text = trim_blanks(user_text);
  if (text == "~") {
    if (windows_system()) {
      int login_code = 0;
      std::string login = IO_LOGINNAME(login_code, status);
      IO_HOMEDIR(login, return_code, home, status);
      return;
    }
    // The current user's home: $HOME first, so that a run (or a test) can
    // choose where its defaults file lives.
    home.clear();
    if (!current_home_directory(home)) {
      home.clear();
      return_code = 1;
    }
    return;
  }
  if (text.find('/') != std::string_view::npos) {
    return_code = 3;
    return;
  }
  if (text.size() < 2) {
    return_code = 4;
    return;
  }
  // Drops the first character and passes on at most 32 more, so "~ann" asks for "ann".
  IO_HOMEDIR(text.substr(1, 32), return_code, home, status);
}

void IO_HOMEDIR(std::string_view user_name, int& return_code, std::string& home, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_HOMEDIR V0.4")) return;
  home.clear();
  // Systems without home directories leave the directory blank.
  if (windows_system()) return;
  IO_HOMEDIR_C(std::string(trim_blanks(user_name)), return_code, home);
}
