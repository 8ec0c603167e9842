// The curve style editor at the console and in its forms: the settings
// written to every curve of the range and to no other, the parts answered
// "NO", the kept range, the range check of each way of asking, and what
// "CANCEL" in a later form leaves.
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "graphics/system/attributes/colour_names.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/editors/curve_style_editor.h"
#include "graphics/system/editors/style_editors.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test::curve_style_editor_test {
namespace {

// Looks the code up by name, so that the expectations hold whatever number a colour has. Neither
// found nor the status is passed on, so use only names that the colour table knows.
int32_t colour(const char* name) {
  bool found = false;
  int32_t code = 0;
  int32_t s = STATUS_GOOD;
  GS_GIVE_COLOUR(name, found, code, s);
  return code;
}

// Everything the store keeps of one curve's style.
struct CurveStyle {
  bool line, markers, errors;
  int32_t line_type, line_colour;
  float line_width;
  bool closed;
  int32_t interpolation;
  int32_t marker_type, marker_colour;
  float marker_size, marker_width;
  bool fill;
  int32_t fill_colour;
  int32_t error_type, error_line_type, error_colour;
  float error_width;
  // Compares member by member and the floats exactly, which suits a check that nothing was
  // written. A setting added to the store must be added here and in curve(), or a change to it
  // goes unnoticed.
  bool operator==(const CurveStyle&) const = default;
};

// Collects the style through the five inquiries with a status of its own, so it can be used after
// a refusal or an escape has been left in the fixture's status.
CurveStyle curve(int32_t c) {
  CurveStyle s{};
  int32_t st = STATUS_GOOD;
  GS_INQ_CURVESTYLE(c, s.line, s.markers, s.errors, st);
  GS_INQ_CURVELINES(c, s.line_type, s.line_colour, s.line_width, s.closed, s.interpolation, st);
  GS_INQ_CURVEMARKERS(c, s.marker_type, s.marker_colour, s.marker_size, st);
  GS_INQ_CURVESOFTMARKERS(c, s.marker_width, s.fill, s.fill_colour, st);
  GS_INQ_CURVEERRORS(c, s.error_type, s.error_line_type, s.error_colour, s.error_width, st);
  return s;
}

class CurveStyles : public GsDrawingTest {
 protected:
  // The snapshot is taken after the base set-up, so it holds the styles that the test itself
  // starts from.
  void SetUp() override {
    GsDrawingTest::SetUp();
    for (int32_t c = 1; c <= 40; ++c) before_.push_back(curve(c));
  }
  // A cancelled form may leave the macro unread to its end; input is switched back and the units
  // are closed before the base cleans up.
  void TearDown() override {
    io_state().INPUT_MACRO = false;
    unit_close_all();
    GsDrawingTest::TearDown();
  }
  // Answers the console questions, one line for each; an empty line takes the default. The status
  // is not reset here, so a second call in a test goes on with what the first one left.
  std::string console(const std::string& lines) {
    set_input(lines);
    ConsoleCapture out;
    GS_INP_CURVESTYLES(false, status);
    return out.text();
  }
  // Runs the forms from an input macro. Its lines are pairs of a field's label and its value, and
  // O.K. or CANCEL ends each form.
  std::string forms(const std::string& macro) {
    write_file("curve_styles.mac", macro);
    std::string name = "curve_styles.mac";
    ConsoleCapture out;
    IO_OPEN_INMACRO(false, name, status);
    GS_INP_CURVESTYLES(true, status);
    return out.text();
  }
  // Curves outside first..last are as they were.
  void expect_others_untouched(int32_t first, int32_t last) {
    // The pair 0, -1 excludes no curve, since every c is greater than -1: all 40 are then
    // compared.
    for (int32_t c = 1; c <= 40; ++c) {
      if (c < first || c > last) { EXPECT_TRUE(curve(c) == before_[static_cast<std::size_t>(c - 1)]) << "curve " << c; }
    }
  }
  // Curve c is at index c - 1.
  std::vector<CurveStyle> before_;
};

TEST_F(CurveStyles, ConsoleSetsTheRangeAndLeavesPartsAnsweredNo) {
  // In order: curves 3 to 5; lines YES with type 2, RED, width 2, closed and interpolation 1;
  // markers NO; errors YES with box 2, line type 3, BLUE and width 1.5. A part answered NO asks
  // nothing further, so a new question shifts every answer after it.
  console("3\n5\nYES\n2\nRED\n2\nYES\n1\nNO\nYES\n2\n3\nBLUE\n1.5\n");
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t c = 3; c <= 5; ++c) {
    const CurveStyle s = curve(c);
    const CurveStyle& was = before_[static_cast<std::size_t>(c - 1)];
    EXPECT_TRUE(s.line);
    EXPECT_FALSE(s.markers);
    EXPECT_TRUE(s.errors);
    EXPECT_EQ(s.line_type, 2);
    EXPECT_EQ(s.line_colour, colour("RED"));
    EXPECT_FLOAT_EQ(s.line_width, 2.0f);
    EXPECT_TRUE(s.closed);
    EXPECT_EQ(s.interpolation, 1);
    EXPECT_EQ(s.error_type, 2);
    EXPECT_EQ(s.error_line_type, 3);
    EXPECT_EQ(s.error_colour, colour("BLUE"));
    EXPECT_FLOAT_EQ(s.error_width, 1.5f);
    // Markers switched off keep their settings.
    EXPECT_EQ(s.marker_type, was.marker_type);
    EXPECT_EQ(s.marker_colour, was.marker_colour);
    EXPECT_FLOAT_EQ(s.marker_size, was.marker_size);
  }
  expect_others_untouched(3, 5);

