// Shared pieces of the Plain Graphics tests: a fixture that starts every
// test from a fresh library with the recording window driver, PostScript files on
// their text unit, and Ghostscript renderings of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "support/capture.h"
#include "graphics/support/ghostscript.h"
#include "graphics/support/recording_driver.h"

namespace talvo::test {

// Fixture: fresh dialogue state, a fresh library table and PostScript state,
// the recording window driver, and the build's own system code.
class PgTest : public FreshRun {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the library and asserts that the status stayed good.
  void open_library();
  // Opens the library and window workstation 1 (portrait) and activates it.
  void open_active_window();
  // Opens a PostScript workstation on unit 17 writing to the named file in
  // the scratch folder, with a text height set so the graphics state can be
  // written.
  void open_postscript(int32_t id, int32_t device_type, const std::string& file);
  // What the graphics system does at the end of a file: steps back over the
  // last line, writes the end line and closes the unit.
  void finish_postscript();
  // The calls of the recording driver whose names start with the prefix.
  std::vector<std::string> calls_of(const std::string& prefix) const;

  // Every PostScript file the test wrote; each must run through Ghostscript.
  std::vector<std::string> files_;
};

inline constexpr int PS_UNIT = 17;

std::vector<std::string> read_lines(const std::string& path);

// Index of the first line equal to text at or after start, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& text, int start = 0);

}  // namespace talvo::test
