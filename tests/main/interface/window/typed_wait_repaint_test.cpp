// End-to-end run with "-com" in the program's window: the top menu is drawn
// in the window while its choice is read from standard input. While the
// program waits for that line, the window is cleared by another client of
// the display (as a window that covered it and went away leaves it); the
// menu must come back before any line is typed.
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "program_run.h"
#include "window_page.h"

namespace talvo::test::typed_wait_repaint_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

TEST_F(ProgramRun, WindowIsRepaintedWhileTypedInputIsAwaited) {
  // A program that ended early (its window closed by a failed wait) must
  // not end the test when the last lines are written to the pipe.
  std::signal(SIGPIPE, SIG_IGN);
  input_source_ = folder_ / "typed";
  ASSERT_EQ(mkfifo(input_source_.c_str(), 0600), 0);
  Outcome r;
  std::thread program([&] { r = run("-com -dim10x10", "", true, kEnvironment); });
  // Opening the pipe waits until the program has opened its end.
  std::FILE* typed = std::fopen(input_source_.c_str(), "w");
  ASSERT_NE(typed, nullptr);

  const std::vector<std::pair<int, int>> faces = {top_item_pixel(1), top_item_pixel(18)};
  const bool drawn = wait_for_yellow(kWindowTitle, faces, true, 60000);
  const bool cleared = drawn && expose_window(kWindowTitle, 10000);
  const bool repainted = cleared && wait_for_yellow(kWindowTitle, faces, true, 5000);

  std::fputs("EXIT TALVO\nYES\n", typed);
  std::fclose(typed);
  program.join();
  EXPECT_TRUE(drawn) << "the top menu was not drawn in the window";
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(repainted) << "the cleared window was not painted again while the program waited";
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
}

}  // namespace
}  // namespace talvo::test::typed_wait_repaint_test
