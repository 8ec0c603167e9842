// End-to-end runs of outputs that cannot be made for a reason other than
// their own file: an output given no name (the file selection answered
// with nothing, or with blanks), and an output into a device or one of the
// run's streams while the folder of the run's scratch files cannot take
// the scratch file it is written through. Each says exactly why, makes
// nothing, and the session goes on to write the next output.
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

namespace talvo::test::unnamed_outputs_run_test {
namespace {

const std::string kChoice = "MENU CHOICE (GRAPHICAL INPUT) [null]:";

// The lines of a box that gives no file (its line is empty) and the reason
// that no name was given.
std::vector<std::string> unnamed_box(const std::string& title) { return {title, "", "No name was given"}; }

std::string unnamed_warning(const std::string& what) {
  return "WARNING: The " + what + " \"\" cannot be written: no name was given";
}

// What an output given no name says: the console's warning (for the kinds
// that give one) and the box.
std::vector<std::string> unnamed_refusal(const std::string& what, const std::string& title) {
  std::vector<std::string> lines;
  if (!what.empty()) lines.push_back(unnamed_warning(what));
  for (const std::string& line : unnamed_box(title)) lines.push_back(line);
  return lines;
}

// An output of a graphical menu: the menu choice, the answers after it
// that give the name, and what is said once the name is refused.
struct UnnamedOutput {
  const char* choice;
  std::string (*answers)(const std::string& name);
  std::vector<std::string> said;
};

std::string asked(const std::string& name) { return "NO\n" + name + "\n"; }
std::string in_form(const std::string& name) { return "FILE NAME\n" + name + "\nO.K.\n"; }
std::string selected(const std::string& name) { return name + "\n"; }

const std::string kOpening = "ERROR IN OPENING FILE";
const std::string kNotOpened = "OUTPUT FILE COULD NOT BE OPENED";

// Every format of the image processing interface's output menu whose name
// can be given blank (the series of CURVO files keeps its base name when
// it is answered with nothing, and a blank folder is the current one).
const UnnamedOutput kImageOutputs[] = {
    {"2-D ASCII", [](const std::string& n) { return asked(n) + "NO\n"; }, unnamed_refusal("2-D ASCII file", kOpening)},
    {"BINARY", in_form, unnamed_refusal("", kOpening)},
    {"BSL/OTOKO", selected, unnamed_refusal("BSL header file", kNotOpened)},
    {"CBF INTEGERS", selected, unnamed_refusal("CBF file", kOpening)},
    {"CBF REALS", selected, unnamed_refusal("CBF file", kOpening)},
    {"CURVO", in_form, unnamed_refusal("CURVO file", kNotOpened)},
    {"DENZO MAR", in_form, unnamed_refusal("", kOpening)},
    {"TALVO FORMAT", asked,
     {kOpening, "", "No name was given", "WARNING: Error in opening file"}},
    {"PowderCIF", in_form, unnamed_refusal("PowderCIF file", kNotOpened)},
    {"GSAS", in_form, unnamed_refusal("", kOpening)},
    {"FULLPROF", in_form, unnamed_refusal("FULLPROF file", kNotOpened)},
    {"SPREAD SHEET", [](const std::string& n) { return "YES\n" + n + "\n"; },
     unnamed_refusal("spread sheet file", kNotOpened)},
    {"TIFF 8 BIT", [](const std::string& n) { return asked(n) + "0\n1000\n"; }, unnamed_refusal("", kOpening)},
    {"TIFF 16 BIT", [](const std::string& n) { return asked(n) + "0\n1000\n"; }, unnamed_refusal("", kOpening)},
    {"TIFF FLOATS", asked, unnamed_refusal("", kOpening)},
    {"VASKO", asked, unnamed_refusal("", kOpening)},
};

// The lines from the one that answers the menu with the choice up to the
// menu's next question (the questions of an output's own form are part of
// its turn), for each time the choice was made.
std::vector<std::vector<std::string>> turns(const std::vector<std::string>& lines, const std::string& choice) {
  std::vector<std::vector<std::string>> found;
  for (auto at = lines.begin(); at != lines.end(); ++at) {
    if (*at != kChoice + choice) continue;
    const auto next = std::find_if(at + 1, lines.end(), [](const std::string& l) {
      return l.starts_with(kChoice) && l != kChoice + "FILE NAME" && l != kChoice + "O.K.";
    });
    found.emplace_back(at, next);
  }
  return found;
}

// What a turn says after the last question it asked (a line that holds a
// prompt's "]:").
std::vector<std::string> said_last(const std::vector<std::string>& turn) {
  auto last = turn.begin();
  for (auto at = turn.begin(); at != turn.end(); ++at)
    if (at->find("]:") != std::string::npos) last = at;
  return std::vector<std::string>(last + 1, turn.end());
}

// Two small images for the file series whose results give the vectors.
const std::string kSeriesFiles =
    "OUTPUT\nTALVO FORMAT\nNO\nseries_001.tvo\nOUTPUT\nTALVO FORMAT\nNO\nseries_002.tvo\n";
const std::string kVectors = "FILE SERIES\nSTATISTICS\nseries_001.tvo\nYES\nEXIT\nseries_002.tvo\n1\nRESULTS\n1\n";

// Every output of the graphical menus given no name, then given blanks
// alone, in one session: each says that no name was given, in the box and
// (where the kind says so on the console) in a warning, makes nothing, and
// the session goes on: the same output then writes its file.
TEST_F(ProgramRun, EveryGraphicalOutputGivenNoNameSaysSoAndMakesNothing) {
  fs::create_directories(folder_ / "tmp");
  std::string image;
  for (const UnnamedOutput& o : kImageOutputs)
    for (const char* name : {"", "   "}) image += "OUTPUT\n" + std::string(o.choice) + "\n" + o.answers(name);
  image += "OUTPUT\nTIFF FLOATS\n" + asked("later.tif") + kSeriesFiles;
  const std::string macros = "MACROS / LOG FILE\n"
                             "OPEN LOG FILE\nNO\n\nOPEN LOG FILE\nNO\n   \n"
                             "CREATE MACRO\nNO\n\nCREATE MACRO\nNO\n   \n"
                             "OPEN LOG FILE\nNO\nlater.log\nCLOSE LOG FILE\nEXIT\n";
  const std::string vectors = kVectors + "TEXT OUTPUT\nNO\n\nTEXT OUTPUT\nNO\n   \nTEXT OUTPUT\nNO\nlater.cvo\nEXIT\nEXIT\n";
  time_limit_seconds_ = 60;
  const Outcome r = run("-gmm -com -dim8x8",
                        "KEYBOARD INTERFACE\n" + peak_image(8, 8) + "GUI\nIMAGE PROCESSING (GENERAL)\n" + image +
                            "EXIT\n" + macros + vectors + "EXIT TALVO\nYES\n",
                        false, "TMPDIR='" + (folder_ / "tmp").string() + "'");
  const std::string console = text_of(r);
  EXPECT_EQ(r.exit_code, 0) << console;
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << console;
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << console;
  struct Expected {
    std::string choice;
    std::vector<std::string> said;
  };
  std::vector<Expected> expected;
  for (const UnnamedOutput& o : kImageOutputs) expected.push_back({o.choice, o.said});
  expected.push_back({"OPEN LOG FILE", unnamed_refusal("log file", "PROBLEM OPENING FILE FOR THE LOG")});
  expected.push_back({"CREATE MACRO", unnamed_refusal("macro file", "PROBLEM OPENING FILE FOR THE MACRO")});
  expected.push_back({"TEXT OUTPUT", unnamed_refusal("vectors file", kOpening)});
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.choice);
    const std::vector<std::vector<std::string>> made = turns(r.lines, e.choice);
    ASSERT_GE(made.size(), 2u) << console;
    // No name, then blanks alone: asked with an empty default, answered
    // with nothing.
    for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(said_last(made[k]), e.said) << console;
  }
  // Only the outputs given names are made; no scratch file is left.
  std::vector<std::string> left{"errors.txt", "home",       "input.txt",      "later.cvo",      "later.log",
                                "later.tif",  "output1.txt", "series_001.tvo", "series_002.tvo", "tmp"};
  EXPECT_EQ(folder_entries(folder_), left) << console;
  EXPECT_EQ(folder_entries(folder_ / "tmp"), std::vector<std::string>{});
  EXPECT_FALSE(read_file(folder_ / "later.tif").empty());
  EXPECT_FALSE(read_file(folder_ / "later.cvo").empty());
}

