// Plain coordinate input through the recording window driver and from an
// input macro: snapping onto the image's edges, the end of an open count,
// the rubber band, the marks, the console line per point, the recorded
// macro and log, one point in page coordinates, and the argument checks.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "coordinate_input_fixture.h"
#include "graphics/system/input/coordinate_input.h"

namespace talvo::test::coordinate_input_test {
namespace {

using CoordinateInput = CoordinateTest;

TEST_F(CoordinateInput, ClicksJustOutsideTheImageAreSnappedOntoItsEdges) {
  struct Case {
    float x, y;
    float want_x, want_y;
  };
  // The image spans 0..100 both ways: 2 % is 2 data units.
  const Case cases[] = {
      {-1.0f, 50.0f, 0.0f, 50.0f},     // 1 % left: onto x_min
      {-3.0f, 50.0f, -3.0f, 50.0f},    // 3 % left: left alone
      {102.0f, 50.0f, 100.0f, 50.0f},  // exactly 2 % right: onto x_max
      {50.0f, -0.5f, 50.0f, 0.0f},     // below: onto y_min
      {50.0f, 101.0f, 50.0f, 100.0f},  // above: onto y_max
      {30.0f, 40.0f, 30.0f, 40.0f},    // inside: unchanged
  };
  for (const Case& c : cases) {
    float x = c.x;
    float y = c.y;
    gs_snap_to_region(GS_REGION{0.0f, 0.0f, 100.0f, 100.0f}, x, y);
    EXPECT_FLOAT_EQ(x, c.want_x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(y, c.want_y) << c.x << "," << c.y;
  }
}

TEST_F(CoordinateInput, TwoUnjoinedPointsShowARubberBoxAndEndAtTheSecondClick) {
  // The click 3 % left of the image is ignored with a fixed count.
  fake_x11().events = {at_data(-6.0f, 50.0f), at_data(-1.0f, 20.0f), at_data(40.0f, 60.0f), at_data(1.0f, 1.0f)};
  int32_t count = 2;
  std::vector<float> x(2, 0.0f);
  std::vector<float> y(2, 0.0f);
  ConsoleCapture console;
  GS_INP_COORDINATES(gui, 1, {"CLICK TWO CORNERS"}, {"info"}, false, 2, count, x, y, status);
  const std::string out = console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(count, 2);
  EXPECT_FLOAT_EQ(x[0], 0.0f);
  EXPECT_NEAR(y[0], 20.0f, 1e-3f);
  EXPECT_NEAR(x[1], 40.0f, 1e-3f);
  EXPECT_EQ(fake_x11().events.size(), 1u);  // the fourth click is not waited for
  // A box from the first point, switched off at the end; no line between
  // unjoined points.
  EXPECT_EQ(calls_named("RUBBERBAND 2"), 2);
  EXPECT_EQ(fake_x11().calls.back(), "RUBBERBAND 0 0 0");
  for (const FakePrimitive& p : primitives_of("PL")) EXPECT_NE(p.attributes.line_colour, 103);
  EXPECT_NE(out.find("INFO: Graphical coordinate =   0.000000      20.00000"), std::string::npos) << out;
  // The prompt with the count in four digits, and a white-black-white mark
  // per point.
  const std::vector<std::string> texts = texts_written();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "(Enter    2 coordinates)"), texts.end());
  EXPECT_EQ(markers(), (std::vector<std::string>{"5/102", "2/101", "5/102", "5/102", "2/101", "5/102"}));
}

TEST_F(CoordinateInput, OpenCountEndsByAClickInThePromptAndJoinsThePoints) {
  const float px = (gui.x_min + gui.x_max) / 2.0f;
  const float py = (gui.y_min + gui.y_max) / 2.0f;
  fake_x11().events = {at_data(10.0f, 10.0f), at_data(90.0f, 10.0f), press_at(0.05f, 0.3f),
                       at_data(50.0f, 90.0f), press_at(px, py)};
  int32_t count = 0;
  std::vector<float> x(5, 0.0f);
  std::vector<float> y(5, 0.0f);
  {
    ConsoleCapture quiet;
    GS_INP_COORDINATES(gui, 1, {"POLYGON"}, {"info"}, true, 5, count, x, y, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count, 3);
  // The line rubber band, and the polyline through all points so far after
  // the second and third point.
  EXPECT_EQ(calls_named("RUBBERBAND 1"), 3);
  const std::vector<FakePrimitive> lines = primitives_of("PL");
  std::vector<std::size_t> joined;
  for (const FakePrimitive& p : lines) {
    if (p.attributes.line_colour == 103) joined.push_back(p.x.size());
  }
  EXPECT_EQ(joined, (std::vector<std::size_t>{2, 3}));
  const std::vector<std::string> texts = texts_written();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "(Click here to finish)"), texts.end());
}

