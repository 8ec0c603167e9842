/*
 * Reads mar345 files and files of the older scanner format through FIO_IN_MAR, in both byte
 * orders, and compares pixels, geometry, messages and return values with what the generated files
 * should give. Most tests build a record with make_record, capture the console, read by the
 * graphical road and then look at elements through the 1-based at(). File rows count from the top,
 * so row r of an image of h rows is expected at y = h - r. Failures are told by the result and the
 * console while the status mostly stays good; a refused record and a keyboard escape are the cases
 * that change it.
 */
#include "fileio/detector/mar_input.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "detector_fixture.h"
#include "fileio/detector/image_cut_warning.h"
#include "script_files.h"
#include "dialogue/database/database.h"

namespace talvo::test::mar_input_test {
namespace {

// The small read helper serves the tests that name their file; tests of the keyboard road and of
// refused calls use FIO_IN_MAR directly, because they need the result or the name themselves.
class MarInput : public DetectorFiles {
 protected:
  // Reads a file through the graphical road (name given).
  int32_t read(const std::string& name, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, bool packed,
               const INPUT_OPTIONS_BLOCK& options = {}) {
    std::string file = name;
    // The start value -99 is none of the results the tests expect from a completed read, so a call
    // that returns without setting a result does not pass for a good one.
    int32_t result = -99;
    FIO_IN_MAR(options, true, packed, file, result, data, experiment, status);
    return result;
  }
};

// The mar345 files of both byte orders: header geometry, the image with its
// rows reversed, and the overflow pixels (one in the last column of a row,
// one with an address that names no pixel).
TEST_F(MarInput, Mar345FilesOfBothByteOrdersAreRead) {
  NEED_DETECTOR_FILES();
  const std::vector<float> image = pattern(16, 16);
  for (const char* name : {"image_le.mar2300", "image_be.mar2300"}) {
    // The record is larger than the image, so the 16 x 16 size and region checked below must come
    // from the file.
    IMAGE_RECORD data = make_record(20, 18, false);
    EXPERIMENT_RECORD experiment;
    ConsoleCapture console;
    ASSERT_EQ(read(path(name), data, experiment, false), 0) << name;
    const std::string out = console.text();
    EXPECT_EQ(status, STATUS_GOOD);
    // The count of 3 is the one in the header: it includes the pair whose address is refused in
    // the next message.
    EXPECT_TRUE(contains(out, "INFO: Image size =     16    16 Number of overloaded pixels =        3\n")) << out;
    EXPECT_TRUE(contains(out, "WARNING: Invalid Overloaded pixel address:              0\n")) << out;
    EXPECT_TRUE(contains(out, "      Date and time of scan = Mon Dec 14 12:34:56 2026\n")) << out;
    EXPECT_TRUE(contains(out, "      Sample to detector distance =  250.00 mm\n")) << out;
    EXPECT_TRUE(contains(out, "      Wavelength is =    1.5418 Angstroms\n")) << out;
    EXPECT_TRUE(contains(out, "      Phi angle at the start of the oscillation =   1.500 degrees\n")) << out;
    EXPECT_EQ(data.size.x, 16);
    EXPECT_EQ(data.size.y, 16);
    EXPECT_EQ(data.roi.x_end, 16);
    EXPECT_EQ(data.roi.y_end, 16);
    EXPECT_EQ(data.title, path(name));
    EXPECT_EQ(data.overload_value, 131071.5f);
    EXPECT_EQ(data.image_type, 1);
    // Axis values are pixel centres: element i, counted from 0, lies at i + 0.5.
    EXPECT_EQ(data.XAXIS[15], 15.5f);
    EXPECT_EQ(data.z_axis_label, "Intensity");
    // The file stores its rows in the opposite order to the record: file row 0 is expected at y =
    // 16 and file row 15 at y = 1.
    for (int32_t r = 0; r < 16; ++r)
      for (int32_t c = 0; c < 16; ++c) {
        float want = image[static_cast<std::size_t>(r * 16 + c)];
        // Address 0 names no pixel, so addresses count from 1 and this pixel has address 16. Its
        // column is (16 - 1) % 16 = 15 in row 0, where 16 % 16 would wrongly give column 0.
        if (r == 0 && c == 15) want = 70000.0f;
        if (r == 5 && c == 2) want = 131000.0f;
        ASSERT_EQ(at(data, c + 1, 16 - r), want) << name << " " << c << "," << r;
      }
    EXPECT_TRUE(experiment.pixel_sizes_defined);
    // The two pixel sizes differ, so an exchange of x and y would be noticed.
    EXPECT_FLOAT_EQ(experiment.x_pixel_size, 150e-6f);
    EXPECT_FLOAT_EQ(experiment.y_pixel_size, 100e-6f);
    // The record holds metres where the console shows Angstroms and millimetres: 1.5418 Angstroms
    // is 1.5418e-10 m, and 250 mm is 0.25 m.
    EXPECT_FLOAT_EQ(experiment.wavelength, 1.5418e-10f);
    EXPECT_FLOAT_EQ(experiment.sample_distance, 0.25f);
    // Angles are kept in radians although the messages give degrees: 2.5 degrees is about 0.0436.
    EXPECT_NEAR(experiment.phi_end, 2.5 * std::numbers::pi / 180.0, 1e-6);
    float stored = 0.0f;
    int rc = 0;
    // The distance is also stored in the key database, under a key of its own, besides the
    // experiment record.
    IO_INQ_RKEYVALUE("SAMPLE_DISTANCE", stored, rc, status);
    EXPECT_FLOAT_EQ(stored, 0.25f);
  }
}

TEST_F(MarInput, AnImageLargerThanTheArraysIsCutToThem) {
  NEED_DETECTOR_FILES();
  const std::vector<float> image = pattern(16, 16);
  // Both dimensions are smaller than the image, 10 of 16 columns and 12 of 16 rows, so the cut is
  // tested in each direction.
  IMAGE_RECORD data = make_record(10, 12, false);
  EXPERIMENT_RECORD experiment;
  ConsoleCapture console;
  ASSERT_EQ(read(path("image_le.mar2300"), data, experiment, false), 0);
  const std::string out = console.text();
  EXPECT_TRUE(contains(out,
                       "WARNING: The image is bigger than the presently defined program arrays\n"
                       "         only a part of the image will be input.\n"));
  EXPECT_EQ(data.size.x, 10);
  EXPECT_EQ(data.size.y, 12);
  // The first twelve file rows, reversed: file row 0 is the highest row.
  for (int32_t r = 0; r < 12; ++r)
    for (int32_t c = 0; c < 10; ++c) {
      // The index still steps by the 16 columns of the file, since the cut columns have to be
      // passed over in each row. Of the two overflow pixels only the one at column 2 of row 5
      // remains, at y = 12 - 5 = 7; the one in column 15 lies outside the cut.
      const float want = r == 5 && c == 2 ? 131000.0f : image[static_cast<std::size_t>(r * 16 + c)];
      ASSERT_EQ(at(data, c + 1, 12 - r), want) << c << "," << r;
    }
}

// Both readers warn of the cut as every reader does: a warning box that
// says how to enlarge the arrays for graphical input, the same lines on the
// console from the keyboard; nothing of it for an image that fits.
TEST_F(MarInput, TheCutIsWarnedOfInABoxForGraphicalInputAndOnTheConsoleOtherwise) {
  NEED_DETECTOR_FILES();
  struct Case {
    const char* name;
    bool packed;
    int32_t width;
    int32_t height;
  };
  for (const Case& c : {Case{"image_le.mar2300", false, 16, 16}, Case{"old_packed_le.pck", true, 1200, 4}}) {
    SCOPED_TRACE(c.name);
    // Six columns and two rows too few: 10 x 14 for the mar345 file and 1194 x 2 for the packed
    // one.
    const DIM_RECORD arrays{c.width - 6, c.height - 2};
    // The expected lines come from the function that words the warning, so this test is about
    // where the warning goes. The wording itself is compared in the test before.
    const std::vector<std::string> lines = image_cut_lines(c.width, c.height, arrays);
    {
      // Each block has its own box recorder, so the counts do not add up from one block to the
      // next.
      WarningBoxes boxes;
      IMAGE_RECORD data = make_record(arrays.x, arrays.y, false);
      EXPERIMENT_RECORD experiment;
      ConsoleCapture console;
      ASSERT_EQ(read(path(c.name), data, experiment, c.packed), 0);
      ASSERT_EQ(boxes.boxes.size(), 1u) << console.text();
      EXPECT_EQ(boxes.boxes[0], lines);
      EXPECT_FALSE(contains(console.text(), lines[0])) << console.text();
    }
    {
      WarningBoxes boxes;
      IMAGE_RECORD data = make_record(arrays.x, arrays.y, false);
      EXPERIMENT_RECORD experiment;
      std::string file = c.name;
      int32_t result = -99;
      // By the keyboard road the path is typed; the variable file holds only the bare name when
      // the call starts.
      input(path(c.name) + "\n");
      ConsoleCapture console;
      FIO_IN_MAR({}, false, c.packed, file, result, data, experiment, status);
      ASSERT_EQ(result, 0) << console.text();
      EXPECT_TRUE(boxes.boxes.empty());
      std::string said;
      // The first line carries "WARNING: " and each further line nine blanks, the same width, so
      // that the text lines up.
      for (std::size_t i = 0; i < lines.size(); ++i) said += (i == 0 ? "WARNING: " : "         ") + lines[i] + "\n";
      EXPECT_TRUE(contains(console.text(), said)) << console.text();
    }
    {
      WarningBoxes boxes;
      // Arrays exactly as large as the image are the limit case: nothing is cut, so no box may
      // appear.
      IMAGE_RECORD data = make_record(c.width, c.height, false);
      EXPERIMENT_RECORD experiment;
      ConsoleCapture console;
      ASSERT_EQ(read(path(c.name), data, experiment, c.packed), 0);
      EXPECT_TRUE(boxes.boxes.empty());
    }
  }
}

// The file gives no variances: a good read leaves them as they were, and the
// elements beyond the image and the axis values beyond it keep theirs too.
TEST_F(MarInput, AGoodReadKeepsTheVariancesAndWhatLiesBeyondTheImage) {
  NEED_DETECTOR_FILES();
  IMAGE_RECORD data = make_record(20, 18, true);
  // Every variance gets a different value, so a shifted or partly overwritten array would differ
  // too, not just a cleared one.
  for (std::size_t i = 0; i < data.variances.size(); ++i) data.variances[i] = 5.0f + static_cast<float>(i);
  const IMAGE_RECORD before = data;
  EXPERIMENT_RECORD experiment;
  ConsoleCapture console;
  ASSERT_EQ(read(path("image_le.mar2300"), data, experiment, false), 0);
  EXPECT_EQ(data.variances, before.variances);
  for (int32_t y = 1; y <= 18; ++y) {
    for (int32_t x = 1; x <= 20; ++x) {
      // The record is 20 x 18 and the image 16 x 16, so this picks the four columns and two rows
      // that the file does not cover.
      if (x > 16 || y > 16) {
        ASSERT_EQ(at(data, x, y), at(before, x, y)) << x << "," << y;
      }
    }
  }
  // Index 15 is the last row of the image and gets its pixel centre; index 17 lies beyond the
  // image and keeps its old value.
  EXPECT_EQ(data.YAXIS[15], 15.5f);
  EXPECT_EQ(data.YAXIS[17], before.YAXIS[17]);
  EXPECT_EQ(data.XAXIS[19], before.XAXIS[19]);
}

// A record whose arrays do not hold its dimensions is refused before any
// name is asked for or file opened.
TEST_F(MarInput, ARecordWhoseArraysAreTooSmallIsRefused) {
  IMAGE_RECORD data = make_record(8, 8, false);
  // An 8 x 8 record needs 64 elements, so with 10 the reader could not store into it without
  // running past the end.
  data.data.resize(10);
  const IMAGE_RECORD before = data;
  EXPERIMENT_RECORD experiment;
  std::string name = path("missing.mar");
  int32_t result = -99;
  ConsoleCapture console;
  FIO_IN_MAR({}, true, false, name, result, data, experiment, status);
  EXPECT_EQ(status, FIO_BASE + 1);
  // The result is not touched: the refusal is told by the status alone.
  EXPECT_EQ(result, -99);
  EXPECT_EQ(data.data, before.data);
  // The named file does not exist and opening it would give a warning, so a console without one
  // shows that the refusal came first.
  EXPECT_EQ(console.text().find("WARNING"), std::string::npos) << console.text();
}

// The older format: little-endian (first word 1200), big-endian (swapped),
// and packed; 301 overflow pairs fill one record of 300 and one more.
TEST_F(MarInput, OlderFormatFilesAreReadUnpackedAndPacked) {
  NEED_DETECTOR_FILES();
  const std::vector<float> image = pattern(1200, 4);
  struct Case {
    const char* name;
    bool packed;
  };
  for (Case c : {Case{"old_le.image", false}, Case{"old_be.image", false}, Case{"old_packed_be.pck", true},
                 Case{"old_packed_le.pck", true}}) {
    // The record has two rows more than the image, so the height of 4 must come from the file.
    IMAGE_RECORD data = make_record(1200, 6, false);
    EXPERIMENT_RECORD experiment;
    // With the wavelength option off, this value has to survive the read.
    experiment.wavelength = 9.0f;
    INPUT_OPTIONS_BLOCK options;
    options.pixel_sizes = false;
    options.wavelength = false;
    ConsoleCapture console;
    ASSERT_EQ(read(path(c.name), data, experiment, c.packed, options), 0) << c.name;
    const std::string out = console.text();
    EXPECT_TRUE(contains(out, "Number of overloaded pixels =      301\n")) << out;
    EXPECT_TRUE(contains(out, "      Sample to detector distance =  120.50 mm\n")) << out;
    EXPECT_TRUE(contains(out, "      Phi angle at the end of the oscillation   =  11.250 degrees\n")) << out;
    // The title is the path followed by the date field of the header, including its trailing
    // blanks.
    EXPECT_EQ(data.title, path(c.name) + " 14-DEC-2026 12:34:56    ");
    EXPECT_EQ(data.size.x, 1200);
    EXPECT_EQ(data.size.y, 4);
    std::vector<float> want = image;
    // The pairs replace every seventh pixel: the last one, k = 300, puts 100300 at element 2100,
    // which is column 900 of file row 1. All these values are above 65535, the most that a
    // two-byte pixel can hold.
    for (int32_t k = 0; k < 301; ++k) want[static_cast<std::size_t>(7 * k)] = static_cast<float>(100000 + k);
    for (int32_t r = 0; r < 4; ++r)
      for (int32_t col = 0; col < 1200; ++col)
        ASSERT_EQ(at(data, col + 1, 4 - r), want[static_cast<std::size_t>(r * 1200 + col)])
            << c.name << " " << col << "," << r;
    // The pixel sizes are always those of the older scanners; the
    // wavelength is kept, since its option is off.
    EXPECT_FLOAT_EQ(experiment.x_pixel_size, 1.5e-4f);
    // The sizes are filled in, but with their option off they are not marked as defined.
    EXPECT_FALSE(experiment.pixel_sizes_defined);
    EXPECT_EQ(experiment.wavelength, 9.0f);
    EXPECT_FLOAT_EQ(experiment.sample_distance, 0.1205f);
  }
}

// The older format into a record wider and taller than the image: the
// elements beyond the image keep the record's values, read after read (each
// record's values differ from those its scratch array last held).
TEST_F(MarInput, OlderFormatKeepsWhatLiesBeyondTheImage) {
  NEED_DETECTOR_FILES();
  float fill = 0.0f;
  // Reads of both byte orders and of the packed form follow one another in one process, so values
  // left by one read could turn up in the next.
  for (const char* name : {"old_le.image", "old_be.image", "old_le.image", "old_packed_le.pck"}) {
    const bool packed = std::string(name).ends_with(".pck");
    IMAGE_RECORD data = make_record(1203, 6, false);
    // A record has 1203 x 6 = 7218 elements, so steps of 100000 keep the values of successive
    // records apart: -100000 to -107217, then -200000 to -207217. Whole numbers of this size are
    // exact in a float.
    fill -= 100000.0f;
    for (std::size_t i = 0; i < data.data.size(); ++i) data.data[i] = fill - static_cast<float>(i);
    const IMAGE_RECORD before = data;
    EXPERIMENT_RECORD experiment;
    ConsoleCapture console;
    ASSERT_EQ(read(path(name), data, experiment, packed), 0) << name;
    EXPECT_EQ(data.size.x, 1200);
    EXPECT_EQ(data.size.y, 4);
    for (int32_t y = 1; y <= 6; ++y)
      for (int32_t x = 1; x <= 1203; ++x)
        if (x > 1200 || y > 4) { ASSERT_EQ(at(data, x, y), at(before, x, y)) << name << " " << x << "," << y; }
  }
}

// Damaged files: each gives its message, a failed input with the status
// good, and leaves the data record as it was.
TEST_F(MarInput, DamagedFilesLeaveTheDataAsTheyWere) {
  NEED_DETECTOR_FILES();
  const std::vector<unsigned char> mar = read_file(path("image_le.mar2300"));
  const std::vector<unsigned char> old = read_file(path("old_le.image"));
  const std::vector<unsigned char> old_packed = read_file(path("old_packed_le.pck"));
  // Takes the bytes by value, so the good file stays as it was for the other cases. The word is
  // written in the byte order of the machine, to match the little-endian files it is used on.
  auto with_word = [](std::vector<unsigned char> bytes, std::size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  };
  auto cut = [](const std::vector<unsigned char>& bytes, std::size_t n) {
    return std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
  };
  // From byte 4096 on, the marker "CCP4" loses its first letter wherever it is found. The search
  // runs over the unchanged bytes while the copy is altered.
  std::vector<unsigned char> no_identifier = mar;
  for (std::size_t i = 4096; i + 4 < mar.size(); ++i)
    if (std::memcmp(&mar[i], "CCP4", 4) == 0) no_identifier[i] = 'X';
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    std::string message;
    bool packed = false;
  };
  // The width or row count is patched at byte 4, the overload count at byte 8 for mar345 and at
  // byte 16 for the older format. The older image takes 1200 x 4 x 2 = 9600 bytes, so a file cut
  // to 8000 cannot hold it. With 2000000000 rows the pixel count no longer fits in 32 bits, yet
  // the answer is still that the file is too short.
  const Case cases[] = {
      {"three bytes", cut(mar, 3), "WARNING: Problem reading in file header"},
      {"empty", {}, "WARNING: Problem reading in file header"},
      {"mar345 header cut", cut(mar, 40), "WARNING: Problem reading in file header"},
      {"mar345 width 0", with_word(mar, 4, 0),
       "WARNING: The image size or overload count in the file header is not valid"},
      {"mar345 negative pairs", with_word(mar, 8, -5),
       "WARNING: The image size or overload count in the file header is not valid"},
      {"mar345 pairs past the end", with_word(mar, 8, 2000000),
       "WARNING: The file is shorter than its header says: image not input"},
      {"mar345 text header cut", cut(mar, 3000), "WARNING: The file is shorter than its header says: image not input"},
      {"mar345 stream cut", cut(mar, mar.size() - 30),
       "WARNING: The compressed data of the file " + path("damaged") +
           "\n         end after 232 of the 256 elements its header gives: image not input"},
      {"mar345 no identifier", no_identifier, "WARNING: No packed image found in the file: image not input"},
      {"old packed stream cut", cut(old_packed, old_packed.size() - 30),
       "WARNING: The compressed data of the file " + path("damaged") +
           "\n         end after 4799 of the 4800 elements its header gives: image not input",
       true},
      {"old image cut", cut(old, 8000), "WARNING: The file is shorter than its header says: image not input"},
      {"old rows 0", with_word(old, 4, 0), "WARNING: The image size or overload count in the file header is not valid"},
      {"old pairs past the end", with_word(old, 16, 100000),
       "WARNING: The file is shorter than its header says: image not input"},
      {"old header cut", cut(old, 1000), "WARNING: Problem reading in file header"},
      {"old huge rows", with_word(old, 4, 2000000000),
       "WARNING: The file is shorter than its header says: image not input"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file, which is why the expected messages can name it in
    // advance.
    write_file(path("damaged"), c.bytes);
    IMAGE_RECORD data = make_record(20, 18, true);
    data.title = "previous";
    const IMAGE_RECORD before = data;
    EXPERIMENT_RECORD experiment;
    // The experiment is compared as a whole, so geometry taken from the header before the damage
    // was met would show as a change.
    const EXPERIMENT_RECORD experiment_before = experiment;
    ConsoleCapture console;
    EXPECT_NE(read(path("damaged"), data, experiment, c.packed), 0) << c.what;
    const std::string out = console.text();
    EXPECT_TRUE(contains(out, c.message + "\n")) << c.what << ": " << out;
    EXPECT_EQ(status, STATUS_GOOD) << c.what;
    EXPECT_EQ(data.data, before.data) << c.what;
    EXPECT_EQ(data.title, "previous") << c.what;
    EXPECT_EQ(data.size.x, before.size.x) << c.what;
    EXPECT_EQ(data.size.y, before.size.y) << c.what;
    EXPECT_TRUE(experiment == experiment_before) << c.what;
  }
}

// A first word that is none of the known ones is read again reversed: a
// big-endian file of the older format with rows of 16 pixels, whose header
// is too short to hold the geometry.
TEST_F(MarInput, AnUnknownFirstWordIsTakenReversedByTheOlderReader) {
  // The header is as long as one row, 16 pixels of two bytes. Byte 3 makes the first word 16 in
  // big-endian order; read in little-endian order it would be 16 x 2^24 = 268435456, which is no
  // known first word.
  std::vector<unsigned char> bytes(32, 0);
  bytes[3] = 16;
  bytes[7] = 2;
  for (int32_t p = 0; p < 32; ++p) {
    // The largest value is 31007, so it reads the same from two bytes with or without a sign.
    const int32_t v = 1000 * p + 7;
    bytes.push_back(static_cast<unsigned char>(v >> 8));
    bytes.push_back(static_cast<unsigned char>(v & 0xFF));
  }
  write_file(path("small.image"), bytes);
  IMAGE_RECORD data = make_record(16, 2, false);
  EXPERIMENT_RECORD experiment;
  ConsoleCapture console;
  ASSERT_EQ(read(path("small.image"), data, experiment, false), 0);
  // Element 0 is expected at (1, 2) and element 31 at (16, 1): the rows are reversed here too.
  for (int32_t p = 0; p < 32; ++p) ASSERT_EQ(at(data, p % 16 + 1, 2 - p / 16), static_cast<float>(1000 * p + 7)) << p;
  EXPECT_FLOAT_EQ(experiment.y_pixel_size, 1.5e-4f);
}

TEST_F(MarInput, KeyboardEscapeAndAMissingFile) {
  IMAGE_RECORD data = make_record(8, 8, false);
  EXPERIMENT_RECORD experiment;
  std::string name = "x";
  int32_t result = 0;
  // No line is waiting, so the question for the name meets the end of the input, which counts as
  // an escape.
  input("");
  {
    ConsoleCapture console;
    FIO_IN_MAR({}, false, false, name, result, data, experiment, status);
  }
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  // An escape leaves a record without an extent, whereas a damaged file leaves the old size in
  // place.
  EXPECT_EQ(data.size.x, 0);
  EXPECT_EQ(data.size.y, 0);

  // The escape is still in the status and the record has size 0, so both are renewed before the
  // second call.
  IO_STATUS_RESET(status);
  data = make_record(8, 8, false);
  name = path("missing.mar");
  ConsoleCapture console;
  FIO_IN_MAR({}, true, false, name, result, data, experiment, status);
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(contains(console.text(), "WARNING: Problem in opening file (data is not defined):\n" + name + "\n"));
  EXPECT_EQ(status, STATUS_GOOD);
}

}  // namespace
}  // namespace talvo::test::mar_input_test
