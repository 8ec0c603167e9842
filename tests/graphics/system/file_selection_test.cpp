// The file selection through the recording window driver, over a folder
// tree the test lays down: listing by type and filter, clicks on rows,
// buttons and scroll bars, typed names and Tab completion, confirmation,
// the recorded macro and the log, and the name read as a line under an
// input macro or without a window.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/widgets/file_selection.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace talvo::test::file_selection_test {
namespace {

namespace fs = std::filesystem;

// Names laid down as empty files (a name ending with "/" is a folder).
void lay_down(const fs::path& root, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (name.back() == '/')
      fs::create_directories(root / name.substr(0, name.size() - 1));
    else
      write_file((root / name).string(), "");
  }
}

class FileSelection : public GsDrawingTest {
 protected:
  void TearDown() override {
    std::error_code ignored;
    if (!locked_.empty()) fs::permissions(locked_, fs::perms::owner_all, ignored);
    GsDrawingTest::TearDown();
  }

  std::string root() const { return tree_.root().string(); }

  // The selection with one prompt and one information line.
  int32_t select(int32_t mode, std::string& name, bool confirm = false) {
    int32_t retstat = -1;
    GS_FILESELECTION(1, 1, {"SELECT A FILE"}, 1, 1, {"information line"}, mode, confirm, retstat, name, status);
    return retstat;
  }

  // The page as the selection draws it when it starts with this name: the
  // selection is run with no event to come, and ends when the window runs
  // dry.
  GS_SELECTION_LAYOUT probe(int32_t mode, const std::string& name) {
    std::string copy = name;
    {
      ConsoleCapture quiet;
      select(mode, copy);
    }
    status = STATUS_GOOD;
    fake_x11().events.clear();
    fake_x11().primitives.clear();
    return gs_store().selection_layout;
  }

  // Command button k (1 CANCEL, 2 ?, 3 HELP, 4 INFO, 5 TYPES, 6 FILTER).
  static FakeEvent button(const GS_SELECTION_LAYOUT& p, int k, int n = 6) {
    const GS_REGION& b = p.buttons;
    return press_at((b.x_min + b.x_max) / 2.0f,
                    b.y_max - (static_cast<float>(k) - 0.5f) * (b.y_max - b.y_min) / static_cast<float>(n));
  }
  // Row k (counted from the first row shown) of a list box.
  static FakeEvent row(const GS_SELECTION_LAYOUT& p, const GS_SELECTION_LIST& list, int k) {
    return press_at(list.text.x_min + 2.0f * p.dx,
                    list.text.y_max - p.dy - (static_cast<float>(k) - 0.5f) * list.row_spacing);
  }
  // Band b (0 bottom or left .. 5 top or right) of a scroll bar.
  static FakeEvent band(const GS_REGION& bar, bool vertical, int b) {
    const float f = (static_cast<float>(b) + 0.5f) / 6.0f;
    return vertical ? press_at((bar.x_min + bar.x_max) / 2.0f, bar.y_min + f * (bar.y_max - bar.y_min))
                    : press_at(bar.x_min + f * (bar.x_max - bar.x_min), (bar.y_min + bar.y_max) / 2.0f);
  }
  // The O.K. button of a warning box in the interface region.
  static FakeEvent warning_ok() { return press_at(0.68f, 0.03f); }

  // The texts drawn inside a region, in drawing order.
  static std::vector<std::string> texts_in(const GS_REGION& r) {
    std::vector<std::string> out;
    for (const FakePrimitive& p : primitives_of("TEXT"))
      if (p.page_x[0] >= r.x_min && p.page_x[0] <= r.x_max && p.page_y[0] >= r.y_min && p.page_y[0] <= r.y_max)
        out.push_back(p.text);
    return out;
  }
  static bool drawn(const std::string& text) {
    const std::vector<std::string> all = texts_written();
    return std::find(all.begin(), all.end(), text) != all.end();
  }

  // Whether the directory line shows the directory: whole, or, where it is
  // too long for its line (a long temporary folder's path), as
  // "DIRECTORY: ..." and the directory's end.
  static bool shows_directory(const std::string& text, const std::string& directory) {
    const std::string cut = "DIRECTORY: ...";
    return text == "DIRECTORY: " + directory ||
           (text.size() > cut.size() + 10 && text.starts_with(cut) && directory.ends_with(text.substr(cut.size())));
  }
  static long directory_lines(const std::string& directory) {
    const std::vector<std::string> all = texts_written();
    return std::count_if(all.begin(), all.end(), [&](const std::string& t) { return shows_directory(t, directory); });
  }
  static bool directory_drawn(const std::string& directory) { return directory_lines(directory) > 0; }

  ScratchFolder tree_{"file_selection"};
  fs::path locked_;
};

