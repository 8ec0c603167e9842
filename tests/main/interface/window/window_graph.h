// Runs typed into while the window shows their graphs, and what a captured
// window shows of a graph: masks of its pixels by colour, and the frame,
// markers, ticks and numbers of a graph found in them, for tests that check
// where the program placed them.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "window_page.h"

namespace talvo::test {

// Starts the run on a thread of its own, its standard input the named pipe
// made at `pipe`; the pipe opened for typing, or null when it could not be
// made.
inline std::FILE* start_typed_run(const std::string& pipe, std::thread& program, std::function<void()> run) {
  if (mkfifo(pipe.c_str(), 0600) != 0) return nullptr;
  program = std::thread(std::move(run));
  return std::fopen(pipe.c_str(), "w");
}

// Dark ink: lines, ticks and the cores of text.
inline bool dark(unsigned long c) { return ((c >> 16) & 0xFF) < 90 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90; }

// A box of dark pixels: columns left to right, rows high to low.
struct Box {
  int left, right, high, low;
  int width() const { return right - left + 1; }
  int height() const { return low - high + 1; }
};

// A window picture's pixels of one kind as a mask, row by row.
struct Mask {
  int width = 0, height = 0;
  std::vector<char> on;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<std::size_t>(y) * width + x] != 0;
  }
};

template <typename Kind>
Mask mask_of(const Picture& p, Kind kind) {
  Mask m{p.width, p.height, std::vector<char>(static_cast<std::size_t>(p.width) * p.height, 0)};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) m.on[static_cast<std::size_t>(y) * p.width + x] = kind(p.at(x, y)) ? 1 : 0;
  return m;
}

// Any ink of a black text, its smoothed edges included.
inline bool greyish(unsigned long c) { return ((c >> 16) & 0xFF) < 200 && ((c >> 8) & 0xFF) < 200 && (c & 0xFF) < 200; }
inline bool reddish(unsigned long c) { return ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100; }
inline bool bluish(unsigned long c) { return (c & 0xFF) > 150 && ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100; }

// The centres (doubled, so halves stay whole) of the boxes of the
// 8-connected parts of a mask.
inline std::vector<std::pair<int, int>> doubled_centres(Mask m) {
  std::vector<std::pair<int, int>> centres;
  for (int y0 = 0; y0 < m.height; ++y0)
    for (int x0 = 0; x0 < m.width; ++x0) {
      if (!m.at(x0, y0)) continue;
      Box box{x0, x0, y0, y0};
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      m.on[static_cast<std::size_t>(y0) * m.width + x0] = 0;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        box = Box{std::min(box.left, x), std::max(box.right, x), std::min(box.high, y), std::max(box.low, y)};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (m.at(x + dx, y + dy)) {
              m.on[static_cast<std::size_t>(y + dy) * m.width + x + dx] = 0;
              stack.emplace_back(x + dx, y + dy);
            }
      }
      centres.emplace_back(box.left + box.right, box.high + box.low);
    }
  return centres;
}

// The middles (doubled) of the runs of marked places along a line; runs
// less than `gap` unmarked places apart are one.
inline std::vector<int> doubled_middles(const std::vector<bool>& marked, int gap) {
  std::vector<int> middles;
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(marked.size()); ++i) {
    if (!marked[static_cast<std::size_t>(i)]) continue;
    if (first >= 0 && i - last > gap) {
      middles.push_back(first + last);
      first = -1;
    }
    if (first < 0) first = i;
    last = i;
  }
  if (first >= 0) middles.push_back(first + last);
  return middles;
}

// What the window shows of a graph with a red line through blue circles:
// the frame's edges, the circles' centres and the nearest red pixel to
// each, the large ticks of the lower and left axes and the middles of the
// numbers beside them (all doubled, in pixels).
struct PlacedGraph {
  int left = -1, right = -1, top = -1, bottom = -1;
  int circles = 0;
  int furthest_line = 0;  // the largest distance (greater of across and up) from a circle's centre to red
  std::vector<int> x_ticks, y_ticks, x_numbers, y_numbers;
};

