// The styles of the 40 curves: defaults, checks in their order, and the
// curve number range of every accessor.
#include <functional>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "gs_fixture.h"

namespace talvo::test::curve_attributes_test {
namespace {

using CurveAttributes = GsTest;

// Each output variable starts at a value that differs from the expected default, so an inquiry
// that writes nothing fails here instead of passing by luck. The status is checked once, after all
// the inquiries.
TEST_F(CurveAttributes, DefaultsOfAllFortyCurves) {
  defaults();
  int32_t max_curves = 0;
  GS_INQ_MAXCURVES(max_curves, status);
  EXPECT_EQ(max_curves, 40);
  for (int32_t n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    bool line = false, markers = true, errors = false;
    GS_INQ_CURVESTYLE(n, line, markers, errors, status);
    EXPECT_TRUE(line);
    EXPECT_FALSE(markers);
    EXPECT_TRUE(errors);
    int32_t type = 0, colour = 0;
    float size = 0.0f;
    GS_INQ_CURVEMARKERS(n, type, colour, size, status);
    // Default marker types run through 2 to 13 and then start again: curve 1 has 2, curve 12 has
    // 13, curve 13 has 2 again. Type 1 is valid but is no curve's default.
    EXPECT_EQ(type, (n - 1) % 12 + 2);
    EXPECT_EQ(colour, 1);
    EXPECT_EQ(size, 1.0f);
    float marker_width = 0.0f;
    bool fill = true;
    int32_t fill_colour = 0;
    GS_INQ_CURVESOFTMARKERS(n, marker_width, fill, fill_colour, status);
    EXPECT_EQ(marker_width, 1.0f);
    EXPECT_FALSE(fill);
    EXPECT_EQ(fill_colour, 2);
    int32_t line_type = 0, line_colour = 0, interpolation = -1;
    float width = 0.0f;
    bool closed = true;
    GS_INQ_CURVELINES(n, line_type, line_colour, width, closed, interpolation, status);
    EXPECT_EQ(line_type, 1);
    EXPECT_EQ(line_colour, 1);
    EXPECT_EQ(width, 1.0f);
    EXPECT_FALSE(closed);
    EXPECT_EQ(interpolation, 0);
    int32_t box = -1, box_line = 0, box_colour = 0;
    float box_width = 0.0f;
    GS_INQ_CURVEERRORS(n, box, box_line, box_colour, box_width, status);
    // Error box types cycle through 0, 1 and 2, so curve 3 has 2 and curve 4 is back at 0.
    EXPECT_EQ(box, (n - 1) % 3);
    EXPECT_EQ(box_line, 1);
    EXPECT_EQ(box_colour, 1);
    EXPECT_EQ(box_width, 1.0f);
  }
  // The wrap-around points again with literal numbers, so that they do not rest on the formulas in
  // the loop. Curves 13 and 4 are the first after a full cycle of 12 marker types and of 3 box
  // types; c, l and s only take the outputs not looked at.
  int32_t t1 = 0, t13 = 0, e1 = -1, e4 = -1, c = 0, l = 0;
  float s = 0.0f;
  GS_INQ_CURVEMARKERS(1, t1, c, s, status);
  GS_INQ_CURVEMARKERS(13, t13, c, s, status);
  GS_INQ_CURVEERRORS(1, e1, l, c, s, status);
  GS_INQ_CURVEERRORS(4, e4, l, c, s, status);
  EXPECT_EQ(t1, 2);
  EXPECT_EQ(t13, 2);
  EXPECT_EQ(e1, 0);
  EXPECT_EQ(e4, 0);
  bool x_errors = false, y_errors = false;
  GS_INQ_ERRORBARS(x_errors, y_errors, status);
  EXPECT_TRUE(x_errors && y_errors);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(CurveAttributes, EveryAccessorRefusesCurvesOutsideOneToForty) {
  defaults();
  bool b = false;
  int32_t i = 0;
  float f = 0.0f;
  // The lambdas bring accessors of different signatures to one form, curve number and status. The
  // setters get values that are valid in themselves, so only the curve number can cause a refusal.
  // The inquiries share b, i and f as scratch outputs, whose contents do not matter. The name must
  // match the accessor exactly, because it is compared with the reported error position.
  const std::vector<std::pair<const char*, std::function<void(int32_t, int32_t&)>>> accessors = {
      {"GS_INQ_CURVESTYLE", [&](int32_t n, int32_t& s) { GS_INQ_CURVESTYLE(n, b, b, b, s); }},
      {"GS_SET_CURVESTYLE", [&](int32_t n, int32_t& s) { GS_SET_CURVESTYLE(n, true, true, true, s); }},
      {"GS_INQ_CURVEMARKERS", [&](int32_t n, int32_t& s) { GS_INQ_CURVEMARKERS(n, i, i, f, s); }},
      {"GS_SET_CURVEMARKERS", [&](int32_t n, int32_t& s) { GS_SET_CURVEMARKERS(n, 3, 1, 1.0f, s); }},
      {"GS_INQ_CURVESOFTMARKERS", [&](int32_t n, int32_t& s) { GS_INQ_CURVESOFTMARKERS(n, f, b, i, s); }},
      {"GS_SET_CURVESOFTMARKERS", [&](int32_t n, int32_t& s) { GS_SET_CURVESOFTMARKERS(n, 1.0f, b, 2, s); }},
      {"GS_INQ_CURVELINES", [&](int32_t n, int32_t& s) { GS_INQ_CURVELINES(n, i, i, f, b, i, s); }},
      {"GS_SET_CURVELINES", [&](int32_t n, int32_t& s) { GS_SET_CURVELINES(n, 1, 1, 1.0f, false, 0, s); }},
      {"GS_INQ_CURVEERRORS", [&](int32_t n, int32_t& s) { GS_INQ_CURVEERRORS(n, i, i, i, f, s); }},
      {"GS_SET_CURVEERRORS", [&](int32_t n, int32_t& s) { GS_SET_CURVEERRORS(n, 0, 1, 1, 1.0f, s); }},
  };
  for (const auto& [name, call] : accessors) {
    for (int32_t n : {0, 41, -1}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(n));
      // The error state is cleared before each call, so that the position read below belongs to
      // this call and not to the accessor tried before it.
      io_status_reset_for_tests();
      int32_t s = STATUS_GOOD;
      IO_STATUS_RESET(s);
      call(n, s);
      EXPECT_EQ(s, GS_BASE + 17);
      // The position must name the accessor that was called. If the range check is moved into a
      // common helper, it still has to report its caller's name.
      EXPECT_EQ(trim_blanks(io_error_position()), std::string("Subroutine ") + name);
    }
    // Both ends of the range are valid. The setters really write here, so curves 1 and 40 no
    // longer have their defaults after this loop.
    for (int32_t n : {1, 40}) {
      int32_t s = STATUS_GOOD;
      call(n, s);
      EXPECT_EQ(s, STATUS_GOOD) << name << " " << n;
    }
  }
  int32_t max_curves = 0;
  IO_STATUS_RESET(status);
  GS_INQ_MAXCURVES(max_curves, status);
  EXPECT_EQ(max_curves, 40);
}

TEST_F(CurveAttributes, MarkerChecksInOrder) {
  struct Case {
    int32_t type, colour;
    float size;
    int32_t want;
  };
  // Types 1 and 13 are the ends of the valid range, and colour 0 is accepted. Type and colour
  // errors give GS_BASE + 17, a size of 0 or less GS_BASE + 21. The cases with two bad values fix
  // the order: {14, 1, 0} and {5, -1, 0} both give 17, so type and colour are checked before the
  // size.
  const Case cases[] = {
      {13, 0, 0.5f, STATUS_GOOD}, {1, 4, 2.0f, STATUS_GOOD},    {14, 1, 1.0f, GS_BASE + 17},
      {0, 1, 1.0f, GS_BASE + 17}, {5, 1, 0.0f, GS_BASE + 21},   {5, 1, -1.0f, GS_BASE + 21},
      {14, -1, 1.0f, GS_BASE + 17}, {14, 1, 0.0f, GS_BASE + 17}, {5, -1, 0.0f, GS_BASE + 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.colour) + " " + std::to_string(c.size));
    // Defaults are restored for each case, so that a refused call can be compared with known
    // values: curve 7 has marker type (7 - 1) % 12 + 2 = 8.
    defaults();
    GS_SET_CURVEMARKERS(7, c.type, c.colour, c.size, status);
    EXPECT_EQ(status, c.want);
    int32_t type = 0, colour = 0;
    float size = 0.0f;
    // The inquiry gets its own status, because the fixture's status still holds the code of the
    // refusal.
    int32_t s = STATUS_GOOD;
    GS_INQ_CURVEMARKERS(7, type, colour, size, s);
    if (c.want == STATUS_GOOD) {
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(colour, c.colour);
      EXPECT_EQ(size, c.size);
    } else {
      EXPECT_EQ(type, 8);
      EXPECT_EQ(colour, 1);
      EXPECT_EQ(size, 1.0f);
    }
    IO_STATUS_RESET(status);
  }
}

TEST_F(CurveAttributes, LineChecksInOrder) {
  struct Case {
    int32_t type, colour;
    float width;
    int32_t interpolation;
    int32_t want;
  };
  // Line types run from 1 to 4 and interpolation from 0 to 2. The order is type and colour, then
  // width, then interpolation: {2, -1, 0, 9} gives 17 for the colour, while {2, 1, 0, 9} gives 21,
  // so the width is refused before the interpolation is looked at.
  const Case cases[] = {
      {4, 0, 0.1f, 2, STATUS_GOOD},  {1, 1, 1.0f, 3, GS_BASE + 17},  {5, 1, 1.0f, 0, GS_BASE + 17},
      {0, 1, 1.0f, 0, GS_BASE + 17}, {2, 1, 0.0f, 0, GS_BASE + 21},  {2, -1, 0.0f, 9, GS_BASE + 17},
      {2, 1, 0.0f, 9, GS_BASE + 21}, {2, 1, 1.0f, -1, GS_BASE + 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.interpolation));
    defaults();
    // The curve is asked to be closed, the opposite of the default, so that a partial write shows.
    // With {1, 1, 1, 3} the type, colour and width equal the defaults, and only the closed flag
    // would reveal that something was stored before the interpolation was refused.
    GS_SET_CURVELINES(3, c.type, c.colour, c.width, true, c.interpolation, status);
    EXPECT_EQ(status, c.want);
    int32_t type = 0, colour = 0, interpolation = 0;
    float width = 0.0f;
    bool closed = false;
    int32_t s = STATUS_GOOD;
    GS_INQ_CURVELINES(3, type, colour, width, closed, interpolation, s);
    if (c.want == STATUS_GOOD) {
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(width, c.width);
      EXPECT_TRUE(closed);
      EXPECT_EQ(interpolation, c.interpolation);
    } else {
      EXPECT_EQ(type, 1);
      EXPECT_EQ(colour, 1);
      EXPECT_EQ(width, 1.0f);
      EXPECT_FALSE(closed);
    }
    IO_STATUS_RESET(status);
  }
}

