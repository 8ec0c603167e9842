// The set-up interface without a window, its choices typed: the warnings
// of choices that need data, saving and loading the settings file, the
// two forms of the auxiliary input controls, and the experiment listed
// from a CIF file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "interface_fixture.h"
#include "main/interface/setup_interface.h"

namespace talvo::test::setup_interface_test {
namespace {

// Each test types a script of answers, one to a line, into the set-up menu through run(), then
// checks status, the console text, the experiment record or the settings database. Every script
// ends with EXIT, which leaves the menu.
class SetUp_ : public InterfaceRun {
 protected:
  void SetUp() override {
    // The base fixture is set up first, then the graphics services and 8 x 8 arrays. The arrays
    // are a precondition of the menu: with none, the set-up ends with an error status, as the last
    // test shows.
    InterfaceRun::SetUp();
    install_graphics_services();
    arrays(8, 8, false);
    // The process number keeps test programs running at the same time out of each other's folders.
    // Tests within one process use the same name in turn, which works because TearDown removes the
    // folder.
    dir_ = std::filesystem::temp_directory_path() / ("talvo_setup_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // Symbolic links are removed and not followed, so the looping link one test makes here does no
    // harm.
    std::filesystem::remove_all(dir_);
    InterfaceRun::TearDown();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The answers are queued before the call, and the capture lasts until the text is taken. The
  // result code is left in the fixture's status. The program state is not reset here, so a second
  // run in the same test sees what the first one stored.
  std::string run(const std::string& answers) {
    input(answers);
    ConsoleCapture console;
    program_state& p = main_state();
    TVO_GUI_SETUP(p.current_file_name, current(), *record_pointers().current_experiment, p.input_options, status);
    return console.text();
  }
  // A reference to the program's own record: tests set values through it before a run and read the
  // results from it afterwards.
  EXPERIMENT_RECORD& experiment() { return *record_pointers().current_experiment; }
  // The search resumes one character after each match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  std::filesystem::path dir_;
};

// Each warning has a text of its own and is expected once, so the second one also shows that the
// first refusal came back to the menu.
TEST_F(SetUp_, ChoicesThatNeedDataWarnWithoutIt) {
  const std::string text = run("GEOMETRY\nOPTIONS\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count(text, "DATA NEEDED, BUT NONE IS DEFINED"), 1) << text;
  EXPECT_EQ(count(text, "Data must be defined for this option"), 1) << text;
}

TEST_F(SetUp_, SavedSettingsLoadBackIntoTheExperiment) {
  experiment().wavelength = 0.7e-10f;
  experiment().wavelength_defined = true;
  const std::string file = path("saved.idb");
  std::string text = run("SAVE TALVO DEFAULTS\n" + file + "\nEXIT\n");
  ASSERT_TRUE(std::filesystem::exists(file)) << text;

  // Overwritten between saving and loading, so that 0.7 Angstroms can come back only from the
  // file.
  experiment().wavelength = 2.0e-10f;
  // The selection now offers the name chosen last.
  text = run("LOAD TALVO DEFAULTS\n\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(experiment().wavelength, 0.7e-10f) << text;
}

// A save that fails says in its box which file and why, as the console
// does, for each kind of name that cannot be written.
TEST_F(SetUp_, ASaveThatFailsSaysWhyInItsBox) {
  std::filesystem::create_directories(path("folder"));
  // The link's target is its own name, relative to its own folder, so following it never reaches a
  // file.
  std::filesystem::create_symlink("loop", path("loop"));
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {path("missing/saved.idb"), "The folder \"" + path("missing") + "\" does not exist"},
      {path("folder"), "It is a folder"},
      {path("loop"), "It is a chain of links that loops or holds more than 40 links"},
  };
  for (const auto& c : cases) {
    const std::string text = run("SAVE TALVO DEFAULTS\n" + c.name + "\nEXIT\n");
    EXPECT_EQ(status, STATUS_GOOD);
    const std::size_t box = text.find("Problem outputting values to file");
    ASSERT_NE(box, std::string::npos) << text;
    // Both searches start at the box's heading, so a mention of the name or the reason earlier in
    // the console does not count.
    EXPECT_NE(text.find(c.name, box), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason, box), std::string::npos) << text;
  }
  // A save that writes leaves no reason behind.
  run("SAVE TALVO DEFAULTS\n" + path("saved.idb") + "\nEXIT\n");
  // The loop ended on a failed save, so this checks that a good save clears the reason, not just
  // that it starts empty.
  EXPECT_TRUE(database_save_failure().empty());
}

TEST_F(SetUp_, TheInputOptionsFormStoresEveryOption) {
  program_state& p = main_state();
  run("INPUT OPTIONS\nAUTO CIF INPUT\nYES\nINPUT WAVELENGTH\nNO\nO.K.\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(p.input_options.automatic_input_from_cif);
  EXPECT_FALSE(p.input_options.wavelength);
  for (int n = 1; n <= INPUT_OPTIONS_BLOCK::COUNT; ++n) {
    // Starts as the opposite of the expected flag, and rc as a failure, so a lookup that sets
    // neither cannot pass. Options are numbered from 1 to COUNT inclusive.
    bool value = !p.input_options.flag(n);
    int rc = -1;
    IO_INQ_LKEYVALUE(input_option_key(n), value, rc, status);
    EXPECT_EQ(rc, 0) << input_option_key(n);
    EXPECT_EQ(value, p.input_options.flag(n)) << input_option_key(n);
  }

  // CANCEL after a change keeps the block and the database.
  run("INPUT OPTIONS\nINPUT UNIT CELL\nNO\nCANCEL\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(p.input_options.cell);
  bool cell = false;
  int rc = 0;
  IO_INQ_LKEYVALUE("AUXILIARY_INPUT_CELL", cell, rc, status);
  EXPECT_TRUE(cell);
}

// Only the wavelength switch and the x pixel size are typed; the other values must come from the
// record. Pixel sizes are typed in microns, so 50 is stored as 50.0e-6.
TEST_F(SetUp_, TheOverrideFormStartsFromTheRecordAndStoresMetres) {
  EXPERIMENT_RECORD& e = experiment();
  e.sample_distance = 0.3f;
  e.wavelength = 1.0e-10f;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 100.0e-6f;
  run("OVER-RIDE VALUES\nOVER-RIDE WAVELENGTH\nYES\nDEFAULT X-PIXEL SIZE\n50\nO.K.\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  struct Key {
    const char* name;
    float value;
  };
  for (const Key& k : {Key{"DEFAULT_WAVELENGTH", 1.0e-10f}, Key{"DEFAULT_DETECTOR_DISTANCE", 0.3f},
                       Key{"DEFAULT_X_PIXEL_SIZE", 50.0e-6f}, Key{"DEFAULT_Y_PIXEL_SIZE", 100.0e-6f}}) {
    float value = 0.0f;
    int rc = -1;
    IO_INQ_RKEYVALUE(k.name, value, rc, status);
    EXPECT_EQ(rc, 0) << k.name;
    // The tolerance is relative because the values run from 1.0e-10 to 0.3: a fixed one that
    // suited the distance would accept any wavelength.
    EXPECT_NEAR(value, k.value, k.value * 1e-5) << k.name;
  }
  bool on = false;
  int rc = 0;
  IO_INQ_LKEYVALUE("OVERRIDE_WAVELENGTH", on, rc, status);
  EXPECT_TRUE(on);
  // The variable still holds true from the lookup before, so false here has to be read from the
  // database.
  IO_INQ_LKEYVALUE("OVERRIDE_DISTANCE", on, rc, status);
  EXPECT_FALSE(on);
  EXPECT_FLOAT_EQ(e.x_pixel_size, 100.0e-6f);  // the record waits for the next input

  // The database now gives the form's values; CANCEL changes nothing.
  e.wavelength = 3.0e-10f;
  // Three wavelengths are now in play: 1 Angstrom in the database, 3 in the record and 9 typed.
  // Finding 1 afterwards shows that neither of the others was stored.
  run("OVER-RIDE VALUES\nDEFAULT WAVELENGTH\n9\nCANCEL\nEXIT\n");
  float wavelength = 0.0f;
  IO_INQ_RKEYVALUE("DEFAULT_WAVELENGTH", wavelength, rc, status);
  EXPECT_FLOAT_EQ(wavelength, 1.0e-10f);
}

// A CIF file of experiment values: the wavelength, and a unit cell and UB
// matrix when asked for.
void write_cif(const std::string& name, bool cell, bool ub) {
  // The stream closes when the function returns, so the file is complete before the program opens
  // it.
  std::ofstream out(name);
  out << "data_experiment\n\n_diffrn.id DS1\n_diffrn_radiation.diffrn_id DS1\n"
         "_diffrn_radiation.wavelength_id WL1\n_diffrn_radiation_wavelength.id WL1\n"
         "_diffrn_radiation_wavelength.wavelength 1.5\n_diffrn_radiation_wavelength.wt 1.0\n";
  if (cell)
    out << "_cell.entry_id experiment\n_cell.length_a 6.14\n_cell.length_b 7.5\n_cell.length_c 8.25\n"
           "_cell.angle_alpha 90.0\n_cell.angle_beta 95.5\n_cell.angle_gamma 120.0\n";
  if (ub)
    out << "_diffrn_orient_matrix.id DS1\n_diffrn_orient_matrix.UB[1][1] 2.0\n_diffrn_orient_matrix.UB[1][2] 0.0\n"
           "_diffrn_orient_matrix.UB[1][3] 0.0\n_diffrn_orient_matrix.UB[2][1] 0.0\n"
           "_diffrn_orient_matrix.UB[2][2] 4.0\n_diffrn_orient_matrix.UB[2][3] 0.0\n"
           "_diffrn_orient_matrix.UB[3][1] 0.0\n_diffrn_orient_matrix.UB[3][2] 0.0\n"
           "_diffrn_orient_matrix.UB[3][3] 0.5\n";
}

TEST_F(SetUp_, TheExperimentFromACifFileIsListed) {
  struct Case {
    const char* file;
    bool cell, ub;
    bool cell_listed, ub_listed, warned;
  };
  // What is listed differs from what the file holds: the cell is listed only when a matrix comes
  // with it, while a matrix is listed even without a cell.
  const Case cases[] = {
      {"full.cif", true, true, true, true, false},
      {"cell_only.cif", true, false, false, false, true},  // a zero matrix cannot be inverted
      {"ub_only.cif", false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Without the reset, the matrix of full.cif could carry over into cell_only.cif and hide its
    // warning. The reset also drops the arrays, so they are made again before the run.
    main_state_reset_for_tests();
    arrays(8, 8, false);
    write_cif(path(c.file), c.cell, c.ub);
    const std::string text = run("EXPERIMENTAL DETAILS\n" + path(c.file) + "\nEXIT\n");
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(count(text, "Inputting experimental geometry from file:\n" + path(c.file) + "\n"), 1) << text;
    EXPECT_EQ(count(text, "Wavelength =      1.50000 Angstroms"), 1) << text;
    EXPECT_EQ(count(text, "Cell length b =      7.50000 Angstroms"), c.cell_listed ? 1 : 0) << text;
    EXPECT_EQ(count(text, "Cell angle beta =     95.50000 degrees"), c.cell_listed ? 1 : 0);
    EXPECT_EQ(count(text, "UB Matrix = "), c.ub_listed ? 1 : 0) << text;
    EXPECT_EQ(count(text, "The UB matrix could not be inverted; re-enter values"), c.warned ? 1 : 0);
    EXPECT_EQ(experiment().ub_defined, c.ub);
    // The inverse of the full file's diagonal matrix; none without a cell.
    EXPECT_FLOAT_EQ(experiment().ub_inverse[ub_index(2, 2)], c.cell_listed ? 0.25f : 0.0f);
  }
}

// The typed "^" is the escape. The status must be good again at the end and the wavelength
// unchanged, as no file was read.
TEST_F(SetUp_, AnEscapeInTheFileSelectionEndsOnlyThatChoice) {
  experiment().wavelength = 2.0e-10f;
  run("EXPERIMENTAL DETAILS\n^\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(experiment().wavelength, 2.0e-10f);
}

TEST_F(SetUp_, ARecordWithoutArraysIsRefused) {
  // Undoes the arrays made in SetUp, leaving the record as it is before any image is defined.
  main_state_reset_for_tests();
  const std::string text = run("EXIT\n");
  EXPECT_EQ(status, TVO_BASE + 1);
}

}  // namespace
}  // namespace talvo::test::setup_interface_test
