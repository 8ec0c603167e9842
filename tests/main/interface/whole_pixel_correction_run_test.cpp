// End-to-end runs of the calibration menu through the keyboard interface
// ("-gmm -com"): a frame with over-loaded pixels in row 1 and elsewhere,
// and masked ones in column 1 and elsewhere, corrected by triangles, by
// rectangles and through the look-up table with splines that move every
// pixel by a whole number of pixels either way. Each corrected frame,
// written and read back, holds each over-loaded value in exactly the
// element its pixel moves to, and its mask exactly there: no neighbour is
// marked for the sliver that a rounding error of the spline leaves, in
// row 1 and column 1 as elsewhere.
#include <string>
#include <vector>

#include "correction_script.h"
#include "distortion/distortion_fixtures.h"
#include "program_run.h"
#include "support/capture.h"

namespace talvo::test::whole_pixel_correction_run_test {
namespace {

constexpr int32_t kNx = 12;
constexpr int32_t kNy = 9;

struct Pixel {
  int32_t x, y;
};
const Pixel kOverloaded[] = {{1, 1}, {6, 1}, {6, 5}, {12, 9}};
const Pixel kMasked[] = {{1, 5}, {1, 9}, {9, 3}};

struct Shift {
  const char* name;
  int32_t dx, dy;
};
const Shift kShifts[] = {{"up", 1, 1}, {"left", -2, 2}, {"right", 2, -2}};

// The three methods: the block-row count's sign chooses triangles or
// rectangles; the table is built from the spline and applied.
struct Method {
  const char* name;
  std::string commands;
};
const Method kMethods[] = {{"triangles", "SPATIAL CORRECTION\n50000\n-5\n"},
                           {"rectangles", "SPATIAL CORRECTION\n50000\n5\n"},
                           {"table", "LOOK-UP TABLE (SPATIAL DISTORTION)\nFAST CORRECTION\n50000\n"}};

class WholePixelCorrection : public ProgramRun {};

TEST_F(WholePixelCorrection, OverloadedAndMaskedPixelsMarkOnlyWhereTheyMove) {
  int32_t status = STATUS_GOOD;
  {
    ConsoleCapture quiet;
    IMAGE_RECORD frame = blank_image(kNx, kNy);
    for (const Pixel& p : kOverloaded) frame.data[frame.index(p.x, p.y)] = 60000.0f;
    frame.mask_defined = true;
    frame.mask.assign(frame.data.size(), 0);
    for (const Pixel& p : kMasked) frame.mask[frame.index(p.x, p.y)] = 1;
    ASSERT_TRUE(write_native_frame(folder_ / "frame.tvo", frame, status));
    for (const Shift& s : kShifts)
      write_spline_file(folder_ / (std::string(s.name) + ".spline"),
                        shift_spline({0.0f, 0.0f, float(kNx), float(kNy)}, float(s.dx), float(s.dy)), status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
  // Each correction leaves the corrected frame in the memory: exchanged,
  // written, and exchanged back for the next.
  std::string script = "KEYBOARD INTERFACE\nINPUT DATA\nTALVO STANDARD FORMAT\nframe.tvo\n";
  for (const Shift& s : kShifts)
    for (const Method& m : kMethods)
      script += "CALIBRATION\nINPUT SPATIAL FUNCTION\n" + std::string(s.name) + ".spline\n" + m.commands +
                "EXIT\nNO\nEXCHANGE\nOUTPUT DATA\nTALVO STANDARD FORMAT\n" + s.name + "_" + m.name +
                ".tvo\nEXCHANGE\n";
  const Outcome r = run("-gmm -com -dim12x9", script + "EXIT\nEXIT TALVO\nYES\n");
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);

  for (const Shift& s : kShifts)
    for (const Method& m : kMethods) {
      const std::string name = std::string(s.name) + "_" + m.name + ".tvo";
      SCOPED_TRACE(name);
      IMAGE_RECORD corrected;
      IO_IMAGE_ALLOCATE(kNx, kNy, false, corrected, status);
      EXPERIMENT_RECORD experiment;
      std::string file = (folder_ / name).string();
      int32_t rc = -1;
      {
        ConsoleCapture quiet;
        FIO_IN_TALVO(true, file, corrected, experiment, rc, status);
      }
      ASSERT_EQ(rc, 0) << text_of(r);
      ASSERT_EQ(corrected.size.x, kNx);
      ASSERT_TRUE(corrected.mask_defined);
      const auto moved_to = [&](const auto& pixels, int32_t x, int32_t y) {
        for (const Pixel& p : pixels)
          if (p.x + s.dx == x && p.y + s.dy == y) return true;
        return false;
      };
      for (int32_t y = 1; y <= kNy; ++y)
        for (int32_t x = 1; x <= kNx; ++x) {
          EXPECT_FLOAT_EQ(corrected.data[corrected.index(x, y)], moved_to(kOverloaded, x, y) ? 60000.0f : 0.0f)
              << x << "," << y;
          EXPECT_EQ(corrected.mask[corrected.index(x, y)] != 0, moved_to(kMasked, x, y)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace talvo::test::whole_pixel_correction_run_test
