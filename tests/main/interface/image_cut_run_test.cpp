// End-to-end runs that read a TIFF image larger than the program's arrays:
// the part that fits is kept, and the user is warned of the cut and told how
// to enlarge the arrays, in a warning box from the graphical menus (written
// to the console without a window) and on the console from the keyboard.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pilatus_file.h"
#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::image_cut_run_test {
namespace {

TEST_F(ProgramRun, ImageCutToTheArraysIsWarnedOf) {
  ASSERT_EQ(run("-nogr -dim40x30",
                "CREATE DATA\n40\n30\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\nstrip.tif\n\n\n\nEXIT\nyes\n")
                .exit_code,
            0);
  struct Case {
    const char* arguments;
    std::string script;
    std::string first_line;
  };
  const std::vector<Case> cases = {
      {"-gmm -dim20x10 -com", "IMAGE PROCESSING (GENERAL)\nINPUT\nstrip.tif\nEXIT\nEXIT TALVO\nYES\n",
       "The image (40 * 30 pixels) is bigger than the"},
      {"-nogr -dim20x10", "INPUT DATA\nTIFF\nstrip.tif\nEXIT\nyes\n",
       "WARNING: The image (40 * 30 pixels) is bigger than the"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.arguments, c.script);
    const std::string text = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << text;
    EXPECT_EQ(count_containing(r.lines, "INFO: Full image size =        40 *        30 pixels"), 1) << text;
    EXPECT_EQ(count_containing(r.lines, c.first_line), 1) << c.arguments << "\n" << text;
    EXPECT_EQ(count_containing(r.lines, "program arrays (20 * 10): only 20 * 10 pixels are input."), 1) << text;
    EXPECT_EQ(count_containing(r.lines, "with \"-dim40x30\" or enter larger sizes in the start-up form"), 1) << text;
  }
  // An image that fits gives no warning.
  const Outcome fits = run("-nogr -dim40x30", "INPUT DATA\nTIFF\nstrip.tif\nEXIT\nyes\n");
  EXPECT_EQ(count_containing(fits.lines, "bigger than the"), 0) << text_of(fits);
}

// A MAR image (the older format, its bytes written here: a header one row
// long giving the rows, then the rows of 2-byte pixels) larger than the
// arrays is warned of as every image is: in the box from the graphical
// menus, on the console from the keyboard.
TEST_F(ProgramRun, MarImageCutToTheArraysIsWarnedOfAsEveryImageIs) {
  constexpr int32_t width = 1200;
  constexpr int32_t height = 4;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(2 * width * (height + 1)), 0);
  const float wavelength = 1.5418f;
  const float distance = 120.5f;
  std::memcpy(bytes.data(), &width, 4);
  std::memcpy(bytes.data() + 4, &height, 4);
  std::memcpy(bytes.data() + 76, &wavelength, 4);
  std::memcpy(bytes.data() + 80, &distance, 4);
  for (int32_t i = 0; i < width * height; ++i) {
    const auto value = static_cast<uint16_t>(i % 1000);
    std::memcpy(bytes.data() + 2 * (width + i), &value, 2);
  }
  {
    std::ofstream out(folder_ / "plate.image", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  struct Case {
    const char* arguments;
    std::string script;
    std::string first_line;
  };
  const std::vector<Case> cases = {
      {"-gmm -dim1000x3 -com", "IMAGE PROCESSING (GENERAL)\nINPUT\nplate.image\nEXIT\nEXIT TALVO\nYES\n",
       "The image (1200 * 4 pixels) is bigger than the"},
      {"-nogr -dim1000x3", "INPUT DATA\nMAR RESEARCH FORMAT\nplate.image\nEXIT\nyes\n",
       "WARNING: The image (1200 * 4 pixels) is bigger than the"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.arguments, c.script);
    const std::string text = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << text;
    EXPECT_EQ(count_containing(r.lines, "INFO: Image size =   1200     4 Number of overloaded pixels =        0"), 1)
        << text;
    EXPECT_EQ(count_containing(r.lines, c.first_line), 1) << c.arguments << "\n" << text;
    EXPECT_EQ(count_containing(r.lines, "program arrays (1000 * 3): only 1000 * 3 pixels are input."), 1) << text;
    EXPECT_EQ(count_containing(r.lines, "with \"-dim1200x4\" or enter larger sizes in the start-up form"), 1) << text;
  }
}

// A CBF image, written by the program through the CBF library from the
// graphical menus and read there (the only input of the format) into
// smaller arrays, is warned of in the box, written to the console without
// a window; read into arrays that hold it, it is not.
TEST_F(ProgramRun, CbfImageCutToTheArraysIsWarnedOfAsEveryImageIs) {
  ASSERT_EQ(run("-nogr -dim40x30",
                "CREATE DATA\n40\n30\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\nstrip.tif\n\n\n\nEXIT\nyes\n")
                .exit_code,
            0);
  ASSERT_EQ(run("-gmm -dim40x30 -com",
                "IMAGE PROCESSING (GENERAL)\nINPUT\nstrip.tif\nOUTPUT\nCBF INTEGERS\nstrip.cbf\nEXIT\nEXIT TALVO\nYES\n")
                .exit_code,
            0);
  ASSERT_TRUE(fs::exists(folder_ / "strip.cbf"));
  const std::string script = "IMAGE PROCESSING (GENERAL)\nINPUT\nstrip.cbf\nEXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim20x10 -com", script);
  const std::string text = text_of(r);
  EXPECT_EQ(r.exit_code, 0) << text;
  const std::vector<std::string> box = {"The image (40 * 30 pixels) is bigger than the",
                                        "program arrays (20 * 10): only 20 * 10 pixels are input.",
                                        "To input all of it, enlarge the arrays: start the program",
                                        "with \"-dim40x30\" or enter larger sizes in the start-up form",
                                        "(keyboard interface: \"DIMENSIONS\")."};
  const auto at = std::find(r.lines.begin(), r.lines.end(), box[0]);
  ASSERT_NE(at, r.lines.end()) << text;
  EXPECT_EQ(slice(r.lines, static_cast<std::size_t>(at - r.lines.begin()), box.size()), box) << text;
  const Outcome fits = run("-gmm -dim40x30 -com", script);
  EXPECT_EQ(fits.exit_code, 0);
  EXPECT_EQ(count_containing(fits.lines, "bigger than the"), 0) << text_of(fits);
}

// A pixel-array detector image (its header and byte-offset pixels written
// here from the published layout) both wider and higher than the arrays is
// refused with one box that advises arrays holding both sizes; started with
// that advice, the program reads it.
TEST_F(ProgramRun, PilatusImageTooWideAndTooHighIsRefusedWithTheSizeThatHoldsBoth) {
  constexpr int32_t width = 2100;
  constexpr int32_t height = 2050;
  {
    // Every difference 0: an image of zeros.
    std::ofstream out(folder_ / "frame.cbf", std::ios::binary);
    out << pilatus_file(width, height, std::string(static_cast<std::size_t>(width) * height, '\0'));
  }
  const std::string script = "IMAGE PROCESSING (GENERAL)\nINPUT\nframe.cbf\nEXIT\nEXIT TALVO\nYES\n";
  auto box = [](const std::string& which, int32_t internal, int32_t image) {
    const std::string side = which == "wide" ? "width" : "height";
    return std::vector<std::string>{"The image is too " + which + " for the data arrays",
                                    "Internal " + side + " =     " + std::to_string(internal) + " pixels",
                                    "Image " + side + " =     " + std::to_string(image) + " pixels",
                                    "To input all of it, enlarge the arrays: start the program",
                                    "with \"-dim2100x2050\" or enter larger sizes in the start-up form",
                                    "(keyboard interface: \"DIMENSIONS\")."};
  };
  struct Case {
    const char* arguments;
    std::vector<std::string> box;  // empty: the image is read
  };
  const Case cases[] = {
      {"-gmm -dim1024x1024 -com", box("wide", 1024, 2100)},
      {"-gmm -dim2100x1024 -com", box("high", 1024, 2050)},
      {"-gmm -dim1024x2050 -com", box("wide", 1024, 2100)},
      {"-gmm -dim2100x2050 -com", {}},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.arguments, script);
    const std::string text = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << text;
    EXPECT_EQ(count_containing(r.lines, "for the data arrays"), c.box.empty() ? 0 : 1) << c.arguments << "\n" << text;
    if (c.box.empty()) continue;
    const auto at = std::find(r.lines.begin(), r.lines.end(), c.box[0]);
    ASSERT_NE(at, r.lines.end()) << c.arguments << "\n" << text;
    EXPECT_EQ(slice(r.lines, static_cast<std::size_t>(at - r.lines.begin()), c.box.size()), c.box) << text;
  }
}

}  // namespace
}  // namespace talvo::test::image_cut_run_test
