// Images with their colour scale bars and graphs drawn in the real graphics
// window on the virtual display, each text judged by the pixels it inks:
// numbers are left out only where they would touch at the window's present
// size, the ends of an axis keep theirs, the image is moved in only by what
// its texts need there, and the bar's numbers and power-of-ten label stay in
// the window and clear of the menu strip at every size it takes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "axis_kinds.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_fixture.h"
#include "support/file_text.h"
// The window driver's headers bring the X11 names; they come after the test
// framework's.
#include "graphics/lowlevel/window/x11_surface.h"
#include "text_ink.h"
#include "window_formats.h"

namespace talvo::test::present_size_layout_test {
namespace {

using PresentSizeLayout = GsTest;

// A number as an axis writes it, or its power-of-ten label.
bool numeric(const std::string& t) {
  return !t.empty() && t.find_first_not_of("0123456789.E+-*") == std::string::npos;
}

// The texts an image display writes, its colour scale bar and the menu
// strip in window pixels.
struct Drawn {
  std::vector<InkedText> texts;
  PixelBox bar;
  PixelBox menu;
  GS_REGION gpp{};
  GS_REGION frame{};
  int width = 0;
  int height = 0;
};

Drawn draw_image(const IMAGE_RECORD& image, bool log_z, int32_t& status) {
  Drawn d;
  PG_CLEAR(status);
  {
    TextInkRecorder recorder;
    PG_SET_LOGZSCALING(log_z, status);
    GS_2DMIMAGE(image, status);
    PG_SET_LOGZSCALING(false, status);
    GS_UPDATE(status);
    d.texts = recorder.texts;
  }
  d.width = x11_surface().width;
  d.height = x11_surface().height;
  bool drawn = false;
  GS_REGION bar{};
  GS_INQ_DLUTPC(drawn, bar.x_min, bar.y_min, bar.x_max, bar.y_max, status);
  d.bar = pixel_box(bar, d.width, d.height);
  GS_REGION menu{};
  GS_INQ_MENUREGION(menu.x_min, menu.y_min, menu.x_max, menu.y_max, status);
  d.menu = pixel_box(menu, d.width, d.height);
  GS_INQ_GPP(d.gpp.x_min, d.gpp.y_min, d.gpp.x_max, d.gpp.y_max, status);
  GS_INQ_DGPP(d.frame.x_min, d.frame.y_min, d.frame.x_max, d.frame.y_max, status);
  return d;
}

Drawn draw_image(float top, bool log_z, int32_t& status) {
  return draw_image(labelled_image(120, 100, top), log_z, status);
}

// The bar's numbers and power-of-ten label: the numeric texts beyond the
// bar, under a horizontal bar, right of a vertical one (its label stands
// above it, from left of it).
std::vector<InkedText> bar_texts(const Drawn& d) {
  const bool across = d.bar.right - d.bar.left > d.bar.bottom - d.bar.top;
  std::vector<InkedText> out;
  for (const InkedText& t : d.texts) {
    if (!numeric(t.text)) continue;
    const bool factor = t.text[0] == '*';
    if (across ? t.top > d.bar.bottom : (t.left > d.bar.right || (factor && t.bottom < d.bar.top)))
      out.push_back(t);
  }
  return out;
}

std::vector<std::string> numbers_of(const std::vector<InkedText>& texts) {
  std::vector<std::string> out;
  for (const InkedText& t : texts)
    if (t.text[0] != '*') out.push_back(t.text);
  return out;
}

// A linear bar's numbers step evenly where it leaves some out: by 1, 2 or 5
// times a power of ten, at whole multiples of the step, with its digits;
// one at least.
void expect_even_steps(const std::vector<std::string>& numbers) {
  ASSERT_GE(numbers.size(), 1u);
  std::string all;
  for (const std::string& n : numbers) all += " " + n;
  for (std::size_t i = 2; i < numbers.size(); ++i) {
    const double step = std::stod(numbers[1]) - std::stod(numbers[0]);
    EXPECT_NEAR(std::stod(numbers[i]) - std::stod(numbers[i - 1]), step, 1e-6) << all;
  }
  if (numbers.size() < 2) return;
  const double step = std::fabs(std::stod(numbers[1]) - std::stod(numbers[0]));
  const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-6));
  const double multiple = std::round(step / power);
  EXPECT_TRUE(multiple == 1.0 || multiple == 2.0 || multiple == 5.0) << all;
  for (const std::string& n : numbers) {
    EXPECT_NEAR(std::stod(n) / step, std::round(std::stod(n) / step), 1e-6) << all;
    const std::size_t point = n.find('.');
    EXPECT_EQ(point == std::string::npos ? 0.0 : static_cast<double>(n.size() - point - 1),
              std::max(0.0, -std::log10(power)))
        << all;
  }
}

