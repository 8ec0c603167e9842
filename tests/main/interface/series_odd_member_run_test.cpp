// End-to-end runs of the file series with menus typed ("-gmm -com"): a
// series of six TIFF frames of 200 x 200, one of which, second, fourth
// (in the middle) or last, is narrower (150 x 150) or wider (250 x 250), run
// through every series command whose result is an image: SUMMATION,
// AVERAGE, COMPOSITE, PROJECTIONS, INPUT (1-D), INTEGRATE and KR19
// INTEGRATE. Each result is written with "OUTPUT" and read back: it has
// the size it has for six frames of 200 x 200, wherever the odd frame
// stands, and holds each frame's part. Frame k holds 10 k.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "fileio/native/native_format.h"
#include "program_run.h"
#include "series_script.h"
#include "support/capture.h"
#include "top_menu_script.h"

namespace talvo::test::series_odd_member_run_test {
namespace {

constexpr int kFrames = 6;
constexpr int kSide = 200;
constexpr int kRow = 90;  // the row INPUT (1-D) takes

struct Placement {
  const char* name;
  int frame;  // the odd one
  int side;   // its width and height
};

void PrintTo(const Placement& p, std::ostream* out) { *out << p.name; }

std::string frame_name(int k) { return "odd_00" + std::to_string(k) + ".tif"; }

float frame_value(int k) { return 10.0f * static_cast<float>(k); }

// The six frames, made and written as 4-byte reals by the program.
std::string make_frames(const Placement& p) {
  std::string script;
  for (int k = 1; k <= kFrames; ++k) {
    const std::string side = std::to_string(k == p.frame ? p.side : kSide);
    script += "CREATE DATA\n" + side + "\n" + side + "\nCADD\n" + std::to_string(10 * k) +
              "\nOUTPUT DATA\nTIFF\n" + frame_name(k) + "\n4 BYTE FLOATING POINT REALS\n";
  }
  return script + "EXIT\nyes\n";
}

// The series from the first frame to the last, the masking menu left at
// once, the increment 1.
const std::string kDefine = frame_name(1) + "\nYES\nEXIT\n" + frame_name(kFrames) + "\n1\n";

// The current data written in the native format to the file named.
std::string output(const std::string& file) { return "OUTPUT\nTALVO\nNO\n" + file + "\n"; }

// Every command in the file series menu, each result written.
std::string every_command() {
  return "FILE SERIES\nSUMMATION\n" + kDefine + output("sum.tvo") + "AVERAGE\n" + kDefine + output("average.tvo") +
         "COMPOSITE\n" + kDefine + "SUBTRACT\nNO\nROI\nNO\nO.K.\n" + output("composite.tvo") + "PROJECTIONS\n" +
         kDefine + "NO\npr\n2\n20\n90\n180\n90\n2\n100\n0\n100\n180\nYES\n" + output("projections.tvo") +
         "INPUT (1-D)\n" + kDefine + std::to_string(kRow) + "\n" + output("rows.tvo") + "EXIT\n" +
         integrate_series(frame_name(1), frame_name(kFrames), "", true, "sp") + "FILE SERIES\n" +
         output("scans.tvo") +
         "KR19 INTEGRATE\n" + kDefine +
         "SPATIAL DIS.\nNO\nO.K.\nX-PIXEL SIZE\n100\nAZ-PIXEL SIZE\n1\nDISTANCE\n50\nWAVELENGTH\n1\n"
         "X-BEAM CENTRE\n90.5\nY-BEAM CENTRE\n110.5\nO.K.\nGEOMETRY COR.\nNO\nPOLARISATION\nNO\nCONSERVE INT.\nNO\n"
         "SCAN BINS\n" +
         std::to_string(kSeriesBins) + "\nO.K.\nYES\nSPREAD SHEET\nkr\n" + output("kr19.tvo") + "EXIT\n";
}

class SeriesOddMember : public ProgramRun, public ::testing::WithParamInterface<Placement> {
 protected:
  // The result written to the file, read back; its size (0 by 0 when it
  // could not be read) and values.
  IMAGE_RECORD result(const std::string& file) {
    IMAGE_RECORD image;
    int32_t status = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(300, 300, false, image, status);
    EXPERIMENT_RECORD experiment;
    std::string name = (folder_ / file).string();
    int32_t rc = -1;
    ConsoleCapture quiet;
    FIO_IN_TALVO(true, name, image, experiment, rc, status);
    if (rc != 0 || status != STATUS_GOOD) image.size = DIM_RECORD{0, 0};
    return image;
  }
};

TEST_P(SeriesOddMember, EveryResultHasTheFirstFramesSizeAndEachFramesPart) {
  const Placement& p = GetParam();
  const bool narrow = p.side < kSide;
  ASSERT_EQ(run("-nogr -dim300x300", make_frames(p)).exit_code, 0);
  const Outcome r = run("-gmm -com -dim300x300", every_command() + "EXIT TALVO\nYES\n");
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "does not correspond to any of the available choices"), 0) << text_of(r);
  const std::string odd = frame_name(p.frame);
  const std::string size = std::to_string(p.side) + " by " + std::to_string(p.side) + " pixels";
  const auto frames_sum = [&](int x, int y) {
    float sum = 0.0f;
    int count = 0;
    for (int k = 1; k <= kFrames; ++k) {
      if (k == p.frame && (!narrow || x > p.side || y > p.side)) {
        count += narrow ? 1 : 0;
        continue;
      }
      sum += frame_value(k);
      ++count;
    }
    return std::pair{sum, count};
  };

