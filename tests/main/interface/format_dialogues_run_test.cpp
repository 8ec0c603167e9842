// End-to-end runs of the graphical dialogues of the 2-D ASCII input and the
// binary and DENZO outputs, with menus and forms typed ("-gmm -com"): the
// answers reach the files read and written.
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::format_dialogues_run_test {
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

// Every file that the graphical input recognises leads to its reader or
// to a plain word that the format cannot be read: an R-AXIS and a
// Photometrics file are refused as unreadable, and a Hamamatsu file (read
// from the keyboard INPUT command too) is read without a further question.
TEST_F(ProgramRun, GraphicalInputReadsOrPlainlyRefusesEveryDetectedFormat) {
  {
    std::ofstream(folder_ / "plate.osc", std::ios::binary) << std::string(2048, 'x');
    std::ofstream(folder_ / "ccd.pmi", std::ios::binary) << std::string(2048, 'x');
    // A Hamamatsu "IM" file: header of 64 bytes and a 64-byte comment, then
    // 3 x 2 pixels of one byte.
    std::string ccd(64, '\0');
    ccd[0] = 'I';
    ccd[1] = 'M';
    ccd[2] = 64;  // comment length
    ccd[4] = 3;   // width
    ccd[6] = 2;   // height
    ccd += std::string(64, 'c') + std::string("\x01\x02\x03\x04\x05\x06", 6);
    std::ofstream(folder_ / "ccd.img", std::ios::binary) << ccd;
  }
  const Outcome r =
      run("-gmm -dim10x10 -com", "SAXS / GISAXS\nINPUT\nplate.osc\nINPUT\nccd.pmi\nINPUT\nccd.img\n" + kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "FILES OF FORMAT \"RIGAKU R-AXIS\""), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "FILES OF FORMAT \"PHOTOMETRICS CCD FORMAT\""), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "CANNOT BE READ BY THIS PROGRAM"), 2) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "INFO: Size of image =     3 *     2"), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "KEYBOARD INTERFACE"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "PROBLEM INPUTTING DATA"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "does not correspond"), 0) << text_of(r);
}

}  // namespace
}  // namespace talvo::test::format_dialogues_run_test
