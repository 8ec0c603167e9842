// The pressure calibration interface in the graphics window of the
// recording driver: pressures typed through "SET PRESSURE" are drawn in
// the legend with the compressed cell of the card, and the card's lines
// stand at the angles of that cell; the same legend printed to PostScript.
// The expected values come from the equation of state worked out by the
// test on its own.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/interfaces/pressure_interface.h"
#include "calibration/interfaces/pressure_plots.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/gs_drawing_fixture.h"
#include "graphics/system/session/postscript_output.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"
#include "support/birch_murnaghan.h"
#include "support/capture.h"
#include "support/file_text.h"
#include "synthetic_image.h"

namespace talvo::test::pressure_legend_test {
namespace {

constexpr double kA0 = 4.0786;  // Angstroms
constexpr double kK0 = 167.0;   // GPa
constexpr double kK0P = 5.5;
constexpr double kWavelength = 0.5;  // Angstroms

double cell_edge(double p) { return cubic_edge_at(kA0, kK0, kK0P, p); }

class PressureLegend : public GsDrawingTest {
 protected:
  void SetUp() override {
    GsDrawingTest::SetUp();
    main_state_reset_for_tests();
    calibration_state_reset_for_tests();
    // A flat spectrum over 10 .. 16 degrees two-theta.
    IMAGE_RECORD& spectrum = main_state().data_records[0];
    spectrum = synthetic_image(60, 1, [](double, double) { return 10.0; });
    for (int32_t i = 0; i < 60; ++i)
      spectrum.XAXIS[static_cast<std::size_t>(i)] = 10.05f + 0.1f * static_cast<float>(i);
    EXPERIMENT_RECORD& experiment = main_state().experiment_records[0];
    experiment.wavelength = static_cast<float>(kWavelength * 1.0e-10);
    experiment.wavelength_defined = true;
    record_pointers().current_data = &spectrum;
    record_pointers().current_experiment = &experiment;

    // A gold card with its (111) and (200) lines.
    JCPDS_CARD card;
    card.defined = true;
    card.symmetry = JCPDS_CUBIC;
    card.a = card.b = card.c = static_cast<float>(kA0);
    card.alpha = card.beta = card.gamma = 90.0f;
    card.eos_defined = true;
    card.k0 = kK0;
    card.k0p = kK0P;
    card.volume = kA0 * kA0 * kA0;
    card.num_reflections = 2;
    card.h[0] = card.k[0] = card.l[0] = 1;
    card.intensity[0] = 100.0f;
    card.h[1] = 2;
    card.intensity[1] = 52.0f;
    calibration_state_block& state = calibration_state();
    state.pressure_cards[0] = card;
    state.pressure_card_names[0] = "gold";
    state.pressure_card_count = 1;
  }

  // The cell edge in the legend line of the card, from the text written.
  static double legend_edge(const std::string& text) {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    EXPECT_EQ(std::sscanf(text.c_str(), "gold      : a = %lf, b = %lf, c = %lf", &a, &b, &c), 3) << text;
    EXPECT_EQ(a, b) << text;
    EXPECT_EQ(a, c) << text;
    return a;
  }

