// Outputs over existing files, long file names, and the log and recorded
// macro at shut-down, end to end: the program writes over a user's file only
// with a whole new file, keeps every file name whole, and closes what is
// still open when it ends.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/console/stdin_reader.h"
#include "fileio/native/native_format.h"
#include "support/capture.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace file_outputs_run_test {
namespace {

namespace fs = std::filesystem;
using namespace talvo;
using talvo::test::folder_entries;
using talvo::test::read_file;
using talvo::test::write_file;

class FileOutputs : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    fs::create_directories(home());
  }

  fs::path home() const { return scratch_.root().parent_path() / "file_outputs_home"; }

  // Runs the program in the folder with the text on standard input; the
  // console, read through a pipe, goes to a file outside the folder. The
  // prefix is a shell command run before the program in the same shell.
  int run(const fs::path& folder, const std::string& input, const std::string& prefix = "",
          const std::string& options = "-nogr -dim256x256") {
    write_file((home() / "input.txt").string(), input);
    const std::string command = "cd '" + folder.string() + "' && (" + prefix + " timeout -k 5 300 env -u DISPLAY HOME='" +
                                home().string() + "' '" + TALVO_PROGRAM + "' " + options + " < '" +
                                (home() / "input.txt").string() + "' 2>&1) | cat > '" +
                                (home() / "output.txt").string() + "'";
    const int result = std::system(("sh -c \"" + escaped(command) + "\"").c_str());
    return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  }

  std::string console() const { return read_file((home() / "output.txt").string()); }

  static std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
      out += c;
    }
    return out;
  }

  // A native file of 256 x 256 values that do not compress well.
  void write_source(const std::string& path) {
    IMAGE_RECORD d;
    IO_IMAGE_ALLOCATE(256, 256, false, d, status);
    uint32_t seed = 12345;
    for (float& v : d.data) {
      seed = seed * 1664525u + 1013904223u;
      v = static_cast<float>(seed >> 16);
    }
    d.size = {256, 256};
    d.roi = {1, 1, 256, 256};
    d.defined = true;
    d.title = "Source";
    const EXPERIMENT_RECORD experiment{};
    std::istringstream answer(path + "\n");
    stdin_substitute(&answer);
    talvo::test::ConsoleCapture quiet;
    int32_t rc = -1;
    FIO_OUT_TALVO(false, "", d, experiment, rc, status);
    quiet.text();
    stdin_substitute(nullptr);
    ASSERT_EQ(rc, 0);
  }

  talvo::test::ScratchFolder scratch_{"file_outputs"};
};

const std::string kOld = "the old file, which must stay as it was\n";

struct FailedOutput {
  const char* format;   // the keyboard output menu's choice
  const char* name;     // the file written over
  const char* answers;  // the answers after the name
  const char* what;     // the kind of file the warning names
};

// The warning of a file that the size limit or a full disk cut short.
std::string not_whole(const std::string& what, const std::string& name) {
  return "WARNING: The " + what + " \"" + name +
         "\" cannot be written: it could not be written whole (the disk or the quota is full, or a file size limit "
         "was reached)";
}

