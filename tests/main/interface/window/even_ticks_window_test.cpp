// End-to-end runs that show and print graphs and images whose values lie in
// a narrow range far from zero (a scan over 1E5 to 1E5 + 1 against -27.70006
// to -27.69988, one around 1E8, an image of 1000 +- 1E-4 and one of -1E-20
// x (1 +- 1E-6)): on every graph axis, colour bar and 3-D LINES axis the
// numbers read in even steps with the digits their step needs, and numbers
// and ticks stand at equal spacing, to a device unit on paper and to a
// pixel in the window.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "graphics/support/ghostscript.h"
#include "program_run.h"
#include "window_graph.h"
#include "window_page.h"

namespace talvo::test::even_ticks_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// The answers that read a two-column scan file, x then y.
std::string read_scan(const std::string& file) {
  return "INPUT DATA\n1-D ASCII FREE FORMAT\n" + file + "\n\n0\n0\n0\n1\n2\n";
}

// A 64 x 48 image: a Gaussian peak of the height on the base.
std::string make_image(const std::string& file, const char* base, const char* height) {
  return "CREATE DATA\n64\n48\nGAUSSIAN\n32\n24\n" + std::string(height) + "\n0\n10\n10\nCADD\n" + base +
         "\nOUTPUT DATA\nTALVO STANDARD FORMAT\n" + file + "\nEXIT\nyes\n";
}

// The scans: eleven points evenly over the range of each axis.
void write_scans(const fs::path& folder) {
  std::ofstream narrow(folder / "narrow.txt");
  std::ofstream large(folder / "large.txt");
  char row[80];
  for (int i = 0; i <= 10; ++i) {
    std::snprintf(row, sizeof row, "%.1f %.6f\n", 100000.0 + 0.1 * i, -27.70006 + 0.000018 * i);
    narrow << row;
    std::snprintf(row, sizeof row, "%d %.1f\n", i, 1.0e8 + 20.0 * i);
    large << row;
  }
}

// A number written on paper: its text and where ("(text)" then "x y tx").
struct Written {
  std::string text;
  double value = 0.0;
  int x = 0, y = 0;
};

std::vector<Written> numbers_written(const std::string& postscript) {
  std::vector<Written> out;
  const std::vector<std::string> lines = split_lines(postscript);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() < 3 || line.front() != '(' || line.back() != ')') continue;
    const std::string text = line.substr(1, line.size() - 2);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    Written w{text, value};
    if (text.empty() || end != text.c_str() + text.size() ||
        std::sscanf(lines[i + 1].c_str(), "%d %d tx", &w.x, &w.y) != 2)
      continue;
    out.push_back(w);
  }
  return out;
}

// The numbers of one axis: those on one line across the page (along x, at
// one y) or down it (along y, at one x), three or more (or as many as
// asked).
std::map<std::pair<bool, int>, std::vector<Written>> axes_of(const std::vector<Written>& numbers,
                                                            std::size_t least = 3) {
  std::map<std::pair<bool, int>, std::vector<Written>> axes;
  for (const Written& w : numbers) {
    axes[{true, w.y}].push_back(w);
    axes[{false, w.x}].push_back(w);
  }
  for (auto it = axes.begin(); it != axes.end();) it = it->second.size() < least ? axes.erase(it) : std::next(it);
  return axes;
}

// The texts of the axis along x (or along y) of a printed page that holds
// the given text (two numbers or more).
std::vector<std::string> axis_holding(const std::vector<Written>& numbers, bool along_x, const std::string& text) {
  for (const auto& [key, axis] : axes_of(numbers, 2))
    for (const Written& w : axis)
      if (key.first == along_x && w.text == text) {
        std::vector<std::string> texts;
        for (const Written& n : axis) texts.push_back(n.text);
        return texts;
      }
  return {};
}

