// The run's standard streams as they were at its start, end to end: closed,
// on a full device or open the wrong way round, they change nothing in the
// files the run writes (a file opened while standard output is closed
// must not take its number and receive the console), and what the console
// cannot write is lost to the console only.
#include <string>
#include <vector>

#include "output_commands.h"
#include "program_run.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"

namespace talvo::test::standard_streams_run_test {
namespace {

// Every output kind of the keyboard, each opened when no other file is.
std::string session() {
  std::string commands = peak_image(8, 8);
  for (const image_output& output : kImageOutputs) commands += write_image(output, std::string("x_") + output.kind);
  return commands +
         "START MACRO\nrec.mac\nSTATI\nCADD\n5\nSTOP MACRO\n"
         "OPEN LOG\nrun.log\nSTATISTICS\nCLOSE LOG\nEXIT\nYES\n";
}

const std::vector<std::string> kWritten = {"rec.mac", "run.log", "x_GSAS", "x_MCA", "x_TIFF", "x_native"};

TEST_F(ProgramRun, FilesWrittenAreTheSameWhateverTheStandardStreamsAre) {
  // The commands come on standard input where it can be read, else from an
  // input macro; each way has its run with the usual streams to compare
  // with.
  const struct {
    const char* streams;
    bool from_macro;
    const char* redirections;
  } variants[] = {
      {"as usual", false, "< commands.txt > ../console.txt 2> ../errors.txt"},
      {"as usual", true, "< /dev/null > ../console.txt 2> ../errors.txt"},
      {"output closed", false, "< commands.txt >&- 2> ../errors.txt"},
      {"error closed", false, "< commands.txt > ../console.txt 2>&-"},
      {"output and error closed", false, "< commands.txt >&- 2>&-"},
      {"output full", false, "< commands.txt > /dev/full 2> ../errors.txt"},
      {"output and error full", false, "< commands.txt > /dev/full 2>&1"},
      {"output read only", false, "< commands.txt 1< commands.txt 2> ../errors.txt"},
      {"error read only", false, "< commands.txt > ../console.txt 2< commands.txt"},
      {"input closed", true, "<&- > ../console.txt 2> ../errors.txt"},
      {"input full", true, "< /dev/full > ../console.txt 2> ../errors.txt"},
      {"input write only", true, "0>> ../input.txt > ../console.txt 2> ../errors.txt"},
      {"all closed", true, "<&- >&- 2>&-"},
  };
  const std::string commands = session();
  std::vector<std::string> expected[2];
  for (const auto& v : variants) {
    SCOPED_TRACE(std::string(v.streams) + (v.from_macro ? ", commands from a macro" : ""));
    const fs::path folder = folder_ / (std::string(v.streams) + (v.from_macro ? " macro" : ""));
    fs::create_directories(folder);
    write_file((folder / "commands.txt").string(), commands);
    const std::string command = "cd '" + folder.string() + "' && timeout -k 5 120 env -u DISPLAY HOME='" +
                                home().string() + "' '" + TALVO_PROGRAM + "' -nogr -dim8x8 " +
                                (v.from_macro ? "-maccommands.txt " : "") + v.redirections;
    long peak = 0;
    const int result = run_shell(command, peak);
    EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 0) << result << "\n" << read_file(folder_ / "console.txt");
    std::vector<std::string> files;
    for (const std::string& name : kWritten) files.push_back(read_file(folder / name));
    std::vector<std::string>& reference = expected[v.from_macro ? 1 : 0];
    if (reference.empty()) {
      reference = files;
      for (std::size_t i = 0; i < files.size(); ++i) EXPECT_FALSE(files[i].empty()) << kWritten[i];
    }
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(files[i], reference[i]) << kWritten[i];
    std::vector<std::string> entries = kWritten;
    entries.insert(entries.begin(), "commands.txt");
    EXPECT_EQ(folder_entries(folder), entries);
  }
}

TEST_F(ProgramRun, StandardInputThatIsNotTextEndsTheRunInOrder) {
  // A macro that ends without EXIT hands the run to standard input; input
  // that never gives a line end (a device of endless bytes, a binary file)
  // ends the run as the end of input does, the defaults saved, instead of
  // filling the memory.
  write_file((folder_ / "binary.dat").string(), std::string("\x01\x02\0\x03", 4) + std::string(100000, 'x'));
  write_file((folder_ / "short.mac").string(), "INFORMATION\n");
  for (const char* input : {"/dev/full", "/dev/zero", "binary.dat"}) {
    SCOPED_TRACE(input);
    const std::string command = "cd '" + folder_.string() + "' && timeout -k 5 60 env -u DISPLAY HOME='" +
                                home().string() + "' '" + TALVO_PROGRAM + "' -nogr -dim8x8 -macshort.mac < " + input +
                                " > console.txt 2>&1";
    long peak = 0;
    const int result = run_shell(command, peak);
    const std::string console = read_file(folder_ / "console.txt");
    EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 0) << result << "\n" << console.substr(0, 2000);
    EXPECT_NE(console.find("WARNING: Standard input is not text"), std::string::npos) << console.substr(0, 2000);
    EXPECT_LT(peak, 200000) << "kB at the peak";
    EXPECT_TRUE(fs::exists(defaults_file()));
  }
}

}  // namespace
}  // namespace talvo::test::standard_streams_run_test
