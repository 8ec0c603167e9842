// End-to-end runs with a defaults file that the run cannot take whole: one
// damaged part-way, one read by two runs at once, one damaged again later,
// and one holding more entries than the database takes. Whatever part of
// the file the run leaves out survives in a copy that a warning names, and
// no copy is written over by a later run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "program_run.h"
#include "support/file_size_limit.h"

namespace talvo::test::defaults_file_run_test {
namespace {

const std::string kHeader = "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n";
const std::string kKeptLead = "         The file as it was is kept as \"";

// A defaults file whose line 8 holds a NUL byte; the entry after it,
// holding the marker, is not read.
std::string damaged_file(const std::string& marker) {
  return kHeader + "DIM1_DATA\n64\nMY_KEY\nmine\nNAME\n" + std::string("v\0v", 3) + "\nLATER_KEY\n" + marker + "\n";
}

// The start of the console of a run that read the damaged file above.
std::vector<std::string> damaged_warnings(const std::string& file, const std::string& copy) {
  return {"WARNING: Line 8 of the defaults file \"" + file +
              "\" is longer than 8192 characters or is not text: the entries before it are kept",
          kKeptLead + copy + "\"", "WARNING: Problem inputting internal database"};
}

// The copy a run's warning names, or "" when none is named.
std::string named_copy(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.starts_with(kKeptLead) && line.ends_with("\"")) return line.substr(kKeptLead.size(), line.size() - kKeptLead.size() - 1);
  return "";
}

// Whether the file holds exactly these bytes; a failure tells the sizes,
// not the texts, which may be megabytes long.
::testing::AssertionResult holds(const std::string& path, const std::string& text) {
  const std::string found = read_file(path);
  if (found == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << " holds " << found.size() << " bytes, not the " << text.size()
                                       << " expected" << (found.size() < 300 ? ": " + found : std::string());
}

// Bytes read so far by this process and by every child it has waited for
// (and theirs in turn); -1 where the system does not count them.
long long bytes_read_by_this_process_and_its_children() {
  std::ifstream in("/proc/self/io");
  std::string key;
  long long value = 0;
  while (in >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// A run of the program without a display, its home folder given, its
// standard input a pipe that the test holds open (so the run waits at its
// first prompt), its console into a file.
class WaitingRun {
 public:
  WaitingRun(const fs::path& home, const fs::path& console) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    typing_ = ends[1];
    std::vector<std::string> settings = {"HOME=" + home.string()};
    for (char** e = ::environ; *e != nullptr; ++e)
      if (!std::string(*e).starts_with("HOME=") && !std::string(*e).starts_with("DISPLAY=")) settings.push_back(*e);
    std::vector<char*> environment;
    for (std::string& setting : settings) environment.push_back(setting.data());
    environment.push_back(nullptr);
    const char* argv[] = {TALVO_PROGRAM, "-nogr", "-dim10x10", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The run starts with the signals the test sends at their default
    // actions, as at a terminal, whatever the test program inherited (a
    // job started in the background from a script ignores SIGINT).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    if (posix_spawn(&pid_, TALVO_PROGRAM, &actions, &attributes, const_cast<char* const*>(argv),
                    environment.data()) != 0)
      pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
  }
  ~WaitingRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      end();
    }
    if (typing_ >= 0) ::close(typing_);
  }
  WaitingRun(const WaitingRun&) = delete;
  WaitingRun& operator=(const WaitingRun&) = delete;