// The largest distance of points from the straight line fitted through
// them (least squares of position on value).
double off_the_line(const std::vector<std::pair<double, double>>& points) {
  double su = 0.0, sp = 0.0, suu = 0.0, sup = 0.0;
  for (const auto& [u, p] : points) {
    su += u;
    sp += p;
    suu += u * u;
    sup += u * p;
  }
  const double n = static_cast<double>(points.size());
  const double b = (n * sup - su * sp) / (n * suu - su * su);
  const double a = (sp - b * su) / n;
  double worst = 0.0;
  for (const auto& [u, p] : points) worst = std::max(worst, std::fabs(a + b * u - p));
  return worst;
}

// Every axis of a printed page: its numbers in even steps of 1, 2 or 5
// times a power of ten, each a whole multiple of the step and all with the
// digits of that step and no more (where crowded ticks leave numbers out,
// those written still step evenly, no end number off the stride), each
// standing where its value puts it to a device unit (the numbers' places
// are whole units, so within one unit of the line through them).
void expect_even_numbers(const std::vector<Written>& numbers, const std::string& file) {
  for (const auto& [key, axis] : axes_of(numbers)) {
    SCOPED_TRACE(file + (key.first ? " numbers along x at y " : " numbers along y at x ") + std::to_string(key.second));
    const double measured = std::fabs(axis[1].value - axis[0].value);
    ASSERT_GT(measured, 0.0);
    const int power = static_cast<int>(std::floor(std::log10(measured) + 1e-6));
    const double multiple = std::round(measured / std::pow(10.0, power));
    EXPECT_TRUE(multiple == 1.0 || multiple == 2.0 || multiple == 5.0) << "a step of " << measured;
    const double step = multiple * std::pow(10.0, power);
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < axis.size(); ++i) {
      const Written& w = axis[i];
      const std::size_t p = w.text.find('.');
      // The step's last digit is the last one written.
      EXPECT_EQ(p == std::string::npos ? 0 : static_cast<int>(w.text.size() - p - 1), std::max(0, -power)) << w.text;
      EXPECT_NEAR(w.value / step, std::round(w.value / step), 1e-3) << w.text << " off the stride of " << step;
      if (i > 0) EXPECT_NEAR(std::fabs(w.value - axis[i - 1].value), step, 1e-3 * step) << w.text;
      points.emplace_back(w.value - axis.front().value, key.first ? w.x : w.y);
    }
    EXPECT_LE(off_the_line(points), 1.0);
  }
}

// Every row of equal ticks of a printed page ("length x y vl" across an
// axis line "length x y hl" longer than 200 units, or "hl" across a "vl"
// one; four or more ticks alike, starting on the axis line or ending on
// it) stands on a grid of equal spacing to a device unit: the small ticks
// leave out the places of the large ones.
void expect_even_ticks(const std::string& postscript, const std::string& file) {
  std::map<std::tuple<std::string, int, int>, std::vector<int>> rows;
  std::vector<std::pair<std::string, int>> axis_lines;  // kind and place across
  for (const std::string& line : split_lines(postscript)) {
    int length = 0, x = 0, y = 0;
    char op[3] = {};
    if (std::sscanf(line.c_str(), "%d %d %d %2s", &length, &x, &y, op) != 4) continue;
    const std::string kind(op);
    if (kind != "hl" && kind != "vl") continue;
    if (length > 200) axis_lines.emplace_back(kind, kind == "hl" ? y : x);
    if (length < 20 || length > 120) continue;
    if (kind == "hl") rows[{kind, length, x}].push_back(y);
    if (kind == "vl") rows[{kind, length, y}].push_back(x);
  }
  const auto on_axis = [&](const std::string& kind, int length, int at) {
    const std::string across = kind == "hl" ? "vl" : "hl";
    for (const auto& [k, place] : axis_lines)
      if (k == across && (std::abs(place - at) <= 1 || std::abs(place - at - length) <= 1)) return true;
    return false;
  };
  int checked = 0;
  for (auto& [key, places] : rows) {
    if (places.size() < 4 || !on_axis(std::get<0>(key), std::get<1>(key), std::get<2>(key))) continue;
    ++checked;
    SCOPED_TRACE(file + " ticks " + std::get<0>(key) + " of length " + std::to_string(std::get<1>(key)) + " at " +
                 std::to_string(std::get<2>(key)));
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    int spacing = places.back() - places.front();
    for (std::size_t i = 1; i < places.size(); ++i) spacing = std::min(spacing, places[i] - places[i - 1]);
    ASSERT_GT(spacing, 0);
    // Each tick's place on the grid counted from its neighbour's.
    std::vector<std::pair<double, double>> points{{0.0, static_cast<double>(places.front())}};
    for (std::size_t i = 1; i < places.size(); ++i)
      points.emplace_back(points.back().first + std::round(static_cast<double>(places[i] - places[i - 1]) / spacing),
                          static_cast<double>(places[i]));
    EXPECT_LE(off_the_line(points), 1.0);
  }
  EXPECT_GE(checked, 2) << file << ": no rows of ticks";
}

