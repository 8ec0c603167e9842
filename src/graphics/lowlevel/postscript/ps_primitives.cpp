#include "graphics/lowlevel/postscript/ps_primitives.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "dialogue/text/number_format.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/workstation_table.h"

using namespace talvo;

namespace {

constexpr int32_t BATCH = 200;
constexpr std::size_t LIST_LINE = 70;
constexpr std::size_t TEXT_LINE = 77;
// The longest line the driver writes.
constexpr std::size_t FULL_LINE = 80;

// A list of points, from index last down to index first (0-based), then the
// count and the operator. Lines are written as soon as they reach 70
// characters with the blank after their last pair.
void point_list(const float* x, const float* y, int32_t from, int32_t to, bool backwards, int32_t count,
                const char* op, int32_t& status) {
  std::string line;
  const int32_t step = backwards ? -1 : 1;
  const int32_t first = backwards ? to : from;
  const int32_t last = backwards ? from : to;
  for (int32_t i = first;; i += step) {
    line += ps_int(ps_device_x(x[i])) + " " + ps_int(ps_device_y(y[i])) + " ";
    if (line.size() >= LIST_LINE) {
      ps_write(line, status);
      if (status != STATUS_GOOD) return;
      line.clear();
    }
    if (i == last) break;
  }
  ps_write(line + ps_int(count) + " " + op, status);
}

// A point of the page in device units.
struct PagePoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PagePoint&) const = default;
};

// Steps longer than this many device units, far off the sheet, are not
// merged, so that the products comparing their directions stay within
// 64-bit integers.
constexpr int64_t MERGED_REACH = int64_t{1} << 30;

// The corners of a run of line pieces that meet end to start, found as the
// run's points come. A piece shorter than a device unit (its ends on one
// point of the page) adds nothing, and a piece that goes on in the
// direction of the step before lengthens that step: a solid line is drawn
// the same either way.
class RunCorners {
 public:
  void start(PagePoint p) { corners_.assign(1, p); }

  // The last point of the run.
  PagePoint last() const { return corners_.back(); }

  void add(PagePoint p) {
    const PagePoint b = corners_.back();
    if (p == b) return;
    if (corners_.size() >= 2) {
      const PagePoint a = corners_[corners_.size() - 2];
      const int64_t ux = static_cast<int64_t>(b.x) - a.x;
      const int64_t uy = static_cast<int64_t>(b.y) - a.y;
      const int64_t vx = static_cast<int64_t>(p.x) - b.x;
      const int64_t vy = static_cast<int64_t>(p.y) - b.y;
      const bool near = std::max({std::abs(ux), std::abs(uy), std::abs(vx), std::abs(vy)}) < MERGED_REACH;
      if (near && ux * vy == uy * vx && ux * vx + uy * vy > 0) {
        corners_.back() = p;
        return;
      }
    }
    corners_.push_back(p);
  }

  // The run's first point, the corners between and its last point.
  const std::vector<PagePoint>& corners() const { return corners_; }

 private:
  std::vector<PagePoint> corners_;
};

// A step of a run: its change in x and in y and a blank after each.
void add_step(std::string& line, int64_t dx, int64_t dy) {
  const auto number = [&line](int64_t v) {
    line += v >= INT32_MIN && v <= INT32_MAX ? ps_int(static_cast<int32_t>(v)) : format_i0(v);
    line += ' ';
  };
  number(dx);
  number(dy);
}

// The definition of lp, which strokes a run of steps: each step a line of
// its own from the end of the one before, as a polyline of two points is.
void define_pieces_operator(int32_t& status) {
  PG_PS_STATE& s = ps_state();
  if (s.pieces_operator) return;
  ps_write("/lp { /num exch def newpath moveto", status);
  ps_write("num {rlineto currentpoint moveto} repeat", status);
  ps_write(ps_stroke_ending(s.colour), status);
  if (status == STATUS_GOOD) s.pieces_operator = true;
}

// The steps of a run, in batches of at most 199 steps meeting at a shared
// point (so that one operator call takes at most 401 operands): each batch
// lists its steps from the last back to the first, a line written as soon
// as it reaches 70 characters with the blank after its last step, then its
// start point, the count of steps and lp. A run of one point is one step
// of no length.
void write_run(const std::vector<PagePoint>& corners, int32_t& status) {
  const std::size_t last = corners.size() - 1;
  std::size_t first = 0;
  std::string line;
  do {
    const std::size_t end = std::min<std::size_t>(first + BATCH - 1, last);
    line.clear();
    for (std::size_t i = end; i > first; --i) {
      add_step(line, static_cast<int64_t>(corners[i].x) - corners[i - 1].x,
               static_cast<int64_t>(corners[i].y) - corners[i - 1].y);
      if (line.size() >= LIST_LINE) {
        ps_write(line, status);
        if (status != STATUS_GOOD) return;
        line.clear();
      }
    }
    if (end == first) add_step(line, 0, 0);
    const std::string tail = ps_int(corners[first].x) + " " + ps_int(corners[first].y) + " " +
                             ps_int(static_cast<int32_t>(std::max<std::size_t>(end - first, 1))) + " lp";
    // The start point, the count and the operator on the last line, or on
    // one of their own where that line would pass 80 characters.
    if (line.size() + tail.size() > FULL_LINE) {
      ps_write(line, status);
      line.clear();
    }
    ps_write(line + tail, status);
    first = end;
  } while (first < last && status == STATUS_GOOD);
}

}  // namespace

