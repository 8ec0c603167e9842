// Every format of the image processing interface's graphical output menu,
// end to end, into every kind of place that cannot take its file: a folder
// that does not exist, a full disk (/dev/full), a read-only file of an
// ordinary user (the super-user's test makes its runs as another user) and
// a named pipe that no program reads. The failures of one format follow
// one another in one session: each shows a warning box with the file and
// the true reason (and, where the console says it too, a warning that
// names the kind of file), the session goes on to write the format once
// more and to its end, and nothing is left behind: no partial, scratch or
// stray file, the read-only file as it was and the pipe still a pipe.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output_commands.h"
#include "program_run.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/temporary_swapper.h"
#include "top_menu_script.h"

namespace talvo::test::graphical_output_failures_run_test {
namespace {

const std::string kKept = "the user's own file, made read-only\n";

// A format of the menu: the answers after its choice that write the image
// to the name, the extension of the names given, whether /dev/full is
// reached through a link (a format that makes its file's name from the
// name given), the kind of file the console names ("" where only the box
// says it), and the files that the output to the name "G01000" with the
// extension makes.
struct GuiFormat {
  const char* choice;
  std::string (*answers)(const std::string& name);
  const char* extension;
  bool full_by_link;
  const char* what;
  std::vector<std::string> made;
  // The name is a folder and a base name: the rows go to files numbered
  // from 00001.
  bool series = false;
};

std::string asked(const std::string& name) { return "NO\n" + name + "\n"; }
std::string in_form(const std::string& name) { return "FILE NAME\n" + name + "\nO.K.\n"; }
std::string selected(const std::string& name) { return name + "\n"; }

std::vector<std::string> numbered(const std::string& base, int count, const std::string& extension) {
  std::vector<std::string> names;
  for (int k = 1; k <= count; ++k) {
    const std::string number = std::to_string(k);
    names.push_back(base + std::string(5 - number.size(), '0') + number + extension);
  }
  return names;
}

const GuiFormat kFormats[] = {
    {"2-D ASCII", [](const std::string& n) { return asked(n) + "NO\n"; }, ".asc", false, "2-D ASCII file",
     {"G01000.asc"}},
    {"BINARY", in_form, ".bin", false, "", {"G01000.bin", "G01000.bin.info"}},
    {"BSL/OTOKO", selected, ".BSL", true, "BSL header file", {"G01000.BSL", "G01001.BSL"}},
    {"CBF INTEGERS", selected, ".cbf", false, "CBF file", {"G01000.cbf"}},
    {"CBF REALS", selected, ".cbf", false, "CBF file", {"G01000.cbf"}},
    {"CURVO", in_form, ".cvo", false, "CURVO file", {"G01000.cvo"}},
    {"MULTI-CURVO",
     [](const std::string& n) {
       const std::size_t slash = n.rfind('/');
       const std::string folder = slash == std::string::npos ? "." : n.substr(0, slash);
       return "OUTPUT DIRECTORY\n" + folder + "\nBASE NAME\n" + n.substr(slash + 1) + "\nEXTENSION\n.cvo\nO.K.\n";
     },
     "_", true, "CURVO file", numbered("G01000_", 8, ".cvo"), true},
    {"DENZO MAR", in_form, ".mar", false, "", {"G01000.mar"}},
    {"TALVO FORMAT", asked, ".tvo", false, "", {"G01000.tvo"}},
    {"PowderCIF", in_form, ".cif", false, "PowderCIF file", {"G01000.cif"}},
    {"GSAS", in_form, ".gsa", false, "", {"G01000.gsa"}},
    {"FULLPROF", in_form, ".dat", false, "FULLPROF file", {"G01000.dat"}},
    {"SPREAD SHEET", [](const std::string& n) { return "YES\n" + n + "\n"; }, ".spr", false, "spread sheet file",
     {"G01000.spr"}},
    {"TIFF 8 BIT", [](const std::string& n) { return asked(n) + "0\n1000\n"; }, ".tif", false, "", {"G01000.tif"}},
    {"TIFF 16 BIT", [](const std::string& n) { return asked(n) + "0\n1000\n"; }, ".tif", false, "", {"G01000.tif"}},
    {"TIFF FLOATS", asked, ".tif", false, "", {"G01000.tif"}},
    {"VASKO", asked, ".mdf", false, "", {"G01000.mdf"}},
};

// One way of failing: the name's stem, the reason (the file's name in it
// as %) and whether the file is opened (else it is written in part).
struct Failure {
  const char* failure;
  const char* stem;
  const char* reason;
  bool at_open;
};

const Failure kFailures[] = {
    {"a folder that does not exist", "nofolder/A01000", "the folder \"nofolder\" does not exist", true},
    {"/dev/full", "F01000",
     "it could not be written whole (the disk or the quota is full, or a file size limit was reached)", false},
    {"a read-only file", "R01000", "the file \"%\" is read-only", true},
    {"a pipe no program reads", "P01000", "no program is reading it", true},
};

class GraphicalOutputFailures : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    if (::geteuid() == 0) run_as_user_ = static_cast<int>(kOtherUser);
  }

