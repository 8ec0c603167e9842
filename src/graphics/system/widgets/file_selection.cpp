/*
 * Lets the user pick a file or directory in the graphics window, or type a name as a line when an
 * input macro runs or no window is open. The entry point sets up unit coordinates, runs one
 * selection object and then restores the caller's settings. Each pass of the selection waits for
 * one event, whose handler sets an ending or asks for rereading or redrawing; the pass then reads
 * directories, files and draws, in that order. A typed name is judged against the file list, which
 * must therefore belong to the current directory. Directories, file type and filter stay in the
 * shared store for later selections.
 */
#include "graphics/system/widgets/file_selection.h"

#include <algorithm>
#include <array>

#include "dialogue/files/directory_listing.h"
#include "dialogue/files/files.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/widgets/buttons.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/widgets/text_entry.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"

using namespace talvo;

namespace {

constexpr const char* FILE_SELECTION_POSITION = "Subroutine GS_FILESELECTION ";

// Capacities of the two lists.
constexpr int32_t MAX_FILES = 80000;
// The names share one store, so a full list of 80000 files leaves about 131 characters a name;
// either limit can be reached first.
constexpr std::size_t FILE_STORE = 10485760;
constexpr int32_t MAX_TYPES = 10;
constexpr int32_t MAX_DIRECTORIES = 4000;
// With 4000 sub-directories this leaves about 262 characters a name.
constexpr std::size_t DIRECTORY_STORE = 1048576;
// The editable line of the window driver.
constexpr int32_t FILE_LINE_CAPACITY = 256;

// The order matters: directory choice uses the first four, a clicked box number indexes this
// array, and command() compares these very texts. TYPES and FILTER stay last, at the positions
// whose labels command() rewrites.
const std::array<std::string, 6> kButtons{"CANCEL", "?", "HELP", "INFO", "TYPES", "FILTER"};
// Kept in the order of the buttons, because the help box shows the first num_buttons_ lines and so
// must match the buttons drawn.
const std::array<std::string, 6> kButtonHelp{
    "CANCEL: Exit without returning file name", "?: This help text",
    "HELP: Information about the required input or output file",
    "INFO: Information concerning use of the file selection utility",
    "TYPES: Specify types of file to input (by file extensions)",
    "FILTER: Specify pattern which file names must match"};

// The kind of remembered directory a mode uses: 0 directory choice, 1
// input, 2 output; -1 none.
int remembered_kind(int32_t mode) {
  if (mode == GS_SELECT_DIRECTORY) return 0;
  if (mode == GS_SELECT_EXISTING_FILE) return 1;
  // This test rests on the numeric order of the mode constants, so a new mode must be given its
  // value with this in mind.
  if (mode >= GS_SELECT_NAME_FROM_INPUT) return 2;
  return -1;
}

// The name read as one line: under an input macro, or with no window.
void read_as_line(int32_t& retstat, std::string& file_name, int32_t& status) {
  file_name.clear();
  // The line is recorded once below, as the choice, and not by the reader.
  const bool recording = gs_pause_recording();
  int length = 0;
  IO_INPS(true, "FILE NAME", 1, {"Enter file name"}, 1, {"Enter valid text"}, 11, length, file_name, status);
  gs_resume_recording(recording);
  // An escape becomes an ordinary cancel: the status is reset and two backslashes are recorded,
  // the same mark that GS_FILESELECTION records for a cancel in the window.
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    gs_record_line("\\\\", status);
    retstat = GS_SELECTION_CANCELLED;
    return;
  }
  // Another bad status stays set for the caller, and nothing is recorded for it.
  if (status != STATUS_GOOD) {
    retstat = GS_SELECTION_CANCELLED;
    return;
  }
  file_name = std::string(trim_blanks(file_name));
  gs_record_line(file_name, status);
  retstat = GS_SELECTION_CHOSEN;
}

// One call of the selection in the window.
class Selection {
 public:
  // The counts must not exceed the sizes of their vectors, since the copies run to begin() plus
  // the count; GS_FILESELECTION passes them through gs_counts_ok() first. Both name lists are
  // created here for their full capacity and live as long as the selection.
  Selection(int32_t num_prompt, const std::vector<std::string>& prompt, int32_t num_info,
            const std::vector<std::string>& info, int32_t mode, bool confirm)
      : prompt_(prompt.begin(), prompt.begin() + num_prompt),
        info_(info.begin(), info.begin() + num_info),
        mode_(mode),
        confirm_(confirm),
        directory_mode_(mode == GS_SELECT_DIRECTORY),
        num_buttons_(mode == GS_SELECT_DIRECTORY ? 4 : 6),
        files_(MAX_FILES, FILE_STORE),
        directories_(MAX_DIRECTORIES, DIRECTORY_STORE) {}

  // Returns the result; file_name is the chosen name on a choice.
  int32_t run(std::string& file_name, int32_t& status);

 private:
  // None keeps the loop of run() going. Failed ends it even where the status is still good, as
  // after a listing that could not be made.
  enum class End { None, Chosen, Cancelled, Failed };

  // The bool results of start and the listing methods are false when the selection cannot go on,
  // whether or not the status is bad as well.
  bool start(const std::string& proposed, int32_t& status);
  bool list_files(int32_t& status);
  bool list_directories_at_start(int32_t& status);
  bool list_directories(int32_t& status);
  void draw(int32_t& status);
  void set_layout(int32_t& status);
  void judge_typed(int code, bool file_named, bool from_tab, int32_t& status);
  void complete(int32_t& status);
  void click(float x, float y, int32_t& status);
  void scroll(bool files, bool vertical, const GS_REGION& bar, float x, float y, int32_t& status);
  void command(const std::string& text, int32_t& status);
  void print_page(int32_t& status);
  void warn(const std::string& text, int32_t& status);
  bool in_list(const std::string& name) const;
  std::string joined(const std::string& name) const;
  void finish_choice(std::string& file_name, int32_t& status);
  void press_button(const GS_REGION& box, const std::string& text, bool release, int32_t& status);
  void highlight_row(const GS_SELECTION_LIST& list, int32_t row, const std::string& name, int32_t& status);

