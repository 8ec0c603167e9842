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

// Starts the program in the folder reading the pipe; its process id.
pid_t start_program(const fs::path& folder, const fs::path& home, int input) {
  const std::string console = (home / "console.txt").string();
  const std::string home_setting = "HOME=" + home.string();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::dup2(input, 0);
  const int out = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(out, 1);
  ::dup2(out, 2);
  if (::chdir(folder.c_str()) != 0) ::_exit(127);
  // The run gets the signals' default actions, whatever the test had.
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal_number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execl("/usr/bin/env", "env", "-u", "DISPLAY", home_setting.c_str(), TALVO_PROGRAM, "-nogr", "-dim4096x4096",
          static_cast<char*>(nullptr));
  ::_exit(127);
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

}  // namespace
}  // namespace temporaries_run_test
