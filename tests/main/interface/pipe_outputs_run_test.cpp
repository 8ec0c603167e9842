// Outputs into named pipes, end to end: an output of any kind into a pipe
// that no program is reading is refused at once and the run goes on (it
// asks for another name or takes the next command), where the open would
// wait for a reader for ever; a pipe with a reader gets exactly the bytes
// the same output writes into a file. Every image output of the keyboard,
// the geometry, a log, a recorded macro, the mask and the CBF image of the
// image processing interface, and the header file of a binary dump.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output_commands.h"
#include "program_run.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/pipe_reader.h"
#include "top_menu_script.h"

namespace talvo::test::pipe_outputs_run_test {
namespace {

// The end of the line that refuses an output into the pipe, after
// "WARNING: The <kind of file> ".
const std::string kUnread = "\"P01000.OUT\" cannot be written: no program is reading it";

// An output other than the keyboard's image outputs: the program's options
// and the commands that write it to the name (and, when the name is asked
// for again, to the second name given), and the line that says the output
// was refused, with the file and the reason.
struct other_output {
  const char* what;
  const char* options;
  std::string (*commands)(const std::string& name, const std::string& again);
  const char* refusal;
};

std::string again_line(const std::string& again) { return again.empty() ? "" : again + "\n"; }

std::string in_image_processing(const std::string& commands) {
  return "KEYBOARD INTERFACE\n" + peak_image(8, 8) + "GUI\nIMAGE PROCESSING (GENERAL)\n" + commands +
         "EXIT\nEXIT TALVO\nYES\n";
}

const other_output kOtherOutputs[] = {
    {"geometry", "-nogr -dim8x8",
     [](const std::string& name, const std::string&) {
       return peak_image(8, 8) + "SAVE GEOMETRY\n" + name + "\nEXIT\nYES\n";
     },
     "WARNING: The geometry file \"P01000.OUT\" cannot be written: no program is reading it"},
    {"log", "-nogr -dim8x8",
     [](const std::string& name, const std::string& again) {
       return "OPEN LOG\n" + name + "\n" + again_line(again) + peak_image(8, 8) + "CLOSE LOG\nEXIT\nYES\n";
     },
     "WARNING: The log file \"P01000.OUT\" cannot be written: no program is reading it"},
    {"macro", "-nogr -dim8x8",
     [](const std::string& name, const std::string& again) {
       return "START MACRO\n" + name + "\n" + again_line(again) + peak_image(8, 8) + "STOP MACRO\nEXIT\nYES\n";
     },
     "WARNING: The macro file \"P01000.OUT\" cannot be written: no program is reading it"},
    {"mask", "-gmm -com -dim8x8",
     [](const std::string& name, const std::string&) {
       return in_image_processing("MASK\nSAVE MASK\n" + name + "\nEXIT\n");
     },
     "No program is reading it"},
    {"CBF", "-gmm -com -dim8x8",
     [](const std::string& name, const std::string&) {
       return in_image_processing("OUTPUT\nCBF INTEGERS\n" + name + "\n");
     },
     "WARNING: The CBF file \"P01000.OUT\" cannot be written: no program is reading it"},
};

class PipeOutputs : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // A run that waits on a pipe fails the test instead of holding it up.
    time_limit_seconds_ = 30;
  }

  fs::path pipe() const { return folder_ / "P01000.OUT"; }

  void make_pipe() const {
    fs::remove(pipe());
    ASSERT_EQ(::mkfifo(pipe().c_str(), 0600), 0);
  }

  // The run ended by itself, in full, and left the pipe as it was and no
  // scratch file.
  void expect_went_on(const Outcome& r) const {
    const std::string console = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << console;
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << console;
    EXPECT_EQ(console.find("does not correspond"), std::string::npos) << console;
    EXPECT_TRUE(fs::is_fifo(pipe()));
    for (const std::string& entry : folder_entries(folder_))
      EXPECT_EQ(entry.find(".tmp"), std::string::npos) << entry;
  }

  void clear_folder() const {
    for (const std::string& entry : folder_entries(folder_))
      if (entry != "home") fs::remove(folder_ / entry);
  }
};

