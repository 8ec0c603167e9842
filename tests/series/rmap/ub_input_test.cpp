// The input of the orientation matrix with typed answers (no window): the
// method menu, the element form, the text file, the method of two
// reflections with its forms and saved keys, and the inversion.
#include "series/rmap/ub_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "series/rmap/ub_forms.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"

namespace talvo::test::ub_input_test {
namespace {

namespace fs = std::filesystem;

class UbInput : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    folder_ = short_scratch_root() / "ub_input" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // Runs the UB input on the record with these answers; gives the console.
  std::string run(const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    TVO_RMAP_INUBMATRIX(INPUT_OPTIONS_BLOCK{}, data, e, code, status);
    return out.text();
  }
  std::string file(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  static float at(const std::array<float, 9>& m, int row, int column) { return m[ub_index(row, column)]; }

  fs::path folder_;
  IMAGE_RECORD data;
  EXPERIMENT_RECORD e;
  int32_t code = -7;
};

TEST_F(UbInput, TypedElementsAreStoredByColumnsAndInverted) {
  // Rows (1 2 0), (0 1 0), (0 0 4): element (1, 2) lies at storage index 3.
  const std::string out = run(
      "ENTER UB MATRIX ELEMENT VALUES\n"
      "UB(1, 1)\n1\nUB(1, 2)\n2\nUB(2, 2)\n1\nUB(3, 3)\n4\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(code, 0) << out;
  EXPECT_TRUE(e.ub_defined);
  const std::array<float, 9> ub = {1, 0, 0, 2, 1, 0, 0, 0, 4};
  EXPECT_EQ(e.ub_matrix, ub);
  const std::array<float, 9> inverse = {1, 0, 0, -2, 1, 0, 0, 0, 0.25f};
  for (std::size_t n = 0; n < 9; ++n) EXPECT_NEAR(e.ub_inverse[n], inverse[n], 1e-6f) << n;
}

TEST_F(UbInput, SingularMatrixIsRefusedAndTheDefinedFlagKept) {
  struct Case {
    const char* name;
    bool defined_before;
  };
  for (const Case c : {Case{"never defined", false}, Case{"defined before", true}}) {
    SCOPED_TRACE(c.name);
    e = EXPERIMENT_RECORD{};
    e.ub_defined = c.defined_before;
    status = STATUS_GOOD;
    // Every element stays 0.
    const std::string out = run("ENTER UB MATRIX ELEMENT VALUES\nO.K.\n");
    ASSERT_EQ(status, STATUS_GOOD) << out;
    EXPECT_NE(code, 0);
    EXPECT_EQ(e.ub_defined, c.defined_before);
    EXPECT_NE(out.find("The UB matrix could not be inverted; re-enter values"), std::string::npos) << out;
  }
}

TEST_F(UbInput, CancelAndHelpOfTheMethodMenu) {
  e.ub_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const EXPERIMENT_RECORD before = e;
  const std::string out = run("?\nO.K.\nCANCEL\n");
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(code, 1);
  EXPECT_EQ(e, before);
  EXPECT_NE(out.find("UNIT CELL; CLICK ...: Input from diffraction images"), std::string::npos) << out;

  // "CANCEL" in the element form: the user escape, nothing changed, no
  // inversion.
  status = STATUS_GOOD;
  code = -7;
  run("ENTER UB MATRIX ELEMENT VALUES\nUB(1, 1)\n5\nCANCEL\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(e, before);
}

TEST_F(UbInput, NineValuesFromATextFileByColumns) {
  const std::string name = file("ub.txt", "1\n2\n3\n4\n5\n6\n7\n8\n10\n");
  const std::string out = run("INPUT UB MATRIX ELEMENT FROM TEXT FILE\n" + name + "\n");
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(at(e.ub_matrix, 1, 2), 4.0f);
  EXPECT_EQ(at(e.ub_matrix, 2, 1), 2.0f);
  EXPECT_EQ(at(e.ub_matrix, 3, 3), 10.0f);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(e.ub_defined);
  EXPECT_EQ(ub_input().last_ub_file, name);
}

TEST_F(UbInput, AShortTextFileWarnsAndTheRestIsKept) {
  // Eight values: the ninth element (3, 3) keeps its 2, and the mixed
  // matrix diag(1, 1, 2) is then inverted.
  e.ub_matrix = {9, 9, 9, 9, 9, 9, 9, 9, 2};
  const std::string name = file("short.txt", "1\n0\n0\n0\n1\n0\n0\n0\n");
  const std::string out = run("INPUT UB MATRIX ELEMENT FROM TEXT FILE\n" + name + "\n");
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_NE(out.find("The UB matrix has not been input correctly"), std::string::npos) << out;
  const std::array<float, 9> ub = {1, 0, 0, 0, 1, 0, 0, 0, 2};
  EXPECT_EQ(e.ub_matrix, ub);
  EXPECT_EQ(code, 0);
  EXPECT_FLOAT_EQ(at(e.ub_inverse, 3, 3), 0.5f);

  // A file that is not there: the warning, and the matrix as it was.
  status = STATUS_GOOD;
  const std::string missing = run("INPUT UB MATRIX ELEMENT FROM TEXT FILE\n" + (folder_ / "none.txt").string() + "\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(missing.find("The UB matrix has not been input correctly"), std::string::npos) << missing;
  EXPECT_EQ(e.ub_matrix, ub);
}

// The cubic cell of 5 Angstroms at a wavelength of 1 Angstrom: (1 0 0) at
// two-theta 11.5 degrees with every goniometer angle 0, and (0 1 0) at the
// same two-theta with phi 90 degrees.
const std::string kTwoReflections =
    "UNIT CELL; ANGLES AND INDICES OF TWO REFECTIONS\n"
    "a\n5\nb\n5\nc\n5\nalpha\n90\nbeta\n90\ngamma\n90\nO.K.\n"
    "h\n1\n2-Theta\n11.5\nO.K.\n"
    "k\n1\n2-Theta\n11.5\nPHI\n90\nO.K.\n";

TEST_F(UbInput, TwoReflectionsGiveTheKnownMatrixAndAreSaved) {
  e.wavelength = 1.0e-10f;
  const std::string out = run(kTwoReflections);
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(e.ub_defined);
  const float want[3][3] = {{0.198997f, 0.02f, 0.0f}, {-0.02f, 0.198997f, 0.0f}, {0.0f, 0.0f, 0.2f}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(at(e.ub_matrix, i, j), want[i - 1][j - 1], 2e-6f) << i << "," << j;
  EXPECT_NE(out.find("INFO: Diffractometer UB matrix (Busing and Levy):"), std::string::npos) << out;

  // The record keeps the secondary reflection's angles, start and end.
  constexpr double kDegree = std::numbers::pi / 180.0;
  EXPECT_DOUBLE_EQ(e.two_theta, 11.5 * kDegree);
  EXPECT_DOUBLE_EQ(e.phi_start, 90.0 * kDegree);
  EXPECT_DOUBLE_EQ(e.phi_end, 90.0 * kDegree);
  EXPECT_TRUE(e.goniometer_defined);
  EXPECT_TRUE(e.two_theta_defined);
  EXPECT_FALSE(e.cell_defined);

  // The cell, indices and angles (degrees) are kept for the next run.
  int rc = 0;
  float a = 0.0f;
  IO_INQ_RKEYVALUE("GAMMA_UNIT_CELL", a, rc, status);
  EXPECT_EQ(a, 90.0f);
  int32_t index = 0;
  IO_INQ_IKEYVALUE("H_1", index, rc, status);
  EXPECT_EQ(index, 1);
  IO_INQ_IKEYVALUE("K_2", index, rc, status);
  EXPECT_EQ(index, 1);
  double angle = 0.0;
  IO_INQ_DKEYVALUE("PHI_2", angle, rc, status);
  EXPECT_DOUBLE_EQ(angle, 90.0);
  IO_INQ_DKEYVALUE("TWO_THETA_1", angle, rc, status);
  EXPECT_DOUBLE_EQ(angle, 11.5);

  // A second run offers what was saved: O.K. on every form gives the same
  // matrix.
  const std::array<float, 9> first = e.ub_matrix;
  e = EXPERIMENT_RECORD{};
  e.wavelength = 1.0e-10f;
  run("UNIT CELL; ANGLES AND INDICES OF TWO REFECTIONS\nO.K.\nO.K.\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(e.ub_matrix, first);
}

TEST_F(UbInput, ReflectionFormKeysFollowTheNumber) {
  // Any number but 1 uses the keys ending in "2"; the angle is stored in
  // degrees and kept in the record in radians.
  int32_t h = 0, k = 0, l = 0;
  set_input("l\n3\n2-Theta\n30\nO.K.\n");
  {
    ConsoleCapture out;
    TVO_GUI_REFLECTION(false, 7, "ENTER SECONDARY REFLECTION", h, k, l, e, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(l, 3);
  EXPECT_DOUBLE_EQ(e.two_theta, 30.0 * 3.141592653589793 / 180.0);
  int rc = 0;
  int32_t stored = 0;
  IO_INQ_IKEYVALUE("L_2", stored, rc, status);
  EXPECT_EQ(stored, 3);
  double degrees = 0.0;
  IO_INQ_DKEYVALUE("TWO_THETA_2", degrees, rc, status);
  EXPECT_DOUBLE_EQ(degrees, 30.0);
  IO_INQ_DKEYVALUE("TWO_THETA_1", degrees, rc, status);
  EXPECT_EQ(rc, 2);
}

TEST_F(UbInput, ZeroReflectionGivesAMatrixThatIsRefused) {
  e.wavelength = 1.0e-10f;
  const std::string out = run(
      "UNIT CELL; ANGLES AND INDICES OF TWO REFECTIONS\n"
      "a\n5\nb\n5\nc\n5\nalpha\n90\nbeta\n90\ngamma\n90\nO.K.\n"
      "h\n0\nk\n0\nl\n0\nO.K.\nk\n1\n2-Theta\n11.5\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_NE(code, 0);
  EXPECT_FALSE(e.ub_defined);
  EXPECT_NE(out.find("The UB matrix could not be inverted; re-enter values"), std::string::npos) << out;
}

}  // namespace
}  // namespace talvo::test::ub_input_test
