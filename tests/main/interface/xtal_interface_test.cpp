// The on-line crystallography interface with no window: the choices typed,
// the commands that need data or a file, the peak search of the current
// image and the help list with its changing item.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fitting/peaks/peak_search_gui.h"
#include "graphics/system/session/macro_graphics.h"
#include "interface_fixture.h"
#include "series/crystallography/xtal_interface.h"

namespace talvo::test::xtal_interface_test {
namespace {

class XtalInterface : public InterfaceRun {
 protected:
  void SetUp() override {
    InterfaceRun::SetUp();
    install_graphics_services();
  }

  std::vector<std::string> run(const std::string& answers) {
    input(answers);
    ConsoleCapture console;
    program_state& p = main_state();
    TVO_GUI_XTALLOGRAPHY(p.input_options, p.current_file_name, status);
    return console.lines();
  }

  static int count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& l : lines)
      for (std::size_t at = l.find(part); at != std::string::npos; at = l.find(part, at + 1)) ++n;
    return n;
  }

  // A 64 x 64 image of background 100 with one Gaussian spot at (30.5, 30.5).
  void spot_image() {
    arrays(64, 64, false);
    IMAGE_RECORD& data = current();
    define(data, 100.0f);
    for (int32_t y = 1; y <= 64; ++y)
      for (int32_t x = 1; x <= 64; ++x) {
        const double r2 = std::pow(x - 31.0, 2) + std::pow(y - 31.0, 2);
        data.data[data.index(x, y)] += static_cast<float>(400.0 * std::exp(-r2 / 8.0)) +
                                       static_cast<float>((x * 7 + y * 13) % 5);
      }
    for (int32_t i = 0; i < 64; ++i) {
      data.XAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
      data.YAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
    }
  }
};

TEST_F(XtalInterface, ProgramArraysAreNeeded) {
  run("EXIT\n");
  EXPECT_EQ(status, TVO_BASE + 1);
}

TEST_F(XtalInterface, CommandsWithoutDataOrFileAreRefused) {
  arrays(8, 8, false);
  const auto lines = run("AUTO INPUT\nPEAK SEARCH\nSPY-GLASS\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count(lines, "NO FILES DEFINED: USE \"INPUT\" TO SELECT A FILE"), 1);
  EXPECT_EQ(count(lines, "DATA NEEDED, BUT NONE IS DEFINED"), 2);
  EXPECT_EQ(count(lines, "SET TIME-OUT ALARM"), 0);
}

TEST_F(XtalInterface, PeakSearchReportsTheCurrentImage) {
  spot_image();
  const auto lines = run("PEAK SEARCH\nPEAK SEARCH\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  // The list is emptied before each search, so both report one peak.
  EXPECT_EQ(count(lines, "INFO: Number of peaks found =      1"), 2);
  EXPECT_EQ(count(lines, "INFO: Average I / Sigma(I) of found peaks ="), 2);
}

TEST_F(XtalInterface, AutoInputAsksItsQuestionsAndChangesItsItem) {
  spot_image();
  // Escaping from the first question leaves automatic input off: the help
  // list still shows "AUTO INPUT".
  const auto lines = run("AUTO INPUT\n\\\\\n?\nO.K.\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count(lines, "SET TIME-OUT ALARM"), 1);
  EXPECT_EQ(count(lines, "AUTO INPUT: Automatically input files from a sequence"), 1);
  EXPECT_EQ(count(lines, "STOP INPUT:"), 0);
}

TEST_F(XtalInterface, SingleCrystalIsAPlaceholder) {
  input("");
  ConsoleCapture console;
  program_state& p = main_state();
  TVO_GUI_EXTREME_XTAL(p.input_options, p.current_file_name, status);
  EXPECT_EQ(status, TVO_BASE + 1);
  IO_STATUS_RESET(status);
  arrays(4, 4, false);
  TVO_GUI_EXTREME_XTAL(p.input_options, p.current_file_name, status);
  EXPECT_EQ(status, STATUS_GOOD);
  const auto lines = console.lines();
  EXPECT_EQ(count(lines, "NOT AVAILABLE YET"), 1);
}

}  // namespace
}  // namespace talvo::test::xtal_interface_test