  pid_t pid() const { return pid_; }
  bool running() {
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == 0) return pid_ > 0;
    pid_ = -1;
    return false;
  }
  // Waits for the run's end.
  void end() {
    int status = 0;
    while (pid_ > 0 && ::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int typing_ = -1;
};

// A signal that ends a run while it keeps the copy of a large damaged
// defaults file, at any point of the copy, leaves no part of the copy:
// nothing under a kept name unless it holds the whole file, and no
// temporary. The next run keeps its copy under the first free name.
TEST_F(ProgramRun, ARunEndedWhileKeepingACopyLeavesNoPartOfIt) {
  time_limit_seconds_ = 120;
  const std::string file = defaults_file().string();
  const std::string copy = file + ".bad";
  // The reading stops at line 8; the copy holds 20 megabytes.
  std::string original = damaged_file("the tail");
  original += std::string(std::size_t{20} << 20, 'x');
  std::ofstream(defaults_file(), std::ios::binary) << original;
  const fs::path console = folder_ / "interrupted.txt";
  const auto entries = [&] { return folder_entries(home()); };
  const std::vector<std::string> only_the_file = {".talvo.def"};
  // Microseconds from the first new name beside the file to the signal.
  const int delays[] = {0, 0, 100, 300, 1000, 3000, 10000};
  int interrupted_copies = 0;
  for (const int signal_number : {SIGINT, SIGTERM}) {
    for (const int delay : delays) {
      SCOPED_TRACE(std::string(signal_number == SIGINT ? "SIGINT" : "SIGTERM") + " " + std::to_string(delay) + " us");
      ASSERT_EQ(entries(), only_the_file);
      WaitingRun waiting(home(), console);
      ASSERT_GT(waiting.pid(), 0);
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (entries() == only_the_file && waiting.running() && std::chrono::steady_clock::now() < give_up) {
      }
      ASSERT_TRUE(waiting.running()) << read_file(console);
      if (delay > 0) std::this_thread::sleep_for(std::chrono::microseconds(delay));
      ::kill(waiting.pid(), signal_number);
      waiting.end();
      // The file stays as it was, and a copy under the kept name is whole.
      const std::vector<std::string> left = entries();
      if (left != only_the_file) {
        EXPECT_EQ(left, (std::vector<std::string>{".talvo.def", ".talvo.def.bad"}));
        EXPECT_TRUE(holds(copy, original));
        fs::remove(copy);
      } else {
        ++interrupted_copies;
      }
      EXPECT_TRUE(holds(file, original));
      for (const std::string& entry : left)
        if (entry != ".talvo.def") fs::remove(home() / entry);
    }
  }
  EXPECT_GT(interrupted_copies, 0) << "no signal came before the copy was whole";
  const Outcome r = run("-nogr -dim10x10", "EXIT\nyes\n");
  EXPECT_EQ(slice(r.lines, 0, 3), damaged_warnings(file, copy)) << text_of(r);
  EXPECT_TRUE(holds(copy, original));
  EXPECT_EQ(entries(), (std::vector<std::string>{".talvo.def", ".talvo.def.bad"}));
}

// A run killed while it keeps the copy cannot remove its temporary; the
// next run removes it as it starts, before it asks for a command, and
// keeps its own copy whole.
TEST_F(ProgramRun, TheTemporaryOfARunKilledWhileKeepingACopyGoesWithTheNextRun) {
  time_limit_seconds_ = 120;
  const std::string file = defaults_file().string();
  const std::string original = damaged_file("the tail") + std::string(std::size_t{20} << 20, 'x');
  std::ofstream(defaults_file(), std::ios::binary) << original;
  const std::vector<std::string> only_the_file = {".talvo.def"};
  std::string left;
  // A kill that comes once the copy is whole leaves nothing to remove:
  // the run is tried again.
  for (int attempt = 0; attempt < 5 && left.empty(); ++attempt) {
    WaitingRun killed(home(), folder_ / "killed.txt");
    ASSERT_GT(killed.pid(), 0);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (folder_entries(home()) == only_the_file && killed.running() && std::chrono::steady_clock::now() < give_up) {
    }
    ::kill(killed.pid(), SIGKILL);
    killed.end();
    for (const std::string& entry : folder_entries(home())) {
      if (entry.starts_with("..talvo.def.") && entry.ends_with(".tmp"))
        left = entry;
      else if (entry != ".talvo.def")
        fs::remove(home() / entry);
    }
  }
  ASSERT_FALSE(left.empty()) << "every run was killed after its copy was whole";
  // The next run begins a tick of the file system's clock later.
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  const fs::path console = folder_ / "next.txt";
  WaitingRun next(home(), console);
  ASSERT_GT(next.pid(), 0);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (read_file(console).find("ENTER COMMAND") == std::string::npos && next.running() &&
         std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(next.running()) << read_file(console);
  EXPECT_EQ(folder_entries(home()), (std::vector<std::string>{".talvo.def", ".talvo.def.bad"})) << left;
  EXPECT_TRUE(holds(file + ".bad", original));
}

// The super-user's run on another user's damaged defaults file keeps the
// copy of that user's entries as theirs: the file's owner, group and
// permissions, so that its owner can read it.
TEST_F(ProgramRun, TheKeptCopyOfAnotherUsersDefaultsFileIsTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the super-user reads and writes another user's defaults file";
  time_limit_seconds_ = 120;
  const std::string file = defaults_file().string();
  const std::string original = damaged_file("theirs");
  for (const mode_t mode : {0600, 0640, 0644}) {
    SCOPED_TRACE(mode);
    fs::remove_all(home());
    fs::create_directories(home());
    std::ofstream(defaults_file(), std::ios::binary) << original;
    ASSERT_EQ(::chown(file.c_str(), 12345, 12345), 0);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    const Outcome r = run("-nogr -dim10x10", "EXIT\nyes\n");
    EXPECT_EQ(slice(r.lines, 0, 3), damaged_warnings(file, file + ".bad")) << text_of(r);
    struct stat kept {};
    ASSERT_EQ(::stat((file + ".bad").c_str(), &kept), 0);
    EXPECT_EQ(kept.st_uid, 12345u);
    EXPECT_EQ(kept.st_gid, 12345u);
    EXPECT_EQ(kept.st_mode & 07777, mode);
    EXPECT_TRUE(holds(file + ".bad", original));
    EXPECT_EQ(folder_entries(home()), (std::vector<std::string>{".talvo.def", ".talvo.def.bad"}));
  }
}

// Two runs start on one damaged defaults file before either has ended: the
// second to end must not put the first one's rewritten file in place of
// the damaged file's copy. Both runs name the one copy of those bytes.
TEST_F(ProgramRun, TwoRunsReadingOneDamagedDefaultsFileKeepItsBytes) {
  time_limit_seconds_ = 120;
  std::signal(SIGPIPE, SIG_IGN);
  const std::string original = damaged_file("the tail");
  std::ofstream(defaults_file(), std::ios::binary) << original;

  // The first run reads its answers from a named pipe and waits at its
  // first prompt, the defaults file read, while the second runs to its end.
  input_source_ = folder_ / "typed";
  ASSERT_EQ(::mkfifo(input_source_.c_str(), 0600), 0);
  std::thread first_run([&] { run("-nogr -dim10x10", ""); });
  std::FILE* typed = std::fopen(input_source_.c_str(), "w");
  ASSERT_NE(typed, nullptr);
  input_source_.clear();
  const fs::path first_output = folder_ / "output1.txt";
  bool waiting = false;
  for (int i = 0; i < 600 && !waiting; ++i) {
    waiting = read_file(first_output).find("ENTER COMMAND") != std::string::npos;
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const Outcome second = run("-nogr -dim10x10", "EXIT\nyes\n");
  std::fputs("EXIT\nyes\n", typed);
  std::fclose(typed);
  first_run.join();
  ASSERT_TRUE(waiting) << read_file(first_output);
  const std::vector<std::string> first = split_lines(read_file(first_output));

  const std::string file = defaults_file().string();
  const std::string copy = file + ".bad";
  EXPECT_EQ(slice(first, 0, 3), damaged_warnings(file, copy)) << read_file(first_output);
  EXPECT_EQ(slice(second.lines, 0, 3), damaged_warnings(file, copy)) << text_of(second);
  EXPECT_EQ(tail(first, kTrailerEnd.size()), kTrailerEnd);
  EXPECT_EQ(tail(second.lines, kTrailerEnd.size()), kTrailerEnd);
  EXPECT_TRUE(holds(copy, original));
  EXPECT_EQ(stored("MY_KEY"), "mine");
  EXPECT_FALSE(fs::exists(copy + ".1"));
}

// A damage found in a later run is kept under the next free name, beside
// the copy of the earlier one; the same damaged bytes read again are named
// by their copy, and no further copy is made.
TEST_F(ProgramRun, ALaterDamageIsKeptBesideTheEarlierCopy) {
  time_limit_seconds_ = 120;
  const std::string file = defaults_file().string();
  const std::string earlier = damaged_file("earlier");
  const std::string later = damaged_file("later");
  struct Step {
    const std::string* text;
    std::string copy;  // named in the warning
  };
  const Step steps[] = {{&earlier, file + ".bad"}, {&later, file + ".bad.1"}, {&later, file + ".bad.1"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.copy);
    std::ofstream(defaults_file(), std::ios::binary) << *step.text;
    const Outcome r = run("-nogr -dim10x10", "EXIT\nyes\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(slice(r.lines, 0, 3), damaged_warnings(file, step.copy)) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    EXPECT_EQ(stored("MY_KEY"), "mine");
  }
  EXPECT_TRUE(holds(file + ".bad", earlier));
  EXPECT_TRUE(holds(file + ".bad.1", later));
  EXPECT_FALSE(fs::exists(file + ".bad.2"));
}

// A defaults file of more entries than the database holds, by their number
// or by their characters: the entries that fit are read, a warning names
// the first entry left out and the capacity, and the file as it was is
// kept before the run's end writes the entries that fit over it.
TEST_F(ProgramRun, ADefaultsFileBeyondTheDatabaseCapacityIsKeptWithItsEntriesLeftOut) {
  time_limit_seconds_ = 120;
  struct Case {
    int entries;
    int value_length;
    int kept;  // the entries that fit
    std::string capacity;
  };
  const Case cases[] = {
      {450, 3, 400, "400 entries"},
      // An entry takes 7 + 1 + 70 characters: 384 of them fit in 29998.
      {600, 70, 384, "29998 characters"},
  };
  const auto key = [](int i) {
    std::string number = std::to_string(i);
    return "KEY_" + std::string(3 - number.size(), '0') + number;
  };
  const auto value = [](int i, int length) {
    std::string text = std::to_string(i);
    return text + std::string(static_cast<std::size_t>(length) - text.size(), 'v');
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    fs::remove_all(home());
    fs::create_directories(home());
    std::string text = kHeader;
    for (int i = 0; i < c.entries; ++i) text += key(i) + "\n" + value(i, c.value_length) + "\n";
    std::ofstream(defaults_file(), std::ios::binary) << text;
    const Outcome r = run("-nogr -dim10x10", "EXIT\nyes\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.errors, "");
    const std::string file = defaults_file().string();
    const std::vector<std::string> warnings = {
        "WARNING: Entry \"" + key(c.kept) + "\" on line " + std::to_string(3 + 2 * c.kept) +
            " of the defaults file \"" + file +
            "\" and those after it are not read: the internal database holds at most " + c.capacity,
        kKeptLead + file + ".bad\"", "WARNING: Problem inputting internal database"};
    EXPECT_EQ(slice(r.lines, 0, warnings.size()), warnings) << text_of(r);
    EXPECT_EQ(slice(r.lines, warnings.size(), kStartup.size()), kStartup);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    // Every entry is in the file written at the end, or in the copy from
    // the entry named on.
    EXPECT_TRUE(holds(file + ".bad", text));
    int missing = 0;
    for (int i = 0; i < c.kept; ++i) missing += stored(key(i)) != value(i, c.value_length);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(stored(key(c.kept)), "(absent)");
  }
}

// The reading of a large defaults file stops at the first entry that does
// not fit: the file is read once, to keep its copy, and not a second time
// to its end (where a damaged line is never reached).
TEST_F(ProgramRun, ReadingALargeDefaultsFileStopsAtTheCapacity) {
  time_limit_seconds_ = 240;
  const long long before_nothing = bytes_read_by_this_process_and_its_children();
  if (before_nothing < 0) GTEST_SKIP() << "the system does not count the bytes a process reads";
  std::string text = kHeader;
  for (int i = 0; text.size() < (std::size_t{16} << 20); ++i)
    text += "KEY_" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
  text += "BAD\n" + std::string("\0", 1) + "\n";
  std::ofstream(defaults_file(), std::ios::binary) << text;
  const long long size = static_cast<long long>(text.size());

  const long long before = bytes_read_by_this_process_and_its_children();
  const Outcome r = run("-nogr -dim10x10", "EXIT\nyes\n");
  const long long read = bytes_read_by_this_process_and_its_children() - before;
  EXPECT_EQ(r.exit_code, 0);
  const std::string file = defaults_file().string();
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines[0], "WARNING: Entry \"KEY_400\" on line 803 of the defaults file \"" + file +
                            "\" and those after it are not read: the internal database holds at most 400 entries");
  EXPECT_EQ(named_copy(r.lines), file + ".bad");
  EXPECT_LT(read, size + size / 2) << "bytes read by the run, of a file of " << size;
  EXPECT_TRUE(holds(file + ".bad", text));
  EXPECT_EQ(stored("KEY_399"), "399");
  EXPECT_EQ(stored("KEY_400"), "(absent)");
}

}  // namespace
}  // namespace talvo::test::defaults_file_run_test
