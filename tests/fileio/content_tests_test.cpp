#include "fileio/commands/content_tests.h"

#include <string>

#include "detector_fixture.h"
#include "dialogue/console/pager.h"
#include "dialogue/console/stdin_reader.h"
#include "fileio/detector/cbf_image.h"

namespace talvo::test::content_tests_test {
namespace {

class ContentTests : public DetectorFiles {};

TEST_F(ContentTests, EachTestRecognisesItsFormatAndRejectsOthers) {
  NEED_DETECTOR_FILES();
  std::string text = "{\nanything;\n}\n";
  text.resize(2000, ' ');
  write_file(path("brace.txt"), std::vector<unsigned char>(text.begin(), text.end()));
  write_file(path("tiny"), std::vector<unsigned char>(50, 'F'));
  std::string b101 = "FORMAT :101";
  b101.resize(1024, ' ');
  write_file(path("b101"), std::vector<unsigned char>(b101.begin(), b101.end()));
  const std::string changed =
      "WARNING: The file appears to be a Bruker format file, but the format\n"
      "         version number appears to have changed !?!?\n";
  struct Case {
    const char* file;
    int32_t bruker, adsc;
    std::string bruker_out, adsc_out;
  };
  const Case cases[] = {
      {"frame100.sfrm", 0, 1, "", ""},
      {"frame86.sfrm", 0, 1, "", ""},
      {"b101", 0, 1, changed, ""},
      {"adsc_le.img", 1, 0, "", ""},
      {"brace.txt", 1, 0, "", ""},
      {"image_le.mar2300", 1, 1, "", ""},
      {"tiny", 2, -3, "WARNING: Error in inputting header line\n", ""},
      {"missing", 3, 3, "", "WARNING: Error in opening file\n"},
  };
  for (const Case& c : cases) {
    int32_t rc = -99;
    {
      ConsoleCapture console;
      FIO_IS_BRUKER(path(c.file), rc, status);
      EXPECT_EQ(console.text(), c.bruker_out) << c.file;
    }
    EXPECT_EQ(rc, c.bruker) << c.file;
    {
      ConsoleCapture console;
      FIO_IS_ADSC(path(c.file), rc, status);
      EXPECT_EQ(console.text(), c.adsc_out) << c.file;
    }
    EXPECT_EQ(rc, c.adsc) << c.file;
    {
      ConsoleCapture console;
      FIO_IS_VASKO(path(c.file), rc, status);
      EXPECT_EQ(console.text(), c.adsc_out) << c.file;
    }
    EXPECT_EQ(rc, c.adsc) << c.file;
    EXPECT_EQ(status, STATUS_GOOD);
  }
}

// A CBF image written by the CBF writer is recognised by its header alone,
// also when its binary section is cut short or damaged (the reader then
// refuses it); other files are not, and short or missing files give -3 and
// the open's code.
TEST_F(ContentTests, TheCbfTestReadsTheHeaderOnly) {
  IMAGE_RECORD image = make_record(40, 30, false);
  EXPERIMENT_RECORD experiment;
  int32_t rc = -99;
  input(path("image.cbf") + "\n");
  {
    ConsoleCapture console;
    FIO_OUT_CBF(false, 1, image, experiment, rc, status);
  }
  ASSERT_EQ(rc, 0);
  std::string text = "{\nanything;\n}\n";
  text.resize(2000, ' ');
  write_file(path("brace.txt"), std::vector<unsigned char>(text.begin(), text.end()));
  write_file(path("tiny"), std::vector<unsigned char>(50, 'F'));
  const std::string good = text_of(path("image.cbf"));
  const std::size_t marker = good.find("\x0c\x1a\x04\xd5");
  ASSERT_NE(marker, std::string::npos);
  write_file(path("truncated.cbf"), std::vector<unsigned char>(good.begin(), good.begin() + marker + 10));
  std::string noise = good;
  for (std::size_t i = marker + 4; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
  write_file(path("noise.cbf"), std::vector<unsigned char>(noise.begin(), noise.end()));
  struct Case {
    const char* file;
    bool cbf;
    int32_t code;
  };
  const std::string tool_file = std::string(TALVO_TEST_DATA) + "/cbf_tool/frame_packed.cbf";
  for (Case c : {Case{"image.cbf", true, 0}, Case{tool_file.c_str(), true, 0}, Case{"truncated.cbf", true, 0},
                 Case{"noise.cbf", true, 0}, Case{"brace.txt", false, 0}, Case{"tiny", false, -3},
                 Case{"missing", false, 3}}) {
    ConsoleCapture console;
    FIO_IS_CBF(c.file[0] == '/' ? std::string(c.file) : path(c.file), rc, status);
    const std::string out = console.text();
    EXPECT_EQ(status, STATUS_GOOD) << c.file;
    if (c.cbf) {
      EXPECT_EQ(rc, 0) << c.file;
      EXPECT_EQ(out, "") << c.file;
    } else if (c.code != 0) {
      EXPECT_EQ(rc, c.code) << c.file;
    } else {
      EXPECT_NE(rc, 0) << c.file;
    }
    if (std::string(c.file) == "missing") {
      EXPECT_EQ(out, "WARNING: Error in opening file\n");
    }
  }
}

// Recognised by its header, a CBF file whose binary section is cut short is
// refused clearly when it is read, and the image stays as it was.
TEST_F(ContentTests, ATruncatedCbfFileIsRefusedAtReading) {
  IMAGE_RECORD image = make_record(40, 30, false);
  EXPERIMENT_RECORD experiment;
  int32_t rc = -99;
  input(path("image.cbf") + "\n");
  {
    ConsoleCapture console;
    FIO_OUT_CBF(false, 1, image, experiment, rc, status);
  }
  ASSERT_EQ(rc, 0);
  const std::string good = text_of(path("image.cbf"));
  write_file(path("truncated.cbf"), std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2));
  ConsoleCapture console;
  FIO_IS_CBF(path("truncated.cbf"), rc, status);
  ASSERT_EQ(rc, 0);
  IMAGE_RECORD in = make_record(40, 30, false);
  const IMAGE_RECORD before = in;
  std::string name = path("truncated.cbf");
  FIO_IN_CBF(true, name, in, experiment, rc, status);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(console.text(), "ERROR: Problem inputting header information\n");
  EXPECT_EQ(in.data, before.data);
  EXPECT_EQ(status, STATUS_GOOD);
}

// The answer comes from the header alone, whatever the binary section
// holds: a CBF header over damaged data is still a CBF file (the reader
// refuses it), and a header without the size keywords is not one even when
// its data happen to hold them.
TEST_F(ContentTests, TheCbfAnswerIgnoresWhatTheDataHold) {
  IMAGE_RECORD image = make_record(40, 30, false);
  EXPERIMENT_RECORD experiment;
  int32_t rc = -99;
  input(path("image.cbf") + "\n");
  {
    ConsoleCapture console;
    FIO_OUT_CBF(false, 1, image, experiment, rc, status);
  }
  ASSERT_EQ(rc, 0);
  std::string damaged = text_of(path("image.cbf"));
  const std::size_t marker = damaged.find("\x0c\x1a\x04\xd5");
  ASSERT_NE(marker, std::string::npos);
  // A data name longer than the format allows and a NUL byte in the data.
  damaged.replace(marker + 4, 100, "\r\n_" + std::string(95, 'n') + std::string(1, '\0') + "\r\n");
  write_file(path("damaged.cbf"), std::vector<unsigned char>(damaged.begin(), damaged.end()));
  std::string pilatus = "###CBF: VERSION 1.5\r\n# Detector: PILATUS 100K\r\n";
  pilatus += std::string("\x0c\x1a\x04\xd5", 4) + "\r\n_array_structure_list.dimension 5\r\n";
  pilatus.resize(1500, ' ');
  write_file(path("pilatus.cbf"), std::vector<unsigned char>(pilatus.begin(), pilatus.end()));
  {
    ConsoleCapture console;
    FIO_IS_CBF(path("damaged.cbf"), rc, status);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(console.text(), "");
    FIO_IS_CBF(path("pilatus.cbf"), rc, status);
    EXPECT_EQ(rc, 3);
  }
  ConsoleCapture console;
  IMAGE_RECORD in = make_record(40, 30, false);
  const IMAGE_RECORD before = in;
  std::string name = path("damaged.cbf");
  FIO_IN_CBF(true, name, in, experiment, rc, status);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(in.data, before.data);
  EXPECT_EQ(status, STATUS_GOOD);
}

// A CBF file without the size keywords is tried as a Pilatus file. The note
// saying so is written in full for the first such file of the run and as
// one line for each later one; a page shorter than the note does not stop
// it, and no input is read for it.
TEST_F(ContentTests, ThePilatusNoteIsWrittenInFullOnceAndWaitsForNothing) {
  std::string header = "###CBF: VERSION 1.5\r\n# Detector: PILATUS 100K\r\n";
  header.resize(1500, ' ');
  write_file(path("first.cbf"), std::vector<unsigned char>(header.begin(), header.end()));
  write_file(path("second.cbf"), std::vector<unsigned char>(header.begin(), header.end()));
  IO_SET_NUMLINES(5, status);
  input("NEXT LINE\n");
  const std::string note = "       is not a proper CBF file! The header does not have";
  int32_t rc = 0;
  std::string first;
  std::string second;
  {
    ConsoleCapture console;
    FIO_IS_CBF(path("first.cbf"), rc, status);
    first = console.text();
  }
  EXPECT_EQ(rc, 3);
  {
    ConsoleCapture console;
    FIO_IS_CBF(path("second.cbf"), rc, status);
    second = console.text();
  }
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(status, STATUS_GOOD);
  // The file's line is cut at 80 characters.
  const std::string named = ("ERROR: The file: " + path("first.cbf")).substr(0, 80);
  EXPECT_NE(first.find(" \n" + named + "\n" + note + "\n"), std::string::npos) << first;
  EXPECT_NE(first.find("       supported.\n \n"), std::string::npos) << first;
  EXPECT_EQ(first.find("%---"), std::string::npos) << first;
  EXPECT_EQ(second.find(note), std::string::npos) << second;
  EXPECT_NE(second.find("NOTE: The file: " + path("second.cbf") + " is input as a Pilatus data file\n"),
            std::string::npos)
      << second;
  std::string line;
  ASSERT_TRUE(stdin_read_line(line));
  EXPECT_EQ(line, "NEXT LINE");
}

TEST_F(ContentTests, BrukerHeaderLinesSplitIntoKeywordAndValues) {
  std::string line = "NROWS  :1024 1024";
  line.resize(80, ' ');
  std::vector<std::string> values;
  std::string keyword;
  int32_t count = 0;
  int32_t rc = -9;
  FIO_IN_KEYBRUKER(line, 10, rc, keyword, count, values, status);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(keyword, "NROWS  ");
  ASSERT_EQ(count, 2);
  EXPECT_EQ(values[0], "1024");
  EXPECT_EQ(values[1], "1024");
  FIO_IN_KEYBRUKER(line, 1, rc, keyword, count, values, status);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(count, 1);

  std::string end(80, ' ');
  end[0] = 26;
  keyword = "kept";
  FIO_IN_KEYBRUKER(end, 10, rc, keyword, count, values, status);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(keyword, "kept");
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace talvo::test::content_tests_test
