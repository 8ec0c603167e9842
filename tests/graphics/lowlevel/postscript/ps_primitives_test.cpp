// Lines of the PostScript file for primitives and attributes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/postscript/ps_attributes.h"
#include "graphics/lowlevel/postscript/ps_primitives.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/primitives.h"
#include "ps_test_fixture.h"

namespace talvo::test::ps_primitives_test {
namespace {

class PsPrimitiveTest : public PsTest {
 protected:
  void SetUp() override {
    PsTest::SetUp();
    open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "primitives.ps");
  }
};

using Lines = std::vector<std::string>;

TEST_F(PsPrimitiveTest, TwoPointSegments) {
  struct Case {
    float x1, y1, x2, y2;
    const char* line;
  };
  const Case cases[] = {
      {0.1f, 0.5f, 0.9f, 0.5f, "6296 967 4165 hl"},
      {0.9f, 0.5f, 0.1f, 0.5f, "6296 967 4165 hl"},
      {0.3f, 0.3f, 0.3f, 0.3f, "0 2541 2591 hl"},
      {0.5f, 0.9f, 0.5f, 0.1f, "6296 4115 1017 vl"},
      {0.1f, 0.1f, 0.5f, 0.9f, "4115 7313 967 1017 2 pl"},
  };
  for (const Case& c : cases) {
    const float x[2] = {c.x1, c.x2};
    const float y[2] = {c.y1, c.y2};
    PG_POLYLINE(2, x, y, status);
    EXPECT_EQ(drawn(), Lines{c.line});
  }
}

TEST_F(PsPrimitiveTest, ClosedOutlineDropsItsLastPoint) {
  const float x[5] = {0.1f, 0.2f, 0.2f, 0.1f, 0.1f};
  const float y[5] = {0.1f, 0.1f, 0.2f, 0.2f, 0.1f};
  PG_POLYLINE(5, x, y, status);
  EXPECT_EQ(drawn(), Lines{"967 1804 1754 1804 1754 1017 967 1017 4 cl"});
}

// A data window a millionth high: upright and slanted segments and an open
// outline keep their shape, since flat, upright and closed are judged in
// device units, not in data units.
TEST_F(PsPrimitiveTest, SegmentsOfATinyDataRangeAreJudgedOnThePage) {
  PG_DATAWINDOW(0.0f, 2.0e-6f, 1.0f, 3.0e-6f, status);
  struct Case {
    float x1, y1, x2, y2;
    const char* line;
  };
  const Case cases[] = {
      {0.5f, 2.1e-6f, 0.5f, 2.9e-6f, "6296 4115 1017 vl"},
      {0.1f, 2.1e-6f, 0.9f, 2.1e-6f, "6296 967 1017 hl"},
      {0.1f, 2.1e-6f, 0.5f, 2.9e-6f, "4115 7313 967 1017 2 pl"},
  };
  for (const Case& c : cases) {
    const float x[2] = {c.x1, c.x2};
    const float y[2] = {c.y1, c.y2};
    PG_POLYLINE(2, x, y, status);
    EXPECT_EQ(drawn(), Lines{c.line}) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
  }
  // Three sides of a square whose last corner lies below its first.
  const float x[4] = {0.1f, 0.2f, 0.2f, 0.1f};
  const float y[4] = {2.2e-6f, 2.2e-6f, 2.3e-6f, 2.3e-6f};
  PG_POLYLINE(4, x, y, status);
  const Lines lines = drawn();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 4), "4 pl");
}