// No two of the texts touch.
void expect_apart(const std::vector<InkedText>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(texts[i].touches(texts[j])) << "\"" << texts[i].text << "\" touches \"" << texts[j].text << "\"";
}

// Each text inked, wholly inside the window, off its outermost pixels, and
// clear of the menu strip.
void expect_in_view(const std::vector<InkedText>& texts, const Drawn& d) {
  for (const InkedText& t : texts) {
    ASSERT_TRUE(t.inked) << "\"" << t.text << "\" is not drawn";
    EXPECT_TRUE(t.left > 0 && t.top > 0 && t.right < d.width - 1 && t.bottom < d.height - 1)
        << "\"" << t.text << "\" reaches the window's edge: " << t.left << "," << t.top << " to " << t.right << ","
        << t.bottom;
    const bool in_strip =
        t.left <= d.menu.right && t.right >= d.menu.left && t.top <= d.menu.bottom && t.bottom >= d.menu.top;
    EXPECT_FALSE(in_strip) << "\"" << t.text << "\" lies in the menu strip";
  }
}

struct BarCase {
  const char* what;
  float top;
  bool log_z;
  // What the bar shows where it has room, as it writes them: a
  // logarithmic bar writes its decades first.
  std::vector<std::string> numbers;
};

const std::vector<BarCase>& bar_cases() {
  static const std::vector<BarCase> table = {
      {"linear", 345678.0f, false, {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}},
      {"logarithmic", 345678.0f, true, {"1.E5", "20000", "30000", "40000", "60000", "2.E5", "3.E5"}},
  };
  return table;
}

struct EndCase {
  const char* what;
  int ends;  // how many axes are numbered from 0 to 1000
  void (*draw)(int32_t& status);
};

const std::vector<EndCase>& end_cases() {
  static const std::vector<EndCase> table = {
      {"graph of 0 to 1000", 1,
       [](int32_t& status) {
         const std::vector<float> x = kind_steps(0.0f, 100.0f, 11);
         const std::vector<float> y = kind_steps(1.0f, 1.0f, 11);
         GS_SET_AUTODDR(true, true, true, true, status);
         GS_SET_XLTICKS(false, 0.0f, 100.0f, 11, status);
         GS_XYSGRAPH(11, 1, 11, x.data(), y.data(), "A scan", "Position", "Intensity", status);
         GS_SET_XLTICKS(true, 0.0f, 1.0f, 0, status);
       }},
      {"image of 1000 by 1000 pixels", 4,
       [](int32_t& status) { GS_2DMIMAGE(labelled_image(1000, 1000, 1000.0f), status); }},
      {"graph of 0 to 1000 with a logarithmic y axis", 1,
       [](int32_t& status) {
         const std::vector<float> x = kind_steps(0.0f, 100.0f, 11);
         std::vector<float> y;
         for (int i = 0; i <= 10; ++i) y.push_back(std::pow(10.0f, 0.3f * static_cast<float>(i)));
         GS_SET_DATALOGLIN(true, false, status);
         GS_SET_AUTODDR(true, true, true, true, status);
         GS_SET_XLTICKS(false, 0.0f, 100.0f, 11, status);
         GS_XYSGRAPH(11, 1, 11, x.data(), y.data(), "A scan", "Position", "Intensity", status);
         GS_SET_XLTICKS(true, 0.0f, 1.0f, 0, status);
         GS_SET_DATALOGLIN(true, true, status);
       }},
  };
  return table;
}

// At the usual window sizes the bar's numbers all fit: the bar shows every
// one, the image's frame stands where the page regions put it wherever its
// own numbers fit in the margin, and a 0 to 1000 axis keeps its end
// number. In small windows fewer fit, none touches another along an axis,
// those of a linear bar step evenly (the smallest window has room for one
// alone), and the x axes of 0 to 1000 still number their ends, which stand
// on every even stride of their hundreds; a y axis gives up an end number
// that would meet an x axis's end number at a corner of the frame. At
// every size no text of the drawing touches another: numbers, title and
// labels. Each format is a window of its own, taken through its sizes in
// turn.
class PresentSizeFormats : public GsTest, public ::testing::WithParamInterface<WindowFormat> {};

