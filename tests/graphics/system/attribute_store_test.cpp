// The attribute store: defaults, inquiries, checking setters with their
// statuses, and the colour codes.
#include <array>
#include <cmath>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/three_d/view_3d.h"
#include "gs_fixture.h"

namespace talvo::test::attribute_store_test {
namespace {

using AttributeStore = GsTest;

using RegionSetter = void (*)(float, float, float, float, int32_t&);
using RegionInquiry = void (*)(float&, float&, float&, float&, int32_t&);

// Ties a setter to its inquiry so that one loop can drive the same cases through each pair. The
// name does more than label a trace: the expected error position is built from it as "Subroutine "
// plus the name, so it must match what the setter records.
struct RegionAccessor {
  const char* name;
  RegionSetter set;
  RegionInquiry inq;
  bool strict;  // equal minimum and maximum refused
};

// The first four pairs refuse a region of no width or height, the last three accept one. A pair
// added here is run through the whole case table of the region test below.
const RegionAccessor REGION_ACCESSORS[] = {
    {"GS_SET_GUIREGION", GS_SET_GUIREGION, GS_INQ_GUIREGION, true},
    {"GS_SET_MESSAGE", GS_SET_MESSAGE, GS_INQ_MESSAGE, true},
    {"GS_SET_MENUREGION", GS_SET_MENUREGION, GS_INQ_MENUREGION, true},
    {"GS_SET_GPP", GS_SET_GPP, GS_INQ_GPP, true},
    {"GS_SET_DDR", GS_SET_DDR, GS_INQ_DDR, false},
    {"GS_SET_DDDR", GS_SET_DDDR, GS_INQ_DDDR, false},
    {"GS_SET_IDR", GS_SET_IDR, GS_INQ_IDR, false},
};

// The scalars handed to the inquiries start at values other than the expected defaults (-1 for a
// mode of 0, true for a flag that is false), so an inquiry that writes nothing fails its check.
TEST_F(AttributeStore, DefaultsWithoutWindow) {
  defaults();
  float r[4];
  for (RegionInquiry inq : {GS_INQ_DDR, GS_INQ_DDDR, GS_INQ_IDR}) {
    inq(r[0], r[1], r[2], r[3], status);
    EXPECT_EQ((std::array<float, 4>{r[0], r[1], r[2], r[3]}), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f}));
  }
  bool a[4] = {};
  GS_INQ_AUTODDR(a[0], a[1], a[2], a[3], status);
  EXPECT_TRUE(a[0] && a[1] && a[2] && a[3]);
  bool drawn = true;
  GS_INQ_DLUTPC(drawn, r[0], r[1], r[2], r[3], status);
  EXPECT_FALSE(drawn);
  // This default is a reversed region, minimum 1 and maximum -1. GS_SET_DLUTPC takes such values
  // while its flag is false, which is the default flag.
  EXPECT_EQ((std::array<float, 4>{r[0], r[1], r[2], r[3]}), (std::array<float, 4>{1.0f, 1.0f, -1.0f, -1.0f}));

  int32_t mode = -1;
  float minimum = -1.0f;
  float maximum = -1.0f;
  GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(minimum, 0.0f);
  EXPECT_EQ(maximum, 1.0f);
  int32_t px = 0;
  int32_t py = 0;
  GS_INQ_PIXELLIMITS(px, py, status);
  EXPECT_EQ(px, 1024);
  EXPECT_EQ(py, 512);
  bool aspect = false;
  GS_INQ_IASPECT(aspect, status);
  EXPECT_TRUE(aspect);
  int32_t mask = 0;
  GS_INQ_MASKCOLOUR(mask, status);
  EXPECT_EQ(mask, 3);
  EXPECT_TRUE(gs_store().pixel_value_labels);
  bool fill = false;
  int32_t background = 0;
  GS_INQ_BACKGROUND(fill, background, status);
  EXPECT_TRUE(fill);
  EXPECT_EQ(background, 2);