  std::vector<std::string> prompt_;
  std::vector<std::string> info_;
  int32_t mode_;
  bool confirm_;
  bool directory_mode_;
  int32_t num_buttons_;
  char delimiter_ = '/';
  // The current directory, with or without a delimiter at its end; joined() and finish_choice()
  // allow for both.
  std::string directory_;
  // The text of the entry line, carried from one pass to the next and offered again to the user
  // for editing.
  std::string typed_;
  // The entry text as the last pass left it. Together with previous_tab_ it lets complete()
  // recognise a second Tab on unchanged text.
  std::string previous_typed_;
  bool previous_tab_ = false;
  // The name as typed or clicked, still relative to directory_; finish_choice() puts the path in
  // front.
  std::string chosen_;
  End end_ = End::None;
  // First file row shown, counted from 1. It is held here as well as in the layout because run()
  // saves it for a later selection.
  int32_t file_first_row_ = 1;
  // The flags mark the names selected for showing, num_selected counts them, and the order array
  // gives their sequence. These three have to be brought up to date together.
  IO_NAME_LIST files_;
  IO_NAME_LIST directories_;
  // What the current pass asks for at its end.
  bool reread_directories_ = false;
  bool reread_files_ = false;
  bool redraw_ = false;
};

// Chooses the starting directory and the text of the entry line, then reads both lists. An
// absolute proposal comes first, then the directory remembered for this kind of mode, then the
// working directory.
bool Selection::start(const std::string& proposed, int32_t& status) {
  GS_FILE_SELECTION_STATE& kept = gs_store().file_selection;
  IO_DIR_DELIMITER(delimiter_, status);
  GS_SELECTION_LAYOUT& layout = gs_store().selection_layout;
  layout.max_chars = 25;
  layout.min_chars = 20;
  layout.files.offset = 1;
  layout.directories.offset = 1;
  layout.directories.first_row = 1;
  typed_ = std::string(trim_blanks(proposed));
  // The first page opens at the row kept from an earlier selection; when run() reads the files
  // again it goes back to row 1.
  file_first_row_ = mode_ == GS_SELECT_EXISTING_FILE || mode_ == GS_SELECT_NAME_FROM_INPUT ? kept.input_first_row
                                                                                         : kept.output_first_row;

  // On Windows a colon as second character counts as absolute, as in "C:"; elsewhere it takes a
  // leading slash.
  const bool absolute = windows_system() ? typed_.size() >= 2 && typed_[1] == ':'
                                         : !typed_.empty() && typed_[0] == '/';
  const int kind = remembered_kind(mode_);
  // In directory choice a remembered directory wins over the proposed one, and the entry line
  // starts empty.
  if (absolute && directory_mode_) {
    directory_ = kept.directory_set[0] ? kept.directories[0] : typed_;
    typed_.clear();
  } else if (absolute) {
    // The proposal is split: its path becomes the directory to list and its name stays in the
    // entry line. The name goes through a local variable because typed_ is still the input of that
    // call.
    IO_DIRPATH(typed_, directory_, status);
    std::string name;
    IO_NODIRPATH(typed_, name, status);
    typed_ = name;
  } else {
    // A relative proposal is dropped in directory choice; in the file modes it remains as the
    // entry text.
    if (directory_mode_) typed_.clear();
    if (kind >= 0 && kept.directory_set[static_cast<std::size_t>(kind)]) {
      directory_ = kept.directories[static_cast<std::size_t>(kind)];
    } else {
      int code = 0;
      IO_GETCWD(code, directory_, status);
      if (code != 0) {
        IO_WRITE("WARNING: Can't find out current directory", status);
        return false;
      }
    }
  }
  // The directories are not read when the file listing has failed.
  return list_files(status) && list_directories_at_start(status);
}

// Reads the files of the current directory under the type and filter in force. A false result with
// a good status means that the directory could not be listed, and one with a bad status that a
// call failed; callers tell the two apart by the status.
bool Selection::list_files(int32_t& status) {
  const GS_FILE_SELECTION_STATE& kept = gs_store().file_selection;
  int code = 0;
  int n = 0;
  int selected = 0;
  IO_LISTFILES(directory_, files_.max, MAX_TYPES, kept.num_types, {kept.file_type}, kept.filter, code, n,
               files_.flags, selected, files_.order, files_.start, files_.buffer, status);
  // A failed listing leaves the counts at 0, so that no later search or drawing goes through a
  // partly filled list.
  files_.num = code == LIST_OK ? n : 0;
  files_.num_selected = code == LIST_OK ? selected : 0;
  if (code == LIST_OK) return status == STATUS_GOOD;
  // A folder the user may not enter cannot be opened for listing either:
  // it says so, where it ended the selection without a word.
  const bool unopened = code == LIST_CANNOT_OPEN || code == LIST_CANNOT_ENTER;
  // A code without a text here ends the listing without a warning box.
  const char* text = unopened                    ? "Problem opening directory "
                     : code == LIST_TOO_MANY     ? "Too many files in directory to store names"
                     : code == LIST_BUFFER_FULL  ? "Not enough space to store all file names"
                                                 : nullptr;
  if (text != nullptr) GS_FWARNING(1, 1, {text}, status);
  return false;
}

