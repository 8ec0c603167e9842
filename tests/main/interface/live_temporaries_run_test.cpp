// Two runs writing into one folder, as two hosts sharing a network home
// folder do: run A has a process namespace of its own (its process id
// means nothing to the other run, and no process there has it) and is
// stopped, or slowed, while a temporary of its output stands; run B starts
// meanwhile and writes into the same folder (an image, and its defaults at
// its end). B removes none of A's temporaries, and when A goes on, each of
// its files is written whole: an image, a BSL header and its data, a
// spread sheet, the defaults saved at its end and the copy kept of a
// damaged defaults file. A run whose temporary another program removed
// says so, and says that the file it was replacing is as it was.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console_run.h"
#include "output_commands.h"
#include "program_run.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"

namespace talvo::test::live_temporaries_run_test {
namespace {

using namespace std::chrono_literals;

// A process id that no process has in the test's namespace: the program's
// in the namespace of its own takes it.
pid_t free_process_id() {
  for (pid_t pid = 77778;; pid += 1000)
    if (::kill(pid, 0) != 0 && errno == ESRCH) return pid;
}

// The words that start the program in a process namespace of its own, as
// process pid there; empty when no such namespace can be made here.
std::vector<std::string> own_namespace(pid_t pid) {
  const std::string last = "echo " + std::to_string(pid - 1) + " > /proc/sys/kernel/ns_last_pid";
  // The namespace's own /proc, where the program (and its leak checker)
  // find the processes of the namespace by their ids there.
  if (std::system(("unshare --pid --fork --mount-proc sh -c '" + last + "' 2> /dev/null").c_str()) != 0) return {};
  return {"unshare", "--pid", "--fork", "--mount-proc", "sh", "-c", last + " && \"$@\"; exit $?", "sh"};
}

// The fields of /proc/<pid>/stat after the command's name: the state, the
// parent and the process group; "" when there is no such process.
std::string process_fields(pid_t pid, std::string& name) {
  const std::string text = read_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t open = text.find('(');
  const std::size_t close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return "";
  name = text.substr(open + 1, close - open - 1);
  return text.substr(close + 2);
}

// The program's process in the process group, or -1.
pid_t program_in_group(pid_t group) {
  DIR* listing = ::opendir("/proc");
  pid_t found = -1;
  while (const dirent* entry = listing != nullptr ? ::readdir(listing) : nullptr) {
    const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
    std::string name;
    const std::string fields = pid > 0 ? process_fields(pid, name) : "";
    int parent = 0;
    int its_group = 0;
    char state = 0;
    if (name == "talvo" && std::sscanf(fields.c_str(), "%c %d %d", &state, &parent, &its_group) == 3 &&
        its_group == group)
      found = pid;
  }
  if (listing != nullptr) ::closedir(listing);
  return found;
}

char process_state(pid_t pid) {
  std::string name;
  const std::string fields = process_fields(pid, name);
  return fields.empty() ? 'X' : fields[0];
}

bool hidden_temporary(const std::string& entry) {
  return entry.size() > 5 && entry[0] == '.' && entry.ends_with(".tmp");
}

// Whether a temporary stands in the folder: a hidden file named as one, or
// a hidden folder named as one with a file in it.
// Whether a run holds the file locked, as it holds its temporary from the
// moment the file is made whole: before that a run may still give it up
// and make another.
bool held_by_a_run(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

bool temporary_stands(const fs::path& folder) {
  for (const std::string& entry : folder_entries(folder)) {
    if (!hidden_temporary(entry)) continue;
    const fs::path path = folder / entry;
    if (fs::is_regular_file(fs::symlink_status(path))) return true;
    if (fs::is_directory(fs::symlink_status(path)))
      for (const std::string& file : folder_entries(path))
        if (held_by_a_run(path / file)) return true;
  }
  return false;
}

// Removes the temporaries standing in the folder, as another program may.
void remove_temporaries(const fs::path& folder) {
  for (const std::string& entry : folder_entries(folder)) {
    if (!hidden_temporary(entry)) continue;
    const fs::path path = folder / entry;
    if (fs::is_directory(fs::symlink_status(path)))
      for (const std::string& file : folder_entries(path)) fs::remove(path / file);
    else
      fs::remove(path);
  }
}

// A run that the test holds: its whole process group stopped and let go on.
class HeldRun {
 public:
  explicit HeldRun(ConsoleRun& run) : run_(run) {}

  // Stops the run and waits until the program is stopped (or is gone, or
  // its leak checker holds it as it ends).
  void stop() {
    ::kill(-run_.pid(), SIGSTOP);
    if (program_ < 0) program_ = program_in_group(run_.pid());
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (program_ > 0 && std::string("TtXZ").find(process_state(program_)) == std::string::npos &&
           std::chrono::steady_clock::now() < give_up)
      std::this_thread::yield();
  }
  void go_on() { ::kill(-run_.pid(), SIGCONT); }

  // Lets the run go on in steps (of about step each) shorter than its
  // temporary stands, so that it is caught, stopped, with a temporary
  // standing in the folder; false when it ended, or took more than a
  // minute, without.
  bool stop_with_temporary(const fs::path& folder, std::chrono::microseconds step) {
    const auto give_up = std::chrono::steady_clock::now() + 20s;
    for (stop(); std::chrono::steady_clock::now() < give_up; stop()) {
      if (program_ > 0 && (process_state(program_) == 'X' || process_state(program_) == 'Z')) return false;
      if (program_ > 0 && temporary_stands(folder)) return true;
      go_on();
      if (step.count() > 0) std::this_thread::sleep_for(step);
    }
    return false;
  }

  // Lets the stopped run go on a millisecond in every twenty until done
  // is set: a run on a slow disk, or on a busy host.
  void slow_until(const std::atomic<bool>& done) {
    while (!done) {
      go_on();
      std::this_thread::sleep_for(1ms);
      stop();
      std::this_thread::sleep_for(20ms);
    }
  }

 private:
  ConsoleRun& run_;
  pid_t program_ = -1;
};

// One of A's outputs that holds a temporary: the commands typed before it
// (waited for), the commands that write it (none: what the run does as it
// starts), the folder where its temporary stands, and a check of the files
// it made, given A's console.
struct Output {
  const char* name;
  std::string before;
  std::string writing;
  const char* folder;
  void (*check)(const fs::path& folder, const std::string& console);
  // Steps shorter than the temporary stands.
  std::chrono::microseconds step;
};

constexpr int kSide = 512;

void whole_image(const fs::path& folder, const std::string&) {
  ASSERT_TRUE(fs::exists(folder / "data" / "a.tvo"));
  EXPECT_EQ(fs::file_size(folder / "data" / "a.tvo"), fs::file_size(folder / "data" / "reference.tvo"));
  EXPECT_EQ(read_file(folder / "data" / "a.tvo"), read_file(folder / "data" / "reference.tvo"));
}

void whole_bsl(const fs::path& folder, const std::string&) {
  const std::vector<std::string> header = split_lines(read_file(folder / "data" / "A01000.BSL"));
  ASSERT_EQ(header.size(), 4u);
  const fs::path data = folder / "data" / header[3].substr(0, header[3].find_last_not_of(' ') + 1);
  ASSERT_TRUE(fs::exists(data)) << data;
  EXPECT_EQ(fs::file_size(data), std::uintmax_t{kSide} * kSide * 4);
}

void whole_spread_sheet(const fs::path& folder, const std::string&) {
  EXPECT_EQ(split_lines(read_file(folder / "data" / "a.txt")).size(), split_lines(read_file(folder / "data" / "reference.txt")).size());
  EXPECT_EQ(read_file(folder / "data" / "a.txt"), read_file(folder / "data" / "reference.txt"));
}

void defaults_saved(const fs::path& folder, const std::string&) {
  EXPECT_TRUE(read_file(folder / "home" / ".talvo.def").starts_with("DATABASE DEFAULT VALUES FILE\n"));
}

void copy_kept(const fs::path& folder, const std::string& console) {
  EXPECT_NE(console.find("The file as it was is kept as \"" + (folder / "home" / ".talvo.def.bad").string() + "\""),
            std::string::npos)
      << console;
  EXPECT_EQ(read_file(folder / "home" / ".talvo.def.bad"), read_file(folder / "damaged.def"));
}

const std::string kImage = peak_image(kSide, kSide);

const Output kOutputs[] = {
    {"native image", kImage, "OUTPUT DATA\nTALVO STANDARD FORMAT\ndata/a.tvo\n", "data", whole_image, 200us},
    {"BSL header and data", kImage, "OUTPUT DATA\nBSL FORMAT\ndata/A01000.BSL\n", "data", whole_bsl, 500us},
    {"spread sheet", kImage, "OUTPUT DATA\nSPREAD SHEET\n\ndata/a.txt\n", "data", whole_spread_sheet, 500us},
    {"defaults save", "", "EXIT\nYES\n", "home", defaults_saved, 0us},
    {"copy kept of a damaged defaults file", "", "", "home", copy_kept, 200us},
};

class LiveTemporaries : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    launcher_ = own_namespace(free_process_id());
    if (launcher_.empty()) GTEST_SKIP() << "no process namespace can be made here (unshare --pid needs the privilege)";
    fs::create_directories(folder_ / "data");
    // What A's outputs hold when they are written whole.
    const Outcome reference = run("-nogr -dim" + std::to_string(kSide) + "x" + std::to_string(kSide),
                                  kImage + "OUTPUT DATA\nTALVO STANDARD FORMAT\ndata/reference.tvo\n"
                                           "OUTPUT DATA\nSPREAD SHEET\n\ndata/reference.txt\nEXIT\nYES\n");
    ASSERT_EQ(reference.exit_code, 0);
    fs::copy_file(defaults_file(), folder_ / "saved.def");
    // A defaults file damaged part-way through, large enough that its copy
    // takes a while.
    std::ofstream(folder_ / "damaged.def", std::ios::binary)
        << "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\nDIM1_DATA\n8\nNAME\n" +
               std::string("v\0v", 3) + "\n" + std::string(std::size_t{4} << 20, 'x') + "\n";
  }

