// Each kept input of an image reading harness, given to the program itself
// as a file read through the keyboard input menu, or, for the CBF reader,
// which that menu does not offer, through the graphical input (menus
// without a window): the run must end in order, with the reader's message,
// and leave the data record as it was. A failed input marks the data as not
// defined, so a following output is refused; the record's title, offered as
// the default of the next TITLE command, shows that the reader left the
// record alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bodies.h"
#include "main/interface/program_run.h"
#include "reader_families.h"

namespace talvo::test::kept_inputs_run_test {
namespace {

struct kept_input {
  std::string harness;
  fs::path file;
};

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The kept inputs of every image reading harness that pass the test.
template <typename Takes>
std::vector<kept_input> kept_inputs_where(Takes takes) {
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
      if (takes(body.name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        kept.push_back({std::string(body.name), file});
    }
  }
  return kept;
}

std::vector<kept_input> kept_inputs() {
  return kept_inputs_where([](std::string_view harness, const uint8_t* data, std::size_t size) {
    return fuzz::keyboard_input_of(harness, data, size, "kept").has_value();
  });
}

std::vector<kept_input> kept_cbf_inputs() {
  return kept_inputs_where([](std::string_view harness, const uint8_t* data, std::size_t size) {
    return fuzz::cbf_file_of(fuzz::cbf_file_reader::image, harness, data, size).has_value();
  });
}

std::vector<kept_input> kept_experiment_inputs() {
  return kept_inputs_where([](std::string_view harness, const uint8_t* data, std::size_t size) {
    return fuzz::cbf_file_of(fuzz::cbf_file_reader::experiment, harness, data, size).has_value();
  });
}

std::string test_name(const ::testing::TestParamInfo<kept_input>& info) {
  std::string name = info.param.harness + "_" + info.param.file.filename().string();
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

// The run's error output without the CBF library's own warnings about a
// damaged file, which it writes there itself.
std::string errors_besides_library_warnings(const std::string& errors) {
  std::istringstream lines(errors);
  std::string rest;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("CBFlib: warning", 0) != 0) rest += line + "\n";
  return rest;
}

// The run ended in order: exit code 0, no error output besides the CBF
// library's own warnings, the program's trailer last.
void expect_ended_in_order(const Outcome& r) {
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(errors_besides_library_warnings(r.errors), "");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
}

// Writes the file that a kept input gives the CBF reader to `path`; false
// when the input is not one that reader reads.
bool write_cbf_file(const kept_input& input, fuzz::cbf_file_reader reader, const fs::path& path) {
  const std::string bytes = bytes_of(input.file);
  const auto file =
      fuzz::cbf_file_of(reader, input.harness, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!file) return false;
  std::ofstream(path, std::ios::binary) << *file;
  return true;
}

// The lines from the one that names the file given to the reader: one of
// them must be the reader's warning or error, and the title must be offered
// unchanged, once.
void expect_message_and_record_unchanged(const Outcome& r, const std::string& file_name) {
  const std::string text = text_of(r);
  expect_ended_in_order(r);
  const auto input_line = std::find_if(r.lines.begin(), r.lines.end(), [&](const std::string& l) {
    return l.find(":" + file_name) != std::string::npos;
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

// Names the input in a failure report.
void PrintTo(const kept_input& input, std::ostream* out) { *out << input.harness << "/" << input.file.filename().string(); }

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
  expect_message_and_record_unchanged(r, input->files.front().name);
}

class KeptCbfInputRun : public ProgramRun, public ::testing::WithParamInterface<kept_input> {};

TEST_P(KeptCbfInputRun, EndsWithAMessageAndTheRecordUnchanged) {
  ASSERT_TRUE(write_cbf_file(GetParam(), fuzz::cbf_file_reader::image, folder_ / "kept.cbf"));

  const Outcome r = run("-gmm -com -dim64x64",
                        "KEYBOARD INTERFACE\nCREATE DATA\n64\n64\nTITLE\nBefore the kept input\nGUI\n"
                        "SAXS / GISAXS\nINPUT\nkept.cbf\nEXIT\nKEYBOARD INTERFACE\nTITLE\n\nEXIT\nEXIT TALVO\nYES\n");
  // Some of these inputs crashed the reader on files that are readable: the
  // file then becomes the data, titled with its name, in a run that ends in
  // order.
  if (text_of(r).find("NEW TITLE [kept.cbf]:") != std::string::npos) {
    expect_ended_in_order(r);
    return;
  }
  expect_message_and_record_unchanged(r, "kept.cbf");
}

class KeptExperimentInputRun : public ProgramRun, public ::testing::WithParamInterface<kept_input> {};

// A kept input of the reader of experiment values, given to the program as
// the file of the set-up menu's "EXPERIMENTAL DETAILS": the run must go on
// to list the experiment record and end in order, within a minute.
TEST_P(KeptExperimentInputRun, ListsTheRecordAndEndsInOrder) {
  ASSERT_TRUE(write_cbf_file(GetParam(), fuzz::cbf_file_reader::experiment, folder_ / "kept.cif"));

  time_limit_seconds_ = 60;
  const Outcome r = run("-gmm -com -dim64x64", "SET-UP\nEXPERIMENTAL DETAILS\nkept.cif\nEXIT\nEXIT TALVO\nYES\n");
  const std::string text = text_of(r);
  expect_ended_in_order(r);
  const auto named = std::find(r.lines.begin(), r.lines.end(), "Inputting experimental geometry from file:");
  ASSERT_NE(named, r.lines.end()) << text;
  EXPECT_NE(std::find_if(named, r.lines.end(),
                         [](const std::string& l) { return l.rfind("Sample to detector distance =", 0) == 0; }),
            r.lines.end())
      << text;
}

INSTANTIATE_TEST_SUITE_P(Regressions, KeptInputRun, ::testing::ValuesIn(kept_inputs()), test_name);
INSTANTIATE_TEST_SUITE_P(Regressions, KeptCbfInputRun, ::testing::ValuesIn(kept_cbf_inputs()), test_name);
INSTANTIATE_TEST_SUITE_P(Regressions, KeptExperimentInputRun, ::testing::ValuesIn(kept_experiment_inputs()),
                         test_name);

}  // namespace
}  // namespace talvo::test::kept_inputs_run_test
