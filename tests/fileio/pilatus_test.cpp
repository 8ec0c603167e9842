// Pixel-array detector files: header lines, and whole files written by the
// committed script from the published layout, good and damaged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/records.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/cbf_sections.h"
#include "fileio/detector/pilatus_header.h"
#include "fileio/detector/pilatus_input.h"
#include "fileio_fixture.h"
#include "dialogue/experiment_record.h"
#include "script_files.h"

namespace talvo::test::pilatus_test {
namespace {

class PilatusLine : public FileioRun {
 protected:
  void line(const std::string& text) {
    FIO_PILATUS_LINE(text, image, experiment, big_endian, continue_header, retstat, status);
  }
  IMAGE_RECORD image = make_record(2048, 4, false);
  EXPERIMENT_RECORD experiment;
  bool big_endian = true;
  bool continue_header = false;
  int32_t retstat = 0;
  WarningBoxes boxes;
};

TEST_F(PilatusLine, TakesSizesAndDetectorValues) {
  image.size = {-1, -1};
  line("X-Binary-Size-Fastest-Dimension: 487");
  EXPECT_TRUE(continue_header);
  line("X-Binary-Size-Second-Dimension: 3");
  EXPECT_EQ(image.size.x, 487);
  EXPECT_EQ(image.size.y, 3);
  line("# Pixel_size 172e-6 m x 172e-6 m");
  EXPECT_FLOAT_EQ(experiment.x_pixel_size, 1.72e-4f);
  EXPECT_FLOAT_EQ(experiment.y_pixel_size, 1.72e-4f);
  line("# Wavelength 1.0332 A");
  EXPECT_EQ(experiment.wavelength, 1.0332f * 1.0e-10f);
  line("# Detector_Distance 0.25 m");
  EXPECT_EQ(experiment.sample_distance, 0.25f);
  line("X-Binary-Element-Byte-Order: LITTLE_ENDIAN");
  EXPECT_FALSE(big_endian);
  line("X-Binary-Element-Byte-Order: BIG_ENDIAN");
  EXPECT_TRUE(big_endian);
  line("X-Binary-Size-Padding: 4095");
  EXPECT_FALSE(continue_header);
  EXPECT_EQ(retstat, 0);
  EXPECT_TRUE(boxes.boxes.empty());
  // No defined flag is touched.
  EXPECT_FALSE(experiment.pixel_sizes_defined);
  EXPECT_FALSE(experiment.wavelength_defined);
  EXPECT_FALSE(experiment.distance_defined);
}

TEST_F(PilatusLine, PassesOverLinesItDoesNotTake) {
  experiment.x_pixel_size = 1.0f;
  experiment.y_pixel_size = 2.0f;
  experiment.sample_distance = 3.0f;
  experiment.wavelength = 4.0f;
  image.size = {7, 8};
  const char* lines[] = {
      "# pixel_size 172e-6 m x 172e-6 m",   // names are compared with their case
      "# Detector_distance 0.25 m",         // as the detector writes it: not taken
      "# Pixel_size abc m x def m",         // values that do not convert
      "# Wavelength",                       // too few tokens
      "X-Binary-Size-Fastest-Dimension:",   // one token
      "x-binary-size-fastest-dimension: 9",
      "# Pixel_size 0.9 m x 0.9 m a b c d e f g h i j k l m n o p q r s t u v w x",  // 31 tokens
  };
  for (const char* text : lines) line(text);
  EXPECT_EQ(experiment.x_pixel_size, 1.0f);
  EXPECT_EQ(experiment.y_pixel_size, 2.0f);
  EXPECT_EQ(experiment.sample_distance, 3.0f);
  EXPECT_EQ(experiment.wavelength, 4.0f);
  EXPECT_EQ(image.size.x, 7);
  EXPECT_EQ(image.size.y, 8);
  // A pixel-size line without the second size sets only the first.
  line("# Pixel_size 0.5 m");
  EXPECT_EQ(experiment.x_pixel_size, 0.5f);
  EXPECT_EQ(experiment.y_pixel_size, 2.0f);
  // A size that is not a positive integer counts as absent.
  line("X-Binary-Size-Second-Dimension: 0");
  EXPECT_EQ(image.size.y, -1);
  line("X-Binary-Size-Second-Dimension: x");
  EXPECT_EQ(retstat, 0);
}

// How a header line is cut into words: blanks, commas and tabs separate,
// trailing blanks and NULs end the line, and the key is the first of exactly
// two words or else the second of three to thirty.
TEST_F(PilatusLine, HeaderLinesTable) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    float x_pixel, y_pixel, wavelength, distance;
    int32_t width, height;
    bool big_endian, continue_header;
  };
  const std::string many = " a b c d e f g h i j k l m n o p q r s t u v w x y z";  // 26 words
  const std::string long_value = "1.5" + std::string(129, '0') + "E3";              // 134 characters
  const Case cases[] = {
      {"# Pixel_size 172e-6 m x 172e-6 m", 1.72e-4f, 1.72e-4f, 4, 3, 7, 8, true, true},
      {"#,Pixel_size,0.5,m,x,0.25", 0.5f, 0.25f, 4, 3, 7, 8, true, true},
      {"\t#\tWavelength\t1.5\tA", 1, 2, 1.5f * 1.0e-10f, 3, 7, 8, true, true},
      {"#Wavelength 1.5", 1, 2, 4, 3, 7, 8, true, true},
      {"A Wavelength 2", 1, 2, 2.0f * 1.0e-10f, 3, 7, 8, true, true},
      {"X-Binary-Size-Padding: Wavelength 3", 1, 2, 3.0f * 1.0e-10f, 3, 7, 8, true, true},
      {"X-Binary-Size-Padding: 4095 x", 1, 2, 4, 3, 7, 8, true, true},
      {"X-Binary-Size-Padding:", 1, 2, 4, 3, 7, 8, true, true},
      {"  X-Binary-Size-Padding:,4095  ", 1, 2, 4, 3, 7, 8, true, false},
      {"X-Binary-Size-Fastest-Dimension: 100 extra", 1, 2, 4, 3, 7, 8, true, true},
      {"X-Binary-Size-Fastest-Dimension:,100", 1, 2, 4, 3, 100, 8, true, true},
      {"X-Binary-Size-Fastest-Dimension: 12 \0\0"s, 1, 2, 4, 3, 12, 8, true, true},
      {"X-Binary-Size-Fastest-Dimension: 12\0x"s, 1, 2, 4, 3, -1, 8, true, true},
      {"\tX-Binary-Size-Second-Dimension:\t3.", 1, 2, 4, 3, 7, 3, true, true},
      {"X-Binary-Element-Byte-Order: little_endian", 1, 2, 4, 3, 7, 8, true, true},
      {"X-Binary-Element-Byte-Order:,LITTLE_ENDIAN", 1, 2, 4, 3, 7, 8, false, true},
      {"X-Binary-Element-Byte-Order: LITTLE_ENDIAN x", 1, 2, 4, 3, 7, 8, true, true},
      {"# Detector_Distance 0.5 m" + many, 1, 2, 4, 0.5f, 7, 8, true, true},
      {"# Detector_Distance 0.5 m" + many + " z", 1, 2, 4, 3, 7, 8, true, true},
      {"# Detector_Distance " + long_value, 1, 2, 4, 3, 7, 8, true, true},
      {"# Detector_Distance 1.5E3", 1, 2, 4, 1500.0f, 7, 8, true, true},
      {"# Pixel_size 0.5 m x", 0.5f, 2, 4, 3, 7, 8, true, true},
      {"# Pixel_size 0.5 m x 0.25,", 0.5f, 0.25f, 4, 3, 7, 8, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    experiment.x_pixel_size = 1.0f;
    experiment.y_pixel_size = 2.0f;
    experiment.wavelength = 4.0f;
    experiment.sample_distance = 3.0f;
    image.size = {7, 8};
    big_endian = true;
    continue_header = true;
    line(c.text);
    EXPECT_EQ(experiment.x_pixel_size, c.x_pixel);
    EXPECT_EQ(experiment.y_pixel_size, c.y_pixel);
    EXPECT_EQ(experiment.wavelength, c.wavelength);
    EXPECT_EQ(experiment.sample_distance, c.distance);
    EXPECT_EQ(image.size.x, c.width);
    EXPECT_EQ(image.size.y, c.height);
    EXPECT_EQ(big_endian, c.big_endian);
    EXPECT_EQ(continue_header, c.continue_header);
    EXPECT_EQ(retstat, 0);
  }
}

TEST_F(PilatusLine, SizeBeyondTheArrayGivesWarningBox) {
  line("X-Binary-Size-Fastest-Dimension: 2463");
  EXPECT_EQ(retstat, 6);
  EXPECT_EQ(image.size.x, -1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // The box ends with how to enlarge the arrays.
  EXPECT_EQ(boxes.boxes[0], (std::vector<std::string>{"The image is too wide for the data arrays",
                                                      "Internal width =     2048 pixels",
                                                      "Image width =     2463 pixels",
                                                      "To input all of it, enlarge the arrays: start the program",
                                                      "with \"-dim2463x4\" or enter larger sizes in the start-up form",
                                                      "(keyboard interface: \"DIMENSIONS\")."}));
  retstat = 0;
  line("X-Binary-Size-Second-Dimension: 5");
  EXPECT_EQ(retstat, 6);
  EXPECT_EQ(boxes.boxes[1], (std::vector<std::string>{"The image is too high for the data arrays",
                                                      "Internal height =        4 pixels",
                                                      "Image height =        5 pixels",
                                                      "To input all of it, enlarge the arrays: start the program",
                                                      "with \"-dim2048x5\" or enter larger sizes in the start-up form",
                                                      "(keyboard interface: \"DIMENSIONS\")."}));
}

class PilatusFile : public FileioRun {
 protected:
  void SetUp() override {
    FileioRun::SetUp();
    if (pilatus_files().empty()) GTEST_SKIP() << "python3 is not available";
    data.title = "previous";
    data.overload_value = 7.0f;
    experiment.x_pixel_size = 1.0e-4f;
    experiment.pixel_sizes_defined = true;
  }
  std::string file(const std::string& name) const { return pilatus_files() + "/" + name; }
  void read(const std::string& name) {
    file_name = file(name);
    FIO_IN_PILATUS(true, file_name, data, experiment, retstat, status);
  }
  // Every pixel equals the script's value.
  void expect_pixels(const std::string& raw_name, int32_t nx, int32_t ny) {
    const std::vector<int32_t> values = raw_values(file(raw_name));
    ASSERT_EQ(values.size(), static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
    int mismatches = 0;
    for (int32_t y = 1; y <= ny; ++y)
      for (int32_t x = 1; x <= nx; ++x)
        if (data.data[data.index(x, y)] != static_cast<float>(values[static_cast<std::size_t>((y - 1) * nx + x - 1)]))
          ++mismatches;
    EXPECT_EQ(mismatches, 0);
  }
  // A failed read leaves the records as they were.
  void expect_unchanged(const IMAGE_RECORD& before, const EXPERIMENT_RECORD& experiment_before) {
    EXPECT_EQ(data.data, before.data);
    EXPECT_EQ(data.size.x, before.size.x);
    EXPECT_EQ(data.size.y, before.size.y);
    EXPECT_EQ(data.title, "previous");
    EXPECT_EQ(data.overload_value, 7.0f);
    EXPECT_TRUE(experiment == experiment_before);
  }
  IMAGE_RECORD data = make_record(700, 600, false);
  EXPERIMENT_RECORD experiment;
  std::string file_name;
  int32_t retstat = -9;
  WarningBoxes boxes;
};

TEST_F(PilatusFile, ReadsImageAndHeaderValues) {
  read("pilatus_small.cbf");
  ASSERT_EQ(retstat, 0);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(data.size.x, 487);
  EXPECT_EQ(data.size.y, 195);
  expect_pixels("pilatus_small.raw", 487, 195);
  EXPECT_TRUE(data.defined);
  EXPECT_EQ(data.title, file_name);
  EXPECT_EQ(data.overload_value, 1048500.0f);
  EXPECT_EQ(data.image_type, 1);
  EXPECT_EQ(data.XAXIS[486], 486.5f);
  EXPECT_EQ(data.YAXIS[0], 0.5f);
  EXPECT_FLOAT_EQ(experiment.x_pixel_size, 1.72e-4f);
  EXPECT_FLOAT_EQ(experiment.y_pixel_size, 1.72e-4f);
  EXPECT_EQ(experiment.wavelength, 1.0332f * 1.0e-10f);
  EXPECT_EQ(experiment.sample_distance, 0.25f);
  EXPECT_TRUE(experiment.pixel_sizes_defined);
  EXPECT_FALSE(experiment.wavelength_defined);
}

TEST_F(PilatusFile, DecodesAcrossBufferRefills) {
  read("pilatus_large.cbf");
  ASSERT_EQ(retstat, 0);
  expect_pixels("pilatus_large.raw", 700, 600);
}

TEST_F(PilatusFile, DamagedFilesLeaveTheRecords) {
  struct Case {
    const char* name;
    int32_t retstat;
    const char* console;
  };
  const Case cases[] = {
      {"pilatus_truncated.cbf", 5, " ends inside its compressed data,\n         after 47472 of the 94965 elements"},
      {"pilatus_cut_escape.cbf", 5, " ends inside its compressed data,\n         after 2 of the 3 elements"},
      {"pilatus_huge.cbf", 6, ""},
      {"pilatus_nomarker.cbf", 7, ""},
      {"pilatus_nosize.cbf", -1, "WARNING: The file header does not give the image size: image not input\n"},
      {"no_such_file.cbf", 3, ""},
  };
  const IMAGE_RECORD before = data;
  const EXPERIMENT_RECORD experiment_before = experiment;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture out;
    read(c.name);
    // A file that ends inside its data is named with the elements it holds.
    const std::string said = std::string(c.console).starts_with(" ends inside")
                                 ? "WARNING: The file " + file(c.name) + c.console +
                                       " its header gives: image not input\n"
                                 : c.console;
    EXPECT_EQ(out.text(), said);
    EXPECT_EQ(retstat, c.retstat);
    EXPECT_EQ(status, STATUS_GOOD);
    expect_unchanged(before, experiment_before);
  }
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0][2], "Image width =   100000 pixels");
  // The streams were closed: a good file reads after the damaged ones.
  read("pilatus_small.cbf");
  EXPECT_EQ(retstat, 0);
}

