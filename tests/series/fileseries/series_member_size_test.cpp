// STATISTICS, PROJECTIONS and INPUT (1-D) over a series whose members are
// not all the size of the first file: 16 x 12, then 20 x 20 (larger),
// 12 x 16 (the first turned), 10 x 8 (smaller) and 16 x 12 again, in TIFF
// and in the native format, with program arrays the size of the first file
// (where a larger file would be read cut to them) and larger. A member whose
// file holds an image of another size is left out with a warning naming the
// file's own size, whatever the arrays; INPUT (1-D) takes the row of a
// smaller file over its own width and leaves out only a larger one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "series/fileseries/average_statistics.h"
#include "series/fileseries/projections.h"
#include "series/fileseries/row_input.h"
#include "series_fixture.h"

namespace talvo::test::series_member_size_test {
namespace {

struct Member {
  int32_t x, y;
};
constexpr Member kMembers[] = {{16, 12}, {20, 20}, {12, 16}, {10, 8}, {16, 12}};
constexpr int32_t kCount = 5;
constexpr int32_t kRow = 4;  // the row INPUT (1-D) takes
constexpr float kEarlier = -123.0f;

float pixel(int32_t k, int32_t x, int32_t y) { return static_cast<float>(100 * k + x + y); }

// Whether a line of the console ends with the text (a prompt left without
// its answer's newline may stand before it).
bool has_line(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(text); });
}

class SeriesMemberSize : public SeriesTest {
 protected:
  std::vector<std::string> write_members(const std::string& ext) {
    EXPERIMENT_RECORD e;
    e.pixel_sizes_defined = true;
    e.x_pixel_size = e.y_pixel_size = 100.0e-6f;
    std::vector<std::string> names;
    for (int32_t k = 1; k <= kCount; ++k) {
      const Member& m = kMembers[k - 1];
      names.push_back(folder.path("sz_00" + std::to_string(k) + "." + ext));
      write_image(names.back(), ext, synthetic_image(m.x, m.y, k, pixel), e);
    }
    return names;
  }
  void allocate_arrays(int32_t x, int32_t y) {
    for (IMAGE_RECORD& r : main_state().data_records) IO_IMAGE_ALLOCATE(x, y, false, r, status);
  }
  // The warning that leaves member k out.
  static std::string left_out(const std::string& name, int32_t k) {
    const Member& m = kMembers[k - 1];
    return "WARNING: The file " + name + " is " + std::to_string(m.x) + " by " + std::to_string(m.y) +
           " pixels, not 16 by 12 as the first file of the series";
  }
};

TEST_F(SeriesMemberSize, AMemberOfAnotherSizeIsLeftOutWhateverTheArrays) {
  struct Operation {
    const char* name;
    std::vector<int32_t> left_out;  // members
    std::function<void(const std::vector<std::string>&)> run;
    std::function<void(const std::vector<std::string>&)> check;
  };
  const Operation operations[] = {
      {"STATISTICS",
       {2, 3, 4},
       [this](const std::vector<std::string>&) {
         for (float& v : main_state().results.values) v = kEarlier;
         answers.integers = {1};
         set_input("EXIT\n");
         TVO_FSSTATISTICS(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(),
                          main_state().results, status);
       },
       [this](const std::vector<std::string>&) {
         const RESULTS_VECTORS_RECORD& results = main_state().results;
         for (int32_t k = 1; k <= kCount; ++k)
           for (int32_t v = 1; v <= 7; ++v) {
             const float value = results.values[results.index(k, v)];
             if (k == 1 || k == kCount) {
               if (v == 1) { EXPECT_EQ(value, pixel(k, 16, 12)) << "member " << k; }
             } else {
               // A member left out has no statistics, whatever an earlier
               // series stored there.
               EXPECT_EQ(value, 0.0f) << "member " << k << ", vector " << v;
             }
           }
       }},
      // The first file is the background too; the line along row 6, the
      // strip over every row, confirmed.
      {"PROJECTIONS",
       {2, 3, 4},
       [this](const std::vector<std::string>& names) {
         answers.files.push_back(names.front());
         answers.yes_no = {true, true, true};
         answers.integers = {1};
         answers.texts = {"cvo"};
         set_input("EXIT\n2\n0\n6\n16\n6\n2\n8\n0\n8\n12\nYES\n");
         TVO_FSPROJECTIONS(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(),
                           status);
       },
       [this](const std::vector<std::string>& names) {
         ASSERT_GE(current().size.x, 15);
         for (int32_t k = 1; k <= kCount; ++k) {
           std::filesystem::path profile(names[static_cast<std::size_t>(k - 1)]);
           profile.replace_extension(".cvo");
           const bool projected = k == 1 || k == kCount;
           EXPECT_EQ(std::filesystem::exists(profile), projected) << "member " << k;
           // The row of a member left out is zero, where the definition
           // had left the first file.
           if (projected) continue;
           for (int32_t b = 1; b <= 15; ++b)
             EXPECT_EQ(current().data[current().index(b, k)], 0.0f) << "member " << k << ", bin " << b;
         }
       }},
      {"INPUT (1-D)",
       {2, 3},
       [this](const std::vector<std::string>&) {
         answers.integers = {1, kRow};
         set_input("EXIT\n");
         TVO_FSINPUT(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(), status);
       },
       [this](const std::vector<std::string>&) {
         EXPECT_EQ(current().size.x, 16);
         EXPECT_EQ(current().size.y, kCount);
         for (int32_t k = 1; k <= kCount; ++k) {
           const int32_t width = k == 4 ? kMembers[3].x : 16;
           for (int32_t x = 1; x <= width; ++x)
             EXPECT_EQ(current().data[current().index(x, k)], k == 2 || k == 3 ? 0.0f : pixel(k, x, kRow))
                 << "member " << k << ", column " << x;
         }
       }},
  };
  for (const std::string ext : {"tif", "tvo"})
    for (const Member arrays : {Member{16, 12}, Member{32, 32}})
      for (const Operation& op : operations) {
        SCOPED_TRACE(ext + ", arrays " + std::to_string(arrays.x) + " x " + std::to_string(arrays.y) + ", " +
                     op.name);
        std::filesystem::remove_all(folder.root());
        std::filesystem::create_directories(folder.root());
        const std::vector<std::string> names = write_members(ext);
        allocate_arrays(arrays.x, arrays.y);
        // The pixel sizes a TIFF file does not carry.
        for (EXPERIMENT_RECORD* e : {&current_experiment(), &memory_experiment()}) {
          e->pixel_sizes_defined = true;
          e->x_pixel_size = e->y_pixel_size = 100.0e-6f;
        }
        answers.files = {names.front(), names.back()};
        answers.yes_no = {true};
        answers.warnings.clear();
        std::vector<std::string> lines;
        {
          ConsoleCapture out;
          op.run(names);
          lines = out.lines();
        }
        ASSERT_EQ(status, STATUS_GOOD);
        for (int32_t k = 2; k < kCount; ++k) {
          const std::string& name = names[static_cast<std::size_t>(k - 1)];
          const bool out = std::count(op.left_out.begin(), op.left_out.end(), k) > 0;
          EXPECT_EQ(has_line(lines, left_out(name, k)), out) << "member " << k;
          EXPECT_EQ(has_line(lines, "INFO: Input " + name), !out) << "member " << k;
        }
        // No file is read cut to the arrays.
        for (const std::vector<std::string>& box : answers.warnings) lines.insert(lines.end(), box.begin(), box.end());
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("pixels are input") != std::string::npos; }),
                  0);
        op.check(names);
      }
}

}  // namespace
}  // namespace talvo::test::series_member_size_test
