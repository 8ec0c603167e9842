// End-to-end runs with detector files whose data are cut short, read from
// the graphical input: a pixel-array detector file that ends inside its
// compressed data names the elements it holds of those its header gives,
// wherever it ends (just after the start marker, among the one-byte
// differences, inside a difference's escape); a CBF file written by the CBF
// library's tools that ends inside its binary section names the bytes it
// holds of those the section's header gives, for each compression; and a
// section made shorter than its data needs, by half or by its last byte, is
// refused as data that end early. No file is taken for an image.
#include <fstream>
#include <string>
#include <vector>

#include "cbf_section_edit.h"
#include "pilatus_file.h"
#include "program_run.h"
#include "series_script.h"

namespace talvo::test::cut_data_run_test {
namespace {

const std::string kTools = std::string(TALVO_SOURCE_DIR) + "/tests/fileio/data/cbf_tool/";
const std::string kMarker("\x0c\x1a\x04\xd5", 4);

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The console's lines for a file refused: the warning's two lines, then the
// interface's box.
std::vector<std::string> refused(const std::string& name, const std::string& first, const std::string& second) {
  return {first, second, "WARNING: PROBLEM INPUTTING DATA FROM FILE:", name};
}

TEST_F(ProgramRun, DataCutShortAreNamedWithWhatTheFileHolds) {
  // 40 x 30 pixels of 100 but the last, of 5000: one byte a difference,
  // and three for the last one.
  std::vector<int32_t> values(1200, 100);
  values.back() = 5000;
  const std::string pilatus = pilatus_file(40, 30, byte_offset_differences(values));
  const std::size_t data = pilatus.find(kMarker) + 4;
  struct Case {
    std::string name;
    std::string bytes;
    std::string first;
    std::string second;
  };
  std::vector<Case> cases;
  const auto cut_data = [&](const std::string& name, std::size_t bytes, int held) {
    cases.push_back({name, pilatus.substr(0, data + bytes),
                     "WARNING: The file " + name + " ends inside its compressed data,",
                     "         after " + std::to_string(held) + " of the 1200 elements its header gives: image not input"});
  };
  cut_data("marker.cbf", 0, 0);
  cut_data("middle.cbf", 500, 500);
  cut_data("escape.cbf", 1201, 1199);
  // The library tools' files, cut inside their binary sections.
  for (const char* compression : {"byte_offset", "packed", "canonical"}) {
    const std::string tool = read_file(kTools + "frame_" + compression + ".cbf");
    const std::size_t start = tool.find(kMarker) + 4;
    const std::size_t size = std::stoul(tool.substr(tool.find("X-Binary-Size: ") + 15));
    const std::string name = std::string(compression) + "_cut.cbf";
    cases.push_back({name, tool.substr(0, start + size / 2),
                     "WARNING: The file " + name + " ends inside its binary section,",
                     "         after " + std::to_string(size / 2) + " of the " + std::to_string(size) +
                         " bytes its header gives: image not input"});
  }
  // The canonical section declared half as long as its data need, with its
  // digest gone: the codec runs out before it counts an element.
  std::string shorter = read_file(kTools + "frame_canonical.cbf");
  const std::size_t start = shorter.find(kMarker) + 4;
  const std::size_t size_at = shorter.find("X-Binary-Size: ") + 15;
  const std::size_t size = std::stoul(shorter.substr(size_at));
  shorter = shorter.substr(0, start + size / 2) + shorter.substr(start + size);
  shorter.replace(size_at, std::to_string(size).size(), std::to_string(size / 2));
  const std::size_t digest = shorter.find("Content-MD5: ");
  shorter.erase(digest, shorter.find('\n', digest) + 1 - digest);
  cases.push_back({"canonical_short.cbf", shorter, "WARNING: The compressed data of the file canonical_short.cbf",
                   "         end before the last of the 20 elements its header gives: image not input"});
  // The packed section without its last byte, which the codec needs for
  // the last element.
  cases.push_back({"packed_short.cbf", without_last_byte(read_file(kTools + "frame_packed.cbf")),
                   "WARNING: The compressed data of the file packed_short.cbf",
                   "         end after 19 of the 20 elements its header gives: image not input"});

  std::string script = "IMAGE PROCESSING (GENERAL)\n";
  for (const Case& c : cases) {
    write_bytes(folder_ / c.name, c.bytes);
    script += "INPUT\n" + c.name + "\n";
  }
  const Outcome r = run("-gmm -dim64x64 -com", script + "EXIT\nEXIT TALVO\nYES\n");
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  for (const Case& c : cases)
    EXPECT_EQ(occurrences(r.lines, refused(c.name, c.first, c.second)), 1u) << c.name << "\n" << text_of(r);
  for (const char* vague : {"Error in reading start of header", "Problem inputting", "syntax error"})
    EXPECT_EQ(text_of(r).find(vague), std::string::npos) << vague << "\n" << text_of(r);
}

}  // namespace
}  // namespace talvo::test::cut_data_run_test
