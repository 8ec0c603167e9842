// The geometry command and the geometry file: the exact layout written,
// reading it back, damaged and foreign files, and the end of the input in
// the middle of each dialogue.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "interface_fixture.h"
#include "calibration/calibrant/geometry_command.h"
#include "main/interface/geometry_file.h"

namespace talvo::test::geometry_test {
namespace {

namespace fs = std::filesystem;

// Drives the geometry save, load and enquiry commands with typed answers, then checks the record,
// the region, the status and the console text that come out. SetUp gives each test an empty work
// folder, a 32 by 32 array and a default experiment record. A load test writes a file, answers the
// prompt with its name and lets the command change the shared record and region in place. The
// status is shared too, so a test that goes on after an escape or a refusal first calls
// IO_STATUS_RESET.
class Geometry : public InterfaceRun {
 protected:
  void SetUp() override {
    InterfaceRun::SetUp();
    // The commands remember the last file names beyond a single call. Without this reset a name
    // given in one test would be offered in the next, and the check for the default "[talvo.geo]"
    // would depend on the order of the tests.
    geometry_files_reset_for_tests();
    io_state().PAGER_ON = false;
    // Named from the work folder: the prompts show the names, and a prompt
    // cuts a long default short, so the names must not grow with the
    // checkout's path.
    folder_ = "geometry_test";
    // Files left by an earlier run must go, because some tests count the entries of the folder and
    // expect exactly one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The size sets the limits for the region tests: an end element of 32 is the last one
    // accepted, 33 lies outside.
    arrays(32, 32, false);
    define(current(), 1.0f);
    // The layout test prints these defaults unchanged, so a new default value also changes the
    // lines expected there.
    TVO_DEF_EXPERIMENT(experiment_, status);
  }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  // Binary mode keeps the line ends as they are on disk, so texts compare byte for byte. A file
  // that cannot be opened gives an empty string, not a failure.
  static std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Binary mode again: the "\r\n" put into one test file must reach the reader unaltered on every
  // platform. An existing file of that name is replaced.
  static void write_file(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
  }

  // Runs the dialogue on the answers and returns what it wrote.
  template <typename F>
  std::string dialogue(const std::string& answers, F&& body) {
    // The answers have to be in place before the body runs, and the text is fetched while the
    // capture still exists. Answers that run out act as the end of the input, which several tests
    // use on purpose.
    input(answers);
    stdin_substitute(&input_);
    ConsoleCapture console;
    body();
    return console.text();
  }