// All sub-directories are shown, in the order of their names.
bool Selection::list_directories(int32_t& status) {
  int code = 0;
  int n = 0;
  IO_DIRECTORY(false, directory_, directories_.max, code, n, directories_.start, directories_.buffer, status);
  if (code != LIST_OK || status != STATUS_GOOD) {
    directories_.num = 0;
    directories_.num_selected = 0;
    // Both branches write the same first line; the other codes add a second line that gives the
    // cause.
    if (code == LIST_CANNOT_OPEN) {
      IO_WRITE("WARNING: Problem obtaining list of directories", status);
    } else if (code != LIST_OK) {
      IO_WRITE("WARNING: Problem obtaining list of directories", status);
      IO_WRITE(code == LIST_TOO_MANY      ? "         Too many directories"
               : code == LIST_BUFFER_FULL ? "         List of names too long"
                                          : "         Internal directory change problem",
               status);
    }
    return false;
  }
  directories_.num = n;
  directories_.num_selected = n;
  // Each sub-directory is flagged as selected, so that the order array built next covers all n
  // names and the file type and filter do not apply to them.
  std::fill(directories_.flags.begin(), directories_.flags.begin() + n, true);
  if (n > 0)
    IO_FILESORDER(directories_.max, n, directories_.start, directories_.buffer, n, directories_.flags,
                  directories_.order, status);
  return status == STATUS_GOOD;
}

// At the start a directory that cannot be read is left for its parent,
// with both lists read again there; the top of the tree ends the selection.
bool Selection::list_directories_at_start(int32_t& status) {
  // Each round that cannot open the directory moves one level up, so the loop ends at a directory
  // that opens, at another error, or at the top of the tree.
  for (;;) {
    int code = 0;
    int n = 0;
    IO_DIRECTORY(false, directory_, directories_.max, code, n, directories_.start, directories_.buffer, status);
    if (status != STATUS_GOOD) return false;
    // Other error codes leave the loop too; the call after it reads the directory again and
    // reports them.
    if (code != LIST_CANNOT_OPEN) break;
    IO_WRITE("WARNING: Problem obtaining list of directories", status);
    IO_WRITE("         Bad directory name:", status);
    IO_WRITE(directory_, status);
    int up = 0;
    IO_UP_DIRECTORY(directory_, up, status);
    if (up != 0) return false;
    IO_WRITE("NOTE: Automatically climbing one directory level", status);
    // The file list was read for the directory just left, so it has to be read again for the
    // parent.
    if (!list_files(status)) return false;
  }
  // The loop has tested the directory but has not set the counts, flags and order of the list;
  // this reading does.
  return list_directories(status);
}

// The button count goes into the layout, 4 in directory choice and otherwise 6, so that the menu
// agrees with the buttons drawn.
void Selection::set_layout(int32_t& status) { GS_SET_MENULAYOUT(1, 1, 12, num_buttons_, status); }

// The boxes shown inside (messages, questions) may leave another menu
// layout behind: the page sets its own each time it is drawn.
void Selection::draw(int32_t& status) {
  set_layout(status);
  GS_REGION page{};
  GS_INQ_MESSAGE(page.x_min, page.y_min, page.x_max, page.y_max, status);
  const std::vector<std::string> buttons(kButtons.begin(), kButtons.begin() + num_buttons_);
  const auto& labels_kept = gs_store().file_selection.labels;
  // The fifth and sixth labels show the type and filter in force, and are left out with their
  // buttons in directory choice.
  const std::vector<std::string> labels(labels_kept.begin(), labels_kept.begin() + num_buttons_);
  const int32_t num_prompt = static_cast<int32_t>(prompt_.size());
  // The capacity passed for the prompt is at least 1, even when there are no prompt lines.
  GS_DRAW_SELECTION(directory_mode_, page, std::max(1, num_prompt), num_prompt, prompt_, directory_, files_,
                    file_first_row_, directories_, gs_store().selection_layout.directories.first_row,
                    static_cast<int32_t>(buttons.size()), num_buttons_, buttons,
                    static_cast<int32_t>(labels.size()), num_buttons_, labels, status);
}

void Selection::warn(const std::string& text, int32_t& status) {
  GS_FWARNING(1, 1, {text}, status);
  // The box covers the lower part of the page.
  redraw_ = true;
}

// Whether a file of exactly that name is listed, whatever the type and
// filter in force.
bool Selection::in_list(const std::string& name) const {
  // The loop runs over all listed names in listing order, counted from 1, and not over the
  // selected ones.
  for (int32_t i = 1; i <= files_.num; ++i)
    if (files_.name(i) == name) return true;
  return false;
}

// The current directory followed by a sub-directory's name and the
// delimiter, without doubling a delimiter.
std::string Selection::joined(const std::string& name) const {
  // "/data" and "run" give "/data/run/", while "/" and "run" give "/run/". A name that already
  // ends in the delimiter gets no second one.
  std::string result(trim_blanks(directory_));
  if (!result.empty() && result.back() != delimiter_) result.push_back(delimiter_);
  result += name;
  if (result.empty() || result.back() != delimiter_) result.push_back(delimiter_);
  return result;
}