TEST_F(PipeOutputs, EveryOutputIntoAPipeNoProgramReadsIsRefusedAtOnce) {
  for (const keyboard_output& o : kKeyboardOutputs) {
    SCOPED_TRACE(o.format);
    make_pipe();
    const Outcome r = run("-nogr -dim8x8", peak_image(8, 8) + refused_image(o, "P01000.OUT", "G01000.OUT") + "EXIT\nYES\n");
    expect_went_on(r);
    EXPECT_FALSE(read_file(folder_ / "G01000.OUT").empty()) << text_of(r);
    // One line names the file and the reason; where the name is asked for
    // again, the system's own line that asks follows it.
    const auto refusal = std::find_if(r.lines.begin(), r.lines.end(), [](const std::string& line) {
      return line.find(kUnread) != std::string::npos;
    });
    ASSERT_NE(refusal, r.lines.end()) << text_of(r);
    // (after the prompt it answers, on the console), with the kind of file
    EXPECT_NE(refusal->find("WARNING: The " + std::string(o.what) + " " + kUnread), std::string::npos) << *refusal;
    EXPECT_TRUE(refusal->ends_with(kUnread)) << *refusal;
    EXPECT_EQ(count_containing(r.lines, kUnread), 1) << text_of(r);
    if (o.asks_again) {
      ASSERT_NE(refusal + 1, r.lines.end());
      EXPECT_TRUE(refusal[1].starts_with("WARNING: Error in opening file, Please retype name")) << text_of(r);
      EXPECT_NE(text_of(r).find("FILE NAME [P01000.OUT]:"), std::string::npos) << text_of(r);
    }
    clear_folder();
  }
  for (const other_output& o : kOtherOutputs) {
    SCOPED_TRACE(o.what);
    make_pipe();
    const Outcome r = run(o.options, o.commands("P01000.OUT", "G01000.OUT"));
    expect_went_on(r);
    EXPECT_EQ(count_containing(r.lines, o.refusal), 1) << text_of(r);
    clear_folder();
  }
  // The mask's refusal says why, after the name.
  make_pipe();
  const Outcome mask = run("-gmm -com -dim8x8", kOtherOutputs[3].commands("P01000.OUT", ""));
  EXPECT_NE(text_of(mask).find("ERROR IN OPENING FILE\nP01000.OUT\nNo program is reading it\n"), std::string::npos)
      << text_of(mask);
  // The log and the macro went to the second name.
  EXPECT_TRUE(read_file(folder_ / "G01000.OUT").empty());
}

TEST_F(PipeOutputs, APipeWithAReaderGetsTheBytesOfAFile) {
  for (const keyboard_output& o : kKeyboardOutputs) {
    // The BSL format names a second file after the first, which a pipe's
    // name cannot give.
    if (std::string(o.format) == "BSL FORMAT") continue;
    SCOPED_TRACE(o.format);
    const Outcome file = run("-nogr -dim8x8", peak_image(8, 8) + write_image(o, "F01000.OUT") + "EXIT\nYES\n");
    EXPECT_EQ(file.exit_code, 0) << text_of(file);
    make_pipe();
    PipeReader reader(pipe());
    ASSERT_TRUE(reader.ready());
    const Outcome piped = run("-nogr -dim8x8", peak_image(8, 8) + write_image(o, "P01000.OUT") + "EXIT\nYES\n");
    expect_went_on(piped);
    const std::string bytes = read_file(folder_ / "F01000.OUT");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(reader.text(), bytes);
    clear_folder();
  }
  for (const other_output& o : kOtherOutputs) {
    SCOPED_TRACE(o.what);
    const Outcome file = run(o.options, o.commands("F01000.OUT", ""));
    EXPECT_EQ(file.exit_code, 0) << text_of(file);
    make_pipe();
    PipeReader reader(pipe());
    ASSERT_TRUE(reader.ready());
    const Outcome piped = run(o.options, o.commands("P01000.OUT", ""));
    expect_went_on(piped);
    const std::string bytes = read_file(folder_ / "F01000.OUT");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(reader.text(), bytes);
    EXPECT_EQ(count_containing(piped.lines, o.refusal), 0) << text_of(piped);
    clear_folder();
  }
}

// The header file of a binary dump, which takes its place with its data: a
// pipe in its place that no program reads is refused at once, and the data
// it would describe are not made either; one with a reader gets the header
// a file gets.
TEST_F(PipeOutputs, TheHeaderOfABinaryDumpIntoAPipe) {
  for (const int dump : {0, 2}) {
    const keyboard_output& o = kKeyboardOutputs[dump];
    SCOPED_TRACE(o.format);
    const std::string script = peak_image(8, 8) + write_image(o, "x.bin") + "EXIT\nYES\n";
    ASSERT_EQ(run("-nogr -dim8x8", script).exit_code, 0);
    const std::string data = read_file(folder_ / "x.bin");
    const std::string header = read_file(folder_ / "x.bin.info");
    ASSERT_FALSE(header.empty());
    fs::remove(folder_ / "x.bin");
    fs::remove(folder_ / "x.bin.info");
    ASSERT_EQ(::mkfifo((folder_ / "x.bin.info").c_str(), 0600), 0);

    time_limit_seconds_ = 30;
    const Outcome unread = run("-nogr -dim8x8", script);
    EXPECT_EQ(unread.exit_code, 0) << text_of(unread);
    EXPECT_EQ(tail(unread.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(unread);
    EXPECT_EQ(count_containing(unread.lines, "WARNING: The header file \"x.bin.info\" cannot be written: no program is reading it"), 1)
        << text_of(unread);
    EXPECT_FALSE(fs::exists(folder_ / "x.bin"));
    EXPECT_TRUE(fs::is_fifo(folder_ / "x.bin.info"));

    PipeReader reader(folder_ / "x.bin.info");
    ASSERT_TRUE(reader.ready());
    const Outcome read = run("-nogr -dim8x8", script);
    EXPECT_EQ(read.exit_code, 0) << text_of(read);
    EXPECT_EQ(reader.text(), header);
    EXPECT_EQ(read_file(folder_ / "x.bin"), data);
    clear_folder();
  }
}

}  // namespace
}  // namespace talvo::test::pipe_outputs_run_test
