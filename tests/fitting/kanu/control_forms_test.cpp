/*
 * Runs two dialogue forms on scripted answers, one per line, and compares what they leave in the
 * caller's variables with the values set beforehand. Each fixture's ask queues the answers,
 * captures the console and calls the form; its members carry the flags and settings in and out, so
 * a test presets them before asking.
 */
#include "fitting/kanu/control_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "support/capture.h"
#include "support/scripted_input.h"

namespace talvo::test::control_forms_test {
namespace {

class ConstraintsForm : public ScriptedInput {
 protected:
  void ask(const std::string& answers, int32_t count) {
    names.resize(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) names[static_cast<std::size_t>(i)] = "GAU" + std::to_string(i) + " POS";
    set_input(answers);
    ConsoleCapture out;
    TVO_1DCONSTRAINTS(200, count, names.data(), flags, status);
  }
  std::vector<std::string> names;
  bool flags[200] = {};
};

// Thirteen parameters take two pages; a click on a parameter's number
// changes its flag.
TEST_F(ConstraintsForm, PagesOfTwelve) {
  // The first O.K. ends the page of parameters 1 to 12, so 13 is answered on the second page; it
  // changes flags[12], as the flags count from zero.
  ask("1\nO.K.\n13\nO.K.\n", 13);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(flags[0]);
  EXPECT_TRUE(flags[12]);
  for (int i = 1; i < 12; ++i) EXPECT_FALSE(flags[i]) << i;
}

TEST_F(ConstraintsForm, CancelSkipsTheLaterPages) {
  // Set beforehand because a click on 13 would clear it: still true afterwards, it shows that the
  // answers after CANCEL were not used.
  flags[12] = true;
  ask("CANCEL\n13\nO.K.\n", 13);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(flags[12]);
  EXPECT_FALSE(flags[0]);
}

TEST_F(ConstraintsForm, NoParametersShowNoForm) {
  ask("", 0);
  EXPECT_EQ(status, STATUS_GOOD);
}

class SetUpForm : public ScriptedInput {
 protected:
  void ask(const std::string& answers, bool variances) {
    set_input(answers);
    ConsoleCapture out;
    TVO_KANUSETUP(variances, level, iterations, frequency, weighted, evolution, warnings, status);
    lines = out.lines();
  }
  std::vector<std::string> lines;
  int32_t level = 0;
  float iterations = 11.5f;
  int32_t frequency = 5;
  bool weighted = false;
  bool evolution = true;
  bool warnings = true;
};

TEST_F(SetUpForm, TakesBackTheAnswersAndStoresTheWarningsFlag) {
  // The last three fields take no value line; each click reverses its flag from the fixture's
  // starting value.
  ask("INFO. LEVEL\n2\nITER / PAR\n20.5\nDIS. FREQ.\n3\nEVOLUTION\nWARN CLICK\nWEIGHTED\nO.K.\n", true);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(level, 2);
  EXPECT_FLOAT_EQ(iterations, 20.5f);
  EXPECT_EQ(frequency, 3);
  EXPECT_FALSE(evolution);
  EXPECT_FALSE(warnings);
  EXPECT_TRUE(weighted);
  // Starts as the opposite of the expected value, so false can only come from the lookup.
  bool stored = true;
  int rc = 0;
  IO_INQ_LKEYVALUE("KANU_WARNINGS_USER_INPUT", stored, rc, status);
  EXPECT_FALSE(stored);
}

// Without variances there is no weighting field: the flag keeps its value.
TEST_F(SetUpForm, WeightingOnlyWithVariances) {
  weighted = true;
  ask("O.K.\n", false);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(weighted);
}

// The stored warnings flag replaces the caller's, also when the form is
// cancelled; cancelling changes nothing else.
TEST_F(SetUpForm, CancelKeepsTheValuesButTakesTheStoredWarningsFlag) {
  int rc = 0;
  IO_SET_LKEYVALUE("KANU_WARNINGS_USER_INPUT", false, rc, status);
  // The 9 is entered before the cancel, so a frequency still at 5 shows that the entry was
  // dropped.
  ask("DIS. FREQ.\n9\nCANCEL\n", true);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(frequency, 5);
  EXPECT_FALSE(warnings);
}

}  // namespace
}  // namespace talvo::test::control_forms_test
