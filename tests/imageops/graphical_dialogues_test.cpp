// The operations called from the graphical menus ask their questions through
// the graphics window's value questions; with no window open these are typed
// prompts, so the answers come from standard input and the operation runs.
// Reflection takes its two points as typed coordinates and its form as a
// typed menu.
#include "geometry_fixture.h"
#include "imageops/flip_transpose_extend.h"
#include "imageops/rebinning.h"
#include "imageops/reflection.h"
#include "imageops/smoothing_filters.h"

namespace talvo::test::graphical_dialogues_test {
namespace {

class GraphicalDialogues : public GeometryRun {};

TEST_F(GraphicalDialogues, EachOperationTakesItsAnswersAndWorks) {
  struct Case {
    const char* name;
    std::string answers;
    std::string first_prompt;
    std::function<void(IMAGE_RECORD&, IMAGE_RECORD&, int32_t&, int32_t&)> call;
    // What the operation changed, checked on current and memory.
    std::function<void(const IMAGE_RECORD&, const IMAGE_RECORD&)> check;
  };
  const Case cases[] = {
      {"re-binning 2 x 2 into the memory", "2\n2\n1\n1\n", "X REBIN NUMBER (NUMBER INPUT TO 1 OUTPUT) (Range:",
       [&](IMAGE_RECORD& c, IMAGE_RECORD& m, int32_t& not_done, int32_t& s) {
         TVO_REBIN(true, c, current_experiment, m, memory_experiment, not_done, s);
       },
       [](const IMAGE_RECORD&, const IMAGE_RECORD& m) {
         // Blocks of four elements of 1.0 summed.
         EXPECT_EQ(at(m, 1, 1), 4.0f);
         EXPECT_EQ(m.roi.x_end, 2);
       }},
      {"extension up to the array", "6\n5\n", "X-NUMBER OF PIXELS (Range: 4 to 6)",
       [](IMAGE_RECORD& c, IMAGE_RECORD&, int32_t&, int32_t& s) { TVO_EXTEND(true, c, s); },
       [](const IMAGE_RECORD& c, const IMAGE_RECORD&) {
         EXPECT_EQ(c.size.x, 6);
         EXPECT_EQ(c.size.y, 5);
         EXPECT_EQ(at(c, 6, 5), 0.0f);
       }},
      {"smoothing into the memory", "3\n1\n", "X BLUR SIZE (Range: 1 to 4)",
       [&](IMAGE_RECORD& c, IMAGE_RECORD& m, int32_t&, int32_t& s) {
         TVO_BLUR(true, c, current_experiment, m, memory_experiment, s);
       },
       [](const IMAGE_RECORD&, const IMAGE_RECORD& m) { EXPECT_EQ(at(m, 2, 2), 1.0f); }},
      {"median filtering into the memory", "3\n3\n", "MEDIAN FILTER X-SIZE (Range: 1 to 4)",
       [&](IMAGE_RECORD& c, IMAGE_RECORD& m, int32_t&, int32_t& s) {
         TVO_MEDIANFILTER(true, c, current_experiment, m, memory_experiment, s);
       },
       [](const IMAGE_RECORD&, const IMAGE_RECORD& m) { EXPECT_EQ(at(m, 2, 2), 1.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A 6 x 5 array defined over its first 4 x 4 elements.
    IMAGE_RECORD current = filled(6, 5, 1.0f);
    current.size = DIM_RECORD{4, 4};
    current.roi = REGION_RECORD{1, 1, 4, 4};
    IMAGE_RECORD memory = filled(6, 5, -7.0f);
    int32_t not_done = 9;
    status = STATUS_GOOD;
    const std::string out = run(c.answers, [&] { c.call(current, memory, not_done, status); });
    EXPECT_EQ(status, STATUS_GOOD) << out;
    EXPECT_TRUE(has(out, c.first_prompt)) << out;
    EXPECT_FALSE(has(out, "is not available in this version")) << out;
    c.check(current, memory);
  }
}

TEST_F(GraphicalDialogues, AUserEscapeChangesNothing) {
  IMAGE_RECORD current = filled(4, 4, 1.0f);
  IMAGE_RECORD memory = filled(4, 4, -7.0f);
  const IMAGE_RECORD memory_before = memory;
  int32_t not_done = 0;
  run("\\\\\n", [&] { TVO_REBIN(true, current, current_experiment, memory, memory_experiment, not_done, status); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(not_done, 0);
  EXPECT_EQ(memory.data, memory_before.data);
  run("\\\\\n", [&] { TVO_BLUR(true, current, current_experiment, memory, memory_experiment, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(memory.data, memory_before.data);
}

TEST_F(GraphicalDialogues, ReflectionTakesTwoClicksAndAnOutputRegion) {
  // A line through x = 1: columns 1 and 2 change places, columns 3 and 4
  // land beyond the array. The output region is the form's default, the
  // whole array.
  IMAGE_RECORD current = filled(4, 4, 1.0f);
  mask(current, 1, 1);
  IMAGE_RECORD memory = filled(4, 4, -7.0f);
  int32_t not_done = 0;
  std::string out = run("2\n1\n0\n1\n4\nO.K.\n", [&] {
    TVO_REFLECT(true, current, current_experiment, memory, memory_experiment, not_done, status);
  });
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(not_done, 0);
  for (int32_t y = 1; y <= 4; ++y) {
    EXPECT_EQ(at(memory, 3, y), 0.0f);
    EXPECT_EQ(at(memory, 4, y), 0.0f);
    EXPECT_GT(at(memory, 2, y), 0.0f);
  }
  EXPECT_TRUE(memory.mask_defined);
  EXPECT_EQ(memory.mask[memory.index(2, 1)], 1);
  EXPECT_EQ(memory.roi.x_end, 4);
  EXPECT_EQ(memory_experiment, current_experiment);

  // "CANCEL" in the form stores nothing; the clicks are kept.
  IMAGE_RECORD untouched = filled(4, 4, -7.0f);
  const IMAGE_RECORD before = untouched;
  out = run("2\n3\n0\n3\n4\nCANCEL\n", [&] {
    TVO_REFLECT(true, current, current_experiment, untouched, memory_experiment, not_done, status);
  });
  EXPECT_EQ(status, STATUS_USER_ESCAPE) << out;
  EXPECT_NE(not_done, 0);
  EXPECT_EQ(untouched.data, before.data);
  EXPECT_EQ(imageops_state().reflect_x1, 3.0f);
}

}  // namespace
}  // namespace talvo::test::graphical_dialogues_test