// A binary section whose size (X-Binary-Size) ends before the elements the
// header's sizes give is refused with the file's name and both counts,
// whatever follows the section (the padding of zeros, which would decode
// as no change, or the end of the file) and wherever it ends (in the first
// megabyte read or after a refill), and the records stay as they were.
TEST_F(PilatusFile, ASectionEndingBeforeTheImageIsRefused) {
  struct Case {
    const char* name;
    const char* counts;
  };
  const Case cases[] = {
      {"pilatus_short_section.cbf", "192 of the 384"},
      {"pilatus_short_section_unpadded.cbf", "192 of the 384"},
      {"pilatus_large_short_section.cbf", "380000 of the 420000"},
  };
  const IMAGE_RECORD before = data;
  const EXPERIMENT_RECORD experiment_before = experiment;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string said;
    {
      ConsoleCapture out;
      read(c.name);
      said = out.text();
    }
    EXPECT_EQ(said, "WARNING: The compressed data of the file " + file(c.name) + "\n         end after " + c.counts +
                        " elements its header gives: image not input\n");
    EXPECT_EQ(retstat, 5);
    EXPECT_EQ(status, STATUS_GOOD);
    expect_unchanged(before, experiment_before);
  }
  // The stream was closed: a good file reads after the damaged ones.
  read("pilatus_large.cbf");
  ASSERT_EQ(retstat, 0);
  expect_pixels("pilatus_large.raw", 700, 600);
}

