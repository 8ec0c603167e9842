// End-to-end runs of the file series with menus typed ("-gmm -com"): every
// series command that builds one row per member leaves the row of a member
// it leaves out at zero, whether the member's image is of another size,
// its file cannot be read or does not exist, and whatever the program
// arrays (the composite, which takes a member of any size that covers its
// region, leaves the cell of one that does not empty); and a series whose
// last member is left out leaves the current data holding the last member
// read, still defined. The members are TIFF files of 4-byte reals: r_001
// and r_008 of 200 x 200, r_002 of 150 x 150, r_003 of 260 x 260, r_004 of
// 200 x 150, r_005 of 150 x 200, r_006 a file that is not an image, r_007
// missing. Member k holds 10 k + y + x / 100 at (x, y), so that no row of
// one member can pass for another's or for zero.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "fileio/native/native_format.h"
#include "program_run.h"
#include "series_script.h"
#include "support/capture.h"
#include "support/tiff_file.h"
#include "top_menu_script.h"

namespace talvo::test::series_rows_run_test {
namespace {

struct Member {
  int number;
  int x, y;  // 0 for a member that is not an image file
};
const Member kMembers[] = {{1, 200, 200}, {2, 150, 150}, {3, 260, 260}, {4, 200, 150},
                           {5, 150, 200}, {6, 0, 0},     {7, 0, 0},     {8, 200, 200}};

std::string name_of(const std::string& stem, int number) { return stem + "_00" + std::to_string(number) + ".tif"; }

float value_of(int member, int x, int y) {
  return 10.0f * static_cast<float>(member) + static_cast<float>(y) + 0.01f * static_cast<float>(x);
}

// The series r_001 to r_008, and s_001 to s_008 of 200 x 200 elements of 5.
void write_members(const fs::path& folder) {
  for (const Member& m : kMembers) {
    const std::string path = (folder / name_of("r", m.number)).string();
    IMAGE_RECORD image;
    int32_t status = STATUS_GOOD;
    if (m.x > 0) {
      IO_IMAGE_ALLOCATE(m.x, m.y, false, image, status);
      image.size = DIM_RECORD{m.x, m.y};
      for (int y = 1; y <= m.y; ++y)
        for (int x = 1; x <= m.x; ++x) image.data[image.index(x, y)] = value_of(m.number, x, y);
      write_tiff(path, image, true);
    } else if (m.number == 6) {
      std::ofstream(path, std::ios::binary) << "II*" << std::string(61, '\xff');
    }
    IO_IMAGE_ALLOCATE(200, 200, false, image, status);
    image.size = DIM_RECORD{200, 200};
    std::fill(image.data.begin(), image.data.end(), 5.0f);
    write_tiff((folder / name_of("s", m.number)).string(), image, true);
  }
}

// The series from first to last defined, the masking menu left at once.
std::string series_of(const std::string& stem, int last) {
  return name_of(stem, 1) + "\nYES\nEXIT\n" + name_of(stem, last) + "\n1\n";
}

// The current data written in the native format from the file series menu.
std::string output_as(const std::string& file) { return "OUTPUT\nTALVO\nNO\n" + file + "\n"; }

// INTEGRATE (or KR19 INTEGRATE, whose form has no Y pixel size) of the
// series r, no scan saved, the result written to the file named.
std::string integration(bool kr19, bool table, const std::string& file) {
  return std::string(kr19 ? "KR19 INTEGRATE\n" : "INTEGRATE\n") + series_of("r", 8) +
         "O.K.\nX-PIXEL SIZE\n100\n" + (kr19 ? "" : "Y-PIXEL SIZE\n100\n") +
         "DISTANCE\n50\nWAVELENGTH\n1\nX-BEAM CENTRE\n90.5\nY-BEAM CENTRE\n110.5\nO.K.\nGEOMETRY COR.\nNO\n"
         "POLARISATION\nNO\nCONSERVE INT.\nNO\nUSE LOOK-UP TABLE\n" +
         (table ? "YES" : "NO") + "\nSCAN BINS\n" + std::to_string(kSeriesBins) + "\nO.K.\nNO\n" + output_as(file);
}

// A native-format file read back into arrays of 300 x 300; false when it
// cannot be read.
bool read_native(const fs::path& path, IMAGE_RECORD& image) {
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(300, 300, false, image, status);
  EXPERIMENT_RECORD experiment;
  std::string name = path.string();
  int32_t rc = -1;
  ConsoleCapture quiet;
  FIO_IN_TALVO(true, name, image, experiment, rc, status);
  return rc == 0 && status == STATUS_GOOD;
}

// The elements of row y of the result that are not zero.
int non_zero_in_row(const IMAGE_RECORD& image, int y) {
  int n = 0;
  for (int x = 1; x <= image.size.x; ++x) n += image.data[image.index(x, y)] != 0.0f ? 1 : 0;
  return n;
}

class SeriesRows : public ProgramRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(SeriesRows, ALeftOutMemberGivesARowOfZeros) {
  write_members(folder_);
  const std::string script =
      "FILE SERIES\n" + series_statistics(name_of("s", 1), name_of("s", 8), "statistics_s.cvo") +
      series_statistics(name_of("r", 1), name_of("r", 8), "statistics_r.cvo") + "PROJECTIONS\n" + series_of("r", 8) +
      "NO\npj\n2\n20\n90\n180\n90\n2\n100\n0\n100\n180\nYES\n" + output_as("projections.tvo") + "INPUT (1-D)\n" +
      series_of("r", 8) + "90\n" + output_as("rows.tvo") + integration(false, true, "table.tvo") +
      integration(false, false, "direct.tvo") + integration(true, false, "kr19.tvo") + "COMPOSITE\n" +
      series_of("r", 8) + "SUBTRACT\nNO\nROI\nNO\nO.K.\n" + output_as("composite.tvo") + "EXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run(std::string("-gmm -com ") + GetParam(), script);
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "does not correspond to any of the available choices"), 0) << text_of(r);

