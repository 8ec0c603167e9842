/*
 * Runs Ghostscript as a separate program on a PostScript file and turns what it leaves behind into
 * values that tests can measure: page rasters, marked boxes and a verdict. Each of these calls
 * picks an output device, goes through run_ghostscript, and succeeds only with exit code 0 and no
 * "Error" in the messages. Page images are then read by read_netpbm. The sheet checks need no
 * Ghostscript: they look in the PostScript text for coordinates outside -200 to 9000. SheetCheck
 * holds numbers from one line to the next, so it must be given the lines in file order.
 */
#include "graphics/support/ghostscript.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/file_text.h"

namespace talvo::test {

void Raster::at_point(double x, double y, int& r, int& g, int& b) const {
  const int col = static_cast<int>(x);
  // PostScript counts y from the bottom and the raster counts rows from the top: with a height of
  // 842, y = 0.5 lies in row 841. A point outside the raster gives -1 in all three colours.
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
    // Peeking leaves the first digit in place for the extraction below. At the end of the file the
    // loop also ends, and the extraction then fails.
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

// A binary PPM (P6) or PGM (P5) file as Ghostscript's ppmraw and pgmraw
// devices write them: its size and its samples, `channels` to a dot.
bool read_netpbm(const std::string& path, char kind, int channels, int& width, int& height,
                 std::vector<uint8_t>& samples) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char magic[2] = {0, 0};
  in.read(magic, 2);
  int maxval = 0;
  if (magic[0] != 'P' || magic[1] != kind) return false;
  if (!header_number(in, width) || !header_number(in, height) || !header_number(in, maxval)) return false;
  // Exactly one blank separates the header from the samples. Skipping more would swallow samples
  // whose byte value happens to be that of a blank.
  in.get();
  // The size is checked before it decides how much memory is taken. A maximum of 255 means one
  // byte a sample, which the size computed below relies on.
  if (width <= 0 || height <= 0 || width > 10000 || height > 10000 || maxval != 255) return false;
  samples.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                 static_cast<std::size_t>(channels));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
  return static_cast<std::size_t>(in.gcount()) == samples.size();
}

bool read_ppm(const std::string& path, Raster& out) {
  return read_netpbm(path, '6', 3, out.width, out.height, out.rgb);
}

}  // namespace

namespace {

// Runs Ghostscript with the device and output given; the exit code and the
// messages.
int run_ghostscript(const std::string& ps_file, const std::string& device_options, std::string& errors) {
  const std::string log = ps_file + ".gs.log";
  // Both output streams go to the log, because callers search it for errors and the bounding boxes
  // are read from it too.
  const std::string command =
      "gs -q -dSAFER -dBATCH -dNOPAUSE " + device_options + " " + ps_file + " > " + log + " 2>&1";
  const int rc = std::system(command.c_str());
  errors = read_file(log);
  return rc;
}

}  // namespace

bool ghostscript_runs(const std::string& ps_file, std::string& errors) {
  // The nullpage device interprets the whole file without producing an image.
  const int rc = run_ghostscript(ps_file, "-sDEVICE=nullpage", errors);
  return rc == 0 && errors.find("Error") == std::string::npos;
}

bool ghostscript_pages(const std::string& ps_file, std::vector<Raster>& pages, std::string& errors) {
  const std::string pattern = ps_file + ".page%d.ppm";
  // At 72 dots an inch one dot is one PostScript point, so at_point can be asked in page units.
  const int rc = run_ghostscript(ps_file, "-sDEVICE=ppmraw -r72 -sOutputFile=" + pattern, errors);
  pages.clear();
  for (int page = 1;; ++page) {
    char name[600];
    // Ghostscript and snprintf fill in the same %d, so the names agree. The first page that cannot
    // be read ends the list.
    std::snprintf(name, sizeof name, pattern.c_str(), page);
    Raster r;
    if (!read_ppm(name, r)) break;
    pages.push_back(std::move(r));
  }
  return rc == 0 && errors.find("Error") == std::string::npos;
}

bool GreyPage::dark(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  // Grey runs from 0 for black to 255 for white: 127 is dark and 128 is not.
  return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] < 128;
}

bool ghostscript_grey_page(const std::string& ps_file, int dpi, GreyPage& page, std::string& errors) {
  const std::string out = ps_file + ".grey.pgm";
  // A page left by an earlier run must not pass for the result of this one.
  std::remove(out.c_str());
  const int rc =
      run_ghostscript(ps_file, "-sDEVICE=pgmraw -r" + std::to_string(dpi) + " -sOutputFile=" + out, errors);
  const bool read = read_netpbm(out, '5', 1, page.width, page.height, page.grey);
  std::remove(out.c_str());
  return rc == 0 && errors.find("Error") == std::string::npos && read;
}