// Data windows far from zero beside their width (an intensity range of
// 1000 +- 1E-4, numbers 1E5 to 1E5 + 1, a narrow negative range) and a
// window near zero: a line across the window from a tenth to nine tenths
// of it, and a text at its middle, stand where the same fractions of the
// unit window put them (967, 1017 to 7263, 7313; 4115, 4165), to a device
// unit, never at a clamped coordinate.
TEST_F(PsPrimitiveTest, PointsOfAWindowFarFromZeroStandWhereTheirPageUnitsPutThem) {
  struct Window {
    double low, high;
  };
  const Window windows[] = {{999.9999, 1000.0001}, {1.0e5, 1.0e5 + 1.0}, {-27.70004, -27.69990}, {0.0, 1.0e-3}};
  for (const Window& w : windows) {
    SCOPED_TRACE(testing::Message() << w.low << " to " << w.high);
    const float low = static_cast<float>(w.low);
    const float high = static_cast<float>(w.high);
    PG_DATAWINDOW(low, low, high, high, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const auto at = [&](double f) { return static_cast<float>(low + f * (static_cast<double>(high) - low)); };
    // The fractions the single-precision points stand at.
    const auto fraction = [&](float v) { return (static_cast<double>(v) - low) / (static_cast<double>(high) - low); };
    const float x[2] = {at(0.1), at(0.9)};
    const float y[2] = {at(0.1), at(0.9)};
    PG_POLYLINE(2, x, y, status);
    PG_TEXT(at(0.5), at(0.5), "middle", status);
    ASSERT_EQ(status, STATUS_GOOD);
    const Lines lines = drawn();
    ASSERT_EQ(lines.size(), 3u);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, n = 0, tx = 0, ty = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "%d %d %d %d %d pl", &x2, &y2, &x1, &y1, &n), 5) << lines[0];
    ASSERT_EQ(std::sscanf(lines[2].c_str(), "%d %d tx", &tx, &ty), 2) << lines[2];
    EXPECT_NEAR(x1, 180.0 + 7871.0 * fraction(x[0]), 1.0);
    EXPECT_NEAR(y1, 230.0 + 7871.0 * fraction(y[0]), 1.0);
    EXPECT_NEAR(x2, 180.0 + 7871.0 * fraction(x[1]), 1.0);
    EXPECT_NEAR(y2, 230.0 + 7871.0 * fraction(y[1]), 1.0);
    EXPECT_NEAR(tx, 180.0 + 7871.0 * fraction(at(0.5)), 1.0);
    EXPECT_NEAR(ty, 230.0 + 7871.0 * fraction(at(0.5)), 1.0);
  }
}

// The points of the lines as pairs, in the order written.
std::vector<std::pair<int, int>> pairs_of(const Lines& lines, std::vector<int>& counts, std::vector<std::string>& ops) {
  std::vector<std::pair<int, int>> out;
  std::vector<int> pending;
  for (const auto& line : lines) {
    std::size_t pos = 0;
    while (pos < line.size()) {
      std::size_t end = line.find(' ', pos);
      if (end == std::string::npos) end = line.size();
      const std::string item = line.substr(pos, end - pos);
      if (!item.empty() && (std::isdigit(static_cast<unsigned char>(item[0])) || item[0] == '-')) {
        pending.push_back(std::stoi(item));
      } else if (!item.empty()) {
        ops.push_back(item);
        counts.push_back(pending.back());
        pending.pop_back();
        for (std::size_t i = 0; i + 1 < pending.size(); i += 2) out.emplace_back(pending[i], pending[i + 1]);
        pending.clear();
      }
      pos = end + 1;
    }
  }
  return out;
}

TEST_F(PsPrimitiveTest, LongPolylinesGoOutInBatchesThatMeet) {
  std::vector<float> x(201);
  std::vector<float> y(201);
  for (int i = 0; i < 201; ++i) {
    x[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i);
    y[static_cast<std::size_t>(i)] = 0.5f + 0.001f * static_cast<float>(i % 7);
  }
  x[200] = x[0];
  y[200] = y[0];
  PG_POLYLINE(201, x.data(), y.data(), status);
  const Lines lines = drawn();
  std::vector<int> counts;
  std::vector<std::string> ops;
  const auto points = pairs_of(lines, counts, ops);
  // A closed outline of 201 points is drawn open: 200 points and 2 points.
  EXPECT_EQ(counts, (std::vector<int>{200, 2}));
  EXPECT_EQ(ops, (std::vector<std::string>{"pl", "pl"}));
  ASSERT_EQ(points.size(), 202u);
  // Each batch runs from its last point back to its first; the second
  // batch starts at the last point of the first.
  EXPECT_EQ(points[199], std::make_pair(ps_device_x(x[0]), ps_device_y(y[0])));
  EXPECT_EQ(points[0], std::make_pair(ps_device_x(x[199]), ps_device_y(y[199])));
  EXPECT_EQ(points[201], std::make_pair(ps_device_x(x[199]), ps_device_y(y[199])));
  EXPECT_EQ(points[200], std::make_pair(ps_device_x(x[200]), ps_device_y(y[200])));
  // No line is longer than 80 characters; full lines reach 70 with the blank.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80u);
    const bool ends_a_batch = lines[i].size() > 3 && lines[i].compare(lines[i].size() - 3, 3, " pl") == 0;
    if (!ends_a_batch) {
      EXPECT_GE(lines[i].size() + 1, 70u) << lines[i];
    }
  }
}

