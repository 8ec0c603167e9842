// The keyboard style editors driven by typed answers: the settings each one
// writes, the questions skipped after a "NO", the defaults it offers, the
// kept numbers, and what an escape or a refused value leaves.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graphics/lowlevel/colour_table.h"
#include "graphics/system/graphs/annotations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_names.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/attributes/graph_style_sets.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/editors/style_editors.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::style_editors_test {
namespace {

// Feeds typed lines to the GS_INP_ editors and reads the stored settings back through the matching
// inquiry calls. The usual path is answer(), which loads the lines, runs one editor under a
// console capture and returns the console text, while the editor's status stays in the fixture.
// Each line answers one question in the order asked, an empty line takes the offered default, and
// a refused line is followed by another for the same question. Editors remember numbers and
// colours between calls, so the order of calls within a test matters.
int32_t colour(const char* name) {
  bool found = false;
  int32_t code = 0;
  int32_t s = STATUS_GOOD;
  GS_GIVE_COLOUR(name, found, code, s);
  return code;
}

// The expected values in the tests are braced lists in this order: draw, font, colour, height,
// width, spacing.
struct TextStyleValues {
  bool draw;
  int32_t font, colour;
  float height, width, spacing;
};

// The reader has its own status, so reading a style back never changes the one a test is about to
// check.
TextStyleValues title_style() {
  TextStyleValues v{};
  int32_t s = STATUS_GOOD;
  GS_INQ_TITLESTYLE(v.draw, v.font, v.colour, v.height, v.width, v.spacing, s);
  return v;
}
TextStyleValues x_label_style() {
  TextStyleValues v{};
  int32_t s = STATUS_GOOD;
  GS_INQ_XLABELSTYLE(v.draw, v.font, v.colour, v.height, v.width, v.spacing, s);
  return v;
}
TextStyleValues y_label_style() {
  TextStyleValues v{};
  int32_t s = STATUS_GOOD;
  GS_INQ_YLABELSTYLE(v.draw, v.font, v.colour, v.height, v.width, v.spacing, s);
  return v;
}
int32_t y_orientation() {
  int32_t o = 0;
  int32_t s = STATUS_GOOD;
  GS_INQ_YLABELORIENTATION(o, s);
  return o;
}

// The text passed along names the case in a failure message, since one comparison serves several
// editors.
void expect_text_style(const TextStyleValues& got, const TextStyleValues& want, const std::string& what) {
  EXPECT_EQ(got.draw, want.draw) << what;
  EXPECT_EQ(got.font, want.font) << what;
  EXPECT_EQ(got.colour, want.colour) << what;
  EXPECT_FLOAT_EQ(got.height, want.height) << what;
  EXPECT_FLOAT_EQ(got.width, want.width) << what;
  EXPECT_FLOAT_EQ(got.spacing, want.spacing) << what;
}

class StyleEditors : public GsDrawingTest {
 protected:
  // Runs an editor on these typed answers; the console text it wrote.
  std::string answer(void (*editor)(int32_t&), const std::string& lines) {
    // The input must be in place before the editor runs. The status is not cleared here, so a test
    // that continues after an error, or loops over editors, resets it itself.
    set_input(lines);
    ConsoleCapture console;
    editor(status);
    return console.text();
  }
};

TEST_F(StyleEditors, TextStylesTakeEveryAnswer) {
  struct Case {
    const char* what;
    void (*editor)(int32_t&);
    std::string lines;
    TextStyleValues (*read)();
    TextStyleValues want;
  };
  // The y label has one question more than the others: in its lines the 2 after YES is the
  // orientation, and the 7 is the font.
  const Case cases[] = {
      {"title", GS_INP_TITLESTYLE, "YES\n3\nRED\n1.5\n0.8\n0.5\n", title_style,
       {true, 3, colour("RED"), 1.5f, 0.8f, 0.5f}},
      {"x label", GS_INP_XLABELSTYLE, "YES\n-4\nBLUE\n2\n10\n-5\n", x_label_style,
       {true, -4, colour("BLUE"), 2.0f, 10.0f, -5.0f}},
      {"y label", GS_INP_YLABELSTYLE, "YES\n2\n7\nGREEN\n0.5\n1.25\n3\n", y_label_style,
       {true, 7, colour("GREEN"), 0.5f, 1.25f, 3.0f}},
  };
  for (const Case& c : cases) {
    status = STATUS_GOOD;
    answer(c.editor, c.lines);
    ASSERT_EQ(status, STATUS_GOOD) << c.what;
    expect_text_style(c.read(), c.want, c.what);
  }
  // The orientation is not part of the text style and has an inquiry of its own.
  EXPECT_EQ(y_orientation(), 2);
}

TEST_F(StyleEditors, NoToTheYLabelAsksNothingMoreAndTurnsItOff) {
  const TextStyleValues before = y_label_style();
  const int32_t orientation = y_orientation();
  const std::string console = answer(GS_INP_YLABELSTYLE, "NO\n");
  ASSERT_EQ(status, STATUS_GOOD);
  // The questions are looked for by a word of their prompt; finding neither shows that the editor
  // stopped after the first answer.
  EXPECT_EQ(console.find("ORIENTATION"), std::string::npos);
  EXPECT_EQ(console.find("FONT"), std::string::npos);
  // The expected style is the earlier one with only draw changed, so font, colour and sizes must
  // survive being switched off.
  TextStyleValues want = before;
  want.draw = false;
  expect_text_style(y_label_style(), want, "label off");
  EXPECT_EQ(y_orientation(), orientation);
}

TEST_F(StyleEditors, AnswersOutsideTheLimitsAreAskedAgain) {
  // Height 101 and spacing -6 are refused with their error lines.
  const std::string console = answer(GS_INP_TITLESTYLE, "YES\n1\nBLACK\n101\n2\n1\n-6\n4\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(console.find("Enter a valid real within given range"), std::string::npos);
  const TextStyleValues t = title_style();
  // The line after a refused one answers the same question: 101 then 2 for the height, 1 for the
  // width, then -6 and 4 for the spacing.
  EXPECT_FLOAT_EQ(t.height, 2.0f);
  EXPECT_FLOAT_EQ(t.spacing, 4.0f);
}

TEST_F(StyleEditors, AnEscapeOrARefusedScaleLeavesTheStyle) {
  const TextStyleValues before = y_label_style();
  // The last line is two backslashes as typed, given at the colour question. Font 5 had been
  // accepted by then, yet the style is unchanged, so the text settings are stored together after
  // the last answer.
  answer(GS_INP_YLABELSTYLE, "YES\n2\n5\n\\\\\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  expect_text_style(y_label_style(), before, "after an escape");

  // A height of 0 passes the question but not the store; the orientation,
  // written at once, stays written.
  status = STATUS_GOOD;
  // In order: draw, orientation 2, font 5, RED, height 0, width 1, spacing 1.
  answer(GS_INP_YLABELSTYLE, "YES\n2\n5\nRED\n0\n1\n1\n");
  EXPECT_EQ(status, GS_BASE + 21);
  expect_text_style(y_label_style(), before, "after a refused height");
  EXPECT_EQ(y_orientation(), 2);
}

TEST_F(StyleEditors, FontAlwaysOffersOneAndColoursOfferTheLastChoice) {
  // All fonts are 7 before the editor runs, so a result of 1 shows that the default does not
  // follow the current setting.
  GS_MSET_FONT(7, status);
  answer(GS_INP_FONT, "\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(title_style().font, 1);
  EXPECT_EQ(x_label_style().font, 1);

  // No colour has been chosen in this test yet, and the empty answer gives BLACK.
  answer(GS_INP_ACOLOURS, "\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(title_style().colour, colour("BLACK"));
  answer(GS_INP_ACOLOURS, "RED\n");
  // This changes the colours without going through the editor. The empty answer that follows
  // brings back RED, so the default is the editor's own last choice and not the BLUE in force.
  GS_MSET_COLOURS(colour("BLUE"), status);
  answer(GS_INP_ACOLOURS, "\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(title_style().colour, colour("RED"));
  EXPECT_EQ(y_label_style().colour, colour("RED"));
}

TEST_F(StyleEditors, LineAndPageSettings) {
  struct Case {
    const char* what;
    void (*editor)(int32_t&);
    std::string lines;
    // The check runs after the editor; each one declares its own variables and reads back only
    // what its editor wrote.
    std::function<void()> check;
  };
  // Each entry holds all answers for one editor in a single string, so one missing or extra line
  // shifts every answer after it.
  const Case cases[] = {
      {"axes", GS_INP_AXESSTYLES, "2\nRED\n3\n0.02\n0.01\n4\n3\nBLUE\n0.5\n0.03\n0.015\n0\n",
       [] {
         int32_t type = 0, c = 0, n = 0, s = STATUS_GOOD;
         float w = 0, large = 0, small = 0;
         // Six answers belong to each axis, the horizontal one first. Colour is typed before
         // width, but the inquiry returns width before colour.
         GS_INQ_HAXESSTYLE(type, w, c, large, small, n, s);
         EXPECT_EQ(type, 2);
         EXPECT_EQ(c, colour("RED"));
         EXPECT_FLOAT_EQ(w, 3.0f);
         EXPECT_FLOAT_EQ(large, 0.02f);
         EXPECT_FLOAT_EQ(small, 0.01f);
         EXPECT_EQ(n, 4);
         GS_INQ_VAXESSTYLE(type, w, c, large, small, n, s);
         EXPECT_EQ(type, 3);
         EXPECT_EQ(c, colour("BLUE"));
         EXPECT_FLOAT_EQ(w, 0.5f);
         EXPECT_EQ(n, 0);
       }},
      {"grid lines", GS_INP_GRIDSTYLE, "1\nRED\n1\n2\nBLUE\n2\n3\nGREEN\n3\n4\nCYAN\n4\n",
       [] {
         // The answers come in threes of type, colour and width: horizontal coarse, vertical
         // coarse, horizontal fine, vertical fine.
         int32_t type = 0, c = 0, s = STATUS_GOOD;
         float w = 0;
         GS_INQ_HCOARSEGRID(type, w, c, s);
         EXPECT_EQ(type, 1);
         EXPECT_EQ(c, colour("RED"));
         GS_INQ_VCOARSEGRID(type, w, c, s);
         EXPECT_EQ(type, 2);
         EXPECT_FLOAT_EQ(w, 2.0f);
         GS_INQ_HFINEGRID(type, w, c, s);
         EXPECT_EQ(c, colour("GREEN"));
         GS_INQ_VFINEGRID(type, w, c, s);
         EXPECT_EQ(type, 4);
         EXPECT_EQ(c, colour("CYAN"));
         EXPECT_FLOAT_EQ(w, 4.0f);
       }},
      {"grid flags", GS_INP_GRID, "YES\nNO\nYES\nNO\n",
       [] {
         // The flags start as the reverse of the typed YES, NO, YES, NO, so a flag that was not
         // written would be noticed.
         bool f[4] = {false, true, false, true};
         int32_t s = STATUS_GOOD;
         GS_INQ_GRID(f[0], f[1], f[2], f[3], s);
         EXPECT_TRUE(f[0]);
         EXPECT_FALSE(f[1]);
         EXPECT_TRUE(f[2]);
         EXPECT_FALSE(f[3]);
       }},
      {"background", GS_INP_BACKGROUND, "YES\nYELLOW\n",
       [] {
         bool fill = false;
         int32_t c = 0, s = STATUS_GOOD;
         GS_INQ_BACKGROUND(fill, c, s);
         EXPECT_TRUE(fill);
         EXPECT_EQ(c, colour("YELLOW"));
       }},
      {"layout", GS_INP_LAYOUT, "0.1\n0.2\n-0.3\n0.4\n0.5\n",
       [] {
         float yn = 0, xn = 0, yl = 0, xl = 0, t = 0;
         int32_t s = STATUS_GOOD;
         // The inquiry returns the five values in the reverse of the typed order: 0.1, typed
         // first, comes back last in t.
         GS_INQ_GRAPHLAYOUT(yn, xn, yl, xl, t, s);
         EXPECT_FLOAT_EQ(t, 0.1f);
         EXPECT_FLOAT_EQ(xl, 0.2f);
         EXPECT_FLOAT_EQ(yl, -0.3f);
         EXPECT_FLOAT_EQ(xn, 0.4f);
         EXPECT_FLOAT_EQ(yn, 0.5f);
       }},
      // The x maximum 0.1 lies below the x minimum just entered: asked again.
      {"page position", GS_INP_GPP, "0.2\n0.3\n0.1\n0.9\n0.8\n",
       [] {
         GS_REGION r{};
         int32_t s = STATUS_GOOD;
         // Both minima are asked before the maxima. With 0.1 refused for x, 0.9 takes its place
         // and 0.8 is left for the y maximum.
         GS_INQ_GPP(r.x_min, r.y_min, r.x_max, r.y_max, s);
         EXPECT_FLOAT_EQ(r.x_min, 0.2f);
         EXPECT_FLOAT_EQ(r.y_min, 0.3f);
         EXPECT_FLOAT_EQ(r.x_max, 0.9f);
         EXPECT_FLOAT_EQ(r.y_max, 0.8f);
       }},
      {"enumeration", GS_INP_ENUMERATIONSTYLE, "YES\n2\nRED\n1.5\n8\n3\nNO\nYES\nNO\n",
       [] {
         bool draw = false, shorten = true, constant = false;
         int32_t font = 0, c = 0, field = 0, fraction = 0, s = STATUS_GOOD;
         float h = 0, w = 0, sp = 0;
         // After RED the answers are height 1.5, field 8, fraction 3, NO to shorten and YES to
         // constant. Width and spacing have no answer among the lines and are not checked.
         GS_INQ_XAXISENUM(draw, font, c, h, w, sp, field, fraction, shorten, constant, s);
         EXPECT_TRUE(draw);
         EXPECT_EQ(font, 2);
         EXPECT_EQ(c, colour("RED"));
         EXPECT_FLOAT_EQ(h, 1.5f);
         EXPECT_EQ(field, 8);
         EXPECT_EQ(fraction, 3);
         EXPECT_FALSE(shorten);
         EXPECT_TRUE(constant);
         // The y axis takes just the final NO, which switches its numbers off without further
         // questions.
         GS_INQ_YAXISENUM(draw, font, c, h, w, sp, field, fraction, shorten, constant, s);
         EXPECT_FALSE(draw);
       }},
  };
  for (const Case& c : cases) {
    // One failed case would otherwise leave its status for the next editor.
    status = STATUS_GOOD;
    answer(c.editor, c.lines);
    ASSERT_EQ(status, STATUS_GOOD) << c.what;
    c.check();
  }
}

TEST_F(StyleEditors, ArrowAndLabelNumbersComeRoundAfterForty) {
  gs_editor_memory().next_arrow = 40;
  // The empty first line accepts the offered number, 40. Then come type 2, RED, width 2, head 1,
  // head length 3, head width 4 and the fill colour.
  answer(GS_INP_ARROWSTYLES, "\n2\nRED\n2\n1\n3\n4\nGREEN\n");
  ASSERT_EQ(status, STATUS_GOOD);
  int32_t type = 0, line_colour = 0, head = 0, fill = 0;
  float width = 0, length = 0, head_width = 0;
  GS_INQ_ARROWSTYLE(40, type, width, line_colour, head, length, head_width, fill, status);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(line_colour, colour("RED"));
  EXPECT_EQ(head, 1);
  EXPECT_FLOAT_EQ(head_width, 4.0f);
  EXPECT_EQ(fill, colour("GREEN"));
  // After number 40 the next one offered is 1, not 41.
  EXPECT_EQ(gs_editor_memory().next_arrow, 1);

  // The label angle is asked in degrees and kept in radians.
  gs_editor_memory().next_label = 40;
  answer(GS_INP_ALABELSTYLES, "\n3\nBLUE\n2\n1\n0\n90\n");
  ASSERT_EQ(status, STATUS_GOOD);
  int32_t font = 0, c = 0;
  float h = 0, w = 0, sp = 0, angle = 0;
  GS_INQ_ALABELSTYLE(40, font, c, h, w, sp, angle, status);
  // The lines after the accepted number are font 3, BLUE, height 2, width 1, spacing 0 and angle
  // 90, which is stored as 90 * pi / 180 = 1.5707963.
  EXPECT_EQ(font, 3);
  EXPECT_EQ(c, colour("BLUE"));
  EXPECT_NEAR(angle, 1.5707963f, 1e-6f);
  EXPECT_EQ(gs_editor_memory().next_label, 1);
  const std::string console = answer(GS_INP_ALABELSTYLES, "\n\n\n\n\n\n\n");
  // The number in square brackets is the default on offer; accepting it moves the memory on to 2.
  EXPECT_NE(console.find("NUMBER OF ANNOTATION LABEL (Range: 1 to 40) [1]"), std::string::npos) << console;
  EXPECT_EQ(gs_editor_memory().next_label, 2);
}

TEST_F(StyleEditors, ManualTicksAreProposedOverTheLastGraph) {
  // The arguments run x minimum, y minimum, x maximum, y maximum, so the graph covers 0 to 7 in x
  // and -1 to 1 in y.
  GS_SET_DDDR(0.0f, -1.0f, 7.0f, 1.0f, status);
  // NO refuses automatic x ticks, three empty lines accept the proposed values, and YES leaves the
  // y ticks automatic.
  const std::string console = answer(GS_INP_LTICKS, "NO\n\n\n\nYES\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(console.find("X-AXES NUMBER OF LARGE TICK MARKS"), std::string::npos);
  bool automatic = true;
  float start = -1, interval = -1;
  int32_t number = -1;
  GS_INQ_XLTICKS(automatic, start, interval, number, status);
  EXPECT_FALSE(automatic);
  EXPECT_FLOAT_EQ(start, 0.0f);
  EXPECT_FLOAT_EQ(interval, 1.0f);
  // Ticks at 0, 1 and so on up to 7 make 8, as both ends are counted.
  EXPECT_EQ(number, 8);
  GS_INQ_YLTICKS(automatic, start, interval, number, status);
  EXPECT_TRUE(automatic);

  // An empty region has no proposal when ticks are chosen by hand.
  GS_SET_DDDR(2.0f, 0.0f, 2.0f, 1.0f, status);
  answer(GS_INP_LTICKS, "NO\n");
  // Here x runs from 2 to 2, so there is no width to divide and the editor reports an error.
  EXPECT_EQ(status, GS_BASE + 13);
}

TEST_F(StyleEditors, AnnotationLabelsAndTheirArrows) {
  // No labels yet: none is defined, and arrow 1 is still asked for.
  std::string console = answer(GS_INP_ALABELS, "0\nNO\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(console.find("OUTPUT ARROW"), std::string::npos);
  EXPECT_EQ(console.find("ANNOTATION LABEL TEXT"), std::string::npos);

  // The two empty lines accept the number of labels and the label to edit. YES puts the label in
  // data coordinates at (2.5, 3.5); after the text, YES asks for an arrow and NO takes it out of
  // data coordinates, with head (0.1, 0.2) and tail (0.3, 0.4).
  answer(GS_INP_ALABELS, "\n\nYES\n2.5\n3.5\nPeak at 2.5\nYES\nNO\n0.1\n0.2\n0.3\n0.4\n");
  ASSERT_EQ(status, STATUS_GOOD);
  bool data = false;
  float x = 0, y = 0;
  std::string text;
  int32_t count = 0;
  GS_INQ_ALABEL(1, data, x, y, text, count, status);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(data);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 3.5f);
  EXPECT_EQ(text, "Peak at 2.5");
  float hx = 0, hy = 0, tx = 0, ty = 0;
  int32_t arrows = 0;
  GS_INQ_ARROW(1, data, hx, hy, tx, ty, arrows, status);
  EXPECT_FALSE(data);
  EXPECT_FLOAT_EQ(hx, 0.1f);
  EXPECT_FLOAT_EQ(ty, 0.4f);
  EXPECT_EQ(arrows, 1);

  // Label 1 again: its arrow is offered as output, and "NO" removes it.
  console = answer(GS_INP_ALABELS, "1\n1\n\n\n\n\nNO\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(console.find("OUTPUT ARROW [YES]"), std::string::npos) << console;
  GS_INQ_ARROW(1, data, hx, hy, tx, ty, arrows, status);
  // A removed arrow reads back with head and tail at 0, where they were 0.1 and 0.3 before.
  EXPECT_FLOAT_EQ(hx, 0.0f);
  EXPECT_FLOAT_EQ(tx, 0.0f);
}

TEST_F(StyleEditors, ColourTableStyleAndLevels) {
  int32_t first = 0, last = 0;
  // The size of the image range depends on the window, so the upper limit expected in the prompt
  // is worked out from it and not written as a number.
  PG_INQ_IMAGERANGE(first, last, status);
  // The table is chosen by name, and taking the name from the table list keeps the typed answer in
  // step with number 3.
  const std::string name(gs_master_table(3).name);
  const std::string console = answer(GS_INP_LUT, name + "\n5\n");
  ASSERT_EQ(status, STATUS_GOOD);
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  EXPECT_EQ(style.table, 3);
  EXPECT_EQ(style.levels, 5);
  EXPECT_NE(console.find("NUMBER OF LEVELS (Range: 1 to " + std::to_string(last - first + 1) + ")"),
            std::string::npos)
      << console;

  // One level fills the image range with the first master colour.
  answer(GS_INP_LUT, "\n1\n");
  ASSERT_EQ(status, STATUS_GOOD);
  GS_INQLUTSTYLE(style, status);
  // The empty first answer kept table 3, the choice of the previous call; only the number of
  // levels changed.
  EXPECT_EQ(style.table, 3);
  EXPECT_EQ(style.levels, 1);
}

}  // namespace
}  // namespace talvo::test::style_editors_test
