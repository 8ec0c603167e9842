/*
 * Checks the routines that copy, move, flip and transpose a rectangular region of a float array or
 * byte mask, and the one that passes an image record's texts, axes, region, mask and variances to
 * another record. Regions count from 1 and include both ends. Inputs made by numbered() hold 100 *
 * y + x, so a misplaced element tells where it came from, and outputs start from a fill value that
 * shows what was left alone. Failing calls are judged by status code, recorded position, console
 * lines and unchanged output. Where calls fail in succession, status is reset in between so that
 * each code read belongs to its own call.
 */
#include "array_fixture.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/image_copyaux.h"

namespace talvo::test::copy_move_test {
namespace {

using CopyMove = ArraysTest;

TEST_F(CopyMove, CopyWritesTheRegionOnly) {
  Image in(10, 10), out(10, 10, -1.0f);
  in.numbered();
  // Starts empty: the copy takes no target place from the caller but fills this with the input
  // region, since elements keep their coordinates.
  REGION_RECORD o_region{};
  MA_RCOPY(in.dim, REGION_RECORD{3, 4, 5, 6}, in.data(), out.dim, o_region, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(o_region.x_start, 3);
  EXPECT_EQ(o_region.y_end, 6);
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 10; ++x) {
      const bool inside = x >= 3 && x <= 5 && y >= 4 && y <= 6;
      EXPECT_EQ(out.at(x, y), inside ? in.at(x, y) : -1.0f);
    }
}

TEST_F(CopyMove, CopyRefusesAnOutputTooSmall) {
  Image in(10, 10), out(5, 10, -1.0f);
  REGION_RECORD o_region{};
  ConsoleCapture cap;
  MA_RCOPY(in.dim, REGION_RECORD{1, 1, 6, 2}, in.data(), out.dim, o_region, out.data(), status);
  EXPECT_EQ(cap.text(), "MA_RCOPY: o_dim%x =        5\nMA_RCOPY: roi%x_end =        6\n");
  EXPECT_EQ(status, 20009);
  EXPECT_EQ(position(), "Subroutine MA_RCOPY V0.2");
  // The output region is filled in even though the copy is refused; only the array stays as it
  // was, 50 elements of -1.
  EXPECT_EQ(o_region.x_end, 6);
  EXPECT_DOUBLE_EQ(out.sum(), -50.0);
}

TEST_F(CopyMove, CopyOutputChecksTable) {
  struct Case {
    DIM_RECORD o_dim;
    int32_t expected;
  };
  // The 3 x 3 region is tested against the declared size, not the real 4 x 4 array. Empty
  // dimensions give 20001 and 20002, too few columns or rows 20009 and 20010, and 3 x 3 is an
  // exact fit. The 0 stands for STATUS_GOOD.
  const Case cases[] = {{{0, 4}, 20001}, {{4, 0}, 20002}, {{2, 4}, 20009}, {{4, 2}, 20010}, {{3, 3}, 0}};
  for (const Case& c : cases) {
    Mask in(3, 3, 1), out(4, 4, 0);
    REGION_RECORD o_region{};
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    MA_L1COPY(in.dim, REGION_RECORD{1, 1, 3, 3}, in.data(), c.o_dim, o_region, out.data(), status);
    EXPECT_EQ(cap.text(), "");  // the mask copy writes no lines
    EXPECT_EQ(status, c.expected == 0 ? STATUS_GOOD : c.expected);
  }
}

TEST_F(CopyMove, MoveToAnotherPlace) {
  Image in(4, 4), out(8, 8);
  in.numbered();
  // Only the start is input; the move works out the end. A 3 x 2 region put at (5, 7) ends at 5 +
  // 3 - 1 = 7 and 7 + 2 - 1 = 8, just inside the 8 x 8 array.
  REGION_RECORD o_region{5, 7, 0, 0};
  MA_RMOVE(in.dim, REGION_RECORD{1, 1, 3, 2}, in.data(), out.dim, o_region, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(o_region.x_end, 7);
  EXPECT_EQ(o_region.y_end, 8);
  EXPECT_EQ(out.at(5, 7), in.at(1, 1));
  EXPECT_EQ(out.at(7, 8), in.at(3, 2));
  EXPECT_DOUBLE_EQ(out.sum(), 101 + 102 + 103 + 201 + 202 + 203);
}

TEST_F(CopyMove, MoveFailuresWriteTheirLines) {
  struct Case {
    int kind;  // 0 RMOVE, 1 L1MOVE, 2 MRMOVE
    DIM_RECORD o_dim;
    int32_t ox, oy;
    int32_t expected;
    const char* lines;
  };
  // The region moved is 3 x 2, so a start at x = 5 would end at column 7 and a start at y = 6 at
  // row 7, both beyond 6. A start that is itself outside gets its own code, 20005 or 20006, before
  // any end is considered. The lines differ between the routines: for the same bad start MA_L1MOVE
  // writes one and MA_RMOVE none.
  const Case cases[] = {
      {1, {6, 6}, 0, 1, 20005, "MA_L1MOVE: o_roi%x_start, o_dim%x =              0             6\n"},
      {0, {6, 6}, 0, 1, 20005, ""},
      {0, {6, 6}, 5, 1, 20009, "MA_RMOVE: xendout, o_dim%x =              7             6\n"},
      {0, {6, 6}, 1, 6, 20010, "MA_RMOVE: yendout, o_dim%y =              7             6\n"},
      {2, {0, 6}, 1, 1, 20001, "MA_MRMOVE: o_dim%x =        0\n"},
      {2, {6, 6}, 1, 7, 20006, "MA_MRMOVE: o_dim%y =        6\nMA_MRMOVE: o_roi%y_start =        7\n"},
      {2, {6, 6}, 5, 1, 20009, "MA_MRMOVE: o_dim%x =        6\nMA_MRMOVE: xendout =        7\n"},
      {1, {6, 0}, 1, 1, 20002, "MA_L1MOVE: o_dim%y =              0\n"},
  };
  for (const Case& c : cases) {
    Image in(3, 2, 1.0f), out(6, 6);
    Mask m(3, 2), mo(6, 6);
    // The ends of -9 show that a refused move leaves them unwritten, unlike MA_RCOPY, which fills
    // its output region before refusing.
    REGION_RECORD o_region{c.ox, c.oy, -9, -9};
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    const REGION_RECORD r{1, 1, 3, 2};
    if (c.kind == 0) MA_RMOVE(in.dim, r, in.data(), c.o_dim, o_region, out.data(), status);
    if (c.kind == 1) MA_L1MOVE(m.dim, r, m.data(), c.o_dim, o_region, mo.data(), status);
    if (c.kind == 2) MA_MRMOVE(in.dim, r, in.data(), m.data(), c.o_dim, o_region, out.data(), status);
    EXPECT_EQ(cap.text(), c.lines);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(o_region.x_end, -9);
    EXPECT_DOUBLE_EQ(out.sum(), 0.0);
  }
}

TEST_F(CopyMove, MaskedMoveKeepsOutputOfMaskedElements) {
  Image in(3, 2), out(3, 2, -5.0f), plain(3, 2, -5.0f);
  in.numbered();
  Mask m(3, 2);
  m.at(2, 1) = 0xFF;
  REGION_RECORD o1{1, 1, 0, 0}, o2{1, 1, 0, 0};
  MA_MRMOVE(in.dim, REGION_RECORD{1, 1, 3, 2}, in.data(), m.data(), out.dim, o1, out.data(), status);
  EXPECT_EQ(out.at(2, 1), -5.0f);
  EXPECT_EQ(out.at(3, 1), 103.0f);
  Mask clear(3, 2);
  // With no element masked, the second move also fills (2, 1), which still held -5, and must then
  // equal the plain move. It reuses o1, whose start is still (1, 1).
  MA_MRMOVE(in.dim, REGION_RECORD{1, 1, 3, 2}, in.data(), clear.data(), out.dim, o1, out.data(), status);
  MA_RMOVE(in.dim, REGION_RECORD{1, 1, 3, 2}, in.data(), plain.dim, o2, plain.data(), status);
  EXPECT_EQ(out.v, plain.v);
}

// A move within one array gives the result of moving through a copy, in
// either direction and along rows or columns.
TEST_F(CopyMove, OverlappingMovesBehaveAsMemmove) {
  struct Case {
    REGION_RECORD region;
    int32_t ox, oy;
  };
  // Right, left, down, up and both diagonals, each by one element. No single copying order suits
  // them all: going forwards, a move to the right would write 101 over 102 before 102 was read,
  // and spread 101 along the row.
  const Case cases[] = {{{1, 1, 4, 3}, 2, 1}, {{2, 1, 5, 3}, 1, 1}, {{1, 1, 4, 3}, 1, 2},
                        {{1, 2, 4, 4}, 1, 1}, {{1, 1, 4, 3}, 2, 2}, {{2, 2, 5, 5}, 1, 1}};
  for (const Case& c : cases) {
    Image a(6, 6);
    a.numbered();
    Image expect = a;
    const Image source = a;
    for (int j = 0; j <= c.region.y_end - c.region.y_start; ++j)
      for (int i = 0; i <= c.region.x_end - c.region.x_start; ++i)
        expect.at(c.ox + i, c.oy + j) = source.at(c.region.x_start + i, c.region.y_start + j);
    REGION_RECORD o_region{c.ox, c.oy, 0, 0};
    MA_RMOVE(a.dim, c.region, a.data(), a.dim, o_region, a.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(a.v, expect.v) << c.ox << "," << c.oy;
  }
  // The same array seen with another declared width: a 3 x 4 block of the
  // array taken as 3 x 12 goes to the corner of the array taken as 6 x 6.
  Image a(6, 6);
  a.numbered();
  const Image source = a;
  REGION_RECORD o_region{1, 1, 0, 0};
  // Here the direction changes within one move. The source rows begin at offsets 6, 9, 12 and 15,
  // their targets at 0, 6, 12 and 18, so the first rows go towards the start of the array and the
  // last goes away from it. Taking the rows last to first would overwrite offsets 6 to 8 before
  // the first row was read.
  MA_RMOVE(DIM_RECORD{3, 12}, REGION_RECORD{1, 3, 3, 6}, a.data(), a.dim, o_region, a.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.v[j * 6 + i], source.v[(2 + j) * 3 + i]);
}

TEST_F(CopyMove, Flips) {
  Image a(5, 2);
  a.v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // With true, each row is reversed from left to right.
  MA_RFLIP(true, a.dim, REGION_RECORD{1, 1, 5, 1}, a.data(), status);
  EXPECT_EQ(a.v, (std::vector<float>{5, 4, 3, 2, 1, 6, 7, 8, 9, 10}));
  // With false, the rows change places from top to bottom, so a region of one row stays as it is.
  MA_RFLIP(false, a.dim, REGION_RECORD{1, 1, 5, 1}, a.data(), status);
  EXPECT_EQ(a.v, (std::vector<float>{5, 4, 3, 2, 1, 6, 7, 8, 9, 10}));
  // Only columns 2 and 3 take part: 4, 3 in the first row change places with 7, 8 in the second.
  MA_RFLIP(false, a.dim, REGION_RECORD{2, 1, 3, 2}, a.data(), status);
  EXPECT_EQ(a.v, (std::vector<float>{5, 7, 8, 2, 1, 6, 4, 3, 9, 10}));
  Mask m(3, 3);
  m.at(1, 1) = 1;
  MA_L1FLIP(false, m.dim, REGION_RECORD{1, 1, 3, 3}, m.data(), status);
  EXPECT_EQ(m.at(1, 3), 1);
  EXPECT_EQ(m.at(1, 1), 0);
}

TEST_F(CopyMove, TransposeSwapsRowsAndColumns) {
  Image in(6, 6), out(6, 6, -1.0f);
  in.numbered();
  REGION_RECORD o_region{};
  // Element (x, y) goes to (y, x) in the whole array's coordinates, so the region's start (2, 3)
  // becomes (3, 2) and its end (4, 5) becomes (5, 4).
  MA_RTRANSPOSE(in.dim, REGION_RECORD{2, 3, 4, 5}, in.data(), out.dim, o_region, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(o_region.x_start, 3);
  EXPECT_EQ(o_region.y_start, 2);
  EXPECT_EQ(o_region.x_end, 5);
  EXPECT_EQ(o_region.y_end, 4);
  int written = 0;
  for (int y = 1; y <= 6; ++y)
    for (int x = 1; x <= 6; ++x)
      if (out.at(x, y) != -1.0f) {
        EXPECT_EQ(out.at(x, y), in.at(y, x));
        ++written;
      }
  EXPECT_EQ(written, 9);
  Image small(4, 6);
  // The transposed region reaches column 5, one more than this array has.
  MA_RTRANSPOSE(in.dim, REGION_RECORD{2, 3, 4, 5}, in.data(), small.dim, o_region, small.data(), status);
  EXPECT_EQ(status, 20009);
  IO_STATUS_RESET(status);
  Mask m(4, 2), mo(2, 3);
  // A region 4 wide and 2 high becomes 2 wide and 4 high, which does not fit in 3 rows.
  MA_L1TRANSPOSE(m.dim, REGION_RECORD{1, 1, 4, 2}, m.data(), mo.dim, o_region, mo.data(), status);
  EXPECT_EQ(status, 20010);
}

TEST_F(CopyMove, TransposeInPlaceOfASquare) {
  Image a(40, 40);
  a.numbered();
  const Image source = a;
  REGION_RECORD o_region{};
  // Input and output are one array, so the two elements of a pair must be exchanged together.
  // Writing 201 to (2, 1) first and then reading it back for (1, 2) would lose 102.
  MA_RTRANSPOSE(a.dim, REGION_RECORD{1, 1, 40, 40}, a.data(), a.dim, o_region, a.data(), status);
  for (int y = 1; y <= 40; ++y)
    for (int x = 1; x <= 40; ++x) ASSERT_EQ(a.at(x, y), source.at(y, x));
}

class CopyAux : public ArraysTest {
 protected:
  void SetUp() override {
    ArraysTest::SetUp();
    IO_IMAGE_ALLOCATE(6, 5, true, main_, status);
    IO_IMAGE_ALLOCATE(8, 8, true, memory_, status);
    main_.size = DIM_RECORD{6, 5};
    // Smaller than the 6 x 5 image and away from its corner, so that region, size and array
    // dimensions cannot be mistaken for one another.
    main_.roi = REGION_RECORD{2, 2, 4, 3};
    main_.title = "Main title";
    main_.image_type = 3;
    main_.overload_value = 1000.0f;
    for (int i = 0; i < 6; ++i) main_.XAXIS[i] = 0.5f + i;
    for (int i = 0; i < 5; ++i) main_.YAXIS[i] = 10.0f + i;
    // Mask and variances are filled beyond the region too, so that a copy reaching outside it
    // would show in memory_.
    std::fill(main_.mask.begin(), main_.mask.end(), 0xFF);
    std::fill(main_.variances.begin(), main_.variances.end(), 2.0f);
    main_.mask_defined = true;
    memory_.roi = REGION_RECORD{1, 1, 8, 8};
  }
  IMAGE_RECORD main_, memory_;
};

TEST_F(CopyAux, WithoutSwitchesCopiesTextsAxesAndSize) {
  MA_IMAGE_COPYAUX(false, false, false, main_, memory_, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(memory_.defined);
  // The size becomes the end of main's region, 4 x 3, not its width and height of 3 x 2 nor main's
  // own size of 6 x 5.
  EXPECT_EQ(memory_.size.x, 4);
  EXPECT_EQ(memory_.size.y, 3);
  EXPECT_EQ(memory_.title, "Main title");
  EXPECT_EQ(memory_.image_type, 3);
  EXPECT_EQ(memory_.overload_value, 1000.0f);
  EXPECT_EQ(memory_.XAXIS[3], 3.5f);
  // The axis is copied up to the region's end, four values; main's fifth, 4.5, is not taken.
  EXPECT_EQ(memory_.XAXIS[4], 0.0f);
  EXPECT_EQ(memory_.YAXIS[2], 12.0f);
  // Without the region switch memory keeps its own region.
  EXPECT_EQ(memory_.roi.x_end, 8);
  EXPECT_FALSE(memory_.mask_defined);
  EXPECT_EQ(memory_.mask[memory_.index(2, 2)], 0);
}

TEST_F(CopyAux, SwitchesCopyRegionMaskAndVariances) {
  MA_IMAGE_COPYAUX(true, true, true, main_, memory_, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(memory_.roi.x_start, 2);
  EXPECT_EQ(memory_.roi.y_end, 3);
  EXPECT_TRUE(memory_.mask_defined);
  EXPECT_EQ(memory_.mask[memory_.index(2, 2)], 0xFF);
  // Column 5 lies inside main but outside its region, so its mask value is not copied.
  EXPECT_EQ(memory_.mask[memory_.index(5, 2)], 0);
  EXPECT_EQ(memory_.variances[memory_.index(4, 3)], 2.0f);
  EXPECT_EQ(memory_.variances[memory_.index(1, 1)], 0.0f);
  // The mask switch without a mask in main leaves memory's mask alone.
  IMAGE_RECORD fresh;
  IO_IMAGE_ALLOCATE(8, 8, false, fresh, status);
  main_.mask_defined = false;
  MA_IMAGE_COPYAUX(false, true, false, main_, fresh, status);
  EXPECT_FALSE(fresh.mask_defined);
}

TEST_F(CopyAux, RegionBeyondMemoryReportsOnTheDialogueBase) {
  IMAGE_RECORD small;
  IO_IMAGE_ALLOCATE(3, 8, false, small, status);
  small.title = "keep";
  ConsoleCapture cap;
  MA_IMAGE_COPYAUX(true, true, true, main_, small, status);
  EXPECT_EQ(cap.text(), "main%roi%x_end =      4\nmemory%dim%x =      3\n");
  // This routine numbers its failures from 10000, where the array routines above count from 20000.
  EXPECT_EQ(status, 10005);
  EXPECT_EQ(position(), "Subroutine MA_IMAGE_COPYAUX V0.4");
  // The region is tested before anything is copied, so even the title survives a refusal.
  EXPECT_EQ(small.title, "keep");
  EXPECT_FALSE(small.defined);
}

}  // namespace
}  // namespace talvo::test::copy_move_test
