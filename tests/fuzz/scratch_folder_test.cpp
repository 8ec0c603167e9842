// The fuzzing bodies leave the temporary folder as they found it: what a
// reader or writer makes beside the scratch files (the kept copy of a
// defaults file read in part, the header of a reciprocal-space volume) is
// gone before the next input, so that every input meets the same folder and
// no copy piles up to slow the keeping, and nothing is left when the
// process ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bodies.h"
#include "fuzz_support.h"

namespace talvo::test::scratch_folder_test {
namespace {

namespace fs = std::filesystem;

// The files and folders under the folder whose names hold the text (every
// one for an empty text).
int entries_under(const fs::path& folder, const std::string& part = "") {
  int count = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    count += it->path().filename().string().find(part) != std::string::npos;
  return count;
}

// Runs the inputs through their bodies in a child process with TMPDIR the
// folder given; the child's exit code is the most kept copies of a defaults
// file (".bad") the folder held after any input (or 100 for more).
int most_entries_in_a_child(const fs::path& tmpdir,
                            const std::vector<std::pair<fuzz::body_function, std::string>>& inputs) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    fuzz::silence_console();
    int most = 0;
    for (const auto& [body, bytes] : inputs) {
      body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      most = std::max(most, entries_under(tmpdir, ".bad"));
    }
    std::exit(std::min(most, 100));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FuzzScratchFolder, BodiesLeaveTheTemporaryFolderAsTheyFoundIt) {
  const fs::path tmpdir = fs::temp_directory_path() / ("talvo_scratch_folder_test_" + std::to_string(::getpid()));
  fs::remove_all(tmpdir);
  fs::create_directories(tmpdir);
  std::vector<std::pair<fuzz::body_function, std::string>> inputs;
  // Defaults files, each other bytes, read in part at a NUL byte: each is
  // kept beside the scratch file as it is read.
  const std::string header = "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n";
  for (int i = 0; i < 20; ++i)
    inputs.push_back({fuzz::defaults_file, header + "KEY\n" + std::to_string(i) + "\nBAD\n" + std::string(1, '\0') + "\n"});
  // Reciprocal-space volumes (the first byte chooses them), written with
  // their header beside them.
  for (int i = 0; i < 5; ++i) inputs.push_back({fuzz::result_files, std::string(1, '\x02') + std::string(40, char(i))});
  // The one copy of the input last read, never more.
  EXPECT_EQ(most_entries_in_a_child(tmpdir, inputs), 1);
  EXPECT_EQ(entries_under(tmpdir), 0);
  fs::remove_all(tmpdir);
}

}  // namespace
}  // namespace talvo::test::scratch_folder_test
