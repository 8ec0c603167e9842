// End-to-end runs of outputs that cannot be written, for every output kind
// and every way an output fails: a folder that does not exist, a folder as
// the name, a full disk (/dev/full and a small full file system), a
// descriptor the run does not have and a file nobody may change. Each
// failure names the file and the true reason on the console (and in the
// warning box of the graphical interface), the session goes on, and
// nothing is left behind: no partial file, no scratch file, no header.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "series_script.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/failure_reasons.h"

namespace talvo::test::failed_outputs_run_test {
namespace {

const std::string kOld = "the old file, which must stay as it was\n";

// The commands of one output kind. The script is prefix, then command with
// the name, the answers asked before the file is opened, then those asked
// once it is open; a kind that asks for the name again after a failed
// open gets retyped. later is a command that writes later_file, to show
// that the session goes on.
struct Kind {
  const char* kind;
  const char* options;
  const char* prefix;
  const char* command;  // up to the name
  const char* before_open;
  const char* after_open;
  const char* what;  // the kind of file in the warning
  bool console;      // says the warning on the console
  bool box;          // shows a warning box: its title, the name and the reason
  const char* retyped;        // the name given again after a failed open ("" when none is asked)
  const char* after_failure;  // answers after a failed write (the status reset)
  bool folder_late;           // writes a scratch file elsewhere first: a folder or device fails after the questions
  const char* later;
  const char* later_file;
  const char* ending;
  // The name is translated before the questions: a name that cannot be
  // translated ends the output before they are asked.
  bool translates_first = false;
  // A kind whose names have a form of their own (a BSL header's base name
  // ends in a number, which the name of its data file steps) is given this
  // file in the failure's place; it is not given a device, whose name has
  // no number. paired is the data file of the retyped name.
  const char* numbered = "";
  const char* paired = "";
};

// A kind is shown by its name in the test's report.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.kind; }

const std::string kImage = "CREATE DATA\n8\n8\n";
const std::string kLater = "OUTPUT DATA\nTALVO STANDARD FORMAT\nlater.tvo\n";
const std::string kEnd = "EXIT\nYES\n";
const std::string kGui = "KEYBOARD INTERFACE\nCREATE DATA\n8\n8\nGUI\nIMAGE PROCESSING (GENERAL)\n";

const Kind kKinds[] = {
    {"native", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nTALVO STANDARD FORMAT\n", "", "", "TALVO format file",
     true, false, "", "", false, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"TIFF", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nTIFF INTEGERS\n", "\n\n\n", "", "TIFF file", true, false, "", "",
     false, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"BINARY", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nBINARY (UNFORMATTED)\n", "\n\n\n", "\n\n",
     "binary file", true, false, "", "", true, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"4-BYTE INTEGERS", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\n4-BYTE INTEGERS\n", "\n\n\n", "\n\n",
     "binary file", true, false, "", "", true, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"MAR", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nDENZO MAR FORMAT\n", "\n\n", "\n\n", "MAR file", true, false, "",
     "", true, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"MCA", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nMCA FORMAT\n", "", "1\n", "MCA file", true, false,
     "again.mca", "YES\n", false, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"GSAS", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nGSAS\n", "", "YES\n1\n", "GSAS file", true, false, "", "", false,
     kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"MDF", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\n\"VASKO\" FORMAT\n", "", "", "MDF file", true, false, "", "",
     false, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"geometry", "-nogr -dim8x8", kImage.c_str(), "SAVE GEOMETRY\n", "", "", "geometry file", true, false, "", "", false,
     kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"DUMP", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nDUMP\n", "\n\n\n", "\n\n", "binary file", true, false, "", "",
     true, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"CURVO", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nCURVO\n", "", "\n\n", "CURVO file", true, false, "again.cvo", "YES\n",
     false, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"COMPRESSED DIFFRACTION DATA", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nCOMPRESSED DIFFRACTION DATA\n", "",
     "", "compressed data file", true, false, "", "", false, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"PowderCIF", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nPowderCIF\n", "", "\n\n", "PowderCIF file", true, false,
     "again.cif", "YES\n", false, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"3CAM", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\n3CAM\n", "", "\n\n", "3CAM file", true, false, "again.3cam", "YES\n",
     false, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"SPREAD SHEET", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nSPREAD SHEET\nYES\n", "", "", "spread sheet file", true, false,
     "again.spr", "YES\n", false, kLater.c_str(), "later.tvo", kEnd.c_str()},
    {"HUFFMAN", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nHUFFMAN\n", "\n\n", "", "Huffman coded file", true, false,
     "", "", false, kLater.c_str(), "later.tvo", kEnd.c_str(), true},
    {"BSL FORMAT", "-nogr -dim8x8", kImage.c_str(), "OUTPUT DATA\nBSL FORMAT\n", "", "", "BSL header file", true, false,
     "B01000.BSL", "", false, kLater.c_str(), "later.tvo", kEnd.c_str(), false, "A01000.BSL", "B01001.BSL"},
    {"SAVE MASK", "-gmm -com -dim8x8", "KEYBOARD INTERFACE\nCREATE DATA\n8\n8\nGUI\nIMAGE PROCESSING (GENERAL)\nMASK\n",
     "SAVE MASK\n", "", "", "mask file", false, true, "", "", false, "SAVE MASK\nlater.msk\n", "later.msk",
     "EXIT\nEXIT\nEXIT TALVO\nYES\n"},
    {"CBF", "-gmm -com -dim8x8", kGui.c_str(), "OUTPUT\nCBF INTEGERS\n", "", "", "CBF file", true,
     true, "", "", false, "OUTPUT\nCBF INTEGERS\nlater.cbf\n", "later.cbf",
     "EXIT\nEXIT TALVO\nYES\n"},
};

// One way of failing: the name given and the reason said.
struct Failure {
  const char* failure;
  const char* name;
  std::string reason;
  bool at_open;  // the open itself fails (a folder: for the kinds that write it directly)
  bool asked_again = true;  // after a failed open, by the kinds that ask for the name again
};

const Failure kFailures[] = {
    {"a folder that does not exist", "nofolder/x.out", "the folder \"nofolder\" does not exist", true},
    {"a folder", "taken", "it is a folder", false},
    {"/dev/full", "/dev/full", kNotWrittenWhole, false},
    {"a descriptor the run does not have", "/dev/fd/7", "it is descriptor 7, which the run does not have", true},
    {"an immutable file", "locked", kNotReplaceable, false},
    {"a full file system", "full/x.out", kNotWrittenWhole, false},
    // The name is not translated: the system's lines about it follow.
    {"a home folder that is not known", "~talvo_no_such_user/x.out",
     "the home folder of \"~talvo_no_such_user\" is not known", true, false},
};

// The file that the immutable failure names: a numbered kind's own.
std::string locked_file(const Kind& kind) { return kind.numbered[0] != '\0' ? kind.numbered : "locked"; }

// The name the kind is given for the failure: a numbered kind's file in
// place of the failure's file; empty for a device, which has no number.
std::string name_for(const Kind& kind, const Failure& failure) {
  const std::string name = failure.name;
  if (kind.numbered[0] == '\0') return name;
  if (name == "/dev/full") return "";
  if (name == "locked") return locked_file(kind);
  if (name.ends_with("/x.out")) return name.substr(0, name.size() - 5) + kind.numbered;
  return name;
}

bool has_part(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Whether the lines hold the parts one after another, each in a line of its
// own after the line of the one before (the first anywhere in its line).
bool holds_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(parts[0]) == std::string::npos) continue;
    std::size_t k = 1;
    while (k < parts.size() && i + k < lines.size() && lines[i + k] == parts[k]) ++k;
    if (k == parts.size()) return true;
  }
  return false;
}

