// The image colour table: the spread of the master tables over the image
// colour indices, the checks of the spreading routine, and the loading of
// the table of the current style into the low-level colour table.
#include <array>
#include <string>

#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_tables.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::colour_tables_test {
namespace {

using ColourTables = GsDrawingTest;
using Table = std::array<GS_RGB, 256>;

// The table of a style spread over first..last with the given levels.
Table spread(int32_t style, int32_t first, int32_t last, int32_t levels) {
  const GS_MASTER_TABLE& master = gs_master_table(style);
  Table out{};
  int32_t s = STATUS_GOOD;
  GS_CAL_COLOURTABLE(master.count, master.count, master.entries, first, last, levels, 256, out.data(), s);
  EXPECT_EQ(s, STATUS_GOOD);
  return out;
}

void expect_colour(const GS_RGB& got, const GS_RGB& want, const std::string& where) {
  EXPECT_NEAR(got.red, want.red, 1e-6f) << where;
  EXPECT_NEAR(got.green, want.green, 1e-6f) << where;
  EXPECT_NEAR(got.blue, want.blue, 1e-6f) << where;
}

TEST_F(ColourTables, GreyRampRoundsLevelsHalfAwayFromZero) {
  // Ten indices and ten levels: index k shows level nint(0.9 k) of 9, so the
  // first index is one ninth grey, the fifth and sixth share level 5 and
  // the last is exactly white.
  const Table t = spread(3, 10, 19, 10);
  const int levels[10] = {1, 2, 3, 4, 5, 5, 6, 7, 8, 9};
  for (int k = 0; k < 10; ++k) {
    const float grey = static_cast<float>(levels[k]) / 9.0f;
    expect_colour(t[static_cast<std::size_t>(10 + k)], {grey, grey, grey}, "index " + std::to_string(10 + k));
  }
  expect_colour(t[19], {1.0f, 1.0f, 1.0f}, "last");
  // Entries outside first..last are not written.
  expect_colour(t[9], {0.0f, 0.0f, 0.0f}, "below");
  expect_colour(t[20], {0.0f, 0.0f, 0.0f}, "above");
}

TEST_F(ColourTables, PositionsBetweenMasterEntriesAreInterpolated) {
  // GEOGRAPHICAL over 25 indices and levels: the first index falls half way
  // between black and dark blue, the second on dark blue, the third half way
  // between dark blue and blue.
  const Table t = spread(2, 0, 24, 25);
  expect_colour(t[0], {0.0f, 0.0f, 0.3f}, "first");
  expect_colour(t[1], {0.0f, 0.0f, 0.6f}, "second");
  expect_colour(t[2], {0.0f, 0.0f, 0.8f}, "third");
}

TEST_F(ColourTables, TwoLevelsSplitWhereHalfTheRangeIsPassed) {
  // k / n reaches one half at the fifth of ten indices, which rounds up.
  const Table t = spread(2, 100, 109, 2);
  for (int k = 1; k <= 10; ++k) {
    const float v = k < 5 ? 0.0f : 1.0f;
    expect_colour(t[static_cast<std::size_t>(99 + k)], {v, v, v}, "k " + std::to_string(k));
  }
}

TEST_F(ColourTables, LastIndexShowsTheLastMasterEntryForEveryTableAndLevels) {
  for (int32_t style = 1; style <= GS_NUM_COLOUR_TABLES; ++style) {
    const GS_MASTER_TABLE& master = gs_master_table(style);
    for (const int32_t levels : {202, 17, 2, 0, 500}) {
      const Table t = spread(style, 49, 250, levels);
      expect_colour(t[250], master.entries[master.count - 1],
                    std::string(master.name) + " levels " + std::to_string(levels));
    }
  }
  // The named cases: white, black, black and red.
  expect_colour(spread(2, 49, 250, 202)[250], {1, 1, 1}, "GEOGRAPHICAL");
  expect_colour(spread(10, 49, 250, 202)[250], {0, 0, 0}, "UPSIDE DOWN");
  expect_colour(spread(4, 49, 250, 202)[250], {0, 0, 0}, "INVERSE GREY-SCALE");
  expect_colour(spread(1, 49, 250, 202)[250], {1, 0, 0}, "COLOUR WHEEL");
}

TEST_F(ColourTables, RepeatingShowsSevenRampsFromBlackToColour) {
  // As many indices and levels as master entries: every index shows one
  // master entry.
  const Table t = spread(7, 0, 62, 63);
  // A fall in brightness starts only where one ramp ends and the next one
  // begins.
  const auto sum = [&](int j) { return t[j].red + t[j].green + t[j].blue; };
  int falls = 0;
  bool falling = false;
  for (int i = 1; i <= 62; ++i) {
    const bool down = sum(i) < sum(i - 1);
    if (down && !falling) ++falls;
    falling = down;
  }
  EXPECT_EQ(falls, 6);
  // Every ramp reaches its full colour.
  const GS_RGB tops[7] = {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 1, 1}};
  for (const GS_RGB& top : tops) {
    bool found = false;
    for (int i = 0; i <= 62; ++i)
      found = found || (t[i].red == top.red && t[i].green == top.green && t[i].blue == top.blue);
    EXPECT_TRUE(found) << top.red << " " << top.green << " " << top.blue;
  }
}