void PG_PS_PL(int32_t n, const float* x, const float* y, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_PS_PL V0.4 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 2 || x == nullptr || y == nullptr) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  // Horizontal, vertical and closed are judged on the page, in device
  // units: a test in world units would take every segment of a range
  // narrower than the tolerance for a flat one.
  if (n == 2) {
    const int32_t x1 = ps_device_x(x[0]);
    const int32_t x2 = ps_device_x(x[1]);
    const int32_t y1 = ps_device_y(y[0]);
    const int32_t y2 = ps_device_y(y[1]);
    if (y1 == y2) {
      ps_write(ps_int(std::abs(x1 - x2)) + " " + ps_int(x1 < x2 ? x1 : x2) + " " + ps_int(y1) + " hl", status);
      return;
    }
    if (x1 == x2) {
      ps_write(ps_int(std::abs(y1 - y2)) + " " + ps_int(x1) + " " + ps_int(y1 < y2 ? y1 : y2) + " vl", status);
      return;
    }
    // Two points apart on the page: last to first, as every list is.
    ps_write(ps_int(x2) + " " + ps_int(y2) + " " + ps_int(x1) + " " + ps_int(y1) + " 2 pl", status);
    return;
  }
  int32_t points = n;
  const char* op = "pl";
  if (n <= BATCH && ps_device_x(x[n - 1]) == ps_device_x(x[0]) && ps_device_y(y[n - 1]) == ps_device_y(y[0])) {
    points = n - 1;
    op = "cl";
  }
  // Batches of at most 200 points meet at a shared point.
  int32_t start = 0;
  for (;;) {
    int32_t end = start + BATCH - 1;
    if (end > points - 1) end = points - 1;
    point_list(x, y, start, end, true, end - start + 1, op, status);
    if (status != STATUS_GOOD || end == points - 1) return;
    start = end;
  }
}

void PG_PS_LINE_PIECES(int32_t n, const float* x, const float* y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_PS_LINE_PIECES ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 1 || x == nullptr || y == nullptr) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  // A dashed line starts its pattern again at the start of each piece,
  // which its hl and vl forms place at the left or lower end: such pieces
  // are written one by one.
  if (pg_table().line_type > 1) {
    for (int32_t i = 0; i < n && status == STATUS_GOOD; ++i) PG_PS_PL(2, x + 2 * i, y + 2 * i, status);
    return;
  }
  define_pieces_operator(status);
  RunCorners run;
  bool in_run = false;
  float end_x = 0.0f;
  float end_y = 0.0f;
  for (int32_t i = 0; i < n && status == STATUS_GOOD; ++i) {
    const float ax = x[2 * i];
    const float ay = y[2 * i];
    const float bx = x[2 * i + 1];
    const float by = y[2 * i + 1];
    // A piece starting where the one before ended continues its run; most
    // do, so their common point is placed on the page once.
    const bool joined = in_run && ax == end_x && ay == end_y;
    const PagePoint a = joined ? run.last() : PagePoint{ps_device_x(ax), ps_device_y(ay)};
    if (!in_run || !(a == run.last())) {
      if (in_run) write_run(run.corners(), status);
      run.start(a);
      in_run = true;
    }
    run.add({ps_device_x(bx), ps_device_y(by)});
    end_x = bx;
    end_y = by;
  }
  if (in_run && status == STATUS_GOOD) write_run(run.corners(), status);
}

void PG_PS_PM(int32_t n, const float* x, const float* y, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_PS_PM V0.2 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 1 || x == nullptr || y == nullptr) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  for (int32_t start = 0; start < n; start += BATCH) {
    const int32_t end = start + BATCH - 1 < n - 1 ? start + BATCH - 1 : n - 1;
    point_list(x, y, start, end, true, end - start + 1, "pm", status);
    if (status != STATUS_GOOD) return;
  }
}

void PG_PS_FA(int32_t n, const float* x, const float* y, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_PS_FA V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 3 || x == nullptr || y == nullptr) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  point_list(x, y, 0, n - 1, false, n, "fa", status);
}

void PG_PS_TEXT(float x, float y, std::string_view text, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_PS_TEXT V0.3 ")) return;
  std::size_t length = text.size();
  while (length > 0 && text[length - 1] == ' ') --length;
  if (length == 0) return;
  std::string line = "(";
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '\\' || c == '(' || c == ')') line += '\\';
    line += c;
    if (line.size() >= TEXT_LINE) {
      ps_write(line + "\\", status);
      if (status != STATUS_GOOD) return;
      line.clear();
    }
  }
  ps_write(line + ")", status);
  ps_write(ps_int(ps_device_x(x)) + " " + ps_int(ps_device_y(y)) + " tx", status);
}
