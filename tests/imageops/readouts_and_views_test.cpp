// The read-outs of clicked pixels, the number table, the saturated count,
// the row graphs, the help texts, and the 3-D surface view's steps and
// menus, driven by typed answers as the graphical input takes them without
// a window.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/status.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/three_d/view_3d.h"
#include "image_record_fixture.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/pixel_readouts.h"
#include "imageops/kit/surface_viewer.h"
#include "imageops/kit/kit_state.h"

namespace talvo::test::readouts_and_views_test {
namespace {

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class Readouts : public ImageOps {};

// A 10 x 8 image whose element (x, y) holds 10 x + y.
IMAGE_RECORD grid() {
  IMAGE_RECORD image = make_image(10, 8);
  for (int32_t y = 1; y <= 8; ++y)
    for (int32_t x = 1; x <= 10; ++x) at(image, x, y) = static_cast<float>(10 * x + y);
  return image;
}

TEST_F(Readouts, PixelLinesWithBoxMeansCutAtTheEdges) {
  const IMAGE_RECORD image = grid();
  EXPERIMENT_RECORD e;
  struct Case {
    const char* name;
    float x, y;
    std::string pixel, mean3, mean5;
  };
  const Case cases[] = {
      // Corner (1, 1): 2 x 2 and 3 x 3 elements.
      {"corner", 0.2f, 0.9f, "Pixel = (    1,    1)", "Average 3*3 intensity =   16.500    ",
       "Average 5*5 intensity =   22.000    "},
      // The last column: 2 and 3 columns.
      {"last column", 9.7f, 4.5f, "Pixel = (   10,    5)", "Average 3*3 intensity =   100.00    ",
       "Average 5*5 intensity =   95.000    "},
      // Beyond the last column the last one is taken.
      {"beyond the data", 14.0f, 4.5f, "Pixel = (   10,    5)", "Average 3*3 intensity =   100.00    ",
       "Average 5*5 intensity =   95.000    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = pixel_readout_lines(image, e, c.x, c.y, false);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], c.pixel);
    EXPECT_EQ(lines[3], c.mean3);
    EXPECT_EQ(lines[4], c.mean5);
  }
}

TEST_F(Readouts, DSpacingsFitTheirFieldOrShowAsterisks) {
  const IMAGE_RECORD image = grid();
  EXPERIMENT_RECORD e;
  e.x_pixel_size = 1.0e-4f;
  e.y_pixel_size = 1.0e-4f;
  e.sample_distance = 0.1f;
  e.x_beam = 0.5f;
  e.y_beam = 0.5f;
  // A click 1000 pixel sizes (0.1 m) from the centre: 2 theta = 45 degrees,
  // and a wavelength giving d = 3.14159 Angstroms.
  const double theta = std::atan(1.0) / 2.0;
  e.wavelength = static_cast<float>(3.14159e-10 * 2.0 * std::sin(theta));
  IMAGE_RECORD wide = make_image(1100, 2);
  std::vector<std::string> lines = pixel_readout_lines(wide, e, 1000.5f, 0.5f, true);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[5], "d spacing (order = 1) = 3.1416     Angstroms");
  EXPECT_EQ(lines[6], "d spacing (order = 2) = 6.2832     Angstroms");
  // 0.05 Angstroms does not fit; nor does the spacing at the beam centre.
  e.wavelength = static_cast<float>(0.05e-10 * 2.0 * std::sin(theta));
  lines = pixel_readout_lines(wide, e, 1000.5f, 0.5f, true);
  EXPECT_EQ(lines[5], "d spacing (order = 1) = ********** Angstroms");
  lines = pixel_readout_lines(image, e, 0.5f, 0.5f, true);
  EXPECT_EQ(lines[5], "d spacing (order = 1) = ********** Angstroms");
}

TEST_F(Readouts, PixelMessageHasEightLinesOnlyWithTheWholeGeometry) {
  const IMAGE_RECORD image = grid();
  EXPERIMENT_RECORD e;
  e.wavelength_defined = true;
  e.distance_defined = true;
  e.wavelength = 1.0e-10f;
  e.sample_distance = 0.1f;
  e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
  // Without the beam centre: five lines; one point, then none.
  std::string out = run("1\n3.5\n2.5\n\n0\n", [&](int32_t& s) { TVO_PIXELXY(image, e, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(out.find("Average 5*5 intensity"), std::string::npos) << out;
  EXPECT_EQ(out.find("d spacing"), std::string::npos) << out;
  e.beam_centre_defined = true;
  out = run("1\n3.5\n2.5\n\n0\n", [&](int32_t& s) { TVO_PIXELXY(image, e, s); });
  EXPECT_NE(out.find("d spacing (order = 3)"), std::string::npos) << out;
}

TEST_F(Readouts, PeepWritesEachClickedPixelUntilNoPoint) {
  const IMAGE_RECORD image = grid();
  EXPERIMENT_RECORD e;
  const std::string out = run("1\n0.5\n0.5\n0\n", [&](int32_t& s) { TVO_PEEP(image, e, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(out, "Pixel = (    1,    1)")) << out;
  EXPECT_TRUE(has_line(out, "Average 3*3 intensity =   16.500")) << out;
  EXPECT_TRUE(has_line(out, "Average 5*5 intensity =   22.000")) << out;
  EXPECT_EQ(out.find("d spacing"), std::string::npos);
}

TEST_F(Readouts, NumberTablesInIntegersOrSplitExponents) {
  IMAGE_RECORD image = make_image(12, 12);
  for (float& v : image.data) v = 0.5f;
  at(image, 6, 6) = 2.5f;
  at(image, 7, 6) = -2.5f;
  // Region from column 3 and up to row 8: a click on (5, 6) shows dots in
  // its three leftmost columns (0 to 2) and lines of dots for rows 9 to 11.
  image.roi = REGION_RECORD{3, 1, 12, 8};
  const std::vector<std::string> table = number_table(image, 5, 6);
  std::string dot_line;
  for (int i = 0; i < 11; ++i) dot_line += "      .";
  // Integer form (range -2.5 to 2.5): an empty line between rows.
  ASSERT_EQ(table.size(), 21u);
  EXPECT_EQ(table[0], dot_line);
  EXPECT_EQ(table[1], "");
  // Row 6, the tenth table line: halves rounded away from zero.
  EXPECT_EQ(table[10], dot_line.substr(0, 21) + "      1      1      1      3     -3      1      1      1");
  // Exponent form when the range is below 1.0: two lines a row, no gaps.
  at(image, 6, 6) = 0.9f;
  at(image, 7, 6) = 0.2f;
  const std::vector<std::string> small = number_table(image, 5, 6);
  ASSERT_EQ(small.size(), 3u + 16u);
  EXPECT_EQ(small[2], dot_line);
  EXPECT_EQ(small[7], dot_line.substr(0, 21) + "  5.000  5.000  5.000  9.000  2.000  5.000  5.000  5.000");
  EXPECT_EQ(small[8], dot_line.substr(0, 21) + "   E-01   E-01   E-01   E-01   E-01   E-01   E-01   E-01");
}

TEST_F(Readouts, SaturatedCountsFromTheOverloadValue) {
  IMAGE_RECORD image = grid();
  image.roi = REGION_RECORD{1, 1, 5, 2};
  image.overload_value = 41.0f;
  // The default threshold is the overload value: 41, 42, 51, 52.
  std::string out = run("\n", [&](int32_t& s) { TVO_SATURATED(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(out, "INFO: Number of pixels equal and above threshold value =            4")) << out;
  out = run("\\\\\n", [&](int32_t& s) { TVO_SATURATED(image, s); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(out.find("INFO: Number"), std::string::npos);
}

TEST_F(Readouts, RowGraphsAskBeforeEachFurtherRow) {
  IMAGE_RECORD image = grid();
  image.roi = REGION_RECORD{1, 1, 10, 1};
  std::string out = run("", [&](int32_t& s) { TVO_XYGRAPH(image, s); });
  EXPECT_EQ(out.find("CONTINUE"), std::string::npos);
  image.roi = REGION_RECORD{1, 1, 10, 3};
  out = run("YES\nNO\n", [&](int32_t& s) { TVO_XYGRAPH(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count_of(out, "CONTINUE"), 2u) << out;
}

TEST_F(Readouts, HelpTextsKeepTheirLinesAndNothingUnderABadStatus) {
  EXPECT_EQ(display_welcome_text().size(), 60u);
  EXPECT_EQ(colours_welcome_text().size(), 68u);
  EXPECT_EQ(one_d_mask_welcome_text().size(), 51u);
  EXPECT_EQ(display_welcome_text()[2], "      Welcome to the TALVO DISPLAY" + std::string(21, ' '));
  for (const auto& line : colours_welcome_text()) EXPECT_EQ(line.size(), 44u);
  std::string out = run("", [](int32_t& s) {
    s = STATUS_USER_ESCAPE;
    TVO_DISPLAY_WELCOME_TEXT(false, s);
    TVO_COLOURS_WELCOME_TEXT(true, s);
  });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(out, "");
}

class SurfaceView : public Readouts {};

TEST_F(SurfaceView, AnglesTurnWrapAndStop) {
  const float degree = 3.1415925f / 180.0f;
  float longitude = 30.0f * degree;
  for (int i = 0; i < 12; ++i) longitude = turned_longitude(longitude, 1);
  EXPECT_NEAR(longitude / degree, 150.0f, 1e-3f);
  EXPECT_NEAR(turned_longitude(0.0f, -1) / degree, 350.0f, 1e-3f);
  EXPECT_NEAR(turned_longitude(35.0f * degree, 36) / degree, 35.0f, 1e-2f);
  EXPECT_NEAR(tilted_elevation(85.0f * degree, 1) / degree, 90.0f, 1e-3f);
  EXPECT_NEAR(tilted_elevation(-85.0f * degree, -1) / degree, -90.0f, 1e-3f);
  // Logarithms of at least 0.1 and 1.0.
  EXPECT_FLOAT_EQ(log_base_scale(10.0f, 0.0f, 0.5f), 10.0f);
  EXPECT_FLOAT_EQ(log_base_scale(10.0f, 0.0f, 100.0f), 10.0f / 3.0f);
  EXPECT_FLOAT_EQ(linear_base_scale(10.0f, 0.0f, 100.0f), 0.1f);
}

TEST_F(SurfaceView, MenuStepsKeepTheStretchAndTheModeForTheRun) {
  IMAGE_RECORD image = grid();
  std::string print_type;
  GS_SET_IMAGESCALE(1, 0.0f, 100.0f, status);
  // Twelve turns, a tilt past the top, a steeper view through log and back.
  std::string answers;
  for (int i = 0; i < 12; ++i) answers += "+ROT.\n";
  answers += "+ELEV.\n+ELEV.\n+ELEV.\n+ELEV.\nSTEEPER\nLOG\nLINEAR\nFAST\nEXIT\n";
  run(answers, [&](int32_t& s) { TVO_3DSURFACE(print_type, image, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  const float degree = 3.1415925f / 180.0f;
  EXPECT_NEAR(kit_state().surface_longitude / degree, 150.0f, 1e-3f);
  EXPECT_NEAR(kit_state().surface_elevation / degree, 90.0f, 1e-3f);
  EXPECT_FALSE(kit_state().surface_normal_mode);
  EXPECT_EQ(print_type, "3-d surface");
  std::array<float, 11> view{};
  GS_INQ_3DVIEW(view, status);
  // Half-width 4.5 (the larger half extent of 0.5..9.5), range 0..100,
  // stretched once.
  EXPECT_NEAR(view[10], 4.5f / 100.0f * 1.414214f, 1e-6f);
  // The next entry offers "NORMAL"; "?" shows the menu's help as it reads.
  const std::string out = run("?\n\nNORMAL\nEXIT\n", [&](int32_t& s) { TVO_3DSURFACE(print_type, image, s); });
  EXPECT_NE(out.find("NORMAL: Normal updating, resolution, and number of colours"), std::string::npos) << out;
  EXPECT_TRUE(kit_state().surface_normal_mode);
}

TEST_F(SurfaceView, StyleItemsToggleAndLimitsWaitForTheNormalMode) {
  IMAGE_RECORD image = grid();
  GS_SET_3DAXES(false, true, false, status);
  GS_SET_PIXELLIMITS(100, 200, status);
  // Without a window the colour range holds one index: one level.
  run("LINES\nNO AXES\nTOP IMAGE\nLIMITS\n60\n1\nEXIT\n", [&](int32_t& s) { TVO_3DSTYLE(false, image, s); });
  ASSERT_EQ(status, STATUS_GOOD);
  bool lines = false, fill = false, extra = false;
  int32_t lc = 0, fc = 0;
  float lw = 0.0f;
  GS_INQ_3DSTYLE(lines, lc, lw, fill, extra, fc, status);
  EXPECT_TRUE(lines);
  bool a1 = true, a2 = true, a3 = true;
  GS_INQ_3DAXES(a1, a2, a3, status);
  EXPECT_FALSE(a1 || a2 || a3);
  bool low = true, top = false;
  GS_INQ_3DSIMAGE(low, top, status);
  EXPECT_TRUE(top);
  int32_t px = 0, py = 0;
  GS_INQ_PIXELLIMITS(px, py, status);
  EXPECT_EQ(py, 200);
  // In the normal mode the limit is applied.
  run("NO LINES\nLIMITS\n60\n1\nEXIT\n", [&](int32_t& s) { TVO_3DSTYLE(true, image, s); });
  GS_INQ_3DSTYLE(lines, lc, lw, fill, extra, fc, status);
  EXPECT_FALSE(lines);
  GS_INQ_PIXELLIMITS(px, py, status);
  EXPECT_EQ(px, 100);
  EXPECT_EQ(py, 60);
}

}  // namespace
}  // namespace talvo::test::readouts_and_views_test