TEST_F(ColourTables, OneLevelShowsTheFirstMasterColourEverywhere) {
  const Table t = spread(1, 49, 250, 1);
  for (int i = 49; i <= 250; ++i) expect_colour(t[i], {1, 0, 1}, "index " + std::to_string(i));
}

TEST_F(ColourTables, BadArgumentsFailInOrderAndLeaveTheOutputAlone) {
  struct Case {
    const char* what;
    int32_t table_max, table_count, first, last, out_size;
    int32_t status;
  };
  const Case cases[] = {
      {"no master entries declared", 0, 0, 5, 1, 256, 140001},
      {"no master entries used", 2, 0, 1, 5, 256, 140005},
      {"more entries used than declared", 2, 3, 1, 5, 256, 140005},
      {"first above last", 2, 2, 5, 1, 256, 140013},
      {"first below the output", 2, 2, -1, 5, 256, 140005},
      {"last beyond the output", 2, 2, 1, 256, 256, 140005},
  };
  const GS_MASTER_TABLE& grey = gs_master_table(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table out;
    out.fill({0.25f, 0.5f, 0.75f});
    int32_t s = STATUS_GOOD;
    GS_CAL_COLOURTABLE(c.table_max, c.table_count, grey.entries, c.first, c.last, 10, c.out_size, out.data(), s);
    EXPECT_EQ(s, c.status);
    for (const GS_RGB& e : out) expect_colour(e, {0.25f, 0.5f, 0.75f}, "output");
  }
}

TEST_F(ColourTables, LoadsTheImageRangeOfTheCurrentStyle) {
  int32_t first = 0;
  int32_t last = 0;
  PG_INQ_IMAGERANGE(first, last, status);
  const std::array<PG_COLOUR, 256> before = pg_table().colours;
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  style.table = 3;
  style.levels = last - first + 1;
  GS_SET_LUTSTYLE(style, status);
  GS_COLOURS(status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(calls_named("COLOURS"), 1);

  const auto& colours = pg_table().colours;
  const float near_black = 1.0f / static_cast<float>(last - first);
  EXPECT_NEAR(colours[first].red, near_black, 1e-6f);
  EXPECT_FLOAT_EQ(colours[last].green, 1.0f);
  // The fixed graphics colours outside the image range stay.
  EXPECT_EQ(colours[first - 1].red, before[first - 1].red);
  EXPECT_EQ(colours[first - 1].green, before[first - 1].green);
  if (last < 255) {
    EXPECT_EQ(colours[last + 1].blue, before[last + 1].blue);
  }

  // A style outside 1..11 loads the table as it was left.
  style.table = 12;
  GS_SET_LUTSTYLE(style, status);
  GS_COLOURS(status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(calls_named("COLOURS"), 2);
  EXPECT_NEAR(pg_table().colours[first].red, near_black, 1e-6f);
  EXPECT_FLOAT_EQ(pg_table().colours[last].blue, 1.0f);
}

TEST_F(ColourTables, NothingIsLoadedWhileTheGraphicsAreClosed) {
  GS_CLOSE_GRAPHICS(status);
  ASSERT_EQ(status, STATUS_GOOD);
  ConsoleCapture console;
  GS_COLOURS(status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(console.text(), "");
}

}  // namespace
}  // namespace talvo::test::colour_tables_test
