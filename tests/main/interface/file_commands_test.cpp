// INPUT DATA and OUTPUT DATA end to end: a native file made here is read by
// the program, written again under another name, and the copy read back and
// compared with what was written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/console/stdin_reader.h"
#include "fileio/native/native_format.h"
#include "dialogue/experiment_record.h"
#include "support/capture.h"
#include "support/scratch_folder.h"

namespace file_commands_test {
namespace {

namespace fs = std::filesystem;
using namespace talvo;

class FileCommands : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    folder_ = talvo::test::short_scratch_root() / "file_commands";
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "home");
  }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  // Runs the program in the test folder with the text on standard input;
  // the console goes to a file.
  int run(const std::string& input, const std::string& options = "") {
    std::ofstream(folder_ / "input.txt", std::ios::binary) << input;
    const std::string command = "cd '" + folder_.string() + "' && timeout -k 5 300 env -u DISPLAY HOME='" + path("home") + "' '" +
                                TALVO_PROGRAM + "' -nogr -dim64x32 " + options + " < input.txt > output.txt 2>&1";
    const int result = std::system(command.c_str());
    return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  }

  // Writes the record as the native file of that name in the test folder
  // (the writer asks for its file name on standard input); its return code.
  int32_t write_native(const std::string& name, const IMAGE_RECORD& data) {
    const EXPERIMENT_RECORD experiment{};
    std::istringstream answer(path(name) + "\n");
    stdin_substitute(&answer);
    talvo::test::ConsoleCapture quiet;
    int32_t rc = -1;
    FIO_OUT_TALVO(false, "", data, experiment, rc, status);
    quiet.text();
    stdin_substitute(nullptr);
    return rc;
  }

  // Reads the native file of that name in the test folder into a record of
  // the given dimensions; the reader's return code.
  int32_t read_native(const std::string& name, int32_t x, int32_t y, IMAGE_RECORD& copy) {
    IO_IMAGE_ALLOCATE(x, y, false, copy, status);
    EXPERIMENT_RECORD experiment{};
    std::string file = path(name);
    talvo::test::ConsoleCapture quiet;
    int32_t rc = -1;
    FIO_IN_TALVO(true, file, copy, experiment, rc, status);
    quiet.text();
    return rc;
  }

  std::string console() const {
    std::ifstream in(folder_ / "output.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
};

IMAGE_RECORD known_image(int32_t& status) {
  IMAGE_RECORD d;
  IO_IMAGE_ALLOCATE(6, 4, false, d, status);
  for (std::size_t i = 0; i < d.data.size(); ++i) d.data[i] = static_cast<float>(i) * 1.5f - 3.0f;
  for (int i = 0; i < 6; ++i) d.XAXIS[i] = static_cast<float>(i) + 0.5f;
  for (int j = 0; j < 4; ++j) d.YAXIS[j] = static_cast<float>(j) * 2.0f;
  d.size = {6, 4};
  d.roi = {1, 1, 6, 4};
  d.defined = true;
  d.title = "Known image";
  d.z_axis_label = "Counts";
  d.mask[5] = 1;
  d.mask[17] = 1;
  d.mask_defined = true;
  d.overload_value = 1000.0f;
  d.image_type = 1;
  return d;
}

TEST_F(FileCommands, InputOutputAndInputAgainGiveTheSameData) {
  const IMAGE_RECORD original = known_image(status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(write_native("source.tvo", original), 0);
  ASSERT_EQ(status, STATUS_GOOD);

  EXPECT_EQ(run("INPUT DATA\nTALVO STANDARD FORMAT\nsource.tvo\n"
                "OUTPUT DATA\nTALVO STANDARD FORMAT\ncopy.tvo\nEXIT\nYES\n"),
            0);
  const std::string text = console();
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
  EXPECT_NE(text.find("INFO: BYE: TALVO V18.002 exited by user command"), std::string::npos);

  IMAGE_RECORD copy;
  ASSERT_EQ(read_native("copy.tvo", 6, 4, copy), 0);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(copy.defined);
  EXPECT_EQ(copy.size.x, 6);
  EXPECT_EQ(copy.size.y, 4);
  EXPECT_EQ(copy.data, original.data);
  EXPECT_EQ(copy.XAXIS, original.XAXIS);
  EXPECT_EQ(copy.YAXIS, original.YAXIS);
  EXPECT_EQ(copy.mask, original.mask);
  EXPECT_TRUE(copy.mask_defined);
  EXPECT_EQ(copy.title, original.title);
  EXPECT_EQ(copy.z_axis_label, original.z_axis_label);
  EXPECT_EQ(copy.overload_value, original.overload_value);
  EXPECT_EQ(copy.image_type, original.image_type);
}

TEST_F(FileCommands, TiffWrittenByTheProgramReadsBackThroughTheMenus) {
  const IMAGE_RECORD original = known_image(status);
  ASSERT_EQ(write_native("source.tvo", original), 0);
  // 16-bit TIFF with the offered limits (the data minimum to 65535), read
  // back as TIFF and written again in the native format.
  EXPECT_EQ(run("INPUT DATA\nTALVO STANDARD FORMAT\nsource.tvo\n"
                "OUTPUT DATA\nTIFF INTEGERS\nout.tif\n\n\n\n"
                "INPUT DATA\nTIFF\nout.tif\n"
                "OUTPUT DATA\nTALVO STANDARD FORMAT\ncopy.tvo\nEXIT\nYES\n"),
            0);
  const std::string text = console();
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
  EXPECT_NE(text.find("INFO: Full image size =         6 *         4 pixels"), std::string::npos) << text;

  IMAGE_RECORD copy;
  ASSERT_EQ(read_native("copy.tvo", 6, 4, copy), 0);
  ASSERT_EQ(copy.size.x, 6);
  ASSERT_EQ(copy.size.y, 4);
  // Each value is stored as its distance from the data minimum (-3), in
  // whole counts, and keeps its place in the image.
  for (std::size_t i = 0; i < original.data.size(); ++i)
    EXPECT_NEAR(copy.data[i], original.data[i] + 3.0f, 1.0f) << i;
}

TEST_F(FileCommands, CompressedFileWrittenAndReadThroughTheMenus) {
  // Counts with small and large steps and negative values.
  IMAGE_RECORD original;
  IO_IMAGE_ALLOCATE(7, 3, false, original, status);
  const float values[] = {100, 101, 99, -5,  30000, -2000, 7,    0, 0, 1, 2,
                          3,   150, 149, 10, -300,  -301,  5000, 8, 9, 30009};
  std::copy(std::begin(values), std::end(values), original.data.begin());
  original.size = {7, 3};
  original.roi = {1, 1, 7, 3};
  original.defined = true;
  ASSERT_EQ(write_native("source.tvo", original), 0);
  EXPECT_EQ(run("INPUT DATA\nTALVO STANDARD FORMAT\nsource.tvo\n"
                "OUTPUT DATA\nCOMPRESSED DIFFRACTION DATA\nout.cdd\n"
                "INPUT DATA\nCOMPRESSED DIFFRACTION DATA\nout.cdd\n"
                "OUTPUT DATA\nTALVO STANDARD FORMAT\ncopy.tvo\nEXIT\nYES\n",
                "-com"),
            0);
  const std::string text = console();
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
  EXPECT_NE(text.find("INFO: Size of image =        7 times        3 pixels"), std::string::npos) << text;
  std::ifstream cdd(folder_ / "out.cdd", std::ios::binary);
  std::string header(63, ' ');
  cdd.read(header.data(), 63);
  EXPECT_EQ(header, "CDD V01.00A X NUMBER =       7; Y NUMBER =       3; DATA (C1) =");
  EXPECT_EQ(fs::file_size(folder_ / "out.cdd"), 512u);

  IMAGE_RECORD copy;
  ASSERT_EQ(read_native("copy.tvo", 7, 3, copy), 0);
  ASSERT_EQ(copy.size.x, 7);
  ASSERT_EQ(copy.size.y, 3);
  EXPECT_EQ(copy.data, original.data);
  EXPECT_EQ(copy.title, "out.cdd");
  EXPECT_EQ(copy.overload_value, 65534.5f);
}

TEST_F(FileCommands, DamagedFileLeavesTheDataUndefined) {
  // Random bytes under a native name: the input fails, nothing is presented
  // as the file's content, and OUTPUT still finds no data.
  std::ofstream(folder_ / "damaged.tvo", std::ios::binary) << std::string(1500, '\x5a');
  EXPECT_EQ(run("INPUT DATA\nTALVO STANDARD FORMAT\ndamaged.tvo\nOUTPUT DATA\n"
                "INPUT DATA\nTALVO STANDARD FORMAT\n\\\\\nEXIT\nYES\n"),
            0);
  const std::string text = console();
  // The current file name is not taken over from the file that failed.
  EXPECT_NE(text.find("WARNING: Data array not found\n"), std::string::npos) << text;
  const std::size_t second = text.rfind("INPUT FILE NAME");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.substr(second, 30), "INPUT FILE NAME [no_data.dat]:");
  EXPECT_NE(text.find("WARNING: No data exists at the moment, you must \"INPUT DATA\" or \"CREATE DATA\""),
            std::string::npos)
      << text;
  EXPECT_FALSE(fs::exists(folder_ / "talvo.tvo"));
}

}  // namespace
}  // namespace file_commands_test