TEST_P(PresentSizeFormats, NumbersAreLeftOutOnlyWhereTheyTouchAtThePresentSize) {
  const WindowFormat& f = GetParam();
  open_format_window(f, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  for (const WindowSize size : f.sizes) {
    resize_as_user(size, status);
    const bool usual = std::max(size.width, size.height) >= 500;
    const std::string at = std::string(f.what) + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
    for (const BarCase& c : bar_cases()) {
      SCOPED_TRACE(std::string(c.what) + " bar in a " + at + " window");
      const Drawn d = draw_image(c.top, c.log_z, status);
      ASSERT_EQ(status, STATUS_GOOD);
      const std::vector<InkedText> bar = bar_texts(d);
      if (usual) {
        EXPECT_EQ(numbers_of(bar), c.numbers);
        // A portrait page's margins hold the image's numbers: the frame
        // spans the page position's width.
        if (std::string(f.what) == "portrait") {
          EXPECT_FLOAT_EQ(d.frame.x_min, d.gpp.x_min);
          EXPECT_FLOAT_EQ(d.frame.x_max, d.gpp.x_max);
        }
      } else if (!c.log_z) {
        expect_even_steps(numbers_of(bar));
      } else {
        EXPECT_GE(numbers_of(bar).size(), 2u);
      }
      expect_apart(bar);
    }
    // Axes of 0 to 1000 numbered in hundreds keep both ends numbered: a
    // graph, linear and with a logarithmic y axis, and an image of 1000 by
    // 1000 pixels on all four sides.
    for (const EndCase& c : end_cases()) {
      SCOPED_TRACE(std::string(c.what) + " in a " + at + " window");
      PG_CLEAR(status);
      std::vector<InkedText> texts;
      {
        TextInkRecorder recorder;
        c.draw(status);
        GS_UPDATE(status);
        texts = recorder.texts;
      }
      ASSERT_EQ(status, STATUS_GOOD);
      std::vector<InkedText> inked;
      for (const InkedText& t : texts)
        if (t.inked) inked.push_back(t);
      const auto count = [&](const std::string& t) {
        return std::count_if(inked.begin(), inked.end(), [&](const InkedText& i) { return i.text == t; });
      };
      const int ends = usual ? c.ends : std::min(c.ends, 2);
      EXPECT_GE(count("0"), ends);
      EXPECT_GE(count("1000"), ends);
      expect_apart(inked);
    }
  }
  GS_CLOSE_GRAPHICS(status);
}

INSTANTIATE_TEST_SUITE_P(Formats, PresentSizeFormats,
                         ::testing::Values(WindowFormat{"portrait", {"talvo"}, false, {{500, 707}, {200, 283}, {283, 400}}},
                                           WindowFormat{"landscape", {"talvo", "-land"}, false,
                                                        {{707, 500}, {200, 141}, {400, 283}}}),
                         [](const ::testing::TestParamInfo<WindowFormat>& info) { return std::string(info.param.what); });

// In landscape windows down to the smallest, and in a free window of the
// same shapes turned upright, the bar's numbers and its power-of-ten label
// are wholly in the window and clear of the menu strip and of each other:
// for the graph page position the program sets and for one its user
// stretched into the strip.
TEST_F(PresentSizeLayout, BarNumbersStayInViewAndClearOfTheMenuStrip) {
  struct Page {
    const char* what;
    GS_REGION landscape;
    GS_REGION upright;
  };
  const Page pages[] = {
      {"the program's page position", {0.08f, 0.15f, 0.75f, 0.6271f}, {0.08f, 0.3529f, 0.6271f, 0.92f}},
      {"a page position into the strip", {0.05f, 0.05f, 0.95f, 0.62f}, {0.05f, 0.05f, 0.66f, 0.92f}},
  };
  const std::vector<WindowFormat> formats = {
      {"landscape", {"talvo", "-land"}, false, {{200, 141}, {250, 177}, {300, 212}, {400, 283}}},
      {"free", {"talvo"}, true, {{141, 200}, {200, 141}, {177, 250}}},
  };
  for (const WindowFormat& f : formats) {
    open_format_window(f, status);
    ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
    for (const WindowSize size : f.sizes) {
      resize_as_user(size, status);
      for (const Page& page : pages) {
        const GS_REGION& gpp = size.width > size.height ? page.landscape : page.upright;
        GS_SET_GPP(gpp.x_min, gpp.y_min, gpp.x_max, gpp.y_max, status);
        for (const BarCase& c : bar_cases()) {
          SCOPED_TRACE(std::string(c.what) + " bar, " + page.what + ", in a " + f.what + " window of " +
                       std::to_string(size.width) + "x" + std::to_string(size.height));
          const Drawn d = draw_image(c.top, c.log_z, status);
          ASSERT_EQ(status, STATUS_GOOD);
          const std::vector<InkedText> bar = bar_texts(d);
          if (c.log_z) EXPECT_GE(numbers_of(bar).size(), 2u);
          if (!c.log_z) {
            expect_even_steps(numbers_of(bar));
            EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](const InkedText& t) { return t.text == "*10E5"; }))
                << "no power-of-ten label";
          }
          expect_in_view(bar, d);
          expect_apart(bar);
        }
      }
      GS_DEF_GPP(status);
    }
    GS_CLOSE_GRAPHICS(status);
  }
}