// The typed text as interpreted relative to the current directory: accepted,
// refused with a warning, or a new current directory.
void Selection::judge_typed(int code, bool file_named, bool from_tab, int32_t& status) {
  // Accepting marks the end; run() still has finish_choice() confirm the name and build the path,
  // which may send the user back to the page.
  auto accept = [&] {
    chosen_ = typed_;
    end_ = End::Chosen;
  };
  // A refusal empties the entry line and has the files read again, which also undoes a narrowing
  // left by Tab and returns to row 1.
  auto refuse_existing = [&](const char* text) {
    warn(text, status);
    typed_.clear();
    reread_files_ = true;
  };
  // After Tab the text may be unfinished, so bad syntax is passed over without a warning and the
  // text stays for further typing.
  if (code == 2) {
    if (!from_tab) warn(" BAD FILE PATH SYNTAX ", status);
    return;
  }
  if (code == 1) {
    // These two modes may name a file that does not exist yet, so code 1 is an answer here and not
    // an error.
    if (mode_ == GS_SELECT_OUTPUT_FILE || mode_ == GS_SELECT_NEW_FILE) {
      accept();
    } else if (!from_tab) {
      warn(" !!! FILE DOES NOT EXIST, OR WRONG PATH !!!", status);
    }
    return;
  }
  // The text led to a directory, which IO_CHANGEDIR has already made current. Asking for the
  // directories is enough, because run() then reads the files as well.
  if (!file_named) {
    typed_.clear();
    reread_directories_ = true;
    return;
  }
  if (mode_ == GS_SELECT_EXISTING_FILE) {
    // The list must be that of directory_ by now; run() and complete() read it again when the
    // typed text has changed the directory.
    if (in_list(typed_))
      accept();
    else
      refuse_existing(" !!! FILE DOES NOT EXIST !!!");
  } else if (mode_ == GS_SELECT_NEW_FILE) {
    if (!in_list(typed_))
      accept();
    else
      refuse_existing(" !!! FILE MUST NOT ALREADY EXIST !!!");
  } else if (mode_ == GS_SELECT_ANY_NAME || mode_ == GS_SELECT_NAME_FROM_INPUT || mode_ == GS_SELECT_OUTPUT_FILE) {
    accept();
  } else {
    refuse_existing(" !!! FILE MUST NOT ALREADY EXIST !!!");
  }
}

// Tab: the typed text completed as far as the names that begin with it
// agree; a second Tab without a change shows only those names.
void Selection::complete(int32_t& status) {
  // Kept for comparison, because the next call may change directory_ when the typed text contains
  // a path.
  const std::string before = directory_;
  int code = 0;
  bool file_named = false;
  IO_CHANGEDIR(directory_, typed_, code, file_named, status);
  if (status != STATUS_GOOD) return;
  if (code == 0 && !file_named) {
    // The text named a directory: it is now the current one.
    judge_typed(code, file_named, true, status);
    return;
  }
  // The existence test needs the listing of the directory the text led to.
  if (directory_ != before && !list_files(status)) {
    // The status may still be good here, so the ending has to be marked for run() to stop.
    end_ = End::Failed;
    return;
  }
  // The first Tab has already narrowed the flags to the matching names, without itself asking for
  // a redraw. The second one orders the files again and requests the page, which then shows the
  // narrowed lists.
  if (previous_tab_ && typed_ == previous_typed_) {
    IO_FILESORDER(files_.max, files_.num, files_.start, files_.buffer, files_.num_selected, files_.flags,
                  files_.order, status);
    redraw_ = true;
  } else {
    const std::string pattern = typed_ + "*";
    auto match_all = [&](IO_NAME_LIST& list) {
      // Starting from all names makes the completion independent of the type and filter in force.
      std::fill(list.flags.begin(), list.flags.begin() + list.num, true);
      list.num_selected = list.num;
      if (list.num > 0)
        IO_FILESMATCH(std::max(list.max, 2), list.num, list.start, list.buffer, pattern, list.flags,
                      list.num_selected, status);
      // The order array follows the flags, so that a redraw never reads
      // entries that were not built.
      if (list.num_selected > 0)
        IO_FILESORDER(std::max(list.max, 2), list.num, list.start, list.buffer, list.num_selected, list.flags,
                      list.order, status);
    };
    match_all(files_);
    match_all(directories_);
    if (status != STATUS_GOOD) return;
    // The two lists are counted together: one file and one directory that both match are two
    // candidates, and the text is then completed as far as they agree.
    if (files_.num_selected + directories_.num_selected == 1) {
      if (directories_.num_selected == 1) {
        // A single matching directory is entered at once, as if its row had been clicked.
        directory_ = joined(directories_.shown(1));
        typed_.clear();
        reread_directories_ = true;
        return;
      }
      typed_ = files_.shown(1);
    } else {
      // With several matches the text becomes their common beginning. With none it stays as typed,
      // since GS_SUBFILE changes it when it meets a flagged name.
      GS_SUBFILE(files_, directories_, typed_, status);
    }
  }
  // The code still describes the text before completion. With code 1, modes other than output and
  // new file return silently, leaving the completed text in the line for more typing.
  judge_typed(code, file_named, true, status);
}

void Selection::highlight_row(const GS_SELECTION_LIST& list, int32_t row, const std::string& name,
                              int32_t& status) {
  std::string shown = name;
  if (!shown.empty() && shown.back() == delimiter_) shown.pop_back();
  if (shown.size() > 80) shown.resize(80);
  // Rows count from 0 at the top. With the text area ending at 0.8, a margin of 0.01 and a spacing
  // of 0.03, row 2 has its top at 0.73 and its band reaches down to 0.70.
  const float top = list.text.y_max - gs_store().selection_layout.dy - static_cast<float>(row) * list.row_spacing;
  GS_FILLSTYLE(1, 2, status);
  GS_LINESTYLE(1, 1.0f, 2, status);
  // The band is cut to the text area, so a row that sticks out at the bottom does not paint over
  // what lies below; if nothing of it remains, no band is drawn.
  const GS_REGION band{list.text.x_min, std::max(list.text.y_min, top - list.row_spacing), list.text.x_max,
                       std::min(list.text.y_max, top)};
  if (band.y_min < band.y_max) GS_RECTANGLE(band, false, true, status);
  GS_TEXTSTYLE(1, 1, list.row_spacing / 1.2f, 1.0f, 0.0f, 3, 1, 1, 0.0f, 1.0f, status);
  PG_TEXT(list.text.x_min + gs_store().selection_layout.dx, top, shown, status);
  GS_UPDATE(status);
}

