#include "array_fixture.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/convolve.h"

namespace talvo::test::convolve_test {
namespace {

using Convolve = ArraysTest;

TEST_F(Convolve, DeltaKernelIsTheIdentityOverTheRegion) {
  // Kernels of several sizes with one weight 1 on the element itself: the
  // used part of a larger kernel array.
  const int32_t sizes[][2] = {{1, 1}, {3, 3}, {5, 3}, {2, 2}, {4, 1}};
  for (const auto& s : sizes) {
    Image in(8, 7), out(9, 8, -1.0f), kernel(6, 5, 0.0f);
    in.numbered();
    kernel.at((s[0] - 1) / 2 + 1, (s[1] - 1) / 2 + 1) = 1.0f;
    kernel.at(6, 5) = 99.0f;  // beyond the used size
    const REGION_RECORD r{2, 3, 7, 6};
    MA_SCONVOLUTION(in.dim, r, in.data(), kernel.dim, DIM_RECORD{s[0], s[1]}, kernel.data(), out.dim, out.data(),
                    status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (int y = 1; y <= 8; ++y)
      for (int x = 1; x <= 9; ++x)
        EXPECT_EQ(out.at(x, y), inside_region(r, x, y) ? in.at(x, y) : -1.0f) << s[0] << "x" << s[1];
  }
}

TEST_F(Convolve, HandWorkedKernels) {
  // A single weight scales the region.
  Image in(4, 3), out(4, 3);
  in.numbered();
  Image w(1, 1, 0.5f);
  MA_SCONVOLUTION(in.dim, REGION_RECORD{1, 1, 4, 3}, in.data(), w.dim, w.dim, w.data(), out.dim, out.data(), status);
  for (std::size_t i = 0; i < in.v.size(); ++i) EXPECT_EQ(out.v[i], in.v[i] * 0.5f);

  // A mean kernel on a constant 9: missing terms are not made up.
  Image nine(5, 4, 9.0f), mean(3, 3, 1.0f / 9.0f), smooth(5, 4);
  MA_SCONVOLUTION(nine.dim, REGION_RECORD{1, 1, 5, 4}, nine.data(), mean.dim, mean.dim, mean.data(), smooth.dim,
                  smooth.data(), status);
  const float expected[4][5] = {{4, 6, 6, 6, 4}, {6, 9, 9, 9, 6}, {6, 9, 9, 9, 6}, {4, 6, 6, 6, 4}};
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 5; ++x) EXPECT_FLOAT_EQ(smooth.at(x, y), expected[y - 1][x - 1]);

  // (1, 0, 0): the kernel is not flipped, out(x) = in(x - 1), 0 in the
  // region's first column.
  Image shift(3, 1, 0.0f), shifted(4, 3, -1.0f);
  shift.at(1, 1) = 1.0f;
  MA_SCONVOLUTION(in.dim, REGION_RECORD{2, 1, 4, 2}, in.data(), shift.dim, shift.dim, shift.data(), shifted.dim,
                  shifted.data(), status);
  EXPECT_EQ(shifted.v, (std::vector<float>{-1, 0, 102, 103, -1, 0, 202, 203, -1, -1, -1, -1}));

  // A 2 x 2 kernel covers x ... x + 1 and y ... y + 1.
  Image ones(2, 2, 1.0f), square(4, 3);
  MA_SCONVOLUTION(in.dim, REGION_RECORD{1, 1, 4, 3}, in.data(), ones.dim, ones.dim, ones.data(), square.dim,
                  square.data(), status);
  EXPECT_EQ(square.at(1, 1), 101 + 102 + 201 + 202);
  EXPECT_EQ(square.at(4, 2), 204 + 304);
  EXPECT_EQ(square.at(4, 3), 304);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Convolve, SameArrayInAndOut) {
  Image in(6, 5), separate(6, 5), k(3, 3);
  in.numbered();
  for (std::size_t i = 0; i < k.v.size(); ++i) k.v[i] = static_cast<float>(i) - 3.0f;
  Image same = in;
  const REGION_RECORD r{2, 1, 5, 4};
  MA_SCONVOLUTION(in.dim, r, in.data(), k.dim, k.dim, k.data(), separate.dim, separate.data(), status);
  MA_SCONVOLUTION(same.dim, r, same.data(), k.dim, k.dim, k.data(), same.dim, same.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = 1; y <= 4; ++y)
    for (int x = 2; x <= 5; ++x) EXPECT_EQ(same.at(x, y), separate.at(x, y));
}

TEST_F(Convolve, BadArgumentsLeaveTheOutputUnchanged) {
  struct Case {
    REGION_RECORD region;
    DIM_RECORD kernel_size, out_dim;
    int32_t expected;
    const char* position;
  };
  const char* own = "Subroutine MA_SCONVOLUTION V0.2";
  const Case cases[] = {
      {{1, 1, 6, 5}, {4, 3}, {6, 5}, 20049, own},   // more kernel columns than the kernel has
      {{1, 1, 6, 5}, {3, 4}, {6, 5}, 20050, own},
      {{1, 1, 6, 5}, {0, 3}, {6, 5}, 20049, own},
      {{1, 1, 6, 5}, {3, 3}, {0, 5}, 20001, own},
      {{1, 1, 6, 5}, {4, 3}, {6, 0}, 20002, own},   // output tests come first
      {{1, 1, 6, 5}, {3, 3}, {5, 5}, 20009, own},   // output smaller than the region
      {{1, 1, 6, 5}, {3, 3}, {6, 4}, 20010, own},
      // A failed region check is reported before the kernel's; the kernel
      // check, entered with a bad status, records its own position first.
      {{1, 1, 7, 5}, {4, 3}, {6, 5}, 20005, "Subroutine IO_SIZE_CHECK V0.1"},
  };
  for (const Case& c : cases) {
    Image in(6, 5, 1.0f), k(3, 3, 1.0f), out(6, 5, -1.0f);
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    MA_SCONVOLUTION(in.dim, c.region, in.data(), k.dim, c.kernel_size, k.data(), c.out_dim, out.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), c.position);
    EXPECT_DOUBLE_EQ(out.sum(), -30.0);
  }
}

}  // namespace
}  // namespace talvo::test::convolve_test