TEST_F(ProgramRun, PrintedAxesAndBarsOfNarrowRangesAreNumberedInEvenStepsAtEqualSpacing) {
  write_scans(folder_);
  ASSERT_EQ(run("-nogr -dim64x48", make_image("narrow.tvo", "999.9999", "2E-4")).exit_code, 0);
  ASSERT_EQ(run("-nogr -dim64x48", make_image("tiny.tvo", "-1.000001E-20", "2E-26")).exit_code, 0);
  std::string keyboard;
  for (const char* scan : {"narrow", "large"})
    keyboard += read_scan(scan + std::string(".txt")) + "PLOT DATA\nPRINT GRAPHICS\n" + scan +
                "_scan.ps\nEND GRAPHICS FILE\n";
  for (const char* image : {"narrow", "tiny"})
    keyboard += "INPUT DATA\nTALVO STANDARD FORMAT\n" + std::string(image) + ".tvo\nPLOT DATA\nPRINT GRAPHICS\n" +
                image + "_image.ps\nEND GRAPHICS FILE\n";
  std::string interface = "IMAGE PROCESSING (GENERAL)\n";
  for (const char* image : {"narrow", "tiny"})
    interface += "INPUT\n" + std::string(image) + ".tvo\nDISPLAY\n3-D LINES\nPRINT\n" + image + "_lines.ps\nEXIT\n";
  for (const auto& [arguments, input] :
       {std::pair{"-key -dim64x64 -com", keyboard + "EXIT\nyes\n"},
        std::pair{"-com -dim64x48", interface + "EXIT\nEXIT TALVO\nYES\n"}}) {
    const Outcome r = run(arguments, input, true, kEnvironment);
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(text_of(r).find("ERROR"), std::string::npos) << text_of(r);
  }

  std::map<std::string, std::vector<Written>> pages;
  for (const char* name : {"narrow_scan", "large_scan", "narrow_image", "tiny_image", "narrow_lines", "tiny_lines"}) {
    SCOPED_TRACE(name);
    const std::string path = (folder_ / (std::string(name) + ".ps")).string();
    const std::string text = read_file(path);
    ASSERT_FALSE(text.empty()) << "not printed";
    pages[name] = numbers_written(text);
    expect_even_numbers(pages[name], name);
    expect_even_ticks(text, name);
    std::string errors;
    EXPECT_TRUE(ghostscript_runs(path, errors)) << errors;
  }
  using Texts = std::vector<std::string>;
  EXPECT_EQ(axis_holding(pages["narrow_scan"], true, "1.000000"),
            (Texts{"1.000000", "1.000002", "1.000004", "1.000006", "1.000008", "1.000010"}));
  EXPECT_EQ(axis_holding(pages["narrow_scan"], false, "-27.70000"),
            (Texts{"-27.70006", "-27.70004", "-27.70002", "-27.70000", "-27.69998", "-27.69996", "-27.69994",
                   "-27.69992", "-27.69990", "-27.69988"}));
  EXPECT_EQ(axis_holding(pages["large_scan"], false, "1.000000"),
            (Texts{"0.999997", "0.999998", "0.999999", "1.000000", "1.000001", "1.000002", "1.000003", "1.000004"}));
  // The colour bars: ticks 2E-5 apart would leave 1000 +- 1E-4 two numbers
  // (every fifth tick, a step of 1E-4), so its ticks stand 1E-5 apart and
  // every fifth is numbered, in steps of 5E-5; -1E-20 x (1 +- 1E-6), its
  // ticks 2E-7 apart, numbers every fifth tick in steps of 1E-6; each with
  // the digits of its step.
  EXPECT_EQ(axis_holding(pages["narrow_image"], true, "1000.00000"),
            (Texts{"999.99990", "999.99995", "1000.00000", "1000.00005"}));
  EXPECT_EQ(axis_holding(pages["tiny_image"], true, "-1.000000"), (Texts{"-1.000001", "-1.000000", "-0.999999"}));
  // The 3-D LINES intensity axes, every tick numbered.
  EXPECT_EQ(axis_holding(pages["narrow_lines"], false, "1000.00000"),
            (Texts{"999.99988", "999.99990", "999.99992", "999.99994", "999.99996", "999.99998", "1000.00000",
                   "1000.00002", "1000.00004", "1000.00006"}));
  EXPECT_EQ(axis_holding(pages["tiny_lines"], false, "-1.0000000"),
            (Texts{"-1.0000010", "-1.0000008", "-1.0000006", "-1.0000004", "-1.0000002", "-1.0000000", "-0.9999998",
                   "-0.9999996", "-0.9999994", "-0.9999992", "-0.9999990"}));
}