// Line pieces of a solid line that meet end to start on the page are one
// run of steps: the steps listed from the last back to the first, then the
// start point, the count of steps and lp. A piece shorter than a device
// unit adds nothing; pieces going on in one direction are one step. The
// operator is defined before its first use in the file.
TEST_F(PsPrimitiveTest, LinePiecesMeetingEndToStartAreOneRunOfSteps) {
  const float x0[2] = {0.1f, 0.2f};
  const float y0[2] = {0.1f, 0.2f};
  PG_LINE_PIECES(1, x0, y0, status);
  EXPECT_EQ(drawn(), (Lines{"/lp { /num exch def newpath moveto", "num {rlineto currentpoint moveto} repeat",
                            "pl_w setlinewidth pl_r pl_g pl_b setrgbcolor l_type stroke} bind def",
                            "787 787 967 1017 1 lp"}));
  struct Case {
    const char* what;
    std::vector<float> x;  // two points a piece
    std::vector<float> y;
    Lines lines;
  };
  const Case cases[] = {
      {"along a line, a piece of no length, then up",
       {0.1f, 0.2f, 0.2f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3f},
       {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.2f},
       {"0 787 1574 0 967 1017 2 lp"}},
      {"a piece starting a hair from where the one before ended",
       {0.1f, 0.2f, 0.20001f, 0.2f},
       {0.1f, 0.1f, 0.1f, 0.3f},
       {"0 1574 787 0 967 1017 2 lp"}},
      {"back along the same line", {0.1f, 0.3f, 0.3f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.1f}, {"-787 0 1574 0 967 1017 2 lp"}},
      {"a gap between pieces",
       {0.1f, 0.2f, 0.3f, 0.3f},
       {0.1f, 0.2f, 0.3f, 0.1f},
       {"787 787 967 1017 1 lp", "0 -1574 2541 2591 1 lp"}},
      {"a piece shorter than a device unit alone", {0.5f, 0.50001f}, {0.5f, 0.5f}, {"0 0 4115 4165 1 lp"}},
  };
  for (const Case& c : cases) {
    PG_LINE_PIECES(static_cast<int32_t>(c.x.size() / 2), c.x.data(), c.y.data(), status);
    EXPECT_EQ(drawn(), c.lines) << c.what;
  }
  ASSERT_EQ(status, STATUS_GOOD);
  // The definition again in a new file.
  PG_CLOSE_WK(2, status);
  unit_close(PS_UNIT);
  open_file(PG_DEVICE_PS_GREY_PORTRAIT, "pieces_grey.ps");
  PG_LINE_PIECES(1, x0, y0, status);
  EXPECT_EQ(drawn(), (Lines{"/lp { /num exch def newpath moveto", "num {rlineto currentpoint moveto} repeat",
                            "pl_w setlinewidth pl_g setgray l_type stroke} bind def", "787 787 967 1017 1 lp"}));
}

// A dashed line starts its dashes again with each piece, from the left or
// lower end of a flat or upright one: its pieces are written one by one.
TEST_F(PsPrimitiveTest, DashedLinePiecesAreWrittenOneByOne) {
  PG_LINESTYLE(2, status);
  drawn();
  const float x[6] = {0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3f};
  const float y[6] = {0.1f, 0.1f, 0.1f, 0.1f, 0.2f, 0.1f};
  PG_LINE_PIECES(3, x, y, status);
  EXPECT_EQ(drawn(), (Lines{"787 967 1017 hl", "787 1754 1017 hl", "787 2541 1017 vl"}));
}

