#include "graphics/lowlevel/postscript/ps_primitives.h"

#include <cstdlib>
#include <string>

#include "dialogue/status.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/workstation_table.h"

using namespace talvo;

namespace {

constexpr int32_t BATCH = 200;
constexpr std::size_t LIST_LINE = 70;
constexpr std::size_t TEXT_LINE = 77;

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
