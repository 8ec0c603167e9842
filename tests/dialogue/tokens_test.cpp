/*
 * Exercises the path from a command line to typed values: IO_TOKENS or a token_cursor cuts the
 * line into tokens, and the IO_TOKT routines read one token as an integer, a real, a double or a
 * yes/no answer. An unreadable token is reported through the ok flag and leaves the status good,
 * whereas a bad argument to IO_TOKENS sets the status. A status that is already bad on entry turns
 * these calls into no more than a record of their name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "support/capture.h"

using namespace talvo;
using namespace std::literals;

namespace tokens_test {
namespace {

class Tokens : public talvo::test::FreshRun {};

std::string position() { return std::string(trim_blanks(io_error_position())); }

TEST_F(Tokens, SplitsAtSeparators) {
  std::vector<std::string> tokens;
  bool all = false;
  int n = -1;
  // A run of separators counts as one, so "b,,c" yields no empty token between the commas, and
  // those at either end add nothing.
  IO_TOKENS("  a, b,,c  ", 10, all, n, tokens, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(all);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));

  // The maximum stops the split after "b"; all turns false because "c" is left over.
  IO_TOKENS("  a, b,,c  ", 2, all, n, tokens, status);
  EXPECT_FALSE(all);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(tokens[0], "a");
  EXPECT_EQ(tokens[1], "b");

  IO_TOKENS("x\ty\"z w\"\r\n", 10, all, n, tokens, status);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(tokens[1], "y\"z");  // quotes have no meaning
  EXPECT_EQ(tokens[2], "w\"");

  // A line of nothing but separators is a success with no tokens, not an error.
  IO_TOKENS(" , \t ", 10, all, n, tokens, status);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(all);
}

TEST_F(Tokens, LongTokenIsCutAndSeparatorsComeFromTheState) {
  std::vector<std::string> tokens;
  bool all = false;
  int n = 0;
  // The 68 characters beyond 132 are dropped, not handed out as a token of their own: the count is
  // 2, for the x's and "y".
  IO_TOKENS(std::string(200, 'x') + " y", 5, all, n, tokens, status);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(tokens[0], std::string(132, 'x'));

  // The list and its count are set together. With ";" alone in force a blank is ordinary text, so
  // "a b" stays whole.
  io_state().SEPARATORS = ";";
  io_state().NUM_SEPARATORS = 1;
  IO_TOKENS("a b;c", 5, all, n, tokens, status);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(tokens[0], "a b");
}

// The cursor hands out views into the line itself, cut like the list's
// tokens, and keeps giving an empty view at the end of the line.
TEST_F(Tokens, CursorGivesViewsIntoTheLine) {
  const std::string line = "  ab," + std::string(140, 'x') + "\tc \0 ";
  token_cursor cursor(line);
  const std::string_view first = cursor.next();
  EXPECT_EQ(first, "ab");
  // Equal addresses show that nothing was copied: the token starts after the two leading blanks.
  // The line must therefore outlive its views.
  EXPECT_EQ(first.data(), line.data() + 2);
  EXPECT_EQ(cursor.next(), std::string(132, 'x'));
  EXPECT_EQ(cursor.next(), "c");
  EXPECT_TRUE(cursor.next().empty());
  EXPECT_TRUE(cursor.next().empty());
}

TEST_F(Tokens, MaximumBelowOneIsAnError) {
  std::vector<std::string> tokens;
  bool all = true;
  int n = 0;
  IO_TOKENS("a b", 0, all, n, tokens, status);
  EXPECT_EQ(status, 10001);
  EXPECT_EQ(position(), "Subroutine IO_TOKENS V0.3");
}

TEST_F(Tokens, BadStatusOnEntryOnlyRecordsThePosition) {
  struct Entry {
    void (*call)(int32_t&);
    const char* position;
  };
  const Entry entries[] = {
      {[](int32_t& s) {
         std::vector<std::string> t;
         bool a;
         // An unlikely count, so that any write to it would show.
         int n = 77;
         IO_TOKENS("a", 3, a, n, t, s);
         EXPECT_EQ(n, 77);
       },
       "Subroutine IO_TOKENS V0.3"},
      {[](int32_t& s) {
         bool ok = true;
         int32_t v = 5;
         IO_TOKTI("42", ok, v, s);
         EXPECT_EQ(v, 5);
       },
       "Subroutine IO_TOKTI V0.7"},
      {[](int32_t& s) {
         bool ok;
         float v = 5.0f;
         IO_TOKTR("42", ok, v, s);
         EXPECT_EQ(v, 5.0f);
       },
       "Subroutine IO_TOKTR V0.6"},
      {[](int32_t& s) {
         bool ok;
         double v = 5.0;
         IO_TOKTD("42", ok, v, s);
         EXPECT_EQ(v, 5.0);
       },
       "Subroutine IO_TOKTD V0.5"},
      {[](int32_t& s) {
         bool ok, v = false;
         IO_TOKTL("yes", ok, v, s);
         EXPECT_FALSE(v);
       },
       "Subroutine IO_TOKTL V0.1"},
  };
  for (const Entry& e : entries) {
    IO_STATUS_RESET(status);
    status = IO_BASE + 3;
    e.call(status);
    EXPECT_EQ(status, IO_BASE + 3);
    EXPECT_EQ(position(), e.position);
  }
}

TEST_F(Tokens, Integers) {
  struct Case {
    std::string_view token;
    bool ok;
    int32_t value;
  };
  // A fraction is accepted only if it holds nothing but zeros: "12.00" reads as 12, "12.5" fails
  // and is not rounded. An exponent is refused even where the value is whole, and 99999999999
  // exceeds 32 bits.
  const Case cases[] = {
      {"42", true, 42},         {"-7", true, -7},       {"12.00", true, 12},  {"12.", true, 12},
      {"42\t\0 "sv, true, 42},  {"12.5", false, 0},     {"1e3", false, 0},    {"", false, 0},
      {".", false, 0},          {"12.0.0", false, 0},   {"x", false, 0},      {"99999999999", false, 0},
  };
  for (const Case& c : cases) {
    // The flag starts as the opposite of what is expected, so a call that never sets it fails the
    // row.
    bool ok = !c.ok;
    int32_t v = -1;
    IO_TOKTI(c.token, ok, v, status);
    EXPECT_EQ(ok, c.ok) << "[" << c.token << "]";
    if (c.ok) {
      EXPECT_EQ(v, c.value) << "[" << c.token << "]";
    }
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Tokens, SinglePrecisionReals) {
  struct Case {
    const char* token;
    bool ok;
    float value;
  };
  // Besides plain numbers these forms are read: a power of ten after "*10^" or "*10**", E or D in
  // either case, a bare signed exponent ("1.5+2" is 1.5 times 10^2, or 150), an exponent letter
  // with no digits ("5E" is 5), PI without a sign, and a percentage ("12.5%" is 0.125). "2*5"
  // fails because the factor must be a power of ten, and 1e39 is beyond the single range.
  const Case cases[] = {
      {"1.5", true, 1.5f},
      {"2*10^3", true, 2000.0f},
      {"2*10**-3", true, 0.002f},
      {"1.5e3", true, 1500.0f},
      {"1.5E3", true, 1500.0f},
      {"1.5d3", true, 1500.0f},
      {"15D2", true, 1500.0f},
      {"pi", true, 3.1415926f},
      {"PI*10^2", true, 314.15926f},
      {"50%", true, 0.5f},
      {"12.5%", true, 0.125f},
      {"5E", true, 5.0f},
      {"7", true, 7.0f},
      {"-3", true, -3.0f},
      {"1.5+2", true, 150.0f},
      {"1.5   ", true, 1.5f},
      {"E5", false, 0},
      {"2*5", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"E", false, 0},
      {"2*10^", false, 0},
      {"%", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x10", false, 0},
      {"1e39", false, 0},
      {"-PI", false, 0},
  };
  for (const Case& c : cases) {
    bool ok = !c.ok;
    float v = -1.0f;
    IO_TOKTR(c.token, ok, v, status);
    EXPECT_EQ(ok, c.ok) << "[" << c.token << "]";
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value) << "[" << c.token << "]";
    }
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

// A token of 15 characters or more goes through double precision before it
// is rounded to single; a long token beyond the single range fails.
TEST_F(Tokens, LongRealTokens) {
  bool ok = false;
  float v = 0.0f;
  IO_TOKTR("0.1000000000000000", ok, v, status);
  ASSERT_TRUE(ok);
  EXPECT_EQ(v, 0.1f);
  IO_TOKTR("1.00000000000000e39", ok, v, status);
  EXPECT_FALSE(ok);
  // This is 10^120, which a double holds but a float cannot.
  IO_TOKTR("1" + std::string(120, '0') + ".", ok, v, status);
  EXPECT_FALSE(ok);
}

TEST_F(Tokens, DoublePrecisionReals) {
  struct Case {
    const char* token;
    bool ok;
    double value;
  };
  // "pi" is expected as 3.1415926 here too, not to full double precision.
  const Case cases[] = {
      {"0.1", true, 0.1},
      {"0.1000000000000000055511151231257827", true, 0.1},
      {"2*10**-3", true, 0.002},
      {"15D2", true, 1500.0},
      {"pi", true, 3.1415926},
      {"12.5%", true, 0.125},
      {"50%", true, 0.5},
      {"1e300", true, 1e300},
      {"5E", true, 5.0},
      {"E5", false, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"2*5", false, 0},
      {"1e400", false, 0},
  };
  for (const Case& c : cases) {
    bool ok = !c.ok;
    double v = -1.0;
    IO_TOKTD(c.token, ok, v, status);
    EXPECT_EQ(ok, c.ok) << "[" << c.token << "]";
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << "[" << c.token << "]";
    }
  }
  // The working copy keeps 30 characters and its mantissa 20: what lies
  // beyond is lost from a token that needs the lenient rules.
  bool ok = false;
  double v = 0.0;
  // Of the 36 characters the first 30 stay, a 1 and 29 zeros, so the 9 and the power of ten are
  // gone. The mantissa then keeps a 1 and 19 zeros, which is 1e19.
  IO_TOKTD("1" + std::string(29, '0') + "9*10^2", ok, v, status);
  ASSERT_TRUE(ok);
  EXPECT_DOUBLE_EQ(v, 1e19);
  // The blanks fill the copy up to 30 characters, which pushes the 3 out and leaves 2*10^1.
  IO_TOKTD("2*10^1" + std::string(24, ' ') + "3", ok, v, status);
  ASSERT_TRUE(ok);
  EXPECT_DOUBLE_EQ(v, 20.0);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Tokens, YesNo) {
  struct Case {
    std::string token;
    bool ok;
    bool value;
  };
  // Case and enclosing quotes do not matter. A second word spoils the answer after one blank but
  // is ignored after a wide gap, and "yesss" shows that a matching start is not enough.
  const Case cases[] = {
      {"yes", true, true},      {"Oui", true, true},       {"1", true, true},
      {".true.", true, true},   {"y", true, true},         {"TRUE", true, true},
      {"ya", true, true},       {"\"yes\"", true, true},   {"YES       maybe", true, true},
      {"nein", true, false},    {"F", true, false},        {"0", true, false},
      {"non", true, false},     {".FALSE.", true, false},  {"\"No\"", true, false},
      {"maybe", false, false},  {"", false, false},        {"yesss", false, false},
      {"YES maybe", false, false},
  };
  for (const Case& c : cases) {
    bool ok = !c.ok;
    bool v = !c.value;
    IO_TOKTL(c.token, ok, v, status);
    EXPECT_EQ(ok, c.ok) << "[" << c.token << "]";
    if (c.ok) {
      EXPECT_EQ(v, c.value) << "[" << c.token << "]";
    }
  }
  bool ok = true;
  bool v = true;
  IO_TOKTL("maybe", ok, v, status);
  EXPECT_TRUE(v);  // a failed reading leaves the value alone
}

TEST(CountChar, CountsInTheFirstCharacters) {
  // Only "a,b" is looked at, which holds one comma. A limit beyond the end counts the whole text,
  // and a negative one counts nothing.
  EXPECT_EQ(IO_COUNTCHAR(',', 3, "a,b,c"), 1);
  EXPECT_EQ(IO_COUNTCHAR(',', 5, "a,b,c"), 2);
  EXPECT_EQ(IO_COUNTCHAR(',', 50, "a,b,c"), 2);
  EXPECT_EQ(IO_COUNTCHAR(',', 0, "a,b,c"), 0);
  EXPECT_EQ(IO_COUNTCHAR(',', -4, "a,b,c"), 0);
}

}  // namespace
}  // namespace tokens_test
