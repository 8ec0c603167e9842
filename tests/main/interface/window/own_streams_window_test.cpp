// Outputs named after descriptors in a window session, end to end: the
// connection to the display is a descriptor the run opened itself, so an
// output of any kind named after it is refused and the session goes on,
// while a descriptor the run was started with takes the output. PostScript
// printed into a named pipe or such a descriptor is the file's PostScript.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "output_commands.h"
#include "program_run.h"
#include "support/pipe_reader.h"
#include "top_menu_script.h"

namespace talvo::test::own_streams_window_test {
namespace {

// The leak checker of a sanitized build is told of the font library's caches.
const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// Descriptors 3 to 9 closed at the start, or with the first of them given.
const std::string kNothingGiven = "3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-";
const std::string kThreeGiven = "3> given.ps 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-";

std::string print(const std::string& name) { return "PLOT DATA\nPRINT GRAPHICS\n" + name + "\nEND GRAPHICS FILE\n"; }

TEST_F(ProgramRun, TheDisplayConnectionTakesNoOutput) {
  // Descriptor 3 is the display's connection: the first the run opens.
  std::string commands = peak_image(8, 8);
  for (const image_output& output : kImageOutputs) {
    commands += write_image(output, std::string("ref_") + output.kind);
    for (const char* name : {"/dev/fd/3", "/proc/self/fd/3"})
      commands += refused_image(output, name, std::string("again_") + output.kind);
  }
  commands += "OPEN LOG\n/dev/fd/3\nrun.log\nSTART MACRO\n/proc/self/fd/3\nrec.mac\nSTOP MACRO\nCLOSE LOG\n" +
              print("/dev/fd/3") + print("/proc/self/fd/3") + "EXIT\nyes\n";
  // A run that lost its session to a broken connection would wait on it.
  time_limit_seconds_ = 60;
  const Outcome r = run("-key -dim8x8 -com " + kNothingGiven, commands, true, kEnvironment);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  for (const char* name : {"/dev/fd/3", "/proc/self/fd/3"})
    EXPECT_EQ(count_containing(r.lines, "WARNING: The PostScript file \"" + std::string(name) +
                                            "\" cannot be written: it is descriptor 3, which the run uses for itself"),
              1)
        << text_of(r);
  for (const image_output& output : kImageOutputs) {
    SCOPED_TRACE(output.kind);
    const std::string image = read_file(folder_ / (std::string("ref_") + output.kind));
    EXPECT_FALSE(image.empty());
    if (output.asks_again) {
      EXPECT_EQ(read_file(folder_ / (std::string("again_") + output.kind)), image);
    }
  }
  EXPECT_TRUE(read_file(folder_ / "rec.mac").ends_with("%!*\\ END OF IO MACRO FILE\n"));
  EXPECT_TRUE(read_file(folder_ / "run.log").ends_with("CLOSE LOG\n"));
}

TEST_F(ProgramRun, PostScriptIntoStreamsIsThePostScriptOfAFile) {
  ASSERT_EQ(::mkfifo((folder_ / "named_pipe").c_str(), 0600), 0);
  PipeReader reader(folder_ / "named_pipe");
  time_limit_seconds_ = 60;
  // The run's first page differs from the later ones (the style it was
  // drawn with is set up by it): the one compared with is the second. With
  // descriptor 3 given, the display's connection is 4.
  const Outcome r =
      run("-key -dim8x8 -com " + kThreeGiven,
          peak_image(8, 8) + print("first.ps") + print("file.ps") + print("named_pipe") + print("/dev/fd/3") +
              print("/dev/fd/4") + refused_image(kImageOutputs[1], "/dev/fd/4", "again.mca") + "EXIT\nyes\n",
          true, kEnvironment);
  const std::string piped = reader.text();
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  const std::string file = read_file(folder_ / "file.ps");
  EXPECT_TRUE(file.ends_with("showpage\n% End of PostScript file\n")) << file;
  EXPECT_EQ(piped, file);
  EXPECT_EQ(read_file(folder_ / "given.ps"), file);
  EXPECT_EQ(count_containing(r.lines, "WARNING: The PostScript file \"/dev/fd/4\" cannot be written: it is descriptor 4, "
                                     "which the run uses for itself"),
            1)
      << text_of(r);
  EXPECT_FALSE(read_file(folder_ / "again.mca").empty());
}

}  // namespace
}  // namespace talvo::test::own_streams_window_test