// Counts the dark dots of a that have no dark dot of b at their place or next to it, diagonals
// included. A dot at (5,5) is matched by one at (6,6) but not by one at (7,5). The count is
// one-sided, so differences both ways take a second call with the pages exchanged.
std::size_t dark_dots_apart(const GreyPage& a, const GreyPage& b) {
  std::size_t apart = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (!a.dark(x, y)) continue;
      bool near = false;
      for (int v = -1; v <= 1 && !near; ++v)
        for (int u = -1; u <= 1 && !near; ++u) near = b.dark(x + u, y + v);
      if (!near) ++apart;
    }
  return apart;
}

bool ghostscript_marked_boxes(const std::string& ps_file, std::vector<std::array<double, 4>>& boxes,
                              std::string& errors) {
  const int rc = run_ghostscript(ps_file, "-sDEVICE=bbox", errors);
  boxes.clear();
  std::istringstream lines(errors);
  std::string line;
  const std::string key = "%%HiResBoundingBox:";
  while (std::getline(lines, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::array<double, 4> box{};
    std::istringstream numbers(line.substr(key.size()));
    if (numbers >> box[0] >> box[1] >> box[2] >> box[3]) boxes.push_back(box);
  }
  return rc == 0 && errors.find("Error") == std::string::npos;
}

std::vector<std::string> words_off_the_sheet(const std::string& line) {
  std::vector<std::string> out;
  if (line.empty() || line[0] == '(' || line[0] == '%' || line[0] == '/') return out;
  if (line.find_first_not_of("0123456789ABCDEF") == std::string::npos) return out;
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    // Fortran fills a field with asterisks when a number is too wide for it.
    if (word.find('*') != std::string::npos) {
      out.push_back(word);
      continue;
    }
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // Only a word that is an integer to its last character is judged, so operators and decimals
    // pass.
    if (end != word.c_str() && *end == '\0' && (value < -200 || value > 9000)) out.push_back(word);
  }
  return out;
}

namespace {

// The words of a line, and whether every one is an integer (their values).
bool integer_words(const std::string& line, std::vector<std::string>& words, std::vector<long>& values) {
  std::istringstream in(line);
  words.clear();
  values.clear();
  bool all = true;
  for (std::string word; in >> word;) {
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    all = all && end != word.c_str() && *end == '\0';
    words.push_back(word);
    // Words that are not integers get a value too, which keeps both lists the same length.
    values.push_back(value);
  }
  return all;
}

}  // namespace

std::vector<std::string> SheetCheck::words_off(const std::string& line) {
  std::vector<std::string> words;
  std::vector<long> values;
  const bool drawing = !line.empty() && line[0] != '(' && line[0] != '%' && line[0] != '/' &&
                       line.find_first_not_of("0123456789ABCDEF") != std::string::npos;
  if (!drawing) return {};
  if (integer_words(line, words, values)) {
    // The meaning of bare numbers is unknown until their operator arrives: steps for lp, and
    // otherwise numbers judged as they stand.
    held_.push_back(line);
    return {};
  }
  std::vector<std::string> out;
  if (words.back() == "lp") {
    // Steps from the last back to the first, the start point and the count.
    std::vector<long> numbers;
    for (const std::string& held : held_) {
      std::vector<std::string> w;
      std::vector<long> v;
      integer_words(held, w, v);
      numbers.insert(numbers.end(), v.begin(), v.end());
    }
    // The last value belongs to the word lp itself and is left out.
    numbers.insert(numbers.end(), values.begin(), values.end() - 1);
    for (const std::string& word : words)
      if (word.find('*') != std::string::npos) out.push_back(word);
    if (numbers.size() >= 3) {
      // The numbers end with x, y and the count. For "5 0 0 7 100 200 3 lp" the start is
      // (100,200), and the steps taken from the back lead to (100,207) and (105,207). A small step
      // can thus be found to leave the sheet.
      const std::size_t start = numbers.size() - 3;
      long x = numbers[start];
      long y = numbers[start + 1];
      const auto judge = [&out](long v) {
        if (v < -200 || v > 9000) out.push_back(std::to_string(v));
      };
      judge(x);
      judge(y);
      for (std::size_t i = start; i >= 2; i -= 2) {
        x += numbers[i - 2];
        y += numbers[i - 1];
        judge(x);
        judge(y);
      }
    }
  } else {
    for (const std::string& held : held_) {
      const std::vector<std::string> off = words_off_the_sheet(held);
      out.insert(out.end(), off.begin(), off.end());
    }
    const std::vector<std::string> off = words_off_the_sheet(line);
    out.insert(out.end(), off.begin(), off.end());
  }
  // The operator has used up the held numbers, so the next one starts with none.
  held_.clear();
  return out;
}

}  // namespace talvo::test