inline PlacedGraph placed_graph(const Picture& p) {
  PlacedGraph g;
  const Mask ink = mask_of(p, dark);
  // The frame: the rows and columns dark over most of the graph.
  for (int y = 0; y < p.height; ++y) {
    int n = 0;
    for (int x = p.width / 3; x < 2 * p.width / 3; ++x) n += ink.at(x, y) ? 1 : 0;
    if (n < p.width / 3 * 9 / 10) continue;
    if (g.top < 0) g.top = y;
    g.bottom = y;
  }
  if (g.top < 0 || g.bottom - g.top < 20) return g;
  for (int x = 0; x < p.width; ++x) {
    int n = 0;
    for (int y = g.top; y <= g.bottom; ++y) n += ink.at(x, y) ? 1 : 0;
    if (n < (g.bottom - g.top) * 9 / 10) continue;
    if (g.left < 0) g.left = x;
    g.right = x;
  }
  if (g.left < 0 || g.right - g.left < 20) return g;

  const std::vector<std::pair<int, int>> circles = doubled_centres(mask_of(p, bluish));
  const Mask line = mask_of(p, reddish);
  for (const auto& [cx2, cy2] : circles) {
    ++g.circles;
    int nearest = p.width;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (line.at(x, y)) nearest = std::min(nearest, std::max(std::abs(2 * x - cx2), std::abs(2 * y - cy2)));
    g.furthest_line = std::max(g.furthest_line, nearest);
  }

  // Large ticks rise from the lower edge and reach right from the left
  // one some 1 % of the page; small ones half that.
  const int reach = std::max(p.width, p.height) * 8 / 1000;
  for (int x = g.left + 2; x < g.right - 1; ++x)
    if (ink.at(x, g.bottom - reach) && !ink.at(x - 1, g.bottom - reach) && !ink.at(x + 1, g.bottom - reach))
      g.x_ticks.push_back(2 * x);
  for (int y = g.top + 2; y < g.bottom - 1; ++y)
    if (ink.at(g.left + reach, y) && !ink.at(g.left + reach, y - 1) && !ink.at(g.left + reach, y + 1))
      g.y_ticks.push_back(2 * y);

  // The x numbers: the first band of rows below the frame with ink over
  // it, its columns with ink in runs apart by more than the gaps between
  // digits. The y numbers: the first band of columns left of the frame with
  // ink beside it, its rows with ink in runs. Numbers at the frame's
  // corners are left out: their ink may run into the other axis's.
  const Mask text = mask_of(p, greyish);
  const auto row_inked = [&](int y) {
    for (int x = g.left; x <= g.right; ++x)
      if (text.at(x, y)) return true;
    return false;
  };
  int band_top = g.bottom + 2;
  while (band_top < p.height && !row_inked(band_top)) ++band_top;
  int band_bottom = band_top;
  while (band_bottom + 1 < p.height && row_inked(band_bottom + 1)) ++band_bottom;
  std::vector<bool> columns(static_cast<std::size_t>(p.width), false);
  for (int x = 0; x < p.width; ++x)
    for (int y = band_top; y <= band_bottom; ++y) columns[static_cast<std::size_t>(x)] = columns[static_cast<std::size_t>(x)] || text.at(x, y);
  for (int middle : doubled_middles(columns, 6))
    if (middle > 2 * (g.left + 3) && middle < 2 * (g.right - 3)) g.x_numbers.push_back(middle);

  const auto column_inked = [&](int x) {
    for (int y = g.top; y <= g.bottom; ++y)
      if (text.at(x, y)) return true;
    return false;
  };
  int band_right = g.left - 2;
  while (band_right > 0 && !column_inked(band_right)) --band_right;
  int band_left = band_right;
  while (band_left > 3 && (column_inked(band_left - 1) || column_inked(band_left - 2) || column_inked(band_left - 3)))
    --band_left;
  std::vector<bool> rows(static_cast<std::size_t>(p.height), false);
  for (int y = 0; y < p.height; ++y)
    for (int x = band_left; x <= band_right; ++x) rows[static_cast<std::size_t>(y)] = rows[static_cast<std::size_t>(y)] || text.at(x, y);
  for (int middle : doubled_middles(rows, 3))
    if (middle > 2 * (g.top + 3) && middle < 2 * (g.bottom - 3)) g.y_numbers.push_back(middle);
  return g;
}

// The largest distance from a number's middle to the nearest tick.
inline int furthest_from_ticks(const std::vector<int>& numbers, const std::vector<int>& ticks) {
  int furthest = 0;
  for (int n : numbers) {
    int nearest = 1 << 20;
    for (int t : ticks) nearest = std::min(nearest, std::abs(n - t));
    furthest = std::max(furthest, nearest);
  }
  return furthest;
}

}  // namespace talvo::test
