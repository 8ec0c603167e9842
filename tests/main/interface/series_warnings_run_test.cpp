// End-to-end runs of the file series with menus typed ("-gmm -com"): the
// warning that leaves a member out for its size names the file, the size
// its own header gives and the first file's, whatever the member's format
// and whichever command runs the series; a member that is cut short is
// said to be so. The members are ".img" files: a_001 and a_005 ADSC images
// of 32 x 24; a_002 an ADSC file cut short in its pixels, its header giving
// 24 x 16, the whole file smaller than the 1024 bytes the format test reads;
// a_003 an ADSC file of 2000 bytes, less than one 4096-byte header block,
// whose header gives 40 x 30 (more pixels than the file holds); a_004 a
// Hamamatsu image of 20 x 10.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "series_script.h"
#include "top_menu_script.h"

namespace talvo::test::series_warnings_run_test {
namespace {

std::string name_of(int number) { return "a_00" + std::to_string(number) + ".img"; }

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// An ADSC file: the header of the size given padded to 512 bytes, then as
// many bytes of pixels (of value 1) as asked for, or all of them.
std::string adsc(int x, int y, std::size_t pixel_bytes) {
  std::string header = "{\nHEADER_BYTES=512;\nDIM=2;\nBYTE_ORDER=little_endian;\nTYPE=unsigned_short;\nSIZE1=" +
                       std::to_string(x) + ";\nSIZE2=" + std::to_string(y) + ";\nPIXEL_SIZE=0.1;\n}\n";
  header.resize(512, ' ');
  std::string pixels;
  for (std::size_t k = 0; k < pixel_bytes; ++k) pixels.push_back(k % 2 == 0 ? '\1' : '\0');
  return header + pixels;
}

// A Hamamatsu file of the "IM" layout: a 64-byte header without comment,
// then 2-byte pixels of value 1.
std::string hamamatsu(int x, int y) {
  std::string bytes(64, '\0');
  bytes[0] = 'I';
  bytes[1] = 'M';
  const auto put = [&](std::size_t at, int v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  put(4, x);
  put(6, y);
  put(12, 2);
  for (int k = 0; k < x * y; ++k) bytes += std::string("\1\0", 2);
  return bytes;
}

void write_members(const fs::path& folder) {
  write_bytes(folder / name_of(1), adsc(32, 24, 2 * 32 * 24));
  write_bytes(folder / name_of(2), adsc(24, 16, 50));
  write_bytes(folder / name_of(3), adsc(40, 30, 2000 - 512));
  write_bytes(folder / name_of(4), hamamatsu(20, 10));
  write_bytes(folder / name_of(5), adsc(32, 24, 2 * 32 * 24));
}

std::string size_warning(int number, int x, int y, bool larger_words) {
  return "WARNING: The file " + name_of(number) + " is " + std::to_string(x) + " by " + std::to_string(y) +
         (larger_words ? " pixels, larger than the 32 by 24 of the first file of the series"
                       : " pixels, not 32 by 24 as the first file of the series");
}

std::string not_input(int number) { return "WARNING: File not input: " + name_of(number); }

const std::string kCutShort = "WARNING: The file is shorter than its header says: image not input";

class SeriesWarnings : public ProgramRun {};

TEST_F(SeriesWarnings, ALeftOutMemberIsNamedWithItsOwnSizeAndTheFirstFiles) {
  write_members(folder_);
  const std::string series = name_of(1) + "\nYES\nEXIT\n" + name_of(5) + "\n1\n";
  struct Command {
    const char* what;
    std::string script;
    // Whether a smaller member is taken (only a larger one is left out),
    // and whether the command is a sum, which says "larger" and counts.
    bool smaller_taken;
    bool sum;
  };
  const Command commands[] = {
      {"STATISTICS", series_statistics(name_of(1), name_of(5), "vectors.cvo"), false, false},
      {"SUMMATION", "SUMMATION\n" + series, true, true},
      {"AVERAGE", "AVERAGE\n" + series, true, true},
      {"INPUT (1-D)", "INPUT (1-D)\n" + series + "10\n", true, false},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.what);
    const Outcome r = run("-gmm -com -dim100x100", "FILE SERIES\n" + c.script + "EXIT\nEXIT TALVO\nYES\n");
    ASSERT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
    // No member is taken for a file of another format, nor said to have a
    // header that cannot be read.
    EXPECT_EQ(count_containing(r.lines, "Error in reading"), 0) << text_of(r);
    EXPECT_EQ(count_containing(r.lines, "INFO: Image X-offset"), 1) << text_of(r);
    // The larger member is left out by every command, with its header's size.
    EXPECT_EQ(occurrences(r.lines, {size_warning(3, 40, 30, c.sum), not_input(3)}), 1u) << text_of(r);
    if (c.smaller_taken) {
      // The smaller ADSC member is read and found cut short; the smaller
      // Hamamatsu member is added.
      EXPECT_EQ(occurrences(r.lines, {kCutShort}), 1u) << text_of(r);
      EXPECT_EQ(count_containing(r.lines, not_input(2)), 1) << text_of(r);
      EXPECT_EQ(count_containing(r.lines, name_of(4) + " is"), 0) << text_of(r);
      if (c.sum) {
        EXPECT_EQ(occurrences(r.lines, {"INFO: Number of correctly input images =      3"}), 1u) << text_of(r);
      }
    } else {
      // Both smaller members are left out with the sizes their own headers
      // give, before anything of their pixels is read.
      EXPECT_EQ(occurrences(r.lines, {size_warning(2, 24, 16, false), not_input(2)}), 1u) << text_of(r);
      EXPECT_EQ(occurrences(r.lines, {size_warning(4, 20, 10, false), not_input(4)}), 1u) << text_of(r);
      EXPECT_EQ(count_containing(r.lines, kCutShort), 0) << text_of(r);
    }
  }
}

}  // namespace
}  // namespace talvo::test::series_warnings_run_test