TEST_F(FileOutputs, FailedWriteLeavesTheOldFileAsItWas) {
  // The file size limit of the shell fails every write past 16 kilobytes,
  // as a full disk does; the images are 64 kilobytes and more.
  const FailedOutput outputs[] = {
      {"TALVO STANDARD FORMAT", "out.tvo", "", "TALVO format file"},
      {"TIFF INTEGERS", "out.tif", "\n\n\n", "TIFF file"},
      {"COMPRESSED DIFFRACTION DATA", "out.cdd", "", "compressed data file"},
      {"\"VASKO\" FORMAT", "out.mdf", "", "MDF file"},
      // The failed text output also fails the status, which is reset.
      {"MCA FORMAT", "out.mca", "1\nYES\n", "MCA file"},
  };
  const fs::path folder = scratch_.root();
  write_source((folder / "source.tvo").string());
  for (const FailedOutput& o : outputs) {
    SCOPED_TRACE(o.format);
    write_file((folder / o.name).string(), kOld);
    EXPECT_EQ(run(folder,
                  "INPUT DATA\nTALVO STANDARD FORMAT\nsource.tvo\nOUTPUT DATA\n" + std::string(o.format) + "\n" +
                      o.name + "\n" + o.answers + "EXIT\nYES\n",
                  "trap '' XFSZ; ulimit -f 32;"),
              0);
    const std::string text = console();
    EXPECT_EQ(read_file((folder / o.name).string()), kOld);
    EXPECT_NE(text.find(not_whole(o.what, o.name)), std::string::npos) << text;
    // Nothing is left beside the files: no temporary, no empty file.
    std::vector<std::string> expected{"source.tvo"};
    for (const FailedOutput& other : outputs) expected.emplace_back(other.name);
    std::vector<std::string> present = folder_entries(folder);
    for (const std::string& name : present)
      EXPECT_NE(std::find(expected.begin(), expected.end(), name), expected.end()) << name;
  }
}

TEST_F(FileOutputs, FullFileSystemLeavesTheOldFileAsItWas) {
  // A small file system of its own, where the system lets a user mount one.
  const fs::path mount = scratch_.root() / "small";
  fs::create_directories(mount);
  const std::string probe = "unshare -r -m sh -c 'mount -t tmpfs -o size=64k tmpfs \"" + mount.string() +
                            "\"' > /dev/null 2>&1";
  if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "no small file system can be mounted here";
  const fs::path folder = scratch_.root();
  write_source((folder / "source.tvo").string());
  // The old file and the copy of the source fill most of the 64 kilobytes:
  // the new 256-kilobyte file cannot be written.
  const std::string input = "INPUT DATA\nTALVO STANDARD FORMAT\n../source.tvo\nOUTPUT DATA\n"
                            "TALVO STANDARD FORMAT\nout.tvo\nEXIT\nYES\n";
  write_file((home() / "input.txt").string(), input);
  const std::string command =
      "unshare -r -m sh -c 'mount -t tmpfs -o size=64k tmpfs \"" + mount.string() + "\" && cd \"" +
      mount.string() + "\" && head -c 40000 /dev/zero > filler && printf \"%s\" \"" + kOld.substr(0, kOld.size() - 1) +
      "\" > out.tvo && env -u DISPLAY HOME=\"" + home().string() + "\" \"" + TALVO_PROGRAM +
      "\" -nogr -dim256x256 < \"" + (home() / "input.txt").string() + "\" > \"" +
      (home() / "output.txt").string() + "\" 2>&1; cat out.tvo > \"" + (home() / "kept.txt").string() +
      "\"; ls -a > \"" + (home() / "listing.txt").string() + "\"'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = console();
  EXPECT_NE(text.find(not_whole("TALVO format file", "out.tvo")), std::string::npos) << text;
  EXPECT_EQ(read_file((home() / "kept.txt").string()), kOld.substr(0, kOld.size() - 1));
  EXPECT_EQ(read_file((home() / "listing.txt").string()), ".\n..\nfiller\nout.tvo\n");
}