// Numbers written with many digits step evenly: read as whole numbers of
// their last digit, all with as many digits after the point, they step by
// 1, 2 or 5 times a power of ten and are whole multiples of that step; one
// at least.
void expect_even_digit_steps(const std::vector<std::string>& numbers) {
  ASSERT_GE(numbers.size(), 1u);
  std::string all;
  for (const std::string& n : numbers) all += " " + n;
  const auto digits = [](const std::string& n) {
    const std::size_t point = n.find('.');
    return point == std::string::npos ? std::size_t{0} : n.size() - point - 1;
  };
  std::vector<long long> whole;
  for (const std::string& n : numbers) {
    EXPECT_EQ(digits(n), digits(numbers[0])) << all;
    std::string d = n;
    d.erase(std::remove(d.begin(), d.end(), '.'), d.end());
    whole.push_back(std::stoll(d));
  }
  if (whole.size() < 2) return;
  const long long step = whole[1] - whole[0];
  ASSERT_GT(step, 0) << all;
  long long power = 1;
  while (step % (power * 10) == 0) power *= 10;
  const long long multiple = step / power;
  EXPECT_TRUE(multiple == 1 || multiple == 2 || multiple == 5) << all;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(whole[i] % step, 0) << all;
    if (i > 0) EXPECT_EQ(whole[i] - whole[i - 1], step) << all;
  }
}

// Images whose values span a few single-precision steps far from zero,
// 1E5 +- 1E-2 and 1E8 +- 8, whose bar numbers are long beside the bar:
// in portrait and landscape windows from 200 x 141 up the bar carries
// numbers at an even step of 1, 2 or 5 times a power of ten, three at least
// at the usual sizes (where numbers stood at every fifth tick of ticks
// 2 x 10^n apart, one alone was left), apart, in the window and clear of
// the menu strip.
TEST_F(PresentSizeLayout, BarsOfNarrowRangesCarryThreeNumbersAtAnEvenStep) {
  const auto narrow = [](float base, float step) {
    IMAGE_RECORD image = labelled_image(64, 48, 1.0f);
    for (std::size_t i = 0; i < image.data.size(); ++i)
      image.data[i] = base + step * static_cast<float>(static_cast<int>(i % 3) - 1);
    return image;
  };
  const struct {
    const char* what;
    IMAGE_RECORD image;
  } images[] = {{"1E5 +- 1E-2", narrow(1.0e5f, 0.0078125f)}, {"1E8 +- 8", narrow(1.0e8f, 8.0f)}};
  const std::vector<WindowFormat> formats = {
      {"portrait", {"talvo"}, false, {{500, 707}, {200, 283}}},
      {"landscape", {"talvo", "-land"}, false, {{707, 500}, {200, 141}}},
  };
  for (const WindowFormat& f : formats) {
    open_format_window(f, status);
    ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
    for (const WindowSize size : f.sizes) {
      resize_as_user(size, status);
      for (const auto& [what, image] : images) {
        SCOPED_TRACE(std::string(what) + " in a " + f.what + " window of " + std::to_string(size.width) + "x" +
                     std::to_string(size.height));
        const Drawn d = draw_image(image, false, status);
        ASSERT_EQ(status, STATUS_GOOD);
        const std::vector<InkedText> bar = bar_texts(d);
        expect_even_digit_steps(numbers_of(bar));
        if (std::max(size.width, size.height) >= 500) EXPECT_GE(numbers_of(bar).size(), 3u);
        expect_in_view(bar, d);
        expect_apart(bar);
      }
    }
    GS_CLOSE_GRAPHICS(status);
  }
}

// The exponents of the decades a logarithmic bar writes (its texts that
// are powers of ten, in the order written: the decades come first).
std::vector<int> decade_exponents(const std::vector<std::string>& texts) {
  std::vector<int> out;
  for (const std::string& t : texts) {
    if (t.empty() || t.find_first_not_of("0123456789.E+-") != std::string::npos) continue;
    const double value = std::stod(t);
    const double exponent = std::round(std::log10(value));
    if (value > 0.0 && std::fabs(value / std::pow(10.0, exponent) - 1.0) < 1e-6) out.push_back(static_cast<int>(exponent));
  }
  return out;
}