// A run of more steps than one operator call takes goes out in batches of
// at most 199 steps (401 operands with the start point and the count),
// each starting where the one before ended.
TEST_F(PsPrimitiveTest, LongRunsOfStepsGoOutInBatchesThatMeet) {
  constexpr int PIECES = 250;
  std::vector<float> x;
  std::vector<float> y;
  const auto corner = [](int i) { return std::make_pair(0.1f + 0.001f * i, 0.5f + 0.01f * (i % 2)); };
  for (int i = 0; i < PIECES; ++i) {
    for (const int k : {i, i + 1}) {
      x.push_back(corner(k).first);
      y.push_back(corner(k).second);
    }
  }
  drawn();
  PG_LINE_PIECES(PIECES, x.data(), y.data(), status);
  const Lines lines = drawn();
  std::vector<int> counts;
  std::vector<std::string> ops;
  const auto pairs = pairs_of(Lines(lines.begin() + 3, lines.end()), counts, ops);
  EXPECT_EQ(counts, (std::vector<int>{199, 51}));
  EXPECT_EQ(ops, (std::vector<std::string>{"lp", "lp"}));
  ASSERT_EQ(pairs.size(), 199u + 1u + 51u + 1u);
  // Each batch: its steps from the last back, then its start point.
  const auto device = [](std::pair<float, float> p) {
    return std::make_pair(ps_device_x(p.first), ps_device_y(p.second));
  };
  const auto walk = [&](std::size_t steps_from, std::size_t count) {
    std::pair<int, int> at = pairs[steps_from + count];
    for (std::size_t i = 0; i < count; ++i) {
      at.first += pairs[steps_from + count - 1 - i].first;
      at.second += pairs[steps_from + count - 1 - i].second;
    }
    return at;
  };
  EXPECT_EQ(pairs[199], device(corner(0)));
  EXPECT_EQ(walk(0, 199), device(corner(199)));
  EXPECT_EQ(pairs[200 + 51], device(corner(199)));
  EXPECT_EQ(walk(200, 51), device(corner(PIECES)));
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

// Data windows far from zero beside their width, and an ordinary one: the
// points of a line, a text and the corners of a clipping rectangle are
// written where their page positions, worked out in double precision, lie
// (to the two device units of the page format's two cuts), as the ticks and
// markers drawn on the page are.
TEST_F(PsPrimitiveTest, PointsOfAnyDataWindowAreWrittenAtTheirPagePositions) {
  struct Window {
    const char* what;
    float x1, x2, y1, y2;
  };
  const Window windows[] = {
      {"steps at 332163.8 and -27.7", 332162.3f, 332165.4f, -27.70012f, -27.69993f},
      {"1E5 to 1E5+1 over 0 to 10", 1.0e5f, 1.0e5f + 1.0f, 0.0f, 10.0f},
      {"-24999.37 over half a unit, 9.87654E6 over 213", -24999.37f, -24999.37f + 0.53f, 9.87654e6f,
       9.87654e6f + 213.0f},
      {"ordinary ranges", 0.0f, 1000.0f, -500.0f, 2000.0f},
  };
  constexpr double SHARES[3][2] = {{0.137, 0.291}, {0.502, 0.853}, {0.829, 0.049}};
  constexpr float V1 = 0.1f, VX2 = 0.9f, VY2 = 0.7f;
  constexpr double CUTS = 2.0;
  // The device coordinate of a page position: the page area's corner plus
  // the page extent of 7871 units times the position.
  const auto device = [](double corner, float v2, double share) { return corner + 7871.0 * (V1 + share * (v2 - V1)); };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.what);
    PG_DATAWINDOW(w.x1, w.y1, w.x2, w.y2, status);
    PG_VIEWPORT(V1, V1, VX2, VY2, status);
    float x[3], y[3];
    double at_x[3], at_y[3];
    for (int i = 0; i < 3; ++i) {
      x[i] = static_cast<float>(w.x1 + SHARES[i][0] * (static_cast<double>(w.x2) - w.x1));
      y[i] = static_cast<float>(w.y1 + SHARES[i][1] * (static_cast<double>(w.y2) - w.y1));
      at_x[i] = device(180.0, VX2, (static_cast<double>(x[i]) - w.x1) / (static_cast<double>(w.x2) - w.x1));
      at_y[i] = device(230.0, VY2, (static_cast<double>(y[i]) - w.y1) / (static_cast<double>(w.y2) - w.y1));
    }
    PG_POLYLINE(3, x, y, status);
    std::vector<int> counts;
    std::vector<std::string> ops;
    const auto points = pairs_of(drawn(), counts, ops);
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      // Written from the last point back to the first.
      EXPECT_NEAR(points[static_cast<std::size_t>(2 - i)].first, at_x[i], CUTS) << "point " << i;
      EXPECT_NEAR(points[static_cast<std::size_t>(2 - i)].second, at_y[i], CUTS) << "point " << i;
    }
    PG_TEXT(x[1], y[1], "T", status);
    const Lines text = drawn();
    int tx = 0, ty = 0;
    ASSERT_EQ(text.size(), 2u);
    ASSERT_EQ(std::sscanf(text[1].c_str(), "%d %d tx", &tx, &ty), 2);
    EXPECT_NEAR(tx, at_x[1], CUTS);
    EXPECT_NEAR(ty, at_y[1], CUTS);
    PG_CLIPWINDOW(x[0], y[2], x[2], y[1], status);
    PG_CLIP(true, status);
    PG_CLIP(false, status);
    const Lines clip = drawn();
    int cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    ASSERT_EQ(clip.size(), 2u);
    ASSERT_EQ(std::sscanf(clip[0].c_str(), "%d %d %d %d cp", &cx1, &cy1, &cx2, &cy2), 4);
    EXPECT_NEAR(cx1, at_x[0], CUTS);
    EXPECT_NEAR(cy1, at_y[2], CUTS);
    EXPECT_NEAR(cx2, at_x[2], CUTS);
    EXPECT_NEAR(cy2, at_y[1], CUTS);
    ASSERT_EQ(status, STATUS_GOOD);
  }
}

