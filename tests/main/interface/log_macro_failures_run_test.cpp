// The log and the recorded macro into a name that cannot take them, end to
// end, from the keyboard interface and from the typed menus of the
// graphical one: the run names the file and the true reason, in the words
// of the other outputs, before the keyboard's own line that asks for the
// name again or the graphical menu's warning box (which then gives the
// file and the reason too). A file that opens but takes no line (a full
// device) is named once, at its first line, and the run goes on without
// it. Each run then writes the same kind of file under another name.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/temporary_swapper.h"
#include "top_menu_script.h"
#include "support/failure_reasons.h"

namespace talvo::test::log_macro_failures_run_test {
namespace {

const std::string kKept = "the user's own file, made read-only\n";
const std::string kRetype = "WARNING: Error in opening file, Please retype name";

// One way of opening the log or a macro: the program's options, the
// script that opens the file into the name and then into "again", with
// the answers between them (the name asked for again, the keyboard's
// reset of a failed command's status); the kind of file the warning names,
// and the title of the graphical menu's box ("" for the keyboard).
struct Opening {
  const char* opening;
  const char* options;
  std::string (*script)(const std::string& name, const std::string& between);
  const char* what;
  const char* box;
};

const char* const kKeyboardEnd = "CREATE DATA\n8\n8\n";

const Opening kOpenings[] = {
    {"keyboard OPEN LOG", "-nogr -com -dim8x8",
     [](const std::string& name, const std::string& between) {
       return "OPEN LOG\n" + name + "\n" + between + "again\n" + kKeyboardEnd +
              "CLOSE LOG\nEXIT\nYES\n";
     },
     "log file", ""},
    {"keyboard START MACRO", "-nogr -com -dim8x8",
     [](const std::string& name, const std::string& between) {
       return "START MACRO\n" + name + "\n" + between + "again\n" + kKeyboardEnd +
              "STOP MACRO\nEXIT\nYES\n";
     },
     "macro file", ""},
    {"graphical OPEN LOG FILE", "-gmm -com -dim8x8",
     [](const std::string& name, const std::string&) {
       return "MACROS / LOG FILE\nOPEN LOG FILE\nNO\n" + name + "\nOPEN LOG FILE\nNO\nagain\nCLOSE LOG FILE\n" +
              "EXIT\nEXIT TALVO\nYES\n";
     },
     "log file", "PROBLEM OPENING FILE FOR THE LOG"},
    {"graphical CREATE MACRO", "-gmm -com -dim8x8",
     [](const std::string& name, const std::string&) {
       return "MACROS / LOG FILE\nCREATE MACRO\nNO\n" + name + "\nCREATE MACRO\nNO\nagain\nSTOP MACRO\n" +
              "EXIT\nEXIT TALVO\nYES\n";
     },
     "macro file", "PROBLEM OPENING FILE FOR THE MACRO"},
};

// One name that cannot take the file, and the reason said; at_open when
// the open itself fails (the name is then asked for again, unless it could
// not be translated: the system's lines about it then follow instead).
struct Failure {
  const char* failure;
  const char* name;
  std::string reason;
  bool at_open;
  bool translated = true;
};

const Failure kFailures[] = {
    {"a folder that does not exist", "nofolder/x.out", "the folder \"nofolder\" does not exist", true},
    {"a folder", "taken", "it is a folder", true},
    {"a read-only file of the user's", "kept", "the file \"kept\" is read-only", true},
    {"an immutable file", "locked", kNotReplaceable, true},
    {"a pipe no program reads", "unread", "no program is reading it", true},
    {"a full device", "/dev/full", kNotWrittenWhole, false},
    {"a descriptor the run does not have", "/dev/fd/7", "it is descriptor 7, which the run does not have", true},
    {"a home folder that is not known", "~talvo_no_such_user/x.out",
     "the home folder of \"~talvo_no_such_user\" is not known", true, false},
};

class LogMacroFailures : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // A run that waits on the pipe fails the test instead of holding it up.
    time_limit_seconds_ = 30;
  }

  void TearDown() override {
    unlock();
    ProgramRun::TearDown();
  }