class FailedOutputs : public ProgramRun, public ::testing::WithParamInterface<Kind> {
 protected:
  // Runs the program in the folder with the script; the failure's place is
  // made first. False (with a note) when the place cannot be made here.
  bool run_failing(const Kind& kind, const Failure& failure, const std::string& script, Outcome& r) {
    fs::remove_all(folder_ / "place");
    fs::create_directories(folder_ / "place" / "taken");
    fs::create_directories(folder_ / "place" / "full");
    fs::create_directories(folder_ / "tmp");
    const fs::path locked = folder_ / "place" / locked_file(kind);
    write_file(locked.string(), kOld);
    write_file((folder_ / "input.txt").string(), script);
    const std::string name = failure.name;
    const bool immutable = name == "locked";
    const bool full = name.starts_with("full/");
    if (immutable && std::system(("chattr +i '" + locked.string() + "' 2>/dev/null").c_str()) != 0) {
      note_ = "no file can be made immutable here";
      return false;
    }
    // Descriptor 7 is closed for the run, whatever the test was given.
    const std::string program = "env -u DISPLAY HOME='" + home().string() + "' TMPDIR='" + (folder_ / "tmp").string() +
                                "' '" + TALVO_PROGRAM + "' " + kind.options + " < ../input.txt > ../output.txt 2>&1 7>&-";
    std::string command;
    if (full) {
      // A file system of its own, filled before the run; what is in it
      // afterwards is listed before it goes.
      write_file((folder_ / "run.sh").string(),
                 "mount -t tmpfs -o size=64k tmpfs full || exit 99\nhead -c 1000000 /dev/zero > full/filler 2>/dev/null\n" +
                     program + "\nls -A full > ../listing.txt\n");
      // Without the right to make a mount namespace (an ordinary user's
      // run), the case is skipped as where no file system can be mounted.
      command = "cd '" + (folder_ / "place").string() +
                "' && if unshare -m true 2>/dev/null; then unshare -m sh ../run.sh; else exit 99; fi";
    } else {
      command = "cd '" + (folder_ / "place").string() + "' && " + program;
    }
    long peak = 0;
    const int result = run_shell(command, peak);
    if (immutable) std::system(("chattr -i '" + locked.string() + "'").c_str());
    if (full && WIFEXITED(result) && WEXITSTATUS(result) == 99) {
      note_ = "no small file system can be mounted here";
      return false;
    }
    r.exit_code = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    r.lines = split_lines(read_file(folder_ / "output.txt"));
    return true;
  }