TEST_F(PsPrimitiveTest, MarkersInBatchesOf200) {
  std::vector<float> x(450, 0.25f);
  std::vector<float> y(450, 0.75f);
  PG_POLYMARKER(450, x.data(), y.data(), status);
  std::vector<int> counts;
  std::vector<std::string> ops;
  const auto points = pairs_of(drawn(), counts, ops);
  EXPECT_EQ(counts, (std::vector<int>{200, 200, 50}));
  EXPECT_EQ(ops, (std::vector<std::string>{"pm", "pm", "pm"}));
  EXPECT_EQ(points.size(), 450u);
}

TEST_F(PsPrimitiveTest, FilledAreaFromFirstToLast) {
  const float x[3] = {0.1f, 0.5f, 0.3f};
  const float y[3] = {0.1f, 0.1f, 0.4f};
  PG_FILLAREA(3, x, y, status);
  EXPECT_EQ(drawn(), Lines{"967 1017 4115 1017 2541 3378 3 fa"});
  PG_PS_FA(2, x, y, status);
  EXPECT_EQ(status, PG_BAD_ARGUMENT);
  EXPECT_EQ(trim_blanks(io_error_position()), "Function PG_PS_FA V0.1");
  EXPECT_TRUE(drawn().empty());
}

TEST_F(PsPrimitiveTest, TextWithEscapesAndLongLines) {
  PG_TEXT(0.1f, 0.1f, "a(b)c\\", status);
  EXPECT_EQ(drawn(), (Lines{"(a\\(b\\)c\\\\)", "967 1017 tx"}));
  PG_TEXT(0.1f, 0.1f, "      ", status);
  EXPECT_TRUE(drawn().empty());
  const std::string hundred(100, 'x');
  PG_TEXT(0.5f, 0.5f, hundred, status);
  const Lines lines = drawn();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "(" + std::string(76, 'x') + "\\");
  EXPECT_EQ(lines[0].size(), 78u);
  EXPECT_EQ(lines[1], std::string(24, 'x') + ")");
  EXPECT_EQ(lines[2], "4115 4165 tx");
}

