// The calibration sub-menu end to end, with the graphical menus typed as
// text ("-gmm") and the commands on standard input ("-com"): a distorted
// grid image made here is read, its spots found and numbered, the
// distortion spline fitted and written, the image corrected, exchanged
// and written; the spline file reads back and the corrected spots lie on
// the regular grid. A look-up table built from the spline, stored, loaded
// and applied gives the same image within its quantisation.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/console/stdin_reader.h"
#include "distortion/grid_fixtures.h"
#include "distortion/spline_file.h"
#include "fileio/native/native_format.h"
#include "support/capture.h"
#include "support/scratch_folder.h"

namespace calibration_run_test {
namespace {

namespace fs = std::filesystem;
using namespace talvo;
using namespace talvo::test;

class CalibrationRun : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    folder_ = short_scratch_root() / "calibration_run";
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "home");
  }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  int run(const std::string& options, const std::string& input) {
    std::ofstream(folder_ / "input.txt", std::ios::binary) << input;
    const std::string command = "cd '" + folder_.string() + "' && timeout -k 5 300 env -u DISPLAY HOME='" + path("home") + "' '" +
                                TALVO_PROGRAM + "' " + options + " < input.txt > output.txt 2>&1";
    const int result = std::system(command.c_str());
    std::ifstream in(folder_ / "output.txt");
    std::stringstream text;
    text << in.rdbuf();
    output_ = text.str();
    return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  }

  void write_native(const std::string& name, const IMAGE_RECORD& data) {
    const EXPERIMENT_RECORD experiment{};
    std::istringstream answer(path(name) + "\n");
    stdin_substitute(&answer);
    ConsoleCapture quiet;
    int32_t rc = -1;
    FIO_OUT_TALVO(false, "", data, experiment, rc, status);
    quiet.text();
    stdin_substitute(nullptr);
    ASSERT_EQ(rc, 0);
  }

  IMAGE_RECORD read_native(const std::string& name) {
    IMAGE_RECORD image;
    IO_IMAGE_ALLOCATE(200, 200, false, image, status);
    EXPERIMENT_RECORD experiment{};
    std::string file = path(name);
    int32_t rc = -1;
    ConsoleCapture quiet;
    FIO_IN_TALVO(true, file, image, experiment, rc, status);
    EXPECT_EQ(rc, 0) << name;
    return image;
  }

  fs::path folder_;
  std::string output_;
};

TEST_F(CalibrationRun, GridIsFoundFittedWrittenAndCorrectedFromTheMenu) {
  const grid_layout g;
  write_native("grid.tvo", grid_image(g));
  const std::string script = "KEYBOARD INTERFACE\nINPUT DATA\nTALVO STANDARD FORMAT\ngrid.tvo\n"
                             "CALIBRATION\nFIND PEAKS\n" + centre_clicks(g) + kSearchAnswers +
                             "FIT GRID PEAKS\n0.03\n"
                             "OUTPUT SPATIAL FUNCTION\ngrid.spline\n"
                             "SPATIAL CORRECTION\n1.0e30\n40\n"
                             "EXIT\nNO\n"
                             "EXCHANGE\nOUTPUT DATA\nTALVO STANDARD FORMAT\ncorrected.tvo\n"
                             "EXCHANGE\nCALIBRATION\n"
                             "LOOK-UP TABLE (SPATIAL DISTORTION)\n"
                             "STORE LOOK-UP TABLE\ngrid.dclt\nNO\n"
                             "LOAD LOOK-UP TABLE\ngrid.dclt\n"
                             "FAST CORRECTION\n1.0e30\n"
                             "EXIT\nNO\n"
                             "EXCHANGE\nOUTPUT DATA\nTALVO STANDARD FORMAT\nfast.tvo\n"
                             "EXIT\nEXIT TALVO\nYES\n";
  ASSERT_EQ(run("-gmm -dim200x200 -com", script), 0) << output_;
  EXPECT_EQ(output_.find("not available"), std::string::npos) << output_;
  EXPECT_EQ(output_.find("ERROR"), std::string::npos) << output_;
  EXPECT_NE(output_.find("Calibration sub-menu: ENTER COMMAND [FIND PEAKS]:"), std::string::npos) << output_;
  EXPECT_NE(output_.find("INFO: Number of peaks found =    121"), std::string::npos) << output_;
  // The suggestions that lead along the road (a long prompt wraps before
  // its default).
  EXPECT_NE(output_.find("[DISPLAY DISTORTION]:FIT GRID PEAKS"), std::string::npos);
  EXPECT_NE(output_.find("[OUTPUT SPATIAL FUNCTION]:OUTPUT SPATIAL FUNCTION"), std::string::npos);

  // The spline file reads back.
  DISTORTION_SPLINE spline;
  std::string name = path("grid.spline");
  int32_t code = -1;
  {
    ConsoleCapture quiet;
    TVO_IN_SPATIAL(true, 200, 200, name, code, spline, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(code, 0);
  EXPECT_NEAR(spline.x_pixel_size, 125.0e-6f, 1.0e-9f);
  EXPECT_NEAR(spline.grid_spacing, 2000.0f, 1.0e-3f);

  // The corrected image has its spots on the regular grid.
  const IMAGE_RECORD corrected = read_native("corrected.tvo");
  ASSERT_EQ(corrected.size.x, 200);
  float worst = 0.0f;
  for (int32_t j = 0; j < g.holes; ++j)
    for (int32_t i = 0; i < g.holes; ++i) {
      const int32_t cx = static_cast<int32_t>(g.ideal(i)), cy = static_cast<int32_t>(g.ideal(j));
      double sum = 0.0, sx = 0.0, sy = 0.0;
      for (int32_t y = cy - 4; y <= cy + 5; ++y)
        for (int32_t x = cx - 4; x <= cx + 5; ++x) {
          const double v = corrected.data[corrected.index(x, y)] - g.background;
          sum += v;
          sx += v * (x - 0.5);
          sy += v * (y - 0.5);
        }
      worst = std::max({worst, static_cast<float>(std::fabs(sx / sum - g.ideal(i))),
                        static_cast<float>(std::fabs(sy / sum - g.ideal(j)))});
    }
  EXPECT_LT(worst, 0.1f);

  // The look-up table stored, loaded and applied corrects alike, within the
  // quantisation of its shares into 255ths.
  EXPECT_NE(output_.find("[FAST CORRECTION]:FAST CORRECTION"), std::string::npos);
  const IMAGE_RECORD fast = read_native("fast.tvo");
  ASSERT_EQ(fast.size.x, 200);
  float difference = 0.0f;
  for (int32_t y = 10; y <= 190; ++y)
    for (int32_t x = 10; x <= 190; ++x)
      difference = std::max(difference, std::fabs(fast.data[fast.index(x, y)] - corrected.data[corrected.index(x, y)]));
  EXPECT_LT(difference, 1050.0f * 2.5f / 255.0f);
}

}  // namespace
}  // namespace calibration_run_test

