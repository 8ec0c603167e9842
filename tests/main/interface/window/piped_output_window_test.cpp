// End-to-end run of the talvo program with its standard output into a pipe
// (as with "| tee log"): a macro ends at the top menu in the window, and the
// lines that say so can be read from the pipe while the program waits for
// the mouse, not only once it ends.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "program_run.h"
#include "window_page.h"

namespace talvo::test::piped_output_window_test {
namespace {

// The leak checker of a sanitized build is told of the font library's caches.
const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// Reads what the pipe brings until the text has come (an empty text: until
// the end of the output) or the time is up.
void read_until(FILE* pipe, const std::string& wanted, int timeout_ms, std::string& text) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  const int fd = fileno(pipe);
  while (wanted.empty() || text.find(wanted) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

TEST_F(ProgramRun, ConsoleLinesReachAPipeBeforeTheWaitForTheMouse) {
  std::ofstream(folder_ / "piped.mac") << "?\nO.K.\n";
  const std::string command = "cd '" + folder_.string() + "' && timeout -k 5 240 env HOME='" + home().string() +
                              "' " + kEnvironment + " '" + TALVO_PROGRAM +
                              "' -dim16x16 -macpiped.mac < /dev/null 2> errors.txt";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  read_until(pipe, "INFO: Control returned to graphics window", 90000, text);
  const bool shown_while_waiting = text.find("INFO: Control returned to graphics window") != std::string::npos;
  EXPECT_TRUE(shown_while_waiting) << text;
  EXPECT_NE(text.find("  *** END OF MACRO FILE ***"), std::string::npos) << text;
  // The person at the window leaves the program.
  EXPECT_TRUE(exit_from_top_menu(kWindowTitle));
  read_until(pipe, "", 60000, text);
  const int result = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 0) << text;
  EXPECT_NE(text.find("INFO: BYE: TALVO V18.002 exited by user command"), std::string::npos) << text;
  EXPECT_EQ(read_file(folder_ / "errors.txt"), "");
}

}  // namespace
}  // namespace talvo::test::piped_output_window_test
