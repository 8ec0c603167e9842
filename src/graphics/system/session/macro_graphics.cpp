/*
 * Hands the services of MacroGraphics on to the global graphics routines of the same names,
 * turning vectors of lines into the counts and separate arguments those routines take. Callers
 * fetch the object through macro_graphics(), which returns the installed binding or, when there is
 * none, the default object held here. The only state is that one pointer; results and failures
 * travel back through the reference arguments.
 */
#include "graphics/system/session/macro_graphics.h"

#include <algorithm>

#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/widgets/file_selection.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/widgets/text_entry.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "graphics/system/widgets/window_format.h"

namespace talvo {

namespace {

int32_t line_count(const std::vector<std::string>& lines) { return static_cast<int32_t>(lines.size()); }

// The number of lines a box is declared to hold: at least 1, as the boxes
// refuse a smaller maximum even for an empty text.
int32_t capacity(const std::vector<std::string>& lines) { return std::max<int32_t>(1, line_count(lines)); }

}  // namespace

// Each service is the graphics system's routine, with the line counts taken
// from the texts.
void MacroGraphics::GS_INQ_WINDOWFORMAT(int32_t& format, float& width, float& height, int32_t& status) {
  ::GS_INQ_WINDOWFORMAT(format, width, height, status);
}
// The leading :: matters here and in the other plain forwards: without it a member with the same
// arguments would call itself without end.
void MacroGraphics::GS_SET_MENULAYOUT(int fill_order, int columns, int title_chars, int item_chars, int32_t& status) {
  ::GS_SET_MENULAYOUT(fill_order, columns, title_chars, item_chars, status);
}
// Title and items each go as a declared maximum, the real count and the lines. An empty title is
// thus passed as maximum 1 with count 0, and three items as 3 and 3.
void MacroGraphics::GS_FMENU(const std::vector<std::string>& title, const std::vector<std::string>& items,
                             int32_t& status) {
  ::GS_FMENU(capacity(title), line_count(title), title, capacity(items), line_count(items), items, status);
}
void MacroGraphics::GS_INP_MENUCHOICE(const std::vector<std::string>& items, int mode, int& input_type,
                                      std::string& command, float& x, float& y, int32_t& status) {
  // The routine works on an int32_t of its own, which starts from the caller's value.
  int32_t type = input_type;
  ::GS_INP_MENUCHOICE(capacity(items), line_count(items), items, mode, type, command, x, y, status);
  // Copied back whatever the status is, so callers must test the status before relying on the
  // type.
  input_type = type;
}
void MacroGraphics::GS_MESSAGE(const std::vector<std::string>& lines, int32_t& status) {
  ::GS_MESSAGE(lines, status);
}
void MacroGraphics::GS_FWARNING(const std::vector<std::string>& lines, int32_t& status) {
  ::GS_FWARNING(capacity(lines), line_count(lines), lines, status);
}
void MacroGraphics::GS_FPROMPT(const std::vector<std::string>& lines, int32_t& status) {
  ::GS_FPROMPT(capacity(lines), line_count(lines), lines, status);
}
void MacroGraphics::GS_PPROMPT(const std::vector<std::string>& lines, int32_t& status) {
  ::GS_PPROMPT(capacity(lines), line_count(lines), lines, status);
}
// Reaches the GS_UPDATE of the graphics session, which does nothing while the graphics are closed.
void MacroGraphics::GS_UPDATE(int32_t& status) { ::GS_UPDATE(status); }
void MacroGraphics::GS_BACKGROUND(int32_t& status) { ::GS_BACKGROUND(status); }

// Unlike the boxes, the typed questions get no declared maximum: empty help or error lists are
// passed with a count of 0. The same holds for GS_INPR, GS_INPS and GS_INPC.
void MacroGraphics::GS_INPI(bool range, int32_t lower, int32_t upper, bool with_default, std::string_view prompt,
                            const std::vector<std::string>& help, const std::vector<std::string>& error, int32_t& value,
                            int32_t& status) {
  ::GS_INPI(range, lower, upper, with_default, prompt, line_count(help), help, line_count(error), error, value,
            status);
}
void MacroGraphics::GS_INPR(bool range, float lower, float upper, bool with_default, std::string_view prompt,
                            const std::vector<std::string>& help, const std::vector<std::string>& error, float& value,
                            int32_t& status) {
  ::GS_INPR(range, lower, upper, with_default, prompt, line_count(help), help, line_count(error), error, value,
            status);
}
// The question shows one prompt line: the first; the further lines come
// first in the help, so that nothing of the question is lost.
void MacroGraphics::GS_INPL(const std::vector<std::string>& prompt, const std::vector<std::string>& help, bool& value,
                            int32_t& status) {
  // front() on an empty vector is undefined, so a question without prompt lines is asked with an
  // empty one.
  const std::string first = prompt.empty() ? std::string() : prompt.front();
  std::vector<std::string> info;
  // With the prompt A, B, C and the help H, the question shows A and the help becomes B, C, H with
  // a count of 3. The size test also keeps begin() + 1 from passing the end of an empty prompt.
  if (prompt.size() > 1) info.assign(prompt.begin() + 1, prompt.end());
  info.insert(info.end(), help.begin(), help.end());
  ::GS_INPL(false, false, false, true, first, line_count(info), info, 0, {}, value, status);
}
void MacroGraphics::GS_INPS(bool with_default, std::string_view prompt, const std::vector<std::string>& help,
                            const std::vector<std::string>& error, int mode, int& length, std::string& text,
                            int32_t& status) {
  // The length goes both ways: the caller's value is passed in and the routine's result is copied
  // back below.
  int32_t num_chars = length;
  ::GS_INPS(with_default, prompt, line_count(help), help, line_count(error), error, mode, num_chars, text, status);
  length = num_chars;
}
// Callers cannot choose a mode here, as they can in GS_INPS; a fixed 1 is passed before the text.
void MacroGraphics::GS_INPC(bool with_default, std::string_view prompt, const std::vector<std::string>& help,
                            const std::vector<std::string>& error, std::string& text, int32_t& status) {
  ::GS_INPC(with_default, prompt, line_count(help), help, line_count(error), error, 1, text, status);
}

void MacroGraphics::PG_CLEAR(int32_t& status) { ::PG_CLEAR(status); }
// The text font only matters for drawing: with no window (menus typed as
// text) the font is left alone rather than reported as unopened.
void MacroGraphics::PG_INQ_TEXTFONT(int32_t& font, int32_t& status) {
  // While the graphics are closed, font keeps the value the caller gave it, so callers should
  // initialise it before asking.
  if (PG_INQ_OPEN(status)) ::PG_INQ_TEXTFONT(font, status);
}
// Skipped under the same condition as the inquiry, so a caller that saves, changes and restores
// the font can run unchanged without a window.
void MacroGraphics::PG_TEXTFONT(int32_t font, int32_t& status) {
  if (PG_INQ_OPEN(status)) ::PG_TEXTFONT(font, status);
}

// The record is copied because the input narrows the region of interest
// of the record it shows for a moment (the enlarged block of a two-click
// point). The spy-glass is allowed, the points are not joined.
void MacroGraphics::GS_INPS_FCOORDINATES(const IMAGE_RECORD& data, std::string_view prompt,
                                         const std::vector<std::string>& help, int max_points, int& num_points,
                                         std::vector<float>& x, std::vector<float>& y, int32_t& status) {
  // A copy is also what allows data to stay const for the caller, at the price of duplicating the
  // record for each call.
  IMAGE_RECORD shown = data;
  // Empty help becomes a single blank line, so the count passed on is at least 1.
  const std::vector<std::string> info = help.empty() ? std::vector<std::string>{" "} : help;
  int32_t points = num_points;
  ::GS_INPS_FCOORDINATES(true, shown, std::string(prompt), line_count(info), info, false, max_points, points, x, y,
                         status);
  num_points = points;
}

void MacroGraphics::GS_FILESELECTION(const std::vector<std::string>& prompt, const std::vector<std::string>& help,
                                     int file_kind, bool& cancelled, std::string& file_name, int32_t& status) {
  // Starts as cancelled, so if the routine leaves the value untouched, the caller is not told that
  // a file was chosen.
  int32_t retstat = GS_SELECTION_CANCELLED;
  ::GS_FILESELECTION(capacity(prompt), line_count(prompt), prompt, capacity(help), line_count(help), help, file_kind,
                     false, retstat, file_name, status);
  // Every result other than a chosen file counts as cancelled, so a new result code would be
  // reported that way too.
  cancelled = retstat != GS_SELECTION_CHOSEN;
}

void MacroGraphics::GS_MARK(float x, float y, float size, int32_t& status) { ::GS_MARK(x, y, size, status); }

namespace {
MacroGraphics g_graphics_system;
// Null stands for the default object, which makes the pointer valid from program start without any
// installing call.
MacroGraphics* g_binding = nullptr;
}  // namespace

// The pointer is looked up at each call. A reference kept by a caller goes on naming the old
// binding after another one is installed.
MacroGraphics& macro_graphics() { return g_binding ? *g_binding : g_graphics_system; }

// Only the address is stored: nothing is owned or deleted, and the previous binding is not
// remembered. Code that installs one must put the old one back, or pass nullptr, before its own
// object is destroyed.
void set_macro_graphics(MacroGraphics* binding) { g_binding = binding; }

void install_graphics_services() { set_macro_graphics(nullptr); }

}  // namespace talvo