// The spread of the spacings of ticks found in the window (doubled pixels):
// the largest spacing less the smallest.
int spread_of_spacing(std::vector<int> ticks) {
  std::sort(ticks.begin(), ticks.end());
  int least = 1 << 20, most = 0;
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    least = std::min(least, ticks[i] - ticks[i - 1]);
    most = std::max(most, ticks[i] - ticks[i - 1]);
  }
  return most - least;
}

// The left axis of a plot without a frame (3-D LINES): the longest upright
// dark line in the left half of the window, the large ticks reaching left
// from it and the middles of the numbers beside them (doubled pixels).
struct LeftAxis {
  int x = -1, top = -1, bottom = -1;
  std::vector<int> ticks, numbers;
};

LeftAxis left_axis(const Picture& p) {
  LeftAxis a;
  const Mask ink = mask_of(p, dark);
  int longest = 0;
  for (int x = 0; x < p.width / 2; ++x)
    for (int y = 0, run = 0; y < p.height; ++y) {
      run = ink.at(x, y) ? run + 1 : 0;
      if (run > longest) {
        longest = run;
        a = LeftAxis{x, y - run + 1, y, {}, {}};
      }
    }
  if (longest < p.height / 5) return LeftAxis{};
  // Large ticks reach some 1 % of the page, small ones half that.
  const int reach = std::max(p.width, p.height) * 8 / 1000;
  for (int y = a.top; y <= a.bottom; ++y)
    if (ink.at(a.x - reach, y) && !ink.at(a.x - reach, y - 1) && !ink.at(a.x - reach, y + 1)) a.ticks.push_back(2 * y);
  // The numbers' last digits, right-aligned by the ticks (the axis's label
  // stands further out).
  const Mask text = mask_of(p, greyish);
  std::vector<bool> rows(static_cast<std::size_t>(p.height), false);
  for (int y = 0; y < p.height; ++y)
    for (int x = std::max(0, a.x - 4 * reach); x < a.x - reach - 1; ++x)
      if (text.at(x, y)) rows[static_cast<std::size_t>(y)] = true;
  for (int middle : doubled_middles(rows, 3))
    if (middle >= 2 * a.top - 4 && middle <= 2 * a.bottom + 4) a.numbers.push_back(middle);
  return a;
}

// Whether the page above the menu is drawn in greys alone.
bool colourless_above_menu(const Picture& p) {
  for (int y = 0; y < pixel_y(0.15f); ++y)
    for (int x = 0; x < p.width; ++x) {
      const unsigned long c = p.at(x, y);
      const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                b = static_cast<int>(c & 0xFF);
      if (std::max({r, g, b}) - std::min({r, g, b}) > 60) return false;
    }
  return true;
}

