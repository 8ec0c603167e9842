/*
 * Runs the on-line crystallography menu: it waits for a button or for the next file of a sequence,
 * carries out the command and draws the image with its peaks. TVO_GUI_XTALLOGRAPHY checks the
 * image size, reserves the peak list and starts an XtalSession, whose run hands a set of callbacks
 * to run_menu_loop. In each turn next_input supplies a command, either chosen by the user or made
 * up under automatic input, and answer acts on it. The image and experiment come from
 * record_pointers(), the alarm settings from xtal_run_state(); the rest lasts for one visit.
 */
#include "series/crystallography/xtal_interface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string_view>
#include <vector>

#include "calibration/calibrant/geometry_command.h"
#include "dialogue/files/file_series.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fitting/peaks/peak_display.h"
#include "fitting/peaks/peak_search_gui.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menu_loop.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/image_click.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/kit_rows.h"
#include "imageops/kit/movement_menu.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"

namespace talvo {

// Returned by reference: the alarm questions and sound_alarm change these settings in place.
XtalRunState& xtal_run_state() { return crystallography().online; }

// Turns the time of day into a time that keeps rising over midnight, so that differences between
// readings can be used as intervals. A reading below the previous one means a new day: 86399
// followed by 2 gives 86399 and 86402, 3 seconds apart. A negative last_ stands for no reading
// yet.
double XtalClock::now(int32_t& status) {
  float time_of_day = 0.0f;
  float process = 0.0f;
  IO_TIMES(time_of_day, process, status);
  if (last_ >= 0.0f && time_of_day < last_) days_ += 86400.0;
  last_ = time_of_day;
  return days_ + time_of_day;
}

}  // namespace talvo

using namespace talvo;

namespace {

constexpr std::string_view kPosition = "Subroutine TVO_GUI_XTALLOGRAPHY V0.5";
// The search and the drawing are both told this size along with a bare pointer, so the peak list
// must really have this many entries.
constexpr int32_t kMaxPeaks = 20000;
constexpr int32_t kWaitMode = 2;
constexpr int32_t kPollMode = GS_POLL;
constexpr std::size_t kAutoItem = 3;  // "AUTO INPUT" / "STOP INPUT"

// The button texts are also the commands that answer compares, so a changed text must be changed
// in answer, in the shared rows and in the lists below as well.
const std::vector<std::string> kItems = {"EXIT",         "?",           "HELP",      "AUTO INPUT", "DISPLAY",
                                         "EXCHANGE",     "FULL",        "INPUT",     "OPTIONS",    "MOVEMENT",
                                         "PRINT",        "UN-ZOOM",     "ZOOM IN",   "Z-SCALING",  "NEXT FILE",
                                         "PREV FILE",    "SET GEOMETRY", "PEAK SEARCH", "SPY-GLASS", "MASK"};

const char* const kAutoHelp = "AUTO INPUT: Automatically input files from a sequence";
const char* const kStopHelp = "STOP INPUT: Cancel automatic input of files from a file sequence";

// The "?" list, in its own order.
const std::vector<std::string> kHelp = {
    "EXIT: Exit Interface and return to main interfaces menu",
    "?: This help on the menu choices",
    "HELP: Help text on this grphical menu",
    kAutoHelp,
    "DISPLAY: Further graphical display possibilities",
    "EXCHANGE: Swap current data with the \"memory\"",
    "INPUT: Input data from a file on disk",
    "FULL: View image of full data",
    "OPTIONS: Further display control menu",
    "MOVEMENT: Easily controlled movement around an image",
    "PRINT: Output current graphics to PostScript file",
    "UN-ZOOM: Zoom out to see more of the data",
    "ZOOM IN: Graphical region definition",
    "Z-SCALING: Automatic or user control of intensity display range",
    "NEXT FILE: Input \"next\" file in a file sequence",
    "PREV FILE: Input \"previous\" file in a file sequence",
    "SET GEOMETRY: Define diffraction geometry",
    "PEAK SEARCH: Find, display, and calculate statistics on peaks",
    "SPY-GLASS: Cursor controlled \"real-time\" zoom window",
    "MASK: Defined regions to be ignored in the peak search, etc."};
// Counted from 0 in kHelp. It equals kAutoItem, but the two lists differ in order further on
// (INPUT comes before FULL here), so the positions are kept apart.
constexpr std::size_t kAutoHelpLine = 3;

const std::vector<std::string> kWelcome = {" ", "WELCOME TO ON-LINE", " ", "CRYSTALLOGRAPHY GUI", " ",
                                           "PRESS \"INPUT\" TO ", " ", "SELECT A FILE", " ", " "};
const std::vector<std::string> kInputPrompt = {"SELECT FILE TO INPUT IMAGE DATA",
                                               "(click on \"HELP\" for list of formats)"};

// While no image is defined, answer refuses these with a warning. AUTO INPUT is not among them
// because it makes its own check with its own message.
constexpr std::array<std::string_view, 9> kNeedData = {"DISPLAY",      "MOVEMENT",    "PRINT",
                                                       "ZOOM IN",      "Z-SCALING",   "SET GEOMETRY",
                                                       "PEAK SEARCH",  "SPY-GLASS",   "MASK"};
// After these only the menu is drawn again.
constexpr std::array<std::string_view, 7> kMenuOnly = {"MASK",    "MOVEMENT", "PEAK SEARCH", "OPTIONS",
                                                       "SPY-GLASS", "PRINT",  "Z-SCALING"};

bool listed(std::string_view command, const auto& list) {
  return std::find(list.begin(), list.end(), command) != list.end();
}

// One visit of the interface.
class XtalSession {
 public:
  // The options, file name and peak list are held by reference and must outlive the session. The
  // items and help are copies, since set_auto rewrites one entry in each.
  XtalSession(const INPUT_OPTIONS_BLOCK& options, std::string& file_name, std::vector<TVO_PEAK_RECORD>& peaks)
      : options_(options), file_name_(file_name), peaks_(peaks), items_(kItems), help_(kHelp) {
    // Points into this object, and the actions in shared_ capture this, so a copied session would
    // still work on the original.
    context_.print_type = &print_type_;
  }