// A click in one of the six bands of a scroll bar.
void Selection::scroll(bool files, bool vertical, const GS_REGION& bar, float x, float y, int32_t& status) {
  GS_SELECTION_LAYOUT& layout = gs_store().selection_layout;
  GS_SELECTION_LIST& list = files ? layout.files : layout.directories;
  const IO_NAME_LIST& names = files ? files_ : directories_;
  // The position along the bar runs from 0 at the bottom or left to 1 at the top or right, so the
  // bar must have some length.
  const float along = vertical ? (y - bar.y_min) / (bar.y_max - bar.y_min) : (x - bar.x_min) / (bar.x_max - bar.x_min);
  // The middle gives band 3. The far edge gives 6, which the limit brings back to band 5.
  const int32_t band = std::clamp(real_to_int(6.0f * along), 0, 5);
  const int32_t n = names.num_selected;
  const int32_t r = std::max(1, list.rows);
  // The last first row that still fills the list: 21 for 30 names in 10 rows, and 1 when the names
  // do not fill the rows.
  const int32_t last_first = std::max(1, n - r + 1);
  int32_t f = files ? file_first_row_ : list.first_row;
  int32_t o = list.offset;
  const int32_t g = list.longest;
  if (vertical) {
    // From top to bottom the bands mean first row, page back, row back, row on, page on and last
    // page. A page is two rows less than are shown: of 30 names in 10 rows, a page on from row 1
    // leads to row 9, so rows 9 and 10 stay in view.
    switch (band) {
      case 5: f = 1; o = 1; break;
      case 4: f = f - r + 2; o = 1; break;
      case 3: f = f - 1; break;
      case 2: f = f > n - r ? n - r + 1 : f + 1; break;
      // A page of one row still moves on by one.
      case 1: f = std::min(n - r + 1, f + std::max(1, r - 2)); o = 1; break;
      default: f = n - r + 1; o = 1; break;
    }
    // The steps above can overshoot at either end; here the row is brought back into the list.
    f = std::clamp(f, 1, last_first);
  } else {
    // Sideways the bands run from the start of the names at the left to their end at the right.
    // With a longest name of 40 characters the farthest offset is 30.
    switch (band) {
      case 5: o = g - 10; break;
      case 4: o = std::min(o + 10, g - 10); break;
      case 3: o = std::min(o + 1, g - 10); break;
      case 2: o = o - 1; break;
      case 1: o = o - 10; break;
      default: o = 1; break;
    }
    // For names of 10 characters or fewer the limit above falls below 1, so the offset is raised
    // to 1 again.
    o = std::max(1, o);
  }
  list.first_row = f;
  list.offset = o;
  // draw() passes file_first_row_ and not the row in the layout, so both must move or the next
  // full page would jump back.
  if (files) file_first_row_ = f;
  GS_DRAW_LIST(list, layout.dx, layout.dy, names, status);
}

void Selection::press_button(const GS_REGION& box, const std::string& text, bool release, int32_t& status) {
  const GS_SELECTION_LAYOUT& layout = gs_store().selection_layout;
  GS_LINESTYLE(1, 1.0f, 1, status);
  GS_FILLSTYLE(1, 6, status);
  GS_TEXTSTYLE(1, 5, layout.button_text_height, 1.0f, 0.0f, 3, 2, 3, 0.0f, 1.0f, status);
  // A negative depth draws the pressed look. Without release the button stays so until the page is
  // drawn again.
  GS_STRINGBUTTON(box, -layout.button_depth, text, status);
  GS_UPDATE(status);
  if (release) GS_STRINGBUTTON(box, layout.button_depth, text, status);
}

