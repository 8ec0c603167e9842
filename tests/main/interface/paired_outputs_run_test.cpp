// Outputs written as a pair of files, the data and a header that describes
// them (a binary dump and its ".info" file, a BSL header and the data file
// named after it), from the keyboard and from the graphical output menu:
// whatever fails, the two stay together. A disk that fills between the two
// files (past a file size limit, after the first file and before the
// second) and a header that cannot take its file's place (an immutable
// one) leave both old files byte for byte, with the file and the reason
// named; an output that succeeds leaves both new.
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/failure_reasons.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"

namespace talvo::test::paired_outputs_run_test {
namespace {

const std::string kOldData = "the old data, which must stay as they were\n";
const std::string kOldHeader = "the old header, which describes the old data\n";

// A file size limit that lets the smaller file of each pair through and
// stops the larger: an 8 x 8 dump (128 or 256 bytes) before its header
// (some 700 bytes), a BSL header (under 200 bytes) before the 1024 bytes
// of its 16 x 16 data.
constexpr int kLimitBytes = 512;

struct PairedOutput {
  const char* name;
  const char* options;
  std::string script;  // makes the image and writes it
  const char* ending;
  const char* data;    // the files of the pair
  const char* header;
  std::size_t data_bytes;
  std::string header_start;  // the first of the header's lines that tell its data
  // The file the disk is full for: the one written second.
  const char* second_written;
};

void PrintTo(const PairedOutput& output, std::ostream* out) { *out << output.name; }

std::string keyboard(int size, const std::string& writing) {
  const std::string side = std::to_string(size);
  return "CREATE DATA\n" + side + "\n" + side + "\n" + writing;
}

std::string graphical(int size, const std::string& writing) {
  return "KEYBOARD INTERFACE\n" + keyboard(size, "GUI\nIMAGE PROCESSING (GENERAL)\n" + writing);
}

const std::string kBinaryHeader = "Name of binary file containing image data = pair.bin";

const PairedOutput kOutputs[] = {
    {"keyboard BINARY", "-nogr -dim8x8", keyboard(8, "OUTPUT DATA\nBINARY (UNFORMATTED)\npair.bin\n\n\n\n\n\n"),
     "EXIT\nYES\n", "pair.bin", "pair.bin.info", 128, kBinaryHeader, "pair.bin.info"},
    {"keyboard 4-BYTE INTEGERS", "-nogr -dim8x8", keyboard(8, "OUTPUT DATA\n4-BYTE INTEGERS\npair.bin\n\n\n\n\n\n"),
     "EXIT\nYES\n", "pair.bin", "pair.bin.info", 256, kBinaryHeader, "pair.bin.info"},
    {"keyboard BSL", "-nogr -dim16x16", keyboard(16, "OUTPUT DATA\nBSL FORMAT\nP01000.BSL\n"), "EXIT\nYES\n",
     "P01001.BSL", "P01000.BSL", 1024, "P01001.BSL", "P01001.BSL"},
    {"graphical BINARY", "-gmm -com -dim8x8", graphical(8, "OUTPUT\nBINARY\nFILE NAME\npair.bin\nO.K.\n"),
     "EXIT\nEXIT TALVO\nYES\n", "pair.bin", "pair.bin.info", 128, kBinaryHeader, "pair.bin.info"},
    {"graphical BSL", "-gmm -com -dim16x16", graphical(16, "OUTPUT\nBSL/OTOKO\nP01000.BSL\n"),
     "EXIT\nEXIT TALVO\nYES\n", "P01001.BSL", "P01000.BSL", 1024, "P01001.BSL", "P01001.BSL"},
};

bool has_part(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Whether the console names the file and the reason: in a warning, or in a
// warning box (the file on a line of its own, the reason on the next).
bool names_file_and_reason(const std::vector<std::string>& lines, const std::string& file, const std::string& reason) {
  const std::string reason_tail = reason.substr(1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("\"" + file + "\" cannot be written: " + reason) != std::string::npos) return true;
    if (lines[i] == file && i + 1 < lines.size() && lines[i + 1].substr(std::min<std::size_t>(1, lines[i + 1].size())) == reason_tail)
      return true;
  }
  return false;
}

class PairedOutputs : public ProgramRun, public ::testing::WithParamInterface<PairedOutput> {
 protected:
  // The old pair, as an earlier output left it.
  void lay_old_pair(const PairedOutput& o, bool with_data) {
    for (const std::string& entry : folder_entries(folder_))
      if (entry != "home") fs::remove_all(folder_ / entry);
    if (with_data) write_file((folder_ / o.data).string(), kOldData);
    write_file((folder_ / o.header).string(), kOldHeader);
  }

