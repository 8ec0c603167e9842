// The temporary files of outputs, end to end: two runs with one process id
// writing one file each leave it whole and say nothing is wrong.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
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

}  // namespace
}  // namespace temporaries_run_test
