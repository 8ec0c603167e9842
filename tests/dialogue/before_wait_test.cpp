// What runs before the program waits: before each line of standard input
// and before a pause, never otherwise.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dialogue/console/before_wait.h"
#include "dialogue/platform.h"
#include "dialogue/console/stdin_reader.h"

namespace talvo::test::before_wait_test {
namespace {

int g_calls = 0;
void count_call() { ++g_calls; }

class BeforeWait : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = 0;
    set_before_wait(count_call);
  }
  void TearDown() override {
    set_before_wait(nullptr);
    stdin_substitute(nullptr);
  }
};

TEST_F(BeforeWait, RunsBeforeEachReadOfInputAndEachPause) {
  std::istringstream in("first\nsecond\n");
  stdin_substitute(&in);
  std::string line;
  EXPECT_TRUE(stdin_read_line(line));
  EXPECT_EQ(g_calls, 1);
  EXPECT_TRUE(stdin_read_line(line));
  EXPECT_EQ(line, "second");
  EXPECT_EQ(g_calls, 2);
  // At the end of the input there is nothing to wait for.
  EXPECT_FALSE(stdin_read_line(line));
  EXPECT_FALSE(stdin_read_line(line));
  EXPECT_EQ(g_calls, 3);
  IO_SLEEP_C(0);
  EXPECT_EQ(g_calls, 4);
  set_before_wait(nullptr);
  IO_SLEEP_C(0);
  EXPECT_EQ(g_calls, 4);
}

}  // namespace
}  // namespace talvo::test::before_wait_test
