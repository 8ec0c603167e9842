// Image outputs chosen in the graphical dialogue into a device or a pipe:
// each takes every format as a file does, with no error and nothing made
// beside it (the formats that the keyboard menu does not offer, and the
// record-file formats that once refused anything but a regular file).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/status.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/tiff_output.h"
#include "fileio/native/native_format.h"
#include "fileio/text/ascii_2d.h"
#include "fileio/text/fullprof_output.h"
#include "fileio_fixture.h"
#include "support/chosen_file.h"
#include "support/file_size_limit.h"

namespace talvo::test::device_outputs_test {
namespace {

class DeviceOutputs : public FileioRun {};

// What a named pipe receives while the writer runs; the pipe is held open
// by the test from before the writer's open to after its close.
std::string received_through(const std::string& pipe, const std::function<void()>& write) {
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int holder = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
  if (reader < 0 || holder < 0) return "(the pipe cannot be opened)";
  ::fcntl(reader, F_SETFL, 0);
  std::string received;
  std::thread reading([&] {
    char block[4096];
    for (ssize_t got; (got = ::read(reader, block, sizeof block)) > 0;) received.append(block, static_cast<std::size_t>(got));
  });
  write();
  ::close(holder);
  reading.join();
  ::close(reader);
  return received;
}

TEST_F(DeviceOutputs, GraphicalOutputsWriteIntoADeviceOrAPipeAsIntoAFile) {
  std::string device;
  IMAGE_RECORD r = make_record(4, 3, false);
  for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = static_cast<float>(i);
  // The scan formats write one row, the next at each call, of a larger
  // region: a single row is written the same each time.
  IMAGE_RECORD scan = make_record(4, 1, false);
  for (std::size_t i = 0; i < scan.data.size(); ++i) scan.data[i] = static_cast<float>(i);
  const EXPERIMENT_RECORD ex;
  struct Output {
    const char* format;
    std::string answers;                    // typed while no window is open
    std::function<int32_t(int32_t&)> write;  // the writer's return code
  };
  const auto tiff = [&](int32_t type) {
    return [&, type](int32_t& status) {
      int32_t data_type = type;
      FIO_OUT_TIFF(true, "input.dat", r, ex, data_type, status);
      return 0;
    };
  };
  const Output outputs[] = {
      {"TALVO FORMAT", "",
       [&](int32_t& status) {
         int32_t rc = -9;
         FIO_OUT_TALVO(true, "input.dat", r, ex, rc, status);
         return rc;
       }},
      {"TIFF 8 BIT", "\n\n", tiff(8)},
      {"TIFF 16 BIT", "\n\n", tiff(16)},
      {"TIFF FLOATS", "", tiff(-32)},
      {"CBF INTEGERS", "",
       [&](int32_t& status) {
         int32_t rc = -9;
         FIO_OUT_CBF(true, 1, r, ex, rc, status);
         return rc;
       }},
      {"CBF REALS", "",
       [&](int32_t& status) {
         int32_t rc = -9;
         FIO_OUT_CBF(true, 0, r, ex, rc, status);
         return rc;
       }},
      {"2-D ASCII", "",
       [&](int32_t& status) {
         int32_t rc = -9;
         FIO_OUT_2DASCII(true, "input.dat", r, ex, rc, status);
         return rc;
       }},
      {"FULLPROF", "",
       [&](int32_t& status) {
         int32_t rc = -9;
         std::string name = device;
         FIO_OUT_FULLPROF(true, "input.dat", true, scan, name, rc, status);
         return rc;
       }},
  };
  const std::string pipe = path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::vector<std::string> made = {"pipe"};
  for (const Output& o : outputs) {
    SCOPED_TRACE(o.format);
    std::string said;
    int32_t rc = -9;
    const auto write_to = [&](const std::string& name) {
      device = name;
      status = STATUS_GOOD;
      input(o.answers);
      ChosenFile chosen(device, false);
      ConsoleCapture console;
      rc = o.write(status);
      said = console.text();
    };
    const std::string file = path(std::string(o.format) + ".out");
    write_to(file);
    if (said.find("CBF library") != std::string::npos) continue;
    made.push_back(std::filesystem::path(file).filename());
    for (const std::string& target : {pipe, std::string("/dev/null")}) {
      SCOPED_TRACE(target);
      if (target == pipe)
        EXPECT_TRUE(received_through(pipe, [&] { write_to(pipe); }) == text_of(file)) << "not the file's bytes";
      else
        write_to(target);
      EXPECT_EQ(status, STATUS_GOOD) << said;
      EXPECT_EQ(rc, 0) << said;
      for (const char* failure : {"Error", "ERROR", "Problem", "Failed"})
        EXPECT_EQ(said.find(failure), std::string::npos) << said;
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator("/dev"))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".null.")) << entry.path();
  std::sort(made.begin(), made.end());
  EXPECT_EQ(folder_entries(dir_), made);
}

}  // namespace
}  // namespace talvo::test::device_outputs_test
