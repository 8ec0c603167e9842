// The results page of the two-dimensional fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitting/twod/twod_interface.h"

using namespace talvo;

// Checks the page of text made from a fit's parameters and derived results: five heading lines,
// then a line for each parameter with value and error, then derived results with a value alone.
TEST(TwodResultsText, ParametersThenDerivedResultsInTheirFormats) {
  TVO_2DFIT_PARAMETER_ARRAYS p;
  p.count = 2;
  p.names[0] = "GAU 1 XCe ";
  p.values[0] = 30.0f;
  p.names[1] = "GAU 1 MAX ";
  p.values[1] = -1234.5f;
  TVO_2DFIT_DERIVED_RESULTS r;
  r.count = 1;
  r.names[0] = "GAU 1 INT ";
  r.values[0] = 18849.56f;
  // A column is kept for the sign, so 30 and -1234.5 line up; 18849.56 is rounded to four figures.
  const std::vector<std::string> expected = {"PARAMETERS OF FIT",
                                             " ",
                                             " ",
                                             "No Quantity  Value      Error",
                                             " ",
                                             "GAU 1 XCe   3.00000E+01  0.00E+00",
                                             "GAU 1 MAX  -1.23450E+03  0.00E+00",
                                             "GAU 1 INT   1.885E+04"};
  EXPECT_EQ(twod_results_text(p, r), expected);
}

TEST(TwodResultsText, PageHoldsAtMost250Lines) {
  TVO_2DFIT_PARAMETER_ARRAYS p;
  p.count = 200;
  TVO_2DFIT_DERIVED_RESULTS r;
  r.count = 100;
  const std::vector<std::string> text = twod_results_text(p, r);
  // The 5 heading lines and 200 parameters leave room for 45 of the 100 derived results, which
  // start at index 205.
  ASSERT_EQ(text.size(), 250u);
  // Every parameter, then the derived results as far as they fit.
  EXPECT_EQ(text[204].size(), 33u);
  EXPECT_EQ(text[205].size(), 21u);
}
