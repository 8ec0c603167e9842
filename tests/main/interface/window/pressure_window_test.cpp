// End-to-end run of the pressure calibration interface in the program's
// window: an input macro enters it from the top menu, inputs a spectrum
// over 11 .. 15.5 degrees two-theta with two narrow spikes, adds a gold
// card, sets the wavelength and types a pressure, and ends at the
// interface's menu. A second client of the display looks at the page, then
// leaves the interface and the program by clicks. The window gives pixels,
// not text: the legend is seen to be there, and the card's lines are found
// at the angles of the cell the equation of state gives for the typed
// pressure (the legend's numbers themselves are checked through the
// recording window driver).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "support/birch_murnaghan.h"
#include "window_clicks.h"
#include "window_page.h"

namespace talvo::test::pressure_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

constexpr double kTypedPressure = 20.0;  // GPa
// The gold card of the run (as its file gives it).
constexpr double kA0 = 4.0786;  // Angstroms
constexpr double kK0 = 167.0;   // GPa
constexpr double kK0P = 5.5;
constexpr double kWavelength = 0.5;  // Angstroms
// The spectrum's two spikes, in degrees.
constexpr double kSpike1 = 11.5;
constexpr double kSpike2 = 15.0;

// The middle columns of the runs of pixels of that colour in a row of
// pixels, between two columns.
std::vector<double> runs_of(const Picture& p, int row, int from, int to, unsigned long colour) {
  std::vector<double> middles;
  int start = -1;
  for (int x = from; x <= to + 1; ++x) {
    const bool on = x <= to && p.at(x, row) == colour;
    if (on && start < 0) start = x;
    if (!on && start >= 0) {
      middles.push_back(0.5 * (start + x - 1));
      start = -1;
    }
  }
  return middles;
}

// The numbers of dark grey and of reddish pixels in a page rectangle: text is
// drawn smoothed, in shades between its colour and the background.
std::pair<int, int> text_pixels(const Picture& p, float x0, float y0, float x1, float y1) {
  std::pair<int, int> n{0, 0};
  for (int y = pixel_y(y1); y <= pixel_y(y0); ++y) {
    for (int x = pixel_x(x0); x <= pixel_x(x1); ++x) {
      const unsigned long c = p.at(x, y);
      const unsigned long r = (c >> 16) & 0xFF;
      const unsigned long g = (c >> 8) & 0xFF;
      const unsigned long b = c & 0xFF;
      if (r < 128 && g < 128 && b < 128 && std::max({r, g, b}) - std::min({r, g, b}) < 30) ++n.first;
      if (r > 160 && g < 128 && b < 128) ++n.second;
    }
  }
  return n;
}

