// JCPDS version 4 cards made by a committed script: cells completed from
// the crystal system, volumes, reflections, and damaged cards.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dialogue/status.h"
#include "fileio/text/jcpds_input.h"
#include "support/chosen_file.h"
#include "scan_fixture.h"
#include "script_files.h"

namespace talvo::test::jcpds_input_test {
namespace {

// Each test gets its own card files: the script runs in SetUp, before every test body, and works
// in dir_.
class JcpdsCards : public ScanRun {
 protected:
  // The base class sets up first, since dir_ is handed to the script next. A skip raised here also
  // keeps the test body from running, so no test goes looking for cards that were not made.
  void SetUp() override {
    ScanRun::SetUp();
    if (!copy_script_files("make_jcpds_cards.py", dir_)) GTEST_SKIP() << "python3 is not installed";
  }

  // Reads into a freshly constructed card, so every value a test finds set came from this file.
  // The status is checked with EXPECT because the ASSERT macros cannot be used in a function that
  // returns a value.
  JCPDS_CARD read(const std::string& file, std::string& name) {
    JCPDS_CARD card;
    read_jcpds_card(path(file), name, card, status);
    EXPECT_EQ(status, STATUS_GOOD);
    return card;
  }
};

TEST_F(JcpdsCards, CubicCardInLowerCase) {
  std::string name;
  JCPDS_CARD card = read("gold.jcpds", name);
  EXPECT_TRUE(card.defined);
  EXPECT_EQ(card.symmetry, JCPDS_CUBIC);
  EXPECT_EQ(name, "gold");
  // The lower-case keyword "a:" is not the cell length.
  EXPECT_FLOAT_EQ(card.a, 4.0f);
  EXPECT_FLOAT_EQ(card.b, 4.0f);
  EXPECT_FLOAT_EQ(card.c, 4.0f);
  EXPECT_FLOAT_EQ(card.alpha, 90.0f);
  EXPECT_FLOAT_EQ(card.gamma, 90.0f);
  // The volume follows from the completed cell: 4 x 4 x 4 = 64.
  EXPECT_DOUBLE_EQ(card.volume, 64.0);
  EXPECT_TRUE(card.eos_defined);
  EXPECT_DOUBLE_EQ(card.k0, 167.0);
  EXPECT_DOUBLE_EQ(card.k0p, 5.5);
  // The blank line adds no reflection; commas and tabs separate too.
  ASSERT_EQ(card.num_reflections, 3);
  // The arrays count from 0, so index 1 is the second reflection of the card.
  EXPECT_FLOAT_EQ(card.intensity[1], 52.0f);
  EXPECT_EQ(card.h[1], 2);
  EXPECT_EQ(card.k[1], 0);
  EXPECT_EQ(card.h[2], 2);
  EXPECT_EQ(card.k[2], 2);
  EXPECT_FLOAT_EQ(card.intensity[2], 32.0f);
}

TEST_F(JcpdsCards, CellsAndVolumesOfTheCrystalSystems) {
  struct Case {
    const char* file;
    bool defined;
    double volume;
    float b, alpha, beta, gamma;
  };
  // The volumes follow from the angles: 38.97114 is 45 sin 120, 23.63538 is 24 sin 100, and
  // 88.38835 is 125 times the square root of 0.5. Without a symmetry the angles stay 0 but the
  // volume is 24; the general cell formula would give 0 for three zero angles.
  const Case cases[] = {
      {"zinc.jcpds", true, 38.97114, 3.0f, 90.0f, 90.0f, 120.0f},
      {"mono.jcpds", true, 23.63538, 3.0f, 90.0f, 100.0f, 90.0f},
      {"rhombo.jcpds", true, 88.38835, 5.0f, 60.0f, 60.0f, 60.0f},
      {"tric.jcpds", false, 24.0, 3.0f, 90.0f, 90.0f, 90.0f},
      {"nosym.jcpds", false, 24.0, 3.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    std::string name;
    JCPDS_CARD card = read(c.file, name);
    EXPECT_EQ(card.defined, c.defined) << c.file;
    // The expected volumes are rounded to five decimals, hence a tolerance instead of an exact
    // comparison.
    EXPECT_NEAR(card.volume, c.volume, 1.0e-4) << c.file;
    EXPECT_FLOAT_EQ(card.b, c.b) << c.file;
    EXPECT_FLOAT_EQ(card.alpha, c.alpha) << c.file;
    EXPECT_FLOAT_EQ(card.beta, c.beta) << c.file;
    EXPECT_FLOAT_EQ(card.gamma, c.gamma) << c.file;
  }
  std::string name;
  // K0 without K0P: no equation of state.
  EXPECT_FALSE(read("zinc.jcpds", name).eos_defined);
  // The triclinic card is read whole, yet stays undefined.
  EXPECT_EQ(read("tric.jcpds", name).num_reflections, 1);
}

TEST_F(JcpdsCards, ReflectionsBeyondFiftyAreIgnored) {
  std::string name;
  JCPDS_CARD card = read("many_lines.jcpds", name);
  EXPECT_TRUE(card.defined);
  EXPECT_EQ(card.num_reflections, 50);
  // Index 49 is the last of the fifty places, so the contents are checked at the limit and not
  // just the count.
  EXPECT_EQ(card.h[49], 50);
  EXPECT_EQ(name, "many_lines");
}

TEST_F(JcpdsCards, DamagedCardsStoreNothing) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"bad_index.jcpds", "PROBLEM CONVERTING DIHKL"},  {"truncated.jcpds", "PROBLEM CONVERTING DIHKL"},
      {"bad_cell.jcpds", "PROBLEM CONVERTING CELL A"},  {"bad_k0.jcpds", "PROBLEM CONVERTING KO"},
      {"bad_symmetry.jcpds", "UNKNOWN SYMMETRY TYPE"},
      {"absent.jcpds", "WARNING: Problem opening input file"},
  };
  for (const Case& c : cases) {
    JCPDS_CARD card;
    // Every field checked below starts with a recognisable value, so a partly stored card would
    // show.
    card.defined = true;
    card.symmetry = JCPDS_HEXAGONAL;
    card.a = 1.0f;
    card.k0 = 3.0;
    card.num_reflections = 2;
    card.h[0] = 7;
    std::string name = "old";
    ConsoleCapture console;
    read_jcpds_card(path(c.file), name, card, status);
    EXPECT_NE(console.text().find(std::string(c.message) + "\n"), std::string::npos) << c.file;
    // The failure is told by the console message and the undefined card; the status stays good.
    EXPECT_EQ(status, STATUS_GOOD) << c.file;
    EXPECT_FALSE(card.defined) << c.file;
    EXPECT_EQ(card.num_reflections, 0) << c.file;
    EXPECT_EQ(card.symmetry, JCPDS_HEXAGONAL) << c.file;
    EXPECT_FLOAT_EQ(card.a, 1.0f) << c.file;
    EXPECT_DOUBLE_EQ(card.k0, 3.0) << c.file;
    // The reflection count is reset to 0, but the old index values stay in the array behind it.
    EXPECT_EQ(card.h[0], 7) << c.file;
    EXPECT_EQ(name, "old") << c.file;
  }
}