  // The range comes back as the default of the next call.
  const std::string out = console("\n\nNO\nYES\n4\nGREEN\n2\n3\nYES\nRED\nNO\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(out.find("NUMBER OF FIRST CURVE (Range: 1 to 40) [3]"), std::string::npos) << out;
  // The last curve is offered as 3, not as the 5 of the first call, so the two empty lines select
  // curve 3 alone.
  EXPECT_NE(out.find("NUMBER OF LAST CURVE (Range: 3 to 40) [3]"), std::string::npos) << out;
  const CurveStyle s = curve(3);
  EXPECT_FALSE(s.line);
  EXPECT_TRUE(s.markers);
  EXPECT_EQ(s.marker_type, 4);
  EXPECT_EQ(s.marker_colour, colour("GREEN"));
  EXPECT_FLOAT_EQ(s.marker_width, 3.0f);
  EXPECT_TRUE(s.fill);
  EXPECT_EQ(s.fill_colour, colour("RED"));
  // Curve 4 was in the range of the first call; its unchanged marker type shows that the second
  // call stopped at 3.
  EXPECT_EQ(curve(4).marker_type, before_[3].marker_type);
}

TEST_F(CurveStyles, ConsoleRefusesALastCurveBelowTheFirstAndAZeroWidth) {
  // The last curve 2 is below the first, 4, so it is asked again and the second 4 is taken. The 0
  // after BLACK is the line width.
  const std::string out = console("4\n2\n4\nYES\n1\nBLACK\n0\nNO\n0\nNO\nNO\n");
  EXPECT_NE(out.find("Enter a valid integer within given range"), std::string::npos);
  // The store refuses the line width 0: nothing of the lines is written and
  // the flags are not written either.
  EXPECT_EQ(status, GS_BASE + 21);
  expect_others_untouched(0, -1);
}

TEST_F(CurveStyles, RangeFormWarnsOfAReversedRangeAndCancelKeepsEarlierForms) {
  // The range 2 to 1 brings the warning and the same form again, this time answered with 2 to 3.
  // The line form is confirmed, then the marker form is cancelled. DRAW MARKERS was answered YES,
  // yet the flag stays off, because the flags are not stored before the later forms are done.
  const std::string out = forms(
      "FIRST CURVE\n2\nLAST CURVE\n1\nO.K.\n"
      "FIRST CURVE\n2\nLAST CURVE\n3\nDRAW MARKERS\nYES\nO.K.\n"
      "LINE TYPE\n2\nCOLOUR\nRED\nO.K.\n"
      "MARKER\n5\nCANCEL\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE) << out;
  const std::vector<std::string> texts = texts_written();
  // The warning is looked for among the texts drawn in the window, not in the console output.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "\"LAST CURVE\" CANNOT BE SMALLER"), texts.end());
  for (int32_t c = 2; c <= 3; ++c) {
    const CurveStyle s = curve(c);
    EXPECT_EQ(s.line_type, 2) << c;
    EXPECT_EQ(s.line_colour, colour("RED")) << c;
    // The drawing flags and the markers are as they were.
    EXPECT_EQ(s.markers, before_[static_cast<std::size_t>(c - 1)].markers) << c;
    EXPECT_EQ(s.marker_type, before_[static_cast<std::size_t>(c - 1)].marker_type) << c;
  }
  expect_others_untouched(2, 3);
  // The range is remembered although the editor was left by CANCEL.
  EXPECT_EQ(gs_editor_memory().first_curve, 2);
  EXPECT_EQ(gs_editor_memory().last_curve, 3);
}

TEST_F(CurveStyles, FormsWriteErrorBoxesAndFlagsToTheWholeRange) {
  // FIRST CURVE is not given and stays at 1. With lines answered NO and markers off by default,
  // the error box form follows directly.
  forms("DRAW LINE\nNO\nDRAW ERRORS\nYES\nLAST CURVE\n2\nO.K.\n"
        "BOX TYPE\n2\nCOLOUR\nRED\nWIDTH\n2.5\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t c = 1; c <= 2; ++c) {
    const CurveStyle s = curve(c);
    const CurveStyle& was = before_[static_cast<std::size_t>(c - 1)];
    EXPECT_FALSE(s.line);
    EXPECT_TRUE(s.errors);
    EXPECT_EQ(s.error_type, 2);
    EXPECT_EQ(s.error_colour, colour("RED"));
    EXPECT_FLOAT_EQ(s.error_width, 2.5f);
    // Switching the line off changes only the flag; its type and colour are kept.
    EXPECT_EQ(s.line_type, was.line_type);
    EXPECT_EQ(s.line_colour, was.line_colour);
  }
  expect_others_untouched(1, 2);
}

}  // namespace
}  // namespace talvo::test::curve_style_editor_test
