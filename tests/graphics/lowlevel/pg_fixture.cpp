/*
 * Gives each graphics test a clean library with a fake window driver, and afterwards runs the
 * PostScript files it wrote through Ghostscript. Set-up clears the shared library, PostScript and
 * window format state before the fake driver goes in. The open helpers build on that, and
 * open_postscript notes each file name for the check in TearDown. A test has to close the text
 * unit itself, directly or through finish_postscript, before it reads a file back.
 */
#include "pg_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dialogue/console/messages.h"
#include "dialogue/platform.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/window_format.h"
#include "support/file_text.h"

namespace talvo::test {

void PgTest::SetUp() {
  FreshRun::SetUp();
  pg_table_reset_for_tests();
  ps_state_reset_for_tests();
  gs_window_format_reset_for_tests();
  reset_system_code_for_tests();
  // A new fake drops the recorded calls, queued events and answer codes of the test before.
  fake_x11() = FakeX11{};
  install_fake_x11();
}

void PgTest::TearDown() {
  pg_x11() = PG_X11_DRIVER{};
  reset_system_code_for_tests();
  FreshRun::TearDown();
  for (const std::string& file : files_) {
    std::string errors;
    EXPECT_TRUE(ghostscript_runs(file, errors)) << file << ":\n" << errors;
  }
}

void PgTest::open_library() {
  PG_OPEN(0, status);
  ASSERT_EQ(status, STATUS_GOOD);
}

void PgTest::open_active_window() {
  open_library();
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  PG_ACTIVATE_WK(1, status);
}

void PgTest::open_postscript(int32_t id, int32_t device_type, const std::string& file) {
  ASSERT_EQ(unit_open(PS_UNIT, file, UnitMode::Write), UNIT_OK);
  // Noted only once the file is open, so TearDown does not look for a file that was never made.
  files_.push_back(file);
  PG_TEXTHEIGHT(0.0167f, status);
  PG_OPEN_WK(id, PS_UNIT, device_type, status);
  ASSERT_EQ(status, STATUS_GOOD);
}

void PgTest::finish_postscript() {
  ASSERT_EQ(unit_backspace(PS_UNIT), UNIT_OK);
  int32_t s = STATUS_GOOD;
  IO_WRITE_FILE(PS_UNIT, "% End of PostScript file", s);
  ASSERT_EQ(s, STATUS_GOOD);
  ASSERT_EQ(unit_close(PS_UNIT), UNIT_OK);
}

std::vector<std::string> PgTest::calls_of(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& c : fake_x11().calls) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  }
  return out;
}

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

int find_line(const std::vector<std::string>& lines, const std::string& text, int start) {
  for (int i = start; i < static_cast<int>(lines.size()); ++i) {
    if (lines[static_cast<std::size_t>(i)] == text) return i;
  }
  return -1;
}

}  // namespace talvo::test
