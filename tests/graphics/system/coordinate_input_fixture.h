// The fixture of the coordinate input and zoom tests: the graphics opened
// on the recording window driver with an image of 100 by 100 data units
// drawn last in the page rectangle (0.1, 0.4)..(0.6, 0.9), so that a data
// position (u, v) lies at page (0.1 + u / 200, 0.4 + v / 200).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test {

class CoordinateTest : public GsDrawingTest {
 protected:
  void SetUp() override {
    GsDrawingTest::SetUp();
    GS_SET_DDDR(0.0f, 0.0f, 100.0f, 100.0f, status);
    GS_SET_DGPP(0.1f, 0.4f, 0.6f, 0.9f, status);
    PG_DATAWINDOW(0.0f, 0.0f, 100.0f, 100.0f, status);
    PG_VIEWPORT(0.1f, 0.4f, 0.6f, 0.9f, status);
    GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
  void TearDown() override {
    close_files();
    GsDrawingTest::TearDown();
  }

  // A press at a data position of the image.
  static FakeEvent at_data(float u, float v) { return press_at(0.1f + u / 200.0f, 0.4f + v / 200.0f); }

  // Records the macro and keeps the log of the test; read back after
  // close_files().
  void open_files() {
    std::string macro = "coordinates.mac";
    std::string log = "coordinates.log";
    IO_OPEN_OUTMACRO(true, false, macro, status);
    IO_OPEN_LOGFILE(false, log, status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
  void close_files() {
    if (io_state().RECORDING) unit_close(RECORD_MACRO_UNIT);
    if (io_state().LOG_OPEN) unit_close(LOG_UNIT);
    io_state().RECORDING = false;
    io_state().LOG_OPEN = false;
  }
  // The lines the recorded macro got after its heading comments.
  static std::vector<std::string> recorded_lines() {
    std::vector<std::string> out;
    std::string text = read_file("coordinates.mac");
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t nl = text.find('\n', start);
      if (nl == std::string::npos) nl = text.size();
      std::string line = text.substr(start, nl - start);
      if (line.rfind("%!*\\", 0) != 0) out.push_back(line);
      start = nl + 1;
    }
    return out;
  }

  // Runs an input macro of these lines for the questions that follow.
  void run_macro(const std::string& lines) {
    write_file("coordinates_in.mac", lines);
    std::string name = "coordinates_in.mac";
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
    ASSERT_EQ(status, STATUS_GOOD);
  }

  // Runs an interface quietly on the choices of the macro lines, with the
  // recording cleared first so that it holds what the interface drew.
  template <class Run>
  void drive_with_macro(const std::string& lines, Run run) {
    run_macro(lines);
    fake_x11().calls.clear();
    fake_x11().primitives.clear();
    {
      ConsoleCapture quiet;
      run();
    }
    io_state().INPUT_MACRO = false;
    unit_close_all();
  }
  // How many driver calls begin with the prefix ("CA " for each image), and
  // how many texts drawn are the text.
  static int calls_starting(const std::string& prefix) {
    return static_cast<int>(std::count_if(fake_x11().calls.begin(), fake_x11().calls.end(),
                                          [&](const std::string& call) { return call.starts_with(prefix); }));
  }
  static int texts_drawn(const std::string& text) {
    int n = 0;
    for (const FakePrimitive& p : primitives_of("TEXT"))
      if (p.text == text) ++n;
    return n;
  }

  // Markers drawn, as "type/colour" texts.
  static std::vector<std::string> markers() {
    std::vector<std::string> out;
    for (const FakePrimitive& p : primitives_of("PM")) {
      out.push_back(std::to_string(p.attributes.marker_type) + "/" + std::to_string(p.attributes.marker_colour));
    }
    return out;
  }

  GS_REGION gui{};
};

}  // namespace talvo::test
