// The page of a parameter-entry form through the recording window driver:
// the areas and rows for every number of variables a form allows, the boxes
// a click finds, the splitting of long texts into prompt lines and the
// argument checks.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/text/strings.h"
#include "graphics/system/widgets/form_layout.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/window_format.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::form_layout_test {
namespace {

using FormLayout = GsDrawingTest;

// These labels must come after the variables' labels: a form of n variables is drawn and clicked
// with n + 5 labels, and its boxes n + 1 to n + 5 belong to these five in this order.
const std::vector<std::string> BUTTONS{"O.K.", "CANCEL", "?", "HELP", "INFO"};
const std::vector<std::string> TITLE{"INTEGRATION PARAMETERS"};

// The arguments of a form of n variables labelled "V1", "V2", ... with the
// five buttons after them.
struct FormArguments {
  // n must not be negative, since it becomes the size of the vectors. To try a negative count,
  // build the form with 0 and set num afterwards, as FormArgumentErrors does.
  explicit FormArguments(int32_t n)
      : num(n), types(static_cast<std::size_t>(n), 1), values(static_cast<std::size_t>(n), "12"),
        descriptions(static_cast<std::size_t>(n), "Number of bins") {
    for (int32_t i = 1; i <= n; ++i) labels.push_back("V" + std::to_string(i));
    labels.insert(labels.end(), BUTTONS.begin(), BUTTONS.end());
  }
  // A negative max_items stands for "just enough", num + 5, worked out from num at the time of the
  // call. A negative limit therefore can't be passed on to GS_DRAW_FORM from here.
  void draw(int32_t& status, int32_t max_items = -1, int32_t max_title = 1) {
    GS_DRAW_FORM(3, max_title, 1, TITLE, max_items < 0 ? num + 5 : max_items, num, labels, types, values,
                 descriptions, {}, {}, {}, {}, {}, {}, {}, {}, {}, status);
  }
  int32_t num;
  std::vector<std::string> labels;
  std::vector<int32_t> types;
  std::vector<std::string> values;
  std::vector<std::string> descriptions;
};

// Counts from 1 like the form's variables, so box(1) is boxes[0]. It reads the store at each call
// and so gives the boxes of the latest drawing.
GS_REGION box(int k) { return gs_store().menu_boxes.boxes[static_cast<std::size_t>(k - 1)]; }

// The centre of the box is pressed, well away from its edges, so that rounding to a pixel can't
// move the click out of it.
FakeEvent press_in(const GS_REGION& b) { return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f); }

// The edges come from float arithmetic on fractions of the region, so they are compared within
// 1e-5 and not for equality.
void expect_region(const GS_REGION& got, const GS_REGION& want) {
  EXPECT_NEAR(got.x_min, want.x_min, 1e-5f);
  EXPECT_NEAR(got.y_min, want.y_min, 1e-5f);
  EXPECT_NEAR(got.x_max, want.x_max, 1e-5f);
  EXPECT_NEAR(got.y_max, want.y_max, 1e-5f);
}

TEST(FormAreas, AreasOfTheFormRegion) {
  // A region 1.5 wide and 3 high from (1, 2): DX 0.01, DY 0.02.
  const GS_FORM_LAYOUT l = gs_form_layout(GS_REGION{1.0f, 2.0f, 2.5f, 5.0f}, 4);
  // DX and DY are 1/150 of the region's width and height: 1.5 / 150 = 0.01 and 3 / 150 = 0.02. The
  // title starts at 85% of the height, 2 + 0.85 * 3 = 4.55, and ends one DY below the top, 5 -
  // 0.02 = 4.98.
  expect_region(l.title, GS_REGION{1.01f, 4.55f, 2.49f, 4.98f});
  expect_region(l.buttons, GS_REGION{1.01f, 4.4f, 2.49f, 4.53f});
  // The columns part at half and three quarters of the width: 1 + 0.75 = 1.75 and 1 + 1.125 =
  // 2.125. One DX is left free before the first and after the second, which gives 1.74 and 2.135.
  expect_region(l.descriptions, GS_REGION{1.01f, 2.47f, 1.74f, 4.23f});
  expect_region(l.values, GS_REGION{1.75f, 2.47f, 2.125f, 4.23f});
  expect_region(l.change, GS_REGION{2.135f, 2.47f, 2.49f, 4.23f});
  expect_region(l.headings[0], GS_REGION{1.01f, 4.25f, 1.74f, 4.38f});
  expect_region(l.headings[1], GS_REGION{1.75f, 4.25f, 2.125f, 4.38f});
  expect_region(l.headings[2], GS_REGION{2.135f, 4.25f, 2.49f, 4.38f});
  // The prompt takes the lowest 15% of the height, up to 2 + 0.15 * 3 = 2.45. The columns start
  // one DY above it, at 2.47.
  expect_region(l.prompt, GS_REGION{1.01f, 2.02f, 2.49f, 2.45f});
  // Four rows of 0.44; each box inset a third of DY.
  expect_region(gs_form_row(l, l.values, 1), GS_REGION{1.75f, 3.79f + 0.02f / 3, 2.125f, 4.23f - 0.02f / 3});
  // Rows count from the top: the columns are 4.23 - 2.47 = 1.76 high, so row 1 ends at 4.23 and
  // row 4 covers 2.47 to 2.91 before the inset.
  expect_region(gs_form_row(l, l.change, 4), GS_REGION{2.135f, 2.47f + 0.02f / 3, 2.49f, 2.91f - 0.02f / 3});
}

