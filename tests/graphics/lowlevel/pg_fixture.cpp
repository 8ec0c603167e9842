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

FakeX11& fake_x11() {
  static FakeX11 fake;
  return fake;
}

namespace {

std::string num(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

void record(const std::string& name, const std::string& args, int32_t& code) {
  fake_x11().calls.push_back(args.empty() ? name : name + " " + args);
  auto it = fake_x11().codes.find(name);
  code = it == fake_x11().codes.end() ? 0 : it->second;
}

void record_only(const std::string& name, const std::string& args) {
  int32_t ignored = 0;
  record(name, args, ignored);
}

}  // namespace

void install_fake_x11() {
  PG_X11_DRIVER d;
  d.open = [](int32_t format, int32_t lower, int32_t upper, int32_t x, int32_t y, int32_t w, int32_t h,
              int32_t& code) {
    FakeX11& f = fake_x11();
    f.last_format = format;
    f.last_width = w;
    f.last_height = h;
    record("OPEN", std::to_string(format) + " " + std::to_string(w) + " " + std::to_string(h), code);
    if (code == 0) {
      f.has_window = true;
      f.client_width = w;
      f.client_height = h;
    }
  };
  d.close = [] {
    fake_x11().has_window = false;
    record_only("CLOSE", "");
  };
  d.update = [] { record_only("UPDATE", ""); };
  d.clear = [](int32_t& code) { record("CLEAR", "", code); };
  d.set_update = [](int32_t& code) { record("SET_UPDATE", "", code); };
  d.title = [](int32_t& code, std::string_view title) {
    fake_x11().last_title = std::string(title);
    record("TITLE", "", code);
  };
  d.inq_clientsize = [](int32_t& found, int32_t& w, int32_t& h) {
    found = fake_x11().has_window ? 1 : 0;
    if (found != 0) {
      w = fake_x11().client_width;
      h = fake_x11().client_height;
    }
  };
  d.event = [](int32_t mode, int32_t box, std::string_view prompt, int32_t start, int32_t start_length, float,
               float, float, float, int32_t& event, int32_t& error, float& x, float& y, std::string& text,
               int32_t capacity, int32_t& length) {
    FakeX11& f = fake_x11();
    f.event_calls += 1;
    f.last_prompt = std::string(prompt);
    error = 0;
    if (f.events.empty()) {
      event = -1;
      return;
    }
    FakeEvent e = f.events.front();
    f.events.pop_front();
    event = e.event;
    if (e.client_width > 0) {
      f.client_width = e.client_width;
      f.client_height = e.client_height;
    }
    if (event == 0 || (event >= -8 && event <= -3)) {
      x = e.x;
      y = e.y;
    }
    if (event == 2) {
      text = e.text.substr(0, static_cast<std::size_t>(capacity));
      length = static_cast<int32_t>(text.size());
    }
  };
  d.set_rubberband = [](int32_t type, float x, float y) {
    record_only("RUBBERBAND", std::to_string(type) + " " + num(x) + " " + num(y));
  };
  d.spyglass = [](int32_t on, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const float*, const float*,
                  const float*, int32_t columns, int32_t rows, int32_t& code) {
    record("SPYGLASS", std::to_string(on) + " " + std::to_string(columns) + " " + std::to_string(rows), code);
  };
  d.transform = [](float wx1, float wy1, float wx2, float wy2, float vx1, float vy1, float vx2, float vy2,
                   int32_t& code) {
    record("TRANSFORM",
           num(wx1) + " " + num(wy1) + " " + num(wx2) + " " + num(wy2) + " " + num(vx1) + " " + num(vy1) + " " +
               num(vx2) + " " + num(vy2),
           code);
  };
  d.clip = [](bool on, float x1, float y1, float x2, float y2, int32_t& code) {
    record("CLIP", std::string(on ? "on " : "off ") + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2),
           code);
  };
  d.pl = [](int32_t n, const float*, const float*, int32_t& code) { record("PL", std::to_string(n), code); };
  d.pm = [](int32_t n, const float*, const float*, int32_t& code) { record("PM", std::to_string(n), code); };
  d.fa = [](int32_t n, const float*, const float*, int32_t& code) { record("FA", std::to_string(n), code); };
  d.text = [](float, float, std::string_view text, int32_t&) { record_only("TEXT", std::string(text)); };
  d.inq_textwidth = [](int32_t n, float& width, std::string_view) {
    width = 0.01f * static_cast<float>(n);
    record_only("INQ_TEXTWIDTH", std::to_string(n));
  };
  d.line_colour = [](int32_t i, int32_t& code) { record("LINECOLOUR", std::to_string(i), code); };
  d.marker_colour = [](int32_t i, int32_t& code) { record("MARKERCOLOUR", std::to_string(i), code); };
  d.fill_colour = [](int32_t i, int32_t& code) { record("FILLCOLOUR", std::to_string(i), code); };
  d.text_colour = [](int32_t i, int32_t& code) { record("TEXTCOLOUR", std::to_string(i), code); };
  d.line_width = [](float v, int32_t& code) { record("LINEWIDTH", num(v), code); };
  d.marker_width = [](float v, int32_t& code) { record("MARKERWIDTH", num(v), code); };
  d.line_style = [](int32_t v, int32_t& code) { record("LINESTYLE", std::to_string(v), code); };
  d.marker_type = [](int32_t v, int32_t& code) { record("MARKERTYPE", std::to_string(v), code); };
  d.text_font = [](int32_t v, int32_t& code) { record("TEXTFONT", std::to_string(v), code); };
  d.marker_scale = [](float v, int32_t& code) { record("MARKERSCALE", num(v), code); };
  d.text_height = [](float v, int32_t& code) { record("TEXTHEIGHT", num(v), code); };
  d.text_angle = [](float v, int32_t& code) { record("TEXTANGLE", num(v), code); };
  d.text_alignment = [](int32_t h, int32_t v, int32_t& code) {
    record("TEXTALIGNMENT", std::to_string(h) + " " + std::to_string(v), code);
  };
  d.ca = [](float, float, float, float, int32_t, int32_t, int32_t xs, int32_t ys, int32_t nx, int32_t ny,
            const int32_t*, int32_t& code) {
    record("CA", std::to_string(xs) + " " + std::to_string(ys) + " " + std::to_string(nx) + " " + std::to_string(ny),
           code);
  };
  d.rmca = [](bool mask_wanted, float, float, float, float, int32_t, int32_t, int32_t, int32_t, int32_t nx,
              int32_t ny, const float*, const uint8_t*, float minimum, float maximum, int32_t mask_colour,
              int32_t& code) {
    record("RMCA", std::string(mask_wanted ? "mask " : "nomask ") + std::to_string(nx) + " " + std::to_string(ny) +
                       " " + num(minimum) + " " + num(maximum) + " " + std::to_string(mask_colour),
           code);
  };
  d.set_imagemode = [](bool log) { record_only("SET_IMAGEMODE", log ? "log" : "linear"); };
  d.colours = [](int32_t, int32_t first, int32_t last, const float*, int32_t image_first, int32_t image_last,
                 int32_t& code) {
    record("COLOURS", std::to_string(first) + " " + std::to_string(last) + " " + std::to_string(image_first) + " " +
                          std::to_string(image_last),
           code);
  };
  d.inq_colours = [](int32_t& df, int32_t& dl, int32_t& imf, int32_t& iml) {
    df = 1;
    dl = 255;
    imf = 9;
    iml = 255;
  };
  d.inq_colourmapping = [](int32_t& kind, int32_t& count, int32_t& code) {
    kind = 2;
    count = 0;
    record("INQ_COLOURMAPPING", "", code);
  };
  pg_x11() = d;
}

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
