// A section of the map into the current data: values, axes, labels and
// title, the section offered next, and volumes that cannot be transferred.
#include "series/rmap/section_transfer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "graphics/system/session/macro_graphics.h"
#include "series/rmap/rmap_run_state.h"
#include "support/capture.h"

namespace talvo::test::section_transfer_test {
namespace {

// Answers the section question from a queue and keeps what was offered.
class SectionAnswers : public MacroGraphics {
 public:
  // Installs itself as the program's graphics for as long as it lives. The destructor sets null
  // instead of restoring an earlier object, so a test should hold one of these at a time.
  SectionAnswers() { set_macro_graphics(this); }
  ~SectionAnswers() override { set_macro_graphics(nullptr); }
  // The value comes in holding the default that is offered. An empty queue leaves it as it was,
  // which amounts to accepting the default.
  void GS_INPI(bool, int32_t lower, int32_t upper, bool, std::string_view prompt, const std::vector<std::string>&,
               const std::vector<std::string>&, int32_t& value, int32_t&) override {
    asked.push_back(std::string(prompt));
    offered.push_back(value);
    // Overwritten at each question, so a test sees the limits of the last one.
    range = {lower, upper};
    if (!answers.empty()) {
      value = answers.front();
      answers.pop_front();
    }
  }
  std::deque<int32_t> answers;
  std::vector<std::string> asked;
  std::vector<int32_t> offered;
  std::pair<int32_t, int32_t> range;
};

class SectionTransfer : public FreshRun {
 protected:
  // A map of x by y by z holding voxel (i, j, k) = 100 k + 10 j + i with a
  // weight of 2 everywhere, the volume in use n1 by n2 by s.
  void make(int32_t x, int32_t y, int32_t z, int32_t n1, int32_t n2, int32_t s) {
    // The sizes go first because elements() and offset() below take the array's shape from the
    // map.
    map.x = x, map.y = y, map.z = z, map.n1 = n1, map.n2 = n2, map.s = s;
    map.map.assign(static_cast<std::size_t>(map.elements()), 0.0f);
    // A weight other than 1 makes a missing division by the weight visible in the expected values.
    map.normalisation.assign(map.map.size(), 2.0f);
    for (int32_t k = 1; k <= z; ++k)
      for (int32_t j = 1; j <= y; ++j)
        for (int32_t i = 1; i <= x; ++i)
          map.map[static_cast<std::size_t>(map.offset(i, j, k))] = 100.0f * k + 10.0f * j + i;
    map.allocated = true;
  }
  void data_of(int32_t nx, int32_t ny) { IO_IMAGE_ALLOCATE(nx, ny, false, data, status); }

