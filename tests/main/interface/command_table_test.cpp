// The command table: its order, help lines and next-command column.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "main/interface/command_table.h"

namespace talvo::command_table_test {
namespace {

TEST(CommandTable, HoldsTheKeywordsInMenuOrder) {
  // The comparison below goes element by element, so a new command must stand at the same position
  // here as in the table. The order is not a plain sort: TITLE comes before THRESHOLD, and 1-D
  // INTERPOLATION comes after ZZ_TEST.
  const std::vector<std::string> expected = {
      "?", "ADD", "ANNOTATION LABEL", "ASPECT RATIO", "AUTOCORRELATION", "AXES SCALES", "BANNER", "BLOCK COPY",
      "BLUR", "BRAGGS' EQUATION", "CADD", "CALCULATOR", "CALIBRANT", "CALIBRATION", "CDIVIDE", "CHANGES", "CLEAR DATA",
      "CLOSE LOG", "CMULTIPLY", "COLOUR TABLE", "CONCATENATION", "CONTOUR PLOT", "CREATE DATA", "CURVE STYLES",
      "DEDUCE FILE SEQUENCE", "DEFINE VARIABLE", "DIFFRACTION PATTERN", "DIMENSIONS", "DISPLAY LIMITS", "DIVIDE",
      "DRAW CAKE", "END GRAPHICS FILE", "ENTROPY", "EXCHANGE", "EXIT", "EXTEND", "FAST IMAGE", "FILTER", "FIT",
      "FLIP", "FONT", "FUJI LINEARISATION", "FULL REGION", "GAUSSIAN", "GEOMETRY (EXPERIMENT)", "GRID", "GUI",
      "HELP", "HISTOGRAM", "I2C", "IMAGE", "INFORMATION", "INPUT DATA", "INTERNAL MEMORY", "LINEARISE FILM",
      "LIST VARIABLES", "LOAD GEOMETRY", "LOAD MASK", "LOGARITHM", "MACRO", "MEDIAN FILTER", "MESSAGE",
      "MOVE/ROTATE", "MULTIPLY", "NORMALISE", "OFFSET/SCALE", "OPEN LOG", "OUTPUT DATA", "PAGE POSITION", "PAUSE",
      "PEEP", "PIXEL REGION", "PLOT DATA", "POISSONIAN NOISE", "POLARISATION EFFECT", "POSTSCRIPT OPTIONS",
      "POWER SPECTRUM", "PREDICTOR", "PRINT GRAPHICS", "PUBLICATION QUALITY", "QUESTION", "QUIT",
      "RAISE TO A POWER", "REBIN", "RE-BIN", "RECALL", "REFLECT", "REGION", "RING (ADD POWDER RING)", "ROI",
      "ROTATE LUT", "RUN MACRO", "SAVE GEOMETRY", "SELECT PIXEL OPERATION", "SEQUENCE", "SET ANNOTATION STYLE",
      "SET ARROW STYLE", "SET AXES STYLE", "SET BACKGROUND STYLE", "SET COLOURS", "SET CURVE STYLES",
      "SET ENUMERATION STYLE", "SET FONT", "SET GRID STYLE", "SET LAYOUT STYLE", "SET PIXEL VALUE",
      "SET TICK POSITIONS", "SET TITLE STYLE", "SET X-LABEL STYLE", "SET Y-LABEL STYLE", "SLEEP", "SMOOTH",
      "SPATIAL FILTERING", "START MACRO", "STATISTICS", "STOP MACRO", "STOP WATCH", "STORE", "SUBTRACT",
      "SURFACE INTERPOLATION", "SYMBOL", "SYMMETRIC FUNCTION", "TILT", "TITLE", "THRESHOLD", "TRANSPOSE",
      "UN-DEFINE VARIABLE", "UNIT CELL PARAMETERS", "VARIABLE", "VARIANCES DEFINITION", "V2C", "WAIT",
      "WEIGHTED AVERAGE", "X-AXIS LABEL", "Y-AXIS LABEL", "Z-AXIS LABEL", "Z-SCALE", "ZZ_TEST",
      "1-D INTERPOLATION", "3-D SURFACE PLOT"};
  // Checks the list typed above, before it is used as the yardstick; a command added or removed
  // changes this count and the one for the table.
  ASSERT_EQ(expected.size(), 140u);
  EXPECT_EQ(command_keywords(), expected);
  // The keyword list and the table come from separate calls, so the row count is checked on its
  // own.
  EXPECT_EQ(command_table().size(), 140u);
}

TEST(CommandTable, HelpLinesBeginWithTheirKeywordAndFitEightyColumns) {
  for (const command_row& row : command_table()) {
    // The expectations below don't stop the loop, so the trace tells which row each failure
    // belongs to.
    SCOPED_TRACE(std::string(row.keyword));
    EXPECT_LE(row.help_line.size(), 80u);
    // The two extra characters are the colon and the blank: for ADD the first five characters must
    // be "ADD: ". They count towards the 80 columns too.
    EXPECT_EQ(row.help_line.substr(0, row.keyword.size() + 2), std::string(row.keyword) + ": ");
    EXPECT_NE(row.action, nullptr);
  }
  EXPECT_EQ(find_command("GUI")->help_line, "GUI: \"Graphical user interface\" scientific interfaces menu");
  // An alias has a row and a help line of its own; the lookup doesn't lead to the row of VARIABLE.
  EXPECT_EQ(find_command("SYMBOL")->help_line, "SYMBOL: Same as \"VARIABLE\"");
  EXPECT_EQ(find_command("ADD")->help_line, "ADD: Add region of interest (ROI) of memory to current data");
}

TEST(CommandTable, NextCommandsNameKeywordsOfTheTable) {
  // Filled in a full pass first, because a row may suggest a command that stands further down. The
  // set holds views, not copies, so the keywords' text must outlive the loop that inserts them.
  std::set<std::string_view> words;
  for (const command_row& row : command_table()) words.insert(row.keyword);
  for (const command_row& row : command_table()) {
    // These markers are excused from the lookup; any other value must match a keyword exactly.
    if (row.next == NEXT_DISPLAY || row.next == NEXT_SAME || row.next == NEXT_BY_ACTION) continue;
    EXPECT_TRUE(words.count(row.next)) << row.keyword << " -> " << row.next;
  }
}

TEST(CommandTable, FindsWholeBlankPaddedKeywordsOnly) {
  // Stops the test on a null result, since the next line reads through the pointer.
  ASSERT_NE(find_command("EXIT      "), nullptr);
  // Six trailing blanks are ignored in the search, and the row found holds the bare keyword.
  EXPECT_EQ(find_command("EXIT      ")->keyword, "EXIT");
  // A leading part of EXIT is not accepted as an abbreviation; a word without a row gives a null
  // pointer.
  EXPECT_EQ(find_command("EXI"), nullptr);
  EXPECT_EQ(find_command("null"), nullptr);
}

}  // namespace
}  // namespace talvo::command_table_test
