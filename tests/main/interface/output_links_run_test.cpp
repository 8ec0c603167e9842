// Outputs named through links and special files, end to end: with the
// console sent to a file, an output to /dev/stdout (or a link to the run's
// descriptor 1) goes into the console's stream where it stands; an output
// through a link writes the file the link names, made when it is not there
// yet, and the link stays; and a file of another user that the super-user
// writes over keeps its owner.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "output_commands.h"
#include "program_run.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"

namespace talvo::test::output_links_run_test {
namespace {

// An 8 by 8 image with a peak at its centre.
const std::string kMakeImage = "CREATE DATA\n8\n8\nGAUSSIAN\n4\n4\n1000\n0\n2\n2\n";

// The output of the current data in a format to a name, answering the
// format's further questions with their defaults.
std::string output(const std::string& format, const std::string& name) {
  return "OUTPUT DATA\n" + format + "\n" + name + "\n" + (format == "MCA FORMAT" ? "\n" : "");
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<std::string> without_temporaries(const fs::path& folder) {
  std::vector<std::string> left;
  for (const std::string& entry : folder_entries(folder))
    if (entry.find(".tmp") != std::string::npos) left.push_back(entry);
  return left;
}

TEST_F(ProgramRun, OutputsToStandardOutputGoIntoTheConsoleFileWhereItStands) {
  fs::create_symlink("/proc/self/fd/1", folder_ / "console.tvo");
  fs::create_symlink("/dev/stdout", folder_ / "console.log");
  const Outcome r = run("-nogr -dim8x8",
                        kMakeImage + output("MCA FORMAT", "ref.mca") + output("TALVO STANDARD FORMAT", "ref.tvo") +
                            // The log echoes each answer into the stream as the run goes.
                            "OPEN LOG\nconsole.log\n" + output("MCA FORMAT", "/dev/stdout") +
                            output("TALVO STANDARD FORMAT", "console.tvo") + "CLOSE LOG\nEXIT\nYES\n");
  EXPECT_EQ(r.exit_code, 0);
  const std::string console = read_file(folder_ / "output1.txt");
  const std::string mca = read_file(folder_ / "ref.mca");
  const std::string native = read_file(folder_ / "ref.tvo");
  ASSERT_FALSE(mca.empty());
  ASSERT_FALSE(native.empty());
  // The console's file is the one the shell opened, whole: the banner at its
  // start, the farewell at its end, and each output between the questions
  // before it and after it. The log's record of the session goes along
  // with it, each line as soon as it is complete: after the question the
  // console asks, the log's line of that question and its answer.
  EXPECT_EQ(console.substr(0, joined(kStartup).size()), joined(kStartup)) << console;
  const std::string farewell = joined(kTrailerEnd);
  ASSERT_GE(console.size(), farewell.size());
  EXPECT_EQ(console.substr(console.size() - farewell.size()), farewell) << console;
  const std::size_t logged = console.find("FILE NAME [ref.mca]:FILE NAME [ref.mca]:/dev/stdout\n");
  EXPECT_NE(logged, std::string::npos) << console;
  const std::size_t text_output = console.find(
      "SCALING (DIVISION) CONSTANT [1.000000]:SCALING (DIVISION) CONSTANT [1.000000]: \n" + mca + "Main menu:");
  EXPECT_NE(text_output, std::string::npos) << console;
  const std::size_t binary_output =
      console.find("OUTPUT FILE NAME [ref.tvo]:OUTPUT FILE NAME [ref.tvo]:console.tvo\n" + native + "Main menu:");
  EXPECT_NE(binary_output, std::string::npos) << console;
  EXPECT_LT(logged, text_output);
  EXPECT_LT(text_output, binary_output);
  // The links stay links; nothing else is made.
  EXPECT_EQ(fs::read_symlink(folder_ / "console.tvo"), "/proc/self/fd/1");
  EXPECT_EQ(fs::read_symlink(folder_ / "console.log"), "/dev/stdout");
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
  EXPECT_EQ(folder_entries(folder_), (std::vector<std::string>{"console.log", "console.tvo", "errors.txt", "home",
                                                                "input.txt", "output1.txt", "ref.mca", "ref.tvo"}));
}

TEST_F(ProgramRun, OutputThroughALinkWritesTheFileItNames) {
  fs::create_directories(folder_ / "data");
  write_file((folder_ / "data/old.tvo").string(), "an old file\n");
  write_file((folder_ / "data/old.mca").string(), "an old file\n");
  const struct {
    std::vector<std::pair<std::string, std::string>> links;  // link, what it names
    const char* name;                                       // the output's name
    const char* file;                                       // the file written
  } cases[] = {
      {{{"rel.tvo", "data/old.tvo"}}, "rel.tvo", "data/old.tvo"},
      {{{"chain.mca", "rel.mca"}, {"rel.mca", (folder_ / "data/old.mca").string()}}, "chain.mca", "data/old.mca"},
      {{{"new.tvo", "data/made.tvo"}}, "new.tvo", "data/made.tvo"},
      {{{"new.mca", "data/made.mca"}}, "new.mca", "data/made.mca"},
      {{{"far.tvo", "new_link.tvo"}, {"new_link.tvo", (folder_ / "data/far.tvo").string()}}, "far.tvo",
       "data/far.tvo"},
  };
  std::string script = kMakeImage + output("MCA FORMAT", "ref.mca") + output("TALVO STANDARD FORMAT", "ref.tvo");
  for (const auto& c : cases) {
    for (const auto& [link, names] : c.links) fs::create_symlink(names, folder_ / link);
    const bool text = std::string(c.name).ends_with(".mca");
    script += output(text ? "MCA FORMAT" : "TALVO STANDARD FORMAT", c.name);
  }
  const Outcome r = run("-nogr -dim8x8", script + "EXIT\nYES\n");
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool text = std::string(c.name).ends_with(".mca");
    EXPECT_EQ(read_file(folder_ / c.file), read_file(folder_ / (text ? "ref.mca" : "ref.tvo")));
    for (const auto& [link, names] : c.links) {
      ASSERT_TRUE(fs::is_symlink(folder_ / link)) << link;
      EXPECT_EQ(fs::read_symlink(folder_ / link).string(), names);
    }
  }
  EXPECT_EQ(folder_entries(folder_ / "data"),
            (std::vector<std::string>{"far.tvo", "made.mca", "made.tvo", "old.mca", "old.tvo"}));
  EXPECT_EQ(without_temporaries(folder_), std::vector<std::string>{});
}

// The binary writers gather their records in a scratch file first: it is
// made beside the file written, not beside a link to it, so a link in a
// folder the run may not write into (here mounted read-only) still writes
// the file it names, and the header file of the binary dump beside it.
TEST_F(ProgramRun, BinaryOutputThroughALinkInAFolderNotWritableWritesTheFileItNames) {
  fs::create_directories(folder_ / "links");
  fs::create_directories(folder_ / "data");
  const struct {
    const char* format;
    const char* answers;  // after the name
    const char* name;
  } outputs[] = {{"4-BYTE INTEGERS", "\n\n\n\n\n", "four.bin"}, {"DENZO MAR FORMAT", "\n\n\n\n", "mar.corr"}};
  std::string script = kMakeImage;
  for (const auto& o : outputs) {
    fs::create_symlink(std::string("../data/") + o.name, folder_ / "links" / o.name);
    script += "OUTPUT DATA\n" + std::string(o.format) + "\nref_" + o.name + "\n" + o.answers;
    script += "OUTPUT DATA\n" + std::string(o.format) + "\nlinks/" + o.name + "\n" + o.answers;
  }
  write_file((folder_ / "input.txt").string(), script + "EXIT\nYES\n");
  if (std::system("unshare -m true > /dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace can be made here";
  const std::string command = "cd '" + folder_.string() + "' && unshare -m sh -c 'mount --bind -o ro links links && " +
                              "env -u DISPLAY HOME=\"" + home().string() + "\" \"" + TALVO_PROGRAM +
                              "\" -nogr -dim8x8 < input.txt > output.txt 2>&1'";
  ASSERT_EQ(std::system(command.c_str()), 0) << read_file(folder_ / "output.txt");
  for (const auto& o : outputs) {
    SCOPED_TRACE(o.format);
    ASSERT_TRUE(fs::exists(folder_ / "data" / o.name)) << read_file(folder_ / "output.txt");
    EXPECT_EQ(read_file(folder_ / "data" / o.name), read_file(folder_ / (std::string("ref_") + o.name)));
    EXPECT_TRUE(fs::is_symlink(folder_ / "links" / o.name));
  }
  // The header of the binary dump lies beside the file the data went into.
  EXPECT_EQ(folder_entries(folder_ / "data"), (std::vector<std::string>{"four.bin", "four.bin.info", "mar.corr"}));
  EXPECT_EQ(folder_entries(folder_ / "links"), (std::vector<std::string>{"four.bin", "mar.corr"}));
}

// The lines of the console that hold the text.
std::size_t count_of(const std::string& console, const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = console.find(text, at)) != std::string::npos; at += text.size()) ++count;
  return count;
}

// Every image output into a device or one of the run's streams is written
// there, as into a file, or refused with its reason (the BSL format names
// a second file after the first, which these names cannot give). Nothing
// else is made: no scratch file in /dev or left in the temporary folder,
// and no header file for the binary dumps, whose data have no folder of
// their own; the console says so.
TEST_F(ProgramRun, ImageOutputsIntoADeviceOrAStreamAreWrittenThereAndMakeNothingElse) {
  fs::create_symlink("/proc/self/fd/1", folder_ / "console.out");
  fs::create_directories(folder_ / "tmp");
  const std::string devices[] = {"/dev/null", "/dev/stdout", "console.out"};
  for (const std::string& device : devices) {
    SCOPED_TRACE(device);
    std::string script = kMakeImage;
    for (const keyboard_output& o : kKeyboardOutputs) script += write_image(o, device);
    const Outcome r = run("-nogr -dim8x8", script + "EXIT\nYES\n", false, "TMPDIR='" + (folder_ / "tmp").string() + "'");
    const std::string console = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << console;
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    for (const char* refusal : {"Error in opening file", "Failed to output", "does not correspond", "STATUS:"})
      EXPECT_EQ(count_of(console, refusal), 0u) << refusal << "\n" << console;
    EXPECT_EQ(count_of(console, "WARNING: Error creating name of output \"memory\" file, the file name"), 1u);
    EXPECT_EQ(count_of(console, "INFO: No header file is made: the data went into \"" + device + "\", which is not a file"),
              3u)
        << console;
    for (const std::string& made : {"/dev/null.info", "/dev/stdout.info"}) {
      EXPECT_FALSE(fs::exists(made)) << made;
      std::error_code ignored;
      fs::remove(made, ignored);
    }
    for (const auto& entry : fs::directory_iterator("/dev"))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".null.") ||
                   entry.path().filename().string().starts_with(".stdout."))
          << entry.path();
    EXPECT_EQ(folder_entries(folder_ / "tmp"), std::vector<std::string>{});
    EXPECT_EQ(folder_entries(folder_), (std::vector<std::string>{"console.out", "errors.txt", "home", "input.txt",
                                                                  "output" + std::to_string(runs_) + ".txt", "tmp"}));
    fs::remove(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  }
}

// The header file of a binary dump describes the data written: it lies
// beside the file they went into (through a link, beside the file the link
// names, where the binary input finds it again), and is made only when the
// data are written, so that an output refused by a folder makes none and
// one that fails (here past a file size limit, as on a full disk) keeps the
// old data and their old header.
TEST_F(ProgramRun, BinaryHeaderFilesLieBesideTheDataWrittenAndOnlyWhenWritten) {
  const keyboard_output* dumps[] = {&kKeyboardOutputs[0], &kKeyboardOutputs[2]};
  fs::create_directories(folder_ / "data");
  fs::create_directories(folder_ / "folder.bin");
  fs::create_symlink("data/real.bin", folder_ / "link.bin");
  for (const keyboard_output* o : dumps) {
    SCOPED_TRACE(o->format);
    // An 8 x 8 image in old.bin; then a 200 x 200 one through the link and
    // into the folder, and over old.bin with no room for it.
    EXPECT_EQ(run("-nogr -dim8x8", kMakeImage + write_image(*o, "old.bin") + "EXIT\nYES\n").exit_code, 0);
    const std::string old_data = read_file(folder_ / "old.bin");
    const std::string old_header = read_file(folder_ / "old.bin.info");
    ASSERT_NE(old_header.find("Number of pixels (horizontal/vertical) =          8         8"), std::string::npos);
    const std::string large = "CREATE DATA\n200\n200\nCADD\n5\n";
    Outcome failed;
    {
      // Room for the console, not for the data.
      FileSizeLimit full_disk(64 * 1024);
      failed = run("-nogr -dim200x200", large + write_image(*o, "old.bin") + "EXIT\nYES\n");
    }
    EXPECT_EQ(failed.exit_code, 0) << text_of(failed);
    EXPECT_EQ(count_of(text_of(failed), "WARNING: The binary file \"old.bin\" cannot be written: it could not be "
                                        "written whole (the disk or the quota is full, or a file size limit was reached)"),
              1u)
        << text_of(failed);
    EXPECT_EQ(read_file(folder_ / "old.bin"), old_data);
    EXPECT_EQ(read_file(folder_ / "old.bin.info"), old_header);
    const Outcome r = run("-nogr -dim200x200", large + write_image(*o, "link.bin") + write_image(*o, "folder.bin") +
                                                   "INPUT DATA\nBINARY (UNFORMATTED)\nlink.bin\n\n\n\n\n\n" +
                                                   "EXIT\nYES\n");
    const std::string console = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << console;
    // The folder refuses the data, and says why.
    EXPECT_EQ(count_of(console, "WARNING: The binary file \"folder.bin\" cannot be written: it is a folder"), 1u)
        << console;
    const std::vector<std::string> header = split_lines(read_file(folder_ / "data/real.bin.info"));
    ASSERT_GE(header.size(), 2u);
    EXPECT_EQ(header[0], "Name of binary file containing image data = real.bin");
    EXPECT_EQ(header[1], "Number of pixels (horizontal/vertical) =        200       200");
    EXPECT_EQ(count_of(console, "INFO: '.info' file has been found and will be used for defaults"), 1u) << console;
    EXPECT_EQ(folder_entries(folder_ / "data"), (std::vector<std::string>{"real.bin", "real.bin.info"}));
    EXPECT_EQ(folder_entries(folder_ / "folder.bin"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(folder_ / "link.bin.info"));
    EXPECT_FALSE(fs::exists(folder_ / "folder.bin.info"));
    EXPECT_EQ(without_temporaries(folder_), std::vector<std::string>{});
    fs::remove_all(folder_ / "data");
    fs::create_directories(folder_ / "data");
    for (const char* made : {"old.bin", "old.bin.info"}) fs::remove(folder_ / made);
  }
}

TEST_F(ProgramRun, DefaultsFileThatIsALinkToAFileNotYetMadeIsMadeWhereItPoints) {
  fs::create_directories(home() / "dotfiles");
  fs::create_symlink("dotfiles/talvo.def", defaults_file());
  EXPECT_EQ(run("-nogr -dim8x8", "EXIT\nYES\n").exit_code, 0);
  ASSERT_TRUE(fs::is_symlink(defaults_file()));
  EXPECT_EQ(fs::read_symlink(defaults_file()), "dotfiles/talvo.def");
  const std::vector<std::string> saved = split_lines(read_file(home() / "dotfiles/talvo.def"));
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[0], "DATABASE DEFAULT VALUES FILE");
  EXPECT_EQ(folder_entries(home() / "dotfiles"), std::vector<std::string>{"talvo.def"});
  // The next run reads what the last one saved through the link.
  EXPECT_EQ(stored("DIM1_DATA"), "8");
}

TEST_F(ProgramRun, FilesOfAnotherUserKeepTheirOwnerWhenTheSuperUserWritesThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the super-user writes over another user's file";
  // The defaults file of a user whose HOME the super-user's run kept, and an
  // image of that user's.
  ASSERT_EQ(run("-nogr -dim8x8", kMakeImage + output("TALVO STANDARD FORMAT", "theirs.tvo") + "EXIT\nYES\n").exit_code,
            0);
  const struct {
    fs::path file;
    mode_t mode;
  } files[] = {{defaults_file(), 0600}, {folder_ / "theirs.tvo", 0640}};
  for (const auto& f : files) {
    ASSERT_EQ(::chown(f.file.c_str(), 12345, 12345), 0);
    ASSERT_EQ(::chmod(f.file.c_str(), f.mode), 0);
  }
  struct stat first {};
  ASSERT_EQ(::stat(defaults_file().c_str(), &first), 0);
  const std::string image = read_file(folder_ / "theirs.tvo");
  EXPECT_EQ(run("-nogr -dim8x8", kMakeImage + "GAUSSIAN\n2\n2\n500\n0\n1\n1\n" +
                                     output("TALVO STANDARD FORMAT", "theirs.tvo") + "EXIT\nYES\n")
                .exit_code,
            0);
  for (const auto& f : files) {
    SCOPED_TRACE(f.file.string());
    struct stat st {};
    ASSERT_EQ(::stat(f.file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 12345u);
    EXPECT_EQ(st.st_mode & 07777, f.mode);
  }
  // Both were written again: the defaults file is a new file, the image
  // holds the new data.
  struct stat again {};
  ASSERT_EQ(::stat(defaults_file().c_str(), &again), 0);
  EXPECT_NE(again.st_ino, first.st_ino);
  EXPECT_NE(read_file(folder_ / "theirs.tvo"), image);
  EXPECT_EQ(without_temporaries(folder_), std::vector<std::string>{});
}

}  // namespace
}  // namespace talvo::test::output_links_run_test