  void run(int32_t& status);

 private:
  // Changes the flag, the way of waiting, the button and its help line together. The button has to
  // change because its text decides whether answer starts or stops automatic input.
  void set_auto(bool on) {
    automatic_ = on;
    mode_ = on ? kPollMode : kWaitMode;
    items_[kAutoItem] = on ? "STOP INPUT" : "AUTO INPUT";
    help_[kAutoHelpLine] = on ? kStopHelp : kAutoHelp;
  }
  void draw_peaks(int32_t& status) {
    if (number_ > 0) TVO_DRAW_PEAKS(xtal_run_state().draw_bad, kMaxPeaks, number_, peaks_.data(), status);
  }
  void peak_search(IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status) {
    // Cleared first, so that the count of an earlier search is not passed on to this one.
    number_ = 0;
    TVO_GUI_PEAKSEARCH(false, file_name_, false, data, kMaxPeaks, number_, experiment, peaks_.data(),
                       xtal_run_state().draw_bad, status);
  }
  void start_auto(int32_t& status);
  void ask_auto_questions(int32_t& status);
  bool alarm_due(double now) const;
  void sound_alarm(int32_t& status);
  void draw_display(int32_t& status);
  menu_input next_input(const std::vector<std::string>& items, int32_t& status);
  void answer(const std::string& c, menu_turn& t, int32_t& status);

