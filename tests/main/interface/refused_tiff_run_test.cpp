// End-to-end runs that read a TIFF image of two samples a pixel (written by
// python3-tifffile, its SampleFormat tag holding a value a sample): the
// image is refused with a warning that names what is not read, and the run
// goes on and ends in order, from the keyboard and from the graphical menus.
#include <cstdlib>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::refused_tiff_run_test {
namespace {

TEST_F(ProgramRun, ATiffImageOfTwoSamplesAPixelIsRefusedAndTheRunGoesOn) {
  if (std::system("/usr/bin/python3 -c 'import tifffile, numpy' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-tifffile is not installed";
  const std::string write = "/usr/bin/python3 -c \"import numpy, tifffile; tifffile.imwrite('" +
                            (folder_ / "two.tif").string() +
                            "', numpy.arange(12).reshape(2, 3, 2).astype('i2'), photometric='minisblack', "
                            "planarconfig='contig')\"";
  ASSERT_EQ(std::system(write.c_str()), 0);
  struct Case {
    const char* arguments;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"-nogr -dim10x10", "INPUT DATA\nTIFF\ntwo.tif\nEXIT\nyes\n"},
      {"-gmm -dim10x10 -com", "IMAGE PROCESSING (GENERAL)\nINPUT\ntwo.tif\nEXIT\nEXIT TALVO\nYES\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome r = run(c.arguments, c.script);
    const std::string text = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << text;
    EXPECT_EQ(count_containing(r.lines, "WARNING: Un-supported number of samples per pixel (2)"), 1) << text;
    EXPECT_EQ(count_containing(r.lines, "WARNING: Cannot decode image"), 1) << text;
    EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text;
    EXPECT_EQ(count_containing(r.lines, "RESET"), 0) << text;
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text;
  }
}

}  // namespace
}  // namespace talvo::test::refused_tiff_run_test
