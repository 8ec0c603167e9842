// A PostScript page as this program's driver writes it, read back in
// device units: every stroke (the hl, vl, pl and cl lines) with the line
// colour in force when it was drawn, and every text with the position its
// tx line gives.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace talvo::test {

struct PrintedStroke {
  std::string colour;                      // the components of the last "pc" line, as written
  std::vector<std::pair<int, int>> points;  // as listed in the file
};

struct PrintedText {
  std::string text;
  int x = 0;
  int y = 0;
};

struct PrintedPage {
  std::vector<PrintedStroke> strokes;
  std::vector<PrintedText> texts;
};

namespace printed_page_detail {

// The words of a line as integers; false when a word is not one.
inline bool integers(const std::string& line, std::vector<int>& out) {
  std::istringstream in(line);
  std::string word;
  out.clear();
  while (in >> word) {
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != '\0') return false;
    out.push_back(static_cast<int>(value));
  }
  return true;
}

inline bool ends_with(const std::string& line, const std::string& tail) {
  return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace printed_page_detail

inline PrintedPage read_printed_page(const std::string& postscript) {
  using namespace printed_page_detail;
  PrintedPage page;
  std::string colour;
  std::vector<int> pending;  // the point-list lines read so far
  std::string text;          // a string being read over several lines
  bool in_text = false;
  std::istringstream in(postscript);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (in_text || (!line.empty() && line[0] == '(')) {
      // A string: escaped characters, continued while a line ends in a
      // backslash.
      if (!in_text) text.clear();
      const bool continued = !line.empty() && line.back() == '\\';
      const std::size_t from = in_text ? 0 : 1;
      const std::size_t to = line.empty() ? 0 : line.size() - 1;  // less the "\\" or the ")"
      for (std::size_t i = from; i < to; ++i) {
        if (line[i] == '\\' && i + 1 < to) ++i;
        text += line[i];
      }
      in_text = continued;
      continue;
    }
    std::vector<int> numbers;
    if (integers(line, numbers)) {
      pending.insert(pending.end(), numbers.begin(), numbers.end());
      continue;
    }
    const std::size_t last_blank = line.rfind(' ');
    const std::string op = last_blank == std::string::npos ? line : line.substr(last_blank + 1);
    const std::string head = last_blank == std::string::npos ? "" : line.substr(0, last_blank);
    const bool listed = integers(head, numbers);
    if (op == "pc") {
      colour = head;
    } else if (listed && (op == "hl" || op == "vl") && numbers.size() == 3) {
      const int length = numbers[0], x = numbers[1], y = numbers[2];
      page.strokes.push_back({colour, {{x, y}, op == "hl" ? std::pair{x + length, y} : std::pair{x, y + length}}});
    } else if (listed && (op == "pl" || op == "cl") && !numbers.empty()) {
      pending.insert(pending.end(), numbers.begin(), numbers.end() - 1);  // less the count
      PrintedStroke stroke{colour, {}};
      for (std::size_t i = 0; i + 1 < pending.size(); i += 2) stroke.points.emplace_back(pending[i], pending[i + 1]);
      page.strokes.push_back(std::move(stroke));
    } else if (listed && op == "tx" && numbers.size() == 2) {
      page.texts.push_back({text, numbers[0], numbers[1]});
    }
    pending.clear();
  }
  return page;
}

}  // namespace talvo::test