  // The members each command leaves out: those of another size than the
  // first (INPUT (1-D) takes a smaller one, over its own width), the file
  // that is not an image and the missing one.
  const auto left_out = [](int member, bool smaller_taken) {
    const Member& m = kMembers[member - 1];
    if (m.x == 0) return true;
    return smaller_taken ? m.x > 200 || m.y > 200 : m.x != 200 || m.y != 200;
  };

  for (const char* file : {"projections.tvo", "table.tvo", "direct.tvo", "kr19.tvo"}) {
    SCOPED_TRACE(file);
    IMAGE_RECORD result;
    ASSERT_TRUE(read_native(folder_ / file, result));
    ASSERT_EQ(result.size.y, 8);
    for (int k = 1; k <= 8; ++k) {
      if (left_out(k, false))
        EXPECT_EQ(non_zero_in_row(result, k), 0) << "member " << k;
      else
        EXPECT_GT(non_zero_in_row(result, k), 0) << "member " << k;
    }
  }

  IMAGE_RECORD rows;
  ASSERT_TRUE(read_native(folder_ / "rows.tvo", rows));
  ASSERT_EQ(rows.size.x, 200);
  ASSERT_EQ(rows.size.y, 8);
  for (int k = 1; k <= 8; ++k) {
    const int width = left_out(k, true) ? 0 : kMembers[k - 1].x;
    for (int x = 1; x <= 200; ++x)
      ASSERT_EQ(rows.data[rows.index(x, k)], x <= width ? value_of(k, x, 90) : 0.0f) << "member " << k << ", " << x;
  }

  // The composite of two cells across and four down, each of 100 x 50
  // block means, the first member's at the top left: a cell is left empty
  // for a member that does not cover the region of interest (the first
  // image), cannot be read or is missing; a larger member fills its cell.
  IMAGE_RECORD composite;
  ASSERT_TRUE(read_native(folder_ / "composite.tvo", composite));
  ASSERT_EQ(composite.size.x, 200);
  ASSERT_EQ(composite.size.y, 200);
  for (int k = 1; k <= 8; ++k) {
    const Member& m = kMembers[k - 1];
    const bool placed = m.x >= 200 && m.y >= 200;
    const int x0 = 1 + ((k - 1) % 2) * 100;
    const int y0 = 1 + (3 - (k - 1) / 2) * 50;
    int non_zero = 0;
    for (int y = y0; y < y0 + 50; ++y)
      for (int x = x0; x < x0 + 100; ++x) non_zero += composite.data[composite.index(x, y)] != 0.0f ? 1 : 0;
    EXPECT_EQ(non_zero, placed ? 5000 : 0) << "member " << k;
  }

  // The seven statistics of a member left out are zero, though an earlier
  // series had stored values there.
  const std::vector<std::vector<double>> statistics = vector_rows(read_file(folder_ / "statistics_r.cvo"));
  ASSERT_EQ(statistics.size(), 8u);
  for (int k = 1; k <= 8; ++k) {
    ASSERT_EQ(statistics[k - 1].size(), 8u) << "member " << k;
    if (!left_out(k, false)) {
      EXPECT_GT(statistics[k - 1][4], 0.0) << "member " << k;
      continue;
    }
    for (int v = 1; v <= 7; ++v) EXPECT_EQ(statistics[k - 1][v], 0.0) << "member " << k << ", vector " << v;
  }
}

// STATISTICS and the reciprocal-space mapping read the members into the
// current data: after a series whose last members are left out (of another
// size, not an image, missing), the current data hold the last member read,
// defined.
TEST_P(SeriesRows, TheCurrentDataStayDefinedWhenTheLastMemberIsLeftOut) {
  write_members(folder_);
  const std::string keyboard_output = "KEYBOARD INTERFACE\nOUTPUT DATA\nTALVO STANDARD FORMAT\n";
  std::string script;
  for (const int last : {5, 6, 7})
    script += "FILE SERIES\n" + series_statistics(name_of("r", 1), name_of("r", last), "v.cvo") + "EXIT\n" +
              keyboard_output + "statistics_" + std::to_string(last) + ".tvo\nEXIT\n";
  script += reciprocal_map_set_up() + map_series(name_of("r", 1), name_of("r", 7)) + kLeaveReciprocalMap +
            keyboard_output + "map.tvo\nEXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run(std::string("-gmm -com ") + GetParam(), script);
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "No data exists at the moment"), 0) << text_of(r);
  for (const char* file : {"statistics_5.tvo", "statistics_6.tvo", "statistics_7.tvo", "map.tvo"}) {
    SCOPED_TRACE(file);
    IMAGE_RECORD current;
    ASSERT_TRUE(read_native(folder_ / file, current));
    ASSERT_EQ(current.size.x, 200);
    ASSERT_EQ(current.size.y, 200);
    EXPECT_EQ(current.title, name_of("r", 1));
  }
  IMAGE_RECORD current;
  ASSERT_TRUE(read_native(folder_ / "statistics_7.tvo", current));
  for (int y = 1; y <= 200; y += 33)
    for (int x = 1; x <= 200; x += 37) EXPECT_EQ(current.data[current.index(x, y)], value_of(1, x, y));
}

// Arrays of the first member's size, of the largest member's and larger.
INSTANTIATE_TEST_SUITE_P(WhateverTheArrays, SeriesRows,
                         ::testing::Values("-dim200x200", "-dim260x260", "-dim300x300"));

}  // namespace
}  // namespace talvo::test::series_rows_run_test
