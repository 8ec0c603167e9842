// A name that is not a regular file (a folder, a named pipe, a device) is
// refused by every open for reading before anything could wait on it, with
// a warning that says what it is; the readers then fail as for a file that
// cannot be opened and leave the data record as it was.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/files/files.h"
#include "dialogue/records.h"
#include "dialogue/files/text_units.h"
#include "fileio/detector/cbf_array.h"
#include "fileio/detector/cbf_auxiliary.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/tiff_input.h"
#include "fileio/native/native_format.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/record_file.h"
#include "fileio/text/ascii_2d.h"
#include "fileio_fixture.h"

namespace talvo::test::not_regular_files_test {
namespace {

class NotRegularFiles : public FileioRun {
 protected:
  void TearDown() override {
    if (writer_ >= 0) ::close(writer_);
    FileioRun::TearDown();
  }
  // A named pipe that this test holds open for writing, so that an open
  // for reading that is not refused returns instead of waiting.
  std::string pipe_with_writer() {
    const std::string name = path("pipe");
    EXPECT_EQ(::mkfifo(name.c_str(), 0600), 0);
    writer_ = ::open(name.c_str(), O_RDWR | O_NONBLOCK);
    EXPECT_GE(writer_, 0);
    return name;
  }
  std::string folder() {
    const std::string name = path("folder.tif");
    std::filesystem::create_directory(name);
    return name;
  }
  int writer_ = -1;
};

using opener = std::function<bool(const std::string&)>;

// The byte stream's open in a reading mode; what it opened it closes.
opener stream_opener(int32_t mode) {
  return [mode](const std::string& name) {
    int32_t code = -1;
    int32_t unit = 0;
    fio_fileopenc(name.c_str(), mode, code, unit);
    const bool opened = code == 0;
    if (opened) fio_fileclosec(unit, code);
    return opened;
  };
}

// Each open for reading is given the name and says whether it opened; one
// that opened closes what it opened.
TEST_F(NotRegularFiles, EveryOpenForReadingRefusesWithAWarning) {
  const std::vector<std::pair<const char*, opener>> openers = {
      {"byte stream", stream_opener(FIO_MODE_READ)},
      {"byte stream as text", stream_opener(FIO_MODE_READ_ASCII)},
      {"text unit",
       [&](const std::string& name) {
         std::string file = name;
         int code = -1;
         IO_OPEN_ASCIIFILE(false, "READ", 30, file, code, status);
         if (code == 0) unit_close(30);
         return code == 0;
       }},
      {"records",
       [](const std::string& name) {
         RecordFile file(16);
         return file.open(name, RecordFile::Mode::Existing);
       }},
  };
  const std::string pipe = pipe_with_writer();
  const std::string dir = folder();
  const std::vector<std::pair<std::string, std::string>> names = {
      {pipe, "WARNING: " + pipe + " is not a regular file"},
      {dir, "WARNING: " + dir + " is a folder"},
      {"/dev/null", "WARNING: /dev/null is not a regular file"},
  };
  for (const auto& [what, open] : openers) {
    for (const auto& [name, warning] : names) {
      SCOPED_TRACE(std::string(what) + " of " + name);
      std::string said;
      bool opened = true;
      {
        ConsoleCapture console;
        opened = open(name);
        said = console.text();
      }
      EXPECT_FALSE(opened);
      EXPECT_EQ(said, warning + "\n");
      EXPECT_EQ(status, STATUS_GOOD);
    }
  }
}

// The CBF library's readers open the file themselves: they refuse too.
TEST_F(NotRegularFiles, TheCbfReadersRefuseWithAWarning) {
  const std::string dir = folder();
  for (const std::string& name : {dir, std::string("/dev/null")}) {
    SCOPED_TRACE(name);
    const std::string warning =
        "WARNING: " + name + (name == dir ? " is a folder" : " is not a regular file") + "\n";
    int32_t retstat = 0;
    {
      ConsoleCapture console;
      int32_t nx = 0, ny = 0;
      float data[4] = {};
      float x_size = 0.0f, y_size = 0.0f, overload = 0.0f;
      FIO_CBF_READ(name.c_str(), static_cast<int32_t>(name.size()), 2, 2, retstat, nx, ny, data, x_size, y_size,
                   overload);
      const std::string said = console.text();
      if (said.find("library") != std::string::npos) GTEST_SKIP() << "the CBF library is not available";
      EXPECT_EQ(said, warning);
    }
    EXPECT_EQ(retstat, 1);
    retstat = 0;
    cbf_auxiliary_values values;
    {
      ConsoleCapture console;
      FIO_CBF_AUXILIARY(name.c_str(), static_cast<int32_t>(name.size()), retstat, values);
      EXPECT_EQ(console.text(), warning);
    }
    EXPECT_EQ(retstat, 1);
  }
}

// The readers given such a name fail and keep the record as it was.
TEST_F(NotRegularFiles, ReadersFailAndKeepTheRecord) {
  using reader = std::function<int32_t(std::string name, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment)>;
  const std::vector<std::pair<const char*, reader>> readers = {
      {"TIFF",
       [&](std::string name, IMAGE_RECORD& d, EXPERIMENT_RECORD&) {
         int32_t failed = 0;
         FIO_IN_IQ(true, false, false, name, failed, d, status);
         return failed;
       }},
      {"native",
       [&](std::string name, IMAGE_RECORD& d, EXPERIMENT_RECORD& e) {
         int32_t code = 0;
         FIO_IN_TALVO(true, name, d, e, code, status);
         return code;
       }},
      {"CBF",
       [&](std::string name, IMAGE_RECORD& d, EXPERIMENT_RECORD& e) {
         int32_t code = 0;
         FIO_IN_CBF(true, name, d, e, code, status);
         return code;
       }},
      {"2-D ASCII",
       [&](std::string name, IMAGE_RECORD& d, EXPERIMENT_RECORD&) {
         input(name + "\n");
         int32_t code = 0;
         std::string asked;
         FIO_IN_2DASCII(false, asked, code, d, status);
         return code;
       }},
  };
  const std::string dir = folder();
  for (const auto& [what, read] : readers) {
    for (const std::string& name : {dir, std::string("/dev/null")}) {
      SCOPED_TRACE(std::string(what) + " of " + name);
      RefusedReadTarget target;
      status = STATUS_GOOD;
      std::vector<std::string> lines;
      int32_t result = 0;
      {
        ConsoleCapture console;
        result = read(name, target.data, target.experiment);
        lines = console.lines();
      }
      const std::string warning = "WARNING: " + name + (name == dir ? " is a folder" : " is not a regular file");
      // The warning ends a console line (the prompt answered may stand
      // before it).
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.ends_with(warning); }))
          << ::testing::PrintToString(lines);
      EXPECT_TRUE(result != 0 || status != STATUS_GOOD);
      expect_target_kept(target);
    }
  }
}

}  // namespace
}  // namespace talvo::test::not_regular_files_test