  // The places of the failures, in a folder of the run's user: as the
  // super-user, another user's, for whom a read-only file is read-only.
  // False when no file can be made immutable here.
  bool make_places() {
    unlock();
    for (const std::string& entry : folder_entries(folder_))
      if (entry != "home") fs::remove_all(folder_ / entry);
    fs::create_directories(folder_ / "taken");
    EXPECT_EQ(::mkfifo((folder_ / "unread").c_str(), 0600), 0);
    write_file((folder_ / "kept").string(), kKept);
    EXPECT_EQ(::chmod((folder_ / "kept").c_str(), 0444), 0);
    write_file((folder_ / "locked").string(), kKept);
    const bool immutable = std::system(("chattr +i '" + (folder_ / "locked").string() + "' 2>/dev/null").c_str()) == 0;
    give_to_user();
    return immutable;
  }

  void unlock() const {
    if (fs::exists(folder_ / "locked"))
      std::system(("chattr -i '" + (folder_ / "locked").string() + "' 2>/dev/null").c_str());
  }

  void give_to_user() {
    if (::geteuid() != 0) return;
    run_as_user_ = static_cast<int>(kOtherUser);
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
      if (entry.path().filename() != "locked")
        ASSERT_EQ(::lchown(entry.path().c_str(), kOtherUser, kOtherUser), 0) << entry.path();
    ASSERT_EQ(::chown(folder_.c_str(), kOtherUser, kOtherUser), 0);
  }
};

// The index of the first line that holds the part, or the number of lines.
std::size_t line_holding(const std::vector<std::string>& lines, const std::string& part) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find(part) == std::string::npos) ++i;
  return i;
}

TEST_F(LogMacroFailures, ALogOrAMacroThatCannotBeWrittenNamesTheFileAndTheReason) {
  bool immutable_skipped = false;
  for (const Opening& o : kOpenings) {
    for (const Failure& f : kFailures) {
      SCOPED_TRACE(std::string(o.opening) + " into " + f.failure);
      if (!make_places() && std::string(f.name) == "locked") {
        immutable_skipped = true;
        continue;
      }
      // Descriptor 7 is closed for the run, whatever the test was given.
      const bool keyboard = o.box[0] == '\0';
      const bool asked_again = f.at_open && f.translated;
      // The keyboard's command again; after a name that is not translated,
      // the status of the failed command is reset first.
      const std::string command = std::string(o.opening).substr(9) + "\n";
      const std::string between = !keyboard || asked_again ? "" : f.translated ? command : "YES\n" + command;
      const Outcome r = run(std::string(o.options) + " 7>&-", o.script(f.name, between));
      const std::string text = text_of(r);
      EXPECT_EQ(r.exit_code, 0) << text;
      EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text;
      const std::string warning =
          "WARNING: The " + std::string(o.what) + " \"" + f.name + "\" cannot be written: " + f.reason;
      EXPECT_EQ(count_containing(r.lines, "cannot be written"), 1) << text;
      const std::size_t at = line_holding(r.lines, warning);
      ASSERT_LT(at, r.lines.size()) << warning << "\n" << text;
      EXPECT_EQ(r.lines[at], warning);
      // What follows a failed open: the system's lines of a name that is
      // not translated; the keyboard asks again, the graphical menu's box
      // gives the file and the reason.
      std::string reason_line = f.reason;
      reason_line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason_line[0])));
      std::vector<std::string> after;
      if (f.at_open && !f.translated) after = {"WARNING: Problem translating:", f.name};
      if (keyboard && asked_again) after.push_back(kRetype);
      if (!keyboard && f.at_open) after.insert(after.end(), {o.box, f.name, reason_line});
      for (std::size_t k = 0; k < after.size(); ++k) {
        ASSERT_LT(at + 1 + k, r.lines.size()) << text;
        EXPECT_EQ(r.lines[at + 1 + k], after[k]) << text;
      }
      EXPECT_EQ(count_containing(r.lines, kRetype), keyboard && asked_again ? 1 : 0) << text;
      // The same kind of file goes on to the next name.
      const std::string again = read_file(folder_ / "again");
      EXPECT_FALSE(again.empty()) << text;
      if (std::string(o.what) == "macro file") EXPECT_TRUE(again.ends_with(" MACRO FILE\n")) << again;
      // The places are as they were.
      EXPECT_EQ(read_file(folder_ / "kept"), kKept);
      EXPECT_TRUE(fs::is_fifo(folder_ / "unread"));
      EXPECT_EQ(folder_entries(folder_ / "taken"), std::vector<std::string>{});
      EXPECT_FALSE(fs::exists(folder_ / "nofolder"));
      EXPECT_EQ(read_file(folder_ / "locked"), kKept);
    }
  }
  if (immutable_skipped) std::cout << "[  SKIPPED ] no file can be made immutable here\n";
}

}  // namespace
}  // namespace talvo::test::log_macro_failures_run_test