TEST_F(CurveAttributes, ErrorBoxChecksInOrder) {
  struct Case {
    int32_t type, line_type, colour;
    float width;
    int32_t want;
  };
  // Box types run from 0 to 2 and line types from 1 to 4. {0, 5, 1, 0} has a bad line type and a
  // bad width and gives 17, so the line type is checked before the width.
  const Case cases[] = {
      {2, 4, 0, 3.0f, STATUS_GOOD},   {3, 1, 1, 1.0f, GS_BASE + 17},  {-1, 1, 1, 1.0f, GS_BASE + 17},
      {0, 5, 1, 1.0f, GS_BASE + 17},  {0, 1, 1, 0.0f, GS_BASE + 21},  {3, 5, -2, 0.0f, GS_BASE + 17},
      {0, 5, 1, 0.0f, GS_BASE + 17},
  };
  for (const Case& c : cases) {
    defaults();
    GS_SET_CURVEERRORS(40, c.type, c.line_type, c.colour, c.width, status);
    EXPECT_EQ(status, c.want);
    int32_t type = 0, line_type = 0, colour = 0;
    float width = 0.0f;
    int32_t s = STATUS_GOOD;
    GS_INQ_CURVEERRORS(40, type, line_type, colour, width, s);
    // After a refusal curve 40 keeps its defaults: box type (40 - 1) % 3 = 0 and width 1.
    EXPECT_EQ(type, c.want == STATUS_GOOD ? c.type : 0);
    EXPECT_EQ(width, c.want == STATUS_GOOD ? c.width : 1.0f);
    IO_STATUS_RESET(status);
  }
}

