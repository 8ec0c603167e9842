// Each saved input that once crashed, hung or ran out of memory in a
// fuzzing harness runs again through the harness's body: under the
// sanitizers of the test build it must now finish cleanly (a hang meets
// the test's time limit).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bodies.h"

namespace talvo::test::regressions_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FuzzRegressions : public ::testing::TestWithParam<fuzz::named_body> {};

TEST_P(FuzzRegressions, SavedInputsRunCleanly) {
  const fs::path folder = fs::path(TALVO_SOURCE_DIR) / "tests/fuzz/regressions" / std::string(GetParam().name);
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no saved inputs for " << GetParam().name;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::vector<uint8_t> input = bytes_of(file);
    EXPECT_EQ(GetParam().body(input.data(), input.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzRegressions, ::testing::ValuesIn(fuzz::kBodies),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvo::test::regressions_test