  // Runs the program with the script, its files limited to kLimitBytes; its
  // console goes through a pipe, which no limit cuts.
  Outcome run_limited(const PairedOutput& o) {
    write_file((folder_ / "input.txt").string(), o.script + o.ending);
    const std::string command = "cd '" + folder_.string() + "' && trap '' XFSZ && { env -u DISPLAY HOME='" +
                                home().string() + "' prlimit --fsize=" + std::to_string(kLimitBytes) + " -- '" +
                                TALVO_PROGRAM + "' " + o.options + " < input.txt; echo $? > code.txt; } 2>&1 | cat > " +
                                "console.txt";
    long peak = 0;
    run_shell(command, peak);
    Outcome r;
    r.exit_code = std::atoi(read_file(folder_ / "code.txt").c_str());
    r.lines = split_lines(read_file(folder_ / "console.txt"));
    fs::remove(folder_ / "code.txt");
    fs::remove(folder_ / "console.txt");
    fs::remove(folder_ / "input.txt");
    return r;
  }

  // Whether both files of the pair are as the old pair left them, and
  // nothing else is in the folder but the run's own files.
  void expect_old_pair(const PairedOutput& o, bool with_data, const std::string& text) {
    if (with_data) {
      EXPECT_EQ(read_file(folder_ / o.data), kOldData) << text;
    }
    EXPECT_EQ(with_data, fs::exists(folder_ / o.data)) << text;
    EXPECT_EQ(read_file(folder_ / o.header), kOldHeader) << text;
    std::vector<std::string> expected{o.header, "home"};
    if (with_data) expected.push_back(o.data);
    for (const std::string& entry : folder_entries(folder_))
      if (entry.starts_with("output") || entry == "errors.txt" || entry == "input.txt") expected.push_back(entry);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_entries(folder_), expected) << text;
  }
};

// The disk fills after the first file of the pair is written and before
// the second is: neither takes its place.
TEST_P(PairedOutputs, ADiskThatFillsBetweenTheTwoFilesLeavesBothOld) {
  const PairedOutput& o = GetParam();
  lay_old_pair(o, true);
  const Outcome r = run_limited(o);
  const std::string text = text_of(r);
  EXPECT_TRUE(names_file_and_reason(r.lines, o.second_written, kNotWrittenWhole)) << text;
  EXPECT_TRUE(has_part(r.lines, "EXIT")) << text;
  expect_old_pair(o, true, text);
}

// The header cannot take its file's place once the data have taken theirs:
// the old data are put back, or new data that had no file before go again.
TEST_P(PairedOutputs, AHeaderThatCannotTakeItsPlaceLeavesBothOld) {
  const PairedOutput& o = GetParam();
  for (const bool with_data : {true, false}) {
    SCOPED_TRACE(with_data ? "over old data" : "with no data before");
    lay_old_pair(o, with_data);
    const fs::path header = folder_ / o.header;
    if (std::system(("chattr +i '" + header.string() + "' 2>/dev/null").c_str()) != 0) {
      std::cout << "[  SKIPPED ] no file can be made immutable here\n";
      return;
    }
    const Outcome r = run(o.options, o.script + o.ending);
    std::system(("chattr -i '" + header.string() + "'").c_str());
    const std::string text = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << text;
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text;
    EXPECT_TRUE(names_file_and_reason(r.lines, o.header, kNotReplaceable)) << text;
    expect_old_pair(o, with_data, text);
  }
}

// Nothing fails: both files are new, the header telling the new data.
TEST_P(PairedOutputs, AnOutputThatSucceedsLeavesBothNew) {
  const PairedOutput& o = GetParam();
  lay_old_pair(o, true);
  const Outcome r = run(o.options, o.script + o.ending);
  const std::string text = text_of(r);
  EXPECT_EQ(r.exit_code, 0) << text;
  EXPECT_EQ(read_file(folder_ / o.data).size(), o.data_bytes) << text;
  EXPECT_TRUE(has_part(split_lines(read_file(folder_ / o.header)), o.header_start)) << read_file(folder_ / o.header);
  std::vector<std::string> expected{o.data, o.header, "errors.txt", "home", "input.txt", "output1.txt"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_entries(folder_), expected) << text;
}

INSTANTIATE_TEST_SUITE_P(EveryPair, PairedOutputs, ::testing::ValuesIn(kOutputs),
                         [](const ::testing::TestParamInfo<PairedOutput>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace talvo::test::paired_outputs_run_test
