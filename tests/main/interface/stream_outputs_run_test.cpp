// Outputs into streams, end to end: only a descriptor the run was started
// with takes an output named /dev/fd/N or /proc/self/fd/N, one the run
// opened itself (here its log and its recorded macro) is refused and the
// session goes on; and a macro recorded into a named pipe or into the
// console's stream is the macro a file receives, each command once, line
// by line as it is recorded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console_run.h"
#include "output_commands.h"
#include "program_run.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/pipe_reader.h"

namespace talvo::test::stream_outputs_run_test {
namespace {

TEST_F(ProgramRun, OnlyTheDescriptorsTheRunWasGivenTakeAnOutput) {
  // The run is given descriptor 5 and nothing at 3 and 4: its recorded
  // macro takes 3 and its log 4.
  std::string commands = peak_image(8, 8) + "START MACRO\nrec.mac\nOPEN LOG\nrun.log\n";
  for (const image_output& output : kImageOutputs) {
    commands += write_image(output, std::string("ref_") + output.kind);
    for (const char* name : {"/dev/fd/3", "/proc/self/fd/4"})
      commands += refused_image(output, name, std::string("again_") + output.kind);
  }
  // A log and a recorded macro are not opened on them either: each asks for
  // its name again.
  commands +=
      "STOP MACRO\nCLOSE LOG\nOPEN LOG\nfd_log\nSTART MACRO\n/proc/self/fd/3\nfd_macro\nSTOP MACRO\n"
      "CLOSE LOG\n";
  commands += write_image(kImageOutputs[1], "/dev/fd/5") + "EXIT\nYES\n";
  const Outcome r = run("-nogr -dim8x8 3>&- 4>&- 5> given.txt", commands);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  const std::string macro = read_file(folder_ / "rec.mac");
  const std::string log = read_file(folder_ / "run.log");
  for (const image_output& output : kImageOutputs) {
    SCOPED_TRACE(output.kind);
    const std::string image = read_file(folder_ / (std::string("ref_") + output.kind));
    ASSERT_FALSE(image.empty());
    if (output.asks_again) {
      EXPECT_EQ(read_file(folder_ / (std::string("again_") + output.kind)), image);
    }
    // Nothing of the image went into the log or the macro.
    EXPECT_EQ(log.find(image.substr(0, 64)), std::string::npos) << log;
    EXPECT_EQ(macro.find(image.substr(0, 64)), std::string::npos) << macro;
  }
  // Each whole, to the commands that closed them.
  EXPECT_TRUE(macro.ends_with("/proc/self/fd/4\n2 BYTE UNSIGNED INTEGERS\n0\n1000\n%!*\\ END OF IO MACRO FILE\n"))
      << macro;
  EXPECT_TRUE(log.ends_with("STOP MACRO\nMain menu: ENTER COMMAND [SEQUENCE]:CLOSE LOG\n")) << log;
  EXPECT_NE(read_file(folder_ / "fd_log")
                .find("FILE NAME [rec.mac]:/proc/self/fd/3\n"
                      "WARNING: The macro file \"/proc/self/fd/3\" cannot be written: it is descriptor 3, which the "
                      "run uses for itself\n"
                      "WARNING: Error in opening file, Please retype name\n"
                      "FILE NAME [/proc/self/fd/3]:fd_macro\n"),
            std::string::npos)
      << read_file(folder_ / "fd_log");
  EXPECT_TRUE(
      read_file(folder_ / "fd_macro").ends_with("%!*\\ This is a comment line\n%!*\\\n%!*\\ END OF IO MACRO FILE\n"));
  EXPECT_EQ(read_file(folder_ / "given.txt"), read_file(folder_ / "ref_MCA"));
  EXPECT_EQ(
      folder_entries(folder_),
      (std::vector<std::string>{"again_MCA", "errors.txt", "fd_log", "fd_macro", "given.txt", "home", "input.txt",
                                "output1.txt", "rec.mac", "ref_GSAS", "ref_MCA", "ref_TIFF", "ref_native", "run.log"}));
}

TEST_F(ProgramRun, AMacroRecordedIntoAStreamIsTheMacroAFileHolds) {
  // Commands typed in part, which the recorder writes as typed and then
  // steps back over to write them whole.
  auto recording = [](const std::string& name) {
    return "START MACRO\n" + name + "\nINPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nSTATI\nCADD\n5\nSTOP MACRO\n";
  };
  ASSERT_EQ(::mkfifo((folder_ / "named_pipe").c_str(), 0600), 0);
  PipeReader reader(folder_ / "named_pipe");
  const Outcome r =
      run("-nogr -dim8x8", peak_image(8, 8) + write_image(kImageOutputs[0], "image.tvo") + recording("file.mac") +
                               recording("named_pipe") + recording("/dev/stdout") + "EXIT\nYES\n");
  const std::string piped = reader.text();
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  const std::string file = read_file(folder_ / "file.mac");
  EXPECT_NE(
      file.find("\nINPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nSTATISTICS\nCADD\n5\n%!*\\ END OF IO MACRO FILE\n"),
      std::string::npos)
      << file;
  EXPECT_EQ(piped, file);
  // The console's stream holds the recording among its own lines, each
  // line whole as it was recorded (after the question the console left
  // open, as no answer is echoed), in order, and never the command as it
  // was typed in part.
  const std::string console = read_file(folder_ / "output1.txt");
  std::size_t recorded = 0;
  const std::vector<std::string> lines = split_lines(file);
  for (const std::string& line : split_lines(console))
    if (recorded < lines.size() && (line == lines[recorded] || line.ends_with(":" + lines[recorded]))) ++recorded;
  EXPECT_EQ(recorded, lines.size()) << "the line \"" << (recorded < lines.size() ? lines[recorded] : "") << "\"\n"
                                    << console;
  EXPECT_EQ(console.find("STATI\n"), std::string::npos) << console;
}

}  // namespace
}  // namespace talvo::test::stream_outputs_run_test