  void give_to_user(const fs::path& path) const {
    if (run_as_user_ >= 0) ASSERT_EQ(::lchown(path.c_str(), kOtherUser, kOtherUser), 0) << path;
  }

  // The folder emptied but for a new home; both the run's user's.
  void start_afresh() const {
    for (const std::string& entry : folder_entries(folder_)) fs::remove_all(folder_ / entry);
    fs::create_directories(home());
    give_to_user(folder_);
    give_to_user(home());
  }
};

// The name typed for the failure, and the file named in the box.
std::string typed(const GuiFormat& f, const Failure& failure) {
  if (std::string(failure.stem) == "F01000" && !f.full_by_link) return "/dev/full";
  return failure.stem + std::string(f.extension);
}

std::string shown(const GuiFormat& f, const std::string& name) {
  if (!f.series) return name;
  const std::size_t slash = name.rfind('/');
  return (slash == std::string::npos ? "./" + name : name) + "00001.cvo";
}

// The entry of the folder that the name reaches ("" for none).
std::string entry_of(const std::string& file) {
  if (file.starts_with("/") || file.starts_with("nofolder/")) return "";
  return file.starts_with("./") ? file.substr(2) : file;
}

std::string with_name(std::string reason, const std::string& file) {
  const std::size_t at = reason.find('%');
  if (at != std::string::npos) reason.replace(at, 1, file);
  return reason;
}

// Whether a box with one of the titles holds the file and the reason, each
// on the line after the one before.
bool box_holds(const std::vector<std::string>& lines, const std::vector<std::string>& titles, const std::string& file,
               const std::string& reason_line) {
  for (std::size_t i = 0; i + 2 < lines.size(); ++i)
    if (std::find(titles.begin(), titles.end(), lines[i]) != titles.end() && lines[i + 1] == file &&
        lines[i + 2] == reason_line)
      return true;
  return false;
}

TEST_F(GraphicalOutputFailures, EveryFormatNamesTheFileAndTheReasonAndTheSessionGoesOn) {
  const std::vector<std::string> opening = {"ERROR IN OPENING FILE", "OUTPUT FILE COULD NOT BE OPENED"};
  const std::vector<std::string> writing = {"ERROR IN WRITING OUTPUT FILE", "ERROR OCCURRED DURING FILE OUTPUT"};
  for (const GuiFormat& f : kFormats) {
    SCOPED_TRACE(f.choice);
    start_afresh();
    // The places: a link to the full device, the read-only file and the
    // pipe, each where the format's name reaches.
    std::vector<std::string> laid{"home"};
    std::string commands;
    for (const Failure& failure : kFailures) {
      const std::string name = typed(f, failure);
      const std::string entry = entry_of(shown(f, name));
      const fs::path place = folder_ / entry;
      const std::string stem = failure.stem;
      if (stem == "F01000" && !entry.empty()) fs::create_symlink("/dev/full", place);
      if (stem == "R01000") {
        write_file(place.string(), kKept);
        ASSERT_EQ(::chmod(place.c_str(), 0444), 0);
      }
      if (stem == "P01000") ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0);
      if (!entry.empty()) {
        give_to_user(place);
        laid.push_back(entry);
      }
      commands += "OUTPUT\n" + std::string(f.choice) + "\n" + f.answers(name);
    }
    commands += "OUTPUT\n" + std::string(f.choice) + "\n" + f.answers("G01000" + std::string(f.extension));
    time_limit_seconds_ = 60;
    const Outcome r = run("-gmm -com -dim8x8", "KEYBOARD INTERFACE\n" + peak_image(8, 8) +
                                                   "GUI\nIMAGE PROCESSING (GENERAL)\n" + commands +
                                                   "EXIT\nEXIT TALVO\nYES\n");
    const std::string console = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << console;
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << console;
    EXPECT_EQ(count_containing(r.lines, "does not correspond"), 0) << console;
    EXPECT_EQ(count_containing(r.lines, "Bad \"status\""), 0) << console;
    for (const Failure& failure : kFailures) {
      SCOPED_TRACE(failure.failure);
      const std::string file = shown(f, typed(f, failure));
      const std::string reason = with_name(failure.reason, file);
      std::string reason_line = reason;
      reason_line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason_line[0])));
      EXPECT_TRUE(box_holds(r.lines, failure.at_open ? opening : writing, file, reason_line)) << console;
      if (f.what[0] != '\0')
        EXPECT_EQ(count_containing(r.lines, "WARNING: The " + std::string(f.what) + " \"" + file +
                                                "\" cannot be written: " + reason),
                  1)
            << console;
    }
    // The later output is written; nothing else is made.
    for (const std::string& made : f.made) EXPECT_FALSE(read_file(folder_ / made).empty()) << made << "\n" << console;
    std::vector<std::string> expected = laid;
    expected.insert(expected.end(), f.made.begin(), f.made.end());
    for (const char* run_file : {"errors.txt", "input.txt", "output1.txt"}) expected.emplace_back(run_file);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_entries(folder_), expected) << console;
    EXPECT_EQ(read_file(folder_ / entry_of(shown(f, "R01000" + std::string(f.extension)))), kKept);
    EXPECT_TRUE(fs::is_fifo(folder_ / entry_of(shown(f, "P01000" + std::string(f.extension)))));
    // The home holds the defaults file (and the CBF library's own empty
    // folder of scratch files).
    for (const std::string& entry : folder_entries(home()))
      EXPECT_TRUE(entry == ".talvo.def" || entry == ".cbf") << entry;
    runs_ = 0;
  }
}

