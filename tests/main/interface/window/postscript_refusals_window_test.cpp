// PostScript printed from a window session into a name that cannot take
// it: a named pipe that no program is reading is refused at once, where the
// open would wait for a reader for ever, and an ordinary user's run (the
// super-user's test makes it as another user) does not replace a file of
// the user's made read-only. The file stays as it was, and the next print
// goes to a file of its own. A file that cannot be opened is named with the
// reason, and the open's own lines with the system's error number follow,
// from the keyboard and from the image processing interface.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "output_commands.h"
#include "program_run.h"
#include "series_script.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/temporary_swapper.h"
#include "top_menu_script.h"

namespace talvo::test::postscript_refusals_window_test {
namespace {

// The leak checker of a sanitized build is told of the font library's caches.
const std::string kLeaks = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;
const std::string kKept = "the user's own file, made read-only\n";

std::string print(const std::string& name) { return "PLOT DATA\nPRINT GRAPHICS\n" + name + "\nEND GRAPHICS FILE\n"; }

// The print into the name is refused once, with the file and the reason,
// and the next one goes to its own file; the run ends by itself.
void expect_refused_once(const Outcome& r, const fs::path& folder, const std::string& name, const std::string& reason) {
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "WARNING: The PostScript file \"" + name + "\" cannot be written: " + reason), 1)
      << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "cannot be written"), 1) << text_of(r);
  EXPECT_TRUE(read_file(folder / "good.ps").ends_with("showpage\n% End of PostScript file\n"));
  for (const std::string& entry : folder_entries(folder)) EXPECT_EQ(entry.find(".tmp"), std::string::npos) << entry;
}

TEST_F(ProgramRun, PostScriptIntoAPipeNoProgramReadsIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((folder_ / "unread.ps").c_str(), 0600), 0);
  // A run that waits on the pipe fails the test instead of holding it up.
  time_limit_seconds_ = 60;
  const Outcome r = run("-key -dim8x8 -com", peak_image(8, 8) + print("unread.ps") + print("good.ps") + "EXIT\nyes\n",
                        true, kLeaks);
  expect_refused_once(r, folder_, "unread.ps", "no program is reading it");
  EXPECT_TRUE(fs::is_fifo(folder_ / "unread.ps"));
}

TEST_F(ProgramRun, PostScriptDoesNotReplaceAReadOnlyFileOfAnOrdinaryUser) {
  write_file((folder_ / "kept.ps").string(), kKept);
  ASSERT_EQ(::chmod((folder_ / "kept.ps").c_str(), 0444), 0);
  std::string environment = kLeaks;
  if (::geteuid() == 0) {
    // The run is another user's, in a folder of that user's, with a copy of
    // the display's key of its own, and of the leak checker's list where
    // that user can read it.
    run_as_user_ = static_cast<int>(kOtherUser);
    environment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" + short_copy(TALVO_X11_LEAKS).string();
    const char* key = std::getenv("XAUTHORITY");
    if (key != nullptr && key[0] != '\0') {
      fs::copy_file(key, folder_ / "display.key");
      environment += " XAUTHORITY='" + (folder_ / "display.key").string() + "'";
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
      ASSERT_EQ(::lchown(entry.path().c_str(), kOtherUser, kOtherUser), 0) << entry.path();
    ASSERT_EQ(::chown(folder_.c_str(), kOtherUser, kOtherUser), 0);
  }
  time_limit_seconds_ = 60;
  const Outcome r = run("-key -dim8x8 -com", peak_image(8, 8) + print("kept.ps") + print("good.ps") + "EXIT\nyes\n",
                        true, environment);
  expect_refused_once(r, folder_, "kept.ps", "the file \"kept.ps\" is read-only");
  EXPECT_EQ(read_file(folder_ / "kept.ps"), kKept);
  struct stat st {};
  ASSERT_EQ(::stat((folder_ / "kept.ps").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// The lines of a print into the name that cannot be opened: the question
// answered, the file and the reason, then the open's own block with the
// system's error number.
std::vector<std::string> refused_print(const std::string& name, const std::string& reason, int error) {
  std::string number = std::to_string(error);
  number.insert(0, 8 - number.size(), ' ');
  return {"Enter name of PostScript output file or <RETURN>:" + name,
          "WARNING: The PostScript file \"" + name + "\" cannot be written: " + reason,
          " ",
          "ERROR: Failed to open ASCII text file. May be you do not",
          "       have write permission.",
          " ",
          "       IOSTAT = " + number,
          "       (This value is system dependent; see system documentation.)",
          " "};
}

TEST_F(ProgramRun, APrintThatCannotBeOpenedNamesTheFileThenGivesTheOpensLines) {
  fs::create_directories(folder_ / "taken");
  ASSERT_EQ(run("-nogr -dim8x8", peak_image(8, 8) + "OUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nyes\n").exit_code,
            0);
  struct Place {
    const char* name;
    const char* reason;
    int error;
  };
  const Place places[] = {{"nofolder/a.ps", "the folder \"nofolder\" does not exist", ENOENT},
                          {"taken", "it is a folder", EISDIR}};
  std::string keyboard = "INPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\n";
  std::string graphical = "IMAGE PROCESSING (GENERAL)\nINPUT\nimage.tvo\nDISPLAY\n";
  for (const Place& place : places) {
    keyboard += print(place.name);
    graphical += std::string("PRINT\n") + place.name + "\n";
  }
  time_limit_seconds_ = 60;
  const Outcome by_keyboard = run("-key -dim8x8 -com", keyboard + print("good.ps") + "EXIT\nyes\n", true, kLeaks);
  const Outcome by_menu = run("-com -dim8x8", graphical + "PRINT\ngood.ps\nEXIT\nEXIT TALVO\nYES\n", true, kLeaks);
  for (const Outcome* r : {&by_keyboard, &by_menu}) {
    EXPECT_EQ(r->exit_code, 0) << text_of(*r);
    EXPECT_EQ(tail(r->lines, kTrailerEnd.size()), kTrailerEnd) << text_of(*r);
    for (const Place& place : places) {
      std::vector<std::string> lines = refused_print(place.name, place.reason, place.error);
      // The interface's box sends the user to the console.
      if (r == &by_menu) lines.emplace_back("PROBLEM WRITING FILE: (SEE TERMINAL WINDOW)");
      EXPECT_EQ(occurrences(r->lines, lines), 1u) << place.name << "\n" << text_of(*r);
    }
  }
  EXPECT_TRUE(read_file(folder_ / "good.ps").ends_with("showpage\n% End of PostScript file\n"));
  EXPECT_FALSE(fs::exists(folder_ / "nofolder"));
  EXPECT_EQ(folder_entries(folder_ / "taken"), std::vector<std::string>{});
}

}  // namespace
}  // namespace talvo::test::postscript_refusals_window_test
