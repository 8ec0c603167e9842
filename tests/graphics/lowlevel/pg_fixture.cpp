#include "pg_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dialogue/messages.h"
#include "dialogue/platform.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/window_format.h"
#include "support/file_text.h"

namespace talvo::test {

void PgTest::SetUp() {
  FreshRun::SetUp();
  pg_table_reset_for_tests();
  ps_state_reset_for_tests();
  gs_window_format_reset_for_tests();
  reset_system_code_for_tests();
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

void Raster::at_point(double x, double y, int& r, int& g, int& b) const {
  const int col = static_cast<int>(x);
  const int row = height - 1 - static_cast<int>(y);
  r = g = b = -1;
  if (col < 0 || col >= width || row < 0 || row >= height) return;
  const std::size_t o = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + col) * 3;
  r = rgb[o];
  g = rgb[o + 1];
  b = rgb[o + 2];
}

namespace {

// The next number of a PPM header; comments run from "#" to the line end.
bool header_number(std::istream& in, int& value) {
  for (;;) {
    const int c = in.peek();
    if (c == '#') {
      std::string comment;
      std::getline(in, comment);
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      in.get();
    } else {
      break;
    }
  }
  return static_cast<bool>(in >> value);
}

// A binary PPM (P6) file as written by Ghostscript's ppmraw device.
bool read_ppm(const std::string& path, Raster& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char magic[2] = {0, 0};
  in.read(magic, 2);
  int maxval = 0;
  if (magic[0] != 'P' || magic[1] != '6') return false;
  if (!header_number(in, out.width) || !header_number(in, out.height) || !header_number(in, maxval)) return false;
  in.get();
  if (out.width <= 0 || out.height <= 0 || out.width > 10000 || out.height > 10000 || maxval != 255) return false;
  out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
  in.read(reinterpret_cast<char*>(out.rgb.data()), static_cast<std::streamsize>(out.rgb.size()));
  return static_cast<std::size_t>(in.gcount()) == out.rgb.size();
}

}  // namespace

namespace {

// Runs Ghostscript with the device and output given; the exit code and the
// messages.
int run_ghostscript(const std::string& ps_file, const std::string& device_options, std::string& errors) {
  const std::string log = ps_file + ".gs.log";
  const std::string command =
      "gs -q -dSAFER -dBATCH -dNOPAUSE " + device_options + " " + ps_file + " > " + log + " 2>&1";
  const int rc = std::system(command.c_str());
  errors = read_file(log);
  return rc;
}

}  // namespace

bool ghostscript_runs(const std::string& ps_file, std::string& errors) {
  const int rc = run_ghostscript(ps_file, "-sDEVICE=nullpage", errors);
  return rc == 0 && errors.find("Error") == std::string::npos;
}

bool ghostscript_pages(const std::string& ps_file, std::vector<Raster>& pages, std::string& errors) {
  const std::string pattern = ps_file + ".page%d.ppm";
  const int rc = run_ghostscript(ps_file, "-sDEVICE=ppmraw -r72 -sOutputFile=" + pattern, errors);
  pages.clear();
  for (int page = 1;; ++page) {
    char name[600];
    std::snprintf(name, sizeof name, pattern.c_str(), page);
    Raster r;
    if (!read_ppm(name, r)) break;
    pages.push_back(std::move(r));
  }
  return rc == 0 && errors.find("Error") == std::string::npos;
}

}  // namespace talvo::test
