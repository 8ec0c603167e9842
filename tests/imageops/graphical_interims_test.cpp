// The graphical dialogues of the operations wait for the graphics system:
// each says so and changes nothing.
#include "geometry_fixture.h"
#include "imageops/flip_transpose_extend.h"
#include "imageops/rebinning.h"
#include "imageops/reflection.h"
#include "imageops/smoothing_filters.h"

namespace talvo::test {
namespace {

// Calls five operations in their graphical form and expects from each a notice, a good status and
// unchanged records. Copies taken before the loop serve as the reference for all the calls.
class GraphicalInterims : public GeometryRun {};

TEST_F(GraphicalInterims, EachOperationWarnsAndChangesNothing) {
  IMAGE_RECORD current = filled(4, 4, 1.0f);
  IMAGE_RECORD memory = filled(4, 4, -7.0f);
  const IMAGE_RECORD current_before = current;
  const IMAGE_RECORD memory_before = memory;
  int32_t not_done = 0;
  // The order matters: the check on not_done below picks re-binning and reflection by their index,
  // 0 and 1.
  const std::function<void()> calls[] = {
      [&] { TVO_REBIN(true, current, current_experiment, memory, memory_experiment, not_done, status); },
      [&] { TVO_REFLECT(true, current, current_experiment, memory, memory_experiment, not_done, status); },
      [&] { TVO_EXTEND(true, current, status); },
      [&] { TVO_BLUR(true, current, current_experiment, memory, memory_experiment, status); },
      [&] { TVO_MEDIANFILTER(true, current, current_experiment, memory, memory_experiment, status); },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    const auto& call = calls[i];
    // Cleared before each call, so a nonzero value can only come from the operation just run.
    not_done = 0;
    std::string out = run("2\n2\n", call);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(has(out, "is not available in this version")) << out;
    // Answers are waiting on the input, yet no size prompt may appear.
    EXPECT_FALSE(has(out, "SIZE")) << out;
    EXPECT_EQ(current.data, current_before.data);
    EXPECT_EQ(current.size.x, current_before.size.x);
    EXPECT_EQ(memory.data, memory_before.data);
    // Re-binning and reflection report that nothing was stored.
    if (i < 2) {
      EXPECT_NE(not_done, 0) << i;
    }
  }
  // The experiment record of the memory must still equal a default one after all five calls.
  EXPECT_EQ(memory_experiment, EXPERIMENT_RECORD{});
}

}  // namespace
}  // namespace talvo::test