TEST_F(FileSelection, UnderAMacroOrWithoutAWindowTheNameIsOneTypedLine) {
  struct Case {
    const char* name;
    bool macro;
    std::string line;
    int32_t retstat;
    std::string chosen;
    std::string recorded;
  };
  const Case cases[] = {
      {"full path from the macro, no test made", true, "/no such folder/run 1.tvo", 0,
       "/no such folder/run 1.tvo", "/no such folder/run 1.tvo\n"},
      {"escape in the macro cancels", true, "\\\\", 1, "", "\\\\\n"},
      {"typed without a window", false, "typed.tvo", 0, "typed.tvo", "typed.tvo\n"},
      {"escape typed without a window", false, "\\\\", 1, "", "\\\\\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    status = STATUS_GOOD;
    std::string recording = tree_.path("recorded.mac");
    IO_OPEN_OUTMACRO(false, false, recording, status);
    ASSERT_EQ(status, STATUS_GOOD);
    if (c.macro) {
      write_file(tree_.path("in.mac"), c.line + "\n");
      std::string macro = tree_.path("in.mac");
      ConsoleCapture quiet;
      IO_OPEN_INMACRO(false, macro, status);
    } else {
      GS_CLOSE_GRAPHICS(status);
      set_input(c.line + "\n");
    }
    fake_x11().calls.clear();
    std::string name = "proposed.tvo";
    std::string out;
    int32_t retstat = -1;
    {
      ConsoleCapture console;
      retstat = select(GS_SELECT_EXISTING_FILE, name);
      out = console.text();
    }
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(retstat, c.retstat);
    if (c.retstat == 0) { EXPECT_EQ(name, c.chosen); }
    EXPECT_NE(out.find("FILE NAME"), std::string::npos) << out;
    EXPECT_EQ(fake_x11().event_calls, 0);
    EXPECT_TRUE(fake_x11().primitives.empty());
    unit_close(RECORD_MACRO_UNIT);
    io_state().RECORDING = false;
    // One line per answer, after the recorded macro's heading: the
    // reader's copy is not recorded beside it.
    EXPECT_TRUE(read_file(recording).ends_with("%!*\\\n" + c.recorded)) << read_file(recording);
    if (unit_is_open(INPUT_MACRO_UNIT)) unit_close(INPUT_MACRO_UNIT);
    io_state().INPUT_MACRO = false;
    if (!c.macro) {
      GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
      set_input("");
    }
  }
  // Nothing is remembered from a name read as a line.
  EXPECT_FALSE(gs_store().file_selection.directory_set[1]);
}

TEST_F(FileSelection, FilesAreListedByTypeAndFilterInNameOrder) {
  lay_down(tree_.root(), {"a.img", "a.IMG", "img", "b.img.gz", "c.tif", ".img", "sub/"});
  struct Case {
    std::string type;
    std::string filter;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"", "", {".img", "a.IMG", "a.img", "b.img.gz", "c.tif", "img"}},
      // The text after the last dot must equal the type, which is neither
      // the first nor the last character.
      {"img", "", {"a.img"}},
      {"", "a*", {"a.IMG", "a.img"}},
      {"", "*img*", {".img", "a.img", "b.img.gz", "img"}},
      {"img", "b*", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " " + c.filter);
    GS_FILE_SELECTION_STATE& kept = gs_store().file_selection;
    kept.file_type = c.type;
    kept.num_types = c.type.empty() ? 0 : 1;
    kept.filter = c.filter;
    const GS_SELECTION_LAYOUT p = probe(GS_SELECT_EXISTING_FILE, root() + "/");
    fake_x11().events = {button(p, 1)};
    std::string name = root() + "/";
    EXPECT_EQ(select(GS_SELECT_EXISTING_FILE, name), GS_SELECTION_CANCELLED);
    EXPECT_EQ(status, STATUS_GOOD);
    if (c.shown.empty()) {
      EXPECT_TRUE(drawn("NO SELECTED FILES"));
    } else {
      EXPECT_EQ(texts_in(p.files.text), c.shown);
    }
    EXPECT_EQ(texts_in(p.directories.text), std::vector<std::string>{"sub"});
  }
}

TEST_F(FileSelection, TypeAndFilterAreAskedAndKeptForLaterSelections) {
  lay_down(tree_.root(), {"a.img", "b.tif", "c.tif"});
  const GS_SELECTION_LAYOUT p = probe(GS_SELECT_OUTPUT_FILE, root() + "/");
  // TYPES, then FILTER, each typed in the text entry box; the second
  // FILTER question is cancelled and keeps the filter in force.
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  const FakeEvent entry_cancel = press_at(gui.x_min + 0.925f * (gui.x_max - gui.x_min), gui.y_max - 0.5f * 0.05f);
  fake_x11().events = {button(p, 5), enter_line("tif"), button(p, 6), enter_line("c*"),
                       button(p, 6), entry_cancel,      button(p, 1)};
  std::string name = root() + "/";
  EXPECT_EQ(select(GS_SELECT_OUTPUT_FILE, name), GS_SELECTION_CANCELLED);
  EXPECT_EQ(status, STATUS_GOOD);
  const GS_FILE_SELECTION_STATE& kept = gs_store().file_selection;
  EXPECT_EQ(kept.file_type, "tif");
  EXPECT_EQ(kept.num_types, 1);
  EXPECT_EQ(kept.filter, "c*");
  EXPECT_EQ(kept.labels[4], ".tif");
  EXPECT_EQ(kept.labels[5], "c*");
  EXPECT_TRUE(drawn(".tif"));
  const std::vector<std::string> shown = texts_in(p.files.text);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "c.tif");
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "a.img"), 1) << "listed only before the type was set";

  // The next selection, of input, lists by the same type and filter.
  fake_x11().primitives.clear();
  fake_x11().events = {button(p, 1)};
  name = root() + "/";
  select(GS_SELECT_EXISTING_FILE, name);
  EXPECT_EQ(texts_in(p.files.text), std::vector<std::string>{"c.tif"});
}