  std::string note_;
};

// Every output kind into every kind of place that cannot take it, a test
// for each kind.
TEST_P(FailedOutputs, AnOutputThatCannotBeWrittenNamesTheFileAndTheReasonAndLeavesNothing) {
  const Kind& kind = GetParam();
  std::vector<std::string> skipped;
  for (const Failure& failure : kFailures) {
    SCOPED_TRACE(std::string(kind.kind) + " into " + failure.failure);
    const std::string name = name_for(kind, failure);
    if (name.empty()) continue;
    const bool at_open = failure.at_open || (name == "taken" && !kind.folder_late);
    const bool retyped = at_open && failure.asked_again && kind.retyped[0] != '\0';
    const bool asked = !kind.translates_first || name[0] != '~';
    std::string script = std::string(kind.prefix) + kind.command + name + "\n" + (asked ? kind.before_open : "");
    if (retyped) script += std::string(kind.retyped) + "\n";
    if (!at_open || retyped) script += kind.after_open;
    if (!at_open) script += kind.after_failure;
    script += std::string(kind.later) + kind.ending;
    Outcome r;
    if (!run_failing(kind, failure, script, r)) {
      skipped.push_back(std::string(failure.failure) + ": " + note_);
      continue;
    }
    const std::string text = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << text;
    const std::string warning =
        "WARNING: The " + std::string(kind.what) + " \"" + name + "\" cannot be written: " + failure.reason;
    std::string reason_line = failure.reason;
    reason_line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason_line[0])));
    if (kind.console) {
      EXPECT_TRUE(has_part(r.lines, warning)) << warning << "\n" << text;
    }
    if (kind.box) {
      const std::string title = at_open ? "ERROR IN OPENING FILE" : "ERROR IN WRITING OUTPUT FILE";
      EXPECT_TRUE(holds_in_order(r.lines, {title, name, reason_line})) << text;
    }
    for (const char* vague : {"Input/output error number", "fio_filewritec", "Problems outputting line",
                              "Failed to output", "Problem openning", "Problem outputting to file",
                              "could not be written;"})
      EXPECT_FALSE(has_part(r.lines, vague)) << vague << "\n" << text;
    // The session goes on: a later output is written.
    EXPECT_TRUE(fs::exists(folder_ / "place" / kind.later_file)) << text;
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text;
    // Nothing else is made: no partial file, scratch file or header.
    std::vector<std::string> expected{"full", "later.tvo", locked_file(kind), "taken"};
    if (std::string(kind.later_file) != "later.tvo") expected[1] = kind.later_file;
    if (retyped) expected.push_back(kind.retyped);
    if (retyped && kind.paired[0] != '\0') expected.push_back(kind.paired);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_entries(folder_ / "place"), expected) << text;
    EXPECT_EQ(folder_entries(folder_ / "place" / "taken"), std::vector<std::string>{});
    EXPECT_EQ(folder_entries(folder_ / "tmp"), std::vector<std::string>{});
    EXPECT_EQ(read_file(folder_ / "place" / locked_file(kind)), kOld);
    if (name.starts_with("full/")) {
      EXPECT_EQ(read_file(folder_ / "listing.txt"), "filler\n") << text;
    }
  }
  for (const std::string& s : skipped) std::cout << "[  SKIPPED ] " << s << "\n";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FailedOutputs, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           std::string name = info.param.kind;
                           for (char& c : name)
                             if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
                           return name;
                         });

