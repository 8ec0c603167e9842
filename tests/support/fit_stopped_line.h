// The line a fit writes when it stops at its limit before converging, read
// back by its form: the count and unit, the sums of squares before and after
// the last step, and the advice. Tests judge these rather than the exact
// digits, which follow every change in the arithmetic of the minimiser.
#pragma once

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace talvo::test {

struct FitStoppedLine {
  int count = 0;
  std::string unit;  // "call", "stage" ...
  double sum_before = 0.0;
  double sum_after = 0.0;
  std::string advice;  // empty when the line has none
};

// The parts of a line of the form "WARNING: The refinement stopped after
// <count> <unit>[s] before converging; the last step took the sum of squares
// from <before> to <after>[; <advice>]", or nothing for any other line.
inline std::optional<FitStoppedLine> fit_stopped_line(const std::string& line) {
  static const std::regex form(
      "WARNING: The refinement stopped after ([0-9]+) ([a-z]+?)s? before converging; the last step took the sum "
      "of squares from ([-+0-9.E]+) to ([-+0-9.E]+)(?:; (.+))?");
  std::smatch part;
  if (!std::regex_match(line, part, form)) return std::nullopt;
  return FitStoppedLine{std::stoi(part[1]), part[2], std::stod(part[3]), std::stod(part[4]), part[5]};
}

// Every such line among the lines, in order.
inline std::vector<FitStoppedLine> fit_stopped_lines(const std::vector<std::string>& lines) {
  std::vector<FitStoppedLine> found;
  for (const std::string& line : lines)
    if (auto stop = fit_stopped_line(line)) found.push_back(*stop);
  return found;
}

}  // namespace talvo::test
