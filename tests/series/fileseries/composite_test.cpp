// The composite image of synthetic series in two formats: every cell holds
// the block means of its member's region of interest, computed here
// independently, with a missing member, a background, a region of interest,
// the user's mask, and the refusals that leave the current data as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "series/fileseries/composite.h"
#include "series/fileseries/roi_menu.h"
#include "series_fixture.h"

namespace talvo::test::composite_test {
namespace {

float pixel(int32_t k, int32_t x, int32_t y) { return static_cast<float>((k * 37 + x * 11 + y * 5 + x * y * k) % 97); }

// Prompts answered from the input share their line with what follows them.
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.size() >= line.size() && l.compare(l.size() - line.size(), line.size(), line) == 0;
  });
}

// Where a member's cell starts and how its blocks are read.
struct Layout {
  int32_t per_row, rows, x_rebin, y_rebin;
  REGION_RECORD roi;
  int32_t cell_width() const { return (roi.x_end - roi.x_start + 1) / x_rebin; }
  int32_t cell_height() const { return (roi.y_end - roi.y_start + 1) / y_rebin; }
};

// The mean of the block (bx, by), counted from 0, of member k's region.
double block_mean(const pixel_values& f, int32_t k, const Layout& l, int32_t bx, int32_t by) {
  double sum = 0.0;
  for (int32_t y = 0; y < l.y_rebin; ++y)
    for (int32_t x = 0; x < l.x_rebin; ++x)
      sum += f(k, l.roi.x_start + bx * l.x_rebin + x, l.roi.y_start + by * l.y_rebin + y);
  return sum / (l.x_rebin * l.y_rebin);
}

class Composite : public SeriesTest {
 protected:
  // Runs the command: the files chosen in order (first, last, background),
  // the yes/no answers, and the typed answers of the masking menu, the form
  // and the region menu.
  // Both switches of the form start on, as at the start of a run; a typed
  // label turns its switch over.
  std::vector<std::string> compose(std::deque<std::string> files, std::deque<bool> yes_no, const std::string& typed) {
    fileseries_state().composite_subtract = true;
    fileseries_state().composite_roi = true;
    answers.files = std::move(files);
    answers.yes_no = std::move(yes_no);
    answers.integers = {1};
    set_input(typed);
    ConsoleCapture out;
    TVO_COMPOSITE(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(), status);
    return out.lines();
  }

  // Every cell as computed here: the members' block means, 0.0 for missing
  // members and for the cells after the last member.
  void expect_cells(const pixel_values& f, int32_t n, const std::vector<int32_t>& missing, const Layout& l) {
    const IMAGE_RECORD& d = current();
    const int32_t xb = l.cell_width();
    const int32_t yb = l.cell_height();
    ASSERT_EQ(d.size.x, xb * l.per_row);
    ASSERT_EQ(d.size.y, yb * l.rows);
    for (int32_t cell = 0; cell < l.per_row * l.rows; ++cell) {
      const int32_t k = cell + 1;
      const bool present = k <= n && std::find(missing.begin(), missing.end(), k) == missing.end();
      const int32_t x0 = 1 + (cell % l.per_row) * xb;
      const int32_t y0 = 1 + (l.rows - 1 - cell / l.per_row) * yb;
      for (int32_t by = 0; by < yb; ++by)
        for (int32_t bx = 0; bx < xb; ++bx) {
          const double expected = present ? block_mean(f, k, l, bx, by) : 0.0;
          ASSERT_NEAR(d.data[d.index(x0 + bx, y0 + by)], expected, 1e-4 * std::max(1.0, std::abs(expected)))
              << "member " << k << " block " << bx << "," << by;
        }
    }
  }

  void clear_folder() {
    std::filesystem::remove_all(folder.root());
    std::filesystem::create_directories(folder.root());
  }
};

TEST(CompositeLayout, DefaultsAndRowsForTheNumberOfMembers) {
  struct Case {
    int32_t n, across, down, x_rebin, y_rebin;
  };
  const Case cases[] = {{1, 1, 1, 1, 1}, {2, 1, 2, 1, 2}, {10, 3, 4, 3, 4}, {200, 10, 20, 8, 8}};
  for (const Case& c : cases) {
    const composite_layout l = composite_default_layout(c.n);
    EXPECT_EQ(l.across, c.across) << c.n;
    EXPECT_EQ(l.down, c.down) << c.n;
    EXPECT_EQ(l.x_rebin, c.x_rebin) << c.n;
    EXPECT_EQ(l.y_rebin, c.y_rebin) << c.n;
  }
  // A last row holding a tiny part of a row still counts.
  EXPECT_EQ(composite_rows(10, 3), 4);
  EXPECT_EQ(composite_rows(9, 3), 3);
  EXPECT_EQ(composite_rows(1000001, 1000000), 2);
}

