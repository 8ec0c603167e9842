// Parameter-entry forms through the recording window driver: the argument
// checks, clicks on variables opening the editor of each type, limits,
// "CANCEL" in the form and in an editor, the value texts, the button pages,
// choice variables, a window that fails, printing, and the typed path under
// an input macro and without a window, recorded into a macro.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/text_units.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/attributes/colour_names.h"
#include "graphics/system/widgets/form_layout.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/type_choosers.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test::forms_test {
namespace {

// The tests look for these two texts as literals in what is drawn and printed, and count how often
// they appear, so a change here has to be made in those expectations too. GS_FORM_D is told that
// each holds one line.
const std::vector<std::string> TITLE{"TEST FORM"};
const std::vector<std::string> INFO{"Form help: change what you need"};

// A form's arguments in double precision, for GS_FORM_D.
struct DoubleForm {
  // The names in the initialisers mean the parameter, not the member of the same name. Widening
  // float to double is exact, so both forms start from equal limits and values.
  explicit DoubleForm(const GS_FORM_ITEMS& items)
      : items(items),
        lower(items.real_lower.begin(), items.real_lower.end()),
        upper(items.real_upper.begin(), items.real_upper.end()),
        values(items.real_values.begin(), items.real_values.end()) {}
  void run(int32_t& result, int32_t& status) {
    // The real limits and values come from the double arrays, the other arguments from the copied
    // items. After a run the real results are therefore in values, while items.real_values still
    // holds the starting numbers.
    GS_FORM_D(1, 1, TITLE, 1, 1, INFO, items.max_items, items.num_items, items.labels, items.types,
              items.descriptions, items.prompts, items.ranges, items.int_lower, items.int_upper, lower, upper,
              items.int_values, items.log_values, values, items.strings, result, status);
  }
  GS_FORM_ITEMS items;
  std::vector<double> lower;
  std::vector<double> upper;
  std::vector<double> values;
};

// Fixture for driving a form by clicks. A test calls layout_of first, which fills boxes_ and
// strip_; the click helpers turn those into window positions, the test queues them as events, and
// GS_FORM then takes them in order. Clicks built before layout_of would use zeroed regions. Tests
// that type their answers need no layout.
class Forms : public GsDrawingTest {
 protected:
  // Draws the form of the items as the form will, notes where its boxes
  // and prompt strip are, and puts the store back.
  void layout_of(const GS_FORM_ITEMS& items) {
    // Drawing the form changes the store, which is global, so a full copy is taken first. Without
    // it the form under test would start from the region and boxes left by this trial drawing.
    const GS_ATTRIBUTE_STORE kept = gs_store();
    // The labels are cut to the variables in use and the five buttons follow directly, so with n
    // variables "O.K." is box n + 1 and "INFO" box n + 5.
    std::vector<std::string> labels = items.labels;
    labels.resize(static_cast<std::size_t>(items.num_items));
    for (const char* b : {"O.K.", "CANCEL", "?", "HELP", "INFO"}) labels.push_back(b);
    // The value column gets the placeholder "1" in each row, because the trial drawing serves to
    // find positions and its texts are thrown away.
    std::vector<std::string> values(static_cast<std::size_t>(items.num_items), "1");
    int32_t s = STATUS_GOOD;
    GS_DRAW_FORM(std::max(1, gs_longest_text(items.num_items, labels)), 1, 1, TITLE, items.max_items,
                 items.num_items, labels, items.types, values, items.descriptions, {}, {}, {}, {}, {}, {}, {}, {},
                 {}, s);
    ASSERT_EQ(s, STATUS_GOOD);
    // Both results must be read before the store is put back, since the assignment below replaces
    // the boxes and the interface region with the earlier ones.
    boxes_ = gs_store().menu_boxes.boxes;
    GS_INQ_GUIREGION(strip_.x_min, strip_.y_min, strip_.x_max, strip_.y_max, s);
    gs_store() = kept;
    // The trial drawing is dropped from the record, otherwise its title and labels would be
    // counted by drawn and times_drawn.
    fake_x11().primitives.clear();
  }
  // A click on box k of the form (variables 1..n, then the five buttons).
  FakeEvent box(int k) const {
    // k counts from 1 and the array from 0. The click lands in the middle of the box, so a box
    // from 0.2 to 0.4 in x is clicked at 0.3.
    const GS_REGION& b = boxes_[static_cast<std::size_t>(k - 1)];
    return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
  }
  // b is 1 for "O.K.", 2 for "CANCEL", 3 for "?", 4 for "HELP" and 5 for "INFO". With the five
  // variables of mixed_items, button(items, 2) is box 7.
  FakeEvent button(const GS_FORM_ITEMS& items, int b) const { return box(items.num_items + b); }
  // "CANCEL" of the text box over the prompt strip.
  FakeEvent text_box_cancel() const {
    // The point is a fraction of the strip: 92.5 % across and one sixth of the height below the
    // top. For a strip 1.0 wide and 0.6 high with its corner at the origin that is (0.925, 0.5).
    return press_at(strip_.x_min + 0.925f * (strip_.x_max - strip_.x_min),
                    strip_.y_max - (strip_.y_max - strip_.y_min) / 6.0f);
  }
  // Item k (1-based) of the scan-type chooser over the prompt strip.
  FakeEvent scan_item(int k) const {
    const GS_ATTRIBUTE_STORE kept = gs_store();
    int32_t s = STATUS_GOOD;
    GS_SET_MENULAYOUT(1, 2, 30, 12, s);
    GS_MENU(1, 1, std::vector<std::string>{"TITLE"}, 6, 6, std::vector<std::string>(6, "ITEM"), strip_, s);
    const GS_REGION b = gs_store().menu_boxes.boxes[static_cast<std::size_t>(k - 1)];
    gs_store() = kept;
    fake_x11().primitives.clear();
    return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
  }
  // YES (3) or NO (4) of the yes/no question over the prompt strip.
  FakeEvent yes_no(int k) const {
    const float w = strip_.x_max - strip_.x_min;
    const float h = strip_.y_max - strip_.y_min;
    return press_at(strip_.x_min + ((k - 1) % 2 + 0.5f) * w / 2.0f, strip_.y_max - ((k - 1) / 2 + 1.5f) * h / 3.0f);
  }
  // Compares whole texts, not parts of them, after removing the blanks around the drawn one. It
  // searches the full drawing record, so a text that has since been painted over still counts.
  static bool drawn(const std::string& text) {
    for (const std::string& t : texts_written()) {
      const std::size_t first = t.find_first_not_of(' ');
      if (first != std::string::npos && trim_blanks(t.substr(first)) == text) return true;
    }
    return false;
  }
  // Unlike drawn, this compares without trimming, so a text padded with blanks is not counted.
  static int times_drawn(const std::string& text) {
    const std::vector<std::string> t = texts_written();
    return static_cast<int>(std::count(t.begin(), t.end(), text));
  }
  // An empty name skips that macro. The console capture lasts until the function returns and keeps
  // messages from opening the files out of the test output.
  void open_macros(const std::string& in_name, const std::string& record_name) {
    std::string in = in_name;
    std::string rec = record_name;
    ConsoleCapture quiet;
    if (!in.empty()) IO_OPEN_INMACRO(false, in, status);
    if (!rec.empty()) IO_OPEN_OUTMACRO(true, false, rec, status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
  // The unit is closed before the file is read, so that the comparison sees the finished
  // recording. Clearing the flag ends the recording state for whatever input follows.
  std::string close_recording(const std::string& name) {
    unit_close(RECORD_MACRO_UNIT);
    io_state().RECORDING = false;
    return read_file(name);
  }

  std::array<GS_REGION, GS_MAX_MENU_BOXES> boxes_{};
  GS_REGION strip_{};
};

// Integer, logical, real, text and scan-type variables.
GS_FORM_ITEMS mixed_items() {
  // A variable has the same index in each of the parallel arrays, whatever its type: BINS is
  // int_values[0], Conserve log_values[1], FACTOR real_values[2], NAME strings[3] and SCAN TYPE
  // int_values[4].
  GS_FORM_ITEMS items(10);
  items.add_integer("BINS", "NUMBER OF BINS", "Enter number of bins", true, 2, 100, 10);
  items.add_logical("Conserve", "CONSERVE INTENSITY", "Conserve intensity?", false);
  items.add_real("FACTOR", "POLARISATION FACTOR", "Enter factor", true, -1.0f, 1.0f, 0.5f);
  items.add_text(GS_FORM_TEXT, "NAME", "NAME OF THE RUN", "Enter name", "first");
  items.add_code(GS_FORM_SCAN_TYPE, "SCAN TYPE", "TYPE OF SCAN", "Select scan type", GS_SCAN_Q);
  return items;
}

TEST_F(Forms, CountsAndArraySizesAreCheckedBeforeAnythingIsShown) {
  struct Case {
    int32_t num;
    int32_t max;
    int32_t status;
  };
  // A form needs five places beyond its variables for the buttons and takes at most 20 variables.
  // 20 in 24 is one place short; 21 in 26 has the room, so the count itself is refused; 0 and -1
  // fail as counts below one.
  for (const Case& c : {Case{20, 24, 140005}, Case{21, 26, 140009}, Case{0, 5, 140017}, Case{-1, 5, 140017}}) {
    SCOPED_TRACE(c.num);
    // The arrays get room for the variables and the five buttons, and the counts are overwritten
    // afterwards. The refusal thus comes from the stated numbers and not from short arrays; the
    // lower bound of 0 keeps the size valid for -1.
    GS_FORM_ITEMS items(std::max(c.num, 0) + 5);
    for (int i = 0; i < c.num; ++i) items.add_integer("V" + std::to_string(i), "D", "P", false, 0, 0, i);
    items.num_items = c.num;
    items.max_items = c.max;
    int32_t result = 7;
    int32_t s = STATUS_GOOD;
    GS_FORM(TITLE, INFO, items, result, s);
    EXPECT_EQ(s, c.status);
    EXPECT_EQ(result, GS_FORM_CANCELLED);
    DoubleForm d(items);
    // The single-precision call has left its error in s, so it is reset to show that the
    // double-precision form finds the error itself.
    s = STATUS_GOOD;
    d.run(result, s);
    EXPECT_EQ(s, c.status);
    EXPECT_TRUE(fake_x11().primitives.empty());
  }
  // Arrays shorter than the count and the buttons need.
  GS_FORM_ITEMS items(6);
  items.add_integer("A", "D", "P", false, 0, 0, 1);
  // One variable and five buttons need six labels. The stated counts are still right, so this
  // failure comes from the real length of the array.
  items.labels.resize(5);
  int32_t result = 0;
  GS_FORM(TITLE, INFO, items, result, status);
  EXPECT_EQ(status, 140005);

  // Twenty variables in arrays of 25 are shown.
  status = STATUS_GOOD;
  GS_FORM_ITEMS full(25);
  for (int i = 1; i <= 20; ++i) full.add_integer("V" + std::to_string(i), "D", "P", false, 0, 0, i);
  layout_of(full);
  fake_x11().events = {button(full, 1)};
  GS_FORM(TITLE, INFO, full, result, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result, GS_FORM_OK);
  // The form writes its buttons into the caller's arrays behind the variables: after 20 variables
  // "O.K." has index 20 and the prompt of "INFO" index 24, the last of 25.
  EXPECT_EQ(full.labels[20], "O.K.");
  EXPECT_EQ(full.prompts[24], "INFO: General information on using the form");
}

TEST_F(Forms, ClicksOpenTheEditorOfEachTypeAndOkReturnsTheValues) {
  GS_FORM_ITEMS items = mixed_items();
  layout_of(items);
  GS_REGION gui_before{};
  GS_INQ_GUIREGION(gui_before.x_min, gui_before.y_min, gui_before.x_max, gui_before.y_max, status);
  // Each click on a variable is followed by the answer its editor waits for, except box 2: a
  // logical is switched by the click alone, so an answer queued there would be taken by the next
  // question.
  fake_x11().events = {box(1), enter_line("42"),   box(2),       box(3), enter_line("-0.25"),
                       box(4), enter_line("second"), box(5), scan_item(6), button(items, 1)};
  int32_t result = 7;
  GS_FORM(TITLE, INFO, items, result, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // An empty queue shows that each click and answer was used, so the form did not end early.
  EXPECT_TRUE(fake_x11().events.empty());
  EXPECT_EQ(result, GS_FORM_OK);
  EXPECT_EQ(items.int_values[0], 42);
  EXPECT_TRUE(items.log_values[1]);
  EXPECT_FLOAT_EQ(items.real_values[2], -0.25f);
  EXPECT_EQ(items.strings[3], "second");
  EXPECT_EQ(items.int_values[4], GS_SCAN_RADIAL);
  // The value column showed the starting values and then each new one.
  for (const char* text : {"10", "NO", "0.500000", "first", "Q-SPACE", "42", "YES", "-0.250000", "second", "RADIAL"}) {
    EXPECT_TRUE(drawn(text)) << text;
  }
  EXPECT_TRUE(drawn("Click on variable to change, or 'O.K.'"));
  // The caller's interface region and transformation are back.
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  EXPECT_FLOAT_EQ(gui.x_min, gui_before.x_min);
  // The prompt strip was the interface region while the form ran; this shows it has not been left
  // behind.
  EXPECT_NE(gui.x_min, strip_.x_min);
}

TEST_F(Forms, LimitsRefuseAValueWithTheTypesErrorLineAndAskAgain) {
  GS_FORM_ITEMS items = mixed_items();
  layout_of(items);
  // 500 is refused: the error line and the form's help lines in message
  // boxes, then the question again.
  fake_x11().events = {box(1), enter_line("500"), ok(), ok(), enter_line("50"), box(3), enter_line("2"), ok(), ok(),
                       enter_line("1"), button(items, 1)};
  int32_t result = 7;
  GS_FORM(TITLE, INFO, items, result, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(items.int_values[0], 50);
  // 2 lies above the upper limit of 1 and is refused, while 1 itself is accepted: the limits
  // belong to the range.
  EXPECT_FLOAT_EQ(items.real_values[2], 1.0f);
  EXPECT_TRUE(drawn("Enter integer value within given range"));
  EXPECT_TRUE(drawn("Enter real value within given range"));
  // One refusal shows the help line once, and there were two refusals, one for BINS and one for
  // FACTOR.
  EXPECT_EQ(times_drawn("Form help: change what you need"), 2);
}

// After a refused value the form is whole again: the message boxes of the
// refusal are gone from the page, the form's buttons and rows are there,
// and the new value stands in its row.
TEST_F(Forms, AfterARefusedValueThePageShowsTheFormAndNoBox) {
  GS_FORM_ITEMS items = mixed_items();
  layout_of(items);
  fake_x11().events = {box(1), enter_line("500"), ok(), ok(), enter_line("50"), button(items, 1)};
  int32_t result = 7;
  GS_FORM(TITLE, INFO, items, result, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(items.int_values[0], 50);
  // The refused-value texts were certainly drawn at some time, so the test asks what is still on
  // the page rather than searching the whole record.
  const std::vector<std::string> on_page = texts_on_page();
  const auto shown = [&](const std::string& text) {
    return std::any_of(on_page.begin(), on_page.end(),
                       [&](const std::string& t) { return trim_blanks(t) == text; });
  };
  // "0.K." is spelt with the digit zero and so differs from the form's own "O.K.", which the next
  // loop requires to be present.
  for (const char* gone : {"Enter integer value within given range", "Form help: change what you need", "0.K."}) {
    EXPECT_FALSE(shown(gone)) << gone;
  }
  for (const char* there : {"O.K.", "CANCEL", "HELP", "INFO", "BINS", "NUMBER OF BINS", "50"}) {
    EXPECT_TRUE(shown(there)) << there;
  }
}

TEST_F(Forms, CancelEndsTheFormWithTheChangedValuesAndAnEditorsCancelKeepsTheValue) {
  GS_FORM_ITEMS items = mixed_items();
  layout_of(items);
  fake_x11().events = {box(1), enter_line("3"), box(4), text_box_cancel(), button(items, 2)};
  int32_t result = 7;
  GS_FORM(TITLE, INFO, items, result, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result, GS_FORM_CANCELLED);
  EXPECT_EQ(items.int_values[0], 3);  // the form does not restore
  EXPECT_EQ(items.strings[3], "first");

  // A double-precision real cancelled in the text box keeps its value
  // rounded to single precision.
  DoubleForm d(items);
  // 0.1 has no exact binary form, so its single and double values differ. That makes the rounding
  // visible; a value such as 0.5 would come back unchanged either way.
  d.values[2] = 0.1;
  fake_x11().events = {box(3), text_box_cancel(), button(items, 1)};
  d.run(result, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result, GS_FORM_OK);
  EXPECT_EQ(d.values[2], static_cast<double>(0.1f));
  EXPECT_NE(d.values[2], 0.1);
}

TEST_F(Forms, LabelsAreMatchedInUpperCaseAndEveryVariableOfTheLabelIsEdited) {
  GS_FORM_ITEMS items(8);
  items.add_logical("flag", "FIRST FLAG", "First?", false);
  items.add_logical("FLAG", "SECOND FLAG", "Second?", true);
  items.add_logical("HELP", "A FLAG NAMED LIKE A BUTTON", "Help?", false);
  // The flags start as NO and YES. The click on box 1 makes them YES and NO, the click on box 2
  // turns them back, so YES is drawn once at the start and once after each click, three times in
  // all.
  layout_of(items);
  // A click on either "FLAG" button toggles both; the variable labelled
  // "HELP" shows the form's help page instead of changing.
  fake_x11().events = {box(1), box(2), box(3), ok(), button(items, 1)};
  int32_t result = 7;
  GS_FORM(TITLE, INFO, items, result, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(items.log_values[0]);  // toggled twice
  EXPECT_TRUE(items.log_values[1]);
  EXPECT_FALSE(items.log_values[2]);
  EXPECT_TRUE(drawn("Form help: change what you need"));
  // Between the two clicks the value column showed YES and NO.
  EXPECT_GE(times_drawn("YES"), 3);
  EXPECT_GE(times_drawn("NO"), 3);
}

TEST_F(Forms, ValueTexts) {
  // The value column holds 45 characters, so 46 is the shortest length that is cut. Text and
  // choices keep their first 42 characters and gain "...", which makes 45 again.
  const std::string text46(46, 'a');
  // Six characters and 40 more give 46. File and folder names are cut at the front, since
  // substr(1) leaves the last 45, and the end of the path stays readable.
  const std::string name46 = "/data/" + std::string(40, 'b');
  struct Case {
    int32_t type;
    int32_t code;
    bool flag;
    double real;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {GS_FORM_INTEGER, -12, false, 0.0, "", "-12"},
      {GS_FORM_LOGICAL, 0, true, 0.0, "", "YES"},
      {GS_FORM_LOGICAL, 0, false, 0.0, "", "NO"},
      {GS_FORM_COLOUR, 5, false, 0.0, "", "BLUE"},
      {GS_FORM_SCAN_TYPE, 2, false, 0.0, "", "Q-SPACE"},
      {GS_FORM_SCAN_TYPE, 3, false, 0.0, "", "D-SPACINGS"},
      {GS_FORM_SCAN_TYPE, 4, false, 0.0, "", ""},
      {GS_FORM_TEXT, 0, false, 0.0, "short text   ", "short text"},
      {GS_FORM_TEXT, 0, false, 0.0, std::string(45, 'c'), std::string(45, 'c')},
      {GS_FORM_TEXT, 0, false, 0.0, text46, std::string(42, 'a') + "..."},
      {GS_FORM_CHOICE, 0, false, 0.0, text46 + "   ", std::string(42, 'a') + "..."},
      {GS_FORM_OUTPUT_FILE, 0, false, 0.0, name46, name46.substr(1)},
      {GS_FORM_DIRECTORY, 0, false, 0.0, name46 + "  ", name46.substr(1)},
      {GS_FORM_INPUT_FILE, 0, false, 0.0, "/data/a.img", "/data/a.img"},
      {99, 5, true, 1.0, "x", ""},
  };
  // Blanks at the end are dropped before the length is judged, as the padded cases show. An
  // unknown scan code or variable type gives an empty text, not an error.
  for (const Case& c : cases) {
    EXPECT_EQ(gs_form_value_text(c.type, c.code, c.flag, c.real, c.text), c.shown) << c.type << " " << c.text;
  }
}

TEST_F(Forms, TheButtonsShowThePromptsTheHelpAndTheGeneralText) {
  GS_FORM_ITEMS items = mixed_items();
  layout_of(items);
  // Each of the three pages waits for its own ok() before the form takes the next click.
  fake_x11().events = {button(items, 3), ok(), button(items, 4), ok(), button(items, 5), ok(), button(items, 1)};
  int32_t result = 7;
  GS_FORM(TITLE, INFO, items, result, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result, GS_FORM_OK);
  for (const char* line : {"Enter number of bins", "Select scan type", "O.K.: Return with new values",
                           "CANCEL: Interrupt operation: No values changed", "?: Description of button commands",
                           "HELP: Specific help information on required form input",
                           "INFO: General information on using the form", "Form help: change what you need",
                           "INTERACTIVE VARIABLE UPDATING FORM"}) {
    EXPECT_TRUE(drawn(line)) << line;
  }
  // Each page is followed by the whole form again.
  EXPECT_EQ(times_drawn("TEST FORM"), 4);

  const std::vector<std::string>& help = gs_form_help_text();
  EXPECT_EQ(help.size(), 94u);
  for (const std::string& line : help) EXPECT_LE(line.size(), 57u) << line;
  // Index 1 is the second line of the help text and index 92 the last but one of its 94 lines.
  EXPECT_NE(help[1].find("INTERACTIVE VARIABLE UPDATING FORM"), std::string::npos);
  EXPECT_NE(help[92].find("END OF HELP TEXT"), std::string::npos);
}

TEST_F(Forms, ChoiceVariablesNeedAChoiceTableAndAPlaceAmongTheFirstTwelve) {
  GS_FORM_ITEMS items(18);
  for (int i = 1; i <= 12; ++i) items.add_integer("V" + std::to_string(i), "D", "P", false, 0, 0, i);
  items.add_text(GS_FORM_CHOICE, "LATE CHOICE", "D", "P", "A");
  items.add_text(GS_FORM_CHOICE, "EARLY", "D", "P", "A");
  // Labels and types of variables 12 and 14 change places, but not their strings. Variable 12
  // becomes the choice "EARLY" with an empty text, variable 13 stays the choice "LATE CHOICE" with
  // "A", and variable 14 becomes an integer.
  std::swap(items.labels[11], items.labels[13]);
  std::swap(items.types[11], items.types[13]);
  layout_of(items);
  // Variable 12 is an empty choice; variable 13 lies beyond the twelve.
  fake_x11().events = {box(12), ok(), box(13), ok(), button(items, 1)};
  int32_t result = 7;
  {
    ConsoleCapture console;
    GS_FORM(TITLE, INFO, items, result, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(drawn("WARNING: Bad form menu data"));
  EXPECT_TRUE(drawn("MENU ONLY POSSILE FOR FIRST 12 CHOICES"));
  // Neither click changes a value: both end in a message that ok() closes, and the form goes on.
  EXPECT_EQ(items.strings[11], "");
  EXPECT_EQ(items.strings[12], "A");

  // With choices in the table the menu returns the chosen text.
  GS_FORM_CHOICES& table = gs_store().form_choices;
  // Row 0 of the table belongs to variable 1, the number passed to GS_INP_FORMMENU below.
  table.counts[0] = 3;
  table.choices[0][0] = "LINEAR";
  table.choices[0][1] = "LOGARITHMIC";
  table.choices[0][2] = "SQUARE ROOT";
  // With the graphics closed the menu is answered from typed input. "log" fits "LOGARITHMIC" but
  // not "LINEAR", so a lower-case beginning is enough to choose.
  GS_CLOSE_GRAPHICS(status);
  set_input("log\n");
  std::string chosen = "LINEAR";
  ConsoleCapture console;
  GS_INP_FORMMENU(1, true, "SCALE", 0, {}, 0, {}, chosen, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(std::string(trim_blanks(chosen)), "LOGARITHMIC");
}

TEST_F(Forms, AWindowThatFailsEndsTheFormAsCancelledWithTheStatusKept) {
  GS_FORM_ITEMS items = mixed_items();
  layout_of(items);
  // A region with easily recognised limits, so the checks at the end can tell that the data
  // transformation was set back after the failure.
  gs_store().dddr = GS_REGION{10.0f, 20.0f, 30.0f, 40.0f};
  GS_REGION gui_before{};
  GS_INQ_GUIREGION(gui_before.x_min, gui_before.y_min, gui_before.x_max, gui_before.y_max, status);
  // The events run dry inside the integer question.
  fake_x11().events = {box(1)};
  int32_t result = 0;
  ConsoleCapture console;
  GS_FORM(TITLE, INFO, items, result, status);
  const std::string out = console.text();
  EXPECT_EQ(status, 139999);
  EXPECT_EQ(result, GS_FORM_CANCELLED);
  EXPECT_NE(out.find("WARNING: Problem in form widget, bad internal error status"), std::string::npos) << out;
  EXPECT_EQ(items.int_values[0], 10);
  // status still holds the failure the test expects, so the inquiries below get a status of their
  // own.
  int32_t s = STATUS_GOOD;
  GS_REGION data{};
  GS_INQ_DDDR(data.x_min, data.y_min, data.x_max, data.y_max, s);
  EXPECT_FLOAT_EQ(data.x_min, 10.0f);
  EXPECT_FLOAT_EQ(fake_x11().window[0], 10.0f);
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, s);
  EXPECT_FLOAT_EQ(gui.y_max, gui_before.y_max);
}

TEST_F(Forms, AClickBesideTheBoxesPrintsTheFormWhenFormPrintingIsOn) {
  gs_store().form_print = true;
  GS_FORM_ITEMS items = mixed_items();
  layout_of(items);
  const std::string name = "form_print.ps";
  // A file left by an earlier run would let the checks on its contents pass without any printing.
  std::remove(name.c_str());
  // The title area is beside every box.
  fake_x11().events = {press_at(0.35f, 0.97f), enter_line(name), button(items, 1)};
  int32_t result = 7;
  ConsoleCapture console;
  GS_FORM(TITLE, INFO, items, result, status);
  console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result, GS_FORM_OK);
  const std::string text = read_file(name);
  EXPECT_NE(text.find("TEST FORM"), std::string::npos);
  // The closing line shows that the PostScript file was finished, not merely begun.
  EXPECT_NE(text.find("% End of PostScript file"), std::string::npos);
  EXPECT_EQ(times_drawn("TEST FORM"), 2);  // the window's form, drawn again
}

TEST_F(Forms, AMacroNamesLabelsAndAnswersAndTheRecordingHoldsTheSameLines) {
  GS_FORM_ITEMS items = mixed_items();
  items.add_code(GS_FORM_COLOUR, "COLOUR", "COLOUR OF CURVES", "Select colour", 1);
  items.add_text(GS_FORM_DATA_TYPE, "DATA TYPE", "TYPE OF DATA", "Select data type", "BYTE VALUES");
  items.add_logical("SAVE", "SAVE THE SCAN", "Save?", false);
  items.add_text(GS_FORM_OUTPUT_FILE, "OUTPUT FILE", "FILE OF THE SCAN", "Select output file", "scan.chi");
  // Labels and answers may be shortened and in lower case: "scan" finds "SCAN TYPE" and "output"
  // finds "OUTPUT FILE". Under a macro a logical reads an answer line, so "save" is followed by
  // yes and later by no.
  write_file("form_in.mac",
             "bins\n12\nconserve\nYES\nfactor\n0.75\nname\nthird\nscan\nd-spacings\ncolour\nred\n"
             "data\nreal\nsave\nyes\nsave\nno\noutput\nresult.chi\nO.K.\n");
  open_macros("form_in.mac", "form_rec.mac");
  int32_t result = 7;
  ConsoleCapture console;
  GS_FORM(TITLE, INFO, items, result, status);
  const std::string out = console.text();
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(result, GS_FORM_OK);
  // The window was not asked for a single event; the answers came from the macro.
  EXPECT_EQ(fake_x11().event_calls, 0);
  EXPECT_EQ(items.int_values[0], 12);
  EXPECT_TRUE(items.log_values[1]);
  EXPECT_FLOAT_EQ(items.real_values[2], 0.75f);
  EXPECT_EQ(items.strings[3], "third");
  EXPECT_EQ(items.int_values[4], GS_SCAN_D);
  bool found = false;
  int32_t red = 0;
  // The code of red is looked up by name, so the test does not depend on its number in the colour
  // table.
  GS_GIVE_COLOUR("RED", found, red, status);
  EXPECT_EQ(items.int_values[5], red);
  EXPECT_EQ(std::string(trim_blanks(items.strings[6])), "REAL (4-BYTE IEEE)");
  EXPECT_FALSE(items.log_values[7]);  // asked, not toggled, under a macro
  EXPECT_EQ(items.strings[8], "result.chi");
  const std::string recorded = close_recording("form_rec.mac");
  // The recording holds the full upper-case labels and chosen names, not the short forms typed,
  // whereas free text such as "third" and "result.chi" keeps its case.
  EXPECT_NE(recorded.find("BINS\n12\nCONSERVE\nYES\nFACTOR\n0.75\nNAME\nthird\nSCAN TYPE\nD-SPACINGS\nCOLOUR\nRED\n"
                          "DATA TYPE\nREAL (4-BYTE IEEE)\nSAVE\nYES\nSAVE\nNO\nOUTPUT FILE\nresult.chi\nO.K.\n"),
            std::string::npos)
      << recorded;
}

TEST_F(Forms, WithoutAWindowTheFormIsTypedAndEndsAtTheEndOfInput) {
  // Closing the graphics before the form starts sends its questions to typed input, so no layout
  // or clicks are prepared.
  GS_CLOSE_GRAPHICS(status);
  GS_FORM_ITEMS items = mixed_items();
  items.add_text(GS_FORM_DIRECTORY, "FOLDER", "FOLDER OF THE SCANS", "Select folder", "/data/");
  // Without a macro a logical is toggled by its label alone; a file name
  // or folder is one typed line.
  set_input("conserve\nbins\n7\nfolder\n/data/run2/\nO.K.\n");
  int32_t result = 7;
  {
    ConsoleCapture console;
    GS_FORM(TITLE, INFO, items, result, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result, GS_FORM_OK);
  EXPECT_TRUE(items.log_values[1]);
  EXPECT_EQ(items.int_values[0], 7);
  EXPECT_EQ(items.strings[5], "/data/run2/");

  // The input ends without "O.K.", which the form reports as an escape by the user and a cancelled
  // result. The 9 already entered stays, just as with a click on "CANCEL".
  set_input("bins\n9\n");
  ConsoleCapture console;
  GS_FORM(TITLE, INFO, items, result, status);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(result, GS_FORM_CANCELLED);
  EXPECT_EQ(items.int_values[0], 9);
  console.text();
}

}  // namespace
}  // namespace talvo::test::forms_test
