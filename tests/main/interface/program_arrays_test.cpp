/*
 * Checks how the program's image records, results vectors and pixel axes are built, rebuilt, freed
 * and exchanged. The build and free tests hand records to TVO_ARRAYS and TVO_FREEARRAYS and look
 * at sizes, flags and contents afterwards; the exchange test works on the records inside the main
 * state. A single status runs through the calls: a routine entered with a bad one skips its normal
 * work and notes its own name as the error position. A test that goes on after an expected failure
 * must therefore reset the status first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include <unistd.h>

#include "dialogue/console/messages.h"
#include "graphics/system/gs_drawing_fixture.h"
#include "records/main_state.h"
#include "main/interface/program_arrays.h"
#include "support/capture.h"

using namespace talvo;
using talvo::test::ConsoleCapture;

namespace program_arrays_test {
namespace {

// The main state outlives a single test, so it is reset on both sides of the test body: arrays or
// exchanged pointers left by one test would otherwise reach the next. The base class is set up
// first and torn down last, so the resets run inside its set-up and tear-down.
class ProgramArraysTest : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    main_state_reset_for_tests();
  }
  void TearDown() override {
    main_state_reset_for_tests();
    FreshRun::TearDown();
  }
  // These belong to the fixture and are separate from the records in main_state(). GoogleTest
  // makes a new fixture object for every test, so they start out freshly constructed.
  IMAGE_RECORD current;
  IMAGE_RECORD memory;
  RESULTS_VECTORS_RECORD results;
};

// An empty mask passes too, because all_of is true for an empty range. Check the size first where
// the mask has to exist.
bool all_zero(const image_array<uint8_t>& v) {
  return std::all_of(v.begin(), v.end(), [](uint8_t b) { return b == 0; });
}

// The two dimensions differ so that an exchange of x and y would show in the axis lengths. After a
// build, dim holds the room available while size and the region are still zero, as no data has
// been defined.
TEST_F(ProgramArraysTest, BuildsBothRecordsAndTheResultsVectors) {
  TVO_ARRAYS(1024, 512, true, false, false, 0, current, memory, results, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (const IMAGE_RECORD* r : {&current, &memory}) {
    EXPECT_EQ(r->dim.x, 1024);
    EXPECT_EQ(r->dim.y, 512);
    EXPECT_EQ(r->size.x, 0);
    EXPECT_EQ(r->size.y, 0);
    EXPECT_EQ(r->roi.x_end, 0);
    EXPECT_FALSE(r->defined);
    EXPECT_FALSE(r->mask_defined);
    EXPECT_FALSE(r->variances_exist);
    // Without variances the array still has one element, so its size does not tell whether
    // variances exist; variances_exist does.
    EXPECT_EQ(r->variances.size(), 1u);
    ASSERT_EQ(r->data.size(), 1024u * 512u);
    ASSERT_EQ(r->mask.size(), 1024u * 512u);
    EXPECT_TRUE(all_zero(r->mask));
    ASSERT_EQ(r->XAXIS.size(), 1024u);
    ASSERT_EQ(r->YAXIS.size(), 512u);
    // Axis values are pixel centres: the element at index i holds i + 0.5, so the last of 1024 is
    // 1023.5.
    EXPECT_EQ(r->XAXIS[0], 0.5f);
    EXPECT_EQ(r->XAXIS[1], 1.5f);
    EXPECT_EQ(r->XAXIS[1023], 1023.5f);
    EXPECT_EQ(r->YAXIS[511], 511.5f);
    EXPECT_EQ(r->x_axis_label, "Pixels");
    EXPECT_EQ(r->z_axis_label, "Intensity");
  }
  EXPECT_EQ(current.title, "Main Data Array");
  EXPECT_EQ(memory.title, "Second Data Array");

  EXPECT_EQ(results.max_values, 3000);
  EXPECT_EQ(results.num_vectors, 100);
  EXPECT_EQ(results.num_in_use, 0);
  // 100 vectors of 3000 values share this one array.
  ASSERT_EQ(results.values.size(), 300000u);
  ASSERT_EQ(results.first_index.size(), 100u);
  ASSERT_EQ(results.last_index.size(), 100u);
  ASSERT_EQ(results.titles.size(), 100u);
  EXPECT_TRUE(std::all_of(results.values.begin(), results.values.end(), [](float v) { return v == 0.0f; }));
  // An unused vector has its first index one past the maximum of 3000 and its last index at 0.
  // First is then greater than last, so a loop from one to the other does nothing.
  EXPECT_TRUE(std::all_of(results.first_index.begin(), results.first_index.end(), [](int32_t i) { return i == 3001; }));
  EXPECT_TRUE(std::all_of(results.last_index.begin(), results.last_index.end(), [](int32_t i) { return i == 0; }));
  // The values of one vector are contiguous.
  EXPECT_EQ(results.index(1, 2), 3000u);
  // Both arguments count from 1: (3000 - 1) + (100 - 1) * 3000 = 299999, the last element of the
  // array. In the same way (1, 2) gives 0 + 3000.
  EXPECT_EQ(results.index(3000, 100), 299999u);
}

// The third argument asks for the second record and the fourth for variances. With variances the
// array has an element for each pixel, here 8 * 4 = 32.
TEST_F(ProgramArraysTest, MemoryAndVariancesFollowTheirFlags) {
  TVO_ARRAYS(8, 4, false, true, false, 0, current, memory, results, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(current.variances_exist);
  EXPECT_EQ(current.variances.size(), 32u);
  EXPECT_EQ(current.dim.x, 8);
  // Without a memory the second record stays empty: no arrays, no title.
  EXPECT_TRUE(memory.data.empty());
  EXPECT_TRUE(memory.mask.empty());
  EXPECT_TRUE(memory.XAXIS.empty());
  EXPECT_EQ(memory.dim.x, 0);
  EXPECT_EQ(memory.title, "");

  // The same records are built again without being freed in between; the second record now gets
  // its arrays as well.
  TVO_ARRAYS(8, 4, true, true, false, 0, current, memory, results, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(memory.variances_exist);
  EXPECT_EQ(memory.variances.size(), 32u);
}

// The second build has 6 * 2 = 12 elements, fewer than the 16 before. The marked places, data[5]
// and mask[3], still lie inside the new arrays, so an old value left behind would be found.
TEST_F(ProgramArraysTest, RebuildingDiscardsWhatTheRecordsHeld) {
  TVO_ARRAYS(4, 4, true, false, false, 0, current, memory, results, status);
  current.defined = true;
  current.size = DIM_RECORD{4, 4};
  current.roi = REGION_RECORD{1, 1, 4, 4};
  current.data[5] = 9.0f;
  current.mask[3] = 1;
  current.mask_defined = true;
  results.num_in_use = 3;
  results.last_index[0] = 10;
  TVO_ARRAYS(6, 2, true, false, false, 0, current, memory, results, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(current.defined);
  EXPECT_EQ(current.size.x, 0);
  EXPECT_EQ(current.roi.x_end, 0);
  EXPECT_EQ(current.dim.x, 6);
  EXPECT_FALSE(current.mask_defined);
  EXPECT_TRUE(std::all_of(current.data.begin(), current.data.end(), [](float v) { return v == 0.0f; }));
  EXPECT_TRUE(all_zero(current.mask));
  EXPECT_EQ(results.num_in_use, 0);
  EXPECT_EQ(results.last_index[0], 0);
}

TEST_F(ProgramArraysTest, BadDimensionsLeaveNoArraysAtAll) {
  struct Case {
    int32_t x, y, expected;
  };
  // The x dimension is judged before y: -3 x 0 is wrong in both but gives the status for x.
  for (const Case c : {Case{0, 5, TVO_BASE + 1}, Case{-3, 0, TVO_BASE + 1}, Case{5, 0, TVO_BASE + 2},
                       Case{5, -1, TVO_BASE + 2}}) {
    SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
    // The case before left a bad status, and with it the valid build below would produce no
    // arrays.
    IO_STATUS_RESET(status);
    // Full records are made first, so that the empty ones found afterwards prove that the failing
    // call released what was there.
    TVO_ARRAYS(3, 3, true, true, false, 0, current, memory, results, status);
    TVO_ARRAYS(c.x, c.y, true, true, false, 0, current, memory, results, status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_ARRAYS V0.7");
    for (const IMAGE_RECORD* r : {&current, &memory}) {
      EXPECT_TRUE(r->data.empty());
      EXPECT_TRUE(r->variances.empty());
      EXPECT_EQ(r->dim.x, 0);
      EXPECT_EQ(r->title, "");
    }
    EXPECT_TRUE(results.values.empty());
    EXPECT_TRUE(results.first_index.empty());
    EXPECT_TRUE(results.titles.empty());
    EXPECT_EQ(results.num_vectors, 0);
  }
}

// A bad status on entry is kept as it is, but the old arrays still go. TVO_FREEARRAYS differs
// here: it leaves the arrays alone when the status is bad.
TEST_F(ProgramArraysTest, BadStatusStillEmptiesTheRecords) {
  TVO_ARRAYS(3, 3, true, false, false, 0, current, memory, results, status);
  status = TVO_BASE + 9;
  TVO_ARRAYS(3, 3, true, false, false, 0, current, memory, results, status);
  EXPECT_EQ(status, TVO_BASE + 9);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_ARRAYS V0.7");
  EXPECT_TRUE(current.data.empty());
  EXPECT_TRUE(memory.data.empty());
  EXPECT_TRUE(results.values.empty());
}

TEST_F(ProgramArraysTest, DataRecordsThatCannotBeMadeStillGetResultsVectors) {
  // The product of the dimensions is far beyond what can be addressed: an
  // allocation failure with its own status, never a wrapped size.
  const int32_t big = std::numeric_limits<int32_t>::max();
  // The product is about 4.6e18 elements. Wrapped to 32 bits it would be 1, a size that can be
  // allocated without complaint, which is why the status is checked and not just the absence of a
  // crash.
  TVO_ARRAYS(big, big, true, false, false, 0, current, memory, results, status);
  EXPECT_EQ(status, TVO_BASE + 1002);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine IO_IMAGE_ALLOCATEV0.3");
  EXPECT_TRUE(current.data.empty());
  EXPECT_EQ(current.dim.x, 0);
  EXPECT_EQ(current.title, "");
  EXPECT_TRUE(memory.data.empty());
  // A failed image allocation does not stop the results vectors from being made, whereas bad
  // dimensions leave those empty too.
  EXPECT_EQ(results.values.size(), 300000u);
  EXPECT_EQ(results.first_index.size(), 100u);
}

// The call ends the process, so it runs in the child of a death test. Standard output is flushed
// before it is redirected, so that text already buffered does not go into the output being
// matched.
TEST_F(ProgramArraysTest, SharedMemoryEndsTheProgram) {
  // The child sends its standard output to standard error, where the death
  // test looks for the two lines.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        TVO_ARRAYS(16, 16, true, false, true, 77, current, memory, results, status);
      },
      testing::ExitedWithCode(EXIT_FAILURE),
      "NOTE: Memory ID =         77\nERROR: Shared memory is not presently available under Windows");
}

TEST_F(ProgramArraysTest, FreeReleasesEverythingAndKeepsTheTexts) {
  TVO_ARRAYS(5, 5, true, true, false, 0, current, memory, results, status);
  current.defined = true;
  // A value other than the default, to show that freeing also puts the plain fields back, here to
  // -1.
  current.overload_value = 1000.0f;
  TVO_FREEARRAYS(false, 0, current, memory, results, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (const IMAGE_RECORD* r : {&current, &memory}) {
    EXPECT_TRUE(r->data.empty());
    EXPECT_TRUE(r->mask.empty());
    EXPECT_TRUE(r->XAXIS.empty());
    EXPECT_TRUE(r->variances.empty());
    EXPECT_FALSE(r->defined);
    EXPECT_FALSE(r->variances_exist);
    EXPECT_EQ(r->dim.x, 0);
    EXPECT_EQ(r->overload_value, -1.0f);
  }
  EXPECT_EQ(current.title, "Main Data Array");
  EXPECT_EQ(memory.title, "Second Data Array");
  EXPECT_TRUE(results.values.empty());
  EXPECT_TRUE(results.first_index.empty());
  EXPECT_TRUE(results.last_index.empty());
  EXPECT_TRUE(results.titles.empty());

  // A bad status frees nothing.
  TVO_ARRAYS(5, 5, true, false, false, 0, current, memory, results, status);
  // The arrays were just rebuilt with a good status, so the 5 * 5 = 25 elements found below can
  // only be there because the free did nothing.
  status = TVO_BASE + 3;
  TVO_FREEARRAYS(false, 0, current, memory, results, status);
  EXPECT_EQ(current.data.size(), 25u);
  EXPECT_EQ(results.values.size(), 300000u);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_FREEARRAYS V0.4");
}

TEST_F(ProgramArraysTest, ExchangeSwapsDataAndExperimentTogetherWithoutCopying) {
  // Both are references, so the checks after an exchange see the new pointers without fetching
  // them again.
  RECORD_POINTERS& p = record_pointers();
  program_state& s = main_state();
  // The checks further down name records by their place in the state, so the starting order must
  // hold; the reset in SetUp provides it.
  ASSERT_EQ(p.current_data, &s.data_records[0]);
  ASSERT_EQ(p.memory_data, &s.data_records[1]);
  ASSERT_EQ(p.current_experiment, &s.experiment_records[0]);
  ASSERT_EQ(p.memory_experiment, &s.experiment_records[1]);

  TVO_ARRAYS(4, 3, true, false, false, 0, *p.current_data, *p.memory_data, s.results, status);
  p.current_data->data[0] = 1.0f;
  p.memory_data->data[0] = 2.0f;
  p.current_experiment->wavelength = 1.0e-10f;
  p.memory_experiment->wavelength = 2.0e-10f;
  // The address of the array itself, kept to compare after the exchange. Equal contents alone
  // would not rule out a copy.
  const float* current_array = p.current_data->data.data();

  TVO_SWAP_POINTERS(status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(p.current_data, &s.data_records[1]);
  EXPECT_EQ(p.memory_data, &s.data_records[0]);
  EXPECT_EQ(p.current_experiment, &s.experiment_records[1]);
  EXPECT_EQ(p.memory_experiment, &s.experiment_records[0]);
  EXPECT_EQ(p.current_data->data[0], 2.0f);
  EXPECT_EQ(p.current_experiment->wavelength, 2.0e-10f);
  // The arrays stay where they were: nothing was copied.
  EXPECT_EQ(p.memory_data->data.data(), current_array);

  // A second exchange brings back the starting order, which the bad-status check below relies on.
  TVO_SWAP_POINTERS(status);
  EXPECT_EQ(p.current_data, &s.data_records[0]);
  EXPECT_EQ(p.current_experiment, &s.experiment_records[0]);
  EXPECT_EQ(p.current_data->data[0], 1.0f);

  status = TVO_BASE + 4;
  TVO_SWAP_POINTERS(status);
  EXPECT_EQ(p.current_data, &s.data_records[0]);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_SWAP_POINTERSV0.1");
}

// This looks at the state just after the reset in SetUp. The settings already hold dimensions of
// 2048, but no arrays exist until TVO_ARRAYS is called.
TEST_F(ProgramArraysTest, StateStartsAsTheProgramStartsIt) {
  const program_state& s = main_state();
  EXPECT_EQ(s.current_file_name, "no_data.dat");
  EXPECT_TRUE(s.create_memory);
  EXPECT_FALSE(s.log_open);
  EXPECT_EQ(VERSION_TEXT, "V18.002");
  EXPECT_EQ(s.settings.x_dimension, 2048);
  EXPECT_EQ(s.settings.y_dimension, 2048);
  EXPECT_FALSE(s.settings.variances);
  EXPECT_TRUE(s.settings.graphics_on);
  EXPECT_TRUE(s.settings.graphical_interface);
  EXPECT_FALSE(s.settings.shared_memory);
  EXPECT_FALSE(s.settings.menus_without_window);
  EXPECT_FALSE(s.data_records[0].defined);
  EXPECT_TRUE(s.data_records[0].data.empty());
  EXPECT_TRUE(s.results.values.empty());
}

TEST_F(ProgramArraysTest, AxesTable) {
  // The dimension is what the caller declares and array_size is what it really hands over. The
  // count n must fit both: 5 values fit a declared 8 but not an array of 3, so that case is
  // refused.
  struct Case {
    int32_t dimension, n;
    float start, step;
    std::size_t array_size;
    int32_t expected_status;
    std::vector<float> expected;  // the array afterwards
  };
  // No case produces this value, so finding it afterwards means the element was not written. With
  // n = 2 in an array of 4, for example, the last two elements keep it.
  const float u = -7.0f;  // untouched
  const std::vector<Case> cases = {
      {4, 4, 0.5f, 1.0f, 4, STATUS_GOOD, {0.5f, 1.5f, 2.5f, 3.5f}},
      {4, 2, -1.0f, 0.25f, 4, STATUS_GOOD, {-1.0f, -0.75f, u, u}},
      {3, 1, 10.0f, 5.0f, 3, STATUS_GOOD, {10.0f, u, u}},
      {3, 0, 0.5f, 1.0f, 3, TVO_BASE + 5, {u, u, u}},
      {3, -2, 0.5f, 1.0f, 3, TVO_BASE + 5, {u, u, u}},
      {3, 4, 0.5f, 1.0f, 3, TVO_BASE + 5, {u, u, u}},
      {0, 1, 0.5f, 1.0f, 3, TVO_BASE + 1, {u, u, u}},
      // A declared dimension larger than the array handed over: nothing is
      // written beyond the array.
      {8, 5, 0.5f, 1.0f, 3, TVO_BASE + 5, {u, u, u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dimension " << c.dimension << " n " << c.n);
    IO_STATUS_RESET(status);
    std::vector<float> axis(c.array_size, u);
    TVO_AXES(c.dimension, c.n, c.start, c.step, axis, status);
    EXPECT_EQ(status, c.expected_status);
    EXPECT_EQ(axis, c.expected);
    if (c.expected_status != STATUS_GOOD) {
      EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_AXES V0.2");
    }
  }
  // Large counts: the value is the real of (i - 1) times the step plus start.
  IO_STATUS_RESET(status);
  std::vector<float> axis(100000);
  TVO_AXES(100000, 100000, 0.5f, 0.1f, axis, status);
  // The comparison is exact, so the value must come from one multiplication. Adding the step 99999
  // times would gather rounding errors and end elsewhere.
  EXPECT_EQ(axis[99999], 99999.0f * 0.1f + 0.5f);

  status = TVO_BASE + 2;
  std::vector<float> kept(2, u);
  TVO_AXES(2, 2, 0.0f, 1.0f, kept, status);
  EXPECT_EQ(kept, (std::vector<float>{u, u}));
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_AXES V0.2");
}

// With the window open, room for the window's copy of an image as large as
// the arrays is made ready when they are made; without a window none is.
class ProgramArraysWindowTest : public talvo::test::GsDrawingTest {
 protected:
  IMAGE_RECORD current;
  IMAGE_RECORD memory;
  RESULTS_VECTORS_RECORD results;
};

// The room is counted in pixels, 300 * 200 = 60000. The whole call list is compared, so two
// records being built must still lead to a single request.
TEST_F(ProgramArraysWindowTest, RoomForTheFirstImageIsMadeReadyWithTheArrays) {
  using talvo::test::fake_x11;
  TVO_ARRAYS(300, 200, true, false, false, 0, current, memory, results, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(fake_x11().calls, (std::vector<std::string>{"PREPARE_IMAGE_COPY 60000"}));
  // Emptied so that the count at the end covers just the build made after the graphics are closed.
  fake_x11().calls.clear();
  GS_CLOSE_GRAPHICS(status);
  TVO_ARRAYS(300, 200, true, false, false, 0, current, memory, results, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(talvo::test::calls_named("PREPARE_IMAGE_COPY"), 0);
}

}  // namespace
}  // namespace program_arrays_test