  // SUMMATION and AVERAGE: a narrower frame is added over its own image, a
  // wider one left out; the average divides by the frames added.
  EXPECT_EQ(occurrences(r.lines, {"WARNING: The file " + odd + " is " + size + ", larger than the 200 by 200 of the "
                                  "first file of the series"}),
            narrow ? 0u : 2u)
      << text_of(r);
  for (const bool average : {false, true}) {
    SCOPED_TRACE(average ? "AVERAGE" : "SUMMATION");
    const IMAGE_RECORD sum = result(average ? "average.tvo" : "sum.tvo");
    ASSERT_EQ(sum.size.x, kSide);
    ASSERT_EQ(sum.size.y, kSide);
    for (const int y : {1, 100, p.side < kSide ? p.side : 150, 151, kSide})
      for (const int x : {1, 100, 150, 151, kSide}) {
        const auto [total, count] = frames_sum(x, y);
        EXPECT_FLOAT_EQ(sum.data[sum.index(x, y)], average ? total / static_cast<float>(count) : total)
            << x << "," << y;
      }
  }

  // COMPOSITE: two cells across, three down, each of 100 x 66 pixels, the
  // first frame's top left; a frame that does not cover the region of
  // interest (the first frame's) is left out.
  {
    SCOPED_TRACE("COMPOSITE");
    EXPECT_EQ(count_containing(r.lines, "WARNING: The file " + odd + " is " + size +
                                            ": it does not cover the region of interest"),
              narrow ? 1 : 0)
        << text_of(r);
    const IMAGE_RECORD composite = result("composite.tvo");
    ASSERT_EQ(composite.size.x, 200);
    ASSERT_EQ(composite.size.y, 198);
    for (int k = 1; k <= kFrames; ++k) {
      const int x = 50 + 100 * ((k - 1) % 2);
      const int y = 198 - 33 - 66 * ((k - 1) / 2);
      EXPECT_FLOAT_EQ(composite.data[composite.index(x, y)], k == p.frame && narrow ? 0.0f : frame_value(k))
          << "frame " << k;
    }
  }

  // PROJECTIONS, INTEGRATE and KR19 INTEGRATE leave out a frame of another
  // size, its row of zeros; the rows of the others are those of the first
  // frame times k.
  const std::string left_out =
      "WARNING: The file " + odd + " is " + size + ", not 200 by 200 as the first file of the series";
  EXPECT_EQ(count_containing(r.lines, left_out), narrow ? 3 : 4) << text_of(r);
  for (const std::string file : {"projections.tvo", "scans.tvo", "kr19.tvo"}) {
    SCOPED_TRACE(file);
    const IMAGE_RECORD rows = result(file);
    ASSERT_EQ(rows.size.y, kFrames);
    ASSERT_GE(rows.size.x, file == "projections.tvo" ? 100 : kSeriesBins);
    if (file != "projections.tvo") {
      EXPECT_EQ(rows.size.x, kSeriesBins);
    }
    double first = 0.0;
    for (int x = 1; x <= rows.size.x; ++x) first += rows.data[rows.index(x, 1)];
    EXPECT_GT(first, 0.0);
    for (int k = 2; k <= kFrames; ++k)
      for (int x = 1; x <= rows.size.x; ++x) {
        const double expected = k == p.frame ? 0.0 : k * rows.data[rows.index(x, 1)];
        EXPECT_NEAR(rows.data[rows.index(x, k)], expected, 1.0e-4 * std::fabs(expected)) << "frame " << k << ", " << x;
      }
  }

  // INPUT (1-D): the chosen row of each frame, as wide as the first
  // frame's; a narrower frame's row is 0 beyond its width, a wider frame
  // is left out.
  {
    SCOPED_TRACE("INPUT (1-D)");
    const IMAGE_RECORD rows = result("rows.tvo");
    ASSERT_EQ(rows.size.x, kSide);
    ASSERT_EQ(rows.size.y, kFrames);
    for (int k = 1; k <= kFrames; ++k)
      for (int x = 1; x <= kSide; ++x) {
        const bool holds = k != p.frame || (narrow && x <= p.side);
        ASSERT_EQ(rows.data[rows.index(x, k)], holds ? frame_value(k) : 0.0f) << "frame " << k << ", column " << x;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(WhereverItStands, SeriesOddMember,
                         ::testing::Values(Placement{"NarrowerSecond", 2, 150}, Placement{"NarrowerInTheMiddle", 4, 150},
                                           Placement{"NarrowerLast", 6, 150}, Placement{"WiderSecond", 2, 250},
                                           Placement{"WiderInTheMiddle", 4, 250}, Placement{"WiderLast", 6, 250}),
                         [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

}  // namespace
}  // namespace talvo::test::series_odd_member_run_test
