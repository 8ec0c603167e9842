// The graph style attributes: defaults, checks, the key labels and the
// annotation stores, and the changes of many styles at once.
#include <functional>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "graphics/system/graphs/annotations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/attributes/graph_style_sets.h"
#include "graphics/system/graphs/graph_texts.h"
#include "gs_fixture.h"

namespace talvo::test::graph_styles_test {
namespace {

using GraphStyles = GsTest;

// Drives the graph style setters and inquiries through the attribute store and checks the values
// and status codes that come back. Each test works from defaults(), then reads through the
// inquiries, which write into reference arguments, or goes to the store directly through
// gs_store(). The status variable is shared by the calls of a test, so a code left by a refused
// call is reset or replaced before the next result is judged. Curves, labels and arrows are
// numbered 1 to 40 in the calls but from 0 in the store, so label 2 is label_styles[1].
TEST_F(GraphStyles, Defaults) {
  defaults();
  float g[5];
  GS_INQ_GRAPHLAYOUT(g[0], g[1], g[2], g[3], g[4], status);
  EXPECT_EQ((std::vector<float>(g, g + 5)), (std::vector<float>{0.013f, 0.013f, 0.045f, 0.045f, 0.045f}));
  using TextInquiry = void (*)(bool&, int32_t&, int32_t&, float&, float&, float&, int32_t&);
  // The three inquiries share one signature, so one loop serves them all. Each variable starts at
  // a value other than the expected one (sp at 9 where 0 is wanted), so an argument that is never
  // written fails the check.
  for (TextInquiry inq : {GS_INQ_TITLESTYLE, GS_INQ_XLABELSTYLE, GS_INQ_YLABELSTYLE}) {
    bool draw = false;
    int32_t font = 0, colour = 0;
    float h = 0, w = 0, sp = 9;
    inq(draw, font, colour, h, w, sp, status);
    EXPECT_TRUE(draw);
    EXPECT_EQ(font, 1);
    EXPECT_EQ(colour, 1);
    EXPECT_EQ(h, 1.0f);
    EXPECT_EQ(w, 1.0f);
    EXPECT_EQ(sp, 0.0f);
  }
  int32_t orientation = 0;
  GS_INQ_YLABELORIENTATION(orientation, status);
  EXPECT_EQ(orientation, 1);
  using AxesInquiry = void (*)(int32_t&, float&, int32_t&, float&, float&, int32_t&, int32_t&);
  for (AxesInquiry inq : {GS_INQ_HAXESSTYLE, GS_INQ_VAXESSTYLE}) {
    int32_t type = 0, colour = 0, small = 0;
    float width = 0, large_tick = 0, small_tick = 0;
    inq(type, width, colour, large_tick, small_tick, small, status);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(width, 1.0f);
    EXPECT_EQ(colour, 1);
    EXPECT_EQ(large_tick, 0.01f);
    EXPECT_EQ(small_tick, 0.005f);
    EXPECT_EQ(small, 9);
  }
  bool x_lin = false, y_lin = false;
  GS_INQ_AXESLOGLIN(x_lin, y_lin, status);
  EXPECT_TRUE(x_lin && y_lin);
  // Both flags are true from the inquiry before; without clearing them an inquiry that wrote
  // nothing would pass.
  x_lin = y_lin = false;
  GS_INQ_DATALOGLIN(x_lin, y_lin, status);
  EXPECT_TRUE(x_lin && y_lin);
  int32_t xs = 9, ys = 9;
  GS_INQ_AXESSTYLE(xs, ys, status);
  EXPECT_EQ(xs, 0);
  EXPECT_EQ(ys, 0);
  bool f[4];
  GS_INQ_FRAMESTYLE(f[0], f[1], f[2], f[3], status);
  EXPECT_EQ((std::vector<bool>(f, f + 4)), (std::vector<bool>{false, true, false, true}));
  using TicksInquiry = void (*)(bool&, float&, float&, int32_t&, int32_t&);
  for (TicksInquiry inq : {GS_INQ_XLTICKS, GS_INQ_YLTICKS}) {
    bool automatic = false;
    float start = 9, interval = 0;
    int32_t number = 0;
    inq(automatic, start, interval, number, status);
    EXPECT_TRUE(automatic);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(interval, 1.0f);
    EXPECT_EQ(number, 10);
  }
  using EnumInquiry = void (*)(bool&, int32_t&, int32_t&, float&, float&, float&, int32_t&, int32_t&, bool&, bool&,
                               int32_t&);
  for (EnumInquiry inq : {GS_INQ_XAXISENUM, GS_INQ_YAXISENUM}) {
    bool draw = false, shorten = false, constant = false;
    int32_t font = 0, colour = 0, field = 0, fraction = 0;
    float h = 0, w = 0, sp = 9;
    inq(draw, font, colour, h, w, sp, field, fraction, shorten, constant, status);
    EXPECT_TRUE(draw && shorten && constant);
    EXPECT_EQ(field, 5);
    EXPECT_EQ(fraction, 2);
    EXPECT_EQ(h, 1.0f);
  }
  // f still holds false, true, false, true from the frame style, so an inquiry that left it alone
  // would fail on f[1] and f[3].
  GS_INQ_GRID(f[0], f[1], f[2], f[3], status);
  EXPECT_FALSE(f[0] || f[1] || f[2] || f[3]);
  using GridInquiry = void (*)(int32_t&, float&, int32_t&, int32_t&);
  // The coarse grids default to line type 4 and the fine ones to 3, so the wanted type travels
  // with each inquiry.
  const std::pair<GridInquiry, int32_t> grids[] = {
      {GS_INQ_HCOARSEGRID, 4}, {GS_INQ_VCOARSEGRID, 4}, {GS_INQ_HFINEGRID, 3}, {GS_INQ_VFINEGRID, 3}};
  for (const auto& [inq, type] : grids) {
    int32_t t = 0, colour = 0;
    float w = 0;
    inq(t, w, colour, status);
    EXPECT_EQ(t, type);
    EXPECT_EQ(w, 1.0f);
    EXPECT_EQ(colour, 1);
  }
  bool draw = true, frame = false;
  float k[4];
  GS_INQ_KEY(draw, k[0], k[1], k[2], k[3], frame, status);
  EXPECT_FALSE(draw);
  EXPECT_TRUE(frame);
  EXPECT_EQ((std::vector<float>(k, k + 4)), (std::vector<float>{0.1f, 0.05f, 0.6071067f, 0.2928933f}));
  int32_t ki[4];
  float kf[4];
  // Integers and reals alternate in the argument list, so the two arrays fill out of step: the
  // third integer comes after three reals and the fourth after one more.
  GS_INQ_KEYSTYLE(ki[0], ki[1], kf[0], kf[1], kf[2], ki[2], kf[3], ki[3], status);
  EXPECT_EQ((std::vector<int32_t>(ki, ki + 4)), (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ((std::vector<float>(kf, kf + 4)), (std::vector<float>{1.0f, 1.0f, 0.0f, 1.0f}));
  bool at_draw = false;
  float ax = 0, ay = 0, ah = 0, aw = 0, asp = 9, aline = 0;
  int32_t afont = 0, acolour = 0;
  GS_INQ_ATEXTSTYLE(at_draw, ax, ay, afont, acolour, ah, aw, asp, aline, status);
  EXPECT_TRUE(at_draw);
  // The text block starts at the upper left corner of the default key, whose x_min is 0.1 and
  // y_max 0.2928933.
  EXPECT_EQ(ax, 0.1f);
  EXPECT_EQ(ay, 0.2928933f);
  EXPECT_EQ(aline, 1.8f);
  EXPECT_EQ(status, STATUS_GOOD);
}

// A default label is "Curve" followed by the number right-aligned in four columns, nine characters
// in all, so 1 takes three blanks and 40 takes two.
TEST_F(GraphStyles, KeyLabels) {
  defaults();
  std::string label;
  GS_INQ_KEYLABEL(1, label, status);
  EXPECT_EQ(label, "Curve   1");
  GS_INQ_KEYLABEL(40, label, status);
  EXPECT_EQ(label, "Curve  40");
  EXPECT_EQ(status, STATUS_GOOD);
  for (int32_t n : {0, 41}) {
    // The reset is inside the loop because the code from label 0 would otherwise still be there
    // for 41 and satisfy the check by itself.
    IO_STATUS_RESET(status);
    label = "unchanged";
    GS_INQ_KEYLABEL(n, label, status);
    EXPECT_EQ(status, GS_BASE + 17);
    EXPECT_EQ(label, "unchanged");
  }
}

// Runs one setter per row on a freshly reset store and compares the status with the one wanted.
// For a refused row it also compares the store with a copy taken just before the call.
TEST_F(GraphStyles, SetterChecksTable) {
  struct Case {
    const char* what;
    std::function<void(int32_t&)> call;
    int32_t want;
  };
  // Some rows break two rules at once to fix the order of the checks: axes type -1 with width 0
  // gives +17, so the type is judged before the width, and the y enum row with height 0, field 0
  // and fraction 5 gives +21, so the height comes before the field lengths. The field must be
  // longer than the fraction: 5 and 5 are refused, 6 and 5 accepted. The y ticks row passes with
  // interval 0 and number -3, values that the x ticks setter refuses.
  const Case cases[] = {
      {"title height 0", [](int32_t& s) { GS_SET_TITLESTYLE(true, 1, 1, 0.0f, 1.0f, 0.0f, s); }, GS_BASE + 21},
      {"x label width -1", [](int32_t& s) { GS_SET_XLABELSTYLE(true, 1, 1, 1.0f, -1.0f, 0.0f, s); }, GS_BASE + 21},
      {"y label good", [](int32_t& s) { GS_SET_YLABELSTYLE(false, 2, 3, 2.0f, 0.5f, 0.1f, s); }, STATUS_GOOD},
      {"h axes type 0", [](int32_t& s) { GS_SET_HAXESSTYLE(0, 1.0f, 1, 0.01f, 0.005f, 9, s); }, STATUS_GOOD},
      {"h axes type 5", [](int32_t& s) { GS_SET_HAXESSTYLE(5, 1.0f, 1, 0.01f, 0.005f, 9, s); }, GS_BASE + 17},
      {"v axes width 0", [](int32_t& s) { GS_SET_VAXESSTYLE(1, 0.0f, 1, 0.01f, 0.005f, 9, s); }, GS_BASE + 21},
      {"v axes type -1 width 0", [](int32_t& s) { GS_SET_VAXESSTYLE(-1, 0.0f, 1, 0, 0, 9, s); }, GS_BASE + 17},
      {"axes style 0 3", [](int32_t& s) { GS_SET_AXESSTYLE(0, 3, s); }, GS_BASE + 18},
      {"axes style 3 0", [](int32_t& s) { GS_SET_AXESSTYLE(3, 0, s); }, GS_BASE + 17},
      {"axes style 2 2", [](int32_t& s) { GS_SET_AXESSTYLE(2, 2, s); }, STATUS_GOOD},
      {"y ticks interval 0", [](int32_t& s) { GS_SET_YLTICKS(false, 0.0f, 0.0f, -3, s); }, STATUS_GOOD},
      {"x enum 5 5", [](int32_t& s) { GS_SET_XAXISENUM(true, 1, 1, 1, 1, 0, 5, 5, true, true, s); }, GS_BASE + 13},
      {"x enum 0", [](int32_t& s) { GS_SET_XAXISENUM(true, 1, 1, 1, 1, 0, 0, -1, true, true, s); }, GS_BASE + 17},
      {"y enum height 0", [](int32_t& s) { GS_SET_YAXISENUM(true, 1, 1, 0, 1, 0, 0, 5, true, true, s); },
       GS_BASE + 21},
      {"y enum 6 5", [](int32_t& s) { GS_SET_YAXISENUM(true, 1, 1, 1, 1, 0, 6, 5, true, true, s); }, STATUS_GOOD},
      {"key x equal", [](int32_t& s) { GS_SET_KEY(true, 0.3f, 0.1f, 0.3f, 0.2f, true, s); }, GS_BASE + 13},
      {"key y inverted", [](int32_t& s) { GS_SET_KEY(true, 0.1f, 0.3f, 0.3f, 0.2f, true, s); }, GS_BASE + 14},
      {"key style width 0", [](int32_t& s) { GS_SET_KEYSTYLE(1, 1, 1.0f, 0.0f, 0, 1, 1, 1, s); }, GS_BASE + 21},
      {"atext style height 0", [](int32_t& s) { GS_SET_ATEXTSTYLE(true, 0, 0, 1, 1, 0, 1, 0, 1, s); },
       GS_BASE + 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An accepted row changes the store, so each row starts from a reset store and not from what
    // the last one left.
    gs_store_reset_for_tests();
    defaults();
    // This has to be a copy. A reference would follow the live store, and the comparisons below
    // would set it against itself.
    const GS_ATTRIBUTE_STORE before = gs_store();
    c.call(status);
    EXPECT_EQ(status, c.want);
    if (c.want != STATUS_GOOD) {
      // Nothing of a refused call is stored.
      const GS_ATTRIBUTE_STORE& after = gs_store();
      // The fields compared are ones the refused rows try to change. In the row with inverted y
      // the x values are acceptable, so a setter that stored while it was still checking would
      // leave x_max at 0.3 instead of 0.6071067.
      EXPECT_EQ(after.title_style.height, before.title_style.height);
      EXPECT_EQ(after.xlabel_style.width, before.xlabel_style.width);
      EXPECT_EQ(after.haxes_style.line_type, before.haxes_style.line_type);
      EXPECT_EQ(after.vaxes_style.width, before.vaxes_style.width);
      EXPECT_EQ(after.x_axes_style, before.x_axes_style);
      EXPECT_EQ(after.y_axes_style, before.y_axes_style);
      EXPECT_EQ(after.x_enum.fraction_length, before.x_enum.fraction_length);
      EXPECT_EQ(after.y_enum.height, before.y_enum.height);
      EXPECT_EQ(after.key.region.x_max, before.key.region.x_max);
      EXPECT_EQ(after.key.draw, before.key.draw);
      EXPECT_EQ(after.key_style.width, before.key_style.width);
      EXPECT_EQ(after.atext_style.height, before.atext_style.height);
    }
    // Clears the refusal so that defaults() and the next setter start from a good status.
    IO_STATUS_RESET(status);
  }
}

// The x ticks setter names the refused argument and its value on the console as well as returning
// a code. The whole line is compared, so the padding before the number is part of what is fixed
// here.
TEST_F(GraphStyles, XTicksWriteTheBadValue) {
  defaults();
  {
    // The braces end this capture before the next one starts, so each text holds the output of a
    // single call.
    ConsoleCapture out;
    GS_SET_XLTICKS(false, 0.0f, 0.0f, 5, status);
    EXPECT_EQ(status, GS_BASE + 21);
    EXPECT_EQ(out.text(), "GS_SET_XLTICKS: interval =   0.000000\n");
  }
  IO_STATUS_RESET(status);
  {
    ConsoleCapture out;
    GS_SET_XLTICKS(false, 0.0f, 2.0f, -1, status);
    EXPECT_EQ(status, GS_BASE + 17);
    EXPECT_EQ(out.text(), "GS_SET_XLTICKS: number =           -1\n");
  }
  bool automatic = false;
  float start = 0, interval = 0;
  int32_t number = 0;
  // A fresh status is used from here on, because the shared one still holds the refusal of the
  // number.
  int32_t s = STATUS_GOOD;
  GS_INQ_XLTICKS(automatic, start, interval, number, s);
  // Both refused calls passed false for automatic and the second passed 2.0 for the interval, so
  // the default true and 1.0 show that neither was stored.
  EXPECT_TRUE(automatic);
  EXPECT_EQ(interval, 1.0f);
  // A number of 0 is the lowest one accepted; -1 was refused above.
  GS_SET_XLTICKS(false, 0.5f, 2.0f, 0, s);
  GS_INQ_XLTICKS(automatic, start, interval, number, s);
  EXPECT_FALSE(automatic);
  EXPECT_EQ(start, 0.5f);
  EXPECT_EQ(number, 0);
}

TEST_F(GraphStyles, AnnotationTextBlock) {
  defaults();
  int32_t count = -1;
  std::vector<std::string> lines;
  GS_INQ_ATEXT(10, count, lines, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(lines.empty());
  gs_store().atext_count = 3;
  gs_store().atext[0] = "one";
  gs_store().atext[1] = "two";
  gs_store().atext[2] = "three";
  // The first argument limits the lines handed back, not the count: with three lines stored and a
  // limit of 2, count is 3 and lines holds two. A caller can tell from this that text was left
  // out. A limit of 0 is refused.
  GS_INQ_ATEXT(2, count, lines, status);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  GS_INQ_ATEXT(0, count, lines, status);
  EXPECT_EQ(status, GS_BASE + 1);
}

TEST_F(GraphStyles, AnnotationLabels) {
  defaults();
  // The text is 5 + 300 = 305 characters long and the store keeps the first 256, without reporting
  // the cut as an error.
  GS_SET_ALABEL(3, false, 0.2f, 0.4f, "Peak " + std::string(300, 'x'), 3, status);
  ASSERT_EQ(status, STATUS_GOOD);
  bool data = true;
  float x = 0, y = 0;
  std::string text;
  int32_t count = 0;
  GS_INQ_ALABEL(3, data, x, y, text, count, status);
  EXPECT_FALSE(data);
  EXPECT_EQ(x, 0.2f);
  EXPECT_EQ(text.size(), 256u);
  EXPECT_EQ(text.substr(0, 6), "Peak x");
  EXPECT_EQ(count, 3);
  for (int32_t label : {0, 41}) {
    IO_STATUS_RESET(status);
    // Set to -1 to show that the count is handed back even when the label number is refused. Here
    // the refusal is +5, while the label style calls below answer the same numbers with +17.
    count = -1;
    GS_INQ_ALABEL(label, data, x, y, text, count, status);
    EXPECT_EQ(status, GS_BASE + 5);
    EXPECT_EQ(count, 3);
  }
  struct Case {
    int32_t label, count;
    int32_t want;
  };
  // The label must lie in 1 to 40, and a count of -1 or 41 is refused. The accepted row stands
  // last, so the num_labels of 40 checked after the loop comes from it.
  for (const Case& c : {Case{1, 41, GS_BASE + 17}, Case{1, -1, GS_BASE + 17}, Case{41, 2, GS_BASE + 17},
                        Case{0, 2, GS_BASE + 17}, Case{40, 40, STATUS_GOOD}}) {
    IO_STATUS_RESET(status);
    GS_SET_ALABEL(c.label, true, 1.0f, 1.0f, "x", c.count, status);
    EXPECT_EQ(status, c.want) << c.label << " " << c.count;
  }
  EXPECT_EQ(gs_store().num_labels, 40);
  IO_STATUS_RESET(status);
  GS_SET_ALABELSTYLE(2, 2, 5, 1.5f, 1.0f, 0.0f, 0.7f, status);
  int32_t font = 0, colour = 0;
  float h = 0, w = 0, sp = 0, angle = 0;
  GS_INQ_ALABELSTYLE(2, font, colour, h, w, sp, angle, status);
  EXPECT_EQ(font, 2);
  EXPECT_EQ(colour, 5);
  EXPECT_EQ(angle, 0.7f);
  // Label 1 still has its default colour and angle, so setting the style of label 2 touched that
  // label only.
  GS_INQ_ALABELSTYLE(1, font, colour, h, w, sp, angle, status);
  EXPECT_EQ(colour, 1);
  EXPECT_EQ(angle, 0.0f);
  for (int32_t label : {0, 41}) {
    IO_STATUS_RESET(status);
    GS_INQ_ALABELSTYLE(label, font, colour, h, w, sp, angle, status);
    EXPECT_EQ(status, GS_BASE + 17);
    // Without this second reset the setter's check could pass on the code left by the inquiry.
    IO_STATUS_RESET(status);
    GS_SET_ALABELSTYLE(label, 1, 1, 1, 1, 0, 0, status);
    EXPECT_EQ(status, GS_BASE + 17);
  }
  IO_STATUS_RESET(status);
  // Only the colour is wrong here. The stored colour must stay at the 5 set earlier.
  GS_SET_ALABELSTYLE(2, 1, -1, 1, 1, 0, 0, status);
  EXPECT_EQ(status, GS_BASE + 17);
  EXPECT_EQ(gs_store().label_styles[1].colour, 5);
}

TEST_F(GraphStyles, Arrows) {
  defaults();
  GS_SET_ARROW(2, false, 1, 2, 3, 4, 2, status);
  ASSERT_EQ(status, STATUS_GOOD);
  bool data = true;
  float hx = 0, hy = 0, tx = 0, ty = 0;
  int32_t count = 0;
  GS_INQ_ARROW(2, data, hx, hy, tx, ty, count, status);
  EXPECT_FALSE(data);
  EXPECT_EQ(ty, 4.0f);
  EXPECT_EQ(count, 2);
  // Arrow 0 returns the count alone.
  data = true;
  // No call stores -7, so finding it again afterwards shows that the coordinates were left alone.
  hx = -7.0f;
  count = 0;
  GS_INQ_ARROW(0, data, hx, hy, tx, ty, count, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(hx, -7.0f);
  // The inquiry accepts 0 as the request for the count, so the first number refused below the
  // range is -1. The setter has no such use for 0 and refuses it.
  for (int32_t arrow : {-1, 41}) {
    IO_STATUS_RESET(status);
    GS_INQ_ARROW(arrow, data, hx, hy, tx, ty, count, status);
    EXPECT_EQ(status, GS_BASE + 17);
  }
  struct Case {
    int32_t arrow, count;
    int32_t want;
  };
  for (const Case& c : {Case{1, 41, GS_BASE + 17}, Case{0, 1, GS_BASE + 17}, Case{41, 1, GS_BASE + 17},
                        Case{40, 0, STATUS_GOOD}}) {
    IO_STATUS_RESET(status);
    GS_SET_ARROW(c.arrow, true, 0, 0, 1, 1, c.count, status);
    EXPECT_EQ(status, c.want) << c.arrow << " " << c.count;
  }
  // The last row set arrow 40 with a count of 0, which lowers the earlier count of 2: the count is
  // whatever the caller passes, not the highest arrow set.
  EXPECT_EQ(gs_store().num_arrows, 0);

  struct StyleCase {
    int32_t arrow, line_type;
    float width;
    int32_t colour;
    int32_t want;
  };
  // Line type 4 is accepted and 5 refused. With type 5 and width 0 together the answer is +17, so
  // the type is judged first; width 0 gives +21 only when the type is good.
  for (const StyleCase& c : {StyleCase{1, 4, 0.5f, 0, STATUS_GOOD}, StyleCase{0, 1, 1, 1, GS_BASE + 17},
                             StyleCase{41, 1, 1, 1, GS_BASE + 17}, StyleCase{1, 5, 0, -1, GS_BASE + 17},
                             StyleCase{1, 5, 0, 1, GS_BASE + 17}, StyleCase{1, 1, 0, 1, GS_BASE + 21}}) {
    IO_STATUS_RESET(status);
    GS_SET_ARROWSTYLE(c.arrow, c.line_type, c.width, c.colour, 1, 2.0f, 3.0f, 4, status);
    EXPECT_EQ(status, c.want) << c.arrow << " " << c.line_type;
  }
  IO_STATUS_RESET(status);
  int32_t lt = 0, lc = 0, hs = 0, fc = 0;
  float w = 0, hl = 0, hw = 0;
  GS_INQ_ARROWSTYLE(1, lt, w, lc, hs, hl, hw, fc, status);
  // The later refused rows also named arrow 1, so type 4 and width 0.5 show that the first row's
  // values survived them.
  EXPECT_EQ(lt, 4);
  EXPECT_EQ(w, 0.5f);
  EXPECT_EQ(hs, 1);
  EXPECT_EQ(fc, 4);
  GS_INQ_ARROWSTYLE(2, lt, w, lc, hs, hl, hw, fc, status);
  EXPECT_EQ(lt, 1);
  EXPECT_EQ(hs, 0);
  GS_INQ_ARROWSTYLE(41, lt, w, lc, hs, hl, hw, fc, status);
  EXPECT_EQ(status, GS_BASE + 17);
}

TEST_F(GraphStyles, PublicationQuality) {
  defaults();
  // The default fonts are already 1, so they are moved to 3 first; otherwise the font checks below
  // would pass even if the publication call left fonts alone.
  GS_MSET_FONT(3, status);
  GS_MSET_PUBLICATION(status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t n = 1; n <= 40; ++n) {
    float width = 0;
    bool fill = false;
    int32_t colour = 0;
    GS_INQ_CURVESOFTMARKERS(n, width, fill, colour, status);
    EXPECT_EQ(width, 2.0f);
    EXPECT_EQ(gs_store().curves[n - 1].line_width, 2.0f);
    EXPECT_EQ(gs_store().curves[n - 1].error_width, 2.0f);
    EXPECT_EQ(gs_store().arrow_styles[n - 1].width, 2.0f);
    EXPECT_EQ(gs_store().label_styles[n - 1].font, 1);
  }
  int32_t type = 0, colour = 0, small = 0;
  float width = 0, lt = 0, st = 0;
  GS_INQ_HAXESSTYLE(type, width, colour, lt, st, small, status);
  EXPECT_EQ(width, 2.0f);
  GS_INQ_VAXESSTYLE(type, width, colour, lt, st, small, status);
  EXPECT_EQ(width, 2.0f);
  const GS_ATTRIBUTE_STORE& s = gs_store();
  EXPECT_EQ(s.key_style.frame_width, 2.0f);
  for (int32_t font : {s.key_style.font, s.x_enum.font, s.y_enum.font, s.title_style.font, s.xlabel_style.font,
                       s.ylabel_style.font, s.atext_style.font}) {
    EXPECT_EQ(font, 1);
  }
}

TEST_F(GraphStyles, OneColourForEveryGraphItem) {
  defaults();
  GS_MSET_COLOURS(2, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const GS_ATTRIBUTE_STORE& s = gs_store();
  // The values are copied out now: 14 single items and then 7 for each of the 40 curves, arrows
  // and labels, 294 in all. An item that the call must recolour belongs in this list.
  std::vector<int32_t> colours{s.hcoarse_grid.colour, s.vcoarse_grid.colour, s.hfine_grid.colour,
                               s.vfine_grid.colour,   s.key_style.colour,    s.key_style.frame_colour,
                               s.haxes_style.colour,  s.vaxes_style.colour,  s.x_enum.colour,
                               s.y_enum.colour,       s.title_style.colour,  s.xlabel_style.colour,
                               s.ylabel_style.colour, s.atext_style.colour};
  for (int32_t i = 0; i < 40; ++i) {
    colours.insert(colours.end(), {s.curves[i].error_colour, s.curves[i].line_colour, s.curves[i].marker_colour,
                                   s.curves[i].marker_fill_colour, s.arrow_styles[i].line_colour,
                                   s.arrow_styles[i].fill_colour, s.label_styles[i].colour});
  }
  for (int32_t c : colours) EXPECT_EQ(c, 2);
  EXPECT_EQ(s.background_colour, 2);
  EXPECT_EQ(s.mask_colour, 3);
  EXPECT_EQ(s.menu_style[0], 1);
  // The background is 2, the same as the colour just set, so the check above cannot show that it
  // was left out. Setting 4 can: the background must still be 2.
  GS_MSET_COLOURS(4, status);
  EXPECT_EQ(gs_store().background_colour, 2);
}

}  // namespace
}  // namespace talvo::test::graph_styles_test
