// Each kept input of an image reading harness, given to the program itself
// as a file read through the keyboard input menu: the run must end in
// order, with the reader's message, and leave the data record as it was.
// A failed input marks the data as not defined, so a following output is
// refused; the record's title, offered as the default of the next TITLE
// command, shows that the reader left the record alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bodies.h"
#include "main/interface/program_run.h"
#include "reader_families.h"

namespace talvo::test {
namespace {

struct kept_input {
  std::string harness;
  fs::path file;
};

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<kept_input> kept_inputs() {
  std::vector<kept_input> kept;
  for (const fuzz::named_body& body : fuzz::kBodies) {
    const fs::path folder = fs::path(TALVO_SOURCE_DIR) / "tests/fuzz/regressions" / std::string(body.name);
    if (!fs::is_directory(folder)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string bytes = bytes_of(file);
      if (fuzz::keyboard_input_of(body.name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "kept"))
        kept.push_back({std::string(body.name), file});
    }
  }
  return kept;
}

class KeptInputRun : public ProgramRun, public ::testing::WithParamInterface<kept_input> {};

TEST_P(KeptInputRun, EndsWithAMessageAndTheRecordUnchanged) {
  const std::string bytes = bytes_of(GetParam().file);
  const auto input = fuzz::keyboard_input_of(GetParam().harness, reinterpret_cast<const uint8_t*>(bytes.data()),
                                             bytes.size(), "kept");
  ASSERT_TRUE(input);
  for (const fuzz::input_file& file : input->files) std::ofstream(folder_ / file.name, std::ios::binary) << file.bytes;

  const Outcome r = run("-nogr -com -key -dim64x64",
                        "CREATE DATA\n64\n64\nTITLE\nBefore the kept input\nINPUT DATA\n" + input->menu_choice +
                            "\n" + input->files.front().name + "\nTITLE\n\nEXIT\nyes\n");
  const std::string text = text_of(r);
  EXPECT_EQ(r.exit_code, 0) << text;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text;
  const auto input_line = std::find_if(r.lines.begin(), r.lines.end(), [&](const std::string& l) {
    return l.find(":" + input->files.front().name) != std::string::npos;
  });
  ASSERT_NE(input_line, r.lines.end()) << text;
  const auto message = std::find_if(input_line, r.lines.end(), [](const std::string& l) {
    return l.rfind("WARNING", 0) == 0 || l.rfind("ERROR", 0) == 0;
  });
  EXPECT_NE(message, r.lines.end()) << text;
  EXPECT_NE(text.find("NEW TITLE [Before the kept input]:"), std::string::npos) << text;
  EXPECT_EQ(std::count_if(input_line, r.lines.end(),
                          [](const std::string& l) { return l.find("NEW TITLE [") != std::string::npos; }),
            1)
      << text;
}

INSTANTIATE_TEST_SUITE_P(Regressions, KeptInputRun, ::testing::ValuesIn(kept_inputs()), [](const auto& info) {
  std::string name = info.param.harness + "_" + info.param.file.filename().string();
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

}  // namespace
}  // namespace talvo::test