// The header beside a binary dump: a header that cannot be written is
// named with the reason, what was in its place stays as it was, and the
// data, which it would describe, are not made either.
TEST_F(ProgramRun, AHeaderThatCannotBeWrittenBesideItsDataSaysWhy) {
  fs::create_directories(folder_ / "a.bin.info");
  write_file((folder_ / "b.bin.info").string(), kOld);
  const bool immutable = std::system(("chattr +i '" + (folder_ / "b.bin.info").string() + "' 2>/dev/null").c_str()) == 0;
  const std::string dump = "OUTPUT DATA\nBINARY (UNFORMATTED)\n";
  const Outcome r = run("-nogr -dim8x8", kImage + dump + "a.bin\n\n\n\n\n\n" + dump + "b.bin\n\n\n\n\n\n" + kLater + kEnd);
  if (immutable) std::system(("chattr -i '" + (folder_ / "b.bin.info").string() + "'").c_str());
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_TRUE(has_part(r.lines, "WARNING: The header file \"a.bin.info\" cannot be written: it is a folder")) << text_of(r);
  if (immutable) {
    EXPECT_TRUE(has_part(r.lines, "WARNING: The header file \"b.bin.info\" cannot be written: " + kNotReplaceable))
        << text_of(r);
  } else {
    std::cout << "[  SKIPPED ] no file can be made immutable here\n";
  }
  // Where the header could not be made immutable (an ordinary user's run)
  // the second pair is written whole, as it should be.
  if (immutable) EXPECT_EQ(read_file(folder_ / "b.bin.info"), kOld);
  EXPECT_EQ(folder_entries(folder_ / "a.bin.info"), std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(folder_ / "later.tvo"));
  std::vector<std::string> made{"a.bin.info", "b.bin.info", "errors.txt", "home", "input.txt", "later.tvo", "output1.txt"};
  if (!immutable) made.insert(made.begin() + 1, "b.bin");
  EXPECT_EQ(folder_entries(folder_), made);
}

// A BSL header and the data file named after it: a data file that cannot
// be written is named with the reason, and so is a header that cannot be
// replaced, from the keyboard and from the graphical output menu; what was
// in their place stays as it was, no header is left without its data nor
// data without their header, and the session goes on with no error left
// over for its end.
TEST_F(ProgramRun, ABslDataFileOrHeaderThatCannotBeWrittenSaysWhy) {
  fs::create_directories(folder_ / "A01001.BSL");
  fs::create_symlink("/dev/full", folder_ / "B01001.BSL");
  write_file((folder_ / "C01001.BSL").string(), kOld);
  write_file((folder_ / "D01000.BSL").string(), kOld);
  const bool immutable =
      std::system(("chattr +i '" + (folder_ / "C01001.BSL").string() + "' '" + (folder_ / "D01000.BSL").string() +
                   "' 2>/dev/null")
                      .c_str()) == 0;
  const std::string bsl = "OUTPUT DATA\nBSL FORMAT\n";
  const Outcome keyboard =
      run("-nogr -dim8x8", kImage + bsl + "A01000.BSL\n" + bsl + "B01000.BSL\n" + bsl + "C01000.BSL\n" + bsl +
                               "D01000.BSL\n" + kLater + kEnd);
  const Outcome graphical = run("-gmm -com -dim8x8", kGui + "OUTPUT\nBSL/OTOKO\nD01000.BSL\n"
                                                            "OUTPUT\nTALVO FORMAT\nNO\nlater2.tvo\n"
                                                            "EXIT\nEXIT TALVO\nYES\n");
  if (immutable)
    std::system(("chattr -i '" + (folder_ / "C01001.BSL").string() + "' '" + (folder_ / "D01000.BSL").string() + "'")
                    .c_str());
  const std::string data = "WARNING: The BSL image file \"";
  const std::vector<std::pair<std::string, std::string>> warnings{
      {data + "A01001.BSL\" cannot be written: it is a folder", "folder"},
      {data + "B01001.BSL\" cannot be written: " + kNotWrittenWhole, "full"},
      {data + "C01001.BSL\" cannot be written: " + kNotReplaceable, "immutable"},
      {"WARNING: The BSL header file \"D01000.BSL\" cannot be written: " + kNotReplaceable, "immutable"}};
  for (const Outcome* r : {&keyboard, &graphical}) {
    EXPECT_EQ(r->exit_code, 0) << text_of(*r);
    EXPECT_EQ(tail(r->lines, kTrailerEnd.size()), kTrailerEnd) << text_of(*r);
  }
  for (const auto& [warning, place] : warnings) {
    if (place == "immutable" && !immutable) continue;
    EXPECT_TRUE(has_part(keyboard.lines, warning)) << warning << "\n" << text_of(keyboard);
  }
  if (immutable) {
    EXPECT_TRUE(has_part(graphical.lines, warnings.back().first)) << text_of(graphical);
  } else {
    std::cout << "[  SKIPPED ] no file can be made immutable here\n";
  }
  EXPECT_EQ(folder_entries(folder_ / "A01001.BSL"), std::vector<std::string>{});
  if (immutable) {
    EXPECT_EQ(read_file(folder_ / "C01001.BSL"), kOld);
    EXPECT_EQ(read_file(folder_ / "D01000.BSL"), kOld);
  }
  EXPECT_TRUE(fs::exists(folder_ / "later.tvo")) << text_of(keyboard);
  EXPECT_TRUE(fs::exists(folder_ / "later2.tvo")) << text_of(graphical);
  // A header takes its place only with its data; nothing else is made.
  // Where nothing could be made immutable, the pairs C and D are written
  // whole.
  std::vector<std::string> bsl_made{"A01001.BSL", "B01001.BSL", "C01001.BSL", "D01000.BSL", "errors.txt", "home",
                                    "input.txt", "later.tvo", "later2.tvo", "output1.txt", "output2.txt"};
  if (!immutable) {
    bsl_made.insert(bsl_made.begin() + 2, "C01000.BSL");
    bsl_made.insert(bsl_made.begin() + 5, "D01001.BSL");
  }
  EXPECT_EQ(folder_entries(folder_), bsl_made);
}

