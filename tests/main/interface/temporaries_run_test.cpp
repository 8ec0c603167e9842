// The temporary files of outputs, end to end: two runs with one process id
// writing one file each leave it whole and say nothing is wrong, and a run
// ended by a signal in the middle of a write leaves no temporary behind and
// the old file as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "output_commands.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace temporaries_run_test {
namespace {

namespace fs = std::filesystem;
using talvo::test::folder_entries;
using talvo::test::read_file;
using talvo::test::write_file;

const std::string kOld = "the old file, which must stay as it was\n";

// The commands that make an image of one value and write it to the file.
std::string constant_image(int size, int value, const std::string& file) {
  const std::string side = std::to_string(size);
  return "CREATE DATA\n" + side + "\n" + side + "\nCADD\n" + std::to_string(value) +
         "\nOUTPUT DATA\nTALVO STANDARD FORMAT\n" + file + "\n";
}

class Temporaries : public ::testing::Test {
 protected:
  fs::path folder() const { return scratch_.root() / "data"; }
  fs::path home() const { return scratch_.root() / "home"; }

  void SetUp() override {
    fs::create_directories(folder());
    fs::create_directories(home());
  }

  talvo::test::ScratchFolder scratch_{"temporaries_run"};
};

TEST_F(Temporaries, RunsWithOneProcessIdEachWriteWholeFiles) {
  if (std::system("unshare --pid --fork true > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "runs in process namespaces of their own cannot be started here";
  // Each run is the first process of its own process namespace, so both
  // have the same process id. Both are held after their first output until
  // the other is there too, then write the same file one time after another
  // in step.
  constexpr int kSize = 1024;
  constexpr int kWrites = 10;
  const std::string dimensions = "-dim" + std::to_string(kSize) + "x" + std::to_string(kSize);
  std::string script = "cd '" + folder().string() + "' && H='" + home().string() + "' && mkfifo $H/a.in $H/b.in";
  const std::vector<std::pair<std::string, int>> runs = {{"a", 1}, {"b", 2}};
  for (const auto& [run, value] : runs) {
    write_file((home() / (run + ".first")).string(), constant_image(kSize, value, run + ".tvo"));
    std::string rest;
    for (int i = 0; i < kWrites; ++i) rest += "OUTPUT DATA\nTALVO STANDARD FORMAT\nout.tvo\n";
    write_file((home() / (run + ".rest")).string(), rest + "EXIT\nYES\n");
    script += " && { timeout -k 5 120 unshare --pid --fork env -u DISPLAY HOME=$H '" + std::string(TALVO_PROGRAM) +
              "' -nogr " + dimensions + " < $H/" + run + ".in > $H/" + run + ".out 2>&1 & }";
  }
  // The first outputs, then a wait until both runs ask for the next
  // command, then the writes of both at once.
  script +=
      " && exec 3> $H/a.in 4> $H/b.in && cat $H/a.first >&3 && cat $H/b.first >&4"
      " && n=0 && until [ $(grep -o 'ENTER COMMAND' $H/a.out | wc -l) -ge 4 ]"
      " && [ $(grep -o 'ENTER COMMAND' $H/b.out | wc -l) -ge 4 ]; do n=$((n+1)); [ $n -lt 1200 ] || break;"
      " sleep 0.05; done"
      " && cat $H/a.rest >&3 && cat $H/b.rest >&4 && exec 3>&- 4>&- && wait";
  ASSERT_EQ(std::system(script.c_str()), 0);

  // Every write reported good, the file is one of the two whole, and
  // nothing is left beside it.
  for (const char* run : {"a", "b"}) {
    const std::string console = read_file((home() / (std::string(run) + ".out")).string());
    EXPECT_NE(console.find("INFO: BYE: TALVO V18.002 exited by user command"), std::string::npos) << console;
    EXPECT_EQ(console.find("ERROR"), std::string::npos) << console;
    EXPECT_EQ(console.find("WARNING"), std::string::npos) << console;
  }
  const std::string out = read_file((folder() / "out.tvo").string());
  EXPECT_TRUE(out == read_file((folder() / "a.tvo").string()) || out == read_file((folder() / "b.tvo").string()));
  EXPECT_EQ(folder_entries(folder()), (std::vector<std::string>{"a.tvo", "b.tvo", "out.tvo"}));
}

// The words that start the program through env without a display, with
// the environment settings given: made before a fork, as a child of the
// test allocates nothing.
class ProgramCommand {
 public:
  ProgramCommand(std::vector<std::string> settings, const std::string& dimensions) {
    words_ = {"env", "-u", "DISPLAY"};
    words_.insert(words_.end(), settings.begin(), settings.end());
    words_.insert(words_.end(), {TALVO_PROGRAM, "-nogr", dimensions});
    for (std::string& word : words_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
  }

  // In the child: runs the program in the folder with the signals' default
  // actions, whatever the test had.
  [[noreturn]] void run_in(const fs::path& folder) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal_number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv("/usr/bin/env", argv_.data());
    ::_exit(127);
  }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

// Starts the program in the folder reading the pipe; its process id.
pid_t start_program(const fs::path& folder, const fs::path& home, int input) {
  const std::string console = (home / "console.txt").string();
  ProgramCommand command({"HOME=" + home.string()}, "-dim4096x4096");
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::dup2(input, 0);
  const int out = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(out, 1);
  ::dup2(out, 2);
  command.run_in(folder);
}

// The first entry of the folder whose name begins with the prefix, or "".
std::string entry_beginning(const fs::path& folder, const std::string& prefix) {
  for (const std::string& name : folder_entries(folder))
    if (name.rfind(prefix, 0) == 0) return name;
  return "";
}

TEST_F(Temporaries, SignalInTheMiddleOfAWriteRemovesTheTemporary) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    write_file((folder() / "out.tvo").string(), kOld);
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const pid_t pid = start_program(folder(), home(), input[0]);
    ::close(input[0]);
    // The input stays open: the run waits for more after the output.
    const std::string commands = constant_image(4096, 1, "out.tvo");
    ASSERT_EQ(::write(input[1], commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    // The signal comes as soon as the temporary is there: a 64-megabyte
    // image is still being written.
    std::string temporary;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (temporary.empty() && std::chrono::steady_clock::now() < give_up) {
      temporary = entry_beginning(folder(), ".out.tvo.");
      if (temporary.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(temporary.empty()) << "the write was never seen under way";
    ::kill(pid, signal_number);
    int wait_status = 0;
    ASSERT_EQ(::waitpid(pid, &wait_status, 0), pid);
    ::close(input[1]);

    EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == signal_number)
        << "wait status " << wait_status << "\n" << read_file((home() / "console.txt").string());
    EXPECT_EQ(folder_entries(folder()), std::vector<std::string>{"out.tvo"});
    EXPECT_EQ(read_file((folder() / "out.tvo").string()), kOld);
    fs::remove_all(folder());
    fs::create_directories(folder());
  }
}

// Starts the program in the folder with the commands on its standard input
// and its console into a pipe of one page, the scratch files of its outputs
// into streams in the folder's "tmp"; its process id, and the pipe's end
// to read the console from.
pid_t start_with_piped_console(const fs::path& folder, const fs::path& home, const std::string& commands,
                               int& console) {
  int input[2];
  int output[2];
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return -1;
  ::fcntl(output[1], F_SETPIPE_SZ, 4096);
  ProgramCommand command({"HOME=" + home.string(), "TMPDIR=" + (folder / "tmp").string()}, "-dim1024x4");
  const std::string errors = (home / "errors.txt").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(input[0], 0);
    ::dup2(output[1], 1);
    const int error = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(error, 2);
    command.run_in(folder);
  }
  ::close(input[0]);
  ::close(output[1]);
  // The commands fit in the pipe: the run is never waited for here.
  const bool given = ::write(input[1], commands.data(), commands.size()) == static_cast<ssize_t>(commands.size());
  ::close(input[1]);
  console = output[0];
  return given ? pid : -1;
}

// Reads the console until the text has come; false when it ended first.
bool read_until(int console, const std::string& text) {
  std::string seen;
  char block[512];
  while (seen.find(text) == std::string::npos) {
    const ssize_t got = ::read(console, block, sizeof block);
    if (got <= 0) return false;
    seen.append(block, static_cast<std::size_t>(got));
  }
  return true;
}

// An output into the console's stream is written first to a scratch file,
// copied into the stream when whole. The run ends while it copies, whatever
// ends it: its console's reader going away (the next write into the
// console ends it by SIGPIPE), or SIGINT or SIGTERM. No scratch file is
// left behind.
TEST_F(Temporaries, RunEndedWhileCopyingAnOutputIntoTheConsoleLeavesNoScratchFile) {
  for (const talvo::test::image_output& output : talvo::test::kImageOutputs) {
    for (int signal_number : {SIGPIPE, SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(output.kind) + ", " + strsignal(signal_number));
      fs::create_directories(folder() / "tmp");
      // The console's pipe takes a page, and each output more: the copy
      // waits for a reader.
      int console = -1;
      const pid_t pid = start_with_piped_console(
          folder(), home(),
          talvo::test::peak_image(1024, 4) + talvo::test::write_image(output, "/dev/stdout") + "EXIT\nYES\n",
          console);
      ASSERT_GT(pid, 0);
      // The last question before the write is read; nothing after it.
      EXPECT_TRUE(read_until(console, output.last_question));
      if (signal_number == SIGPIPE) {
        ::close(console);
      } else {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (folder_entries(folder() / "tmp").empty() && std::chrono::steady_clock::now() < give_up)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(folder_entries(folder() / "tmp").empty()) << "the copy was never seen under way";
        ::kill(pid, signal_number);
      }
      int wait_status = 0;
      ASSERT_EQ(::waitpid(pid, &wait_status, 0), pid);
      if (signal_number != SIGPIPE) ::close(console);
      EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == signal_number)
          << "wait status " << wait_status << "\n" << read_file((home() / "errors.txt").string());
      EXPECT_EQ(folder_entries(folder() / "tmp"), std::vector<std::string>{});
      EXPECT_EQ(folder_entries(folder()), std::vector<std::string>{"tmp"});
      fs::remove_all(folder());
      fs::create_directories(folder());
    }
  }
}

}  // namespace
}  // namespace temporaries_run_test