// Tests the areas in a fixed order and stops at the first that holds the position: menu buttons,
// the two directory buttons, the lists, then the scroll bars. The coordinates can be compared
// directly with the layout because the caller has set world and page coordinates alike to 0 to 1.
void Selection::click(float x, float y, int32_t& status) {
  GS_SELECTION_LAYOUT& layout = gs_store().selection_layout;
  bool in_region = false;
  int32_t box = 0;
  GS_CAL_MENUCHOICE(x, y, in_region, box, status);
  if (box >= 1 && box <= num_buttons_) return command(kButtons[static_cast<std::size_t>(box - 1)], status);
  if (gs_inside(layout.up_dir, x, y)) return command("UP", status);
  if (gs_inside(layout.update, x, y)) return command("UPDATE", status);

  auto row_of = [&](const GS_SELECTION_LIST& list) {
    // The reverse of the placing in highlight_row(), so that the row clicked is the row marked;
    // both must use the same margin and spacing.
    return real_to_int((list.text.y_max - layout.dy - y) / list.row_spacing);
  };
  const GS_SELECTION_LIST& dirs = layout.directories;
  if (directories_.num_selected > 0 && gs_inside(dirs.text, x, y)) {
    const int32_t row = row_of(dirs);
    const int32_t entry = dirs.first_row + row;
    // A click on the blank space below the last name is ignored.
    if (entry < 1 || entry > directories_.num_selected) return;
    const std::string name = directories_.shown(entry);
    highlight_row(dirs, row, name, status);
    // The new directory is set here, but its lists are read at the end of the pass by run().
    directory_ = joined(name);
    reread_directories_ = true;
    return;
  }
  const GS_SELECTION_LIST& files = layout.files;
  if (!directory_mode_ && files_.num_selected > 0 && gs_inside(files.text, x, y)) {
    const int32_t row = row_of(files);
    const int32_t entry = file_first_row_ + row;
    if (entry < 1 || entry > files_.num_selected) return;
    chosen_ = files_.shown(entry);
    highlight_row(files, row, chosen_, status);
    end_ = End::Chosen;
    return;
  }
  // In directory choice a click on the file area accepts the current directory; files cannot be
  // picked there.
  if (directory_mode_ && gs_inside(layout.file_list, x, y)) {
    end_ = End::Chosen;
    return;
  }
  if (!directory_mode_) {
    // The first flag of a pair means the file list and the second a vertical bar.
    const std::array<std::pair<bool, bool>, 4> bars{{{true, true}, {true, false}, {false, true}, {false, false}}};
    for (const auto& [of_files, vertical] : bars) {
      const GS_SELECTION_LIST& list = of_files ? layout.files : layout.directories;
      const bool present = vertical ? list.v_bar : list.h_bar;
      const GS_REGION& bar = vertical ? list.v_bar_region : list.h_bar_region;
      if (present && gs_inside(bar, x, y)) return scroll(of_files, vertical, bar, x, y, status);
    }
  } else {
    const GS_SELECTION_LIST& list = layout.directories;
    if (list.v_bar && gs_inside(list.v_bar_region, x, y)) return scroll(false, true, list.v_bar_region, x, y, status);
    if (list.h_bar && gs_inside(list.h_bar_region, x, y)) return scroll(false, false, list.h_bar_region, x, y, status);
  }
  // Reached when the click hit none of the areas above; it prints the page if form_print is set.
  if (gs_store().form_print) print_page(status);
}

// The page into a PostScript file, with the typed-name line as the window
// shows it.
void Selection::print_page(int32_t& status) {
  bool open = false;
  GS_ON_PRINT(true, open, status);
  if (status == STATUS_GOOD && open) {
    // The page is drawn a second time while printing is on, so the output holds the whole page and
    // not just what changes later.
    draw(status);
    const GS_REGION line = gs_store().selection_layout.typed_name;
    const float w = line.x_max - line.x_min;
    const float h = line.y_max - line.y_min;
    GS_FILLSTYLE(1, 6, status);
    GS_RECTANGLE(line, false, true, status);
    GS_TEXTSTYLE(1, 5, h / 9.0f, 1.0f, 0.0f, 3, 1, 4, 0.0f, 1.0f, status);
    PG_TEXT(line.x_min + w / 50.0f, line.y_min + 5.0f * h / 9.0f, "File Name (Optional)", status);
    GS_OFF_PRINT(status);
    GS_CLOSE_PS(status);
  }
  // Requested whether or not the print file could be opened.
  redraw_ = true;
}

// Carries out a button by its text, for the menu boxes and the two directory buttons alike. Most
// commands just ask for work that run() does at the end of the pass.
void Selection::command(const std::string& text, int32_t& status) {
  GS_FILE_SELECTION_STATE& kept = gs_store().file_selection;
  const GS_SELECTION_LAYOUT& layout = gs_store().selection_layout;
  if (text == "CANCEL") {
    end_ = End::Cancelled;
  } else if (text == "?") {
    GS_MESSAGE(std::vector<std::string>(kButtonHelp.begin(), kButtonHelp.begin() + num_buttons_), status);
    redraw_ = true;
  } else if (text == "UP") {
    press_button(layout.up_dir, "UP DIR", true, status);
    int code = 0;
    IO_UP_DIRECTORY(directory_, code, status);
    if (code != 0)
      warn("WARNING: You can't go above the \"root\" directory", status);
    else
      reread_directories_ = true;
  } else if (text == "UPDATE") {
    press_button(layout.update, "UPDATE", false, status);
    // The files follow by themselves, since run() reads them whenever it has read the directories.
    reread_directories_ = true;
  } else if (text == "HELP") {
    GS_MESSAGE(info_, status);
    redraw_ = true;
  } else if (text == "INFO") {
    GS_FILESELECTION_HELP(true, status);
    redraw_ = true;
  } else if (text == "TYPES" || text == "FILTER") {
    const bool types = text == "TYPES";
    // The question starts from the setting in force, so the user can edit it or keep it.
    std::string answer = types ? kept.file_type : kept.filter;
    GS_INPC(true, types ? "ENTER FILE EXTENSION TYPE TO SELECT" : "ENTER FILE NAME PATTERN TO MATCH", 1,
            {types ? "Enter file extension (no .)" : "Enter pattern, using asterisks as wild-cards"}, 1,
            {"Enter valid characters"}, 1, answer, status);
    // Set before the returns below, because the question has covered part of the page even when it
    // is cancelled.
    redraw_ = true;
    // A cancelled question keeps the setting in force.
    if (status == STATUS_USER_ESCAPE) {
      IO_STATUS_RESET(status);
      return;
    }
    if (status != STATUS_GOOD) return;
    answer = std::string(trim_blanks(answer));
    if (types) {
      if (answer.size() > 20) answer.resize(20);
      kept.file_type = answer;
      // An empty answer switches the type selection off by passing a count of 0 types to the
      // listing.
      kept.num_types = answer.empty() ? 0 : 1;
      // The answer is typed without its dot, so "dat" is labelled ".dat".
      kept.labels[4] = answer.empty() ? "<ALL PERMITTED>" : "." + answer;
    } else {
      if (answer.size() > 80) answer.resize(80);
      kept.filter = answer;
      // The label shows the first 30 characters, while the filter itself keeps up to 80.
      kept.labels[5] = answer.empty() ? "<NO FILTERING>" : answer.substr(0, 30);
    }
    reread_files_ = true;
  }
}