TEST_F(FileSelection, ClickedRowsEnterFoldersAndChooseFiles) {
  const std::string long_name = std::string(120, 'L') + ".tvo";
  lay_down(tree_.root(), {"zz.tvo", "sub/", "sub/my file.tvo", "sub/" + long_name, "sub/deeper/"});
  const GS_SELECTION_LAYOUT top = probe(GS_SELECT_EXISTING_FILE, root() + "/");
  const GS_SELECTION_LAYOUT in_sub = probe(GS_SELECT_EXISTING_FILE, root() + "/sub/");
  EXPECT_TRUE(in_sub.files.h_bar) << "a name longer than 25 characters scrolls sideways";

  std::string log = tree_.path("choice.log");
  std::string recording = tree_.path("choice.mac");
  IO_OPEN_LOGFILE(false, log, status);
  IO_OPEN_OUTMACRO(false, false, recording, status);
  ASSERT_EQ(status, STATUS_GOOD);

  struct Case {
    int file_row;
    std::string chosen;
  };
  // In "sub" the files are the long name and "my file.tvo", in name order.
  for (const Case& c : {Case{1, long_name}, Case{2, "my file.tvo"}}) {
    SCOPED_TRACE(c.chosen);
    fake_x11().events = {row(top, top.directories, 1), row(in_sub, in_sub.files, c.file_row)};
    std::string name = root() + "/";
    EXPECT_EQ(select(GS_SELECT_EXISTING_FILE, name), GS_SELECTION_CHOSEN);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(name, root() + "/sub/" + c.chosen);
  }
  // The clicked row is written again, black on white.
  bool highlighted = false;
  for (const FakePrimitive& t : primitives_of("TEXT"))
    if (t.text == "my file.tvo" && t.attributes.text_colour == 101) highlighted = true;
  EXPECT_TRUE(highlighted);

  // Input remembers the folder it ended in: a relative name starts there.
  const GS_FILE_SELECTION_STATE& kept = gs_store().file_selection;
  EXPECT_TRUE(kept.directory_set[1]);
  EXPECT_FALSE(kept.directory_set[2]);
  fake_x11().events = {button(in_sub, 1)};
  std::string name = "proposed";
  EXPECT_EQ(select(GS_SELECT_EXISTING_FILE, name), GS_SELECTION_CANCELLED);
  EXPECT_EQ(name, "proposed");
  EXPECT_TRUE(directory_drawn(root() + "/sub/"));

  unit_close(RECORD_MACRO_UNIT);
  unit_close(LOG_UNIT);
  io_state().RECORDING = false;
  io_state().LOG_OPEN = false;
  EXPECT_TRUE(read_file(recording).ends_with("%!*\\\n" + root() + "/sub/" + long_name + "\n" + root() +
                                             "/sub/my file.tvo\n\\\\\n"))
      << read_file(recording);
  const std::string logged = read_file(log);
  EXPECT_NE(logged.find("GUI: FILE SELECTION\nFILE = " + root() + "/sub/my file.tvo\n"), std::string::npos)
      << logged;
  EXPECT_NE(logged.find("GUI: FILE SELECTION\n<CANCEL>\n"), std::string::npos) << logged;
}