// The graphical output menu: a writer that cannot open its file, or cannot
// translate its name, or whose file does not take its lines, shows one
// warning box, with the file and the reason.
TEST_F(ProgramRun, TheGraphicalOutputMenuShowsTheFileAndTheReasonInItsBox) {
  const Outcome r = run("-gmm -com -dim8x8", kGui +
                                                 "OUTPUT\n2-D ASCII\nNO\nnofolder/x.txt\nNO\n"
                                                 "OUTPUT\nTALVO FORMAT\nNO\nnofolder/y.tvo\n"
                                                 "OUTPUT\n2-D ASCII\nNO\n~talvo_no_such_user/x.txt\n"
                                                 "OUTPUT\n2-D ASCII\nNO\n/dev/full\nNO\n"
                                                 "OUTPUT\nTALVO FORMAT\nNO\n~talvo_no_such_user/y.tvo\n"
                                                 "OUTPUT\nTALVO FORMAT\nNO\nlater.tvo\n"
                                                 "EXIT\nEXIT TALVO\nYES\n");
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  const std::string reason = "The folder \"nofolder\" does not exist";
  for (const char* name : {"nofolder/x.txt", "nofolder/y.tvo"})
    EXPECT_TRUE(holds_in_order(r.lines, {"ERROR IN OPENING FILE", name, reason})) << name << "\n" << text_of(r);
  // A name that cannot be translated: the box of the path problem gives
  // the file and the reason.
  for (const char* name : {"~talvo_no_such_user/x.txt", "~talvo_no_such_user/y.tvo"})
    EXPECT_TRUE(holds_in_order(r.lines, {"PROBLEM WITH FILE DIRECTORY PATH (NO DIRECTORY ?)", name,
                                         "The home folder of \"~talvo_no_such_user\" is not known"}))
        << name << "\n" << text_of(r);
  // A write that fails part way: its box gives the file and the reason.
  EXPECT_TRUE(holds_in_order(r.lines, {"ERROR OCCURRED DURING FILE OUTPUT", "/dev/full",
                                       "It could not be written whole (the disk or the quota is full, or a file size "
                                       "limit was reached)"}))
      << text_of(r);
  EXPECT_FALSE(has_part(r.lines, "OUTPUT FILE COULD NOT BE OPENED")) << text_of(r);
  EXPECT_TRUE(fs::exists(folder_ / "later.tvo")) << text_of(r);
  EXPECT_FALSE(fs::exists(folder_ / "nofolder"));
}

