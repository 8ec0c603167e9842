// The reader of the process's own standard input (descriptor 0): lines as
// they were written, however the writer cut them, the end of the input
// reported only once every line was taken, and a watched connection served
// while the reader waits.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/console/stdin_reader.h"
#include "support/capture.h"
#include "dialogue/console/wait_service.h"

namespace talvo::test::stdin_reader_test {
namespace {

class StdinReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // A reader that stops early closes the pipe under its writer, which
    // then ends instead of being killed.
    std::signal(SIGPIPE, SIG_IGN);
    saved_ = dup(STDIN_FILENO);
    ASSERT_GE(saved_, 0);
  }
  void TearDown() override {
    set_wait_service(-1, nullptr);
    done_feeding();
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    stdin_substitute(nullptr);
  }

  // Standard input becomes a pipe that a thread fills with the pieces, one
  // write each, pausing before each piece, then closes.
  void feed(std::vector<std::string> pieces, int pause_ms = 0) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_GE(dup2(fds[0], STDIN_FILENO), 0);
    close(fds[0]);
    stdin_substitute(nullptr);
    writer_ = std::thread([fd = fds[1], pieces = std::move(pieces), pause_ms] {
      for (const std::string& piece : pieces) {
        if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
        std::size_t done = 0;
        while (done < piece.size()) {
          const ssize_t n = write(fd, piece.data() + done, piece.size() - done);
          if (n <= 0) break;
          done += static_cast<std::size_t>(n);
        }
      }
      close(fd);
    });
  }

  // Standard input is the test's own again, and the writer has ended.
  void done_feeding() {
    dup2(saved_, STDIN_FILENO);
    if (writer_.joinable()) writer_.join();
  }

  std::vector<std::string> all_lines() {
    std::vector<std::string> lines;
    std::string line;
    while (stdin_read_line(line)) lines.push_back(line);
    return lines;
  }

  int saved_ = -1;
  std::thread writer_;
};

TEST_F(StdinReader, LinesComeWholeAndInOrderHoweverTheyWereWritten) {
  const std::string long_line(3 * 1024 * 1024 + 17, 'x');
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
  } cases[] = {
      {"nothing", {}, {}},
      {"LF and CR LF", {"one\r\ntwo\nthree\n"}, {"one", "two", "three"}},
      {"empty lines", {"\n\n"}, {"", ""}},
      {"lines cut across writes", {"fi", "rst\nsec", "ond\r", "\nthird\n"}, {"first", "second", "third"}},
      {"a long line", {long_line.substr(0, 5000), long_line.substr(5000) + "\nnext\n"}, {long_line, "next"}},
      {"a last line without its end", {"one\nlast"}, {"one", "last"}},
  };
  for (const auto& c : cases) {
    feed(c.pieces, 5);
    // Compared whole, without printing the long line.
    const std::vector<std::string> lines = all_lines();
    EXPECT_TRUE(lines == c.lines) << c.what << ": " << lines.size() << " lines";
    EXPECT_TRUE(stdin_at_end()) << c.what;
    done_feeding();
  }
}

TEST_F(StdinReader, EndIsReportedOnlyAfterTheLastLineWasTaken) {
  // A last line without its line end is still a line, and the input has
  // not ended while it is being answered: only the next read meets the end.
  feed({"answer\nlast"});
  std::string line;
  ASSERT_TRUE(stdin_read_line(line));
  EXPECT_EQ(line, "answer");
  EXPECT_FALSE(stdin_at_end());
  ASSERT_TRUE(stdin_read_line(line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(stdin_at_end());
  EXPECT_FALSE(stdin_read_line(line));
  EXPECT_TRUE(stdin_at_end());
  EXPECT_FALSE(stdin_read_line(line));
}

TEST_F(StdinReader, InputThatIsNotTextEndsWithAWordAndNothingHeld) {
  // A line that never ends or holds a NUL is no answer: the lines before it
  // are taken, then the input ends with a warning, and no more than the
  // limit is held while the line is read.
  constexpr std::size_t kLimit = std::size_t{1} << 24;
  const std::string warning =
      "WARNING: Standard input is not text (a line longer than 16777216 characters or holding a NUL character): it "
      "is taken as ended\n";
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    bool warned;
  } cases[] = {
      {"a line without end", {"first\n", std::string(kLimit + 5000, 'a')}, true},
      {"a line longer than the limit", {"first\n", std::string(kLimit + 1, 'b') + "\nnext\n"}, true},
      {"a line of the limit", {"first\n", std::string(kLimit, 'c') + "\n"}, false},
      {"a NUL in a line", {"first\n", std::string("ab\0cd\nnext\n", 12)}, true},
      {"NULs without end", {"first\n", std::string(kLimit + 5000, '\0')}, true},
  };
  for (const auto& c : cases) {
    feed(c.pieces);
    ConsoleCapture console;
    std::string line;
    ASSERT_TRUE(stdin_read_line(line)) << c.what;
    EXPECT_EQ(line, "first") << c.what;
    if (!c.warned) {
      ASSERT_TRUE(stdin_read_line(line)) << c.what;
      EXPECT_EQ(line.size(), kLimit) << c.what;
    }
    EXPECT_FALSE(stdin_read_line(line)) << c.what;
    EXPECT_TRUE(line.empty()) << c.what;
    EXPECT_TRUE(stdin_at_end()) << c.what;
    EXPECT_FALSE(stdin_read_line(line)) << c.what;
    EXPECT_EQ(console.text(), c.warned ? warning : "") << c.what;
    done_feeding();
  }
}

int g_served = 0;
int g_connection = -1;

// Takes what came on the watched connection.
void serve_connection() {
  ++g_served;
  pollfd p{g_connection, POLLIN, 0};
  char buffer[64];
  while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0 && read(g_connection, buffer, sizeof buffer) > 0) {
  }
}

TEST_F(StdinReader, WatchedConnectionIsServedWhileALineIsAwaited) {
  int connection[2];
  ASSERT_EQ(pipe(connection), 0);
  g_served = 0;
  g_connection = connection[0];
  set_wait_service(connection[0], serve_connection);
  feed({"later\n"}, 300);
  // Something comes on the connection while the reader waits for the line.
  std::thread events([fd = connection[1]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(write(fd, "e", 1), 1);
  });
  std::string line;
  EXPECT_TRUE(stdin_read_line(line));
  events.join();
  EXPECT_EQ(line, "later");
  // Once before the wait, and once for what came meanwhile.
  EXPECT_GE(g_served, 2);
  // A pause serves it as well.
  const int before = g_served;
  wait_milliseconds(20);
  EXPECT_GT(g_served, before);
  set_wait_service(-1, nullptr);
  close(connection[0]);
  close(connection[1]);
}

}  // namespace
}  // namespace talvo::test::stdin_reader_test
