/*
 * Turns the X events of the graphics window into WindowMessage values and picks the source that
 * callers read from. A take hands out queued messages first; with the queue empty it reads one X
 * event, translates it into the queue and looks again, because an event may yield no message, one
 * or several.
 */
#include "graphics/lowlevel/window/message_source.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "dialogue/console/before_wait.h"
#include "graphics/lowlevel/window/x11_library.h"
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo {

namespace {

// The messages of the graphics window from the X connection. Exposed parts
// are painted again from the drawing surface as they arrive; the last
// expose of a series becomes the paint request.
class XMessages : public MessageSource {
 public:
  bool take(bool block, WindowMessage& message) override {
    for (;;) {
      if (!pending_.empty()) {
        message = pending_.front();
        pending_.pop_front();
        return true;
      }
      X11Surface& s = x11_surface();
      if (!s.display || !s.window) return false;
      // What was drawn shows before the program looks for the user's next
      // move; before it waits for one, everything written is shown too.
      x11_present_marked();
      // Without block, several events that yield no message may be consumed here before the call
      // returns false.
      if (x11().XPending(s.display) == 0) {
        if (!block) return false;
        before_wait();
      }
      XEvent event;
      x11().XNextEvent(s.display, &event);
      translate(s, event);
    }
  }

 private:
  void translate(X11Surface& s, XEvent& event) {
    WindowMessage m;
    if (event.xany.window != s.window) return;
    switch (event.type) {
      case MotionNotify:
        m.kind = WindowMessage::Kind::motion;
        m.x = event.xmotion.x;
        m.y = event.xmotion.y;
        break;
      case ButtonPress:
      case ButtonRelease:
        // Higher buttons, which X servers commonly use for the wheel, yield no message, so button
        // stays within 1 to 3.
        if (event.xbutton.button < Button1 || event.xbutton.button > Button3) return;
        m.kind = event.type == ButtonPress ? WindowMessage::Kind::button_down
                                           : WindowMessage::Kind::button_up;
        m.x = event.xbutton.x;
        m.y = event.xbutton.y;
        m.button = static_cast<int>(event.xbutton.button);
        break;
      case Expose:
        x11_present(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
        // The count says how many exposes still follow: for counts 2, 1, 0 all three areas are
        // repainted, but only the last goes on to queue a paint.
        if (event.xexpose.count > 0) return;
        m.kind = WindowMessage::Kind::paint;
        if (!x11_client_size(m.width, m.height)) return;
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.message_type) != s.wm_protocols ||
            static_cast<Atom>(event.xclient.data.l[0]) != s.wm_delete)
          return;
        m.kind = WindowMessage::Kind::close;
        break;
      case KeyPress: {
        char buffer[32];
        KeySym keysym = NoSymbol;
        int n = x11().XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
        m.kind = WindowMessage::Kind::arrow;
        switch (keysym) {
          case XK_Left:
          case XK_KP_Left: m.arrow = WindowMessage::Arrow::left; break;
          case XK_Right:
          case XK_KP_Right: m.arrow = WindowMessage::Arrow::right; break;
          case XK_Up:
          case XK_KP_Up: m.arrow = WindowMessage::Arrow::up; break;
          case XK_Down:
          case XK_KP_Down: m.arrow = WindowMessage::Arrow::down; break;
          default:
            // Every other key becomes its characters (none for a modifier).
            for (int i = 0; i < n; ++i) {
              WindowMessage c;
              c.kind = WindowMessage::Kind::character;
              // Going through signed char gives the same result whether plain char is signed or
              // not: byte 0xE9 becomes -23.
              c.character = static_cast<signed char>(buffer[i]);
              pending_.push_back(c);
            }
            // The characters are already queued; going on to the push below would add a left
            // arrow, the default of m.
            return;
        }
        break;
      }
      default: return;
    }
    pending_.push_back(m);
  }

  std::deque<WindowMessage> pending_;
};

// Not owned: nothing here deletes it, so a source must outlive its installation.
MessageSource* installed = nullptr;

}  // namespace

// The block flag has no effect: an empty list gives false at once and leaves message unchanged.
bool ScriptedMessages::take(bool, WindowMessage& message) {
  if (messages.empty()) return false;
  message = messages.front();
  messages.pop_front();
  return true;
}

MessageSource& x11_message_source() {
  // Being static, it keeps its queued messages while another source is installed.
  static XMessages x_messages;
  return installed ? *installed : x_messages;
}

void x11_install_message_source(MessageSource* source) { installed = source; }

}  // namespace talvo