  std::array<int32_t, 8> menu_style{};
  GS_INQ_MENUSTYLE(menu_style, status);
  EXPECT_EQ(menu_style, (std::array<int32_t, 8>{1, 5, 1, 6, 2, 1, 5, 1}));
  int32_t l[4];
  GS_INQ_MENULAYOUT(l[0], l[1], l[2], l[3], status);
  EXPECT_EQ((std::array<int32_t, 4>{l[0], l[1], l[2], l[3]}), (std::array<int32_t, 4>{0, 1, 40, 20}));
  int32_t m[5];
  bool auto_size = false;
  float f[4];
  GS_INQ_MESSAGESTYLE(m[0], m[1], m[2], m[3], m[4], auto_size, f[0], f[1], f[2], f[3], status);
  EXPECT_EQ((std::array<int32_t, 5>{m[0], m[1], m[2], m[3], m[4]}), (std::array<int32_t, 5>{2, 5, 2, 1, 1}));
  EXPECT_TRUE(auto_size);
  // The comparison is exact, so the store must hold the rounded 0.0166667f itself; 1.0f / 60.0f is
  // a different float and would fail here.
  EXPECT_EQ((std::array<float, 4>{f[0], f[1], f[2], f[3]}), (std::array<float, 4>{0.0166667f, 1.0f, 0.0f, 1.8f}));
  bool colour = false;
  bool ps_open = true;
  int32_t u1 = 9;
  int32_t u2 = 9;
  GS_INQ_POSTSCRIPT(colour, u1, u2, status);
  GS_INQ_PSFILE(ps_open, status);
  EXPECT_TRUE(colour);
  EXPECT_FALSE(ps_open);

  std::array<float, 11> view{};
  GS_INQ_3DVIEW(view, status);
  EXPECT_EQ(view, (std::array<float, 11>{0, 0, 0, 0, 0, 10000, -1, -1, 1, 1, 1}));
  // With both angles 0 the cosines are 1 and the sines 0. A product with a minus sign may come out
  // as -0.0, which still compares equal to 0.
  EXPECT_EQ(gs_store().view_3d.derived, (std::array<float, 8>{1, 0, 1, 0, 1, 0, 0, 0}));
  bool lines = true;
  bool fill3 = false;
  bool extra = false;
  int32_t lc = 0;
  int32_t fc = 0;
  float lw = 0.0f;
  GS_INQ_3DSTYLE(lines, lc, lw, fill3, extra, fc, status);
  EXPECT_FALSE(lines);
  EXPECT_EQ(lc, 5);
  EXPECT_EQ(lw, 1.0f);
  EXPECT_TRUE(fill3);
  EXPECT_TRUE(extra);
  EXPECT_EQ(fc, 1);
  bool b[3] = {true, true, true};
  GS_INQ_3DSIMAGE(b[0], b[1], status);
  EXPECT_FALSE(b[0] || b[1]);
  GS_INQ_3DAXES(b[0], b[1], b[2], status);
  EXPECT_FALSE(b[0] || b[1] || b[2]);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(AttributeStore, RegionSettersCheckOrderAndKeepTheStoreOnFailure) {
  struct Case {
    float x_min, y_min, x_max, y_max;
    int32_t strict_status;  // 0: good
    int32_t loose_status;
  };
  // Equal limits are what separates the two status columns: 0.3 to 0.3 in x gives 13 beyond
  // GS_BASE from a strict setter and passes a loose one; y gives 14 in the same way. The NAN row
  // demands that a setter refuse whatever is not in order: comparisons with NAN are false, so a
  // test for "minimum greater than maximum" alone would let it in.
  const Case cases[] = {
      {0.1f, 0.2f, 0.5f, 0.6f, 0, 0},
      {0.3f, 0.2f, 0.3f, 0.6f, GS_BASE + 13, 0},
      {0.1f, 0.4f, 0.5f, 0.4f, GS_BASE + 14, 0},
      {0.5f, 0.2f, 0.1f, 0.6f, GS_BASE + 13, GS_BASE + 13},
      {0.1f, 0.6f, 0.5f, 0.2f, GS_BASE + 14, GS_BASE + 14},
      {0.5f, 0.6f, 0.1f, 0.2f, GS_BASE + 13, GS_BASE + 13},  // x is checked first
      {NAN, 0.2f, 0.5f, 0.6f, GS_BASE + 13, GS_BASE + 13},
  };
  for (const RegionAccessor& r : REGION_ACCESSORS) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(r.name) + " " + format_g(c.x_min, 10, 3) + format_g(c.y_min, 10, 3) +
                   format_g(c.x_max, 10, 3) + format_g(c.y_max, 10, 3));
      // The case before may have left a bad status and an error position behind. Both are cleared
      // first, since a setter entered with a bad status stores nothing and the baseline below
      // would not be set.
      io_status_reset_for_tests();
      IO_STATUS_RESET(status);
      // A baseline unlike any of the cases: after a refusal the inquiry must still give -5 and 5,
      // which shows that no part of the refused region was stored.
      r.set(-5.0f, -5.0f, 5.0f, 5.0f, status);
      ConsoleCapture out;
      r.set(c.x_min, c.y_min, c.x_max, c.y_max, status);
      out.text();
      const int32_t want = r.strict ? c.strict_status : c.loose_status;
      float got[4];
      // The inquiry gets a status of its own, so the one left by the setter is still there to be
      // compared below.
      int32_t s = STATUS_GOOD;
      r.inq(got[0], got[1], got[2], got[3], s);
      if (want == 0) {
        EXPECT_EQ(status, STATUS_GOOD);
        EXPECT_EQ(got[0], c.x_min);
        EXPECT_EQ(got[3], c.y_max);
      } else {
        EXPECT_EQ(status, want);
        EXPECT_EQ(trim_blanks(io_error_position()), std::string("Subroutine ") + r.name);
        EXPECT_EQ((std::array<float, 4>{got[0], got[1], got[2], got[3]}),
                  (std::array<float, 4>{-5.0f, -5.0f, 5.0f, 5.0f}));
      }
    }
  }
}