// A choice is confirmed when asked for, and made into the name returned.
void Selection::finish_choice(std::string& file_name, int32_t& status) {
  if (confirm_) {
    bool yes = true;
    std::string question = "File Selection O.K. ? :   " + chosen_;
    // This shortens the question shown and leaves the chosen name whole.
    if (question.size() > 256) question.resize(256);
    GS_INPL(false, false, false, true, question, 1, {"Enter \"YES\" if the choice is O.K."}, 1,
            {"Click on \"YES\" or \"NO\""}, yes, status);
    // A cancelled confirmation is no confirmation.
    if (status == STATUS_USER_ESCAPE) {
      IO_STATUS_RESET(status);
      yes = false;
    }
    if (status != STATUS_GOOD) return;
    if (!yes) {
      // A "no" takes back the ending, and the same pass of run() then draws the page again and
      // waits for a new choice.
      end_ = End::None;
      redraw_ = true;
      return;
    }
  }
  if (directory_mode_) {
    file_name = directory_;
    return;
  }
  const std::string directory(trim_blanks(directory_));
  std::string name = chosen_;
  // A name that starts with the delimiter, "~" or ".." is returned as it is, without the current
  // directory in front.
  const bool stands_alone = (!name.empty() && (name[0] == delimiter_ || name[0] == '~')) || name.starts_with("..");
  if (!stands_alone) {
    // "/data" and "a.dat" give "/data/a.dat"; the directories "/" and "/data/" already end in the
    // delimiter and are joined directly.
    if (directory.size() > 1 && directory.back() != delimiter_)
      name = directory + delimiter_ + name;
    else
      name = directory + name;
  }
  file_name = name;
}

int32_t Selection::run(std::string& file_name, int32_t& status) {
  if (!start(file_name, status)) return GS_SELECTION_FAILED;
  draw(status);

  // Handed back on a cancel, so the caller finds its proposal unchanged.
  const std::string entry_name = file_name;
  for (;;) {
    const GS_SELECTION_LAYOUT& layout = gs_store().selection_layout;
    const GS_REGION line = layout.typed_name;
    GS_FILLSTYLE(1, 6, status);
    GS_TEXTSTYLE(1, 5, (line.y_max - line.y_min) / 5.0f, 1.0f, 0.0f, 3, 1, 1, 0.0f, 1.0f, status);
    // The value -1 lets the test after the call notice that no event was delivered and turn this
    // into a driver error.
    int32_t event = -1;
    int32_t event_id = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::string text = typed_;
    PG_INP_EVENT(GS_WINDOW_WORKSTATION, 1, 1, "File Name (Optional)", 1, line.x_min, line.y_min, line.x_max,
                 line.y_max, event, event_id, text, FILE_LINE_CAPACITY, x, y, status);
    if (status == STATUS_GOOD && event < 0) status_fail(status, PG_DRIVER_FAILED, FILE_SELECTION_POSITION);
    if (status == STATUS_GOOD) {
      typed_ = std::string(trim_blanks(text));
      // Requests hold for one pass, so the leftovers of the last event must be cleared before this
      // one is handled.
      reread_directories_ = reread_files_ = redraw_ = false;
      // Event 1 makes the page follow a new shape, 2 judges the typed text as it stands, 3
      // completes it first, and 0 is a click. Events 2 and 3 do nothing on an empty line.
      if (event == 1) {
        gs_follow_page_shape(status);
        redraw_ = true;
      } else if (event == 2 && !typed_.empty()) {
        int code = 0;
        bool file_named = false;
        const std::string before = directory_;
        IO_CHANGEDIR(directory_, typed_, code, file_named, status);
        // The existence test needs the listing of the directory the text
        // led to.
        if (code == 0 && file_named && directory_ != before && !list_files(status)) return GS_SELECTION_FAILED;
        if (status == STATUS_GOOD) judge_typed(code, file_named, false, status);
      } else if (event == 3 && !typed_.empty()) {
        complete(status);
        if (end_ == End::Failed) return GS_SELECTION_FAILED;
      } else if (event == 0) {
        click(x, y, status);
      }
    }

    // This comes before the next test because a declined confirmation sets the ending back to None
    // and needs the redraw below in the same pass.
    if (status == STATUS_GOOD && end_ == End::Chosen) finish_choice(file_name, status);
    if (status == STATUS_GOOD && end_ == End::None) {
      // The order counts: new directories also ask for the files, and new files ask for the
      // drawing, so the page is drawn once, from fresh lists.
      if (reread_directories_) {
        if (!list_directories(status)) {
          if (status == STATUS_GOOD) return GS_SELECTION_FAILED;
        }
        gs_store().selection_layout.directories.first_row = 1;
        gs_store().selection_layout.directories.offset = 1;
        reread_files_ = true;
      }
      if (status == STATUS_GOOD && reread_files_) {
        if (!list_files(status) && status == STATUS_GOOD) return GS_SELECTION_FAILED;
        // The old row and offset belonged to another list and could lie beyond the end of the new
        // one.
        file_first_row_ = 1;
        gs_store().selection_layout.files.offset = 1;
        redraw_ = true;
      }
      if (status == STATUS_GOOD && redraw_) draw(status);
    }
    if (status != STATUS_GOOD) {
      // The warning gets a status of its own, so that the bad one is still there for
      // IO_STATUS_REPORT.
      int32_t report = STATUS_GOOD;
      IO_WRITE("WARNING: Problem in file selection widget, bad internal error status", report);
      IO_STATUS_REPORT(status);
      end_ = End::Failed;
      return GS_SELECTION_FAILED;
    }
    previous_tab_ = event == 3;
    // Taken after completion, so a second Tab is compared with the completed text and not with
    // what was first typed.
    previous_typed_ = typed_;
    if (end_ == End::Cancelled) {
      file_name = entry_name;
      break;
    }
    if (end_ == End::Chosen) break;
  }

  // What the selection keeps for the next one of its kind.
  GS_FILE_SELECTION_STATE& kept = gs_store().file_selection;
  const int kind = remembered_kind(mode_);
  if (kind == 0) {
    kept.directories[0] = file_name;
    kept.directory_set[0] = true;
  } else if (kind > 0) {
    // A cancelled selection comes through here too, so the directory reached by browsing is
    // remembered even without a choice.
    kept.directories[static_cast<std::size_t>(kind)] = directory_;
    kept.directory_set[static_cast<std::size_t>(kind)] = true;
    (kind == 1 ? kept.input_first_row : kept.output_first_row) = file_first_row_;
  }
  return end_ == End::Cancelled ? GS_SELECTION_CANCELLED : GS_SELECTION_CHOSEN;
}

}  // namespace