TEST_F(FormLayout, EveryNumberOfVariablesGetsItsRowsAndButtons) {
  for (int32_t n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    FormArguments form(n);
    form.draw(status);
    ASSERT_EQ(status, STATUS_GOOD);
    // A reference into the store, so it must be used before the next drawing replaces the layout.
    const GS_FORM_LAYOUT& l = gs_store().form_layout;
    // The whole portrait page is the message region.
    GS_REGION page{};
    GS_INQ_MESSAGE(page.x_min, page.y_min, page.x_max, page.y_max, status);
    // The tolerance is wider here because a window has whole pixels: 500 / 707 is 0.70721, not
    // 0.7071.
    EXPECT_NEAR(page.x_max, 0.7071f, 2e-4f);
    expect_region(l.prompt, GS_REGION{page.x_max / 150, 1.0f / 150, page.x_max * 149 / 150, 0.15f});
    GS_REGION gui{};
    GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
    // Drawing a form also makes its prompt area the GUI region.
    expect_region(gui, l.prompt);
    EXPECT_EQ(gs_store().menu_boxes.count, n + 5);
    expect_region(gs_store().menu_boxes.region, GS_REGION{0.0f, 0.0f, 1.0f, 1.0f});
    // Box i is the button of variable i, inside its row of the change column.
    for (int32_t i = 1; i <= n; ++i) {
      const GS_REGION row = gs_form_row(l, l.change, i);
      const GS_REGION b = box(i);
      // In height a button may pass its row's box, which is already inset by a third of dy, by up
      // to one dy. In width it has to stay inside the column.
      EXPECT_GE(b.y_min, row.y_min - l.dy) << i;
      EXPECT_LE(b.y_max, row.y_max + l.dy) << i;
      EXPECT_GE(b.x_min, l.change.x_min) << i;
      EXPECT_LE(b.x_max, l.change.x_max) << i;
    }
    // The form buttons follow in one row from left to right.
    for (int32_t k = 1; k <= 5; ++k) {
      const GS_REGION b = box(n + k);
      EXPECT_GE(b.y_min, l.buttons.y_min) << k;
      EXPECT_LE(b.y_max, l.buttons.y_max) << k;
      // The first form button has no left neighbour: the box before it is the last variable's, in
      // another area of the page.
      if (k > 1) {
        EXPECT_GT(b.x_min, box(n + k - 1).x_max) << k;
      }
    }
    // Clicks find the first and the last variable and every button.
    std::vector<int32_t> chosen{1, n, n + 1, n + 2, n + 3, n + 4, n + 5};
    for (int32_t k : chosen) {
      // Assigning the list drops any event left from the click before, so each choice can only
      // come from its own press.
      fake_x11().events = {press_in(box(k))};
      int32_t type = 0;
      std::string command;
      float x = 0.0f;
      float y = 0.0f;
      // Type 1 is the answer to a click on a box, and the command is then that box's label,
      // perhaps with trailing blanks.
      GS_INP_MENUCHOICE(n + 5, n + 5, form.labels, 2, type, command, x, y, status);
      EXPECT_EQ(type, 1) << k;
      EXPECT_EQ(trim_end(command), form.labels[static_cast<std::size_t>(k - 1)]) << k;
    }
    EXPECT_EQ(status, STATUS_GOOD);
  }
}

