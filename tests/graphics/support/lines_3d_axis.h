// The intensity axis of a 3-D line plot checked against the data it shows:
// the numbers of the axis (each its value, the text times the power-of-ten
// label, and the place across the page where its tick stands) and the
// front row as drawn (its segments, column to column from the first
// column, in page places). Places are in any linear units of the page:
// device units of a printed page or pixels of the window, whichever way up.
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

struct Lines3dPlace {
  double along = 0.0;
  double across = 0.0;
};

struct Lines3dAxisNumber {
  double value = 0.0;
  double across = 0.0;
};

struct Lines3dDrawing {
  std::vector<Lines3dAxisNumber> numbers;
  std::vector<std::pair<Lines3dPlace, Lines3dPlace>> front;
};

namespace lines_3d_axis_detail {

// Whether the text is a number, and its value.
inline bool number_of(const std::string& text, double& value) {
  std::istringstream in(text);
  in >> value;
  return !in.fail() && in.eof();
}

}  // namespace lines_3d_axis_detail

// The value of a power-of-ten label ("*10E38"), 1 for any other text.
inline double lines_3d_factor(const std::string& text) {
  return text.rfind("*10E", 0) == 0 ? std::pow(10.0, std::stod(text.substr(4))) : 1.0;
}

// What is wrong with the intensity axis of a plot of data from lowest to
// highest whose front row holds `front_values` (one a column): fewer than
// two numbers; the data reaching more than a step beyond the numbers; a
// point of the front row standing away from its value, as the numbers
// place values on the page, by more than 2 % of their range and `slack`
// places (the rounding of places to whole pixels or device units).
inline std::vector<std::string> lines_3d_axis_problems(const Lines3dDrawing& drawn, double lowest, double highest,
                                                       const std::vector<double>& front_values, double slack) {
  std::vector<std::string> problems;
  std::vector<Lines3dAxisNumber> numbers = drawn.numbers;
  std::sort(numbers.begin(), numbers.end(),
            [](const Lines3dAxisNumber& a, const Lines3dAxisNumber& b) { return a.value < b.value; });
  std::ostringstream shown;
  for (const Lines3dAxisNumber& n : numbers) shown << " " << n.value;
  if (numbers.size() < 2 || !(numbers.back().across != numbers.front().across)) {
    problems.push_back("intensity axis numbered" + shown.str());
    return problems;
  }
  const Lines3dAxisNumber& first = numbers.front();
  const Lines3dAxisNumber& last = numbers.back();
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
  for (std::size_t j = 0; j < drawn.front.size() && j + 1 < front_values.size(); ++j) {
    Lines3dPlace left = drawn.front[j].first;
    Lines3dPlace right = drawn.front[j].second;
    if (right.along < left.along) std::swap(left, right);
    for (const auto& [place, value] : {std::pair{left, front_values[j]}, std::pair{right, front_values[j + 1]}}) {
      const double off = value_at(place.across) - value;
      if (std::fabs(off) > off_limit && shown_off++ < 3) {
        std::ostringstream p;
        p << "front row point " << j << " of " << value << " drawn at " << value_at(place.across) << " (axis"
          << shown.str() << ")";
        problems.push_back(p.str());
      }
    }
  }
  if (drawn.front.size() + 1 < front_values.size())
    problems.push_back("front row of " + std::to_string(drawn.front.size()) + " segments");
  return problems;
}

// A printed 3-D line plot of an image nx columns wide: the numbers written
// at one place along the page, right-aligned up the frame's side, times the
// power-of-ten label, and the first nx - 1 lines drawn within the clipping
// rectangle (the front row, drawn first and whole).
inline Lines3dDrawing read_printed_lines_3d(const std::string& postscript, int nx) {
  Lines3dDrawing drawn;
  const std::size_t clipped = postscript.find(" cp\n");
  const std::size_t rows = clipped == std::string::npos ? postscript.size() : postscript.find('\n', clipped) + 1;
  const PrintedPage frame = read_printed_page(postscript.substr(0, rows));
  double factor = 1.0;
  std::vector<const PrintedText*> numbers;
  for (const PrintedText& t : frame.texts) {
    double value = 0.0;
    if (lines_3d_axis_detail::number_of(t.text, value)) numbers.push_back(&t);
    if (t.text.rfind("*10E", 0) == 0) factor = lines_3d_factor(t.text);
  }
  // The intensity numbers share their place along the page; those of the
  // x axis their place across it.
  for (const PrintedText* t : numbers) {
    const auto same_x =
        std::count_if(numbers.begin(), numbers.end(), [&](const PrintedText* u) { return u->x == t->x; });
    double value = 0.0;
    if (same_x > 1 && lines_3d_axis_detail::number_of(t->text, value))
      drawn.numbers.push_back({value * factor, 1.0 * t->y});
  }
  if (clipped == std::string::npos) return drawn;
  const PrintedPage lines = read_printed_page(postscript.substr(rows));
  for (const PrintedStroke& s : lines.strokes) {
    if (static_cast<int>(drawn.front.size()) >= nx - 1 || s.points.size() != 2) break;
    drawn.front.push_back({{1.0 * s.points[0].first, 1.0 * s.points[0].second},
                           {1.0 * s.points[1].first, 1.0 * s.points[1].second}});
  }
  return drawn;
}

}  // namespace talvo::test