TEST_F(JcpdsCards, RandomBytesGiveAnUndefinedCard) {
  // No line of the file is a keyword line: nothing is set, nothing defined.
  std::string name;
  JCPDS_CARD card = read("random.jcpds", name);
  EXPECT_FALSE(card.defined);
  EXPECT_EQ(card.num_reflections, 0);
  EXPECT_EQ(card.symmetry, 0);
}

TEST_F(JcpdsCards, TheCardFileIsChosenInTheFileSelection) {
  JCPDS_CARD card;
  std::string name = "old";
  {
    ChosenFile chosen(path("gold.jcpds"));
    FIO_IN_JCPDS(name, card, status);
    EXPECT_EQ(chosen.prompts, std::vector<std::string>{"SELECT JCPDS V4 CARD FILE"});
    EXPECT_EQ(chosen.kind, GS_FILE_INPUT);
    EXPECT_EQ(chosen.offered, "example.jcpds4");
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(card.defined);
  EXPECT_EQ(name, "gold");
  // A cancelled selection leaves the card undefined; the chosen name is
  // offered next time.
  ChosenFile cancelled("");
  FIO_IN_JCPDS(name, card, status);
  // The name holds only "gold", so the full path offered here was remembered outside the arguments
  // of the call.
  EXPECT_EQ(cancelled.offered, path("gold.jcpds"));
  // The card was defined by the first read, so this shows that the cancelled call resets it.
  EXPECT_FALSE(card.defined);
  EXPECT_EQ(card.num_reflections, 0);
  EXPECT_EQ(name, "gold");
}

}  // namespace
}  // namespace talvo::test::jcpds_input_test
