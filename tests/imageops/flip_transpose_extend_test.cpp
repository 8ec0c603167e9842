// Flip in place, transpose into the memory, extension of the defined data.
#include "geometry_fixture.h"
#include "imageops/flip_transpose_extend.h"

namespace talvo::test::flip_transpose_extend_test {
namespace {

// Checks in-place mirroring, transposition into a second record and enlargement of the defined
// area, by comparing single elements, masks, variances and axis values with numbers worked out by
// hand. Element (x, y) of the source holds x + 10 * y, so a value tells where it came from: 26
// started at (6, 2). Answers go in through run, which returns the console text, while the outcome
// comes back in status and, for the transpose, in not_done. GoogleTest builds a new fixture object
// for each test, but calls within one test build on the records left by earlier calls.
class FlipTransposeExtend : public GeometryRun {
 protected:
  IMAGE_RECORD current = image(6, 4, true, [](int32_t x, int32_t y) { return static_cast<float>(x + 10 * y); });
  IMAGE_RECORD memory = filled(6, 6, -7.0f, true);
  int32_t not_done = 0;
};

TEST_F(FlipTransposeExtend, FlipMirrorsTheRegionOnlyWithItsMaskAndVariances) {
  current.roi = REGION_RECORD{3, 2, 6, 3};
  // One masked element at the left edge of the region shows whether the mask travels with the
  // data: it has to end at (6, 2) and leave (3, 2) clear.
  current.mask[current.index(3, 2)] = 1;
  current.mask_defined = true;
  current.variances = current.data;
  std::string out = run("\n", [&] { TVO_FLIP(current, status); });
  EXPECT_TRUE(has(out, "FLIP LEFT TO RIGHT (\"NO\" = TOP/BOTTOM) [YES]")) << out;
  ASSERT_EQ(status, STATUS_GOOD);
  // Columns 3, 4, 5, 6 become 6, 5, 4, 3 in rows 2 and 3.
  EXPECT_EQ(at(current, 3, 2), 26.0f);
  EXPECT_EQ(at(current, 6, 2), 23.0f);
  EXPECT_EQ(at(current, 4, 3), 35.0f);
  // Column 2 and row 1 lie just outside the region, so 22 and 13 are still the original x + 10 *
  // y.
  EXPECT_EQ(at(current, 2, 2), 22.0f);
  EXPECT_EQ(at(current, 3, 1), 13.0f);
  EXPECT_EQ(current.mask[current.index(6, 2)], 1);
  EXPECT_EQ(current.mask[current.index(3, 2)], 0);
  EXPECT_EQ(current.variances[current.index(3, 2)], 26.0f);

  // Top to bottom; the answer is remembered as the next default.
  out = run("NO\n", [&] { TVO_FLIP(current, status); });
  // This flip works on the result of the first one: column 3 then held 26 in row 2 and 36 in row
  // 3, and the two rows change places.
  EXPECT_EQ(at(current, 3, 2), 36.0f);
  EXPECT_EQ(at(current, 3, 3), 26.0f);
  // With no input left the prompt still appears, showing the remembered NO, and the escape must
  // leave 36 where the previous flip put it.
  out = run("", [&] { TVO_FLIP(current, status); });
  EXPECT_TRUE(has(out, "[NO]")) << out;
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(at(current, 3, 2), 36.0f);
}

TEST_F(FlipTransposeExtend, TransposeIntoTheMemoryTurnsDataAxesAndLabels) {
  current.roi = REGION_RECORD{2, 1, 6, 3};
  current.x_axis_label = "Columns";
  current.y_axis_label = "Rows";
  current.mask[current.index(5, 1)] = 1;
  current.mask_defined = true;
  // Row coordinates of 100 to 400 cannot be confused with the column coordinates of 0.5 to 5.5, so
  // the axis checks below reveal which axis was copied.
  for (int32_t y = 1; y <= 4; ++y) current.YAXIS[static_cast<std::size_t>(y - 1)] = 100.0f * static_cast<float>(y);
  std::string out = run("", [&] {
    TVO_TRANSPOSE(false, current, current_experiment, memory, memory_experiment, not_done, status);
  });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(not_done, 0);
  EXPECT_EQ(out, "");
  // The region's limits swap with the axes: x 2 to 6 and y 1 to 3 become x 1 to 3 and y 2 to 6.
  EXPECT_EQ(memory.roi.x_start, 1);
  EXPECT_EQ(memory.roi.y_start, 2);
  EXPECT_EQ(memory.roi.x_end, 3);
  EXPECT_EQ(memory.roi.y_end, 6);
  for (int32_t y = 1; y <= 3; ++y)
    for (int32_t x = 2; x <= 6; ++x) EXPECT_EQ(at(memory, y, x), at(current, x, y)) << x << "," << y;
  // Column 4 would come from source row 4, which is outside the region, so the memory keeps its
  // fill value there.
  EXPECT_EQ(at(memory, 4, 1), -7.0f);
  EXPECT_EQ(memory.mask[memory.index(1, 5)], 1);
  EXPECT_TRUE(memory.mask_defined);
  // The new size follows the end of the region and not the size of the source: 3 is the last
  // region row, although the source has 4 rows.
  EXPECT_EQ(memory.size.x, 3);
  EXPECT_EQ(memory.size.y, 6);
  EXPECT_EQ(memory.XAXIS[1], 200.0f);
  EXPECT_EQ(memory.YAXIS[5], 5.5f);
  EXPECT_EQ(memory.x_axis_label, "Rows");
  EXPECT_EQ(memory.y_axis_label, "Columns");
  EXPECT_TRUE(memory.defined);
  EXPECT_EQ(memory_experiment, current_experiment);
}

TEST_F(FlipTransposeExtend, TransposeRefusesWhatTheMemoryCannotHold) {
  // Six columns do not fit the four rows of a 6 x 4 memory.
  IMAGE_RECORD narrow = filled(6, 4, -7.0f);
  std::string out = run("", [&] {
    TVO_TRANSPOSE(false, current, current_experiment, narrow, memory_experiment, not_done, status);
  });
  EXPECT_EQ(status, STATUS_GOOD);
  // A refusal for lack of room is reported by the warning and a nonzero not_done, while status
  // stays good; callers have to look at both.
  EXPECT_NE(not_done, 0);
  EXPECT_EQ(out,
            "WARNING: The operation is not possible because the first dimension of\n"
            "         the work arrays is not large enough to contain the transposed\n"
            "         Y-limit of the ROI\n");
  EXPECT_EQ(at(narrow, 1, 1), -7.0f);
  // The warning box of the graphics window; with no window open its lines
  // go to the console.
  out = run("", [&] {
    TVO_TRANSPOSE(true, current, current_experiment, narrow, memory_experiment, not_done, status);
  });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(out,
            "The operation is not possible because the\n"
            "first dimension of the work arrays is not\n"
            "large enough to contain the transposed data\n");
  EXPECT_NE(not_done, 0);
  // Rows beyond the memory's X dimension.
  IMAGE_RECORD tall = image(2, 5, false, [](int32_t, int32_t) { return 1.0f; });
  IMAGE_RECORD short_memory = filled(2, 5, -7.0f);
  out = run("", [&] {
    TVO_TRANSPOSE(false, tall, current_experiment, short_memory, memory_experiment, not_done, status);
  });
  EXPECT_TRUE(has(out, "second dimension of\n")) << out;
  EXPECT_TRUE(has(out, "         X-limit of the ROI\n")) << out;
  EXPECT_NE(not_done, 0);
  // A bad region is a status.
  current.roi.x_end = 9;
  // The region now ends at column 9 of a 6-column array. Unlike the lack of room above, this comes
  // back as an error in status.
  run("", [&] { TVO_TRANSPOSE(false, current, current_experiment, memory, memory_experiment, not_done, status); });
  EXPECT_EQ(status, TVO_BASE + 5);
}

TEST_F(FlipTransposeExtend, ExtendClearsTheNewElementsAndContinuesTheAxes) {
  // The arrays stay 6 x 4 and only the defined part shrinks, so old values such as 15 at (5, 1)
  // remain in the elements that the extension has to clear.
  current.size = DIM_RECORD{4, 2};
  current.roi = REGION_RECORD{2, 1, 4, 2};
  current.mask[current.index(5, 1)] = 1;
  current.variances.assign(current.variances.size(), 3.0f);
  // The empty line accepts the default of 6 for X, and 3 is the new Y size, one less than the
  // array allows.
  std::string out = run("\n3\n", [&] { TVO_EXTEND(false, current, status); });
  EXPECT_TRUE(has(out, "X-NUMBER OF PIXELS (Range: 4 to 6) [6]:")) << out;
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current.size.x, 6);
  EXPECT_EQ(current.size.y, 3);
  // The region's end moves out to the new size, from (4, 2) to (6, 3), while its start stays at
  // column 2.
  EXPECT_EQ(current.roi.x_start, 2);
  EXPECT_EQ(current.roi.x_end, 6);
  EXPECT_EQ(current.roi.y_end, 3);
  EXPECT_EQ(at(current, 4, 2), 24.0f);
  EXPECT_EQ(at(current, 5, 1), 0.0f);
  EXPECT_EQ(at(current, 1, 3), 0.0f);
  EXPECT_EQ(at(current, 1, 4), 41.0f);  // beyond the new size: untouched
  EXPECT_EQ(current.mask[current.index(5, 1)], 0);
  EXPECT_EQ(current.variances[current.index(6, 3)], 0.0f);
  EXPECT_EQ(current.variances[current.index(4, 2)], 3.0f);
  EXPECT_EQ(current.XAXIS[4], 4.5f);
  EXPECT_EQ(current.YAXIS[2], 2.5f);

  // A defined size of one continues with a spacing of 1.0; end of input in
  // the middle changes nothing.
  IMAGE_RECORD one = filled(3, 3, 5.0f);
  one.size = DIM_RECORD{1, 1};
  one.roi = REGION_RECORD{1, 1, 1, 1};
  one.XAXIS[0] = 10.0f;
  run("3\n1\n", [&] { TVO_EXTEND(false, one, status); });
  // A single coordinate gives no spacing to continue, so 1.0 is used: 10, 11, 12.
  EXPECT_EQ(one.XAXIS[2], 12.0f);
  EXPECT_EQ(at(one, 2, 1), 0.0f);
  EXPECT_EQ(at(one, 1, 2), 5.0f);
  run("2\n", [&] { TVO_EXTEND(false, one, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(one.size.x, 3);
}

}  // namespace
}  // namespace talvo::test::flip_transpose_extend_test
