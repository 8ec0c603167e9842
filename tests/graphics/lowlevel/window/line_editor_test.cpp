// The line editor and its history, without a window.
#include <gtest/gtest.h>

#include <string>

#include "graphics/lowlevel/window/line_editor.h"

namespace talvo::line_editor_test {
namespace {

TEST(LineEditor, EditsAtTheCursorAndRefusesAtTheEnds) {
  LineEditor e;
  e.start("");
  EXPECT_FALSE(e.left());
  EXPECT_FALSE(e.backspace());
  EXPECT_FALSE(e.right());
  EXPECT_TRUE(e.insert('a'));
  EXPECT_TRUE(e.insert('b'));
  // The cursor counts from 1 and stands just before the character it names: left moves it from 3
  // to 2, so 'c' goes in before 'b' and the cursor returns to 3.
  EXPECT_TRUE(e.left());
  EXPECT_TRUE(e.insert('c'));
  EXPECT_EQ(e.line(), "acb");
  EXPECT_EQ(e.cursor(), 3);
  EXPECT_TRUE(e.backspace());
  EXPECT_EQ(e.line(), "ab");
  EXPECT_EQ(e.cursor(), 2);
  EXPECT_TRUE(e.right());
  EXPECT_FALSE(e.right());
}

TEST(LineEditor, StartTextIsCutAndAFullLineRefusesMore) {
  LineEditor e;
  e.start(std::string(300, 'x'));
  EXPECT_EQ(e.line().size(), 257u);
  // One past the last character, the cursor's place after the 257 that were kept.
  EXPECT_EQ(e.cursor(), 258);
  EXPECT_FALSE(e.insert('y'));
  EXPECT_EQ(e.line(), std::string(257, 'x'));
}

TEST(LineEditor, HistoryBrowsesNewestFirstAndSkipsRepeats) {
  LineEditor e;
  e.start("acb");
  e.remember();
  e.start("acb");
  e.remember();  // same as the newest: not added again
  EXPECT_EQ(e.history_count(), 1);
  e.start("");
  e.remember();  // empty lines are not kept
  EXPECT_EQ(e.history_count(), 1);

  e.start("");
  EXPECT_TRUE(e.up());
  EXPECT_EQ(e.line(), "acb");
  EXPECT_EQ(e.cursor(), 4);
  // A refused Up must not move the place in the history, or the Down below would not get back to
  // the empty line.
  EXPECT_FALSE(e.up());
  e.down();
  EXPECT_EQ(e.line(), "");
  EXPECT_EQ(e.cursor(), 1);
  EXPECT_TRUE(e.up());
  EXPECT_EQ(e.line(), "acb");
}

TEST(LineEditor, FortyFirstEntryReplacesTheOldest) {
  LineEditor e;
  for (int i = 1; i <= 41; ++i) {
    e.start("line " + std::to_string(i));
    e.remember();
  }
  EXPECT_EQ(e.history_count(), 40);
  e.start("");
  for (int age = 1; age <= 40; ++age) {
    ASSERT_TRUE(e.up()) << age;
    EXPECT_EQ(e.line(), "line " + std::to_string(42 - age));
  }
  EXPECT_FALSE(e.up());  // the 41st Up beeps
  e.down();
  EXPECT_EQ(e.line(), "line 3");
}

}  // namespace
}  // namespace talvo::line_editor_test
