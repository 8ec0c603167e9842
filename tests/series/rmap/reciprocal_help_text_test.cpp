// The welcome text of the mapping menu: its lines as given, and the
// console version.
#include "series/rmap/reciprocal_help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::reciprocal_help_text_test {
namespace {

class ReciprocalHelpText : public ScriptedInput {};

TEST_F(ReciprocalHelpText, TwentyThreeLinesOfFortyEight) {
  // The list is held by reference, and the size is asserted first because the checks below index
  // up to text[18]; a shorter text ends the test here instead of reading past the end.
  const std::vector<std::string>& text = reciprocal_welcome_text();
  ASSERT_EQ(text.size(), 23u);
  for (const std::string& line : text) EXPECT_LE(line.size(), 48u) << line;
  EXPECT_EQ(text[2], "        Welcome to the TALVO Reciprocal");
  EXPECT_EQ(text[7], "!!!!!!!!!!!! NOTE: THIS INTERFACE AND HELP TEXT");
  EXPECT_EQ(text[9], "                   CHANGES ARE VERY LIKELY");
  EXPECT_EQ(text[13], "by the web from the TALVO home page URL:");
  // Indices count from 0, so this is the nineteenth line and four more follow it.
  EXPECT_EQ(text[18], "END OF HELP TEXT");

  // The typed lines must be in place before the call, which may read them.
  set_input("\n\n\n");
  ConsoleCapture out;
  TVO_RECIPROCAL_WELCOME_TEXT(false, status);
  const std::string shown = out.text();
  EXPECT_NE(shown.find("        Space Mapping Graphical Menu"), std::string::npos);
  EXPECT_NE(shown.find("END OF HELP TEXT"), std::string::npos);
}

}  // namespace
}  // namespace talvo::test::reciprocal_help_text_test