TEST_F(ProgramRun, PressureInterfaceDrawsTheCardLinesAtTheTypedPressure) {
  {
    std::ofstream scan(folder_ / "scan.txt");
    for (int i = 0; i <= 90; ++i) {
      const double x = 11.0 + 0.05 * i;
      const bool spike = std::abs(x - kSpike1) < 0.01 || std::abs(x - kSpike2) < 0.01;
      scan << x << " " << (spike ? 1000 : 100) << "\n";
    }
  }
  ASSERT_EQ(run("-nogr -dim200x20",
                "INPUT DATA\n1-D ASCII FREE FORMAT\nscan.txt\n\n0\n0\n0\n1\n2\n"
                "OUTPUT DATA\nTALVO STANDARD FORMAT\nscan.tvo\nEXIT\nyes\n")
                .exit_code,
            0);
  std::ofstream(folder_ / "gold.jcpds")
      << "VERSION: 4\nSYMMETRY: CUBIC\nA: 4.0786\nK0: 167.0\nK0P: 5.5\nDIHKL: 2.355 100 1 1 1\n"
         "DIHKL: 2.039 52 2 0 0\n";
  std::ofstream(folder_ / "pressure.mac", std::ios::binary)
      << "PRESSURE CALIBRATION\nINPUT\nscan.tvo\nADD CALIBRANT\ngold.jcpds\nWAVELENGTH\n" +
             std::to_string(kWavelength) + "\nSET PRESSURE\n" + std::to_string(kTypedPressure) + "\n";

  Outcome r;
  std::thread program([&] { r = run("-dim200x20 -macpressure.mac", "", true, kEnvironment); });
  // The page is drawn once the menu's last box is: the 15 boxes fill 4 rows
  // of 4 columns, the last in the third column of the bottom row. Points of
  // the boxes' faces left of their centred texts.
  const std::pair<int, int> first_box{item_pixel(1).first - 45, item_pixel(1).second};
  const std::pair<int, int> last_box{pixel_x(2.5f * 0.7071f / 4.0f) - 45, pixel_y(0.15f - 3.5f * 0.15f / 4.0f)};
  const bool drawn = wait_for_yellow(kWindowTitle, {first_box, last_box}, true, 60000);
  // The page of the typed pressure is drawn in full: the spectrum's two
  // spikes and the card's two lines cross a row a little below the graph's
  // middle, the lines where the compressed cell puts them. (The pages of the
  // macro's earlier steps show the lines elsewhere.)
  const double compressed = cubic_edge_at(kA0, kK0, kK0P, kTypedPressure);
  const auto page_drawn = [&](const Picture& p) {
    const std::vector<double> flanks = runs_of(p, pixel_y(0.55f), pixel_x(0.12f), pixel_x(0.6f), 0x000000);
    const std::vector<double> lines = runs_of(p, pixel_y(0.55f), pixel_x(0.12f), pixel_x(0.6f), 0xFF0000);
    if (flanks.size() != 4 || lines.size() != 2) return false;
    const double column1 = 0.5 * (flanks[0] + flanks[1]);
    const double column2 = 0.5 * (flanks[2] + flanks[3]);
    const double at = column1 + (cubic_two_theta(compressed, kWavelength, 1, 1, 1) - kSpike1) *
                                    (column2 - column1) / (kSpike2 - kSpike1);
    return std::abs(lines[0] - at) < 5.0;
  };
  Picture page;
  const bool looked = drawn && capture_when(kWindowTitle, page, page_drawn, 30000);
  const bool left = drawn && click_on_yellow(kWindowTitle, first_box.first, first_box.second, 60000);
  const bool top_menu = left && wait_for_yellow(kWindowTitle, {top_item_pixel(1), top_item_pixel(18)}, true, 60000);
  const bool yes_clicked = top_menu && exit_from_top_menu(kWindowTitle);
  program.join();

  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_TRUE(drawn) << "the interface's menu was not drawn\n" << out;
  EXPECT_TRUE(looked) << "the spectrum and the card's lines were not drawn";
  EXPECT_TRUE(yes_clicked) << out;
  EXPECT_EQ(r.exit_code, 0) << out;
  for (const std::string& line : r.lines) {
    EXPECT_EQ(line.find("STATUS:"), std::string::npos) << line;
    EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
  }
  if (page.rgb.empty()) return;

  // The spectrum is drawn in black, the card's lines and its legend line in
  // red (colour index 3), the pressure's legend line in black.
  constexpr unsigned long kBlack = 0x000000;
  constexpr unsigned long kRed = 0xFF0000;
  const std::pair<int, int> pressure_legend = text_pixels(page, 0.01f, 0.973f, 0.28f, 0.995f);
  const std::pair<int, int> cell_legend = text_pixels(page, 0.01f, 0.953f, 0.28f, 0.972f);
  EXPECT_GT(pressure_legend.first, 100);
  EXPECT_EQ(pressure_legend.second, 0);
  EXPECT_EQ(cell_legend.first, 0);
  EXPECT_GT(cell_legend.second, 100);

  // A row a little below the middle of the graph crosses each spike twice
  // and each card line once; away from the graph's frame and its ticks.
  const int row = pixel_y(0.55f);
  const int from = pixel_x(0.12f);
  const int to = pixel_x(0.6f);
  const std::vector<double> flanks = runs_of(page, row, from, to, kBlack);
  const std::vector<double> lines = runs_of(page, row, from, to, kRed);
  ASSERT_EQ(flanks.size(), 4u) << "the two spikes of the spectrum";
  ASSERT_EQ(lines.size(), 2u) << "the (111) and (200) lines of gold";
  // The spikes give the pixel columns of two angles, and so the column of
  // any angle.
  const double column1 = 0.5 * (flanks[0] + flanks[1]);
  const double column2 = 0.5 * (flanks[2] + flanks[3]);
  const auto column_of = [&](double two_theta) {
    return column1 + (two_theta - kSpike1) * (column2 - column1) / (kSpike2 - kSpike1);
  };
  const double a = cubic_edge_at(kA0, kK0, kK0P, kTypedPressure);
  EXPECT_NEAR(lines[0], column_of(cubic_two_theta(a, kWavelength, 1, 1, 1)), 1.5);
  EXPECT_NEAR(lines[1], column_of(cubic_two_theta(a, kWavelength, 2, 0, 0)), 1.5);
  // Uncompressed the lines would stand many pixels lower in angle.
  EXPECT_GT(column_of(cubic_two_theta(a, kWavelength, 1, 1, 1)) -
                column_of(cubic_two_theta(kA0, kWavelength, 1, 1, 1)),
            20.0);
}

}  // namespace
}  // namespace talvo::test::pressure_window_test