// The outputs that write a device, or one of the run's streams, through a
// scratch file of the run's scratch folder: the keyboard's choice, the
// answers between the name and the open, and the kind of file named.
struct ScratchOutput {
  const char* format;
  const char* answers;
  const char* what;
};

const ScratchOutput kScratchOutputs[] = {
    {"TALVO STANDARD FORMAT", "", "TALVO format file"},
    {"TIFF INTEGERS", "\n\n\n", "TIFF file"},
    {"BINARY (UNFORMATTED)", "\n\n\n", "binary file"},
    {"DUMP", "\n\n\n", "binary file"},
    {"4-BYTE INTEGERS", "\n\n\n", "binary file"},
    {"DENZO MAR FORMAT", "\n\n", "MAR file"},
    {"COMPRESSED DIFFRACTION DATA", "", "compressed data file"},
};

const char* const kDevices[] = {"/dev/full", "/dev/stdout"};

// The same from the graphical output menu: the choice, the answers that
// give the name, and the device.
struct GraphicalScratchOutput {
  const char* choice;
  std::string (*answers)(const std::string& name);
  const char* device;
};

const GraphicalScratchOutput kGraphicalScratchOutputs[] = {
    {"TALVO FORMAT", asked, "/dev/full"},
    {"CBF INTEGERS", selected, "/dev/full"},
    {"TIFF FLOATS", asked, "/dev/stdout"},
    {"CBF REALS", selected, "/dev/stdout"},
};

