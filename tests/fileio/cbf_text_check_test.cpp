// What the CBF readers refuse before the CBF library sees a file: text
// other than printable ASCII, blanks, tabs and line ends, data names longer
// than the format allows, and binary sections without a MIME header that
// declares their size, while binary sections may hold anything.
#include <gtest/gtest.h>

#include <string>

#include "fileio/detector/cbf_text_check.h"

namespace talvo::test::cbf_text_check_test {
namespace {

std::string name_of(std::size_t length) { return "_" + std::string(length - 1, 'n'); }

TEST(CbfTextCheck, NulBytesAndLongNamesOutsideBinarySectionsAndTextFields) {
  const std::string nul(1, '\0');
  const std::string marker("\x0c\x1a\x04\xd5", 4);
  const std::string binary = "--CIF-BINARY-FORMAT-SECTION--\r\nX-Binary-Size: 4\r\n\r\n" + marker + nul + nul +
                             "\x01\xff" + "\r\n--CIF-BINARY-FORMAT-SECTION----\r\n";
  struct Case {
    const char* what;
    std::string text;
    bool acceptable;
  } cases[] = {
      {"plain", "data_x\r\n_a.b 1\r\n", true},
      {"NUL in a value", "data_x\r\n_a.b 1" + nul + "\r\n", false},
      {"control character in a value", "data_x\r\n_a.b 1\x16\r\n", false},
      {"byte beyond ASCII in a value", "data_x\r\n_a.b 1\xe5\r\n", false},
      {"tabs and blanks", "data_x\r\n\t_a.b  1\t2\r\n", true},
      {"NUL in a binary section", "data_x\r\n_a.b\r\n;\r\n" + binary + ";\r\n", true},
      {"NUL after a binary section", "data_x\r\n_a.b\r\n;\r\n" + binary + ";\r\n_a.b " + nul + "\r\n", false},
      {"binary section running to the end of the file",
       "data_x\r\n_a.b\r\n;\r\n--CIF-BINARY-FORMAT-SECTION--\r\nX-Binary-Size: 200\r\n\r\n" + marker + nul +
           name_of(90),
       true},
      {"MIME header outside a text field",
       "data_x\r\n_a.b\r\n--CIF-BINARY-FORMAT-SECTION--\r\nX-Binary-Size: 66\r\n;\r\n" + marker + nul + "\r\n;\r\n",
       false},
      {"marker on the line that opens the text field",
       "data_x\r\n_a.b\r\n;\r\n--CIF-BINARY-FORMAT-SECTION--\r\nX-Binary-Size: 66\r\n;" + marker + nul + "\r\n;\r\n",
       false},
      {"MIME header without a size",
       "data_x\r\n_a.b\r\n;\r\n--CIF-BINARY-FORMAT-SECTION--\r\n\r\n" + marker + nul + "\r\n--CIF-BINARY-FORMAT-SECTION----\r\n",
       false},
      {"start marker without a MIME header", "data_x\r\n;" + marker + nul + "\r\n;\r\n", false},
      {"boundary in a comment", "#--CIF-BINARY-FORMAT-SECTION--\nX-Binary-Size: 0\n;\r" + marker + nul + "\n;\n", false},
      {"size before the boundary",
       "data_x\r\nX-Binary-Size: 1\r\n--CIF-BINARY-FORMAT-SECTION--\r\n\r\n" + marker + nul + "\r\n", false},
      {"text field closed after a lone carriage return",
       "data_x\r\n_a.b\r\n;\r\nx\r;\r" + name_of(200) + " 1\r\n", false},
      {"MIME header cut by a field closed after a lone carriage return",
       "_i\r;\n;\r\n--CIF-BINARY-FORMAT-SECTION--\n\r;\nX-Binary-Size:64\n" + marker + nul + "\n;", false},
      {"name of 75", "data_x\r\n" + name_of(75) + " 1\r\n", true},
      {"name of 76", "data_x\r\n" + name_of(76) + " 1\r\n", false},
      {"long name after a value", "data_x\r\n_a.b 1 " + name_of(80) + " 2\r\n", false},
      {"long name in a text field", "data_x\r\n_a.b\r\n;\r\n" + name_of(200) + "\r\n;\r\n", true},
      {"long name after a text field", "data_x\r\n_a.b\r\n;\r\nx\r\n;\r\n" + name_of(200) + " 1\r\n", false},
      {"long value", "data_x\r\n_a.b " + std::string(300, 'v') + "\r\n", true},
      {"empty", "", true},
      {"NUL within the declared size",
       "data_x\r\n_a.b\r\n;\r\n--CIF-BINARY-FORMAT-SECTION--\r\nX-Binary-Size: 3\r\n\r\n" + marker +
           nul + nul + nul + "\r\n--CIF-BINARY-FORMAT-SECTION----\r\n",
       true},
      {"NUL after the declared size, before the closing boundary",
       "data_x\r\n_a.b\r\n;\r\n--CIF-BINARY-FORMAT-SECTION--\r\nX-Binary-Size: 2\r\n\r\n" + marker +
           nul + nul + nul + "\r\n--CIF-BINARY-FORMAT-SECTION----\r\n",
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(cbf_text_acceptable(c.text), c.acceptable) << c.what;
}

// The text after a binary section goes on inside the text field that holds
// the section: once that field is closed, its lines are names and values
// again, checked as those before the first section are. The MIME fields
// are read as the library reads them: a line that starts with the field's
// name, without case, and a colon.
TEST(CbfTextCheck, TextAfterABinarySectionAndTheMimeFieldsAreReadAsTheLibraryReadsThem) {
  const std::string nul(1, '\0');
  const std::string marker("\x0c\x1a\x04\xd5", 4);
  const auto file = [&](const std::string& size_line, const std::string& after) {
    return "data_x\r\n_a.b\r\n;\r\n--CIF-BINARY-FORMAT-SECTION--\r\n" + size_line + "\r\n\r\n" + marker + nul +
           nul + "\r\n--CIF-BINARY-FORMAT-SECTION----\r\n;\r\n" + after;
  };
  struct Case {
    const char* what;
    std::string text;
    bool acceptable;
  } cases[] = {
      {"names and values after the section", file("X-Binary-Size: 2", "_c.d 1\r\n"), true},
      {"long name after the section", file("X-Binary-Size: 2", name_of(200) + " 1\r\n"), false},
      {"long name in a text field after the section",
       file("X-Binary-Size: 2", "_c.d\r\n;\r\n" + name_of(200) + "\r\n;\r\n"), true},
      {"size in lower case", file("x-binary-size: 2", ""), true},
      {"size with a blank before its name", file(" X-Binary-Size: 2", ""), false},
      {"size with a blank before its colon", file("X-Binary-Size : 2", ""), false},
  };
  for (const Case& c : cases) EXPECT_EQ(cbf_text_acceptable(c.text), c.acceptable) << c.what;
}

}  // namespace
}  // namespace talvo::test::cbf_text_check_test
