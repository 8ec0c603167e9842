#include "graphics/lowlevel/window/events.h"

#include <algorithm>
#include <string>

#include "dialogue/console/messages.h"
#include "graphics/lowlevel/window/cursor_tracking.h"
#include "graphics/lowlevel/window/message_source.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/window.h"
#include "graphics/lowlevel/window/x11_state.h"
#include "graphics/lowlevel/window/x11_surface.h"

using namespace talvo;

namespace {

// The longest prompt the text box shows.
constexpr std::size_t PROMPT_CAPACITY = 131;

// The text box: a filled box with the prompt in its upper part and the line
// below it, the character under the cursor (or "_" after the end) on an
// opaque cell.
void draw_text_box(std::string_view prompt, float x1, float y1, float x2, float y2) {
  const LineEditor& editor = x11_state().editor;
  X11Surface& s = x11_surface();
  TextAlignH keep_h = s.align_h;
  TextAlignV keep_v = s.align_v;
  s.align_h = TextAlignH::left;
  s.align_v = TextAlignV::bottom;

  int px1 = x11_line_px(x1), py1 = x11_line_py(y1), px2 = x11_line_px(x2), py2 = x11_line_py(y2);
  X11Point box[4] = {{static_cast<int16_t>(px1), static_cast<int16_t>(py1)},
                     {static_cast<int16_t>(px2), static_cast<int16_t>(py1)},
                     {static_cast<int16_t>(px2), static_cast<int16_t>(py2)},
                     {static_cast<int16_t>(px1), static_cast<int16_t>(py2)}};
  x11_polygon(box, 4);

  int tx = px1 + (px2 - px1) / 50;
  if (!prompt.empty()) x11_draw_text(tx, py1 + 5 * (py2 - py1) / 9, prompt, false);

  int ty = py1 + (py2 - py1) / 9;
  const std::string& line = editor.line();
  std::size_t at = static_cast<std::size_t>(editor.cursor() - 1);
  int w = 0, h = 0;
  std::string_view before = std::string_view(line).substr(0, at);
  x11_draw_text(tx, ty, before, false);
  x11_text_extent(before, w, h);
  tx += w;
  if (at < line.size()) {
    std::string_view under = std::string_view(line).substr(at, 1);
    x11_draw_text(tx, ty, under, true);
    x11_text_extent(under, w, h);
    tx += w;
    x11_draw_text(tx, ty, std::string_view(line).substr(at + 1), false);
  } else {
    x11_draw_text(tx, ty, "_", true);
  }
  s.align_h = keep_h;
  s.align_v = keep_v;
}

void button_position(const WindowMessage& m, float& x, float& y) {
  const X11State& st = x11_state();
  float scale = static_cast<float>(std::max(st.page_scale, 1));
  x = static_cast<float>(m.x) / scale;
  y = static_cast<float>(st.client_height - m.y) / scale;
}

}  // namespace