// The BSL format writes a header and beside it a data file named after it:
// a data file that cannot be written is named with the reason, and the
// header in the place of the name given stays as it was (or is not made),
// from the graphical menu and from the keyboard.
TEST_F(GraphicalOutputFailures, ABslDataFileThatCannotBeWrittenLeavesNoNewHeader) {
  const std::string old_header = "the header of an earlier output\n";
  for (const bool graphical : {true, false}) {
    SCOPED_TRACE(graphical ? "graphical" : "keyboard");
    start_afresh();
    write_file((folder_ / "B01000.BSL").string(), old_header);
    write_file((folder_ / "B01001.BSL").string(), kKept);
    ASSERT_EQ(::chmod((folder_ / "B01001.BSL").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo((folder_ / "C01001.BSL").c_str(), 0600), 0);
    for (const char* entry : {"B01000.BSL", "B01001.BSL", "C01001.BSL"}) give_to_user(folder_ / entry);
    std::string commands;
    for (const char* name : {"B01000.BSL", "C01000.BSL", "G01000.BSL"})
      commands += (graphical ? "OUTPUT\nBSL/OTOKO\n" : "OUTPUT DATA\nBSL FORMAT\n") + std::string(name) + "\n";
    time_limit_seconds_ = 60;
    const Outcome r = graphical ? run("-gmm -com -dim8x8", "KEYBOARD INTERFACE\n" + peak_image(8, 8) +
                                                               "GUI\nIMAGE PROCESSING (GENERAL)\n" + commands +
                                                               "EXIT\nEXIT TALVO\nYES\n")
                                : run("-nogr -dim8x8", peak_image(8, 8) + commands + "EXIT\nYES\n");
    const std::string console = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << console;
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << console;
    if (graphical) {
      EXPECT_NE(console.find("ERROR IN OPENING FILE\nB01001.BSL\nThe file \"B01001.BSL\" is read-only\n"),
                std::string::npos)
          << console;
      EXPECT_NE(console.find("ERROR IN OPENING FILE\nC01001.BSL\nNo program is reading it\n"), std::string::npos)
          << console;
    } else {
      EXPECT_EQ(count_containing(r.lines, "WARNING: The BSL image file \"B01001.BSL\" cannot be written: the file "
                                          "\"B01001.BSL\" is read-only"),
                1)
          << console;
      EXPECT_EQ(count_containing(r.lines, "WARNING: The BSL image file \"C01001.BSL\" cannot be written: no program "
                                          "is reading it"),
                1)
          << console;
    }
    EXPECT_EQ(read_file(folder_ / "B01000.BSL"), old_header);
    EXPECT_EQ(read_file(folder_ / "B01001.BSL"), kKept);
    EXPECT_TRUE(fs::is_fifo(folder_ / "C01001.BSL"));
    EXPECT_FALSE(read_file(folder_ / "G01001.BSL").empty()) << console;
    EXPECT_EQ(folder_entries(folder_),
              (std::vector<std::string>{"B01000.BSL", "B01001.BSL", "C01001.BSL", "G01000.BSL", "G01001.BSL",
                                        "errors.txt", "home", "input.txt", "output1.txt"}))
        << console;
    runs_ = 0;
  }
}

}  // namespace
}  // namespace talvo::test::graphical_output_failures_run_test
