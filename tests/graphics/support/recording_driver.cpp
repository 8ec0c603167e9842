/*
 * Stands in for the X11 window driver so that drawing code can run without a window and be
 * examined afterwards. install_fake_x11 fills a driver table with lambdas that capture nothing;
 * they share their state through the single FakeX11 that fake_x11 returns. Lines, markers, filled
 * areas and texts go through keep, which stores them with the attributes and page places of that
 * moment, and then through record, which logs the call and picks the code it answers with. A test
 * installs the table, sets answers and queues events, runs the code, then reads the results
 * through functions such as primitives_of, calls_named and texts_on_page.
 */
#include "graphics/support/recording_driver.h"

#include <cmath>
#include <sstream>

#include "graphics/lowlevel/window_driver.h"
#include "graphics/lowlevel/workstation_table.h"

namespace talvo::test {

FakeX11& fake_x11() {
  // Built on the first call and kept until the program ends, so calls, primitives, codes and
  // queued events carry over from one use to the next unless they are cleared.
  static FakeX11 fake;
  return fake;
}

namespace {

// Uses the stream's default of six significant digits, so 0.5 is logged as "0.5" but 1234567 as
// "1.23457e+06". Expected log lines must be written in that form.
std::string num(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// The log entry is the name, then a blank and the arguments if there are any. The code is looked
// up by the name alone, so an entry in codes makes each call of that name answer with it until the
// entry is changed; a name without an entry answers 0. The call is logged whether or not it is
// made to fail.
void record(const std::string& name, const std::string& args, int32_t& code) {
  fake_x11().calls.push_back(args.empty() ? name : name + " " + args);
  auto it = fake_x11().codes.find(name);
  code = it == fake_x11().codes.end() ? 0 : it->second;
}

// For driver functions that have no code to return or leave it alone: an entry in codes under such
// a name has no effect.
void record_only(const std::string& name, const std::string& args) {
  int32_t ignored = 0;
  record(name, args, ignored);
}

float to_page(float world, float w_min, float w_max, float v_min, float v_max) {
  // A window without extent would divide by zero; everything is placed at the viewport's start
  // instead.
  if (w_max == w_min) return v_min;
  const float page = v_min + (world - w_min) * (v_max - v_min) / (w_max - w_min);
  // A world value that is itself infinite or NaN is returned as it came out, since double
  // precision would not help. With a window of -3e38 to 3e38, the finite point 3e38 lies 6e38 from
  // the minimum, which overflows a float, and so takes the double path.
  if (std::isfinite(page) || !std::isfinite(world)) return page;
  // A point whose distance from the window's minimum single precision
  // cannot hold is placed in double precision, as the drivers place it.
  return static_cast<float>(v_min + (static_cast<double>(world) - w_min) * (static_cast<double>(v_max) - v_min) /
                                        (static_cast<double>(w_max) - w_min));
}

// Keeps a primitive with the attributes of the low-level graphics in force.
void keep(const std::string& kind, int32_t n, const float* x, const float* y, const std::string& text) {
  // The attributes come from pg_table() and the transformation from the last TRANSFORM call, both
  // copied now: changing either later leaves primitives already kept as they were.
  FakeX11& f = fake_x11();
  const PG_WORKSTATION_TABLE& t = pg_table();
  FakePrimitive p;
  p.kind = kind;
  p.text = text;
  // Only a mark that clipping was on; the points are kept whole, even those outside the clipping
  // rectangle.
  p.clipped = f.clipping;
  for (int32_t i = 0; i < n; ++i) {
    p.x.push_back(x[i]);
    p.y.push_back(y[i]);
    // Window and viewport are stored as x1, y1, x2, y2, so x uses elements 0 and 2, and y elements
    // 1 and 3.
    p.page_x.push_back(to_page(x[i], f.window[0], f.window[2], f.viewport[0], f.viewport[2]));
    p.page_y.push_back(to_page(y[i], f.window[1], f.window[3], f.viewport[1], f.viewport[3]));
  }
  FakeAttributes& a = p.attributes;
  a.line_type = t.line_type;
  a.line_width = t.line_width;
  a.line_colour = t.line_colour;
  a.fill_colour = t.fill_colour;
  a.marker_type = t.marker_type;
  a.marker_scale = t.marker_scale;
  a.marker_colour = t.marker_colour;
  a.text_font = t.text_font;
  a.text_colour = t.text_colour;
  a.text_height = t.text_height;
  a.text_h_align = t.text_h_align;
  a.text_v_align = t.text_v_align;
  a.text_angle = t.text_angle;
  f.primitives.push_back(std::move(p));
}

// A positive text_width_per_height makes the width grow with the text height; otherwise each
// character has the fixed text_width_per_character whatever the height.
float character_width(float text_height) {
  const FakeX11& f = fake_x11();
  return f.text_width_per_height > 0.0f ? f.text_width_per_height * text_height : f.text_width_per_character;
}

}  // namespace

// Trailing blanks mark nothing and are not counted: "ab  " is two characters wide, and a text of
// blanks alone has width 0. The driver's inq_textwidth, by contrast, counts every character it is
// told of.
float drawn_width(const FakePrimitive& text) {
  std::size_t n = text.text.size();
  while (n > 0 && text.text[n - 1] == ' ') --n;
  return character_width(text.attributes.text_height) * static_cast<float>(n);
}

// These four build entries for the event queue, with the event number first and the new client
// size last. A size of 0 by 0 tells the event function to leave the window's size alone.
FakeEvent press_at(float x, float y) { return FakeEvent{0, x, y, "", 0, 0}; }
FakeEvent enter_line(const std::string& text) { return FakeEvent{2, 0.0f, 0.0f, text, 0, 0}; }
FakeEvent tab_key() { return FakeEvent{3, 0.0f, 0.0f, "", 0, 0}; }
FakeEvent resize_to(int32_t width, int32_t height) { return FakeEvent{1, 0.0f, 0.0f, "", width, height}; }

// Returns copies in drawing order, including primitives that a page restore has marked as taken
// back.
std::vector<FakePrimitive> primitives_of(const std::string& kind) {
  std::vector<FakePrimitive> out;
  for (const FakePrimitive& p : fake_x11().primitives) {
    if (p.kind == kind) out.push_back(p);
  }
  return out;
}

int calls_named(const std::string& name) {
  int n = 0;
  for (const std::string& c : fake_x11().calls) {
    // The blank after the name keeps longer names out: "TEXT" matches "TEXT abc" but not "TEXTFONT
    // 3".
    if (c == name || c.rfind(name + " ", 0) == 0) ++n;
  }
  return n;
}

// Every text drawn so far, even if a restored page has since removed it; texts_on_page leaves
// those out.
std::vector<std::string> texts_written() {
  std::vector<std::string> out;
  for (const FakePrimitive& p : fake_x11().primitives) {
    if (p.kind == "TEXT") out.push_back(p.text);
  }
  return out;
}

std::vector<std::string> texts_on_page() {
  std::vector<std::string> out;
  for (const FakePrimitive& p : fake_x11().primitives) {
    if (p.kind == "TEXT" && !p.taken_back) out.push_back(p.text);
  }
  return out;
}

// Replaces the whole driver table but does not reset the FakeX11, so answers and events set before
// this call stay in force.
void install_fake_x11() {
  PG_X11_DRIVER d;
  d.open = [](int32_t format, int32_t lower, int32_t upper, int32_t x, int32_t y, int32_t w, int32_t h,
              int32_t& code) {
    FakeX11& f = fake_x11();
    f.last_format = format;
    f.last_width = w;
    f.last_height = h;
    record("OPEN", std::to_string(format) + " " + std::to_string(w) + " " + std::to_string(h), code);
    // The format and size asked for are noted even when opening fails, but the window exists, with
    // that size as its client area, only on code 0.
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
  d.save_page = [](int32_t& code) {
    record("SAVE_PAGE", "", code);
    // A saved page is just the number of primitives drawn so far; several saves stack up, and the
    // latest is restored first.
    if (code == 0) fake_x11().saved_pages.push_back(fake_x11().primitives.size());
  };
  d.restore_page = [](int32_t& code) {
    FakeX11& f = fake_x11();
    record("RESTORE_PAGE", "", code);
    // Must follow record, which sets the code itself. With no page saved, the restore fails with 1
    // whatever codes holds.
    if (f.saved_pages.empty()) {
      code = 1;
      return;
    }
    const std::size_t kept = f.saved_pages.back();
    // The saved page is used up even when the restore is made to fail.
    f.saved_pages.pop_back();
    if (code != 0) return;
    // Primitives are marked rather than erased, so the full history stays readable. If 5 were
    // drawn at the save and 8 at the restore, those with index 5 to 7 are marked.
    for (std::size_t i = kept; i < f.primitives.size(); ++i) f.primitives[i].taken_back = true;
  };
  d.title = [](int32_t& code, std::string_view title) {
    fake_x11().last_title = std::string(title);
    record("TITLE", "", code);
  };
  d.inq_clientsize = [](int32_t& found, int32_t& w, int32_t& h) {
    found = fake_x11().has_window ? 1 : 0;
    // Without a window, the caller's width and height stay untouched.
    if (found != 0) {
      w = fake_x11().client_width;
      h = fake_x11().client_height;
    }
  };
  d.inq_size = [](int32_t& w, int32_t& h, int32_t& code) {
    w = fake_x11().client_width;
    h = fake_x11().client_height;
    code = 0;
  };
  // Hands out the queued events one per call, in order. The calls are counted in event_calls and
  // do not appear in the call log.
  d.event = [](int32_t mode, int32_t box, std::string_view prompt, int32_t start, int32_t start_length, float,
               float, float, float, int32_t& event, int32_t& error, float& x, float& y, std::string& text,
               int32_t capacity, int32_t& length) {
    FakeX11& f = fake_x11();
    f.event_calls += 1;
    if (box != 0) {
      f.text_box_calls += 1;
      f.last_start_with_text = start;
      // On entry text holds the start text, so it has to be copied here, before a typed line
      // overwrites it further down.
      f.last_start_text = text.substr(0, static_cast<std::size_t>(start_length));
    }
    f.last_prompt = std::string(prompt);
    error = 0;
    if (f.events.empty()) {
      // A poll finds nothing; a wait with nothing left to come is a window
      // that can no longer be read.
      event = -1;
      // Modes of 10 and above poll, and finding nothing is no error there; lower modes wait, so an
      // empty queue is reported as an error instead of blocking the test.
      if (mode < 10) error = 1;
      return;
    }
    FakeEvent e = f.events.front();
    f.events.pop_front();
    event = e.event;
    // The window takes its new size only when the event is delivered, so size queries before that
    // still give the old one.
    if (e.client_width > 0) {
      f.client_width = e.client_width;
      f.client_height = e.client_height;
    }
    // Only these events carry a position; for others the caller's x and y stay as they were.
    if (event == 0 || (event >= -8 && event <= -3)) {
      x = e.x;
      y = e.y;
    }
    // A typed line comes with Return, and the line typed so far with a close.
    if (event == 2 || event == 4) {
      // Cut to what the caller can hold: "hello" with a capacity of 4 gives "hell" and a length of
      // 4.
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
    FakeX11& f = fake_x11();
    // Stored even when the call is made to answer with an error, so later primitives are placed by
    // these values.
    f.window[0] = wx1;
    f.window[1] = wy1;
    f.window[2] = wx2;
    f.window[3] = wy2;
    f.viewport[0] = vx1;
    f.viewport[1] = vy1;
    f.viewport[2] = vx2;
    f.viewport[3] = vy2;
    record("TRANSFORM",
           num(wx1) + " " + num(wy1) + " " + num(wx2) + " " + num(wy2) + " " + num(vx1) + " " + num(vy1) + " " +
               num(vx2) + " " + num(vy2),
           code);
  };
  d.clip = [](bool on, float x1, float y1, float x2, float y2, int32_t& code) {
    fake_x11().clipping = on;
    record("CLIP", std::string(on ? "on " : "off ") + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2),
           code);
  };
  d.pl = [](int32_t n, const float* x, const float* y, int32_t& code) {
    // Kept before the code is looked up, so a call made to fail still leaves its primitive, as
    // with the markers and areas below.
    keep("PL", n, x, y, "");
    record("PL", std::to_string(n), code);
  };
  d.pm = [](int32_t n, const float* x, const float* y, int32_t& code) {
    keep("PM", n, x, y, "");
    record("PM", std::to_string(n), code);
  };
  d.fa = [](int32_t n, const float* x, const float* y, int32_t& code) {
    keep("FA", n, x, y, "");
    record("FA", std::to_string(n), code);
  };
  d.text = [](float x, float y, std::string_view text, int32_t&) {
    keep("TEXT", 1, &x, &y, std::string(text));
    record_only("TEXT", std::string(text));
  };
  d.inq_textwidth = [](int32_t n, float& width, std::string_view) {
    width = character_width(pg_table().text_height) * static_cast<float>(n);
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
  d.bca = [](int32_t px, int32_t py, int32_t x_dim, int32_t, int32_t xs, int32_t ys, int32_t nx, int32_t ny,
            const uint8_t* array, int32_t& code) {
    record("BCA", std::to_string(px) + " " + std::to_string(py) + " " + std::to_string(xs) + " " +
                      std::to_string(ys) + " " + std::to_string(nx) + " " + std::to_string(ny),
           code);
    // Holds the part of the array named by the latest call only, row by row without gaps.
    std::vector<uint8_t>& bytes = fake_x11().last_bytes;
    bytes.clear();
    for (int32_t r = 0; r < ny; ++r)
      for (int32_t c = 0; c < nx; ++c)
        bytes.push_back(array[static_cast<std::size_t>(ys - 1 + r) * static_cast<std::size_t>(x_dim) +
                              static_cast<std::size_t>(xs - 1 + c)]);
  };
  d.rmca = [](bool mask_wanted, float, float, float, float, int32_t, int32_t, int32_t, int32_t, int32_t nx,
              int32_t ny, const float*, const uint8_t*, float minimum, float maximum, int32_t mask_colour,
              int32_t& code) {
    // Kept as floats as well, because the logged text rounds them to six digits.
    fake_x11().last_image_range[0] = minimum;
    fake_x11().last_image_range[1] = maximum;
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
    // Fixed ranges, the same whatever was passed to colours, and not logged.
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
  d.prepare_image_copy = [](int64_t elements) { record_only("PREPARE_IMAGE_COPY", std::to_string(elements)); };
  pg_x11() = d;
}

}  // namespace talvo::test