TEST_F(PsPrimitiveTest, AttributeLines) {
  struct Case {
    void (*call)(int32_t&);
    const char* line;
  };
  const Case cases[] = {
      {[](int32_t& s) { PG_PS_LINECOLOUR(1.0f, 0.5f, 0.0f, s); }, "1 0.5 0 pc"},
      {[](int32_t& s) { PG_PS_FILLCOLOUR(1.0f / 3.0f, 2.0f / 3.0f, 1.0f, s); }, "0.3333 0.6667 1 fc"},
      {[](int32_t& s) { PG_PS_MARKERCOLOUR(0.0f, 0.0f, 0.00004f, s); }, "0 0 0 mc"},
      {[](int32_t& s) { PG_PS_TEXTCOLOUR(0.25f, 0.125f, 0.99999f, s); }, "0.25 0.125 1 tc"},
      {[](int32_t& s) { PG_PS_LINESTYLE(4, s); }, "4 pt"},
      {[](int32_t& s) { PG_PS_LINEWIDTH(0.1f, s); }, "0 pw"},
      {[](int32_t& s) { PG_PS_LINEWIDTH(1.0f, s); }, "5 pw"},
      {[](int32_t& s) { PG_PS_MARKERTYPE(5, s); }, "5 mt"},
      {[](int32_t& s) { PG_PS_MARKERSCALE(2.0f, s); }, "104 ms"},
      {[](int32_t& s) { PG_PS_MARKERWIDTH(3.0f, s); }, "15 mw"},
      {[](int32_t& s) { PG_PS_TEXTHEIGHT(0.0167f, s); }, "131 1 tf"},
      {[](int32_t& s) { PG_PS_TEXTFONT(2, s); }, "131 2 tf"},
      {[](int32_t& s) { PG_PS_TEXTALIGNMENT(2, 6, s); }, "2 6 ta"},
      {[](int32_t& s) { PG_PS_TEXTANGLE(44.5f, s); }, "45 td"},
      {[](int32_t& s) { PG_PS_TEXTANGLE(-90.4f, s); }, "-90 td"},
  };
  for (const Case& c : cases) {
    c.call(status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(drawn(), Lines{c.line});
  }
}

TEST_F(PsPrimitiveTest, RejectedAttributesWriteNothing) {
  struct Case {
    void (*call)(int32_t&);
    int32_t status;
    const char* position;
  };
  const Case cases[] = {
      {[](int32_t& s) { PG_PS_LINECOLOUR(1.5f, 0.0f, 0.0f, s); }, PG_BAD_ATTRIBUTE, "Function PG_PS_LINECOLOUR V0.2"},
      {[](int32_t& s) { PG_PS_TEXTCOLOUR(0.0f, -0.1f, 0.0f, s); }, PG_BAD_ATTRIBUTE, "Function PG_PS_TEXTCOLOUR V0.2"},
      {[](int32_t& s) { PG_PS_LINESTYLE(5, s); }, PG_BAD_ATTRIBUTE, "Function PG_PS_LINESTYLE V0.1"},
      {[](int32_t& s) { PG_PS_LINESTYLE(-1, s); }, PG_BAD_ATTRIBUTE, "Function PG_PS_LINESTYLE V0.1"},
      {[](int32_t& s) { PG_PS_MARKERTYPE(0, s); }, PG_BAD_ATTRIBUTE, "Function PG_PS_MARKERTYPE V0.1"},
      {[](int32_t& s) { PG_PS_LINEWIDTH(0.0f, s); }, PG_BAD_ATTRIBUTE, "Function PG_PS_LINEWIDTH V0.1"},
      {[](int32_t& s) { PG_PS_MARKERSCALE(-1.0f, s); }, PG_BAD_ATTRIBUTE, "Function PG_PS_MARKERSCALE V0.1"},
      {[](int32_t& s) { PG_PS_MARKERWIDTH(0.0f, s); }, PG_BAD_ATTRIBUTE, "Function PG_PS_MARKERWIDTH V0.1"},
      {[](int32_t& s) { PG_PS_TEXTHEIGHT(1.5f, s); }, PG_BAD_ATTRIBUTE, "Function PG_PS_TEXTHEIGHT V0.3"},
      {[](int32_t& s) { PG_PS_TEXTHEIGHT(0.00005f, s); }, PG_DRIVER_FAILED, "Function PG_PS_TEXTHEIGHT V0.3"},
      {[](int32_t& s) {
         const float v[1] = {0.5f};
         PG_PS_PL(1, v, v, s);
       },
       PG_BAD_ARGUMENT, "Function PG_PS_PL V0.4"},
      {[](int32_t& s) {
         const float v[1] = {0.5f};
         PG_PS_PM(0, v, v, s);
       },
       PG_BAD_ARGUMENT, "Function PG_PS_PM V0.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    IO_STATUS_RESET(status);
    ConsoleCapture out;
    c.call(status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(trim_blanks(io_error_position()), c.position);
    EXPECT_EQ(out.text(), c.status == PG_DRIVER_FAILED
                              ? "WARNING: Attempt to set zero or negative height text characters\n"
                              : "");
    EXPECT_TRUE(drawn().empty());
  }
  EXPECT_EQ(ps_state().text_size, 131);
}

TEST_F(PsPrimitiveTest, GreyFileWritesGreyLevels) {
  PG_CLOSE_WK(2, status);
  unit_close(PS_UNIT);
  open_file(PG_DEVICE_PS_GREY_PORTRAIT, "grey_lines.ps");
  PG_PS_LINECOLOUR(1.0f, 0.5f, 0.0f, status);
  PG_PS_TEXTCOLOUR(1.0f, 1.0f, 1.0f, status);
  EXPECT_EQ(drawn(), (Lines{"0.695 pc", "1 tc"}));
}

}  // namespace
}  // namespace talvo::test::ps_primitives_test