TEST_F(FormLayout, DrawsTheFormOnBlueWithItsTextsAndPrompt) {
  FormArguments form(2);
  form.descriptions[1] = "Radial distance of the first output bin";  // 39 characters
  form.values[1] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  form.draw(status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto fills = primitives_of("FA");
  ASSERT_FALSE(fills.empty());
  // The first fill has to be the form's background, since whatever is filled later lies on top of
  // it.
  EXPECT_EQ(fills[0].attributes.fill_colour, 105);
  std::vector<std::string> texts;
  for (const FakePrimitive& p : primitives_of("TEXT")) texts.push_back(p.text);
  for (const char* want : {"INTEGRATION PARAMETERS", "DESCRIPTIONS", "VALUES", "CHANGE", "O.K.", "INFO",
                           "Number of bins", "Radial distance of the", "first output bin", "V1", "V2",
                           "Click on variable to change, or 'O.K.'"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
  }
  // The value is one line, never split (the recording driver's characters
  // are too wide for it whole: it keeps its end).
  const auto value = std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.ends_with("XYZ"); });
  ASSERT_NE(value, texts.end());
  EXPECT_TRUE(value->starts_with("...")) << *value;
  // These 15 letters are the first line that splitting the value at 15 characters would give, so
  // finding them would mean it was split like a description.
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "ABCDEFGHIJKLMNO"), texts.end());
}