// Both calls have valid arguments, so only the status on entry can stop them. The position names
// GS_SET_DDR and not GS_SET_IMAGESCALE: the first routine to meet the bad status is recorded and
// the later one does not replace it.
TEST_F(AttributeStore, BadStatusOnEntryChangesNothing) {
  defaults();
  status = GS_BASE + 5;
  GS_SET_DDR(0.2f, 0.2f, 0.3f, 0.3f, status);
  GS_SET_IMAGESCALE(2, 5.0f, 6.0f, status);
  EXPECT_EQ(status, GS_BASE + 5);
  EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine GS_SET_DDR");
  EXPECT_EQ(gs_store().ddr.x_min, 0.0f);
  EXPECT_EQ(gs_store().image_scale_mode, 0);
}

TEST_F(AttributeStore, DrawnGraphPagePositionChangesOnlyWhileOpen) {
  defaults();
  const GS_REGION before = gs_store().dgpp;
  GS_SET_GPP(0.2f, 0.3f, 0.4f, 0.5f, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(gs_store().gpp.x_min, 0.2f);
  EXPECT_EQ(gs_store().dgpp.x_min, before.x_min);
  GS_SET_DGPP(0.2f, 0.3f, 0.4f, 0.5f, status);
  EXPECT_EQ(gs_store().dgpp.x_min, before.x_min);
  GS_SET_DGPP(0.4f, 0.3f, 0.2f, 0.5f, status);  // not even checked
  EXPECT_EQ(status, STATUS_GOOD);
  // With a page open GS_SET_GPP also moves the drawn position, so 0.25 arrives in both. The
  // reversed call that was ignored above is now checked and refused, and the 0.25 stays.
  PG_OPEN(0, status);
  GS_SET_GPP(0.25f, 0.3f, 0.4f, 0.5f, status);
  EXPECT_EQ(gs_store().dgpp.x_min, 0.25f);
  GS_SET_DGPP(0.4f, 0.3f, 0.2f, 0.5f, status);
  EXPECT_EQ(status, GS_BASE + 13);
  EXPECT_EQ(gs_store().dgpp.x_min, 0.25f);
  // The status still holds the expected refusal, so closing the page starts from a good one.
  int32_t s = STATUS_GOOD;
  PG_CLOSE(s);
}

TEST_F(AttributeStore, ColourScaleBarRecordChecksOnlyWhenDrawn) {
  GS_SET_DLUTPC(false, 1.0f, 1.0f, -1.0f, -1.0f, status);
  EXPECT_EQ(status, STATUS_GOOD);
  GS_SET_DLUTPC(true, 0.1f, 0.2f, 0.1f, 0.2f, status);  // equal limits allowed
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(gs_store().dlut_drawn);
  // The x limits are in order (0.1 to 0.2) and y is not (0.3 to 0.2), hence the y status. The
  // store keeps y_min 0.2 from the accepted call before.
  GS_SET_DLUTPC(true, 0.1f, 0.3f, 0.2f, 0.2f, status);
  EXPECT_EQ(status, GS_BASE + 14);
  EXPECT_EQ(gs_store().dlut.y_min, 0.2f);
}

TEST_F(AttributeStore, DataRegionMessages) {
  {
    // Each capture has its own block, so it ends before the next begins and its text holds the
    // message of one refusal only. The status is reset between the blocks because a bad one would
    // keep the next setter from checking its arguments.
    ConsoleCapture out;
    GS_SET_DDDR(2.0f, 0.0f, 1.0f, 1.0f, status);
    EXPECT_EQ(status, GS_BASE + 13);
    EXPECT_EQ(out.text(), "ERROR: xmindddr, xmaxdddr =   2.000000      1.000000\n");
  }
  IO_STATUS_RESET(status);
  {
    ConsoleCapture out;
    GS_SET_DDDR(0.0f, 3.0f, 1.0f, 1.0f, status);
    EXPECT_EQ(status, GS_BASE + 14);
    EXPECT_EQ(out.text(), "ERROR: ymindddr, ymaxdddr =   3.000000      1.000000\n");
  }
  IO_STATUS_RESET(status);
  {
    ConsoleCapture out;
    GS_SET_IDR(0.0f, 3.0f, 1.0f, 1.0f, status);
    EXPECT_EQ(status, GS_BASE + 14);
    const auto lines = out.lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "GS_SET_IDR: Bad image data region");
    EXPECT_EQ(lines[1], "xminidr =   0.000000");
    EXPECT_EQ(lines[2], "yminidr =   3.000000");
    EXPECT_EQ(lines[3], "xmaxidr =   1.000000");
    EXPECT_EQ(lines[4], "ymaxidr =   1.000000");
  }
  IO_STATUS_RESET(status);
  // Accepted regions print nothing, not even one that is zero throughout, as equal limits are
  // allowed here.
  ConsoleCapture quiet;
  GS_SET_IDR(0.0f, 0.0f, 1.0f, 1.0f, status);
  GS_SET_DDDR(0.0f, 0.0f, 0.0f, 0.0f, status);
  EXPECT_EQ(quiet.text(), "");
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(AttributeStore, ImageScaleChecks) {
  struct Case {
    int32_t mode;
    float minimum, maximum;
    int32_t want;
  };
  // The order of the limits matters in mode 1 only: 2 to 1 is refused there but accepted in modes
  // 2 and 4, and equal limits pass in mode 1. Modes -1 and 5 lie just outside the accepted ends 0
  // and 4.
  const Case cases[] = {
      {0, 0.0f, 1.0f, STATUS_GOOD},     {1, 1.0f, 1.0f, STATUS_GOOD},     {1, 2.0f, 1.0f, GS_BASE + 13},
      {2, 2.0f, 1.0f, STATUS_GOOD},     {4, 2.0f, 1.0f, STATUS_GOOD},     {5, 0.0f, 1.0f, GS_BASE + 17},
      {-1, 0.0f, 1.0f, GS_BASE + 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Back to the defaults for each case, so that a refused one can be checked against mode 0 and
    // maximum 1 rather than against what the case before stored.
    gs_store_reset_for_tests();
    IO_STATUS_RESET(status);
    GS_SET_IMAGESCALE(c.mode, c.minimum, c.maximum, status);
    EXPECT_EQ(status, c.want);
    int32_t mode = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    int32_t s = STATUS_GOOD;
    GS_INQ_IMAGESCALE(mode, minimum, maximum, s);
    if (c.want == STATUS_GOOD) {
      EXPECT_EQ(mode, c.mode);
      EXPECT_EQ(minimum, c.minimum);
      EXPECT_EQ(maximum, c.maximum);
    } else {
      EXPECT_EQ(mode, 0);
      EXPECT_EQ(maximum, 1.0f);
    }
  }
}

TEST_F(AttributeStore, PixelLimitsChecksAndResolution) {
  struct Case {
    int32_t x, y;
    int32_t want;
  };
  // The accepted ranges are 1 to 4000 and 1 to 2000, tried at both ends and one step beyond.
  const Case cases[] = {
      {4000, 2000, STATUS_GOOD}, {1, 1, STATUS_GOOD},       {4001, 100, GS_BASE + 17},
      {0, 100, GS_BASE + 17},    {100, 2001, GS_BASE + 17}, {100, 0, GS_BASE + 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
    IO_STATUS_RESET(status);
    // A known good pair to fall back on. For 100 by 2001 the x value alone would be fine, yet 800
    // must remain: both values are checked before either is stored or passed on as the output
    // resolution.
    GS_SET_PIXELLIMITS(800, 400, status);
    GS_SET_PIXELLIMITS(c.x, c.y, status);
    EXPECT_EQ(status, c.want);
    int32_t x = 0;
    int32_t y = 0;
    int32_t s = STATUS_GOOD;
    GS_INQ_PIXELLIMITS(x, y, s);
    const bool good = c.want == STATUS_GOOD;
    EXPECT_EQ(x, good ? c.x : 800);
    EXPECT_EQ(y, good ? c.y : 400);
    EXPECT_EQ(pg_table().resolution, good ? c.x : 800);
  }
  // The default leaves the output resolution alone.
  IO_STATUS_RESET(status);
  // The last case was refused, so 800 is in force in both places. The default puts 1024 in the
  // store while the resolution stays at 800.
  GS_DEF_PIXELLIMITS(status);
  EXPECT_EQ(gs_store().x_pixels, 1024);
  EXPECT_EQ(pg_table().resolution, 800);
}

TEST_F(AttributeStore, MenuLayoutChecks) {
  struct Case {
    int32_t order, columns, title, item;
    int32_t want;
  };
  // Each refused row has one bad value among good ones: an order other than 0 or 1, or a count or
  // width below 1. One bad value leaves the whole layout at its defaults.
  const Case cases[] = {
      {1, 3, 1, 1, STATUS_GOOD},  {2, 1, 40, 20, GS_BASE + 17}, {-1, 1, 40, 20, GS_BASE + 17},
      {0, 0, 40, 20, GS_BASE + 17}, {0, 1, 0, 20, GS_BASE + 17},  {0, 1, 40, 0, GS_BASE + 17},
  };
  for (const Case& c : cases) {
    gs_store_reset_for_tests();
    IO_STATUS_RESET(status);
    GS_SET_MENULAYOUT(c.order, c.columns, c.title, c.item, status);
    EXPECT_EQ(status, c.want);
    const std::array<int32_t, 4> want_layout =
        c.want == STATUS_GOOD ? std::array<int32_t, 4>{c.order, c.columns, c.title, c.item}
                              : std::array<int32_t, 4>{0, 1, 40, 20};
    EXPECT_EQ(gs_store().menu_layout, want_layout);
  }
}

// The two integers given to the setter do not come back: 7 and 8 go in, and the inquiry overwrites
// the starting 5 and 6 with zeros.
TEST_F(AttributeStore, PostScriptInquiryReturnsZerosBeside) {
  GS_SET_POSTSCRIPT(false, 7, 8, status);
  bool colour = true;
  int32_t a = 5;
  int32_t b = 6;
  GS_INQ_POSTSCRIPT(colour, a, b, status);
  EXPECT_FALSE(colour);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  GS_SET_PSFILE(true, status);
  bool open = false;
  GS_INQ_PSFILE(open, status);
  EXPECT_TRUE(open);
}

TEST_F(AttributeStore, ThreeDimensionalViewStoresItsSinesAndCosines) {
  const float half_pi = 1.5707963f;
  GS_SET_3DVIEW({1, 2, 3, half_pi, 0.0f, 500, -2, -2, 2, 2, 3}, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::array<float, 8> want{0, -1, 1, 0, 0, -1, 0, 0};
  // A tolerance is needed because half_pi is a rounded float whose cosine is about -4E-8, not 0.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(gs_store().view_3d.derived[i], want[i], 1e-6f) << i;
  std::array<float, 11> view{};
  GS_INQ_3DVIEW(view, status);
  EXPECT_EQ(view[3], half_pi);
  EXPECT_EQ(view[10], 3.0f);
  // Two angles other than zero, since a second angle of 0 makes every product with its sine vanish
  // and would hide a wrong factor or sign. Here entry 4 is about 0.838 and entry 7 about -0.142.
  GS_SET_3DVIEW({0, 0, 0, 0.5f, 0.3f, 1, -1, -1, 1, 1, 1}, status);
  const auto& d = gs_store().view_3d.derived;
  EXPECT_FLOAT_EQ(d[4], std::cos(0.5f) * std::cos(0.3f));
  EXPECT_FLOAT_EQ(d[7], -std::sin(0.5f) * std::sin(0.3f));
}

// Codes 1 to 12 take the lowest index of equal distance; 13 to 15 are fixed.
TEST_F(AttributeStore, ColourCodesFindTheirTableEntries) {
  PG_OPEN(0, status);
  PG_WORKSTATION_TABLE& t = pg_table();
  // With the table all one grey, the entries painted below are the only exact matches for their
  // colours. Red stands at 0, 60 and 120: 60 must win, as 120 is higher and 0 is not searched.
  for (auto& c : t.colours) c = {0.5f, 0.5f, 0.5f};
  t.colours[120] = {1.0f, 0.0f, 0.0f};
  t.colours[60] = {1.0f, 0.0f, 0.0f};
  t.colours[70] = {0.0f, 0.0f, 0.0f};
  t.colours[0] = {1.0f, 0.0f, 0.0f};  // outside the library's range
  GS_DEF_COLOURS(status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto& index = gs_store().colour_indices;
  EXPECT_EQ(index[2], 60);                    // RED
  EXPECT_EQ(index[0], 70);                    // BLACK
  EXPECT_EQ(index[9], t.device_first);        // GREY: every grey entry is exact
  // Codes count from 1 and this array from 0, so these three are the fixed codes 13, 14 and 15.
  EXPECT_EQ(index[12], 0);
  EXPECT_EQ(index[13], 1);
  EXPECT_EQ(index[14], -1);
  EXPECT_EQ(gs_store().colours[8].green, 0.749f);
  EXPECT_STREQ(gs_colour_name(13), "(0 INDEX)");
  EXPECT_STREQ(gs_colour_name(16), "");
  int32_t s = STATUS_GOOD;
  PG_CLOSE(s);
}

TEST_F(AttributeStore, LutStyleIsCopiedWhole) {
  // The fields get values that differ from one another, so a field copied into the wrong place
  // shows up in the checks below.
  GS_LUT_STYLE style{false, 1, 0.2f, 0.3f, 0.4f, 0.5f, 7, 33};
  GS_SET_LUTSTYLE(style, status);
  GS_LUT_STYLE back;
  GS_INQLUTSTYLE(back, status);
  EXPECT_FALSE(back.bar);
  EXPECT_EQ(back.orientation, 1);
  EXPECT_EQ(back.y_max, 0.5f);
  EXPECT_EQ(back.table, 7);
  EXPECT_EQ(back.levels, 33);
}

}  // namespace
}  // namespace talvo::test::attribute_store_test