namespace calibration_run_test {
namespace {

// The spline file and the look-up table stored into places that cannot
// take them: each failure names the file and the reason, nothing is left
// in their place, and the same session then stores both.
TEST_F(CalibrationRun, SplineAndTableThatCannotBeStoredSayWhy) {
  const grid_layout g;
  write_native("grid.tvo", grid_image(g));
  fs::create_directories(folder_ / "taken");
  const std::string not_whole =
      "it could not be written whole (the disk or the quota is full, or a file size limit was reached)";
  const std::string script = "KEYBOARD INTERFACE\nINPUT DATA\nTALVO STANDARD FORMAT\ngrid.tvo\n"
                             "CALIBRATION\nFIND PEAKS\n" + centre_clicks(g) + kSearchAnswers +
                             "FIT GRID PEAKS\n0.03\n"
                             // Asked again after each name that does not open.
                             "OUTPUT SPATIAL FUNCTION\nnofolder/x.spline\ntaken\ngrid.spline\n"
                             // A write that fails also fails the status, which is reset.
                             "OUTPUT SPATIAL FUNCTION\n/dev/full\nYES\n"
                             "LOOK-UP TABLE (SPATIAL DISTORTION)\n"
                             "STORE LOOK-UP TABLE\nnofolder/x.dclt\nNO\n"
                             "STORE LOOK-UP TABLE\ntaken\nNO\n"
                             "STORE LOOK-UP TABLE\n/dev/full\nNO\n"
                             "STORE LOOK-UP TABLE\ngrid.dclt\nNO\n"
                             "EXIT\nEXIT TALVO\nYES\n";
  ASSERT_EQ(run("-gmm -dim200x200 -com", script), 0) << output_;
  for (const std::string& said :
       {std::string("WARNING: The spline file \"nofolder/x.spline\" cannot be written: the folder \"nofolder\" does "
                    "not exist"),
        std::string("WARNING: The spline file \"taken\" cannot be written: it is a folder"),
        "WARNING: The spline file \"/dev/full\" cannot be written: " + not_whole,
        std::string("WARNING: The look-up table file \"nofolder/x.dclt\" cannot be written: the folder \"nofolder\" "
                    "does not exist"),
        std::string("WARNING: The look-up table file \"taken\" cannot be written: it is a folder"),
        "WARNING: The look-up table file \"/dev/full\" cannot be written: " + not_whole})
    EXPECT_NE(output_.find(said), std::string::npos) << said << "\n" << output_;
  EXPECT_GT(fs::file_size(folder_ / "grid.spline"), 0u);
  EXPECT_GT(fs::file_size(folder_ / "grid.dclt"), 0u);
  EXPECT_TRUE(fs::is_empty(folder_ / "taken"));
  EXPECT_FALSE(fs::exists(folder_ / "nofolder"));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder_)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"grid.dclt", "grid.spline", "grid.tvo", "home", "input.txt", "output.txt",
                                            "taken"}));
}

}  // namespace
}  // namespace calibration_run_test
