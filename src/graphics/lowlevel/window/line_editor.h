// The line editor of the graphics window: one line typed into the window,
// edited with the arrow keys and Backspace, and a history of the last 40
// lines entered. It knows nothing of windows: the input wait feeds it keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

class LineEditor {
 public:
  static constexpr int MAX_LINE = 257;      // characters of the edited line
  static constexpr int HISTORY_SLOTS = 40;  // lines kept in the history

  // Starts a new line: empty with the cursor at 1, or the given text (cut to
  // 257 characters) with the cursor after its end. Browsing starts afresh.
  void start(std::string_view text);

  // The editing keys. Each returns false when the key cannot act (the caller
  // sounds a beep) and leaves the line unchanged then.
  bool left();
  bool right();
  bool up();
  void down();  // never refused: past the newest entry the line is emptied
  bool backspace();
  bool insert(char c);

  // Adds the line to the history unless it is empty or equals the newest
  // entry; the oldest of 40 entries gives way.
  void remember();

  const std::string& line() const { return line_; }
  int cursor() const { return cursor_; }  // 1 .. length + 1
  int browse() const { return browse_; }
  int history_count() const { return count_; }
  // The entry of the given age (1 the newest .. history_count()).
  const std::string& history_entry(int age) const;

  // Forgets the history (for tests).
  void clear_history();

 private:
  void show_entry(int age);

  std::string line_;
  int cursor_ = 1;
  int browse_ = 0;
  std::array<std::string, HISTORY_SLOTS> slots_{};
  int count_ = 0;
  int newest_ = 0;  // slot number 1..40 of the newest entry, 0 before the first
};

}  // namespace talvo