  TVO_RMAP_STATE map;
  IMAGE_RECORD data;
};

// The first edge runs over 2 in h across 5 columns, a step of 2 / 4 = 0.5; the second over 3 in k
// across 7 rows, 3 / 6 = 0.5. Section 3 lies two steps of 0.5 from the corner, hence L = 1.000 in
// the title.
TEST_F(SectionTransfer, AxesLabelsAndTitleOfAPlaneOfConstantL) {
  make(8, 8, 4, 5, 7, 4);
  map.ll = {0, 0, 0};
  map.lr = {2, 0, 0};
  map.ul = {0, 3, 0};
  map.d = {0, 0, 0.5f};
  data_of(10, 10);
  rmap_section_to_image(map, 3, data, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(data.size.x, 5);
  EXPECT_EQ(data.size.y, 7);
  EXPECT_EQ(data.roi.x_end, 5);
  EXPECT_EQ(data.roi.y_end, 7);
  for (int32_t i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(data.XAXIS[static_cast<std::size_t>(i - 1)], 0.5f * (i - 1));
  for (int32_t j = 1; j <= 7; ++j) EXPECT_FLOAT_EQ(data.YAXIS[static_cast<std::size_t>(j - 1)], 0.5f * (j - 1));
  EXPECT_EQ(data.x_axis_label, "H indices direction");
  EXPECT_EQ(data.y_axis_label, "K indices direction");
  EXPECT_EQ(data.title, "Plane L =    1.000");
  EXPECT_EQ(data.z_axis_label, " ");
  // Voxel (4, 6, 3) holds 364; divided by its weight of 2 and scaled by 1.0e-5 it gives 1.82e-3.
  EXPECT_FLOAT_EQ(data.data[data.index(4, 6)], 1.0e-5f * 364.0f / 2.0f);
  EXPECT_TRUE(data.defined);
  EXPECT_FALSE(data.mask_defined);
  EXPECT_EQ(data.image_type, 4);
}

TEST_F(SectionTransfer, EdgesAndStepsThatMixIndices) {
  struct Case {
    const char* what;
    std::array<float, 3> lr, ul, d;
    int32_t n1;
    // In the first case the second column of section 2 is at (0.5, 1.5, 0): a quarter of the edge
    // (2, 2, 0) plus one step of 1 in k. The expected 1.5 equals its k.
    float x2;  // axis value of the second column
    const char* x_label;
    const char* y_label;
    const char* title;
  };
  const Case cases[] = {
      {"h and k change along the first edge", {2, 2, 0}, {0, 0, 3}, {0, 1, 0}, 5, 1.5f, "Combined indices direction",
       "L indices direction", "Plane K =    1.000"},
      {"a step in two indices", {0, 4, 0}, {1, 0, 0}, {0.5f, 0, 0.5f}, 5, 1.0f, "K indices direction",
       "H indices direction", "Combined HKL Plane"},
      {"one column stays at the corner", {0, 0, 2}, {0, 3, 0}, {1, 0, 0}, 1, 0.0f, "L indices direction",
       "K indices direction", "Plane H =    1.000"},
  };
  for (const Case& c : cases) {
    make(6, 6, 3, c.n1, 4, 3);
    map.ll = {0, 0, 0};
    map.lr = c.lr;
    map.ul = c.ul;
    map.d = c.d;
    data_of(6, 6);
    // Section 2 is one step d from the corner, which gives the 1.000 in the titles. A step in both
    // h and l leaves no single constant index to name.
    rmap_section_to_image(map, 2, data, status);
    ASSERT_EQ(status, STATUS_GOOD) << c.what;
    // With one column there is no interval to divide the edge by, so the first value is checked
    // and must be 0.
    EXPECT_FLOAT_EQ(data.XAXIS[c.n1 > 1 ? 1 : 0], c.n1 > 1 ? c.x2 : 0.0f) << c.what;
    EXPECT_EQ(data.x_axis_label, c.x_label) << c.what;
    EXPECT_EQ(data.y_axis_label, c.y_label) << c.what;
    EXPECT_EQ(data.title, c.title) << c.what;
  }
}

TEST_F(SectionTransfer, EmptyVoxelsTakeTheirDiagonalNeighboursOnly) {
  make(5, 5, 1, 5, 5, 1);
  auto w = [&](int32_t i, int32_t j) -> float& {
    return map.normalisation[static_cast<std::size_t>(map.offset(i, j, 1))];
  };
  w(1, 1) = 0.0f;  // a corner: only (2, 2)
  w(3, 3) = 0.0f;  // inside: the four diagonals, though its direct neighbours have data
  w(2, 2) = 0.0f;  // ... and (2, 2) emptied leaves (1, 1) with nothing: 0
  data_of(5, 5);
  rmap_section_to_image(map, 1, data, status);
  EXPECT_EQ(data.data[data.index(1, 1)], 0.0f);
  // The diagonals (4, 2), (2, 4) and (4, 4) hold 124, 142 and 144. The sum is divided by the 3
  // that have data, not by 4.
  const float mean = (124.0f + 142.0f + 144.0f) / 2.0f / 3.0f;  // (2, 2) is empty
  EXPECT_FLOAT_EQ(data.data[data.index(3, 3)], 1.0e-5f * mean);
}

TEST_F(SectionTransfer, ASmallerDataArrayTakesWhatFits) {
  make(8, 8, 2, 8, 6, 2);
  data_of(4, 3);
  rmap_section_to_image(map, 2, data, status);
  EXPECT_EQ(data.size.x, 4);
  EXPECT_EQ(data.size.y, 3);
  // The array keeps its 4 by 3 size, and its last pixel is voxel (4, 3, 2) = 234, so the section
  // is cut and not rescaled.
  EXPECT_FLOAT_EQ(data.data[data.index(4, 3)], 1.0e-5f * 234.0f / 2.0f);
}

TEST_F(SectionTransfer, OffersTheSectionAfterTheLastAndWrapsAround) {
  make(4, 4, 5, 4, 4, 5);
  data_of(4, 4);
  SectionAnswers answers;
  // Section 5 is the last of the volume, so the offer after it has to return to 1.
  answers.answers = {3, 5};
  TVO_RMAP_TRANSFER(map, data, status);
  TVO_RMAP_TRANSFER(map, data, status);
  answers.answers = {};
  TVO_RMAP_TRANSFER(map, data, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(answers.asked.front(), "SECTION TO TRANSFER");
  // A fresh run offers 1; the answer 3 leads to 4, and the answer 5 wraps to 1. Accepting that 1
  // leaves 2 for the next transfer.
  EXPECT_EQ(answers.offered, (std::vector<int32_t>{1, 4, 1}));
  EXPECT_EQ(answers.range, (std::pair<int32_t, int32_t>{1, 5}));
  EXPECT_EQ(rmap_run().transfer_section, 2);
}

TEST_F(SectionTransfer, AVolumeWithoutVoxelsIsRefusedBeforeAsking) {
  SectionAnswers answers;
  data_of(4, 4);
  for (int what = 0; what < 3; ++what) {
    // Rebuilt in every pass so that each refusal comes from a single defect.
    make(4, 4, 2, 4, 4, 2);
    if (what == 0) map.n1 = 0;
    if (what == 1) map.s = 0;
    // The map still counts as allocated here; the missing weights alone must cause the refusal.
    if (what == 2) map.normalisation.clear();
    ConsoleCapture out;
    TVO_RMAP_TRANSFER(map, data, status);
    EXPECT_EQ(out.text(), "WARNING: No usable volume defined\n") << what;
    EXPECT_EQ(status, STATUS_GOOD);
  }
  // Checked after all three passes: no question was asked, and the data stay undefined although
  // their array is allocated.
  EXPECT_TRUE(answers.asked.empty());
  EXPECT_FALSE(data.defined);
}

}  // namespace
}  // namespace talvo::test::section_transfer_test