  // A writes the output while B starts and writes into the same folder; A
  // is held stopped all the while, or slowed. A run that writes its file
  // before it is caught with its temporary standing is made again.
  void race(const Output& output, bool held) {
    const fs::path folder = folder_ / output.folder;
    for (int attempt = 0; attempt < 3; ++attempt) {
      fs::remove_all(home());
      fs::create_directories(home());
      // The defaults saved over a file, or the copy kept of a damaged one.
      fs::copy_file(folder_ / (output.writing.empty() ? "damaged.def" : "saved.def"), defaults_file());
      ConsoleRun a(folder_, home(), {"-nogr", "-com", "-dim" + std::to_string(kSide) + "x" + std::to_string(kSide)},
                   launcher_);
      ASSERT_TRUE(a.started());
      HeldRun hold(a);
      if (!output.writing.empty()) {
        ASSERT_TRUE(output.before.empty() ? a.asked_again() : a.command(output.before)) << a.console();
        ASSERT_TRUE(a.type(output.writing));
      }
      if (!hold.stop_with_temporary(folder, output.step)) continue;
      race_with(a, hold, output, held);
      return;
    }
    FAIL() << "the run was never caught with its temporary standing";
  }

  void race_with(ConsoleRun& a, HeldRun& hold, const Output& output, bool held) {
    // B begins a tick of the file system's clock later, as a run started a
    // while after A does.
    std::this_thread::sleep_for(25ms);
    std::atomic<bool> b_done = false;
    std::thread slowing;
    if (!held) slowing = std::thread([&] { hold.slow_until(b_done); });
    const Outcome b = run("-nogr -dim8x8", peak_image(8, 8) + "OUTPUT DATA\nTALVO STANDARD FORMAT\ndata/b.tvo\nEXIT\nYES\n");
    b_done = true;
    if (slowing.joinable()) slowing.join();
    EXPECT_EQ(b.exit_code, 0) << text_of(b);
    hold.go_on();
    if (!output.writing.empty() && output.writing != "EXIT\nYES\n") {
      ASSERT_TRUE(a.asked_again()) << a.console();
      a.type("EXIT\nYES\n");
    }
    const int status = a.end_of_input();
    const std::string console = a.console();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << console;
    EXPECT_EQ(console.find("cannot be written"), std::string::npos) << console;
    output.check(folder_, console);
    EXPECT_TRUE(fs::exists(folder_ / "data" / "b.tvo"));
    for (const fs::path& place : {home(), folder_ / "data"})
      for (const std::string& entry : folder_entries(place)) EXPECT_FALSE(hidden_temporary(entry)) << entry;
    fs::remove(folder_ / "data" / "b.tvo");
  }