  const INPUT_OPTIONS_BLOCK& options_;
  std::string& file_name_;
  std::vector<TVO_PEAK_RECORD>& peaks_;
  std::vector<std::string> items_;
  std::vector<std::string> help_;
  // Number of entries in use at the front of peaks_. It goes back to 0 whenever another image is
  // put in place, so that old peaks are not drawn over it.
  int32_t number_ = 0;
  bool automatic_ = false;
  // Kept for this visit, unlike the alarm settings, which are in xtal_run_state().
  bool auto_search_ = false;
  int32_t mode_ = kWaitMode;
  XtalClock clock_;
  // This time and the next two are readings of clock_, in seconds, and may be compared only with
  // other readings of it.
  double last_check_ = 0.0;
  double last_new_file_ = 0.0;
  double last_action_ = 0.0;
  bool idle_ = false;  // the previous wait returned nothing
  bool alarm_ = false;  // the alarm sounded in place of this wait
  // Shared with the button actions through context_ and with TVO_IMAGE; draw_display sets it again
  // after plotting the image.
  std::string print_type_ = "masked_image";
  kit_context context_;
  // The buttons answered as in the other image interfaces; the peak list
  // belongs to the image that goes to the memory, and the peaks are drawn
  // again over a display that the mask or the scaling drew.
  const std::vector<kit_row> shared_ = {
      followed_by(shared_row("EXCHANGE"), [this](kit_turn&, int32_t&) { number_ = 0; }),
      shared_row("FULL"),
      followed_by(shared_row("MASK"), [this](kit_turn&, int32_t& status) { draw_peaks(status); }),
      shared_row("OPTIONS"),
      shared_row("UN-ZOOM"),
      shared_row("ZOOM IN"),
      shared_row("DISPLAY"),
      shared_row("PRINT"),
      followed_by(shared_row("Z-SCALING"), [this](kit_turn&, int32_t& status) { draw_peaks(status); }),
  };
};

void XtalSession::start_auto(int32_t& status) {
  set_auto(true);
  ask_auto_questions(status);
  // Escaping from the questions leaves automatic input off.
  if (status != STATUS_GOOD) set_auto(false);
}

void XtalSession::ask_auto_questions(int32_t& status) {
  XtalRunState& run = xtal_run_state();
  GS_INPL(true, false, true, true, "SET TIME-OUT ALARM", 6,
          {"You may choose to set a time-out alarm, so that if there is not a",
           "new file after a set number of seconds the alarm will notify you.",
           "This is to help spot failures in data collection.", " ",
           "Enter \"YES\" to set the alarm, and the number of seconds will be", "requested."},
          1, {"Enter \"YES\" or \"NO\""}, run.alarm, status);
  // Escaping here skips the remaining questions; start_auto sees the bad status and switches
  // automatic input off again.
  if (status != STATUS_GOOD) return;
  if (run.alarm) {
    GS_INPI(true, 5, 3600, true, "ALARM TIME-OUT (SECONDS)", 2,
            {"Enter number of seconds between data input, prior to", "issuing a warning alarm."}, 1,
            {"Enter number of seconds"}, run.alarm_seconds, status);
    // The time-out counts from this answer, not from the last file, which may have been read long
    // before.
    last_new_file_ = clock_.now(status);
  }
  GS_INPL(true, false, true, true, "AUTO PEAK SEARCH", 5,
          {"The peak search algorithm may be applied automatically to each",
           "image on input. Enter \"YES\" to have automatic peak searching.",
           "Normal peaks are displayed as red crosses, and saturated peaks",
           "are displayed with yellow crosses. Yellow asterisks denoted", "\"bad\" saturated peaks."},
          1, {"Enter \"YES\" or \"NO\""}, auto_search_, status);
}

bool XtalSession::alarm_due(double now) const {
  if (!xtal_run_state().alarm || !idle_) return false;
  // Cut to whole seconds and then compared with "more than": a time-out of 60 is not yet due at
  // 60.9 seconds but is at 61.
  const auto elapsed = static_cast<int64_t>(now - last_new_file_);
  return elapsed > xtal_run_state().alarm_seconds;
}

void XtalSession::sound_alarm(int32_t& status) {
  for (int k = 0; k < 20; ++k) IO_WRITE(std::string(1, '\a'), status);
  GS_FWARNING(1, 1, {"TIME-OUT ALARM: NEW FILE DOESN'T EXIST YET"}, status);
  // idle_ and last_new_file_ stay as they are, so without this the alarm would be due again on the
  // next turn. The user sets it again through AUTO INPUT.
  xtal_run_state().alarm = false;
  set_auto(false);
}

void XtalSession::draw_display(int32_t& status) {
  const IMAGE_RECORD& data = *record_pointers().current_data;
  // Without an image the welcome prompt takes the place of the plot.
  if (!data.defined) {
    GS_PPROMPT(10, 10, kWelcome, status);
  } else {
    GS_MPLOT(data, status);
    set_print_type(print_type_, "masked_image");
    // Drawn after the image, which would otherwise cover the crosses.
    draw_peaks(status);
  }
}

// The wait of a turn: the alarm when it is due, the next file of the
// sequence under automatic input, or the user's choice.
menu_input XtalSession::next_input(const std::vector<std::string>& items, int32_t& status) {
  menu_input in;
  // Marks the input as a choice, so that a command filled in below passes for a pressed button.
  in.type = GS_TYPE_CHOICE;
  alarm_ = false;
  const double now = clock_.now(status);
  if (alarm_due(now)) {
    alarm_ = true;
    sound_alarm(status);
  } else if (automatic_ && idle_ && now - last_check_ > 1.0) {
    // Looks for a new file at most about once a second. With the last check at 100.0, a turn at
    // 100.8 goes on to the ordinary wait and one at 101.1 looks again.
    last_check_ = now;
    int code = 0;
    std::string next;
    IO_NEWFILENAME(file_name_, 1, 1, code, next, status);
    // The name found is not used here: the command makes answer read the file through
    // FIO_GUI_INPUT, just as the button does.
    if (code == 0) in.command = "NEXT FILE";
    // Sends the next turn to wait_for_choice, so that the user's clicks are served between two
    // looks for a file. The alarm, which also needs idle_, has to wait for that turn too.
    idle_ = false;
  } else {
    in = wait_for_choice(items, mode_, status);
    idle_ = in.type == GS_TYPE_NOTHING;
    if (!idle_) {
      last_action_ = now;
    } else {
      // Sleeps only when the last choice is more than a second old: polling then does not keep the
      // processor busy, yet the menu answers quickly just after a click.
      if (now - last_action_ > 1.0) IO_SLEEP(1.0f, status);
      // No button has this name, so no command is carried out for an empty wait.
      in.command = "null";
    }
  }
  return in;
}

// One menu choice, on the records as they were when the turn began.
void XtalSession::answer(const std::string& c, menu_turn& t, int32_t& status) {
  IMAGE_RECORD& data = *record_pointers().current_data;
  EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
  const auto num_items = static_cast<int32_t>(t.help.size());
  if (listed(c, kNeedData) && !data.defined) {
    GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
    return;
  }
  // The shared buttons are tried first; the chain below handles those particular to this
  // interface.
  if (const kit_row* row = find_row(shared_, c)) {
    run_kit_action(*row, context_, t, status);
  } else if (c == "EXIT") {
    t.leave = true;
  } else if (c == "?") {
    GS_MESSAGE(num_items, num_items, t.help, status);
  } else if (c == "AUTO INPUT") {
    if (data.defined)
      start_auto(status);
    else
      GS_FWARNING(1, 1, {"NO FILES DEFINED: USE \"INPUT\" TO SELECT A FILE"}, status);
  } else if (c == "STOP INPUT") {
    set_auto(false);
  } else if (c == "HELP") {
    TVO_XTAL_WELCOME_TEXT(true, status);
  } else if (c == "INPUT") {
    FIO_GUI_INPUT(kInputPrompt, FIO_INPUT_SELECTION, options_, file_name_, data, experiment, status);
    // Reset whatever the outcome of the input, since the peaks were found on the image before it.
    number_ = 0;
  } else if (c == "MOVEMENT") {
    TVO_IMAGE(true, data, experiment, print_type_, status);
  } else if (c == "NEXT FILE") {
    FIO_GUI_INPUT(kInputPrompt, 1, options_, file_name_, data, experiment, status);
    number_ = 0;
    // Needs automatic input to be on, so NEXT FILE pressed by hand without it does not start a
    // search. It comes after the reset, and its new count is what draw_display uses.
    if (data.defined && automatic_ && auto_search_) peak_search(data, experiment, status);
    // Restarts the time-out; the reading is taken after the search, so the time spent searching
    // does not count as waiting.
    last_new_file_ = clock_.now(status);
  } else if (c == "SET GEOMETRY") {
    TVO_GEOMETRY(true, data, experiment, status);
  } else if (c == "PEAK SEARCH") {
    peak_search(data, experiment, status);
  } else if (c == "PREV FILE") {
    FIO_GUI_INPUT(kInputPrompt, -1, options_, file_name_, data, experiment, status);
    number_ = 0;
  } else if (c == "SPY-GLASS") {
    // The call needs somewhere to put the points, but nothing here uses them: the command is for
    // looking, not for picking positions.
    int32_t count = 0;
    std::vector<float> x;
    std::vector<float> y;
    GS_INPS_FCOORDINATES(true, data, "CLICK HERE TO END", 5,
                         {"Move the cursor into the displayed image.", "The \"spy-glass\" will show a zoomed in",
                          "region of the image centred around the", "cursor position. As the cursor moves so",
                          "should the spy-glass image."},
                         false, 1, count, x, y, status);
  }
  // These either leave the display standing or, like MASK and Z-SCALING, have already put the
  // peaks back on it. Without data the flag stays as it was.
  if (listed(c, kMenuOnly) && data.defined) t.redraw_display = false;
}

void XtalSession::run(int32_t& status) {
  // All three times start from one reading, so that no interval includes time before this visit.
  last_check_ = clock_.now(status);
  last_new_file_ = last_check_;
  last_action_ = last_check_;
  menu_loop loop;
  loop.rows = [this] {
    std::vector<menu_row> rows;
    // Built from items_ at each call, which is how STOP INPUT comes to replace AUTO INPUT. Each
    // action keeps its own copy of the text, as the row may outlive a later change to items_.
    for (const std::string& item : items_)
      rows.push_back({item, {}, menu_redraw::everything,
                      [this, item](menu_turn& t, int32_t& s) { answer(item, t, s); }});
    return rows;
  };
  loop.help = [this] { return help_; };
  loop.draw_display = [this](int32_t& s) { draw_display(s); };
  loop.menu_with_display = true;
  loop.draw_menu = [](const std::vector<std::string>& items, int32_t& s) {
    set_workbench_layout(FILL_DOWN_COLUMNS, 4, 12, 9, s);
    draw_workbench_menu({}, items, s);
  };
  loop.wait = [this](const std::vector<std::string>& items, int32_t& s) { return next_input(items, s); };
  // After the alarm the menu alone is drawn again.
  loop.before = [this](menu_turn& t, int32_t& s) {
    if (s != STATUS_GOOD || !alarm_) return false;
    // alarm_ was set by next_input in this turn and is cleared at the next one, so the display is
    // spared just once.
    t.redraw_display = false;
    return true;
  };
  loop.click = [](menu_turn& t, int32_t& s) {
    IMAGE_RECORD& data = *record_pointers().current_data;
    // A click has nothing to act on until an image is defined.
    if (data.defined)
      TVO_CLICK(data, t.in.x, t.in.y, *record_pointers().current_experiment, t.redraw_display, t.redraw_menu, s);
  };
  loop.turn_ends = [](bool leave, int32_t& s) {
    // Comes before the test, so that escaping from a question ends the turn and not the session; a
    // status still bad after it ends the loop.
    IO_RESET_ESCAPE(s);
    return s != STATUS_GOOD || leave;
  };
  run_menu_loop(loop, status);
}

}  // namespace

void TVO_GUI_XTALLOGRAPHY(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    // The current record must have a size even when no image has been read into it; whether it is
    // defined is tested later, command by command.
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  }
  std::vector<TVO_PEAK_RECORD> peaks;
  try {
    // Reserved at full size here, where running out of memory can be turned into a status. The
    // list is declared before the session, so it outlives the reference kept there.
    peaks.resize(kMaxPeaks);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, kPosition);
  }
  XtalSession session(input_options, file_name, peaks);
  session.run(status);
}

// Makes the same checks on status and image size as the full interface, each with its own position
// text, and then only shows a warning; the options and file name are not used.
void TVO_GUI_EXTREME_XTAL(const INPUT_OPTIONS_BLOCK&, std::string&, int32_t& status) {
  static constexpr std::string_view kExtremePosition = "Subroutine TVO_GUI_EXTREME_XTAL V0.1";
  if (status_bad_on_entry(status, kExtremePosition)) return;
  const IMAGE_RECORD& data = *record_pointers().current_data;
  if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kExtremePosition);
  if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kExtremePosition);
  GS_BACKGROUND(status);
  GS_FWARNING(1, 1, {"NOT AVAILABLE YET"}, status);
}