// The width is cut towards zero, not rounded or floored: 2.7 becomes 2 and -1.5 becomes -1. Unlike
// the marker size and the line widths, it has no lower limit, so 0.5 is stored as 0 and a negative
// width is accepted with a good status.
TEST_F(CurveAttributes, SoftMarkerWidthIsKeptWhole) {
  defaults();
  struct Case {
    float given, read;
  };
  for (const Case& c : {Case{2.7f, 2.0f}, Case{0.5f, 0.0f}, Case{-1.5f, -1.0f}, Case{3.0f, 3.0f}}) {
    GS_SET_CURVESOFTMARKERS(5, c.given, true, 7, status);
    // No case expects -9, so a width that was not written is noticed.
    float width = -9.0f;
    bool fill = false;
    int32_t colour = 0;
    GS_INQ_CURVESOFTMARKERS(5, width, fill, colour, status);
    EXPECT_EQ(width, c.read) << c.given;
    EXPECT_TRUE(fill);
    EXPECT_EQ(colour, 7);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(CurveAttributes, OneCurveChangesAlone) {
  defaults();
  // Every flag is the reverse of its default, so each one must really be written; curve 3 then has
  // to show the defaults still.
  GS_SET_CURVESTYLE(2, false, true, false, status);
  // The error bar directions take no curve number: one pair of switches serves all the curves.
  GS_SET_ERRORBARS(false, true, status);
  bool line = true, markers = false, errors = true;
  GS_INQ_CURVESTYLE(2, line, markers, errors, status);
  EXPECT_FALSE(line);
  EXPECT_TRUE(markers);
  EXPECT_FALSE(errors);
  GS_INQ_CURVESTYLE(3, line, markers, errors, status);
  EXPECT_TRUE(line);
  EXPECT_FALSE(markers);
  bool x_errors = true, y_errors = false;
  GS_INQ_ERRORBARS(x_errors, y_errors, status);
  EXPECT_FALSE(x_errors);
  EXPECT_TRUE(y_errors);
}

}  // namespace
}  // namespace talvo::test::curve_attributes_test
