// Float images with a bad pixel (NaN, an infinity or a huge value), end to
// end: the filters keep it to the boxes that hold it, and statistics,
// normalisation, the histogram and the output questions work from the
// finite pixels and say how many were left out.
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "fileio/native/native_format.h"
#include "program_run.h"
#include "support/capture.h"

namespace talvo::test::bad_pixels_run_test {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

class BadPixels : public ProgramRun {
 protected:
  // A native file in the run's folder of nx x ny values v(x, y).
  void write_image(const std::string& name, int32_t nx, int32_t ny, const std::function<float(int, int)>& v) {
    int32_t status = STATUS_GOOD;
    IMAGE_RECORD image;
    IO_IMAGE_ALLOCATE(nx, ny, false, image, status);
    for (int y = 1; y <= ny; ++y)
      for (int x = 1; x <= nx; ++x) image.data[image.index(x, y)] = v(x, y);
    image.size = {nx, ny};
    image.roi = {1, 1, nx, ny};
    image.defined = true;
    image.title = "Bad pixel";
    const EXPERIMENT_RECORD experiment{};
    std::istringstream answer((folder_ / name).string() + "\n");
    stdin_substitute(&answer);
    ConsoleCapture quiet;
    int32_t rc = -1;
    FIO_OUT_TALVO(false, "", image, experiment, rc, status);
    quiet.text();
    stdin_substitute(nullptr);
    ASSERT_EQ(rc, 0);
  }
};

// The values after the label on every line that holds it, in order.
std::vector<double> values_after(const Outcome& r, const std::string& label) {
  std::vector<double> values;
  for (const std::string& line : r.lines) {
    const std::size_t at = line.find(label);
    if (at != std::string::npos) values.push_back(std::stod(line.substr(at + label.size())));
  }
  return values;
}

TEST_F(BadPixels, FiltersKeepABadPixelToTheBoxesThatHoldIt) {
  // 64 x 64 pixels of 100 with one bad pixel. The statistics of the image,
  // then of the results of BLUR 3 x 3, SMOOTH 5 x 5 and MEDIAN FILTER 3 x 3:
  // every pixel whose box misses the bad one stays 100, a box holding a
  // NaN or an infinity has the mean of its finite pixels (100), one
  // holding the huge value its plain mean, and the median removes it.
  struct Case {
    float bad;
    double blur_maximum, smooth_maximum;
  } cases[] = {{kNaN, 100, 100}, {kInf, 100, 100}, {-kInf, 100, 100}, {3.4e38f, 3.4e38 / 9, 3.4e38 / 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    write_image("bad.tvo", 64, 64, [&](int x, int y) { return x == 20 && y == 30 ? c.bad : 100.0f; });
    const Outcome r = run("-nogr -key -com -dim64x64",
                          "INPUT DATA\nTALVO STANDARD FORMAT\nbad.tvo\nSTATISTICS\n"
                          "BLUR\n3\n3\nEXCHANGE\nSTATISTICS\nEXCHANGE\n"
                          "SMOOTH\n5\n5\nEXCHANGE\nSTATISTICS\nEXCHANGE\n"
                          "MEDIAN FILTER\n3\n3\nEXCHANGE\nSTATISTICS\nEXIT\nYES\n");
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    const bool finite = std::isfinite(c.bad);
    EXPECT_EQ(values_after(r, "INFO:  Non-finite data values left out ="), std::vector<double>(finite ? 0 : 1, 1.0))
        << text_of(r);
    const std::vector<double> minima = values_after(r, "INFO:  Minimum data value =");
    const std::vector<double> maxima = values_after(r, "INFO:  Maximum data value =");
    ASSERT_EQ(minima.size(), 4u) << text_of(r);
    ASSERT_EQ(maxima.size(), 4u) << text_of(r);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(minima[i], 100.0) << i << text_of(r);
    EXPECT_NEAR(maxima[1], c.blur_maximum, 1e-4 * c.blur_maximum) << text_of(r);
    EXPECT_NEAR(maxima[2], c.smooth_maximum, 1e-4 * c.smooth_maximum) << text_of(r);
    EXPECT_EQ(maxima[3], 100.0) << text_of(r);
  }
}

TEST_F(BadPixels, NormaliseAndHistogramUseTheFinitePixels) {
  // 8 x 8 pixels of 1 ... 64 with the first one bad. NORMALISE divides by
  // 64; the histogram's default limits are 2 and 64 (62 bins of 1, 64
  // itself not counted); both say that one pixel was left out.
  for (float bad : {kInf, -kInf}) {
    SCOPED_TRACE(bad);
    write_image("ramp.tvo", 8, 8, [&](int x, int y) { return x == 1 && y == 1 ? bad : float(8 * (y - 1) + x); });
    const Outcome r = run("-nogr -key -com -dim64x64",
                          "INPUT DATA\nTALVO STANDARD FORMAT\nramp.tvo\n"
                          "HISTOGRAM\n\n\n\nEXCHANGE\nSTATISTICS\nEXCHANGE\n"
                          "NORMALISE\nSTATISTICS\nEXIT\nYES\n");
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    const std::string text = text_of(r);
    for (const char* line : {"INFO: Region of interest minimum value =   2.000000",
                             "      Region of interest maximum value =   64.00000",
                             "      Non-finite values left out       =              1",
                             "INFO:  Sum of data values =   62.000",
                             "INFO: Non-finite values left out of the maximum =          1",
                             "INFO:  Maximum data value =   1.0000",
                             "INFO:  Minimum data value =  0.31250E-01"})
      EXPECT_NE(text.find(line + std::string("\n")), std::string::npos) << line << "\n" << text;
  }
}

TEST_F(BadPixels, EveryOutputFormatTakesItsOfferedDefaults) {
  // An image holding 3.4E+38, -3.4E+38, both infinities and a NaN is written
  // in every format of the keyboard's output menu, each question answered
  // with its default (only the file names are typed). No default is
  // refused, every file is written, and the run goes on to its end.
  struct Output {
    const char* format;
    const char* answers;  // after the format's name
    const char* file;     // the file written, or nullptr
  };
  const Output outputs[] = {
      {"BINARY (UNFORMATTED)", "out.bin\n\n\n\n\n\n", "out.bin"},
      {"DUMP", "dump.bin\n\n\n\n\n\n", "dump.bin"},
      {"4-BYTE INTEGERS", "four.bin\n\n\n\n\n\n", "four.bin"},
      {"BSL FORMAT", "A01000.BSL\n", "A01000.BSL"},
      {"CBF", "", nullptr},  // not offered at the keyboard
      {"CURVO", "out.cvo\n\n\n", "out.cvo"},
      {"COMPRESSED DIFFRACTION DATA", "out.cdd\n", "out.cdd"},
      {"TALVO STANDARD FORMAT", "out.tvo\n", "out.tvo"},
      {"HUFFMAN", "out.huf\n\n\n", "out.huf"},
      {"\"VASKO\" FORMAT", "\n", "bad.mdf"},
      {"DENZO MAR FORMAT", "out.corr\n\n\n\n\n", "out.corr"},
      {"PowderCIF", "out.cif\n\n\n", "out.cif"},
      {"TIFF INTEGERS", "out.tif\n\n\n\n", "out.tif"},
      {"3CAM", "out.3cam\n\n\n", "out.3cam"},
      {"MCA FORMAT", "out.mca\n\n", "out.mca"},
      {"GSAS", "out.gsas\n\n\n", nullptr},  // refused below: GSAS fields cannot hold these values
      {"SPREAD SHEET", "\nout.spr\n", "out.spr"},
  };
  write_image("bad.tvo", 8, 8, [](int x, int y) {
    const float odd[] = {3.4e38f, -3.4e38f, kInf, -kInf, kNaN};
    return y == 1 && x <= 5 ? odd[x - 1] : float(100 + x + y);
  });
  std::string script = "INPUT DATA\nTALVO STANDARD FORMAT\nbad.tvo\n";
  for (const Output& o : outputs) script += "OUTPUT DATA\n" + std::string(o.format) + "\n" + o.answers;
  const Outcome r = run("-nogr -key -com -dim8x8", script + "EXIT\nYES\n");
  const std::string text = text_of(r);
  EXPECT_EQ(r.exit_code, 0) << text;
  EXPECT_NE(text.find("INFO: BYE: TALVO V18.002 exited by user command"), std::string::npos) << text;
  for (const char* refusal : {"Enter a valid real number", "Must be within defined limits", "STATUS:",
                              "runtime error", "does not correspond"})
    EXPECT_EQ(text.find(refusal), std::string::npos) << refusal << "\n" << text;
  // The one output that refuses the image, naming its largest value: a GSAS
  // intensity field holds six characters.
  std::size_t refused = 0;
  for (const std::string& line : r.lines)
    if (line.find("nothing written") != std::string::npos) ++refused;
  EXPECT_EQ(refused, 1u) << text;
  EXPECT_NE(text.find("WARNING: GSAS intensities lie between -99999 and 999999; the scan holds Infinity: nothing written"),
            std::string::npos)
      << text;
  EXPECT_FALSE(fs::exists(folder_ / "out.gsas"));
  for (const Output& o : outputs) {
    if (o.file == nullptr) continue;
    EXPECT_TRUE(fs::exists(folder_ / o.file) && fs::file_size(folder_ / o.file) > 0) << o.format;
  }
  // The NaN, written as the integer 0, is counted by each integer output
  // that scales or codes it: the three binary dumps, compressed diffraction
  // data, DENZO and TIFF.
  std::size_t counted = 0;
  for (const std::string& line : r.lines)
    if (line == "WARNING: 1 values are not numbers (NaN): each has been written as 0") ++counted;
  EXPECT_EQ(counted, 6u) << text;
}

}  // namespace
}  // namespace talvo::test::bad_pixels_run_test