// The size of the binary section is read by the pixel-array reader as the
// CBF reader reads it (its MIME field, as the library takes it): the name
// at the start of the line in any case, a colon straight after it, and the
// digits its value starts with. Each variant of the size line of a section
// that ends half way through the image is read by both: where the CBF
// reader finds the size, the pixel-array reader refuses the short section;
// where it finds none, the section runs on into the padding of zeros,
// which decodes as the last value repeated, and the image is read.
TEST_F(PilatusFile, TheSectionSizeIsReadAsTheCbfReaderReadsIt) {
  struct Case {
    const char* size_line;
    bool size_read;
  };
  const Case cases[] = {
      {"X-Binary-Size: 192", true},
      {"x-binary-size: 192", true},
      {"X-BINARY-SIZE: 192", true},
      {"X-Binary-Size:192", true},
      {"X-Binary-Size:\t192 \t", true},
      {"X-Binary-Size: 192 bytes", true},
      {"X-Binary-Size: 0192", true},
      {" X-Binary-Size: 192", false},
      {"\tX-Binary-Size: 192", false},
      {"X-Binary-Size : 192", false},
      {"X-Binary-Size: \"192\"", false},
      {"X-Binary-Size: +192", false},
      {"X-Binary-Size: -192", false},
      {"X-Binary-Size:", false},
      {"X-Binary-Size: 99999999999999999", false},
  };
  const std::string good = text_of(file("pilatus_short_section.cbf"));
  const std::string::size_type at = good.find("X-Binary-Size: 192\r\n");
  ASSERT_NE(at, std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size_line);
    const std::string text = good.substr(0, at) + c.size_line + good.substr(at + 18);
    const std::vector<cbf_section> sections = cbf_binary_sections(text);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].size, c.size_read ? 192 : -1);
    write_text(path("variant.cbf"), text);
    {
      ConsoleCapture out;
      file_name = path("variant.cbf");
      FIO_IN_PILATUS(true, file_name, data, experiment, retstat, status);
    }
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(retstat, sections[0].size >= 0 ? 5 : 0);
    if (retstat == 0) {
      EXPECT_EQ(data.size.x, 16);
      EXPECT_EQ(data.size.y, 24);
      EXPECT_EQ(data.data[data.index(16, 24)], 191.0f);
    }
  }
}

