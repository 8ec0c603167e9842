// The series operations that read each member into one of the program's
// records (STATISTICS into the current data, PROJECTIONS and INPUT (1-D)
// into the memory) leave that record with the mask it had when the series
// began: the mask the last member's native-format file carries does not
// stay on it, to be taken by the next file read there (a TIFF file's reader
// keeps the record's mask as it finds it).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "series/fileseries/average_statistics.h"
#include "series/fileseries/projections.h"
#include "series/fileseries/row_input.h"
#include "series_fixture.h"

namespace talvo::test::series_record_mask_test {
namespace {

float pixel(int32_t k, int32_t x, int32_t y) { return static_cast<float>(k * 10 + x + (y % 2)); }
// The last of three members masks a corner of its own.
bool last_masks_a_corner(int32_t k, int32_t x, int32_t y) { return k == 3 && x <= 4 && y <= 4; }

class SeriesRecordMask : public SeriesTest {};

TEST_F(SeriesRecordMask, NoMembersOwnMaskStaysOnTheRecordTheMembersAreReadInto) {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = e.y_pixel_size = 100.0e-6f;
  const std::vector<std::string> names = write_series("own", "tvo", 3, 16, 8, pixel, e, last_masks_a_corner);
  struct Operation {
    const char* name;
    std::function<IMAGE_RECORD&()> record;  // the one the members are read into
    bool first_read_there;                  // by the series definition
    std::function<void()> answers;          // after the files, the masking menu left
    std::function<void()> run;
  };
  const Operation operations[] = {
      {"STATISTICS", [this]() -> IMAGE_RECORD& { return current(); }, true,
       [this] {
         answers.integers = {1};
         set_input("EXIT\n");
       },
       [this] {
         TVO_FSSTATISTICS(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(),
                          memory_experiment(), main_state().results, status);
       }},
      // The first file is the background too; the line along the middle
      // row, the strip over every row, confirmed.
      {"PROJECTIONS", [this]() -> IMAGE_RECORD& { return memory(); }, false,
       [this, &names] {
         answers.files.push_back(names.front());
         answers.yes_no = {true, true, true};
         answers.integers = {1};
         answers.texts = {"cvo"};
         set_input("EXIT\n2\n0\n4\n16\n4\n2\n8\n0\n8\n8\nYES\n");
       },
       [this] {
         TVO_FSPROJECTIONS(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(),
                           memory_experiment(), status);
       }},
      {"INPUT (1-D)", [this]() -> IMAGE_RECORD& { return memory(); }, true,
       [this] {
         answers.integers = {1, 4};  // the increment, then the row
         set_input("EXIT\n");
       },
       [this] {
         TVO_FSINPUT(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(),
                     status);
       }},
  };
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    answers.files = {names.front(), names.back()};
    answers.yes_no = {true};
    op.answers();
    IMAGE_RECORD& record = op.record();
    // The mask the series begins with: the first member's (its file's mask
    // is in use and empty) where the definition reads it, else the
    // record's own.
    const bool defined_before = op.first_read_there || record.mask_defined;
    {
      ConsoleCapture quiet;
      op.run();
    }
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(record.mask_defined, defined_before);
    EXPECT_EQ(std::count(record.mask.begin(), record.mask.end(), uint8_t{1}), 0);
  }
}

}  // namespace
}  // namespace talvo::test::series_record_mask_test