void PG_X11_EVENT(int32_t mode, int32_t text_box, std::string_view prompt,
                  int32_t start_with_text, int32_t start_length, float box_x1, float box_y1,
                  float box_x2, float box_y2, int32_t& event, int32_t& error, float& x, float& y,
                  std::string& text, int32_t text_capacity, int32_t& text_length) {
  X11State& st = x11_state();
  LineEditor& editor = st.editor;
  error = 0;
  std::size_t start = static_cast<std::size_t>(
      std::clamp<int64_t>(start_length, 0, static_cast<int64_t>(text.size())));
  editor.start(start_with_text != 0 ? std::string_view(text).substr(0, start) : std::string_view());
  bool key_typed = false;

  std::size_t zero = prompt.find('\0');
  if (zero != std::string_view::npos) prompt = prompt.substr(0, zero);
  prompt = prompt.substr(0, std::min(prompt.size(), PROMPT_CAPACITY));

  x11_tracking_start();
  bool box = text_box != 0;
  if (box) draw_text_box(prompt, box_x1, box_y1, box_x2, box_y2);

  MessageSource& source = x11_message_source();
  bool ended = false;
  while (!ended) {
    WindowMessage m;
    if (!source.take(mode < 10, m)) {
      event = PG_EVENT_NONE;
      break;
    }
    bool redraw = false;
    switch (m.kind) {
      case WindowMessage::Kind::motion: x11_tracking_move(m.x, m.y); break;
      case WindowMessage::Kind::button_down:
        button_position(m, x, y);
        if (mode < 100)
          event = PG_EVENT_PRESS;
        else
          event = m.button == 1   ? PG_EVENT_LEFT_PRESS
                  : m.button == 2 ? PG_EVENT_MIDDLE_PRESS
                                  : PG_EVENT_RIGHT_PRESS;
        ended = true;
        break;
      case WindowMessage::Kind::button_up:
        if (mode < 100) break;
        button_position(m, x, y);
        event = m.button == 1   ? PG_EVENT_LEFT_RELEASE
                : m.button == 2 ? PG_EVENT_MIDDLE_RELEASE
                                : PG_EVENT_RIGHT_RELEASE;
        ended = true;
        break;
      case WindowMessage::Kind::paint:
        if (m.width != st.client_width || m.height != st.client_height) {
          PG_X11_RESIZE(m.width, m.height);
          // The surface of the new size is blank. A wait that ends on the
          // repaint hands it to its caller, which draws the page for the
          // new size; a poll's caller may only take the new size up for
          // what it draws next, and a wait that goes on tells no one: the
          // page is drawn afresh by the painter set for it, or again from
          // the calls that drew it, so that the window is never left blank.
          if (mode <= 0 || mode >= 10) {
            x11_draw_page_resized();
            x11_present_all();
          }
        }
        if (mode > 0) {
          event = PG_EVENT_EXPOSE;
          ended = true;
        }
        redraw = true;
        break;
      case WindowMessage::Kind::arrow:
        switch (m.arrow) {
          case WindowMessage::Arrow::left:
            if (!editor.left()) x11_beep();
            break;
          case WindowMessage::Arrow::right:
            if (!editor.right()) x11_beep();
            break;
          case WindowMessage::Arrow::up:
            if (!editor.up()) x11_beep();
            break;
          case WindowMessage::Arrow::down: editor.down(); break;
        }
        redraw = true;
        break;
      case WindowMessage::Kind::character:
        key_typed = true;
        redraw = true;
        if (m.character == 13 || m.character == 10) {
          event = PG_EVENT_RETURN;
          ended = true;
        } else if (m.character == 9) {
          event = PG_EVENT_TAB;
          ended = true;
        } else if (m.character == 8 || m.character == 127) {
          if (!editor.backspace()) x11_beep();
        } else if (m.character >= 32 && m.character <= 126) {
          if (!editor.insert(static_cast<char>(m.character))) x11_beep();
        } else {
          console_write("Unknown character value = " + std::to_string(m.character), true);
        }
        break;
      case WindowMessage::Kind::close:
        event = PG_EVENT_CLOSE;
        ended = true;
        break;
      case WindowMessage::Kind::other: break;
    }
    if (!ended && redraw && box) draw_text_box(prompt, box_x1, box_y1, box_x2, box_y2);
  }

  x11_tracking_end();
  // Tab hands over the line too, so that the caller can complete what was
  // typed, and so does a close, so that the line is still there when the
  // wait goes on; only a finished line goes into the history.
  if (event == PG_EVENT_RETURN || event == PG_EVENT_TAB || event == PG_EVENT_CLOSE ||
      (event == PG_EVENT_PRESS && key_typed)) {
    const std::string& line = editor.line();
    int32_t capacity = std::max(text_capacity, 0);
    text_length = std::min(static_cast<int32_t>(line.size()), capacity);
    text.assign(line, 0, static_cast<std::size_t>(text_length));
    text.resize(static_cast<std::size_t>(capacity), ' ');
    if (event != PG_EVENT_TAB && event != PG_EVENT_CLOSE) editor.remember();
  }
}
