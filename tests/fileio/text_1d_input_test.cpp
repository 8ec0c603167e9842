#include "fileio/text/text_1d_input.h"

#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio_fixture.h"

namespace talvo::test::text_1d_input_test {
namespace {

class Text1dInput : public FileioRun {
 protected:
  // Reads a value list into an array preset to -1.
  std::vector<std::string> read_list(const std::string& text, int32_t max_values, std::vector<float>& values,
                                     int32_t& count, int32_t& rc) {
    std::string file = path("list.Ds");
    write_text(file, text);
    values.assign(static_cast<std::size_t>(max_values), -1.0f);
    ConsoleCapture out;
    FIO_IN_1DASCII(file, max_values, rc, count, values.data(), status);
    return out.lines();
  }
  // Reads columns with the answers after the file name.
  std::string read_columns(const std::string& text, const std::string& answers, int32_t max_points,
                           int32_t& points, std::vector<float>& x, std::vector<float>& y) {
    std::string file = path("scan.txt");
    write_text(file, text);
    input(file + "\n" + answers);
    x.assign(static_cast<std::size_t>(max_points), -1.0f);
    y.assign(static_cast<std::size_t>(max_points), -1.0f);
    std::string title;
    ConsoleCapture out;
    FIO_IN_FREEFORMAT("", max_points, points, x.data(), y.data(), title, status);
    EXPECT_EQ(title, file);
    return out.text();
  }
};

TEST_F(Text1dInput, ValueListCases) {
  struct Case {
    std::string text;
    int32_t max_values;
    int32_t count;
    std::vector<float> values;
    std::vector<std::string> messages;
  };
  const std::string long_line = "1.5" + std::string(300, ' ') + "9\n";
  const std::string too_long = "1." + std::string(120, '0');
  const std::vector<Case> cases = {
      {"3.1\n2.5\n2.0\n1.5\n1.2\n", 3, 3, {3.1f, 2.5f, 2.0f}, {}},
      {"3.1\n\n2.0\n", 3, 3, {3.1f, -1.0f, 2.0f}, {"WARNING: Data items missing from file"}},
      {"2.5 1.0\r\n4,5\r\n", 3, 2, {2.5f, 4.0f, -1.0f}, {}},
      {"# d-spacings\n3.1\n", 2, 2, {-1.0f, 3.1f}, {"WARNING: Problem inputting data value:#"}},
      {long_line + "2\n", 2, 2, {1.5f, 2.0f}, {}},
      // A number is read from all its digits; one too long to be a number
      // is refused, the warning showing it whole.
      {"1.234567890123456789012345678901234E+05\n" + too_long + "\n", 2, 2, {123456.79f, -1.0f},
       {"WARNING: Problem inputting data value:" + too_long}},
      {"", 3, 0, {-1.0f, -1.0f, -1.0f}, {}},
      // A matrix of nine values, one a line.
      {"1\n0\n0\n0\n1\n0\n0\n0\n1\n", 9, 9, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 30));
    std::vector<float> values;
    int32_t count = -1, rc = -9;
    auto messages = read_list(c.text, c.max_values, values, count, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(messages, c.messages);
  }
}

TEST_F(Text1dInput, ValueListMissingFileAndBadCount) {
  std::string file = path("none.Ds");
  std::vector<float> values(3, 0.0f);
  int32_t count = -5, rc = -9;
  {
    ConsoleCapture out;
    FIO_IN_1DASCII(file, 3, rc, count, values.data(), status);
    EXPECT_NE(out.text().find("WARNING: Problem opening input file"), std::string::npos);
  }
  EXPECT_NE(rc, 0);
  EXPECT_EQ(count, -5);
  FIO_IN_1DASCII(file, 0, rc, count, values.data(), status);
  EXPECT_EQ(status, FIO_BASE + 1);
}

TEST_F(Text1dInput, ColumnsWithHeaderLinesAndAbscissaColumn) {
  std::string text = "# scan of a source\r\n# angle counts\r\n";
  for (int i = 1; i <= 100; ++i) text += std::to_string(i) + ".5, " + std::to_string(i * 10) + "\r\n";
  int32_t points = 50;
  std::vector<float> x, y;
  // Format, 2 lines to ignore, 0 characters, all coordinates, columns 1 and 2.
  std::string out = read_columns(text, "\n2\n0\n0\n1\n2\n", 2048, points, x, y);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(points, 100);
  EXPECT_FLOAT_EQ(x[99], 100.5f);
  EXPECT_FLOAT_EQ(y[99], 1000.0f);
  EXPECT_NE(out.find("INFO:  100 X/Y coordinates per data-set have been found"), std::string::npos);
  EXPECT_NE(out.find("Sample of start of the input file:\n# scan of a source\n"), std::string::npos);
  EXPECT_NE(out.find("Columns of numbers for data-set  1\n"), std::string::npos);
  // The file, lines and characters to ignore are offered again.
  EXPECT_EQ(talvo::fileio_state().free_format.lines_to_ignore, 2);
}

TEST_F(Text1dInput, ColumnCases) {
  struct Case {
    std::string text;
    std::string answers;  // after the file name
    int32_t points;
    std::vector<float> x;
    std::vector<float> y;
    std::vector<std::string> messages;  // expected among the output
  };
  const std::vector<Case> cases = {
      // No abscissa column: 1, 2, 3 over the non-blank lines.
      {"5\n\n6\n7\n", "\n0\n0\n0\n0\n1\n", 3, {1, 2, 3}, {5, 6, 7}, {"INFO:    3 X/Y coordinates"}},
      // Two blank lines among ten wanted lines give eight points.
      {"1 1\n2 2\n\n3 3\n4 4\n\n5 5\n6 6\n7 7\n8 8\n9 9\n", "\n0\n0\n10\n1\n2\n", 8, {1, 2, 3, 4, 5, 6, 7, 8},
       {1, 2, 3, 4, 5, 6, 7, 8}, {"INFO:    8 X/Y coordinates"}},
      // Two characters ignored at the start of each line.
      {"1 2.0 3.0\n", "\n0\n2\n1\n1\n2\n", 1, {2.0f}, {3.0f}, {}},
      // A value that does not convert and a missing column.
      {"1 abc\n2\n", "\n0\n0\n0\n1\n2\n", 2, {1, 2}, {0, 0},
       {"Line:     1 of file, column of numbers:  2 could not be converted (set to zero)\nToken =\nabc\n",
        "Line:     2 of file, column of numbers:  2 could not be found (set to zero)"}},
      // Numbers are read from all their digits.
      {"1.000000000000000000000000000000002 1.234567890123456789012345678901234E+05\n", "\n0\n0\n1\n1\n2\n", 1,
       {1.0f}, {123456.79f}, {}},
      // Fewer lines than those to ignore: no point.
      {"1 1\n", "\n5\n", 0, {}, {}, {"INFO:    0 X/Y coordinates"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 30));
    fileio_state_reset_for_tests();
    int32_t points = 10;
    std::vector<float> x, y;
    std::string out = read_columns(c.text, c.answers, 20, points, x, y);
    EXPECT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(points, c.points) << out;
    for (int i = 0; i < points; ++i) {
      EXPECT_FLOAT_EQ(x[static_cast<std::size_t>(i)], c.x[static_cast<std::size_t>(i)]) << i;
      EXPECT_FLOAT_EQ(y[static_cast<std::size_t>(i)], c.y[static_cast<std::size_t>(i)]) << i;
    }
    for (const auto& m : c.messages) EXPECT_NE(out.find(m), std::string::npos) << m << "\n" << out;
  }
}

TEST_F(Text1dInput, EscapeGivesNoPoints) {
  int32_t points = 10;
  std::vector<float> x, y;
  read_columns("1 2\n", "\n", 20, points, x, y);  // input ends at the lines question
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(points, 0);
}

}  // namespace
}  // namespace talvo::test::text_1d_input_test