TEST_F(FileOutputs, LongFileNamesAreKeptWhole) {
  // A folder deep enough that the names are about 200 characters long,
  // each name differing from the others only near its end.
  fs::path deep = scratch_.root();
  for (int i = 0; i < 8; ++i) deep /= "folder_of_a_long_path_" + std::to_string(i);
  fs::create_directories(deep);
  const std::string native = (deep / "image_number_0001.tvo").string();
  const std::string tiff = (deep / "image_number_0001.tif").string();
  const std::string again = (deep / "image_number_0002.tvo").string();
  ASSERT_GT(native.size(), 190u);
  write_source((scratch_.root() / "source.tvo").string());

  EXPECT_EQ(run(scratch_.root(), "INPUT DATA\nTALVO STANDARD FORMAT\nsource.tvo\n"
                                 "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + native + "\n"
                                 "OUTPUT DATA\nTIFF INTEGERS\n" + tiff + "\n\n\n\n"
                                 "INPUT DATA\nTIFF\n" + tiff + "\n"
                                 "INPUT DATA\nTALVO STANDARD FORMAT\n" + native + "\n"
                                 "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + again + "\nEXIT\nYES\n"),
            0);
  const std::string text = console();
  EXPECT_EQ(text.find("Error in opening file"), std::string::npos) << text;
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
  EXPECT_EQ(folder_entries(deep),
            (std::vector<std::string>{"image_number_0001.tif", "image_number_0001.tvo", "image_number_0002.tvo"}));
  EXPECT_EQ(read_file(again), read_file(native));
  // Nothing was written under a shorter name anywhere on the way.
  for (const auto& entry : fs::recursive_directory_iterator(scratch_.root())) {
    if (entry.is_regular_file()) {
      EXPECT_TRUE(entry.path().filename() == "source.tvo" || entry.path().parent_path() == deep) << entry.path();
    }
  }

  // A name longer than the system takes is refused with a message.
  const std::string too_long = "/tmp/" + std::string(5000, 'x');
  EXPECT_EQ(run(scratch_.root(), "INPUT DATA\nTALVO STANDARD FORMAT\nsource.tvo\n"
                                 "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + too_long + "\nEXIT\nYES\n"),
            0);
  EXPECT_NE(console().find("WARNING: The file name is longer than 4095 characters: it is not used"),
            std::string::npos)
      << console();
}

TEST_F(FileOutputs, RecordedMacroAndLogOpenAtExitAreClosed) {
  const fs::path folder = scratch_.root();
  write_source((folder / "source.tvo").string());
  // A macro still recording at the end of the run gets its end line.
  EXPECT_EQ(run(folder, "START MACRO\nrecorded.mac\nINPUT DATA\nTALVO STANDARD FORMAT\nsource.tvo\n"
                        "OUTPUT DATA\nTALVO STANDARD FORMAT\nfrom_macro.tvo\nEXIT\nYES\n"),
            0);
  const std::string macro = read_file((folder / "recorded.mac").string());
  EXPECT_NE(macro.find("from_macro.tvo\n"), std::string::npos) << macro;
  EXPECT_EQ(macro.substr(macro.size() - 26), "%!*\\ END OF IO MACRO FILE\n") << macro;

  // It replays: the output is written again from the macro.
  const std::string first_output = read_file((folder / "from_macro.tvo").string());
  fs::remove(folder / "from_macro.tvo");
  EXPECT_EQ(run(folder, "EXIT\nYES\n", "", "-nogr -dim256x256 -macrecorded.mac"), 0);
  EXPECT_TRUE(fs::exists(folder / "from_macro.tvo")) << console();
  EXPECT_EQ(read_file((folder / "from_macro.tvo").string()), first_output);
}

TEST_F(FileOutputs, LogOpenedFromTheMacrosMenuIsClosedAtExit) {
  // The log is closed before the farewell, as one opened by "OPEN LOG" is.
  const fs::path folder = scratch_.root();
  EXPECT_EQ(run(folder, "mac\nopen log\nYES\nex\nexit talvo\nYES\n", "", "-gmm -dim10x10 -com"), 0);
  const std::string log = read_file((folder / "talvo.log").string());
  EXPECT_NE(log.find("exit talvo"), std::string::npos) << log;
  EXPECT_EQ(log.find("exited by user command"), std::string::npos) << log;
  EXPECT_NE(console().find("INFO: BYE: TALVO V18.002 exited by user command"), std::string::npos) << console();
}

}  // namespace
}  // namespace file_outputs_run_test