  // A press in the middle of the menu box of that item, as the interface
  // lays its menu out on the portrait page.
  FakeEvent item(const std::string& text) {
    const std::vector<std::string>& items = pressure_items();
    set_workbench_layout(FILL_ACROSS_ROWS, 4, 12, 14, status);
    draw_workbench_menu({}, items, status);
    const auto k = static_cast<std::size_t>(std::find(items.begin(), items.end(), text) - items.begin());
    const GS_REGION b = gs_store().menu_boxes.boxes[k];
    return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
  }
};

TEST_F(PressureLegend, TypedPressuresGiveTheCompressedCellOfTheEquationOfState) {
  const std::vector<double> typed = {0.0, 20.0, 150.0};
  const FakeEvent set = item("SET PRESSURE");
  fake_x11().events.clear();
  for (const double p : typed) {
    char line[32];
    std::snprintf(line, sizeof line, "%g", p);
    fake_x11().events.push_back(set);
    fake_x11().events.push_back(enter_line(line));
  }
  fake_x11().events.push_back(item("EXIT"));
  fake_x11().primitives.clear();

  std::string file_name;
  {
    ConsoleCapture quiet;
    TVO_GUI_PRESSURECAL(INPUT_OPTIONS_BLOCK{}, file_name, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(fake_x11().events.empty()) << "every event was taken";

  // The legends of the four drawings: the pressure on entry (1 GPa), then
  // each typed one; under each the card's line.
  std::vector<std::string> pressures;
  std::vector<std::string> cells;
  for (const std::string& text : texts_written()) {
    if (text.rfind("Pressue = ", 0) == 0) pressures.push_back(text);
    if (text.rfind("gold      : ", 0) == 0) cells.push_back(text);
  }
  std::vector<double> shown = {1.0};
  shown.insert(shown.end(), typed.begin(), typed.end());
  ASSERT_EQ(pressures.size(), shown.size());
  ASSERT_EQ(cells.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    char pressure[16];
    std::snprintf(pressure, sizeof pressure, "%8.4f", shown[i]);
    EXPECT_EQ(pressures[i], std::string("Pressue = ") + pressure + " GPa, Wavelength =  0.50000 Angstroms");
    EXPECT_NEAR(legend_edge(cells[i]), cell_edge(shown[i]), 1.0e-4) << shown[i] << " GPa";
  }
  // 150 GPa shrinks gold's cell by more than a tenth.
  EXPECT_LT(cell_edge(150.0), 0.9 * kA0);

  // The last drawing's lines, in the card's colour, stand at the angles of
  // the cell at 150 GPa.
  std::vector<float> line_angles;
  for (const FakePrimitive& p : primitives_of("PL")) {
    if (p.attributes.line_colour == 3 && p.x.size() == 2 && p.x[0] == p.x[1]) line_angles.push_back(p.x[0]);
  }
  ASSERT_GE(line_angles.size(), 2u);
  const double a = cell_edge(150.0);
  EXPECT_NEAR(line_angles[line_angles.size() - 2], cubic_two_theta(a, kWavelength, 1, 1, 1), 2.0e-3);
  EXPECT_NEAR(line_angles.back(), cubic_two_theta(a, kWavelength, 2, 0, 0), 2.0e-3);
}

TEST_F(PressureLegend, PrintedLegendHoldsThePressureAndTheCell) {
  const std::string name = "pressure_legend.ps";
  std::remove(name.c_str());
  fake_x11().events = {enter_line(name)};
  bool open = false;
  {
    ConsoleCapture quiet;
    GS_ON_PRINT(true, open, status);
    ASSERT_TRUE(open);
    calibration_state_block& state = calibration_state();
    TVO_PLOT_PRES(*record_pointers().current_data, *record_pointers().current_experiment, 10,
                  state.pressure_card_count, state.pressure_card_names, state.pressure_cards, 20.0, 0.0f, status);
    GS_OFF_PRINT(status);
    GS_CLOSE_PS(status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  std::string errors;
  ASSERT_TRUE(ghostscript_runs(name, errors)) << errors;

  // Each text of the page is a PostScript string on a line of its own.
  std::string pressure;
  std::string cell;
  std::istringstream file(read_file(name));
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("(Pressue = ", 0) == 0) pressure = line;
    if (line.rfind("(gold      : ", 0) == 0) cell = line.substr(1, line.size() - 2);
  }
  EXPECT_EQ(pressure, "(Pressue =  20.0000 GPa, Wavelength =  0.50000 Angstroms)");
  ASSERT_FALSE(cell.empty());
  EXPECT_NEAR(legend_edge(cell), cell_edge(20.0), 1.0e-4);
}

}  // namespace
}  // namespace talvo::test::pressure_legend_test
