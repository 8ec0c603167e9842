/*
 * Pins down the text helpers, the three swap routines and the shared memory call. The text helpers
 * are called directly on literals; positions count from 1, and -1 means nothing was found. The
 * swaps run under a fixture because they take a status: a good one lets them exchange their
 * values, a bad one makes them record their name and leave the values alone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "support/capture.h"

using namespace talvo;
using namespace std::literals;

namespace strings_test {
namespace {

class Swaps : public talvo::test::FreshRun {};

TEST(Strings, TrimmedLength) {
  // The sv suffix keeps the characters after the embedded NUL; a plain literal would end there.
  // Tab, NUL and blanks all count as trailing, so 3 of 7 characters remain.
  EXPECT_EQ(IO_LENTRIM("abc\t\0  "sv), 3);
  EXPECT_EQ(IO_LENTRIM("a b \r\n"), 3);
  EXPECT_EQ(IO_LENTRIM("   "), 0);
  EXPECT_EQ(IO_LENTRIM(""), 0);
  // Leading blanks count towards the length: it is the position of the last character that is not
  // blank.
  EXPECT_EQ(IO_LENTRIM(" \tx"), 3);
  EXPECT_EQ(trim_end("name\0\0"sv), "name");
}

TEST(Strings, CaseConversion) {
  std::string out = "old text that is longer";
  // '{' directly follows 'z' in ASCII, and '@' and '[' enclose 'A' to 'Z', so a range off by one
  // would change them.
  IO_UPPERCASE(out, "File.Dat 9_z{");
  EXPECT_EQ(out, "FILE.DAT 9_Z{");
  IO_LOWERCASE(out, "File.DAT @[");
  EXPECT_EQ(out, "file.dat @[");
  EXPECT_EQ(to_upper("\xe9t\xe9"), "\xe9T\xe9");  // bytes beyond ASCII stay
}

TEST(Strings, SameName) {
  EXPECT_TRUE(IO_SAMENAME("File.Dat", "FILE.DAT"));
  EXPECT_TRUE(IO_SAMENAME("abc   ", "ABC"));
  EXPECT_FALSE(IO_SAMENAME("a", "a b"));
  EXPECT_FALSE(IO_SAMENAME("abc", "abd"));
  EXPECT_TRUE(IO_SAMENAME("", "   "));
  // Only the first 256 characters are compared.
  std::string a = std::string(256, 'x') + "1";
  std::string b = std::string(256, 'X') + "2";
  EXPECT_TRUE(IO_SAMENAME(a, b));
}

TEST(Strings, Positions) {
  EXPECT_TRUE(IO_DIGIT("7up"));
  EXPECT_FALSE(IO_DIGIT("up7"));
  EXPECT_FALSE(IO_DIGIT(""));
  EXPECT_EQ(IO_FIRSTCHAR("  \t x"), 5);
  EXPECT_EQ(IO_FIRSTCHAR("     "), -1);
  EXPECT_EQ(IO_FIRSTCHAR(""), -1);
  EXPECT_EQ(IO_LASTINDEX('/', "a/b/c"), 4);
  EXPECT_EQ(IO_LASTINDEX('/', "abc"), -1);
  EXPECT_EQ(IO_LASTINDEX('/', ""), -1);
  EXPECT_EQ(IO_LASTINDEX('a', "a"), 1);
}

TEST_F(Swaps, ExchangeWithGoodStatus) {
  bool l1 = true, l2 = false;
  int32_t i1 = 1, i2 = 2;
  float r1 = 1.5f, r2 = -2.5f;
  IO_LSWAP(l1, l2, status);
  IO_ISWAP(i1, i2, status);
  IO_RSWAP(r1, r2, status);
  EXPECT_FALSE(l1);
  EXPECT_TRUE(l2);
  EXPECT_EQ(i1, 2);
  EXPECT_EQ(i2, 1);
  EXPECT_EQ(r1, -2.5f);
  EXPECT_EQ(r2, 1.5f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Swaps, BadStatusOnlyRecordsThePosition) {
  struct Entry {
    void (*call)(int32_t&);
    const char* position;
  };
  const Entry entries[] = {
      {[](int32_t& s) {
         bool a = true, b = false;
         IO_LSWAP(a, b, s);
         EXPECT_TRUE(a);
       },
       "Subroutine IO_LSWAP V0.1"},
      {[](int32_t& s) {
         int32_t a = 1, b = 2;
         IO_ISWAP(a, b, s);
         EXPECT_EQ(a, 1);
       },
       "Subroutine IO_ISWAP V0.1"},
      {[](int32_t& s) {
         float a = 1, b = 2;
         IO_RSWAP(a, b, s);
         EXPECT_EQ(a, 1.0f);
       },
       "Subroutine IO_RSWAP V0.1"},
  };
  for (const Entry& e : entries) {
    IO_STATUS_RESET(status);
    status = STATUS_USER_ESCAPE;
    e.call(status);
    EXPECT_EQ(status, STATUS_USER_ESCAPE);
    EXPECT_EQ(std::string(trim_blanks(io_error_position())), e.position);
  }
}

// The request cannot be met: the error line, then a failure exit code.
TEST(SharedMemory, EndsTheProgramWithAFailureCode) {
  // The death test runs the block in a child process and matches its pattern against stderr alone,
  // so stdout is pointed at stderr there.
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        IO_SHARED_MEMORY();
      },
      ::testing::ExitedWithCode(1), "^ERROR: Shared memory is not presently available under Windows\n$");
}

}  // namespace
}  // namespace strings_test
