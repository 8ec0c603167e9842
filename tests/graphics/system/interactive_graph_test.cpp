// The interactive graph through the recording window driver: which events
// redraw graph or menu, the zoom choices, printing with and without a file,
// the menu layout by page shape, and the axes flags around the loop.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/lowlevel/colour_table.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/interactive_graph.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/window_format.h"
#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test::interactive_graph_test {
namespace {

const std::vector<std::string> ITEMS = {"EXIT", "?", "PRINT", "ZOOM IN", "FULL UN-ZOOM"};

class InteractiveGraph : public GsDrawingTest {
 protected:
  void SetUp() override {
    GsDrawingTest::SetUp();
    GS_SET_GPP(0.1f, 0.4f, 0.6f, 0.9f, status);
    GS_SET_AUTODDR(true, true, true, true, status);
    // Where the graph's menu puts its boxes on this portrait page.
    GS_SET_MENULAYOUT(0, 3, 16, 12, status);
    GS_FMENU(1, 1, {"X/Y GRAPH MENU"}, 5, 5, ITEMS, status);
    for (int k = 0; k < 5; ++k) boxes_[k] = gs_store().menu_boxes.boxes[static_cast<std::size_t>(k)];
    GS_DEF_MENULAYOUT(status);
    fake_x11().calls.clear();
    fake_x11().primitives.clear();
    ASSERT_EQ(status, STATUS_GOOD);
  }
  FakeEvent item(const std::string& name) const {
    const auto k = static_cast<std::size_t>(std::find(ITEMS.begin(), ITEMS.end(), name) - ITEMS.begin());
    const GS_REGION& b = boxes_[k];
    return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
  }
  // One curve of 11 points, y = x^2 + 1 (or its decimal logarithm, as a
  // caller gives intensities while images are scaled logarithmically),
  // with error bars of 0.5.
  void run(bool log_values = false) {
    std::vector<float> x, y, low, high;
    for (int i = 0; i <= 10; ++i) {
      x.push_back(static_cast<float>(i));
      const float value = static_cast<float>(i * i) + 1.0f;
      y.push_back(log_values ? std::log10(value) : value);
      low.push_back(0.5f);
      high.push_back(0.5f);
    }
    const int32_t first = 1;
    const int32_t last = 11;
    ConsoleCapture quiet;
    GS_INT_XYEGRAPH(11, 1, 1, &first, &last, x.data(), y.data(), low.data(), high.data(), low.data(), high.data(),
                    "Squares", "Position", "Counts", status);
  }
  // How often the graph and the menu were drawn: their titles are written
  // once a drawing.
  static int drawn(const std::string& text) {
    const std::vector<std::string> texts = texts_written();
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
  }
  GS_REGION ddr() {
    GS_REGION r{};
    GS_INQ_DDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
    return r;
  }

 private:
  GS_REGION boxes_[5]{};
};

TEST_F(InteractiveGraph, EventsRedrawWhatTheyChanged) {
  struct Case {
    const char* what;
    std::vector<FakeEvent> before_exit;
    int graphs;
    int menus;
  };
  const Case cases[] = {
      {"exit at once", {}, 1, 1},
      {"a click beside the menu only reads out", {press_at(0.35f, 0.6f)}, 1, 1},
      {"a resize redraws both", {resize_to(500, 707)}, 2, 2},
      {"help and its O.K. redraw both", {item("?"), ok()}, 2, 2},
      {"print without a file redraws the menu", {item("PRINT"), enter_line("")}, 1, 2},
  };
  for (const Case& c : cases) {
    status = STATUS_GOOD;
    fake_x11().primitives.clear();
    fake_x11().events.assign(c.before_exit.begin(), c.before_exit.end());
    fake_x11().events.push_back(item("EXIT"));
    run();
    EXPECT_EQ(status, STATUS_GOOD) << c.what;
    EXPECT_TRUE(fake_x11().events.empty()) << c.what;
    EXPECT_EQ(drawn("Squares"), c.graphs) << c.what;
    EXPECT_EQ(drawn("X/Y GRAPH MENU"), c.menus) << c.what;
  }
}

TEST_F(InteractiveGraph, AClickBesideTheMenuWritesItsPosition) {
  fake_x11().events = {press_at(0.35f, 0.6f), item("EXIT")};
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  // The page position lies a quarter across the graph of 0..10.
  int read_outs = 0;
  for (const std::string& text : texts_written()) {
    if (text.rfind(" X = ", 0) != 0) continue;
    ++read_outs;
    const float x = std::stof(text.substr(5));
    EXPECT_GT(x, 1.0f) << text;
    EXPECT_LT(x, 9.0f) << text;
  }
  EXPECT_EQ(read_outs, 1);
}

TEST_F(InteractiveGraph, ZoomInThenFullUnZoom) {
  // The automatic region of y = x^2 + 1 over 0..10; two clicks in the graph
  // give a fixed smaller region, the full un-zoom the automatic one again.
  fake_x11().events = {item("ZOOM IN"), press_at(0.2f, 0.5f), press_at(0.4f, 0.7f), item("EXIT")};
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(drawn("Squares"), 2);
  const GS_REGION zoomed = ddr();
  bool flags[4] = {true, true, true, true};
  GS_INQ_AUTODDR(flags[0], flags[1], flags[2], flags[3], status);
  for (bool f : flags) EXPECT_FALSE(f);
  EXPECT_GT(zoomed.x_min, 0.0f);
  EXPECT_LT(zoomed.x_max, 10.0f);

  fake_x11().events = {item("FULL UN-ZOOM"), item("EXIT")};
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  GS_INQ_AUTODDR(flags[0], flags[1], flags[2], flags[3], status);
  for (bool f : flags) EXPECT_TRUE(f);
}

TEST_F(InteractiveGraph, PrintWritesTheGraphAndClosesTheFile) {
  std::remove("interactive.ps");
  fake_x11().events = {item("PRINT"), enter_line("interactive.ps"), item("EXIT")};
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  const std::string text = read_file("interactive.ps");
  EXPECT_NE(text.find("Squares"), std::string::npos);
  EXPECT_NE(text.find("% End of PostScript file"), std::string::npos);
  bool open = true;
  GS_INQ_PSFILE(open, status);
  EXPECT_FALSE(open);
  const std::vector<std::string> texts = texts_written();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "FINISHED WRITING FILE"), texts.end());
  EXPECT_EQ(drawn("X/Y GRAPH MENU"), 2);
}

