// End-to-end runs that give the input a name that is not a regular file: a
// named pipe that nobody writes, one that the test writes and holds open,
// and a folder. Each is refused at once with a warning that says what it
// is, at the keyboard and in the graphical input, and the run goes on. An
// input macro alone may come through a pipe.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::unreadable_input_run_test {
namespace {

class UnreadableInput : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // A regression waits on a pipe for ever: the run is stopped instead.
    time_limit_seconds_ = 30;
  }
  void TearDown() override {
    if (writer_ >= 0) ::close(writer_);
    ProgramRun::TearDown();
  }
  // The three names, with the extension given, and the warning each gets.
  std::vector<std::pair<std::string, std::string>> names(const std::string& extension) {
    const std::string idle = "idle" + extension;
    const std::string fed = "fed" + extension;
    const std::string folder = "folder" + extension;
    EXPECT_EQ(::mkfifo((folder_ / idle).c_str(), 0600), 0);
    EXPECT_EQ(::mkfifo((folder_ / fed).c_str(), 0600), 0);
    fs::create_directory(folder_ / folder);
    // The fed pipe holds bytes and keeps a writer for the whole run.
    writer_ = ::open((folder_ / fed).c_str(), O_RDWR | O_NONBLOCK);
    EXPECT_GE(writer_, 0);
    const std::string bytes = "II*\0\x08\0\0\0 some bytes that are no image\n";
    EXPECT_EQ(::write(writer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    return {{idle, "WARNING: " + idle + " is not a regular file"},
            {fed, "WARNING: " + fed + " is not a regular file"},
            {folder, "WARNING: " + folder + " is a folder"}};
  }
  void expect_refused(const Outcome& r, const std::vector<std::pair<std::string, std::string>>& refused) {
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    for (const auto& [name, warning] : refused) EXPECT_EQ(count_containing(r.lines, warning), 1) << text_of(r);
    EXPECT_EQ(count_containing(r.lines, "Bad data"), 0) << text_of(r);
    EXPECT_EQ(count_containing(r.lines, "first 8 bytes"), 0) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  }
  int writer_ = -1;
};

// The keyboard INPUT command: the reader asks for the name again after the
// refusal, and a user escape leaves it (the status is then reset).
TEST_F(UnreadableInput, KeyboardInputRefusesEachName) {
  const std::vector<std::pair<std::string, std::string>> formats = {
      {"TIFF", ".tif"}, {"TALVO STANDARD FORMAT", ".tvo"}, {"2-D ASCII FREE FORMAT", ".txt"}};
  for (const auto& [format, extension] : formats) {
    SCOPED_TRACE(format);
    const auto refused = names(extension);
    std::string input;
    for (const auto& [name, warning] : refused) input += "INPUT\n" + format + "\n" + name + "\n\\\\\nYES\n";
    const Outcome r = run("-nogr -dim10x10", input + "EXIT\nyes\n");
    expect_refused(r, refused);
    ::close(writer_);
    writer_ = -1;
  }
}

// The graphical input: the format comes from the extension, and the
// refused file is reported as input that failed.
TEST_F(UnreadableInput, GraphicalInputRefusesEachName) {
  for (const std::string extension : {".tif", ".tvo", ".cbf"}) {
    SCOPED_TRACE(extension);
    const auto refused = names(extension);
    std::string input = "SAXS / GISAXS\n";
    for (const auto& [name, warning] : refused) input += "INPUT\n" + name + "\n";
    const Outcome r = run("-gmm -dim10x10 -com", input + "EXIT\nEXIT TALVO\nYES\n");
    expect_refused(r, refused);
    ::close(writer_);
    writer_ = -1;
  }
}

// An input macro is a stream of commands that another program may write
// into a pipe as the run reads it: it is read, not refused.
TEST_F(UnreadableInput, AnInputMacroIsReadFromAPipe) {
  ASSERT_EQ(::mkfifo((folder_ / "commands.mac").c_str(), 0600), 0);
  // The commands wait in the pipe, whose writer stays open for the run.
  writer_ = ::open((folder_ / "commands.mac").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer_, 0);
  const std::string commands = "FAST IMAGE\nEXIT\nYES\n";
  ASSERT_EQ(::write(writer_, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
  const Outcome r = run("-nogr -dim10x10 -maccommands.mac", "");
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "is not a regular file"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "WARNING: The command \"FAST IMAGE\" has been removed"), 1) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
}

}  // namespace
}  // namespace talvo::test::unreadable_input_run_test
