/*
 * Edits one line through a cursor counted from 1, with a ring of past lines that up and down copy
 * into it. Storing a line resets neither the line nor the browsing age, so start has to follow
 * before the next line.
 */
#include "graphics/lowlevel/window/line_editor.h"

namespace talvo {

void LineEditor::start(std::string_view text) {
  line_.assign(text.substr(0, MAX_LINE));
  cursor_ = static_cast<int>(line_.size()) + 1;
  browse_ = 0;
}

bool LineEditor::left() {
  if (cursor_ <= 1) return false;
  --cursor_;
  return true;
}

bool LineEditor::right() {
  if (cursor_ > static_cast<int>(line_.size())) return false;
  ++cursor_;
  return true;
}

// The second modulo keeps the index from going negative: with newest_ 1, age 3 gives -1, then 39.
const std::string& LineEditor::history_entry(int age) const {
  // Age 1 is the newest slot, age 2 the one before it, wrapping from slot 1
  // back to slot 40. Slot number k is kept at index k modulo 40.
  int slot = ((newest_ - age + 1) % HISTORY_SLOTS + HISTORY_SLOTS) % HISTORY_SLOTS;
  return slots_[static_cast<std::size_t>(slot)];
}

void LineEditor::show_entry(int age) {
  // A copy, so editing a recalled line leaves its history entry as it was.
  line_ = history_entry(age);
  cursor_ = static_cast<int>(line_.size()) + 1;
}

bool LineEditor::up() {
  if (browse_ >= count_) return false;
  ++browse_;
  show_entry(browse_);
  return true;
}

void LineEditor::down() {
  if (browse_ > 1) {
    --browse_;
    show_entry(browse_);
    return;
  }
  // Also reached when not browsing, where it discards the typed text.
  line_.clear();
  cursor_ = 1;
  browse_ = 0;
}

bool LineEditor::backspace() {
  if (cursor_ <= 1) return false;
  line_.erase(static_cast<std::size_t>(cursor_ - 2), 1);
  --cursor_;
  return true;
}

bool LineEditor::insert(char c) {
  if (static_cast<int>(line_.size()) >= MAX_LINE) return false;
  line_.insert(static_cast<std::size_t>(cursor_ - 1), 1, c);
  ++cursor_;
  return true;
}

void LineEditor::remember() {
  if (line_.empty()) return;
  if (count_ > 0 && history_entry(1) == line_) return;
  if (count_ < HISTORY_SLOTS) ++count_;
  // Cycles through 1..40; once the history is full, the next slot holds the oldest entry.
  newest_ = newest_ % HISTORY_SLOTS + 1;
  slots_[static_cast<std::size_t>(newest_ % HISTORY_SLOTS)] = line_;
}

void LineEditor::clear_history() {
  for (auto& s : slots_) s.clear();
  count_ = 0;
  newest_ = 0;
  browse_ = 0;
}

}  // namespace talvo
