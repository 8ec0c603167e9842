// End-to-end runs of the graphical dialogues of the 2-D ASCII input and the
// binary and DENZO outputs, with menus and forms typed ("-gmm -com"): the
// answers reach the files read and written.
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test {
namespace {

const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";

TEST_F(ProgramRun, GraphicalAsciiInputThenBinaryAndDenzoOutput) {
  ASSERT_EQ(run("-nogr -dim40x30",
                "CREATE DATA\n40\n30\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\nstrip.tif\n\n\n\nEXIT\nyes\n")
                .exit_code,
            0);
  // The image goes out as text and comes back as 20 values in 2 rows after
  // the 6 header lines; the binary form is left with its proposals but
  // little-endian integers, the DENZO form gets records of 128 bytes; a
  // cancelled binary form leaves the file as it was.
  const Outcome r = run("-gmm -dim40x30 -com",
                        "SAXS / GISAXS\nINPUT\nstrip.tif\nOUTPUT\n2-D ASCII\nYES\nNO\n"
                        "INPUT\nstrip.asc\n2-D ASCII\n20\n2\n6\n"
                        "OUTPUT\nBINARY\nBIG ENDIAN\nNO\nO.K.\n"
                        "OUTPUT\nDENZO MAR\nRECORD LEN.\n128\nO.K.\n"
                        "OUTPUT\nBINARY\nRECORD LEN.\n8\nCANCEL\n" +
                            kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "does not correspond"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "NUMBER OF LINES TO IGNORE (See text window)"), 1) << text_of(r);

  // Two records of 20 little-endian values of 5, and the header file.
  const std::string binary = read_file(folder_ / "strip.bin");
  ASSERT_EQ(binary.size(), 80u) << text_of(r);
  for (std::size_t k = 0; k < binary.size(); k += 2) {
    EXPECT_EQ(binary[k], 5) << k;
    EXPECT_EQ(binary[k + 1], 0) << k;
  }
  EXPECT_NE(read_file(folder_ / "strip.bin.info").find("(unsigned)"), std::string::npos);

  // The header record, then the 40 values big-endian in one record.
  const std::string denzo = read_file(folder_ / "strip.cor");
  ASSERT_EQ(denzo.size(), 256u) << text_of(r);
  EXPECT_EQ(denzo[0], 20);
  EXPECT_EQ(denzo[4], 2);
  EXPECT_EQ(denzo.substr(100, 24), "**-***-*** **:**:**.**  ");
  for (std::size_t k = 128; k < 208; k += 2) {
    EXPECT_EQ(denzo[k], 0) << k;
    EXPECT_EQ(denzo[k + 1], 5) << k;
  }
}

}  // namespace
}  // namespace talvo::test