TEST_F(FileSelection, TypedNamesAreJudgedByTheMode) {
  lay_down(tree_.root(), {"exists.dat", "sub/", "sub/inner.dat"});
  const GS_SELECTION_LAYOUT p = probe(GS_SELECT_EXISTING_FILE, root() + "/");
  struct Case {
    int32_t mode;
    std::string typed;
    std::string chosen;   // empty: refused, then cancelled
    std::string warning;  // the warning box shown, if any
  };
  const std::string exists = root() + "/exists.dat";
  const Case cases[] = {
      {1, "exists.dat", exists, ""},
      {1, "sub/inner.dat", root() + "/sub/inner.dat", ""},
      {1, "missing.dat", "", " !!! FILE DOES NOT EXIST, OR WRONG PATH !!!"},
      {1, "..x", "", " BAD FILE PATH SYNTAX "},
      {0, "exists.dat", exists, ""},
      {3, "exists.dat", exists, ""},
      {3, "new.dat", root() + "/new.dat", ""},
      {4, "new.dat", root() + "/new.dat", ""},
      {4, "exists.dat", "", " !!! FILE MUST NOT ALREADY EXIST !!!"},
      {7, "exists.dat", "", " !!! FILE MUST NOT ALREADY EXIST !!!"},
      {-2, "missing.dat", "", " !!! FILE DOES NOT EXIST, OR WRONG PATH !!!"},
      {1, root() + "/exists.dat", exists, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.typed);
    status = STATUS_GOOD;
    fake_x11().primitives.clear();
    fake_x11().events = {enter_line(c.typed)};
    if (c.chosen.empty()) fake_x11().events.insert(fake_x11().events.end(), {warning_ok(), button(p, 1)});
    std::string name = root() + "/";
    const int32_t retstat = select(c.mode, name);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(retstat, c.chosen.empty() ? GS_SELECTION_CANCELLED : GS_SELECTION_CHOSEN);
    if (!c.chosen.empty()) { EXPECT_EQ(name, c.chosen); }
    if (!c.warning.empty()) { EXPECT_TRUE(drawn(c.warning)); }
  }

  // A typed folder becomes the current one; in mode 4 the existing file
  // that cannot be typed can still be clicked.
  const GS_SELECTION_LAYOUT in_sub = probe(GS_SELECT_NEW_FILE, root() + "/sub/");
  fake_x11().events = {enter_line("sub"), row(in_sub, in_sub.files, 1)};
  std::string name = root() + "/";
  EXPECT_EQ(select(GS_SELECT_NEW_FILE, name), GS_SELECTION_CHOSEN);
  EXPECT_EQ(name, root() + "/sub/inner.dat");
  EXPECT_TRUE(directory_drawn(root() + "/sub"));
}

TEST_F(FileSelection, TabCompletesTypedNames) {
  lay_down(tree_.root(), {"alpha1.dat", "alpha2.dat", "beta.dat", "gamma_dir/", "alps/"});
  GS_FILE_SELECTION_STATE& kept = gs_store().file_selection;
  kept.directories[1] = root() + "/";
  kept.directory_set[1] = true;
  const GS_SELECTION_LAYOUT p = probe(GS_SELECT_EXISTING_FILE, "");
  struct Case {
    std::string typed;
    std::string completed;  // the text in the entry line afterwards
    std::string directory;  // the folder shown afterwards
  };
  const Case cases[] = {
      {"alph", "alpha", root() + "/"},  // the common beginning of two files
      {"al", "alp", root() + "/"},      // the folder "alps" takes part
      {"b", "beta.dat", root() + "/"},  // one file
      {"x", "x", root() + "/"},         // nothing matches
      {"g", "", root() + "/gamma_dir/"},  // one folder is entered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fake_x11().primitives.clear();
    fake_x11().events = {tab_key(), button(p, 1)};
    std::string name = c.typed;
    EXPECT_EQ(select(GS_SELECT_EXISTING_FILE, name), GS_SELECTION_CANCELLED);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(fake_x11().last_start_text, c.completed);
    EXPECT_TRUE(directory_drawn(c.directory));
    kept.directories[1] = root() + "/";
  }

  // A second Tab with the text unchanged lists only the matching files.
  fake_x11().primitives.clear();
  fake_x11().events = {tab_key(), tab_key(), button(p, 1)};
  std::string name = "alph";
  select(GS_SELECT_EXISTING_FILE, name);
  const std::vector<std::string> shown = texts_in(p.files.text);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(shown.end() - 2, shown.end()),
            (std::vector<std::string>{"alpha1.dat", "alpha2.dat"}));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "beta.dat"), 1) << "only in the first drawing";
}

TEST_F(FileSelection, ScrollBarsMoveTheRowsShown) {
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) names.push_back("f" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  names.push_back("w" + std::string(44, 'x') + "END");  // 48 characters, the last in name order
  lay_down(tree_.root(), names);
  const GS_SELECTION_LAYOUT p = probe(GS_SELECT_EXISTING_FILE, root() + "/");
  const GS_SELECTION_LIST& list = p.files;
  ASSERT_TRUE(list.v_bar);
  ASSERT_TRUE(list.h_bar);
  const int n = static_cast<int>(names.size());
  const int r = list.rows;
  ASSERT_GT(r, 3);
  ASSERT_LT(r, n);

  // The first row shown after a series of bands of the vertical bar.
  struct Case {
    std::vector<int> bands;
    int first;
  };
  const Case cases[] = {
      {{0}, n - r + 1}, {{1}, r - 1},        {{2}, 2},          {{3}, 1},
      {{0, 3}, n - r},  {{0, 2}, n - r + 1}, {{0, 4}, n - 2 * r + 3}, {{0, 5}, 1},
  };
  const float top = list.text.y_max - p.dy;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bands));
    gs_store().file_selection.input_first_row = 1;
    fake_x11().primitives.clear();
    fake_x11().events.clear();
    for (int b : c.bands) fake_x11().events.push_back(band(list.v_bar_region, true, b));
    fake_x11().events.push_back(button(p, 1));
    std::string name = root() + "/";
    select(GS_SELECT_EXISTING_FILE, name);
    EXPECT_EQ(status, STATUS_GOOD);
    // The last text written at the top row is the first row shown.
    std::string first;
    for (const FakePrimitive& t : primitives_of("TEXT"))
      if (std::abs(t.page_y[0] - top) < 1e-5f && t.page_x[0] > list.text.x_min && t.page_x[0] < list.text.x_max)
        first = t.text;
    EXPECT_EQ(first, names[static_cast<std::size_t>(c.first - 1)]);
  }

  gs_store().file_selection.input_first_row = 1;
  // The horizontal bar: to the end of the longest name.
  fake_x11().primitives.clear();
  fake_x11().events = {band(list.v_bar_region, true, 0), band(list.h_bar_region, false, 5), button(p, 1)};
  std::string name = root() + "/";
  select(GS_SELECT_EXISTING_FILE, name);
  const std::vector<std::string> shown = texts_in(list.text);
  // From character 48 - 10 = 38 on, the last 11; names shorter than that leave their
  // rows empty.
  EXPECT_EQ(shown.back(), std::string(8, 'x') + "END");
  EXPECT_EQ(std::count(shown.begin(), shown.end(), names[static_cast<std::size_t>(n - 2)]), 1);
}