// The native writer's own line follows the file and the reason, from the
// keyboard (after the warning) and from the graphical output menu (after
// its box): a folder that does not exist, or a name that cannot be
// translated, is a problem with the path; any other place that cannot be
// opened is an error in opening the file.
TEST_F(ProgramRun, TheNativeWritersOwnLineFollowsTheFileAndTheReason) {
  fs::create_directories(folder_ / "taken");
  struct Case {
    const char* name;
    const char* reason;
    const char* title;  // of the graphical box
    const char* own;    // the writer's own line
  };
  const std::string path = "WARNING: Problem with file directory path (directory doesn't exist ?)";
  const Case cases[] = {
      {"nofolder/x.tvo", "the folder \"nofolder\" does not exist", "ERROR IN OPENING FILE", path.c_str()},
      {"taken/sub/x.tvo", "the folder \"taken/sub\" does not exist", "ERROR IN OPENING FILE", path.c_str()},
      {"taken", "it is a folder", "ERROR IN OPENING FILE", "WARNING: Error in opening file"},
      {"~talvo_no_such_user/x.tvo", "the home folder of \"~talvo_no_such_user\" is not known",
       "PROBLEM WITH FILE DIRECTORY PATH (NO DIRECTORY ?)", path.c_str()},
  };
  std::string keyboard = kImage;
  std::string graphical = kGui;
  for (const Case& c : cases) {
    keyboard += std::string("OUTPUT DATA\nTALVO STANDARD FORMAT\n") + c.name + "\n";
    graphical += std::string("OUTPUT\nTALVO FORMAT\nNO\n") + c.name + "\n";
  }
  const Outcome by_keyboard = run("-nogr -dim8x8", keyboard + kLater + kEnd);
  const Outcome by_menu = run("-gmm -com -dim8x8", graphical + "OUTPUT\nTALVO FORMAT\nNO\nlater2.tvo\nEXIT\nEXIT TALVO\nYES\n");
  for (const Outcome* r : {&by_keyboard, &by_menu}) {
    EXPECT_EQ(r->exit_code, 0) << text_of(*r);
    EXPECT_EQ(tail(r->lines, kTrailerEnd.size()), kTrailerEnd) << text_of(*r);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string warning = "WARNING: The TALVO format file \"" + std::string(c.name) + "\" cannot be written: " + c.reason;
    const auto at = std::find_if(by_keyboard.lines.begin(), by_keyboard.lines.end(),
                                 [&](const std::string& line) { return line.ends_with(":" + warning) || line == warning; });
    ASSERT_NE(at, by_keyboard.lines.end()) << text_of(by_keyboard);
    ASSERT_NE(at + 1, by_keyboard.lines.end());
    EXPECT_EQ(*(at + 1), c.own) << text_of(by_keyboard);
    std::string reason = c.reason;
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    EXPECT_TRUE(holds_in_order(by_menu.lines, {c.title, c.name, reason, c.own})) << text_of(by_menu);
  }
  EXPECT_TRUE(fs::exists(folder_ / "later.tvo")) << text_of(by_keyboard);
  EXPECT_TRUE(fs::exists(folder_ / "later2.tvo")) << text_of(by_menu);
  EXPECT_EQ(folder_entries(folder_ / "taken"), std::vector<std::string>{});
}

// A CBF output of integers or of reals given no name (the file selection
// answered with nothing) says that no name was given, on the console and
// in the box, and makes no file; the next output is written.
TEST_F(ProgramRun, ACbfOutputWithoutANameSaysNoNameWasGiven) {
  const Outcome r = run("-gmm -com -dim8x8", kGui +
                                                 "OUTPUT\nCBF INTEGERS\n\n"
                                                 "OUTPUT\nCBF REALS\n   \n"
                                                 "OUTPUT\nCBF REALS\nlater.cbf\n"
                                                 "EXIT\nEXIT TALVO\nYES\n");
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  const std::vector<std::string> refused = {"WARNING: The CBF file \"\" cannot be written: no name was given",
                                            "ERROR IN OPENING FILE", "", "No name was given"};
  EXPECT_EQ(occurrences(r.lines, refused), 2u) << text_of(r);
  EXPECT_FALSE(has_part(r.lines, "the system reports")) << text_of(r);
  EXPECT_EQ(folder_entries(folder_), (std::vector<std::string>{"errors.txt", "home", "input.txt", "later.cbf",
                                                                "output1.txt"}));
}

}  // namespace
}  // namespace talvo::test::failed_outputs_run_test