TEST_F(CoordinateInput, ClickedPointsAreRecordedAndLogged) {
  open_files();
  fake_x11().events = {at_data(12.5f, 50.0f)};
  int32_t count = 1;
  std::vector<float> x(1, 0.0f);
  std::vector<float> y(1, 0.0f);
  {
    ConsoleCapture quiet;
    GS_INP_FCOORDINATES(1, {"CLICK"}, {"info"}, false, 1, count, x, y, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  close_files();
  EXPECT_EQ(recorded_lines(), (std::vector<std::string>{"           1", " 0.1250000E+02", " 0.5000000E+02"}));
  EXPECT_NE(read_file("coordinates.log").find("GRAPHICAL INPUT: 0.1250000E+02 0.5000000E+02\n"),
            std::string::npos);
}

TEST_F(CoordinateInput, MacroAnswersThePromptsAndIsRecordedOnce) {
  run_macro("2\n1.5\n2.5\n3\n4\n");
  open_files();
  int32_t count = 0;
  std::vector<float> x(3, 0.0f);
  std::vector<float> y(3, 0.0f);
  ConsoleCapture console;
  GS_INP_FCOORDINATES(1, {"CLICK"}, {"info"}, false, 3, count, x, y, status);
  const std::string out = console.text();
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::vector<float>(x.begin(), x.begin() + 2), (std::vector<float>{1.5f, 3.0f}));
  EXPECT_EQ(std::vector<float>(y.begin(), y.begin() + 2), (std::vector<float>{2.5f, 4.0f}));
  EXPECT_EQ(fake_x11().event_calls, 0);
  for (const char* prompt :
       {"NUMBER OF COORDINATES (GRAPHICAL INPUT)", "X-COORDINATE (GRAPHICAL INPUT)", "Y-COORDINATE (GRAPHICAL INPUT)"}) {
    EXPECT_NE(out.find(prompt), std::string::npos) << prompt;
  }
  close_files();
  // The macro's lines as read, once: a replay reads them in step.
  EXPECT_EQ(recorded_lines(), (std::vector<std::string>{"2", "1.5", "2.5", "3", "4"}));
  const std::string log = read_file("coordinates.log");
  EXPECT_NE(log.find("GRAPHICAL INPUT: 0.1500000E+01 0.2500000E+01\n"), std::string::npos) << log;
}

TEST_F(CoordinateInput, RecordedClicksReplayAsTheSamePoints) {
  open_files();
  fake_x11().events = {at_data(12.345678f, 98.7f), at_data(0.5f, 33.3333f)};
  int32_t count = 2;
  std::vector<float> clicked(2), clicked_y(2);
  {
    ConsoleCapture quiet;
    GS_INP_FCOORDINATES(1, {"CLICK"}, {"info"}, false, 2, count, clicked, clicked_y, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  close_files();

  std::string name = "coordinates.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
  }
  count = 2;
  std::vector<float> replayed(2), replayed_y(2);
  {
    ConsoleCapture quiet;
    GS_INP_FCOORDINATES(1, {"CLICK"}, {"info"}, false, 2, count, replayed, replayed_y, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(count, 2);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(replayed[i], clicked[i], 1e-6f * std::fabs(clicked[i]) + 1e-6f);
    EXPECT_NEAR(replayed_y[i], clicked_y[i], 1e-6f * std::fabs(clicked_y[i]) + 1e-6f);
  }
}

TEST_F(CoordinateInput, TypedCountAboveTheMaximumIsRefusedAndAskedAgain) {
  // The count 3 does not fit two points: it is refused with the error line
  // and asked again with its range; the next count is taken.
  run_macro("3\n2\n1\n1\n2\n2\n");
  int32_t count = 0;
  std::vector<float> x(2, -7.0f);
  std::vector<float> y(2, -7.0f);
  ConsoleCapture console;
  GS_INP_FCOORDINATES(1, {"CLICK"}, {"info"}, false, 2, count, x, y, status);
  const std::string out = console.text();
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(x, (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(y, (std::vector<float>{1.0f, 2.0f}));
  EXPECT_NE(out.find("NUMBER OF COORDINATES (GRAPHICAL INPUT) (Range: 0 to 2)"), std::string::npos) << out;
  EXPECT_NE(out.find("Enter valid integer value"), std::string::npos) << out;
}

TEST_F(CoordinateInput, ArgumentChecks) {
  struct Case {
    int32_t prompt_lines;
    int32_t count;
    int32_t want;
  };
  const Case cases[] = {{0, 1, 140017}, {1, 3, 140005}};
  for (const Case& c : cases) {
    int32_t s = STATUS_GOOD;
    int32_t count = c.count;
    std::vector<float> x(2), y(2);
    GS_INP_COORDINATES(gui, c.prompt_lines, {"P"}, {"i"}, false, 2, count, x, y, s);
    EXPECT_EQ(s, c.want);
    s = STATUS_GOOD;
    GS_INP_FCOORDINATES(c.prompt_lines, {"P"}, {"i"}, false, 2, count, x, y, s);
    EXPECT_EQ(s, c.want);
  }
  EXPECT_EQ(fake_x11().event_calls, 0);
  float px = 0.0f;
  float py = 0.0f;
  GS_INP_PC(gui, 0, {}, {}, px, py, status);
  EXPECT_EQ(status, 140017);
}

TEST_F(CoordinateInput, MarkIsWhiteBlackWhiteAtTheSizeAndRefusesNoSize) {
  GS_MARK(10.0f, 20.0f, 2.0f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> marks = primitives_of("PM");
  ASSERT_EQ(markers(), (std::vector<std::string>{"5/102", "2/101", "5/102"}));
  for (const FakePrimitive& m : marks) {
    EXPECT_FLOAT_EQ(m.attributes.marker_scale, 2.0f);
    EXPECT_FLOAT_EQ(m.x[0], 10.0f);
    EXPECT_FLOAT_EQ(m.y[0], 20.0f);
  }
  fake_x11().primitives.clear();
  GS_MARK(10.0f, 20.0f, 0.0f, status);
  EXPECT_EQ(status, 140021);
  EXPECT_TRUE(primitives_of("PM").empty());
}

TEST_F(CoordinateInput, PagePointFromAClickOrAMacro) {
  open_files();
  fake_x11().events = {resize_to(500, 707), at_data(50.0f, 50.0f)};
  float x = 0.0f;
  float y = 0.0f;
  GS_INP_PC(gui, 1, {"CLICK ON THE PAGE"}, {"info"}, x, y, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(x, 0.35f, 1e-5f);
  EXPECT_NEAR(y, 0.65f, 1e-5f);
  EXPECT_EQ(markers().size(), 3u);
  // The prompt is drawn again after the repaint.
  int prompts = 0;
  for (const std::string& t : texts_written()) prompts += t == "CLICK ON THE PAGE" ? 1 : 0;
  EXPECT_EQ(prompts, 2);
  close_files();
  EXPECT_EQ(recorded_lines(), (std::vector<std::string>{" 0.3500000E+00", " 0.6500000E+00"}));
  EXPECT_NE(read_file("coordinates.log").find("GRAPHICAL INPUT: 0.3500000E+00 0.6500000E+00"),
            std::string::npos);

  run_macro("0.25\n0.75\n");
  ConsoleCapture console;
  GS_INP_PC(gui, 1, {"CLICK ON THE PAGE"}, {"info"}, x, y, status);
  const std::string out = console.text();
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.75f);
  EXPECT_NE(out.find("X-PAGE COORDINATE (GRAPHICAL INPUT)"), std::string::npos) << out;
  EXPECT_NE(out.find("Y-PAGE COORDINATE (GRAPHICAL INPUT)"), std::string::npos) << out;
}

}  // namespace
}  // namespace talvo::test::coordinate_input_test