TEST_F(Composite, TenMembersFillTheCellsFromTheTopLeftInBothFormats) {
  constexpr int32_t nx = 10, ny = 9;
  for (const std::string ext : {"tif", "tvo"}) {
    SCOPED_TRACE(ext);
    std::vector<std::string> names = write_series("c", ext, 10, nx, ny, pixel);
    std::filesystem::remove(names[3]);
    // Member 7 is too small for the region: left out, its size named.
    write_image(names[6], ext, synthetic_image(nx - 1, ny, 7, pixel));
    // No background, no region menu; the form's defaults for ten members:
    // 3 per row and re-binning by 3 and 4, so that the tenth column and the
    // ninth row of each image are dropped.
    const std::vector<std::string> lines =
        compose({names.front(), names.back()}, {true}, "EXIT\nSUBTRACT\nROI\nO.K.\n");
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(has_line(lines, "INFO: Start of creating composite image"));
    EXPECT_TRUE(has_line(lines, "INFO: Input " + names[9]));
    EXPECT_TRUE(has_line(lines, "WARNING: File not input: " + names[3]));
    EXPECT_TRUE(has_line(lines, "WARNING: The file " + names[6] +
                                    " is 9 by 9 pixels: it does not cover the region of interest, which reaches "
                                    "10 by 9"));
    EXPECT_TRUE(has_line(lines, "WARNING: File not input: " + names[6]));
    const IMAGE_RECORD& d = current();
    ASSERT_TRUE(d.defined);
    expect_cells(pixel, 10, {4, 7}, Layout{3, 4, 3, 4, REGION_RECORD{1, 1, nx, ny}});
    EXPECT_EQ(d.title, "c_001." + ext + " to c_010." + ext);
    EXPECT_EQ(d.roi.x_end, 9);
    EXPECT_EQ(d.roi.y_end, 8);
    // The native format brings a mask of its own, all clear here.
    EXPECT_EQ(d.mask_defined, ext == "tvo");
    for (int32_t y = 1; y <= 8; ++y)
      for (int32_t x = 1; x <= 9; ++x) ASSERT_EQ(d.mask[d.index(x, y)], 0u);
    EXPECT_EQ(d.XAXIS[0], 0.0f);
    EXPECT_EQ(d.XAXIS[8], 8.0f);
    EXPECT_EQ(d.YAXIS[7], 7.0f);
    // The factors chosen are kept for the next composite.
    int32_t kept = 0;
    int code = -1;
    IO_INQ_IKEYVALUE("COMPOSITE_Y_REBIN", kept, code, status);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(kept, 4);
    clear_folder();
  }
}

// A background image and a region chosen by zooming in: the region starts
// inside the image, holds 9 by 8 pixels, and with re-binning by 4 and 3 its
// last column and its two top rows are dropped.
TEST_F(Composite, BackgroundIsSubtractedOverTheRegionChosenOnTheFirstImage) {
  const pixel_values member = [](int32_t k, int32_t x, int32_t y) { return static_cast<float>(100 * k + 2 * x + 3 * y); };
  const pixel_values left = [&](int32_t k, int32_t x, int32_t y) { return member(k, x, y) - static_cast<float>(x); };
  std::vector<std::string> names = write_series("b", "tif", 3, 14, 12, member);
  const IMAGE_RECORD background = synthetic_image(14, 12, 0, [](int32_t, int32_t x, int32_t) {
    return static_cast<float>(x);
  });
  write_tiff16(folder.path("dark.tif"), background);
  const std::string typed =
      "EXIT\n"                                                        // masking menu
      "NO. PER ROW\n2\nX RE-BIN NO.\n4\nY RE-BIN NO.\n3\nO.K.\n"      // form
      "ZOOM IN\n2\n2.5\n1.5\n10.5\n8.5\nEXIT\n";                      // region menu
  const std::vector<std::string> lines =
      compose({names.front(), names.back(), folder.path("dark.tif")}, {true, true}, typed);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_TRUE(has_line(lines, "INFO: Zoom pixel region = (     3,      2) to (    11,      9)"));
  ASSERT_TRUE(current().defined);
  expect_cells(left, 3, {}, Layout{2, 2, 4, 3, REGION_RECORD{3, 2, 11, 9}});
}