TEST_F(FileSelection, ASeriesIsChosenFromWhereTheFirstChoiceLeftTheList) {
  // The first and the last file of a series: the second input selection
  // starts in the folder and at the first row shown where the first ended,
  // while an output selection keeps its own place.
  std::vector<std::string> names;
  for (int i = 1; i <= 50; ++i) names.push_back("scan_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".tvo");
  lay_down(tree_.root(), names);
  const GS_SELECTION_LAYOUT p = probe(GS_SELECT_EXISTING_FILE, root() + "/");
  const int n = static_cast<int>(names.size());
  const int r = p.files.rows;
  ASSERT_LT(r, n);
  fake_x11().events = {band(p.files.v_bar_region, true, 0), row(p, p.files, 1)};
  std::string first = root() + "/";
  EXPECT_EQ(select(GS_SELECT_EXISTING_FILE, first), GS_SELECTION_CHOSEN);
  EXPECT_EQ(first, root() + "/" + names[static_cast<std::size_t>(n - r)]);
  fake_x11().events = {row(p, p.files, r)};
  std::string last = "scan_01.tvo";
  EXPECT_EQ(select(GS_SELECT_EXISTING_FILE, last), GS_SELECTION_CHOSEN);
  EXPECT_EQ(last, root() + "/" + names.back());
  fake_x11().events = {row(p, p.files, 1)};
  std::string output = root() + "/";
  EXPECT_EQ(select(GS_SELECT_OUTPUT_FILE, output), GS_SELECTION_CHOSEN);
  EXPECT_EQ(output, root() + "/" + names.front());
}

TEST_F(FileSelection, HelpButtonsShowTheirTextsAndTheSelectionGoesOn) {
  struct Case {
    int32_t mode;
    int buttons;
    bool types_listed;
  };
  for (const Case& c : {Case{GS_SELECT_EXISTING_FILE, 6, true}, Case{GS_SELECT_DIRECTORY, 4, false}}) {
    SCOPED_TRACE(c.mode);
    const GS_SELECTION_LAYOUT p = probe(c.mode, root() + "/");
    // "?", then "HELP" with the caller's information, each closed with
    // O.K., then CANCEL.
    fake_x11().events = {button(p, 2, c.buttons), ok(), button(p, 3, c.buttons), ok(), button(p, 1, c.buttons)};
    std::string name = root() + "/";
    EXPECT_EQ(select(c.mode, name), GS_SELECTION_CANCELLED);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(drawn("CANCEL: Exit without returning file name"));
    EXPECT_TRUE(drawn("INFO: Information concerning use of the file selection utility"));
    EXPECT_EQ(drawn("TYPES: Specify types of file to input (by file extensions)"), c.types_listed);
    EXPECT_TRUE(drawn("information line"));
  }
}

TEST_F(FileSelection, ConfirmationNoGoesOnAndYesChooses) {
  lay_down(tree_.root(), {"one.tvo"});
  const GS_SELECTION_LAYOUT p = probe(GS_SELECT_OUTPUT_FILE, root() + "/");
  fake_x11().events = {row(p, p.files, 1), yes_no_button(4), row(p, p.files, 1), yes_no_button(3)};
  std::string name = root() + "/";
  EXPECT_EQ(select(GS_SELECT_OUTPUT_FILE, name, true), GS_SELECTION_CHOSEN);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(name, root() + "/one.tvo");
  const std::vector<std::string> all = texts_written();
  EXPECT_EQ(std::count(all.begin(), all.end(), "File Selection O.K. ? :   one.tvo"), 2);
  // The page was drawn again after the "NO".
  EXPECT_EQ(directory_lines(root() + "/"), 2);
}

TEST_F(FileSelection, EmptyFoldersUpToTheRootAndDirectoryChoices) {
  fs::create_directories(tree_.root() / "empty");
  const GS_SELECTION_LAYOUT p = probe(GS_SELECT_EXISTING_FILE, root() + "/empty/");
  EXPECT_FALSE(p.files.v_bar || p.files.h_bar || p.directories.v_bar || p.directories.h_bar);

  // Clicks on the empty boxes do nothing; "UP DIR" climbs to the parent.
  const auto centre = [](const GS_REGION& r) {
    return press_at((r.x_min + r.x_max) / 2.0f, (r.y_min + r.y_max) / 2.0f);
  };
  fake_x11().events = {centre(p.file_list), centre(p.directory_list), centre(p.up_dir), button(p, 1)};
  std::string name = root() + "/empty/";
  EXPECT_EQ(select(GS_SELECT_EXISTING_FILE, name), GS_SELECTION_CANCELLED);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(drawn("NO SELECTED FILES"));
  EXPECT_TRUE(drawn("NO SUB-DIRECTORIES"));
  EXPECT_TRUE(directory_drawn(root() + "/"));
  EXPECT_EQ(gs_store().file_selection.directories[1], root() + "/");

  // At the root "UP DIR" gives a warning box.
  fake_x11().primitives.clear();
  fake_x11().events = {centre(p.up_dir), warning_ok(), button(p, 1)};
  name = "/";
  EXPECT_EQ(select(GS_SELECT_EXISTING_FILE, name), GS_SELECTION_CANCELLED);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(drawn("WARNING: You can't go above the \"root\" directory"));

  // A directory choice has no file list: its area is the finish button,
  // which returns the current directory, remembered for the next choice.
  fs::create_directories(tree_.root() / "pick");
  fake_x11().primitives.clear();
  fake_x11().events = {centre(p.file_list)};
  name = root() + "/pick/";
  EXPECT_EQ(select(GS_SELECT_DIRECTORY, name), GS_SELECTION_CHOSEN);
  EXPECT_EQ(name, root() + "/pick/");
  EXPECT_TRUE(drawn("CLICK HERE TO FINISH"));
  EXPECT_FALSE(drawn("NO SELECTED FILES"));
  EXPECT_EQ(gs_store().file_selection.directories[0], root() + "/pick/");
  fake_x11().events = {button(p, 1, 4)};
  name = "/elsewhere/";
  EXPECT_EQ(select(GS_SELECT_DIRECTORY, name), GS_SELECTION_CANCELLED);
  EXPECT_TRUE(directory_drawn(root() + "/pick/"));
  EXPECT_EQ(gs_store().file_selection.directories[0], "/elsewhere/");
}

// The directory line with a short and with a long directory, as a font
// measures it: the text is as tall as the labels' lines beside the command
// buttons and fits the line; a long directory shows its end after
// "DIRECTORY: ...". The short one is the root, short whatever the test
// folder's path.
TEST_F(FileSelection, DirectoryLineKeepsTheLabelsSizeAndShowsTheEndOfALongDirectory) {
  fake_x11().text_width_per_height = 0.5f;
  const std::string deep =
      "experiment_of_the_december_beamtime/sample_series_of_the_temperature_scan/run_0042_with_the_detector_images/";
  lay_down(tree_.root(), {deep});
  struct Case {
    std::string what, directory;
  };
  for (const Case& c : {Case{"short", "/"}, Case{"long", root() + "/" + deep}}) {
    SCOPED_TRACE(c.what);
    fake_x11().primitives.clear();
    std::string name = c.directory;
    {
      ConsoleCapture quiet;
      select(GS_SELECT_EXISTING_FILE, name);
    }
    status = STATUS_GOOD;
    const GS_SELECTION_LAYOUT& p = gs_store().selection_layout;
    const FakePrimitive* line = nullptr;
    float labels = 0.0f;
    const std::vector<FakePrimitive> texts = primitives_of("TEXT");
    for (const FakePrimitive& t : texts) {
      if (t.text.starts_with("DIRECTORY: ")) line = &t;
      if (t.page_x[0] > p.labels.x_min && t.page_x[0] < p.labels.x_max && t.page_y[0] > p.labels.y_min &&
          t.page_y[0] < p.labels.y_max)
        labels = std::max(labels, t.attributes.text_height);
    }
    ASSERT_NE(line, nullptr);
    ASSERT_GT(labels, 0.0f);
    EXPECT_GE(line->attributes.text_height, labels);
    EXPECT_LE(drawn_width(*line), p.directory.x_max - p.directory.x_min);
    if (c.what == "short") {
      EXPECT_EQ(line->text, "DIRECTORY: " + c.directory);
    } else {
      EXPECT_TRUE(line->text.starts_with("DIRECTORY: ...")) << line->text;
      EXPECT_TRUE(line->text.ends_with("/run_0042_with_the_detector_images/")) << line->text;
    }
  }
}

TEST_F(FileSelection, FailuresEndTheSelectionWithoutAChoice) {
  // Argument checks.
  std::string name = root() + "/";
  int32_t retstat = -1;
  GS_FILESELECTION(0, 0, {}, 1, 0, {}, 1, false, retstat, name, status);
  EXPECT_EQ(status, 140001);
  status = STATUS_GOOD;
  GS_FILESELECTION(1, 1, {"A"}, 1, 2, {"B"}, 1, false, retstat, name, status);
  EXPECT_EQ(status, 140005);

  // A window that can no longer be read ends the loop with the bad status;
  // nothing is recorded, logged or remembered.
  std::string recording = tree_.path("failed.mac");
  status = STATUS_GOOD;
  IO_OPEN_OUTMACRO(false, false, recording, status);
  std::string out;
  {
    ConsoleCapture console;
    retstat = select(GS_SELECT_EXISTING_FILE, name);
    out = console.text();
  }
  EXPECT_EQ(status, 139999);
  EXPECT_EQ(retstat, GS_SELECTION_FAILED);
  EXPECT_NE(out.find("WARNING: Problem in file selection widget, bad internal error status"), std::string::npos);
  unit_close(RECORD_MACRO_UNIT);
  io_state().RECORDING = false;
  EXPECT_TRUE(read_file(recording).ends_with("This is a comment line\n%!*\\\n")) << read_file(recording);
  EXPECT_FALSE(gs_store().file_selection.directory_set[1]);

  // A folder that cannot be listed at the start.
  status = STATUS_GOOD;
  fake_x11().events = {warning_ok()};
  name = root() + "/gone/x.dat";
  EXPECT_EQ(select(GS_SELECT_EXISTING_FILE, name), GS_SELECTION_FAILED);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(name, root() + "/gone/x.dat");
  EXPECT_TRUE(drawn("Problem opening directory "));
}

TEST_F(FileSelection, FoldersWithoutReadPermissionCannotBeListed) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  // At the start, and when the folder is clicked.
  std::string name;
  std::string out;
  int32_t retstat = -1;
  lay_down(tree_.root(), {"locked/", "locked/x.dat"});
  locked_ = tree_.root() / "locked";
  const GS_SELECTION_LAYOUT p = probe(GS_SELECT_EXISTING_FILE, root() + "/");
  fs::permissions(locked_, fs::perms::none);
  struct Case {
    std::string start;
    std::vector<FakeEvent> events;
    std::string message;
  };
  const Case cases[] = {
      {root() + "/locked/x.dat", {warning_ok()}, "Problem opening directory "},
      {root() + "/", {row(p, p.directories, 1)}, "WARNING: Problem obtaining list of directories"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    status = STATUS_GOOD;
    fake_x11().primitives.clear();
    fake_x11().events.assign(c.events.begin(), c.events.end());
    name = c.start;
    {
      ConsoleCapture console;
      retstat = select(GS_SELECT_EXISTING_FILE, name);
      out = console.text();
    }
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(retstat, GS_SELECTION_FAILED);
    EXPECT_EQ(name, c.start);
    EXPECT_TRUE(drawn(c.message) || out.find(c.message) != std::string::npos)
        << out << ::testing::PrintToString(texts_written());
  }
}

TEST_F(FileSelection, CallersMenuLayoutAndTransformationComeBack) {
  lay_down(tree_.root(), {"one.tvo"});
  const GS_SELECTION_LAYOUT p = probe(GS_SELECT_EXISTING_FILE, root() + "/");
  GS_SET_MENULAYOUT(0, 2, 30, 9, status);
  GS_MENU(1, 0, {" "}, 4, 4, {"A", "B", "C", "D"}, GS_REGION{0.1f, 0.1f, 0.5f, 0.3f}, status);
  GS_SET_DDDR(1.0f, 2.0f, 3.0f, 4.0f, status);
  PG_DATAWINDOW(1.0f, 2.0f, 3.0f, 4.0f, status);
  fake_x11().events = {resize_to(500, 707), row(p, p.files, 1)};
  std::string name = root() + "/";
  EXPECT_EQ(select(GS_SELECT_EXISTING_FILE, name), GS_SELECTION_CHOSEN);
  EXPECT_EQ(gs_store().menu_boxes.count, 4);
  EXPECT_EQ(gs_store().menu_layout, (std::array<int32_t, 4>{0, 2, 30, 9}));
  float d[4];
  GS_INQ_DDDR(d[0], d[1], d[2], d[3], status);
  EXPECT_FLOAT_EQ(d[2], 3.0f);
  PG_INQ_DATAWINDOW(d[0], d[1], d[2], d[3], status);
  EXPECT_FLOAT_EQ(d[3], 4.0f);
}

// A list of names as the directory services fill it, all flagged, in the
// order given.
IO_NAME_LIST list_of(const std::vector<std::string>& names) {
  IO_NAME_LIST list(std::max<int32_t>(2, static_cast<int32_t>(names.size())), 4096);
  int32_t next = 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list.start[i] = next;
    list.buffer.replace(static_cast<std::size_t>(next - 1), names[i].size(), names[i]);
    next += static_cast<int32_t>(names[i].size());
    list.flags[i] = true;
    list.order[i] = static_cast<int32_t>(i + 1);
  }
  list.start[names.size()] = next;
  list.num = static_cast<int32_t>(names.size());
  list.num_selected = list.num;
  return list;
}