void GS_FILESELECTION(int32_t max_prompt, int32_t num_prompt, const std::vector<std::string>& prompt,
                      int32_t max_info, int32_t num_info, const std::vector<std::string>& info, int32_t mode,
                      bool confirm, int32_t& retstat, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, FILE_SELECTION_POSITION)) return;
  if (!gs_counts_ok(max_prompt, num_prompt, prompt, FILE_SELECTION_POSITION, status)) return;
  if (!gs_counts_ok(max_info, num_info, info, FILE_SELECTION_POSITION, status)) return;
  // Without a window, or under a macro, none of the settings saved below are touched, and
  // read_as_line() does its own recording.
  if (io_state().INPUT_MACRO || !PG_INQ_OPEN(status)) return read_as_line(retstat, file_name, status);

  // Boxes and questions inside record nothing; the choice is recorded once
  // at the end. The caller's transformation, regions, menu boxes and layout
  // come back afterwards.
  const bool recording = gs_pause_recording();
  const GS_MENU_BOXES saved_boxes = gs_store().menu_boxes;
  const std::array<int32_t, 4> saved_layout = gs_store().menu_layout;
  GS_REGION dddr{};
  GS_REGION dgpp{};
  GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  // Data window and viewport both become the unit square, so the world coordinates of events equal
  // the page coordinates of the layout.
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  GS_SET_DDDR(0.0f, 0.0f, 1.0f, 1.0f, status);
  GS_SET_DGPP(0.0f, 0.0f, 1.0f, 1.0f, status);

  std::string name = file_name;
  int32_t result = GS_SELECTION_FAILED;
  {
    // The inner block ends the life of the selection, and of its two large name lists, before the
    // caller's settings are restored.
    Selection selection(num_prompt, prompt, num_info, info, mode, confirm);
    result = selection.run(name, status);
  }

  // A separate status lets the restoring go ahead when the selection has ended on a bad one.
  int32_t restore = STATUS_GOOD;
  PG_DATAWINDOW(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, restore);
  PG_VIEWPORT(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, restore);
  GS_SET_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, restore);
  GS_SET_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, restore);
  gs_store().menu_boxes = saved_boxes;
  gs_store().menu_layout = saved_layout;
  gs_resume_recording(recording);
  retstat = result;
  // A selection that failed, or ended on a bad status, records and logs
  // nothing: it chose nothing.
  if (result == GS_SELECTION_FAILED) return;
  if (result == GS_SELECTION_CHOSEN) file_name = name;
  const bool cancelled = result == GS_SELECTION_CANCELLED;
  gs_record_line(cancelled ? "\\\\" : file_name, status);
  gs_log_line("GUI: FILE SELECTION", status);
  gs_log_line(cancelled ? "<CANCEL>" : "FILE = " + std::string(trim_blanks(file_name)), status);
}

// Replaces the text by the longest beginning shared by the flagged names of both lists. The text
// passed in does not take part in the comparison, and it is returned unchanged when no name is
// flagged.
void GS_SUBFILE(const IO_NAME_LIST& files, const IO_NAME_LIST& directories, std::string& text, int32_t& status) {
  static constexpr const char* SUB_POSITION = "Subroutine GS_SUBFILE ";
  if (status_bad_on_entry(status, SUB_POSITION)) return;
  if (directories.max < 1) return status_fail(status, GS_BASE + 1, SUB_POSITION);
  if (files.max < 2) return status_fail(status, GS_BASE + 5, SUB_POSITION);
  bool first = true;
  auto take = [&](const IO_NAME_LIST& list) {
    // The count is held to the number of flags, since a flag is read for each name.
    const int32_t count = std::min<int32_t>(list.num, static_cast<int32_t>(list.flags.size()));
    for (int32_t i = 1; i <= count; ++i) {
      if (!list.flags[static_cast<std::size_t>(i - 1)]) continue;
      const std::string name = list.name(i);
      // The first flagged name is taken whole, and each later one can only shorten it.
      if (first) {
        text = name;
        first = false;
        continue;
      }
      // "scan1" followed by "scan27" leaves "scan", and "sample" after that leaves "s". Names with
      // nothing in common leave an empty text.
      const std::size_t n = std::min(trim_blanks(text).size(), name.size());
      std::size_t k = 0;
      while (k < n && text[k] == name[k]) ++k;
      text.resize(k);
    }
  };
  take(files);
  // The shortening continues from the result of the files, so a directory can cut the text
  // further.
  take(directories);
}