// An image wider or higher than the arrays is refused with the box that
// names both sizes and tells how to enlarge the arrays to read all of it at
// once.
TEST_F(PilatusFile, AnImageLargerThanTheArraysIsRefusedWithHowToEnlargeThem) {
  struct Case {
    int32_t x, y;
    std::vector<std::string> box;
  };
  const Case cases[] = {
      {400, 600,
       {"The image is too wide for the data arrays", "Internal width =      400 pixels",
        "Image width =      487 pixels", "To input all of it, enlarge the arrays: start the program",
        "with \"-dim487x600\" or enter larger sizes in the start-up form", "(keyboard interface: \"DIMENSIONS\")."}},
      {700, 100,
       {"The image is too high for the data arrays", "Internal height =      100 pixels",
        "Image height =      195 pixels", "To input all of it, enlarge the arrays: start the program",
        "with \"-dim700x195\" or enter larger sizes in the start-up form", "(keyboard interface: \"DIMENSIONS\")."}},
      // Too wide and too high: the refusal of the width already names the
      // height that the header gives further on.
      {400, 100,
       {"The image is too wide for the data arrays", "Internal width =      400 pixels",
        "Image width =      487 pixels", "To input all of it, enlarge the arrays: start the program",
        "with \"-dim487x195\" or enter larger sizes in the start-up form", "(keyboard interface: \"DIMENSIONS\")."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box[0]);
    data = make_record(c.x, c.y, false);
    data.title = "previous";
    data.overload_value = 7.0f;
    const IMAGE_RECORD before = data;
    const EXPERIMENT_RECORD experiment_before = experiment;
    boxes.boxes.clear();
    read("pilatus_small.cbf");
    EXPECT_EQ(retstat, 6);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(boxes.boxes, std::vector<std::vector<std::string>>{c.box});
    expect_unchanged(before, experiment_before);
  }
}

// A CBF file whose image is compressed otherwise than by byte offset is
// refused, not decoded as byte offset.
TEST_F(PilatusFile, OtherCompressionsAreRefused) {
  const IMAGE_RECORD before = data;
  const EXPERIMENT_RECORD experiment_before = experiment;
  ConsoleCapture out;
  file_name = std::string(TALVO_TEST_DATA) + "/cbf_tool/frame_packed.cbf";
  FIO_IN_PILATUS(true, file_name, data, experiment, retstat, status);
  EXPECT_EQ(out.text(), "WARNING: The image is not \"BYTE_OFFSET\" compressed: image not input\n");
  EXPECT_EQ(retstat, 8);
  EXPECT_EQ(status, STATUS_GOOD);
  expect_unchanged(before, experiment_before);
  // The byte-offset file of the same tools is read.
  file_name = std::string(TALVO_TEST_DATA) + "/cbf_tool/frame_byte_offset.cbf";
  FIO_IN_PILATUS(true, file_name, data, experiment, retstat, status);
  ASSERT_EQ(retstat, 0);
  EXPECT_EQ(data.size.x, 4);
  EXPECT_EQ(data.size.y, 5);
  EXPECT_EQ(data.data[data.index(4, 5)], static_cast<float>(37 * 19 + 5));
}

TEST_F(PilatusFile, RecordWithoutDimensionsIsRefused) {
  data.dim = {700, 0};
  read("pilatus_small.cbf");
  EXPECT_EQ(status, FIO_BASE + 2);
}

TEST_F(PilatusFile, CbfReaderFindsNoArraySizes) {
  // To the CBF library the detector's file is a CBF file without the
  // keywords that describe the array: the CBF reader reports 3 and leaves
  // the file to this reader.
  file_name = file("pilatus_small.cbf");
  FIO_IN_CBF(true, file_name, data, experiment, retstat, status);
  EXPECT_EQ(retstat, 3);
  EXPECT_EQ(data.title, "previous");
}

}  // namespace
}  // namespace talvo::test::pilatus_test