  // Overwrites the same "in.geo" at each call. The record and the region are not reset here, so in
  // a loop the values from one load are still there at the next.
  std::string load(const std::string& file_text) {
    write_file(path("in.geo"), file_text);
    return dialogue(path("in.geo") + "\n", [&] { TVO_LOADGEOMETRY(current(), experiment_, status); });
  }

  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  fs::path folder_;
  EXPERIMENT_RECORD experiment_;
};

// The same two lines that geometry_file_lines writes first; the second holds a single blank and is
// not empty.
const std::string kHeader = "! TALVO Experimental Geometry Parameter File\n \n";

TEST_F(Geometry, FileLinesHaveTheExactLayout) {
  // The blanks count, also those at the end of a line. Reals carry five significant digits: 0.3 is
  // printed plainly with four blanks where an exponent would stand, while 0.0001 becomes
  // 0.10000E-03. The element numbers are right-aligned, so 1 and 1024 take the same width.
  const std::vector<std::string> lines = geometry_file_lines(experiment_, {1, 1, 1024, 1024});
  EXPECT_EQ(lines, (std::vector<std::string>{"! TALVO Experimental Geometry Parameter File",
                                             " ",
                                             "WAVELENGTH =  0.10000E-09",
                                             "SAMPLE_DISTANCE =  0.30000    ",
                                             "TILT_ROTATION =   0.0000    ",
                                             "TILT_ANGLE =   0.0000    ",
                                             "DETECTOR_ROTATION =   0.0000    ",
                                             "X_BEAM_CENTRE =   1024.0    ",
                                             "Y_BEAM_CENTRE =   1024.0    ",
                                             "X_PIXEL_SIZE =  0.10000E-03",
                                             "Y_PIXEL_SIZE =  0.10000E-03",
                                             "X_START_ELEMENT =          1",
                                             "Y_START_ELEMENT =          1",
                                             "X_END_ELEMENT =       1024",
                                             "Y_END_ELEMENT =       1024"}));
}

TEST_F(Geometry, SavedFileReadsBackToFiveDigits) {
  // More digits than the file can hold: 1.5406123E-10 is written as 0.15406E-09, a relative change
  // of about 8 in 10**6, which is inside the tolerance used below.
  experiment_.wavelength = 1.5406123e-10f;
  experiment_.sample_distance = 0.2345678f;
  experiment_.tilt_plane_rotation = -0.7853982f;
  experiment_.tilt_angle = 0.0174533f;
  experiment_.detector_rotation = 0.001234567f;
  // Both beam coordinates fit into five digits and are exact in binary, so they can be compared
  // for equality after the round trip.
  experiment_.x_beam = 15.25f;
  experiment_.y_beam = -3.125f;
  experiment_.x_pixel_size = 7.5e-5f;
  experiment_.y_pixel_size = 1.72e-4f;
  // Four different limits inside the array, so that limits swapped in the file would show.
  current().roi = {2, 3, 30, 31};
  std::string out = dialogue(path("saved.geo") + "\n", [&] { TVO_SAVEGEOMETRY(current(), experiment_, status); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(out, "GEOMETRY FILE NAME [talvo.geo]:")) << out;
  std::string expected;
  for (const std::string& line : geometry_file_lines(experiment_, current().roi)) expected += line + "\n";
  EXPECT_EQ(read_file(path("saved.geo")), expected);
  // Only the file itself is left in the folder: no temporary beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1);

  EXPERIMENT_RECORD before = experiment_;
  EXPERIMENT_RECORD back;
  // Set back to the full array, so that the limits checked after the load can only have come from
  // the file.
  current().roi = {1, 1, 32, 32};
  out = dialogue(path("saved.geo") + "\n", [&] { TVO_LOADGEOMETRY(current(), back, status); });
  EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
  // Five significant digits: a relative difference of at most 5 in 10**5.
  auto five_digits = [](float a, float b) { return std::fabs(a - b) <= 5.0e-5f * std::fabs(b); };
  EXPECT_TRUE(five_digits(back.wavelength, before.wavelength));
  EXPECT_TRUE(five_digits(back.sample_distance, before.sample_distance));
  EXPECT_TRUE(five_digits(back.tilt_plane_rotation, before.tilt_plane_rotation));
  EXPECT_TRUE(five_digits(back.tilt_angle, before.tilt_angle));
  EXPECT_TRUE(five_digits(back.detector_rotation, before.detector_rotation));
  EXPECT_EQ(back.x_beam, 15.25f);
  EXPECT_EQ(back.y_beam, -3.125f);
  // These sizes have at most three digits and lose nothing in the file; the small tolerance only
  // allows for the conversion to and from text.
  EXPECT_NEAR(back.x_pixel_size, 7.5e-5f, 1.0e-10f);
  EXPECT_NEAR(back.y_pixel_size, 1.72e-4f, 1.0e-9f);
  EXPECT_EQ(current().roi.x_start, 2);
  EXPECT_EQ(current().roi.y_end, 31);
  // The four keys with a flag set it; the pixel sizes leave theirs alone.
  EXPECT_TRUE(back.wavelength_defined && back.distance_defined && back.tilt_defined && back.beam_centre_defined);
  EXPECT_FALSE(back.pixel_sizes_defined);

  // The name given is offered next time, separately for each command.
  out = dialogue("\n", [&] { TVO_SAVEGEOMETRY(current(), experiment_, status); });
  EXPECT_TRUE(has(out, "[" + path("saved.geo") + "]")) << out;
  EXPECT_EQ(geometry_files().load_file, path("saved.geo"));
}

TEST_F(Geometry, LinesAreUsedOnlyWhenTheyParse) {
  const EXPERIMENT_RECORD before = experiment_;
  std::string out = load(kHeader +
                         "wavelength = 2.0E-10\n"            // lower-case key: skipped
                         "SAMPLE_DISTANCE 0.5\n"             // two tokens: skipped
                         "X_BEAM_CENTRE : 12.5\n"            // any second word
                         "Y_BEAM_CENTRE = twelve\n"          // no number: unchanged
                         "TILT_ANGLE = 0.1\r\n"              // CR LF line end
                         "UNKNOWN_KEY = 5\n"
                         "\n"
                         "DETECTOR_ROTATION = 0.2\n"
                         "DETECTOR_ROTATION = 0.3\n");       // the last value counts
  // A skipped line gives no warning and does not stop the reading: the rotation is still taken
  // after the unknown key and the empty line.
  EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(experiment_.wavelength, before.wavelength);
  EXPECT_EQ(experiment_.sample_distance, before.sample_distance);
  EXPECT_EQ(experiment_.x_beam, 12.5f);
  EXPECT_EQ(experiment_.y_beam, before.y_beam);
  EXPECT_EQ(experiment_.tilt_angle, 0.1f);
  EXPECT_EQ(experiment_.detector_rotation, 0.3f);
  // The file names no element, so the region keeps its limits.
  EXPECT_EQ(current().roi.x_end, 32);
}

TEST_F(Geometry, ReadingToTheEndOfTheFileIsNoError) {
  // The three texts end after a value, straight after the header, and before any line at all. The
  // last is refused as a foreign file, yet that too must leave the status good and no error
  // position.
  for (const std::string& text : {kHeader + "WAVELENGTH = 2.0E-10\n", kHeader, std::string()}) {
    SCOPED_TRACE(text);
    load(text);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(trim_blanks(io_error_position()), "");
  }
}

TEST_F(Geometry, ForeignAndMissingFilesChangeNothing) {
  const EXPERIMENT_RECORD before = experiment_;
  struct Case {
    std::string text;
    std::string warning;
  };
  // The first header differs from the real one only in its letter case, so the comparison is
  // exact. The wavelength line below it is well formed and must still not be taken.
  const Case cases[] = {
      {"! talvo experimental geometry parameter file\nWAVELENGTH = 2.0E-10\n",
       "WARNING: File is not a TALVO geometry file\n"},
      {"", "WARNING: File is not a TALVO geometry file\n"},
      {"WAVELENGTH = 2.0E-10\n", "WARNING: File is not a TALVO geometry file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out = load(c.text);
    EXPECT_TRUE(has(out, c.warning)) << out;
    EXPECT_EQ(experiment_, before);
    EXPECT_EQ(status, STATUS_GOOD);
  }
  std::string out =
      dialogue(path("missing.geo") + "\n", [&] { TVO_LOADGEOMETRY(current(), experiment_, status); });
  EXPECT_TRUE(has(out, "WARNING: File not found\n")) << out;
  EXPECT_EQ(experiment_, before);
  EXPECT_EQ(status, STATUS_GOOD);
}

// The four limits are judged together after missing ones are filled in from the current region:
// either the whole region is taken or none of it.
TEST_F(Geometry, RegionOutsideTheArrayIsKept) {
  const REGION_RECORD full{1, 1, 32, 32};
  struct Case {
    std::string lines;
    REGION_RECORD expected;
    bool warned;
  };
  // In the first case 5 and 20 join the current 1 and 32 to give {5, 1, 32, 20}. In the third an
  // end of 4 would be valid alone, but falls with the start of -3. Limits of 20 to 10 are each
  // inside the array but in the wrong order. The last number is too large for a 32-bit integer, so
  // its line is dropped before the region is judged, hence no warning.
  const Case cases[] = {
      {"X_START_ELEMENT = 5\nY_END_ELEMENT = 20\n", {5, 1, 32, 20}, false},
      {"X_START_ELEMENT = 0\n", full, true},
      {"Y_START_ELEMENT = -3\nY_END_ELEMENT = 4\n", full, true},
      {"X_END_ELEMENT = 33\n", full, true},
      {"X_START_ELEMENT = 20\nX_END_ELEMENT = 10\n", full, true},
      {"Y_END_ELEMENT = 99999999999\n", full, false},  // does not convert: skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // The first case changes the region, which would otherwise carry over into the cases after it.
    current().roi = full;
    std::string out = load(kHeader + "WAVELENGTH = 2.0E-10\n" + c.lines);
    EXPECT_EQ(current().roi.x_start, c.expected.x_start);
    EXPECT_EQ(current().roi.y_start, c.expected.y_start);
    EXPECT_EQ(current().roi.x_end, c.expected.x_end);
    EXPECT_EQ(current().roi.y_end, c.expected.y_end);
    EXPECT_EQ(has(out, "WARNING: The region in the file lies outside the data array; the region is unchanged"),
              c.warned)
        << out;
    // The other values of the file are taken all the same.
    EXPECT_EQ(experiment_.wavelength, 2.0e-10f);
    EXPECT_EQ(status, STATUS_GOOD);
  }
}

TEST_F(Geometry, SaveFailureIsReportedAndTheOldFileKept) {
  std::string out =
      dialogue(path("no/such/folder.geo") + "\n", [&] { TVO_SAVEGEOMETRY(current(), experiment_, status); });
  EXPECT_TRUE(has(out, "WARNING: The geometry file \"" + path("no/such/folder.geo") +
                           "\" cannot be written: the folder \"" + path("no/such") + "\" does not exist"))
      << out;
  // A file that cannot be written is a warning for the user, not an error status, so the calling
  // menu can carry on.
  EXPECT_EQ(status, STATUS_GOOD);

  // The rename over a folder of that name fails: the temporary goes, the
  // folder stays.
  fs::create_directories(path("taken.geo/inside"));
  out = dialogue(path("taken.geo") + "\n", [&] { TVO_SAVEGEOMETRY(current(), experiment_, status); });
  EXPECT_TRUE(has(out, "WARNING: The geometry file \"" + path("taken.geo") + "\" cannot be written: it is a folder"))
      << out;
  EXPECT_TRUE(fs::is_directory(path("taken.geo/inside")));
  // The one entry is "taken.geo" itself: no temporary remains, and the failed save before it did
  // not create the folder "no".
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Geometry, EndOfInputAtTheFileNamePrompts) {
  const EXPERIMENT_RECORD before = experiment_;
  dialogue("", [&] { TVO_SAVEGEOMETRY(current(), experiment_, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  // The default name has no folder, so it would appear in the working directory. The end of the
  // input must not count as accepting that default.
  EXPECT_FALSE(fs::exists("talvo.geo"));
  // The escape would otherwise still be in the status when the load command starts, and the check
  // after it would prove nothing.
  IO_STATUS_RESET(status);
  dialogue("", [&] { TVO_LOADGEOMETRY(current(), experiment_, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(experiment_, before);
}

TEST_F(Geometry, DataThatFailTheCheckAreRefused) {
  // 99 lies beyond the 32 columns of the array, which makes the data invalid for both commands
  // below.
  current().roi.x_end = 99;
  std::string out = dialogue("", [&] { TVO_SAVEGEOMETRY(current(), experiment_, status); });
  EXPECT_GT(status, TVO_BASE);
  EXPECT_LT(status, TVO_BASE + 100);
  // 32 is the exact length of the expected text, as 29 is further down. A change of the version in
  // either routine needs the text, and perhaps the length, changed here.
  EXPECT_EQ(io_error_position().substr(0, 32), "Subroutine TVO_SAVEGEOMETRY V0.2");
  IO_STATUS_RESET(status);
  dialogue("", [&] { TVO_GEOMETRY(false, current(), experiment_, status); });
  EXPECT_GT(status, TVO_BASE);
  EXPECT_EQ(io_error_position().substr(0, 29), "Subroutine TVO_GEOMETRY V0.12");
}

TEST_F(Geometry, KeyboardModeAsksEveryValueInTheUsersUnits) {
  // Beam centre, wavelength, distance, pixel sizes, tilt, detector rotation.
  std::string out = dialogue("KEYBOARD\n500.5\n510.25\n1.5\n200\n50\n60\n10\n1\n90\n", [&] {
    TVO_GEOMETRY(false, current(), experiment_, status);
  });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(out, "INPUT METHOD FOR BEAM CENTRE")) << out;
  EXPECT_TRUE(has(out, "ROTATION OFFSET ANGLE OF DETECTOR (DEGREES)")) << out;
  EXPECT_EQ(experiment_.x_beam, 500.5f);
  EXPECT_EQ(experiment_.y_beam, 510.25f);
  // The expected values repeat the conversion in single precision, because EXPECT_EQ allows no
  // rounding difference. Answers in angstroms, millimetres, microns and degrees are stored in
  // metres and radians: 200 becomes 0.2, and 10 degrees about 0.1745.
  EXPECT_EQ(experiment_.wavelength, 1.5f * 1.0e-10f);
  EXPECT_EQ(experiment_.sample_distance, 0.2f);
  EXPECT_EQ(experiment_.x_pixel_size, 50.0f * 1.0e-6f);
  EXPECT_EQ(experiment_.y_pixel_size, 60.0f * 1.0e-6f);
  EXPECT_EQ(experiment_.tilt_plane_rotation, 10.0f * 3.1415926f / 180.0f);
  EXPECT_EQ(experiment_.tilt_angle, 1.0f * 3.1415926f / 180.0f);
  EXPECT_EQ(experiment_.detector_rotation, 90.0f * 3.1415926f / 180.0f);
}

TEST_F(Geometry, EscapeAtTheWavelengthStillSetsTheFlags) {
  EXPERIMENT_RECORD e;
  e.sample_distance = 0.25f;
  e.detector_rotation = 0.5f;
  // The input ends after the beam centre, so the wavelength prompt is the first to find nothing.
  // The coordinates already answered stay, and the values not yet asked for keep what the record
  // held.
  dialogue("KEYBOARD\n100\n200\n", [&] { TVO_GEOMETRY(false, current(), e, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_TRUE(e.beam_centre_defined);
  EXPECT_TRUE(e.wavelength_defined && e.distance_defined && e.pixel_sizes_defined && e.tilt_defined);
  EXPECT_EQ(e.sample_distance, 0.25f);
  EXPECT_EQ(e.detector_rotation, 0.5f);
  EXPECT_EQ(e.x_beam, 100.0f);

  // The end of the input at the last prompt keeps the detector rotation.
  IO_STATUS_RESET(status);
  dialogue("KEYBOARD\n100\n200\n1\n300\n100\n100\n0\n0\n", [&] { TVO_GEOMETRY(false, current(), e, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  // The 300 mm typed before the end replaced the earlier 0.25, so an escape does not undo the
  // answers given before it.
  EXPECT_EQ(e.sample_distance, 0.3f);
  EXPECT_EQ(e.detector_rotation, 0.5f);
}

// The beam-centre menu and the beam centre are asked in the graphics window
// (typed questions with no window open), then the rest is left to the form.
TEST_F(Geometry, GraphicalModeAsksTheBeamCentreAndUsesTheForm) {
  // The beam centre typed, then the form (no window: typed choices) keeps
  // it and marks every group of the geometry defined.
  std::string out =
      dialogue("KEYBOARD\n100\n200\nO.K.\n", [&] { TVO_GEOMETRY(true, current(), experiment_, status); });
  // The first answer picks the input method, the next two are the coordinates, and "O.K." leaves
  // the form with its values as they stand.
  EXPECT_TRUE(has(out, "X-PIXEL COORDINATE OF BEAM CENTRE")) << out;
  EXPECT_TRUE(has(out, "MENU CHOICE (GRAPHICAL INPUT)")) << out;
  EXPECT_FALSE(has(out, "experiment form")) << out;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(experiment_.x_beam, 100.0f);
  EXPECT_EQ(experiment_.y_beam, 200.0f);
  EXPECT_TRUE(experiment_.beam_centre_defined);
  EXPECT_TRUE(experiment_.distance_defined);
  EXPECT_TRUE(experiment_.tilt_defined);
}

}  // namespace
}  // namespace talvo::test::geometry_test