// The mask drawn in the masking menu of the series definition is the mask of
// the first image that the composite takes: every cell of a member is
// masked, the cell of the missing member and the empty cell are not.
TEST_F(Composite, MaskDrawnOnTheFirstFileReachesTheComposite) {
  std::vector<std::string> names = write_series("m", "tif", 3, 6, 6, pixel);
  std::filesystem::remove(names[1]);
  const std::vector<std::string> lines = compose(
      {names.front(), names.back()}, {true}, "INVERT MASK\nENABLE MASK\nEXIT\nSUBTRACT\nROI\nX RE-BIN NO.\n2\nY RE-BIN NO.\n3\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD);
  const IMAGE_RECORD& d = current();
  ASSERT_TRUE(d.defined);
  EXPECT_TRUE(d.mask_defined);
  // Three members: 2 per row, 2 rows of cells 3 by 2 pixels.
  ASSERT_EQ(d.size.x, 6);
  ASSERT_EQ(d.size.y, 4);
  for (int32_t y = 1; y <= 4; ++y)
    for (int32_t x = 1; x <= 6; ++x) {
      const bool first = y >= 3 && x <= 3;
      const bool third = y <= 2 && x <= 3;
      EXPECT_EQ((d.mask[d.index(x, y)] & 1u) != 0, first || third) << x << "," << y;
    }
}

TEST_F(Composite, RefusalsLeaveTheCurrentDataAsTheyWere) {
  std::vector<std::string> names = write_series("r", "tif", 8, 10, 10, pixel);
  IMAGE_RECORD& d = current();
  d.defined = true;
  d.size = DIM_RECORD{64, 64};
  d.title = "before";
  std::fill(d.data.begin(), d.data.end(), 7.0f);
  const auto untouched = [&] {
    return current().defined && current().title == "before" && current().dim.x == 64 &&
           std::all_of(current().data.begin(), current().data.end(), [](float v) { return v == 7.0f; });
  };
  struct Case {
    const char* what;
    std::string typed;
    std::deque<bool> yes_no;
    std::vector<std::string> warning;
  };
  const Case cases[] = {
      {"form cancelled", "EXIT\nCANCEL\n", {true}, {}},
      {"bigger arrays refused", "EXIT\nSUBTRACT\nROI\nNO. PER ROW\n8\nX RE-BIN NO.\n1\nO.K.\n", {true, false}, {}},
      {"region narrower than a block",
       "EXIT\nSUBTRACT\nROI\nX RE-BIN NO.\n11\nO.K.\n",
       {true},
       {"Region of interest smaller than one re-binning block", "Choose a bigger region or less re-binning"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers.warnings.clear();
    compose({names.front(), names.back()}, c.yes_no, c.typed);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(untouched());
    if (c.warning.empty()) {
      EXPECT_TRUE(answers.warnings.empty());
    } else {
      ASSERT_EQ(answers.warnings.size(), 1u);
      EXPECT_EQ(answers.warnings[0], c.warning);
    }
  }
}

// Eight members side by side need 80 columns: with "YES" the program
// arrays are made anew at the composite's size.
TEST_F(Composite, BiggerArraysAreCreatedWhenTheUserAgrees) {
  std::vector<std::string> names = write_series("g", "tvo", 8, 10, 10, pixel);
  const std::vector<std::string> lines =
      compose({names.front(), names.back()}, {true, true},
              "EXIT\nSUBTRACT\nROI\nNO. PER ROW\n8\nX RE-BIN NO.\n1\nY RE-BIN NO.\n1\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(lines, "INFO: Required size for internal arrays =     80 *     10 pixels"));
  EXPECT_EQ(current().dim.x, 80);
  EXPECT_EQ(current().dim.y, 10);
  expect_cells(pixel, 8, {}, Layout{8, 1, 1, 1, REGION_RECORD{1, 1, 10, 10}});
}

TEST_F(Composite, ProgramArraysWithoutColumnsAreRefused) {
  IO_IMAGE_FREE(current(), status);
  TVO_COMPOSITE(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(), status);
  EXPECT_EQ(status, TVO_BASE + 1);
  int32_t good = STATUS_GOOD;
  int32_t cancelled = 0;
  bool subtract = true;
  bool roi = true;
  int32_t per_row = 1, rows = 1, x_rebin = 1, y_rebin = 1;
  TVO_INP_COMPOSITE(0, cancelled, subtract, roi, per_row, rows, x_rebin, y_rebin, good);
  EXPECT_EQ(good, TVO_BASE + 17);
}

// The region menu lists its choices, takes the whole image back with
// "FULL" and refuses a record whose region lies outside its arrays.
TEST_F(Composite, RegionMenuChoicesAndABadRecord) {
  IMAGE_RECORD image = synthetic_image(12, 10, 1, pixel);
  image.roi = REGION_RECORD{3, 4, 8, 9};
  std::string print_type;
  set_input("?\nO.K.\nFULL\nEXIT\n");
  std::string text;
  {
    ConsoleCapture out;
    TVO_GUI_ROI(image, EXPERIMENT_RECORD{}, print_type, status);
    text = out.text();
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("ZOOM IN: Graphical region definition"), std::string::npos) << text;
  EXPECT_EQ(image.roi.x_start, 1);
  EXPECT_EQ(image.roi.y_start, 1);
  EXPECT_EQ(image.roi.x_end, 12);
  EXPECT_EQ(image.roi.y_end, 10);
  EXPECT_EQ(print_type, "image");

  image.roi = REGION_RECORD{1, 1, 13, 10};
  set_input("EXIT\n");
  {
    ConsoleCapture out;
    TVO_GUI_ROI(image, EXPERIMENT_RECORD{}, print_type, status);
  }
  EXPECT_GT(status, TVO_BASE);
  EXPECT_LT(status, TVO_BASE + 100);
}

}  // namespace
}  // namespace talvo::test::composite_test