TEST_F(FormLayout, LongDescriptionsWrapOnlyOnANarrowPage) {
  FormArguments form(1);
  form.descriptions[0] = "Number of output bins max";  // 25 characters
  form.draw(status);
  std::vector<std::string> texts;
  for (const FakePrimitive& p : primitives_of("TEXT")) texts.push_back(p.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Number of output bins"), texts.end());

  // A landscape page of 1 by 0.7071 shows the description on one line.
  fake_x11().events = {resize_to(707, 500)};
  int32_t type = 0;
  std::string command;
  float x = 0.0f;
  float y = 0.0f;
  // The only event waiting is the resize, which ends the choice with type 2 instead of a label.
  // The count is 6: one variable and five buttons.
  GS_INP_MENUCHOICE(6, 6, form.labels, 10, type, command, x, y, status);
  ASSERT_EQ(type, 2);
  int32_t format = 0;
  float width = 0.0f;
  float height = 0.0f;
  GS_INQ_WINDOWFORMAT(format, width, height, status);
  // Makes sure the page really became landscape (1 / 0.7071 is about 1.41); otherwise the second
  // drawing would prove nothing.
  ASSERT_GT(width, 1.2f * height);
  // The recorder keeps what was drawn before, so it is emptied to leave only the texts of the
  // second drawing.
  fake_x11().primitives.clear();
  form.draw(status);
  ASSERT_EQ(status, STATUS_GOOD);
  texts.clear();
  for (const FakePrimitive& p : primitives_of("TEXT")) texts.push_back(p.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Number of output bins max"), texts.end());
}

TEST_F(FormLayout, FormArgumentErrors) {
  struct Case {
    int32_t num, max_items, max_title, status;
  };
  // The first two cases have a limit of zero, for the items and for the title lines. The last two
  // have a number of variables that is negative or above the limit, 8 against 7.
  for (const Case& c : {Case{2, 0, 1, 140001}, Case{2, 7, 0, 140001}, Case{-1, 7, 1, 140005},
                        Case{8, 7, 1, 140005}}) {
    SCOPED_TRACE(c.status);
    FormArguments form(std::max(0, c.num));
    // The arrays were made for 0 variables where the count is negative; only the number handed
    // over is wrong.
    form.num = c.num;
    int32_t s = STATUS_GOOD;
    ConsoleCapture quiet;
    form.draw(s, c.max_items, c.max_title);
    EXPECT_EQ(s, c.status);
  }
  // Labels without the five buttons.
  FormArguments form(3);
  // Three variables need 3 + 5 = 8 labels, and 5 are left.
  form.labels.resize(5);
  ConsoleCapture quiet;
  form.draw(status);
  EXPECT_EQ(status, 140005);
  // The arguments are checked before anything is drawn, so none of the refused calls above leaves
  // a primitive either.
  EXPECT_TRUE(fake_x11().primitives.empty());
}

TEST(PromptSplitting, TextsSplitIntoLines) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    int32_t chars, mode;
    std::string text;
    Lines lines;
  };
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Mode 0 cuts every so many characters and lets the fifth line take the rest. Mode 1 cuts at the
  // last blank that fits and drops it: of 24 characters "Number of output bins ma" the blank after
  // "bins" is the cut. A blank too near the start is ignored, and the fourth line takes the rest.
  // Mode 2 splits directory and name apart, so a name starts on a new line, and the name's fourth
  // line takes its rest: "xyz0123" has 7 characters where 5 were asked for.
  const std::vector<Case> cases = {
      {"fixed, fits", 10, 0, "SHORT     ", {"SHORT     "}},
      {"fixed, three lines, the last to the end", 10, 0, alphabet + "  ", {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ  "}},
      {"fixed, beyond four lines", 5, 0, alphabet, {"ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVWXYZ"}},
      {"words, no blank", 15, 1, alphabet, {"ABCDEFGHIJKLMNO", "PQRSTUVWXYZ"}},
      {"words, at the last blank", 24, 1, "Number of output bins max", {"Number of output bins", "max"}},
      {"words, a blank before the fifth character is no cut", 6, 1, "AB CDEFGHIJ", {"AB CDE", "FGHIJ"}},
      {"words, the fourth line takes the rest", 4, 1, "AAAABBBBCCCCDDDDEEEE",
       {"AAAA", "BBBB", "CCCC", "DDDDEEEE"}},
      {"file, directory and name", 15, 2, "/data/runs/image_0001.img",
       {"/data/runs/", "image_0001.img"}},
      {"file, no directory", 15, 2, "image_0001.img", {"image_0001.img"}},
      {"file, only a directory", 15, 2, "/data/runs/", {"/data/runs/"}},
      {"file, long parts", 5, 2, "/abcdefgh/ijklmnopqrstuvwxyz0123",
       {"/abcd", "efgh/", "ijklm", "nopqr", "stuvw", "xyz0123"}},
      {"file, blank", 15, 2, "    ", {}},
      {"unknown mode", 15, 3, "TEXT", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(gs_split_prompt(c.chars, c.mode, c.text), c.lines);
  }
  // A line is at most 80 characters.
  EXPECT_EQ(gs_split_prompt(80, 0, std::string(100, 'A')).front().size(), 80u);
}

TEST_F(FormLayout, AValueLineIsShortenedFromItsStart) {
  // Ten characters fit.
  const auto measure = [](std::string_view t) { return 0.01f * static_cast<float>(t.size()); };
  struct Case {
    std::string what, text, line;
    // The number of leading characters that must stay in front of the dots; with 0 the text is
    // shortened from its very start.
    std::size_t kept = 0;
  };
  // The dots count towards the width: 11 letters become "..." and the last 7. With 5 kept, 5 + 3
  // leaves room for 2 more, "n/". With 9 kept, the mark alone passes ten, yet one last character
  // is still shown, so the line is 13 long. A kept count beyond the text returns it whole, even
  // though it is too wide.
  const std::vector<Case> cases = {
      {"fits", "short", "short"},
      {"fits exactly, trailing blanks left out", "abcdefghij   ", "abcdefghij"},
      {"one too many", "abcdefghijk", "...efghijk"},
      {"a file name keeps its end", "/data/run/dark_current.bin", "...ent.bin"},
      {"blank", "   ", ""},
      {"a kept start stays in front", "DIR: /data/run/", "DIR: ...n/", 5},
      {"too long a kept start: the mark and the last character", "DIR: /data/run/", "DIR: /dat.../", 9},
      {"all of it kept", "DIR: /data/run/", "DIR: /data/run/", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(gs_value_line(c.text, 0.1f, measure, c.kept), c.line);
  }
}

// A form's values are drawn on one line each in their rows, never split: a
// file name too wide at the height of its row is drawn whole in a smaller
// height; one too wide even at the form's smallest is shortened from its
// start, its end kept.
TEST_F(FormLayout, ValuesStayWholeOnOneLine) {
  // Makes a text's width 0.6 times its height for each character. width_of below must use the same
  // factor.
  fake_x11().text_width_per_height = 0.6f;
  // The value column is about 0.25 * 0.7071 = 0.177 wide. The 16 characters of "dark_current.bin"
  // fit up to a height of about 0.018, but these 72 only up to about 0.004.
  const std::string long_name = "/data/experiments/2026/beamtime_december/detector_frames/frame_00001.cbf";
  FormArguments form(3);
  form.types = {7, 7, 1};
  form.values = {"dark_current.bin", long_name, "12"};
  form.draw(status);
  ASSERT_EQ(status, STATUS_GOOD);
  const GS_FORM_LAYOUT& l = gs_store().form_layout;
  // Finds texts by their starting point only, strictly inside the row's box. A split value would
  // give two of them, and width_of has to check the far end.
  const auto texts_in = [&](int32_t i) {
    const GS_REGION row = gs_form_row(l, l.values, i);
    std::vector<FakePrimitive> found;
    for (const FakePrimitive& t : primitives_of("TEXT")) {
      if (t.page_x[0] > row.x_min && t.page_x[0] < row.x_max && t.page_y[0] > row.y_min && t.page_y[0] < row.y_max)
        found.push_back(t);
    }
    return found;
  };
  const auto width_of = [](const FakePrimitive& t) {
    return 0.6f * t.attributes.text_height * static_cast<float>(t.text.size());
  };
  const GS_REGION row = gs_form_row(l, l.values, 1);
  const float room = row.x_max - row.x_min;

  const std::vector<FakePrimitive> dark = texts_in(1);
  ASSERT_EQ(dark.size(), 1u);
  EXPECT_EQ(dark[0].text, "dark_current.bin");
  EXPECT_LE(width_of(dark[0]), room);
  const std::vector<FakePrimitive> shortened = texts_in(2);
  ASSERT_EQ(shortened.size(), 1u);
  EXPECT_TRUE(shortened[0].text.starts_with("...")) << shortened[0].text;
  // Behind the three dots there must be an unbroken end of the name, with nothing left out in
  // between.
  EXPECT_TRUE(long_name.ends_with(shortened[0].text.substr(3))) << shortened[0].text;
  EXPECT_TRUE(shortened[0].text.ends_with("frame_00001.cbf")) << shortened[0].text;
  EXPECT_LE(width_of(shortened[0]), room);
  // Shortened at the smallest height, which is not above the whole name's.
  EXPECT_LE(shortened[0].attributes.text_height, dark[0].attributes.text_height);
  const std::vector<FakePrimitive> number = texts_in(3);
  ASSERT_EQ(number.size(), 1u);
  EXPECT_EQ(number[0].text, "12");
}

TEST_F(FormLayout, SplitPromptChecksAndDrawsItsLines) {
  const GS_REGION good{0.1f, 0.1f, 0.4f, 0.2f};
  struct Case {
    int32_t lines, chars;
    GS_REGION region;
    int32_t status;
  };
  // Each case has a single wrong argument, so its status can't come from another check: too few or
  // too many lines, too many or too few characters, a region without width, a region without
  // height.
  for (const Case& c : {Case{0, 15, good, 140017}, Case{6, 15, good, 140017}, Case{4, 81, good, 140017},
                        Case{4, 0, good, 140017}, Case{4, 15, GS_REGION{0.4f, 0.1f, 0.4f, 0.2f}, 140013},
                        Case{4, 15, GS_REGION{0.1f, 0.2f, 0.4f, 0.2f}, 140014}}) {
    SCOPED_TRACE(c.status);
    int32_t s = STATUS_GOOD;
    ConsoleCapture quiet;
    GS_SPROMPT(false, c.lines, c.chars, 1, "TEXT", c.region, s);
    EXPECT_EQ(s, c.status);
  }
  // Has to stand before the good call below, which does draw.
  EXPECT_TRUE(primitives_of("TEXT").empty());
  GS_SPROMPT(false, 4, 15, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", good, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto texts = primitives_of("TEXT");
  // 26 letters at 15 to a line give 15 and 11, so only two of the four lines allowed are used.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(texts[1].text, "PQRSTUVWXYZ");

  // With the graphics closed nothing is checked or drawn.
  GS_CLOSE_GRAPHICS(status);
  // Lines, characters and region would each be refused with the graphics open. A good status shows
  // that the closed state is looked at before the arguments.
  GS_SPROMPT(false, 0, 81, 1, "TEXT", GS_REGION{0.4f, 0.1f, 0.4f, 0.2f}, status);
  EXPECT_EQ(status, STATUS_GOOD);
}

}  // namespace
}  // namespace talvo::test::form_layout_test