// Three or more decades whose exponents step evenly, each a whole multiple
// of the step.
void expect_decades_at_an_even_step(const std::vector<int>& exponents) {
  std::string all;
  for (const int e : exponents) all += " " + std::to_string(e);
  ASSERT_GE(exponents.size(), 3u) << all;
  const int step = exponents[1] - exponents[0];
  ASSERT_GT(step, 0) << all;
  for (std::size_t i = 0; i < exponents.size(); ++i) {
    EXPECT_EQ(exponents[i] % step, 0) << all;
    if (i > 0) EXPECT_EQ(exponents[i] - exponents[i - 1], step) << all;
  }
}

// An image whose logarithmic bar spans the decades of single precision,
// 1 to 3E38: in windows of 200 x 141, 500 x 707 and 1900 x 1000, and
// printed at those shapes; and images of a few decades, 1 to 1000 and 0 to
// 1000 (from 0.001), in the two smaller windows: the bar's decades are
// numbered at an even step, three at least (where crowded decades were
// left out one by one, 1, 100, 1.E5, 1.E8 stepped by 2, then 3; where the
// decades of 1 to 1000, 13 pixels apart at 200 x 141, were taken as crowded
// by the cells of their numbers, whose digits ink half of a cell, 1 and
// 100 alone), apart, in the window and clear of the menu strip.
TEST_F(PresentSizeLayout, LogarithmicBarsNumberTheirDecadesAtAnEvenStep) {
  const auto ramp = [](double lo, double hi, bool geometric) {
    IMAGE_RECORD image = labelled_image(64, 48, 1.0f);
    const std::size_t n = image.data.size();
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(n - 1);
      image.data[i] = static_cast<float>(geometric ? lo * std::pow(hi / lo, t) : lo + (hi - lo) * t);
    }
    return image;
  };
  // The bars of a few decades are crowded in small windows alone: they are
  // not drawn at 1900 x 1000 nor printed, where every decade has room.
  const struct {
    const char* what;
    IMAGE_RECORD image;
    bool everywhere;
  } images[] = {{"1 to 3E38", ramp(1.0, 3.0e38, true), true},
                {"1 to 1000", ramp(1.0, 1000.0, false), false},
                {"0 to 1000", ramp(0.0, 1000.0, false), false}};
  for (const WindowFormat& f : three_window_shapes()) {
    open_format_window(f, status);
    ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
    const WindowSize size = f.sizes.front();
    resize_as_user(size, status);
    for (const auto& [what, image, everywhere] : images) {
      if (!everywhere && size.width > 1000) continue;
      const std::string at = std::string(what) + " in a " + f.what + " window of " + std::to_string(size.width) +
                             "x" + std::to_string(size.height);
      {
        SCOPED_TRACE(at);
        const Drawn d = draw_image(image, true, status);
        ASSERT_EQ(status, STATUS_GOOD);
        const std::vector<InkedText> bar = bar_texts(d);
        expect_decades_at_an_even_step(decade_exponents(numbers_of(bar)));
        expect_in_view(bar, d);
        expect_apart(bar);
      }
      if (!everywhere) continue;
      SCOPED_TRACE(at + ", printed");
      const std::string file = "log_bar.ps";
      std::remove(file.c_str());
      GS_OPEN_PS(file, status);
      bool open = false;
      GS_ON_PRINT(true, open, status);
      ASSERT_TRUE(open);
      PG_SET_LOGZSCALING(true, status);
      GS_2DMIMAGE(image, status);
      PG_SET_LOGZSCALING(false, status);
      GS_OFF_PRINT(status);
      GS_CLOSE_PS(status);
      ASSERT_EQ(status, STATUS_GOOD);
      // The bar's numbers from 1.E6 up are the page's texts written with a
      // power of ten (the image's axes number its pixels).
      std::vector<std::string> printed;
      std::istringstream lines(read_file(file));
      for (std::string line; std::getline(lines, line);)
        if (line.size() > 2 && line.front() == '(' && line.back() == ')') {
          const std::string text = line.substr(1, line.size() - 2);
          if (text.find('E') != std::string::npos) printed.push_back(text);
        }
      expect_decades_at_an_even_step(decade_exponents(printed));
    }
    GS_CLOSE_GRAPHICS(status);
  }
}

}  // namespace
}  // namespace talvo::test::present_size_layout_test
