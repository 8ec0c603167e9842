// The temporaries that killed runs left, end to end: a run removes those
// beside its defaults file as it starts, and those in a folder where it
// writes an output as it writes there, and nothing else: not another
// name, a link, a folder, another user's file, a run still going, nor a
// folder where it writes nothing.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "console_run.h"
#include "program_run.h"
#include "support/ended_process.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"

namespace talvo::test::stale_temporaries_run_test {
namespace {

// Lays down in the folder the temporaries of an ended run for the files
// named, and beside them what a run must leave: the names of what stays.
std::vector<std::string> plant(const fs::path& folder, const std::vector<std::string>& files) {
  const std::string ended = std::to_string(ended_process());
  const std::string tag = "-0123456789abcdef.tmp";
  std::vector<std::string> stays;
  for (const std::string& file : files) write_file((folder / ("." + file + "." + ended + tag)).string(), "left");
  const auto stay = [&](const std::string& name) {
    write_file((folder / name).string(), "stays");
    stays.push_back(name);
  };
  stay(".x.tvo." + std::to_string(::getpid()) + tag);
  stay("x.tvo." + ended + tag);
  stay(".x.tvo." + ended + "-0123456789abcde.tmp");
  stay(".x.tvo." + ended + tag + "~");
  fs::create_directory(folder / (".folder." + ended + tag));
  stays.push_back(".folder." + ended + tag);
  stay("target");
  fs::create_symlink(folder / "target", folder / (".link." + ended + tag));
  stays.push_back(".link." + ended + tag);
  if (::geteuid() == 0) {
    stay(".theirs." + ended + tag);
    ::chown((folder / (".theirs." + ended + tag)).c_str(), 12345, 12345);
  }
  std::sort(stays.begin(), stays.end());
  return stays;
}

std::vector<std::string> with(std::vector<std::string> names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ProgramRun, ARunRemovesTheTemporariesKilledRunsLeftWhereItWrites) {
  const fs::path data = folder_ / "data";
  const fs::path untouched = folder_ / "untouched";
  fs::create_directories(data);
  fs::create_directories(untouched);
  const std::vector<std::string> home_stays = plant(home(), {".talvo.def", "x.tvo"});
  const std::vector<std::string> data_stays = plant(data, {"x.tvo", "y.tif"});
  plant(untouched, {"x.tvo"});
  const std::vector<std::string> untouched_all = talvo::test::folder_entries(untouched);
  // The run begins a tick of the file system's clock after the files were
  // left: one changed after its start would be a running writer's.
  std::this_thread::sleep_for(std::chrono::milliseconds(25));

  ConsoleRun run(folder_, home(), {"-nogr", "-com", "-dim8x8"});
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.command(""));
  // At start-up: beside the defaults file, before anything is saved.
  EXPECT_EQ(talvo::test::folder_entries(home()), home_stays);
  EXPECT_EQ(talvo::test::folder_entries(data).size(), data_stays.size() + 2);
  ASSERT_TRUE(run.command("CREATE DATA\n8\n8\n"));
  ASSERT_TRUE(run.command("OUTPUT DATA\nTALVO STANDARD FORMAT\ndata/x.tvo\n"));
  // As the output is written into the folder.
  EXPECT_EQ(talvo::test::folder_entries(data), with(data_stays, {"x.tvo"}));
  // The end of the input ends the run in order, the defaults saved.
  const int wait_status = run.end_of_input();
  EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) << run.console();
  EXPECT_EQ(talvo::test::folder_entries(home()), with(home_stays, {".talvo.def"}));
  EXPECT_EQ(talvo::test::folder_entries(untouched), untouched_all);
  for (const std::string& name : data_stays)
    if (fs::is_regular_file(fs::symlink_status(data / name))) {
      EXPECT_EQ(read_file(data / name), "stays") << name;
    }
}

}  // namespace
}  // namespace talvo::test::stale_temporaries_run_test
