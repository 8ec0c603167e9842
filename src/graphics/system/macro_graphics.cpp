/*
 * Lets macro commands use graphics through one replaceable object. The base class answers each
 * service with an interim message, and a derived class forwards most of them to the global
 * graphics routines, adding line counts and converting argument types. Callers obtain the current
 * object from macro_graphics(), which falls back to the base class until a binding is set. The
 * binding is one pointer for the whole program, so installing another affects every later call of
 * macro_graphics().
 */
#include "graphics/system/macro_graphics.h"

#include <algorithm>

#include "dialogue/not_yet.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/drawing_styles.h"
#include "graphics/system/graphics_session.h"
#include "graphics/system/interface_styles.h"
#include "graphics/system/menus.h"
#include "graphics/system/message_boxes.h"
#include "graphics/system/text_entry.h"
#include "graphics/system/value_questions.h"
#include "graphics/system/warning_boxes.h"
#include "graphics/system/window_format.h"

namespace talvo {

// Without a graphics system every service is an interim: it says so and
// leaves the status good. Outputs stay as they were, except where the caller
// needs an answer to go on: the menu choice is "EXIT" (so a menu loop ends),
// the file selection is cancelled and no point is clicked.

void MacroGraphics::GS_INQ_WINDOWFORMAT(int32_t& format, float& width, float& height, int32_t& status) {
  // A bad status returns before the message and before any output is set, so an earlier failure
  // passes through unchanged.
  if (status != STATUS_GOOD) return;
  TVO_NOT_YET("GS_INQ_WINDOWFORMAT (window format, graphics system)");
  format = 0;
  // The answer describes an upright page, with the width as a fraction of a height of 1, so that a
  // caller can go on calculating with non-zero sizes.
  width = 0.7071f;
  height = 1.0f;
}

void MacroGraphics::GS_SET_MENULAYOUT(int, int, int, int, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_SET_MENULAYOUT (menu layout, graphics system)");
}

void MacroGraphics::GS_FMENU(const std::vector<std::string>&, const std::vector<std::string>&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_FMENU (graphical menu, graphics system)");
}

void MacroGraphics::GS_INP_MENUCHOICE(const std::vector<std::string>&, int, int& input_type, std::string& command,
                                      float&, float&, int32_t& status) {
  if (status != STATUS_GOOD) return;
  TVO_NOT_YET("GS_INP_MENUCHOICE (graphical menu choice, graphics system)");
  // The type and the command are set together, so that the caller takes "EXIT" for a choice made
  // in the menu. The two coordinates are left untouched, as no position was clicked.
  input_type = GS_INPUT_CHOICE;
  command = "EXIT";
}

void MacroGraphics::GS_MESSAGE(const std::vector<std::string>&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_MESSAGE (message box, graphics system)");
}

void MacroGraphics::GS_FWARNING(const std::vector<std::string>&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_FWARNING (warning box, graphics system)");
}

void MacroGraphics::GS_FPROMPT(const std::vector<std::string>&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_FPROMPT (prompt box, graphics system)");
}

void MacroGraphics::GS_PPROMPT(const std::vector<std::string>&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_PPROMPT (page prompt box, graphics system)");
}

void MacroGraphics::GS_UPDATE(int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_UPDATE (window update, graphics system)");
}

void MacroGraphics::GS_BACKGROUND(int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_BACKGROUND (page background, graphics system)");
}

void MacroGraphics::GS_INPI(bool, int32_t, int32_t, bool, std::string_view, const std::vector<std::string>&,
                            const std::vector<std::string>&, int32_t&, int32_t& status) {
  // The value keeps what the caller put in, so a caller that passes a default gets it back as the
  // answer.
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_INPI (graphical integer input, graphics system)");
}

void MacroGraphics::GS_INPR(bool, float, float, bool, std::string_view, const std::vector<std::string>&,
                            const std::vector<std::string>&, float&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_INPR (graphical real input, graphics system)");
}

void MacroGraphics::GS_INPL(const std::vector<std::string>&, const std::vector<std::string>&, bool&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_INPL (graphical YES/NO input, graphics system)");
}

void MacroGraphics::GS_INPS(bool, std::string_view, const std::vector<std::string>&, const std::vector<std::string>&,
                            int, int&, std::string&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_INPS (graphical text input, graphics system)");
}

void MacroGraphics::GS_INPC(bool, std::string_view, const std::vector<std::string>&, const std::vector<std::string>&,
                            std::string&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_INPC (graphical text input, graphics system)");
}

void MacroGraphics::GS_INPS_FCOORDINATES(const IMAGE_RECORD&, std::string_view, const std::vector<std::string>&, int,
                                         int& num_points, std::vector<float>&, std::vector<float>&,
                                         int32_t& status) {
  if (status != STATUS_GOOD) return;
  TVO_NOT_YET("GS_INPS_FCOORDINATES (coordinate input, graphics system)");
  // Zero points tells the caller not to read the coordinate vectors, which are left as they came.
  num_points = 0;
}

void MacroGraphics::GS_FILESELECTION(const std::vector<std::string>&, const std::vector<std::string>&, int,
                                     bool& cancelled, std::string&, int32_t& status) {
  if (status != STATUS_GOOD) return;
  TVO_NOT_YET("GS_FILESELECTION (file selection, graphics system)");
  // The file name is not written, so the cancel flag is what tells the caller that there is no
  // selection.
  cancelled = true;
}

void MacroGraphics::GS_MARK(float, float, float, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_MARK (position mark, graphics system)");
}

void MacroGraphics::PG_CLEAR(int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("PG_CLEAR from the macro commands (graphics binding)");
}

void MacroGraphics::PG_INQ_TEXTFONT(int32_t&, int32_t& status) {
  // The font argument keeps the caller's value; only the message is given.
  if (status == STATUS_GOOD) TVO_NOT_YET("PG_INQ_TEXTFONT from the macro commands (graphics binding)");
}

void MacroGraphics::PG_TEXTFONT(int32_t, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("PG_TEXTFONT from the macro commands (graphics binding)");
}

namespace {
// A plain base object, so the interims can be called through the same interface as the real
// services.
MacroGraphics g_no_graphics;
// Null means that no binding is set. The pointer does not own its object.
MacroGraphics* g_binding = nullptr;

// The boxes and questions take their line counts as int32_t, while a vector gives an unsigned
// size.
int32_t count(const std::vector<std::string>& lines) { return static_cast<int32_t>(lines.size()); }

// The number of lines a box is declared to hold: at least 1, as the boxes
// refuse a smaller maximum even for an empty text.
int32_t capacity(const std::vector<std::string>& lines) { return std::max<int32_t>(1, count(lines)); }

// The graphics system's binding: each service is the graphics system's
// routine, with the line counts taken from the texts. The file selection,
// the coordinate input and the position mark are not built yet and stay
// the interims of the base class.
class GraphicsSystemServices final : public MacroGraphics {
 public:
  // The leading :: is needed in these methods. Without it the name would be looked up in the class
  // first and find the method itself, which would then call itself or fail to compile.
  void GS_INQ_WINDOWFORMAT(int32_t& format, float& width, float& height, int32_t& status) override {
    ::GS_INQ_WINDOWFORMAT(format, width, height, status);
  }
  void GS_SET_MENULAYOUT(int fill_order, int columns, int title_chars, int item_chars, int32_t& status) override {
    ::GS_SET_MENULAYOUT(fill_order, columns, title_chars, item_chars, status);
  }
  // Capacity and count differ only for an empty text: no title lines give capacity 1 and count 0,
  // while three lines give 3 and 3.
  void GS_FMENU(const std::vector<std::string>& title, const std::vector<std::string>& items,
                int32_t& status) override {
    ::GS_FMENU(capacity(title), count(title), title, capacity(items), count(items), items, status);
  }
  void GS_INP_MENUCHOICE(const std::vector<std::string>& items, int mode, int& input_type, std::string& command,
                         float& x, float& y, int32_t& status) override {
    // The interface uses int and the routine int32_t. A local variable carries the value in and
    // out, so the call does not depend on the two being the same type.
    int32_t type = input_type;
    ::GS_INP_MENUCHOICE(capacity(items), count(items), items, mode, type, command, x, y, status);
    // Copied back whatever the status, so callers should check the status before they trust the
    // type.
    input_type = type;
  }
  // The message, the warning and both prompts follow one pattern: the capacity first, then the
  // true count, then the lines.
  void GS_MESSAGE(const std::vector<std::string>& lines, int32_t& status) override {
    ::GS_MESSAGE(capacity(lines), count(lines), lines, status);
  }
  void GS_FWARNING(const std::vector<std::string>& lines, int32_t& status) override {
    ::GS_FWARNING(capacity(lines), count(lines), lines, status);
  }
  void GS_FPROMPT(const std::vector<std::string>& lines, int32_t& status) override {
    ::GS_FPROMPT(capacity(lines), count(lines), lines, status);
  }
  void GS_PPROMPT(const std::vector<std::string>& lines, int32_t& status) override {
    ::GS_PPROMPT(capacity(lines), count(lines), lines, status);
  }
  void GS_UPDATE(int32_t& status) override { ::GS_UPDATE(status); }
  void GS_BACKGROUND(int32_t& status) override { ::GS_BACKGROUND(status); }