// The lower axis of the colour bar under an image: the lowest row dark
// over a quarter of the window's width or more above the menu (the bar's
// lower edge), the large ticks reaching down from it and the middles of the
// numbers under them (doubled pixels).
struct BarAxis {
  int y = -1;
  std::vector<int> ticks, numbers;
};

BarAxis bar_axis(const Picture& p) {
  BarAxis a;
  const Mask ink = mask_of(p, dark);
  const int menu = pixel_y(0.15f);
  for (int y = 0; y < menu; ++y) {
    int longest = 0;
    for (int x = 0, run = 0; x < p.width; ++x) {
      run = ink.at(x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= p.width / 4) a.y = y;
  }
  if (a.y < 0) return a;
  const int reach = std::max(p.width, p.height) * 8 / 1000;
  for (int x = 1; x < p.width - 1; ++x)
    if (ink.at(x, a.y + reach) && !ink.at(x - 1, a.y + reach) && !ink.at(x + 1, a.y + reach)) a.ticks.push_back(2 * x);
  // The first band of rows with ink under the ticks.
  const Mask text = mask_of(p, greyish);
  const auto row_inked = [&](int y) {
    for (int x = 0; x < p.width; ++x)
      if (text.at(x, y)) return true;
    return false;
  };
  int top = a.y + 2 * reach;
  while (top < menu && !row_inked(top)) ++top;
  int bottom = top;
  while (bottom + 1 < menu && row_inked(bottom + 1)) ++bottom;
  std::vector<bool> columns(static_cast<std::size_t>(p.width), false);
  for (int x = 0; x < p.width; ++x)
    for (int y = top; y <= bottom; ++y)
      if (text.at(x, y)) columns[static_cast<std::size_t>(x)] = true;
  a.numbers = doubled_middles(columns, 6);
  return a;
}

// How many tick spacings stand between neighbouring numbers (doubled
// pixels), where they stand at one spacing.
int ticks_per_number(const std::vector<int>& numbers, const std::vector<int>& ticks) {
  if (numbers.size() < 2 || ticks.size() < 2) return 0;
  const double tick = static_cast<double>(ticks.back() - ticks.front()) / static_cast<double>(ticks.size() - 1);
  return static_cast<int>(std::lround((numbers[1] - numbers[0]) / tick));
}

// The scan over 1E5 to 1E5 + 1 against -27.70006 to -27.69988 shown from
// the keyboard, the images of 1000 +- 1E-4 and of -1E-20 x (1 +- 1E-6) with
// their colour bars shown from the keyboard and in 3-D LINES by the image
// processing interface, in the window of 500 x 707: the large ticks of the
// frame's bottom and left axes, of the bar and of the intensity axis stand
// at equal spacing to a pixel, and every number stands on its tick. Where
// the bars' numbers are too crowded to be written at every tick, they stand
// at equal spacing every fifth tick (at a step of 5 or 10 times the ticks'
// interval), or every tenth, never every other (a step of 4 x 10^n with
// ticks 2 x 10^n apart) nor at uneven steps. A number's middle is measured
// from its ink, which a leading 1 or 9 sets off the middle of the text's
// width by up to a pixel and a half, so their spacings agree to 3 pixels.
TEST_F(ProgramRun, AxesOfNarrowRangesHaveTicksAtEqualSpacingInTheWindow) {
  std::signal(SIGPIPE, SIG_IGN);
  write_scans(folder_);
  ASSERT_EQ(run("-nogr -dim64x48", make_image("tiny.tvo", "-1.000001E-20", "2E-26")).exit_code, 0);
  ASSERT_EQ(run("-nogr -dim64x48", make_image("narrow.tvo", "999.9999", "2E-4")).exit_code, 0);
  const auto shown = [](const char* image) {
    return "INPUT DATA\nTALVO STANDARD FORMAT\n" + std::string(image) + ".tvo\nPLOT DATA\n";
  };
  const auto lines = [](const char* image) {
    return "IMAGE PROCESSING (GENERAL)\nINPUT\n" + std::string(image) + ".tvo\nDISPLAY\n3-D LINES\n";
  };
  struct Look {
    std::string what;
    const char* arguments;
    std::string shows;
    std::string ends;
    Picture picture;
    bool looked = false;
  } looks[] = {{"graph", "-key -dim64x64 -com", read_scan("narrow.txt") + "PLOT DATA\n", "EXIT\nyes\n", {}, false},
               {"bar of 1000 +- 1E-4", "-key -dim64x48 -com", shown("narrow"), "EXIT\nyes\n", {}, false},
               {"bar of -1E-20 x (1 +- 1E-6)", "-key -dim64x48 -com", shown("tiny"), "EXIT\nyes\n", {}, false},
               {"3-D LINES of -1E-20 x (1 +- 1E-6)", "-com -dim64x48", lines("tiny"),
                "EXIT\nEXIT\nEXIT TALVO\nYES\n", {}, false},
               {"3-D LINES of 1000 +- 1E-4", "-com -dim64x48", lines("narrow"), "EXIT\nEXIT\nEXIT TALVO\nYES\n",
                {}, false}};
  for (Look& look : looks) {
    SCOPED_TRACE(look.what);
    input_source_ = folder_ / (std::string("typed_") + std::to_string(&look - looks));
    Outcome r;
    std::thread program;
    std::FILE* typed =
        start_typed_run(input_source_, program, [&] { r = run(look.arguments, "", true, kEnvironment); });
    ASSERT_NE(typed, nullptr);
    std::fputs(look.shows.c_str(), typed);
    std::fflush(typed);
    const char kind = look.what[0];
    look.looked = capture_when(kWindowTitle, look.picture, [&](const Picture& p) {
      // 3-D LINES replaces the coloured image display: black lines only.
      if (kind == '3') return left_axis(p).numbers.size() >= 5 && colourless_above_menu(p);
      if (kind == 'b') return bar_axis(p).numbers.size() >= 2;
      const PlacedGraph g = placed_graph(p);
      return g.x_ticks.size() >= 5 && g.y_ticks.size() >= 5 && g.y_numbers.size() >= 5;
    }, 60000);
    std::fputs(look.ends.c_str(), typed);
    std::fclose(typed);
    program.join();
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
  }
  for (const Look& look : looks) {
    SCOPED_TRACE(look.what);
    save_picture(look.picture, "even_ticks_" + std::to_string(&look - looks) + ".ppm");
    ASSERT_TRUE(look.looked) << "not drawn";
    // Doubled pixels: spacings within a pixel of each other, and each
    // number's middle within two pixels of its tick.
    if (look.what[0] == 'g') {
      const PlacedGraph g = placed_graph(look.picture);
      EXPECT_LE(spread_of_spacing(g.x_ticks), 2);
      EXPECT_LE(spread_of_spacing(g.y_ticks), 2);
      EXPECT_LE(furthest_from_ticks(g.x_numbers, g.x_ticks), 4) << "an x number beside its tick";
      EXPECT_LE(furthest_from_ticks(g.y_numbers, g.y_ticks), 4) << "a y number beside its tick";
      continue;
    }
    if (look.what[0] == 'b') {
      const BarAxis a = bar_axis(look.picture);
      EXPECT_GE(a.ticks.size(), 5u);
      EXPECT_LE(spread_of_spacing(a.ticks), 2);
      EXPECT_LE(furthest_from_ticks(a.numbers, a.ticks), 4) << "a number beside its tick";
      EXPECT_LE(spread_of_spacing(a.numbers), 6) << "numbers at uneven steps";
      const int every = ticks_per_number(a.numbers, a.ticks);
      EXPECT_TRUE(every == 1 || every == 5 || every == 10) << "a number every " << every << " ticks";
      continue;
    }
    const LeftAxis a = left_axis(look.picture);
    EXPECT_GE(a.ticks.size(), 5u);
    EXPECT_LE(spread_of_spacing(a.ticks), 2);
    EXPECT_LE(spread_of_spacing(a.numbers), 2);
    EXPECT_LE(furthest_from_ticks(a.numbers, a.ticks), 4) << "a number beside its tick";
  }
}

}  // namespace
}  // namespace talvo::test::even_ticks_window_test
