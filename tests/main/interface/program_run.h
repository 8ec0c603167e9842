// End-to-end runs of the talvo program: standard input from a text, a
// temporary home folder for the defaults file, and the console read back
// line by line.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace talvo::test {


namespace fs = std::filesystem;

struct Outcome {
  int exit_code = -1;
  std::vector<std::string> lines;  // standard output
  std::string errors;              // standard error
  long peak_resident_kb = 0;       // the largest resident size the run reached
};

// Runs the command in the shell, as std::system does, and notes the largest
// resident size in kilobytes that the shell or any program it waited for
// reached. The status is std::system's. With a user given (not negative),
// the shell runs as that user, in the group of the same number and no
// other, which only the super-user may ask.
inline int run_shell(const std::string& command, long& peak_resident_kb, int user = -1) {
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  if (user >= 0) {
    pid = ::fork();
    if (pid == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(user)) != 0 ||
          ::setuid(static_cast<uid_t>(user)) != 0)
        ::_exit(127);
      ::execv("/bin/sh", const_cast<char* const*>(argv));
      ::_exit(127);
    }
    if (pid < 0) return -1;
  } else if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), ::environ) != 0) {
    return -1;
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) return -1;
  peak_resident_kb = usage.ru_maxrss;
  return status;
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The console's lines, each ended by a newline, and then standard error.
inline std::string text_of(const Outcome& r) {
  std::string text;
  for (const std::string& line : r.lines) text += line + "\n";
  return text + r.errors;
}

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The program as another user may run it: the build's own may lie in a
// folder that only the test's user can reach (a checkout in a private
// folder), so it is copied once per test program below the scratch root,
// which every user can reach.
inline const std::string& program_for_any_user() {
  static const std::string copy = [] {
    const fs::path to = short_scratch_root() / "program" / "talvo";
    fs::create_directories(to.parent_path());
    fs::copy_file(TALVO_PROGRAM, to, fs::copy_options::overwrite_existing);
    const fs::perms reachable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(to.parent_path(), reachable);
    fs::permissions(to, reachable);
    return to.string();
  }();
  return copy;
}

// A scratch folder that every user may write, as the system's /tmp is, for
// runs made as another user.
inline const std::string& scratch_for_any_user() {
  static const std::string folder = [] {
    const fs::path made = short_scratch_root() / "scratch_of_any_user";
    fs::create_directories(made);
    fs::permissions(made, fs::perms::all | fs::perms::sticky_bit);
    return made.string();
  }();
  return folder;
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = short_scratch_root() / "program_run" / info->name();
    fs::remove_all(folder_);
    fs::create_directories(home());
  }

  fs::path home() const { return folder_ / "home"; }
  fs::path defaults_file() const { return home() / ".talvo.def"; }

  // Runs the program without a display, or with the display of the test's
  // environment when with_display is true; environment is put before the
  // program's name as further NAME=value settings.
  Outcome run(const std::string& arguments, const std::string& input, bool with_display = false,
              const std::string& environment = "") {
    if (input_source_.empty()) {
      std::ofstream out(folder_ / "input.txt", std::ios::binary);
      out << input;
    }
    const std::string source = input_source_.empty() ? std::string("input.txt") : input_source_.string();
    const std::string display = with_display ? "" : "-u DISPLAY ";
    const std::string program = run_as_user_ >= 0 ? program_for_any_user() : std::string(TALVO_PROGRAM);
    // Another user's run keeps its scratch files where that user may write,
    // not in the test's own temporary folder, which may be private.
    const std::string scratch = run_as_user_ >= 0 ? "TMPDIR='" + scratch_for_any_user() + "' " : std::string();
    const std::string limit = time_limit_seconds_ > 0 ? "timeout -k 5 " + std::to_string(time_limit_seconds_) + " " : "";
    const std::string command = "cd '" + folder_.string() + "' && " + limit + "env " + display + "HOME='" +
                                home().string() + "' " + scratch + environment + " '" + program + "' " + arguments +
                                " < '" + source + "' > output" + std::to_string(++runs_) + ".txt 2> errors.txt";
    Outcome r;
    const int result = run_shell(command, r.peak_resident_kb, run_as_user_);
    r.exit_code = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    r.lines = split_lines(read_file(folder_ / ("output" + std::to_string(runs_) + ".txt")));
    r.errors = read_file(folder_ / "errors.txt");
    return r;
  }

  // Value stored under the name in the defaults file, or "(absent)".
  std::string stored(const std::string& name) {
    const std::vector<std::string> lines = split_lines(read_file(defaults_file()));
    for (std::size_t i = 2; i + 1 < lines.size(); i += 2)
      if (lines[i] == name) return lines[i + 1];
    return "(absent)";
  }

  fs::path folder_;
  int runs_ = 0;
  // When set, standard input comes from this file (a named pipe that the
  // test writes as the run goes on) and the input text is not used.
  fs::path input_source_;
  // When positive, a run still going after this many seconds is stopped and
  // ends with the exit code 124 (137 when it had to be killed). A run that
  // waits for input it never gets must not hold the suite up for good.
  int time_limit_seconds_ = 300;
  // When not negative, the runs are made by this user (see run_shell): the
  // test's folder must then be that user's.
  int run_as_user_ = -1;
};

inline const std::vector<std::string> kStartup = {
    " ",
    "                      --------------------------------",
    "                      PROGRAM  TALVO  Version: V18.002",
    " ",
    "                           \"Big Data\" Crusher!!!",
    "                      ________________________________",
    " ",
    "TALVO: 2-D Detector Calibration / Correction; File re-formatting; 2-D Fitting",
    " ",
    "                  YOU CAN ALWAYS ENTER:  ?  OR  HELP",
    "              FOR FURTHER EXPLANATION OF REQUIRED INPUT",
    " ",
    "              No commercial software used !",
    " ",
    "   Version 18: !!! \"GEOMETRIC\" and \"MATHS\" operations now use MASKING !!!",
    "   Version 17: New GSAS format output",
    "   Version 16: New compiler versions",
    "   Version 15: Updated peak search algorithm",
    std::string(78, '-')};

inline const std::vector<std::string> kTrailerEnd = {
    " ",
    std::string(78, '-'),
    "INFO: BYE: TALVO V18.002 exited by user command",
    " ",
    "INFO: Spline surface fitting uses the FITPACK library of P. Dierckx",
    "      CBF file input and output uses the CBF library (CBFlib)",
    "      The \"PRESSURE CALIBRATION\" interface is based on an applet written",
    "      by another author and is used with thanks",
    std::string(78, '-'),
    " "};

inline std::vector<std::string> slice(const std::vector<std::string>& lines, std::size_t from, std::size_t count) {
  if (from >= lines.size()) return {};
  return std::vector<std::string>(lines.begin() + static_cast<long>(from),
                                  lines.begin() + static_cast<long>(std::min(lines.size(), from + count)));
}

inline std::vector<std::string> tail(const std::vector<std::string>& lines, std::size_t count) {
  return slice(lines, lines.size() > count ? lines.size() - count : 0, count);
}

}  // namespace talvo::test
