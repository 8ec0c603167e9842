// The one walk of a CBF header gives both answers as two separate walks
// would: neither answer stops the walk while the other may still change.
#include <gtest/gtest.h>

#include <string>

#include "fileio/detector/cbf_header_check.h"

namespace talvo::test::cbf_header_check_test {
namespace {

// Each row pairs a header with both expected answers. The NUL rows come in two orders: with the
// size name first, names is already true when the later NUL must still turn acceptable false; with
// the NUL first, the later name must still be found.
TEST(CbfHeaderCheck, BothAnswersFromOneWalk) {
  const std::string size_name = "_array_structure_list.dimension";
  // 81 characters with the underscore, past the format's limit of 75 for a data name.
  const std::string long_name = "_" + std::string(80, 'n');
  // Built by count because a "\0" literal would convert to an empty string and the NUL would be
  // lost.
  const std::string nul(1, '\0');
  const struct {
    const char* what;
    std::string header;
    // A NUL makes this false even inside a text field, whereas an overlong name does so in
    // comments and quoted values but not in a text field.
    bool acceptable;
    // True only where the size name stands outside text fields, quotes and comments; it needs no
    // line end after it.
    bool names;
  } cases[] = {
      {"CBF header", "data_x\r\nloop_\r\n" + size_name + "\r\n2048 2048\r\n_array_data.data\r\n", true, true},
      {"Pilatus header", "data_x\r\n_array_data.header_contents\r\n;\r\n# Pixel_size 172e-6 m\r\n;\r\n", true, false},
      {"NUL before the size name", "data_x\r\n_a.b 1" + nul + "\r\n" + size_name + " 5\r\n", false, true},
      {"NUL after the size name", "data_x\r\n" + size_name + " 5\r\n_a.b 1" + nul + "\r\n", false, true},
      {"NUL in a text field, size name after it",
       "data_x\r\n_a.b\r\n;\r\nx" + nul + "\r\n;\r\n" + size_name + " 5\r\n", false, true},
      {"NUL on the line that opens a text field", "data_x\r\n_a.b\r\n;" + nul + "\r\nx\r\n;\r\n", false, false},
      {"byte beyond ASCII in a comment", "data_x\r\n# \xe5\r\n" + size_name + " 5\r\n", false, true},
      {"long name in a quoted value beside the size name",
       "data_x\r\n_a.b 'x " + long_name + "' " + size_name + " 5\r\n", false, true},
      {"long name in a comment", "data_x\r\n# " + long_name + "\r\n", false, false},
      {"size name and long name in a text field",
       "data_x\r\n_a.b\r\n;\r\n" + size_name + " " + long_name + "\r\n;\r\n", true, false},
      {"size name in a comment after a value", "data_x\r\n_a.b 1 # " + size_name + "\r\n", true, false},
      {"size name in double quotes", "data_x\r\n_a.b \"x " + size_name + "\"\r\n", true, false},
      {"size name on the last line without its end", "data_x\r\n" + size_name, true, true},
      {"empty", "", true, false},
  };
  for (const auto& c : cases) {
    const cbf_header_answers answers = cbf_check_header(c.header);
    EXPECT_EQ(answers.acceptable, c.acceptable) << c.what;
    EXPECT_EQ(answers.names_array_size, c.names) << c.what;
  }
}

}  // namespace
}  // namespace talvo::test::cbf_header_check_test
