// The PostScript file: prolog, page set-up, transformation, clipping,
// clearing, page ends and the end of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/postscript/ps_file.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "ps_test_fixture.h"

namespace talvo::test::ps_file_test {
namespace {

using PsFileTest = PsTest;

TEST_F(PsFileTest, ColourPrologOnTheDefaultPage) {
  open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "prolog.ps");
  // The unit is closed before the file is read back, so that all lines written are in it.
  unit_close(PS_UNIT);
  const auto lines = read_lines("prolog.ps");
  const std::vector<std::string> head = {
      "%!PS-Adobe-2.0",
      "%%BoundingBox: 18 23 569 810",
      "%%Creator: Produced by the \"Plain Graphics\" system",
      "%%Title: \"Plain Graphics\" V1.6 PostScript Output",
      " ",
      "% Definition of variables",
      "/pl_r 0 def /pl_g 0 def /pl_b 0 def /pl_w    5 def /pl_t 0 def",
      "/pm_r 0 def /pm_g 0 def /pm_b 0 def /pm_t 5 def /pm_s   52 def/pm_w    5 def",
      "/setlinejoin 1 def /dash  78 def /dot   10 def /gap   31 def",
      "/fa_r 1 def /fa_g 1 def /fa_b 1 def",
      "/tx_r 0 def /tx_g 0 def /tx_b 0 def /tx_h 0 def /tx_v 0 def",
      "/tx_a 0 def /c_a 1 def /s_a 0 def",
      " ",
      "% Definition of functions",
      "/pc {  /pl_b exch def /pl_g exch def /pl_r exch def} def",
  };
  // Stops the test before the fixed indices below could run past the end of a short file.
  ASSERT_GE(lines.size(), 110u);
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
  // Numbered lines of the prolog (counted from 1).
  EXPECT_EQ(lines[36], "pl_w setlinewidth pl_r pl_g pl_b setrgbcolor l_type stroke} bind def");
  EXPECT_EQ(lines[43], lines[36]);
  EXPECT_EQ(lines[61], "/pm {/num exch def pm_r pm_g pm_b setrgbcolor [] 0 setdash");
  EXPECT_EQ(lines[85], "5 tx_v eq { (g) tx_box pop pop /y_a exch def pop} if");
  EXPECT_EQ(lines[90], "/ca {/ymax exch def /xmax exch def /ymin exch def /xmin exch def");
  EXPECT_EQ(lines[95], "closepath clip} def");
  const std::vector<std::string> tail = {
      "    0.100000    0.100000 scale",
      " 131 1 tf",
      "% End of prologue",
      " ",
      "% Define current graphics state",
      "1 pt",
      "0 0 0 pc",
      "5 pw",
      "0 0 0 fc",
      "2 mt",
      "0 0 0 mc",
      "52 ms",
      "5 mw",
      "0 1 tf",
      "131 1 tf",
      "0 0 0 tc",
      "0 0 ta",
      "0 td",
      " ",
  };
  // The size is exact: 96 lines of prolog and the 19 of the tail make 115, so nothing may follow
  // the closing blank line.
  ASSERT_EQ(lines.size(), 96u + tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(lines[96 + i], tail[i]) << "line " << 97 + i;
}

// Grey files carry one number per colour where colour files carry three. The landscape turn adds a
// line after the font, so the end of the prologue moves from index 98 to 99.
TEST_F(PsFileTest, GreyLandscapeProlog) {
  open_file(PG_DEVICE_PS_GREY_LANDSCAPE, "grey.ps");
  // Sent after the set-up, so its line is the last of the file: index 43 becomes the grey value
  // 0.5.
  PG_LINECOLOUR(43, status);  // red on the narrow range
  unit_close(PS_UNIT);
  const auto lines = read_lines("grey.ps");
  EXPECT_EQ(lines[6], "/pl_g 0 def /pl_w    5 def /pl_t 0 def");
  EXPECT_EQ(lines[7], "/pm_g 0 def /pm_t 5 def /pm_s   52 def/pm_w    5 def");
  EXPECT_EQ(lines[14], "/pc {/pl_g exch def} def");
  EXPECT_EQ(lines[36], "pl_w setlinewidth pl_g setgray l_type stroke} bind def");
  EXPECT_EQ(lines[70], "fa_g setgray fill} bind def");
  EXPECT_EQ(lines[92], "closepath 1 setgray fill} bind def");
  EXPECT_EQ(lines[97], " 131 1 tf");
  EXPECT_EQ(lines[98], "5871 0 translate 90 rotate");
  EXPECT_EQ(lines[99], "% End of prologue");
  EXPECT_EQ(lines[103], "0 pc");
  EXPECT_EQ(lines.back(), "0.5 pc");
  for (const auto& line : lines) EXPECT_EQ(line.find("setrgbcolor"), std::string::npos) << line;
}

TEST(PsScaleFactor, FromTheWindowShape) {
  struct Case {
    float x, y, f;
  };
  // The expected values fit the square root of 1/2 divided by the ratio of short to long side,
  // with 1 as the upper limit: 0.707107 / (600 / 720) = 0.848528. The square window is an
  // exception and stays at 1. Swapping the sides changes nothing, as the first two cases show.
  const Case cases[] = {
      {500.0f / 707.0f, 1.0f, 0.99985f}, {1.0f, 500.0f / 707.0f, 0.99985f}, {0.7071f, 1.0f, 1.0f},
      {1.0f, 1.0f, 1.0f},                {600.0f / 720.0f, 1.0f, 0.848528f}, {1.0f, 707.0f / 1000.0f, 1.0f},
      {0.5f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(ps_scale_factor(c.x, c.y), c.f, 2e-6f) << c.x << " " << c.y;
}

// The first page is set up for the window's shape, and so is every page
// after it: a page printed after another lies on the sheet as it does
// alone (the usual shapes write the next page's scale line short).
TEST_F(PsFileTest, SetUpLinesFollowTheGraphicsWindow) {
  struct Case {
    int32_t width, height, type;
    const char* scale;
    const char* font;
    const char* landscape;
    const char* next_scale;
  };
  // The scale line is 0.1 times the factor, and the other lengths are divided by it so that they
  // keep their size on the sheet. For 600 x 720 the factor is 0.848528: the text height gives
  // 0.0167 * 7871 / 0.848528 = 154.9, written as 155, and the shift gives 5871 / 0.848528 = 6919.
  const Case cases[] = {
      {500, 707, PG_DEVICE_WINDOW_PORTRAIT, "    0.099985    0.099985 scale", " 131 1 tf", "5872 0 translate 90 rotate",
       "    0.099985    0.099985 scale"},
      {600, 720, PG_DEVICE_WINDOW_PLACED, "    0.084853    0.084853 scale", " 155 1 tf", "6919 0 translate 90 rotate",
       "    0.084853    0.084853 scale"},
      {600, 600, PG_DEVICE_WINDOW_PLACED, "    0.100000    0.100000 scale", " 131 1 tf", "5871 0 translate 90 rotate",
       "0.1 0.1 scale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    // Runs the set-up again so that each window shape meets a fresh library. The three cases write
    // the same file name one after the other, so TearDown sees the last one.
    PgTest::SetUp();
    open_library();
    // The window gets its size and is opened before the PostScript workstation, whose set-up lines
    // depend on its shape.
    PG_SET_WINDOW(0, 0, c.width, c.height, status);
    PG_OPEN_WK(1, 0, c.type, status);
    open_postscript(2, PG_DEVICE_PS_COLOUR_LANDSCAPE, "setup.ps");
    PG_UPDATE(2, 0, status);
    unit_close(PS_UNIT);
    const auto lines = read_lines("setup.ps");
    ASSERT_GT(lines.size(), 99u);
    EXPECT_EQ(lines[96], c.scale);
    EXPECT_EQ(lines[97], c.font);
    EXPECT_EQ(lines[98], c.landscape);
    // Without a showpage the -1 wraps to the largest size and end + 3 becomes 2. The next check
    // then fails, as the file has more than 99 lines, and no bad index is used.
    const std::size_t end = static_cast<std::size_t>(find_line(lines, "showpage"));
    ASSERT_EQ(lines.size(), end + 3);
    EXPECT_EQ(lines[end + 1], c.next_scale);
    EXPECT_EQ(lines[end + 2], c.landscape);
  }
}

TEST_F(PsFileTest, UnsetTextHeightStopsTheGraphicsState) {
  // Opened by hand because open_postscript would set a text height, which this test needs to be
  // missing.
  ASSERT_EQ(unit_open(PS_UNIT, "noheight.ps", UnitMode::Write), UNIT_OK);
  files_.push_back("noheight.ps");
  PG_OPEN_WK(2, PS_UNIT, PG_DEVICE_PS_COLOUR_PORTRAIT, status);
  EXPECT_EQ(status, PG_BAD_ATTRIBUTE);
  EXPECT_EQ(trim_blanks(io_error_position()), "Function PG_PS_TEXTHEIGHT V0.3");
  EXPECT_EQ(pg_table().count, 1);
  EXPECT_FALSE(ps_state().image_operators);
  unit_close(PS_UNIT);
  const auto lines = read_lines("noheight.ps");
  // The state is written line by line up to the failure: the font line with height 0 is out, and
  // the height line that would follow it is not.
  EXPECT_EQ(lines.back(), "0 1 tf");
}

TEST_F(PsFileTest, TextSizeIsCarriedToTheNextFile) {
  open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "first.ps");
  PG_TEXTHEIGHT(0.05f, status);
  PG_CLOSE_WK(2, status);
  // Closes the text unit, which the second file needs again.
  finish_postscript();
  open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "second.ps");
  unit_close(PS_UNIT);
  const auto lines = read_lines("second.ps");
  const int state = find_line(lines, "% Define current graphics state");
  ASSERT_GT(state, 0);
  // Counted from the heading, the font line is the ninth and the height line the tenth. The ninth
  // still has the size of the first file, 0.05 * 7871 = 393.6, written as 394. The tenth has the
  // 0.0167 set for the new file, 131.
  EXPECT_EQ(lines[static_cast<std::size_t>(state) + 9], "394 1 tf");
  EXPECT_EQ(lines[static_cast<std::size_t>(state) + 10], "131 1 tf");
}

TEST_F(PsFileTest, TransformationAndClipping) {
  open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "clip.ps");
  // A reference to the live state, so the checks in the loop see whatever a refused call might
  // have changed.
  const PG_PS_STATE& s = ps_state();
  EXPECT_FLOAT_EQ(s.x_scale, 7871.0f);
  EXPECT_FLOAT_EQ(s.y_scale, 7871.0f);
  EXPECT_FLOAT_EQ(s.x_offset, 180.0f);
  EXPECT_FLOAT_EQ(s.y_offset, 230.0f);
  struct Case {
    float wx1, wy1, wx2, wy2, vx1, vy1, vx2, vy2;
    int32_t status;
  };
  // Equal limits are refused as well as reversed ones, both in the window (first four numbers) and
  // in the viewport (last four).
  const Case bad[] = {{1, 0, 1, 1, 0, 0, 1, 1, PG_BAD_X_RANGE},
                      {0, 0, 1, 1, 0.5f, 0, 0.5f, 1, PG_BAD_X_RANGE},
                      {0, 2, 1, 1, 0, 0, 1, 1, PG_BAD_Y_RANGE},
                      {0, 0, 1, 1, 0, 0.7f, 1, 0.2f, PG_BAD_Y_RANGE}};
  for (const Case& c : bad) {
    // Each call has to start from a good status, or the error of the case before would still be
    // standing.
    IO_STATUS_RESET(status);
    PG_PS_TRANSFORM(c.wx1, c.wy1, c.wx2, c.wy2, c.vx1, c.vy1, c.vx2, c.vy2, status);
    EXPECT_EQ(status, c.status);
    EXPECT_FLOAT_EQ(s.x_scale, 7871.0f);
  }
  IO_STATUS_RESET(status);
  PG_PS_CLIP(true, 0.5f, 0.25f, 0.2f, 0.75f, status);
  EXPECT_EQ(status, PG_BAD_X_RANGE);
  IO_STATUS_RESET(status);
  // The limits are checked even when clipping is being switched off.
  PG_PS_CLIP(false, 0.1f, 0.25f, 0.5f, 0.25f, status);
  EXPECT_EQ(status, PG_BAD_Y_RANGE);
  EXPECT_TRUE(drawn().empty());
  IO_STATUS_RESET(status);
  // Setting the clip window writes nothing while clipping is off. The three lines expected below
  // come from the two PG_CLIP calls and the clear.
  PG_CLIPWINDOW(0.1f, 0.25f, 0.5f, 0.75f, status);
  PG_CLIP(true, status);
  PG_CLIP(false, status);
  PG_CLEAR(status);
  // Clip limits are cut to whole units, not rounded: 230 + 7871 * 0.25 = 2197.75 gives 2197. The
  // clear covers the page box, ten times the bounding box 18 23 569 810 of the prolog.
  EXPECT_EQ(drawn(), (std::vector<std::string>{"967 2197 4115 6133 cp", "initclip", "180 230 5690 8100 ca"}));
}

TEST_F(PsFileTest, PortraitFileEndsAfterItsPage) {
  open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "portrait.ps");
  PG_UPDATE(2, 0, status);
  PG_CLOSE_WK(2, status);
  finish_postscript();
  const auto lines = read_lines("portrait.ps");
  // The page end wrote showpage and a scale line for the next page. finish_postscript steps back
  // over that one line, so the end line takes its place.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "showpage");
  EXPECT_EQ(lines.back(), "% End of PostScript file");
}

TEST_F(PsFileTest, LandscapeFileKeepsItsScaleLine) {
  open_file(PG_DEVICE_PS_COLOUR_LANDSCAPE, "landscape.ps");
  PG_UPDATE(2, 0, status);
  PG_CLOSE_WK(2, status);
  finish_postscript();
  const auto lines = read_lines("landscape.ps");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "showpage");
  // A landscape page end writes two lines after showpage, the scale and the turn. Stepping back
  // removes only the turn, so the scale line stays.
  EXPECT_EQ(lines[lines.size() - 2], "0.1 0.1 scale");
  EXPECT_EQ(lines.back(), "% End of PostScript file");
}

TEST_F(PsFileTest, FileWithoutAPageEndReplacesTheClosingBlankLine) {
  open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "nopage.ps");
  PG_CLOSE_WK(2, status);
  finish_postscript();
  const auto lines = read_lines("nopage.ps");
  // With no page end the last line is the blank one that closes the graphics state. It is
  // overwritten, which leaves the text angle line before the end line.
  EXPECT_EQ(lines[lines.size() - 2], "0 td");
  EXPECT_EQ(lines.back(), "% End of PostScript file");
}

TEST_F(PsFileTest, FailedWriteStopsTheFile) {
  open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "stopped.ps");
  // Closing the unit behind the library's back makes its next write fail.
  unit_close(PS_UNIT);
  ConsoleCapture out;
  PG_LINESTYLE(3, status);
  EXPECT_EQ(status, 11010);
  // Called with the bad status still set. The error position must go on naming the failed write.
  PG_LINEWIDTH(3.0f, status);
  EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine IO_WRITE_FILE V0.3");
  EXPECT_NE(out.text().find("WARNING: Text unit " + std::to_string(PS_UNIT) + " has no file open: the line is not written"),
            std::string::npos)
      << out.text();
}

}  // namespace
}  // namespace talvo::test::ps_file_test