TEST_F(InteractiveGraph, AnEscapeFromAMacroIsResetAndTheMenuAsksAgain) {
  write_file("graph_in.mac", "\\\\\nZOOM IN\n2\n1.0\n2.0\n3.0\n50.0\nEXIT\n");
  std::string name = "graph_in.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  run();
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(drawn("Squares"), 2);
  GS_REGION r = ddr();
  EXPECT_FLOAT_EQ(r.x_min, 1.0f);
  EXPECT_FLOAT_EQ(r.y_max, 50.0f);
  io_state().INPUT_MACRO = false;
  unit_close_all();
}

TEST_F(InteractiveGraph, MenuLayoutFollowsThePageShape) {
  // Window sizes in pixels: portrait, landscape, and either side of a
  // width 1.2 times the height.
  struct Case {
    int32_t width, height;
    int32_t fill_order, columns;
  };
  const Case cases[] = {{500, 707, 0, 3}, {707, 500, 1, 1}, {600, 500, 0, 3}, {630, 500, 1, 1}};
  for (const Case& c : cases) {
    status = STATUS_GOOD;
    fake_x11().client_width = c.width;
    fake_x11().client_height = c.height;
    fake_x11().events.clear();  // the wait fails at once
    run();
    EXPECT_NE(status, STATUS_GOOD);
    int32_t fill = -1, columns = -1, title = 0, chars = 0;
    int32_t s = STATUS_GOOD;
    GS_INQ_MENULAYOUT(fill, columns, title, chars, s);
    EXPECT_EQ(fill, c.fill_order) << c.width << " by " << c.height;
    EXPECT_EQ(columns, c.columns) << c.width << " by " << c.height;
    EXPECT_EQ(title, 16);
    EXPECT_EQ(chars, 12);
  }
}

TEST_F(InteractiveGraph, IntensityAxisFollowsLogarithmicImageScalingAndFlagsComeBack) {
  // Logarithms 0 to 2 of the intensities: a logarithmic axis numbers its
  // decades 1, 10 and 100; a linear one numbers 0 to 2 in steps.
  for (bool log_z : {false, true}) {
    status = STATUS_GOOD;
    GS_SET_AXESLOGLIN(true, log_z, status);  // the opposite of what the graph uses
    PG_SET_LOGZSCALING(log_z, status);
    fake_x11().primitives.clear();
    fake_x11().events = {item("EXIT")};
    run(true);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<std::string> texts = texts_written();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "100") != texts.end(), log_z);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "1.5") != texts.end(), !log_z);
    bool x_linear = false, y_linear = false;
    GS_INQ_AXESLOGLIN(x_linear, y_linear, status);
    EXPECT_TRUE(x_linear);
    EXPECT_EQ(y_linear, log_z) << "the flags as they were before";
  }
  PG_SET_LOGZSCALING(false, status);
}

}  // namespace
}  // namespace talvo::test::interactive_graph_test