TEST_F(FileSelection, ListBoxesFitTheTextToTheBoxAndTheLongestName) {
  PG_UNITYTRANSFORM(true, status);
  const GS_REGION box{0.1f, 0.1f, 0.3f, 0.5f};
  const float width = 0.2f;
  struct Case {
    const char* name;
    std::vector<std::string> names;
    bool h_bar;
    bool v_bar;
    float text_height;  // 0: not checked
  };
  std::vector<std::string> many(40, "n");
  const Case cases[] = {
      {"25 characters", {std::string(25, 'a')}, false, false, 1.7f * width / 25.0f},
      {"26 characters", {std::string(26, 'a')}, true, false, 1.7f * width / 25.0f},
      {"short names count as 20", {"ab", "c"}, false, false, 1.7f * width / 20.0f},
      {"more names than rows", many, false, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GS_SELECTION_LIST layout{};
    GS_DRAW_SLIST(box, 25, 20, 0.001f, 0.001f, list_of(c.names), 1, 1, "NO SELECTED FILES", layout, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(layout.h_bar, c.h_bar);
    EXPECT_EQ(layout.v_bar, c.v_bar);
    if (c.text_height > 0.0f) {
      EXPECT_NEAR(layout.text_height, c.text_height, 1e-6f);
      EXPECT_NEAR(layout.row_spacing, 1.1f * layout.text_height, 1e-6f);
    }
    if (c.v_bar) {
      // A narrower text region, so smaller text, more widely spaced.
      EXPECT_NEAR(layout.text.x_max, layout.v_bar_region.x_min - 0.001f, 1e-6f);
      EXPECT_LT(layout.text_height, 1.7f * width / 20.0f);
      EXPECT_NEAR(layout.row_spacing, 1.2f * layout.text_height, 1e-6f);
      EXPECT_EQ(layout.rows, static_cast<int32_t>((layout.text.y_max - layout.text.y_min) / layout.row_spacing));
    }
  }

  // An offset beyond a name's length leaves its row empty.
  fake_x11().primitives.clear();
  GS_SELECTION_LIST layout{};
  GS_DRAW_SLIST(box, 25, 20, 0.001f, 0.001f, list_of({"short", std::string(30, 'z')}), 1, 10, "", layout, status);
  EXPECT_EQ(texts_written(), std::vector<std::string>{std::string(21, 'z')});

  // An empty list is a box with the empty text; bad arguments are refused.
  fake_x11().primitives.clear();
  GS_DRAW_SLIST(box, 25, 20, 0.001f, 0.001f, list_of({}), 1, 1, "NO SUB-DIRECTORIES", layout, status);
  EXPECT_EQ(texts_written(), std::vector<std::string>{"NO SUB-DIRECTORIES"});
  EXPECT_FALSE(layout.v_bar || layout.h_bar);
  IO_NAME_LIST bad = list_of({"a"});
  bad.num_selected = 3;
  GS_DRAW_SLIST(box, 25, 20, 0.001f, 0.001f, bad, 1, 1, "", layout, status);
  EXPECT_EQ(status, 140005);
  status = STATUS_GOOD;
  ConsoleCapture quiet;
  GS_DRAW_SLIST(GS_REGION{0.3f, 0.1f, 0.1f, 0.5f}, 25, 20, 0.001f, 0.001f, list_of({"a"}), 1, 1, "", layout, status);
  EXPECT_EQ(status, 140013);
}

TEST_F(FileSelection, CommonBeginningOfTheFlaggedNames) {
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> directories;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {{"alpha1", "alpha2"}, {"alps"}, "a", "alp"},
      {{"same"}, {}, "s", "same"},
      {{"abc", "xyz"}, {}, "q", ""},
      {{}, {"dir_one", "dir_two"}, "d", "dir_"},
      {{}, {}, "kept", "kept"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    GS_SUBFILE(list_of(c.files), list_of(c.directories), text, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(text, c.expected) << c.text;
  }
  IO_NAME_LIST small(1, 16);
  std::string text = "x";
  GS_SUBFILE(small, list_of({}), text, status);
  EXPECT_EQ(status, 140005);
}

TEST_F(FileSelection, HelpTextOpensWithItsTitleAndIsShownInTheFixedFont) {
  const std::vector<std::string>& lines = gs_file_selection_help_text();
  EXPECT_EQ(lines.size(), 116u);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(41, '-'));
  EXPECT_EQ(lines[1], "INTERACTIVE FILE SELECTION GRAPHICS MENU");
  EXPECT_EQ(lines[2], std::string(41, '-'));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "NOTE: Both the \"TYPES\" and the \"FILTER\" are case-sensitive."),
            lines.end());
  for (const std::string& l : lines) EXPECT_LE(l.size(), 60u) << l;

  PG_TEXTFONT(1, status);
  fake_x11().events = {ok()};
  GS_FILESELECTION_HELP(true, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(drawn("INTERACTIVE FILE SELECTION GRAPHICS MENU"));
  int32_t font = 0;
  PG_INQ_TEXTFONT(font, status);
  EXPECT_EQ(font, 1);
  // Nothing at all with a bad status.
  status = 140001;
  GS_FILESELECTION_HELP(true, status);
  EXPECT_EQ(status, 140001);
}

}  // namespace
}  // namespace talvo::test::file_selection_test