  // The help and error texts pass their plain count, without the minimum of 1 used for the boxes,
  // so an empty vector is passed on as 0 lines.
  void GS_INPI(bool range, int32_t lower, int32_t upper, bool with_default, std::string_view prompt,
               const std::vector<std::string>& help, const std::vector<std::string>& error, int32_t& value,
               int32_t& status) override {
    ::GS_INPI(range, lower, upper, with_default, prompt, count(help), help, count(error), error, value, status);
  }
  void GS_INPR(bool range, float lower, float upper, bool with_default, std::string_view prompt,
               const std::vector<std::string>& help, const std::vector<std::string>& error, float& value,
               int32_t& status) override {
    ::GS_INPR(range, lower, upper, with_default, prompt, count(help), help, count(error), error, value, status);
  }
  // The question shows one prompt line: the first; the further lines come
  // first in the help, so that nothing of the question is lost.
  void GS_INPL(const std::vector<std::string>& prompt, const std::vector<std::string>& help, bool& value,
               int32_t& status) override {
    // The check for an empty prompt is needed because front() on an empty vector is undefined; the
    // question then has an empty line.
    const std::string first = prompt.empty() ? std::string() : prompt.front();
    std::vector<std::string> info;
    // A prompt of "A", "B" with help "H" asks "A" and offers the two help lines "B", "H". The
    // range from begin() + 1 is valid only when there is a first line to skip.
    if (prompt.size() > 1) info.assign(prompt.begin() + 1, prompt.end());
    // The caller's help comes after the rest of the prompt, and the count passed on is that of the
    // joined lines. This method has no error texts to give, hence the 0 and the empty list.
    info.insert(info.end(), help.begin(), help.end());
    ::GS_INPL(false, false, false, true, first, count(info), info, 0, {}, value, status);
  }
  void GS_INPS(bool with_default, std::string_view prompt, const std::vector<std::string>& help,
               const std::vector<std::string>& error, int mode, int& length, std::string& text,
               int32_t& status) override {
    // The length goes in as well as out, so the local copy must start from the caller's value.
    int32_t num_chars = length;
    ::GS_INPS(with_default, prompt, count(help), help, count(error), error, mode, num_chars, text, status);
    length = num_chars;
  }
  // This method has neither a mode nor a length parameter; a fixed 1 is passed after the error
  // lines and no length comes back.
  void GS_INPC(bool with_default, std::string_view prompt, const std::vector<std::string>& help,
               const std::vector<std::string>& error, std::string& text, int32_t& status) override {
    ::GS_INPC(with_default, prompt, count(help), help, count(error), error, 1, text, status);
  }

