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
    if (word.find('*') != std::string::npos) {
      out.push_back(word);
      continue;
    }
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (end != word.c_str() && *end == '\0' && (value < -200 || value > 9000)) out.push_back(word);
  }
  return out;
}

}  // namespace talvo::test