  // The race with A stopped, and with A slowed.
  void races(const Output& output) {
    for (const bool held : {true, false}) {
      SCOPED_TRACE(std::string(output.name) + (held ? ", A stopped" : ", A slowed"));
      race(output, held);
    }
  }

  std::vector<std::string> launcher_;
};

TEST_F(LiveTemporaries, NativeImage) { races(kOutputs[0]); }
TEST_F(LiveTemporaries, BslHeaderAndData) { races(kOutputs[1]); }
TEST_F(LiveTemporaries, SpreadSheet) { races(kOutputs[2]); }
TEST_F(LiveTemporaries, DefaultsSave) { races(kOutputs[3]); }
TEST_F(LiveTemporaries, CopyKeptOfADamagedDefaultsFile) { races(kOutputs[4]); }

// A's temporary is removed while A is stopped (as a program that takes it
// for a killed run's may): A says so, and that the file it was replacing
// is as it was, or that none was made. A run that writes its file before
// it is caught with its temporary standing (a busy machine may give it
// the processor for the whole write) is made again.
TEST_F(LiveTemporaries, ARunWhoseTemporaryWasRemovedSaysSo) {
  const struct {
    const char* name;
    bool old_file;
    const char* outcome;
  } cases[] = {{"over an old file", true, "the file is as it was"}, {"as a new file", false, "no file was made"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = folder_ / "data" / "a.tvo";
    std::unique_ptr<ConsoleRun> caught;
    std::unique_ptr<HeldRun> hold;
    for (int attempt = 0; attempt < 3 && !caught; ++attempt) {
      fs::remove(target);
      if (c.old_file) write_file(target.string(), "the old image\n");
      auto a = std::make_unique<ConsoleRun>(
          folder_, home(), std::vector<std::string>{"-nogr", "-com", "-dim" + std::to_string(kSide) + "x" + std::to_string(kSide)},
          launcher_);
      ASSERT_TRUE(a->started());
      auto held = std::make_unique<HeldRun>(*a);
      ASSERT_TRUE(a->command(kImage)) << a->console();
      ASSERT_TRUE(a->type("OUTPUT DATA\nTALVO STANDARD FORMAT\ndata/a.tvo\n"));
      if (!held->stop_with_temporary(folder_ / "data", 200us)) continue;
      caught = std::move(a);
      hold = std::move(held);
    }
    ASSERT_TRUE(caught) << "the run was never caught with its temporary standing";
    ConsoleRun& a = *caught;
    remove_temporaries(folder_ / "data");
    hold->go_on();
    ASSERT_TRUE(a.asked_again()) << a.console();
    a.end_of_input();
    const std::string console = a.console();
    EXPECT_NE(console.find("WARNING: The TALVO format file \"data/a.tvo\" cannot be written: another program removed "
                           "the file written for it before it could "),
              std::string::npos)
        << console;
    EXPECT_NE(console.find(c.outcome), std::string::npos) << console;
    if (c.old_file) {
      EXPECT_EQ(read_file(target), "the old image\n");
    } else {
      EXPECT_FALSE(fs::exists(target));
    }
  }
}

}  // namespace
}  // namespace talvo::test::live_temporaries_run_test
