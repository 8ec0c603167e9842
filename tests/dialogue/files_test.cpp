// Files and system services: opening text files on units (with and without
// the prompt), reading lines, size, existence, current directory, clocks,
// pause, login name and the system's names.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/platform.h"
#include "dialogue/console/stdin_reader.h"
#include "dialogue/files/text_units.h"
#include "support/capture.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"
#include "support/shortest_run.h"

namespace files_test {
namespace {

namespace fs = std::filesystem;
using talvo::test::ConsoleCapture;
using talvo::test::read_file;
using talvo::test::write_file;

// Each test works in its own scratch folder, and path() turns a bare name into a full one there.
// Streams, units and the system code are reached through free functions, not through this class,
// so whatever a test changes there has to be put back in TearDown.
class FilesRun : public talvo::test::FreshRun {
 protected:
  void TearDown() override {
    // The answer streams given to stdin_substitute are locals of the test bodies and are gone by
    // now, so the reader must let go of them before the next test asks for input.
    talvo::stdin_substitute(nullptr);
    // The simulated system code outlives the test object; left set, it would change names, record
    // lengths and delimiters in the next test.
    talvo::reset_system_code_for_tests();
    FreshRun::TearDown();
  }
  std::string path(const std::string& name) const { return scratch_.path(name); }
  talvo::test::ScratchFolder scratch_{"files_scratch"};
  // This reference is bound to the root held by scratch_, and members are initialised in order of
  // declaration, so scratch_ has to stay above it.
  const fs::path& folder_ = scratch_.root();
};

TEST_F(FilesRun, SystemAndMachineNames) {
  std::string system_name, machine_name;
  IO_SYSTEM_NAME(system_name, machine_name, status);
  EXPECT_EQ(system_name, "LINUX");
  EXPECT_EQ(machine_name, "PC");
  int bytes = 0;
  IO_RECL(bytes, status);
  EXPECT_EQ(bytes, 4);

  // Each row gives a system code, the name it must produce and the unit of record length in bytes.
  // The unit is 1 for codes 1, 3 and 4 and 4 for the rest, so both values are covered.
  const struct {
    int code;
    const char* name;
    int bytes;
  } systems[] = {{1, "IBM-AIX", 1}, {3, "HP-UX-9", 1}, {4, "HP-UX-10", 1}, {9, "SUN-SOLARIS", 4},
                 {11, "WINDOWS", 4}, {12, "MAC-OSX", 4}};
  for (const auto& s : systems) {
    talvo::set_system_code_for_tests(s.code);
    IO_SYSTEM_NAME(system_name, machine_name, status);
    EXPECT_EQ(system_name, s.name);
    IO_RECL(bytes, status);
    EXPECT_EQ(bytes, s.bytes) << s.name;
  }
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

TEST_F(FilesRun, UnknownSystemHasNoRecordLengthUnit) {
  // Code 13 is one above 12, the highest code in the table of the test before.
  talvo::set_system_code_for_tests(13);
  std::string system_name = "SOMETHING", machine_name;
  IO_SYSTEM_NAME(system_name, machine_name, status);
  EXPECT_EQ(system_name, "SOMETHING");  // a code outside the table leaves the text

  // The capture starts after IO_SYSTEM_NAME, so the eight lines counted below belong to IO_RECL
  // alone.
  ConsoleCapture console;
  // No record length is negative, so finding -7 again proves that the failing call did not touch
  // the argument.
  int bytes = -7;
  IO_RECL(bytes, status);
  auto lines = console.lines();
  EXPECT_EQ(status, talvo::IO_BASE + 1009);
  EXPECT_EQ(bytes, -7);
  // This has to be an ASSERT, because lines[0] must not be read from an empty list.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].rfind("ERROR: Unknown system/", 0), 0u);
}

TEST_F(FilesRun, OpenForReadingNeedsTheFile) {
  ConsoleCapture console;
  std::string name = path("missing.txt");
  // The code starts at 0, the value of success, so the 1 expected next must have been set by the
  // call.
  int code = 0;
  IO_OPEN_ASCIIFILE(false, "READ", 20, name, code, status);
  EXPECT_EQ(code, 1);
  IO_OPEN_ASCIIFILE(false, "UPDATE", 20, name, code, status);
  EXPECT_EQ(code, 1);
  // A directory is no text file: the refusal says what it is, where a
  // missing file is left to the caller.
  std::string folder = folder_.string();
  IO_OPEN_ASCIIFILE(false, "READ", 20, folder, code, status);
  EXPECT_EQ(code, 1);
  // The whole captured text is compared, so this also shows that the two refusals for the missing
  // file printed nothing.
  EXPECT_EQ(console.text(), "WARNING: " + folder + " is a folder\n");
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  // "UPDATE" needs an existing file just as "READ" does, and a refused open must not leave an
  // empty file behind.
  EXPECT_FALSE(fs::exists(name));
  EXPECT_FALSE(talvo::unit_is_open(20));
}

TEST_F(FilesRun, WriteTruncatesAndLinesReadBack) {
  std::string name = path("text.txt");
  // The old content is longer than the new, so any text that survived the opening would show up
  // behind "one".
  write_file(name, "a much longer earlier content\nsecond line\nthird line\n");
  int code = 1;
  IO_OPEN_ASCIIFILE(false, "WRITE", 20, name, code, status);
  ASSERT_EQ(code, 0);
  talvo::unit_write(20, "one", true);
  talvo::unit_close(20);
  EXPECT_EQ(read_file(name), "one\n");

  // Any mode but "READ" and "UPDATE" writes, lower case included; the file
  // appears whole at the close.
  std::string other = path("created.txt");
  IO_OPEN_ASCIIFILE(false, "read", 21, other, code, status);
  EXPECT_EQ(code, 0);
  talvo::unit_close(21);
  EXPECT_TRUE(fs::exists(other));

  // One line ends in CR LF and the other in LF alone; the carriage return must not reach the
  // caller as part of "first".
  write_file(name, "first\r\nsecond\n");
  IO_OPEN_ASCIIFILE(false, "READ", 20, name, code, status);
  ASSERT_EQ(code, 0);
  std::string line;
  IO_READ_FILE(20, line, status);
  EXPECT_EQ(line, "first");
  IO_READ_FILE(20, line, status);
  EXPECT_EQ(line, "second");
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  // Reading past the last line reports through the status and also empties the line, so "second"
  // does not linger as if it had been read again.
  IO_READ_FILE(20, line, status);
  EXPECT_EQ(status, talvo::IO_BASE + 1001);
  EXPECT_EQ(line, "");
}

TEST_F(FilesRun, ConnectedUnitIsNeverTakenOver) {
  std::string first = path("first.ps");
  std::string second = path("second.def");
  int code = 1;
  IO_OPEN_ASCIIFILE(false, "WRITE", 17, first, code, status);
  ASSERT_EQ(code, 0);
  talvo::unit_write(17, "%!PS", true);
  // The second file exists and could be read, so the refusal can only come from unit 17 being in
  // use.
  write_file(second, "x\n");
  IO_OPEN_ASCIIFILE(false, "READ", 17, second, code, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(talvo::unit_path(17), first);
  // Writing goes on after the refused open: both lines must end up in the first file, in order.
  talvo::unit_write(17, "showpage", true);
  talvo::unit_close(17);
  EXPECT_EQ(read_file(first), "%!PS\nshowpage\n");
}

TEST_F(FilesRun, UnitOutsideTheRange) {
  std::string name = path("x.txt");
  int code = 0;
  // 0 and 100 lie on either side of the units 17, 20 and 21 that the other tests open, and -1
  // covers negative numbers.
  for (int unit : {0, 100, -1}) {
    // The recorded error and the status are both cleared on each pass; otherwise the values left
    // by unit 0 would satisfy the checks for 100 and -1.
    talvo::io_status_reset_for_tests();
    IO_STATUS_RESET(status);
    IO_OPEN_ASCIIFILE(false, "WRITE", unit, name, code, status);
    EXPECT_EQ(status, talvo::IO_BASE + 17);
    EXPECT_EQ(std::string(talvo::trim_blanks(talvo::io_error_position())), "Subroutine IO_OPEN_ASCIIFILE V0.7");
  }
  EXPECT_FALSE(fs::exists(name));
}

TEST_F(FilesRun, NameIsTranslated) {
  // While this object lives, "~" stands for the scratch folder, so the test does not write into
  // the real home directory.
  talvo::test::HomeOverride home(folder_.string());
  // The two leading blanks are dropped and "~" is replaced, so the unit reports the full path of
  // in_home.txt.
  std::string name = "  ~/in_home.txt";
  int code = 1;
  IO_OPEN_ASCIIFILE(false, "WRITE", 20, name, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(talvo::unit_path(20), path("in_home.txt"));
  talvo::unit_close(20);

  // A name longer than the system takes is refused, never cut; the file
  // to be written is named with the reason before the lines of the
  // translation.
  ConsoleCapture console;
  // With "~/" in front the name has 5002 characters, well over the limit of 4095.
  name = "~/" + std::string(5000, 'x');
  IO_OPEN_ASCIIFILE(false, "WRITE", 20, name, code, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(console.text(), "WARNING: The file name is longer than 4095 characters: it is not used\n"
                            "WARNING: The file \"" + name + "\" cannot be written: the name is longer than 4095 "
                            "characters\n"
                            "WARNING: Problem translating:\n" + name + "\n");
}

TEST_F(FilesRun, PromptAsksUntilAFileOpens) {
  std::string good = path("good.txt");
  write_file(good, "content\n");
  // The first answer names a file that does not exist and brings the request to retype; the second
  // one opens.
  std::istringstream answers("nothere.txt\n" + good + "\n");
  talvo::stdin_substitute(&answers);
  ConsoleCapture console;
  std::string name = "first_missing.txt";
  int code = 1;
  IO_OPEN_ASCIIFILE(false, "READ", 20, name, code, status);
  EXPECT_EQ(code, 1);  // without the prompt: tried once, silently
  IO_OPEN_ASCIIFILE(true, "READ", 20, name, code, status);
  std::string text = console.text();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  // The caller's name is overwritten with the answer that worked, so it can be used afterwards to
  // refer to the open file.
  EXPECT_EQ(name, good);
  EXPECT_NE(text.find("FILE NAME"), std::string::npos);
  EXPECT_NE(text.find("WARNING: Error in opening file, Please retype name\n"), std::string::npos);
  talvo::unit_close(20);
}

TEST_F(FilesRun, PromptEndsAtTheEndOfInput) {
  // After one wrong answer the input is exhausted. The asking must then stop with the escape
  // status, since a loop that waits for a good name would never end.
  std::istringstream answers("nothere.txt\n");
  talvo::stdin_substitute(&answers);
  ConsoleCapture console;
  std::string name = "missing.txt";
  int code = 0;
  IO_OPEN_ASCIIFILE(true, "READ", 20, name, code, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(status, talvo::STATUS_USER_ESCAPE);
  EXPECT_FALSE(talvo::unit_is_open(20));
}

TEST_F(FilesRun, FileSizeIs64Bit) {
  std::string small = path("small.bin");
  write_file(small, std::string(1234, 'z'));
  int64_t size = 0;
  IO_FILESIZE(small, size, status);
  EXPECT_EQ(size, 1234);

  // A sparse file beyond 4 GiB takes no room on the disk.
  std::string big = path("big.bin");
  write_file(big, "");
  // The shift is done in 64 bits because the result, 5368709120, does not fit in 32. A size cut to
  // 32 bits would come out as 1073741824.
  const int64_t five_gib = int64_t{5} << 30;
  std::error_code error;
  fs::resize_file(big, static_cast<std::uintmax_t>(five_gib), error);
  // Where the file system refuses a file of this size, the checks on it are skipped and the rest
  // of the test still runs.
  if (!error) {
    IO_FILESIZE("  " + big + "  ", size, status);
    EXPECT_EQ(size, -1);  // leading blanks are part of the name
    IO_FILESIZE(big + "   ", size, status);
    EXPECT_EQ(size, five_gib);
  }
  // A missing file is an ordinary answer, size -1 with a good status, whereas a blank name is an
  // error.
  IO_FILESIZE(path("missing"), size, status);
  EXPECT_EQ(size, -1);
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  IO_FILESIZE("   ", size, status);
  EXPECT_EQ(status, talvo::IO_BASE + 33);
}

TEST_F(FilesRun, FileExistenceAndKind) {
  std::string file = path("f.txt");
  write_file(file, "x");
  bool exists = false;
  int kind = 0;
  int code = 9;
  IO_FILEEXIST(file, exists, kind, code, status);
  EXPECT_TRUE(exists);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(code, 0);
  // Blanks and the tab around the name are dropped here, unlike in IO_FILESIZE, where leading
  // blanks count as part of the name.
  IO_FILEEXIST(" \t " + folder_.string() + "  ", exists, kind, code, status);
  EXPECT_TRUE(exists);
  EXPECT_EQ(kind, 2);
  // 42 is neither 1 for a file nor 2 for a folder, so it shows that the kind is left alone when
  // nothing is found.
  kind = 42;
  IO_FILEEXIST(path("nothing"), exists, kind, code, status);
  EXPECT_FALSE(exists);
  EXPECT_EQ(kind, 42);
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  IO_FILEEXIST("", exists, kind, code, status);
  EXPECT_EQ(status, talvo::IO_BASE + 33);
}

TEST_F(FilesRun, CurrentDirectoryEndsWithTheDelimiter) {
  int code = 9;
  std::string directory;
  IO_GETCWD(code, directory, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(directory, fs::current_path().string() + "/");

  const fs::path here = fs::current_path();
  // The root already ends in the delimiter, so the answer must be "/" and not "//".
  fs::current_path("/");
  IO_GETCWD(code, directory, status);
  // The working directory belongs to the whole process; it is put back before the checks go on, as
  // the Windows part below expects to be in the old place.
  fs::current_path(here);
  EXPECT_EQ(directory, "/");

  // Only the simulated system changes, not the directory. Each slash is expected as a backslash,
  // so "/tmp/a" would be returned as "\tmp\a\".
  talvo::set_system_code_for_tests(talvo::OS_CODE_WINDOWS);
  IO_GETCWD(code, directory, status);
  std::string expected = here.string() + "/";
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(directory, expected);
}

TEST_F(FilesRun, ClocksAndPause) {
  float day = -1.0f, cpu_before = -1.0f, cpu_after = -1.0f;
  IO_TIMES(day, cpu_before, status);
  EXPECT_GE(day, 0.0f);
  // The first clock counts seconds since midnight, and a day has 24 * 3600 = 86400 of them.
  EXPECT_LT(day, 86400.0f);
  EXPECT_GE(cpu_before, 0.0f);
  // Work until the process clock moves on, however fast the machine is; a
  // clock that never moves ends the loop after a minute.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // Being volatile keeps the compiler from dropping the sums, which would leave the loop with
  // little work to charge to the process.
  volatile double sink = 0.0;
  // Starting from equal values makes the loop run at least once.
  cpu_after = cpu_before;
  while (cpu_after <= cpu_before && std::chrono::steady_clock::now() < give_up) {
    for (int i = 0; i < 100000; ++i) sink = sink + i * 0.5;
    IO_TIMES(day, cpu_after, status);
  }
  EXPECT_GT(cpu_after, cpu_before);

  auto start = std::chrono::steady_clock::now();
  IO_SLEEP(0.05f, status);
  auto slept = std::chrono::steady_clock::now() - start;
  EXPECT_GE(slept, std::chrono::milliseconds(50));
  // Half a millisecond is not stretched to a long pause.
  EXPECT_LT(talvo::test::shortest_run([&] { IO_SLEEP(0.0005f, status); }, std::chrono::milliseconds(500)),
            std::chrono::milliseconds(500));
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

TEST_F(FilesRun, LoginNameOfTheEffectiveUser) {
  struct passwd* entry = getpwuid(geteuid());
  if (entry == nullptr) GTEST_SKIP() << "the effective user has no password entry";
  // getpwuid returns storage that a later password lookup may overwrite, so the name is copied
  // before IO_LOGINNAME is called.
  const std::string expected = entry->pw_name;
  int code = 5;
  std::string name = IO_LOGINNAME(code, status);
  EXPECT_EQ(code, 5);  // left as it was on success
  EXPECT_EQ(name, expected);
}

}  // namespace
}  // namespace files_test