  void PG_CLEAR(int32_t& status) override { ::PG_CLEAR(status); }
  // The text font only matters for drawing: with no window (menus typed as
  // text) the font is left alone rather than reported as unopened.
  void PG_INQ_TEXTFONT(int32_t& font, int32_t& status) override {
    // With no window open the font variable is not written, so a caller must give it a value
    // before the call if it means to use it afterwards.
    if (PG_INQ_OPEN(status)) ::PG_INQ_TEXTFONT(font, status);
  }
  void PG_TEXTFONT(int32_t font, int32_t& status) override {
    // Has the same condition as the inquiry, so reading a font and later setting it back are both
    // skipped when no window is open.
    if (PG_INQ_OPEN(status)) ::PG_TEXTFONT(font, status);
  }
};
// Lives as long as the program, so the pointer stored by install_graphics_services() stays valid
// during normal running.
GraphicsSystemServices g_graphics_system;
}  // namespace

// Gives a usable object in either case, so callers need no null check. The choice is made at each
// call: a reference kept from before a change of binding still leads to the old object.
MacroGraphics& macro_graphics() { return g_binding ? *g_binding : g_no_graphics; }

// Null brings the interims back. Any other object must outlive its time as the binding, as it is
// neither copied nor deleted here.
void set_macro_graphics(MacroGraphics* binding) { g_binding = binding; }

// Until this is called the interims answer, even where the graphics routines are linked in.
// Calling it again merely sets the same pointer.
void install_graphics_services() { set_macro_graphics(&g_graphics_system); }

}  // namespace talvo