class UnusableScratchFolder : public ProgramRun {
 protected:
  // The folder and the run's home are the run's user's.
  void give_to_user(const fs::path& path) const {
    if (run_as_user_ >= 0) ASSERT_EQ(::lchown(path.c_str(), kOtherUser, kOtherUser), 0) << path;
  }
};

// With TMPDIR naming a folder that does not exist, or one the run's user
// may not write (another user's private folder; a folder of the user's
// own without write permission where the test is not the super-user),
// every output that writes a device or one of the run's streams through a
// scratch file names the scratch folder and why it cannot be used, from
// the keyboard and from the graphical output menu, makes nothing, and the
// session goes on to write a file.
TEST_F(UnusableScratchFolder, DeviceOutputsNameTheScratchFolderAndWhyItCannotBeUsed) {
  struct Folder {
    const char* folder;
    std::string reason;  // the folder's path as %
  };
  const Folder folders[] = {
      {"missing", "its scratch file cannot be made in TMPDIR: the folder \"%\" does not exist"},
      {"private", "its scratch file cannot be made in TMPDIR: there is no permission to write in the folder \"%\""},
  };
  std::string keyboard = peak_image(8, 8);
  for (const ScratchOutput& o : kScratchOutputs)
    for (const char* device : kDevices)
      keyboard += "OUTPUT DATA\n" + std::string(o.format) + "\n" + device + "\n" + o.answers;
  keyboard += "OUTPUT DATA\nTALVO STANDARD FORMAT\nlater.tvo\nEXIT\nYES\n";
  std::string graphical = "KEYBOARD INTERFACE\n" + peak_image(8, 8) + "GUI\nIMAGE PROCESSING (GENERAL)\n";
  for (const GraphicalScratchOutput& o : kGraphicalScratchOutputs)
    graphical += "OUTPUT\n" + std::string(o.choice) + "\n" + o.answers(o.device);
  graphical += "OUTPUT\nTALVO FORMAT\n" + asked("later.tvo") + "EXIT\nEXIT TALVO\nYES\n";
  if (::geteuid() == 0) run_as_user_ = static_cast<int>(kOtherUser);
  for (const Folder& f : folders) {
    SCOPED_TRACE(f.folder);
    for (const std::string& entry : folder_entries(folder_)) fs::remove_all(folder_ / entry);
    fs::create_directories(home());
    give_to_user(folder_);
    give_to_user(home());
    const fs::path scratch = folder_ / f.folder;
    if (std::string(f.folder) == "private") {
      // Another user's private folder; without a second user, the user's
      // own folder that it may not write.
      fs::create_directories(scratch);
      fs::permissions(scratch, run_as_user_ >= 0 ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec);
    }
    std::string reason = f.reason;
    reason.replace(reason.find('%'), 1, scratch.string());
    const std::string environment = "TMPDIR='" + scratch.string() + "'";
    time_limit_seconds_ = 60;
    const Outcome by_keyboard = run("-nogr -com -dim8x8", keyboard, false, environment);
    const Outcome by_menu = run("-gmm -com -dim8x8", graphical, false, environment);
    for (const Outcome* r : {&by_keyboard, &by_menu}) {
      EXPECT_EQ(r->exit_code, 0) << text_of(*r);
      EXPECT_EQ(tail(r->lines, kTrailerEnd.size()), kTrailerEnd) << text_of(*r);
      EXPECT_EQ(count_containing(r->lines, "does not correspond"), 0) << text_of(*r);
    }
    for (const ScratchOutput& o : kScratchOutputs)
      for (const char* device : kDevices) {
        const std::string warning =
            "WARNING: The " + std::string(o.what) + " \"" + device + "\" cannot be written: " + reason;
        // Once for each format that names this kind of file.
        const auto alike = std::count_if(std::begin(kScratchOutputs), std::end(kScratchOutputs),
                                         [&](const ScratchOutput& other) { return std::string(other.what) == o.what; });
        EXPECT_EQ(std::count(by_keyboard.lines.begin(), by_keyboard.lines.end(), warning), alike)
            << warning << "\n" << text_of(by_keyboard);
      }
    for (const GraphicalScratchOutput& o : kGraphicalScratchOutputs) {
      SCOPED_TRACE(o.choice);
      const std::vector<std::vector<std::string>> made = turns(by_menu.lines, o.choice);
      ASSERT_FALSE(made.empty()) << text_of(by_menu);
      std::string line = reason;
      line[0] = 'I';  // its first letter a capital
      const std::vector<std::string> box = {kOpening, o.device, line};
      std::vector<std::string> said = said_last(made[0]);
      // The CBF writer says it on the console too.
      if (std::string(o.choice).starts_with("CBF")) {
        ASSERT_FALSE(said.empty()) << text_of(by_menu);
        EXPECT_EQ(said[0], "WARNING: The CBF file \"" + std::string(o.device) + "\" cannot be written: " + reason);
        said.erase(said.begin());
      }
      if (std::string(o.choice) == "TALVO FORMAT") said.pop_back();  // the writer's own line
      EXPECT_EQ(said, box) << text_of(by_menu);
    }
    EXPECT_FALSE(read_file(folder_ / "later.tvo").empty());
    std::vector<std::string> left{"errors.txt", "home", "input.txt", "later.tvo", "output1.txt", "output2.txt"};
    if (std::string(f.folder) == "private") left.push_back("private");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(folder_entries(folder_), left);
    runs_ = 0;
  }
}

}  // namespace
}  // namespace talvo::test::unnamed_outputs_run_test
