// The temporaries that killed runs left, end to end: a run removes those
// beside its defaults file as it starts, and those in a folder where it
// writes an output as it writes there, and nothing else: not another
// name, a link, a plain file, another user's folder, another host's, one
// that a run still going holds, nor a folder where it writes nothing.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console_run.h"
#include "program_run.h"
#include "support/ended_process.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/left_temporary.h"

namespace talvo::test::stale_temporaries_run_test {
namespace {

// Lays down in the folder the temporaries of an ended run for the files
// named, and beside them what a run must leave: the names of what stays.
// The temporary that a run still going holds is held by holders.
std::vector<std::string> plant(const fs::path& folder, const std::vector<std::string>& files,
                               std::vector<std::unique_ptr<HeldTemporary>>& holders) {
  const pid_t ended = ended_process();
  for (const std::string& file : files) leave_temporary(folder, file, ended, "left");
  std::vector<std::string> stays;
  stays.push_back(leave_temporary(folder, "held.tvo", ended, "stays"));
  holders.push_back(std::make_unique<HeldTemporary>(folder / stays.back() / "held.tvo"));
  stays.push_back(leave_temporary(folder, "x.tvo", ended, "stays", "another-host.0123456789abcdef"));
  const std::string plain = temporary_folder_name("x.tvo", ended);
  stays.push_back(plain.substr(1));
  fs::create_directory(folder / stays.back());
  write_file((folder / stays.back() / "x.tvo").string(), "stays");
  write_file((folder / ("y" + plain)).string(), "stays");
  stays.push_back("y" + plain);
  write_file((folder / "target").string(), "stays");
  stays.push_back("target");
  fs::create_symlink(folder / "target", folder / temporary_folder_name("link", ended));
  stays.push_back(temporary_folder_name("link", ended));
  if (::geteuid() == 0) {
    stays.push_back(leave_temporary(folder, "theirs", ended, "stays"));
    ::chown((folder / stays.back()).c_str(), 12345, 12345);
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
  std::vector<std::unique_ptr<HeldTemporary>> holders;
  const std::vector<std::string> home_stays = plant(home(), {".talvo.def", "x.tvo"}, holders);
  const std::vector<std::string> data_stays = plant(data, {"x.tvo", "y.tif"}, holders);
  plant(untouched, {"x.tvo"}, holders);
  const std::vector<std::string> untouched_all = talvo::test::folder_entries(untouched);
  for (const auto& holder : holders) ASSERT_TRUE(holder->held());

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
  for (const std::string& name : data_stays) {
    const fs::path path = data / name;
    if (fs::is_regular_file(fs::symlink_status(path))) EXPECT_EQ(read_file(path), "stays") << name;
    if (fs::is_directory(fs::symlink_status(path)))
      for (const std::string& file : folder_entries(path)) EXPECT_EQ(read_file(path / file), "stays") << name;
  }
}

}  // namespace
}  // namespace talvo::test::stale_temporaries_run_test
