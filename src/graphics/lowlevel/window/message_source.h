// Where the input wait takes the window's messages from: the X connection,
// or a scripted source that tests install to drive the wait without a
// display.
#pragma once

#include <deque>

namespace talvo {

struct WindowMessage {
  enum class Kind { motion, button_down, button_up, paint, arrow, character, close, other };
  enum class Arrow { left, right, up, down };

  Kind kind = Kind::other;
  int x = 0, y = 0;           // cursor position in client pixels (mouse messages)
  int button = 0;             // 1 left, 2 middle, 3 right
  Arrow arrow = Arrow::left;  // arrow keys
  int character = 0;          // character code; above 127 counts as negative
  int width = 0, height = 0;  // client size at a paint request
};

class MessageSource {
 public:
  virtual ~MessageSource() = default;
  // Takes the next message: with block, waits for one; without, returns
  // false at once when none is waiting. False also when there is no window
  // to take messages from.
  virtual bool take(bool block, WindowMessage& message) = 0;
};

// A source that hands out a prepared list of messages, then reports none.
class ScriptedMessages : public MessageSource {
 public:
  std::deque<WindowMessage> messages;
  bool take(bool block, WindowMessage& message) override;
};

// The source the input wait uses: the one installed, else the X connection.
MessageSource& x11_message_source();
// Installs a source (nullptr: back to the X connection).
void x11_install_message_source(MessageSource* source);

}  // namespace talvo
