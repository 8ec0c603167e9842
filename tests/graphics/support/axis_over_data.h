// The intensity axis of a display checked against the data it shows: the
// numbers of the axis (each its value, the text times the power-of-ten
// label, and the place across the page where its tick stands) and a line of
// the data as drawn (a graph's curve, the front row of a 3-D line plot: its
// segments, point to point from the first, in page places). Places are in
// any linear units of the page: device units of a printed page or pixels of
// the window, whichever way up.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graphics/support/printed_page.h"

namespace talvo::test {

struct AxisPlace {
  double along = 0.0;
  double across = 0.0;
};

struct AxisNumber {
  double value = 0.0;
  double across = 0.0;
};

struct AxisAndLine {
  std::vector<AxisNumber> numbers;
  std::vector<std::pair<AxisPlace, AxisPlace>> segments;
};

// Whether the text is a number, and its value.
inline bool axis_number_of(const std::string& text, double& value) {
  std::istringstream in(text);
  in >> value;
  return !in.fail() && in.eof();
}

// The value of a power-of-ten label ("*10E38"), 1 for any other text.
inline double axis_factor_of(const std::string& text) {
  return text.rfind("*10E", 0) == 0 ? std::pow(10.0, std::stod(text.substr(4))) : 1.0;
}

// What is wrong with the axis of data from lowest to highest whose line
// holds `values` (one a point): fewer than two numbers; the data reaching
// more than a step beyond the numbers; a point of the line standing away
// from its value, as the numbers place values on the page, by more than
// 2 % of their range and `slack` places (the rounding of places to whole
// pixels or device units).
inline std::vector<std::string> axis_over_data_problems(const AxisAndLine& drawn, double lowest, double highest,
                                                        const std::vector<double>& values, double slack) {
  std::vector<std::string> problems;
  std::vector<AxisNumber> numbers = drawn.numbers;
  std::sort(numbers.begin(), numbers.end(), [](const AxisNumber& a, const AxisNumber& b) { return a.value < b.value; });
  std::ostringstream shown;
  for (const AxisNumber& n : numbers) shown << " " << n.value;
  if (numbers.size() < 2 || !(numbers.back().across != numbers.front().across)) {
    problems.push_back("intensity axis numbered" + shown.str());
    return problems;
  }
  const AxisNumber& first = numbers.front();
  const AxisNumber& last = numbers.back();
  const double step = numbers[1].value - numbers[0].value;
  const double tolerance = 1.0e-6 * step;
  if (lowest < first.value - step - tolerance || highest > last.value + step + tolerance) {
    std::ostringstream data;
    data << lowest << " to " << highest;
    problems.push_back("intensity axis numbered" + shown.str() + " for data of " + data.str());
  }
  // Values along the page as the numbers place them.
  const double per_place = (last.value - first.value) / (last.across - first.across);
  const auto value_at = [&](double across) { return first.value + (across - first.across) * per_place; };
  const double off_limit = 0.02 * (last.value - first.value) + std::fabs(per_place) * slack;
  std::size_t shown_off = 0;
  for (std::size_t j = 0; j < drawn.segments.size() && j + 1 < values.size(); ++j) {
    AxisPlace left = drawn.segments[j].first;
    AxisPlace right = drawn.segments[j].second;
    if (right.along < left.along) std::swap(left, right);
    for (const auto& [place, value] : {std::pair{left, values[j]}, std::pair{right, values[j + 1]}}) {
      const double off = value_at(place.across) - value;
      if (std::fabs(off) > off_limit && shown_off++ < 3) {
        std::ostringstream p;
        p << "point " << j << " of " << value << " drawn at " << value_at(place.across) << " (axis" << shown.str()
          << ")";
        problems.push_back(p.str());
      }
    }
  }
  if (drawn.segments.size() + 1 < values.size())
    problems.push_back("a line of " + std::to_string(drawn.segments.size()) + " segments");
  return problems;
}

// A printed page: the numbers written at one place along the page, right-
// aligned up the frame's left side, times the power-of-ten label, and the
// first `count` segments drawn within the clipping rectangle (a graph's
// curve, a 3-D line plot's front row: drawn first and whole).
inline AxisAndLine read_printed_axis_and_line(const std::string& postscript, std::size_t count) {
  AxisAndLine drawn;
  const std::size_t clipped = postscript.find(" cp\n");
  const std::size_t inside = clipped == std::string::npos ? postscript.size() : postscript.find('\n', clipped) + 1;
  const PrintedPage before = read_printed_page(postscript.substr(0, inside));
  double factor = 1.0;
  std::vector<const PrintedText*> numbers;
  for (const PrintedText& t : before.texts) {
    double value = 0.0;
    if (axis_number_of(t.text, value)) numbers.push_back(&t);
    if (t.text.rfind("*10E", 0) == 0) factor = axis_factor_of(t.text);
  }
  // The intensity numbers share their place along the page; those of the
  // x axis their place across it.
  for (const PrintedText* t : numbers) {
    const auto same_x =
        std::count_if(numbers.begin(), numbers.end(), [&](const PrintedText* u) { return u->x == t->x; });
    double value = 0.0;
    if (same_x > 1 && axis_number_of(t->text, value)) drawn.numbers.push_back({value * factor, 1.0 * t->y});
  }
  if (clipped == std::string::npos) return drawn;
  // A line's points are listed from its last to its first: taken from left
  // to right.
  for (PrintedStroke& s : read_printed_page(postscript.substr(inside)).strokes) {
    if (!s.points.empty() && s.points.front().first > s.points.back().first)
      std::reverse(s.points.begin(), s.points.end());
    for (std::size_t i = 0; i + 1 < s.points.size() && drawn.segments.size() < count; ++i)
      drawn.segments.push_back({{1.0 * s.points[i].first, 1.0 * s.points[i].second},
                                {1.0 * s.points[i + 1].first, 1.0 * s.points[i + 1].second}});
  }
  return drawn;
}

}  // namespace talvo::test
