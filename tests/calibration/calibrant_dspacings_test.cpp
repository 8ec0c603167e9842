// The calibrant menu with its choices typed (no window open), the built-in
// tables, and a user's list of d-spacings read from a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calibration/calibrant/calibrant_dspacings.h"
#include "dialogue/database/database.h"
#include "support/capture.h"
#include "support/chosen_file.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"
#include "synthetic_image.h"

namespace talvo::test::calibrant_dspacings_test {
namespace {

// Runs the calibrant menu on scripted answers, with a small blank image and a default experiment
// record, so a test sees only the returned choice, the status and the printed lines.
class CalibrantChoice : public ScriptedInput {
 protected:
  std::string choose(const std::string& answers, std::vector<std::string>* lines = nullptr) {
    IMAGE_RECORD image = synthetic_image(8, 8, [](double, double) { return 0.0; });
    // The axes hold pixel centres, from 0.5 for the first pixel to 7.5 for the eighth. i counts
    // from 1 while the vectors are indexed from 0.
    for (int32_t i = 1; i <= 8; ++i) image.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    for (int32_t i = 1; i <= 8; ++i) image.YAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    EXPERIMENT_RECORD e;
    set_input(answers);
    ConsoleCapture out;
    std::string chosen;
    TVO_INP_CALIBRANT(image, e, chosen, status);
    // The lines are taken while the capture still exists, since it ends with this function.
    if (lines != nullptr) *lines = out.lines();
    return chosen;
  }
};

TEST_F(CalibrantChoice, EveryChoiceLeavesTheMenuAndHelpDoesNot) {
  for (const char* item : {"CANCEL", "ALUMINA (Al2O3)", "CERIUM DIOXIDE", "LANTHANUM HEXABORIDE", "PARAFFIN WAX",
                           "SODIUM CHLORIDE", "SILICON", "USER DEFINED", "SILVER BEHENATE"}) {
    EXPECT_EQ(choose(std::string(item) + "\n"), item);
    EXPECT_EQ(status, STATUS_GOOD) << item;
  }
  // "?" and "HELP" show their boxes (typed "O.K.") and ask again.
  std::vector<std::string> lines;
  // One call takes all five answers, so getting SILICON back shows that neither help request was
  // returned as a choice.
  EXPECT_EQ(choose("?\nO.K.\nHELP\nO.K.\nSILICON\n", &lines), "SILICON");
  auto has = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
  EXPECT_TRUE(has("SILVER BEHENATE: [CH_3(CH_2)_20 COOAg] powder e.g. NIST standard"));
  EXPECT_TRUE(has("effects, or to treat mixed samples."));
}

TEST(CalibrantTables, HoldTheDspacingsInMetresInDecreasingOrder) {
  // values counts the tabulated entries and used is the table's own smaller or equal count. In
  // these cases used stops at 15: 16, 29 and 31 values give 15, while 13 and 2 are used in full.
  struct Case {
    const char* name;
    int32_t values, used;
    float first, last;  // Angstroms
  };
  for (const Case c : {Case{"SODIUM CHLORIDE", 16, 15, 2.821f, 0.8141f}, Case{"SILICON", 15, 15, 3.1355f, 0.707f},
                       Case{"LANTHANUM HEXABORIDE", 15, 15, 4.15695f, 0.9798025f},
                       Case{"CERIUM DIOXIDE", 29, 15, 3.124101f, 0.620696f},
                       Case{"ALUMINA (Al2O3)", 31, 15, 3.479f, 0.997f},
                       Case{"SILVER BEHENATE", 13, 13, 58.38f, 4.4908f}, Case{"PARAFFIN WAX", 2, 2, 4.14f, 3.72f}}) {
    const CALIBRANT_TABLE* t = calibrant_table(c.name);
    // A missing table ends the test here, because the checks below dereference the pointer.
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(t->values, c.values) << c.name;
    EXPECT_EQ(t->used, c.used) << c.name;
    EXPECT_FLOAT_EQ(t->dspacings[0], c.first * 1.0e-10f) << c.name;
    EXPECT_FLOAT_EQ(t->dspacings[static_cast<std::size_t>(c.values - 1)], c.last * 1.0e-10f) << c.name;
    // A zero follows the last value, so the array needs room for one entry more than the count.
    // For alumina, with 31 values, this reads index 31.
    EXPECT_EQ(t->dspacings[static_cast<std::size_t>(c.values)], 0.0f) << c.name;
    for (int32_t i = 1; i < c.values; ++i)
      EXPECT_LE(t->dspacings[static_cast<std::size_t>(i)], t->dspacings[static_cast<std::size_t>(i - 1)]) << c.name;
  }
  // USER DEFINED can be chosen in the menu but has no table, so a caller has to expect a null
  // pointer. Trailing blanks in a name do not stop a table from being found.
  EXPECT_EQ(calibrant_table("USER DEFINED"), nullptr);
  EXPECT_NE(calibrant_table("SILICON   "), nullptr);
}

class CalibrantUserFile : public ScriptedInput {
 protected:
  // Reads the list through a scripted file selection and keeps the results in the fields below.
  // retstat and count are not reset between calls, so a second read in one test starts with what
  // the first one left.
  std::vector<std::string> read(const std::string& name, int32_t max) {
    ChosenFile chosen(name);
    ConsoleCapture out;
    // The fill of -5 can't come from a file, as only positive values are kept, so it marks
    // elements that were not written. At least one element exists even for a maximum of 0, which
    // keeps values[0] valid.
    values.assign(static_cast<std::size_t>(std::max(max, 1)), -5.0f);
    TVO_CALIBRANT_USER(max, retstat, count, values.data(), status);
    offered = chosen.offered;
    return out.lines();
  }
  // Looks up the file name kept in the database and cuts it to the reported length. A nonzero rc
  // gives a text that no path in these tests equals.
  std::string stored_name() {
    int length = 0;
    int rc = 0;
    std::string value;
    IO_INQ_KEYVALUE("CALIBRANT_USER_FILE", length, value, rc, status);
    return rc == 0 ? value.substr(0, static_cast<std::size_t>(length)) : "(absent)";
  }
  std::vector<float> values;
  int32_t retstat = -1;
  int32_t count = -1;
  std::string offered;
};

TEST_F(CalibrantUserFile, ReadsAngstromsIntoMetresAndKeepsTheName) {
  ScratchFolder folder("calibrant_user");
  const std::string file = folder.path("silicon.Ds");
  // Text after the number, here the reflection in brackets, must not disturb the reading of the
  // line.
  write_file(file, "3.1355  (111)\n1.9201\n");
  read(file, 50);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(offered, "sample.Ds");
  EXPECT_EQ(retstat, 0);
  ASSERT_EQ(count, 2);
  EXPECT_FLOAT_EQ(values[0], 3.1355e-10f);
  EXPECT_FLOAT_EQ(values[1], 1.9201e-10f);
  EXPECT_EQ(stored_name(), file);

  // At most the maximum is read; the next selection starts from the name
  // kept.
  std::string many;
  // The lines count down from 60 to 1, so the fiftieth value is 60 - 49 = 11 and the last ten
  // lines are left unread.
  for (int i = 0; i < 60; ++i) many += std::to_string(60 - i) + "\n";
  write_file(file, many);
  read(file, 50);
  EXPECT_EQ(offered, file);
  EXPECT_EQ(count, 50);
  EXPECT_FLOAT_EQ(values[49], 11.0e-10f);
}

TEST_F(CalibrantUserFile, ValuesThatAreNotPositiveAreDroppedAndCancelReadsNothing) {
  ScratchFolder folder("calibrant_user_bad");
  const std::string file = folder.path("bad.Ds");
  write_file(file, "4.0\n0\n-2.0\nrubbish\n2.0\n");
  const std::vector<std::string> lines = read(file, 50);
  ASSERT_EQ(status, STATUS_GOOD);
  // The zero, the negative number and the unreadable line leave no gaps: 4.0 and 2.0 end up in the
  // first two elements.
  ASSERT_EQ(count, 2);
  EXPECT_FLOAT_EQ(values[0], 4.0e-10f);
  EXPECT_FLOAT_EQ(values[1], 2.0e-10f);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "WARNING: D-spacings that are not positive numbers have been ignored"),
            lines.end());

  read("", 50);
  EXPECT_NE(retstat, 0);
  EXPECT_EQ(values[0], -5.0f);

  read(folder.path("missing.Ds"), 50);
  // A file that can't be opened is not an error in status. Only the nonzero retstat tells the
  // caller that there are no values.
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(retstat, 0);
  EXPECT_EQ(values[0], -5.0f);

  // A maximum of 0 is a bad argument, and unlike a missing file it is reported through status.
  read(file, 0);
  EXPECT_EQ(status, TVO_BASE + 1);
}

}  // namespace
}  // namespace talvo::test::calibrant_dspacings_test
