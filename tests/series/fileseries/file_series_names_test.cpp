// The members of a series and their names, the title of a result, and the
// check that no output replaces an input image.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/files/file_series.h"
#include "dialogue/status.h"
#include "series/fileseries/file_identity.h"
#include "series/fileseries/file_series.h"
#include "series/fileseries/series_definition.h"
#include "series/fileseries/series_run.h"
#include "support/capture.h"
#include "support/scratch_folder.h"
#include "series_fixture.h"

namespace talvo::test::file_series_names_test {
namespace {

TVO_FILE_SERIES deduced(const std::string& first, const std::string& last, int32_t step_override = 0) {
  TVO_FILE_SERIES s;
  s.first_file = first;
  s.last_file = last;
  int rc = -9;
  int32_t status = STATUS_GOOD;
  IO_FILESEQUENCE(first, last, rc, s.start, s.end, s.step, s.prefix, s.variable, s.num_chars, s.postfix,
                  s.extension, status);
  EXPECT_EQ(rc, 0) << first << " " << last;
  if (step_override != 0) s.step = step_override;
  return s;
}

std::vector<std::string> names_of(const TVO_FILE_SERIES& s) {
  std::vector<std::string> names;
  int32_t status = STATUS_GOOD;
  for (int32_t k = 0; k < series_member_count(s); ++k) names.push_back(series_member_name(s, k, status));
  return names;
}

TEST(FileSeriesMembers, CountsAndNamesFollowTheNumbering) {
  struct Case {
    std::string first, last;
    int32_t step;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"scan_001.dat", "scan_003.dat", 1, {"scan_001.dat", "scan_002.dat", "scan_003.dat"}},
      {"run9.img", "run12.img", 1, {"run9.img", "run10.img", "run11.img", "run12.img"}},
      {"a_0007_x.tif", "a_0009_x.tif", 1, {"a_0007_x.tif", "a_0008_x.tif", "a_0009_x.tif"}},
      {"d/f_01.tif", "d/f_10.tif", 3, {"d/f_01.tif", "d/f_04.tif", "d/f_07.tif", "d/f_10.tif"}},
      {"d/f_01.tif", "d/f_10.tif", 4, {"d/f_01.tif", "d/f_05.tif", "d/f_09.tif"}},
      // A descending series walks down.
      {"img_005.tif", "img_003.tif", -1, {"img_005.tif", "img_004.tif", "img_003.tif"}},
      // The same file as first and last: one member, its name rebuilt.
      {"one.tif", "one.tif", 1, {"one.tif"}},
  };
  for (const Case& c : cases) {
    const TVO_FILE_SERIES s = deduced(c.first, c.last, c.step);
    EXPECT_EQ(names_of(s), c.names) << c.first << " .. " << c.last << " step " << c.step;
  }
  const TVO_FILE_SERIES big = deduced("scan_001.dat", "scan_120.dat", 10);
  EXPECT_EQ(series_member_count(big), 12);
  EXPECT_EQ(names_of(big).back(), "scan_111.dat");
  EXPECT_EQ(series_name_tail(deduced("a_0007_x.tif", "a_0009_x.tif")), "_x.tif");

  // An ascending step over a descending range visits nothing.
  TVO_FILE_SERIES none = deduced("img_005.tif", "img_003.tif", 1);
  EXPECT_EQ(series_member_count(none), 0);
  none.step = 0;
  EXPECT_EQ(series_member_count(none), 0);
}

TEST(FileSeriesMembers, DescendingSeriesIsAskedItsStepSize) {
  // The step question of a descending series still has answers.
  EXPECT_EQ(series_step_limit(deduced("img_010.tif", "img_003.tif")), 8);
  EXPECT_EQ(series_step_limit(deduced("img_003.tif", "img_010.tif")), 8);
}

TEST(FileSeriesMembers, TitleJoinsTheNamesWithoutDirectories) {
  int32_t status = STATUS_GOOD;
  EXPECT_EQ(series_title("/data/run_001.tif   ", "/data/run_100.tif", status), "run_001.tif to run_100.tif");
}

TEST_F(SeriesTest, OutputsThatWouldReplaceAnInputAreRefusedBeforeWriting) {
  const std::vector<std::string> names =
      write_series("img", "tif", 3, 4, 4, [](int32_t k, int32_t, int32_t) { return static_cast<float>(k); });
  const TVO_FILE_SERIES s = deduced(names.front(), names.back());
  struct Case {
    std::string extension;
    bool clear;
  };
  for (const Case& c : {Case{"int", true}, Case{"cvo", true}, Case{"tif", false}, Case{"tif  ", false}}) {
    answers.warnings.clear();
    ConsoleCapture out;
    EXPECT_EQ(series_outputs_clear(s, c.extension, status), c.clear) << c.extension;
    EXPECT_EQ(answers.warnings.empty(), c.clear) << c.extension;
  }
  // The same file reached through another path or a link is the same file.
  EXPECT_TRUE(same_file(folder.path("./img_001.tif"), names.front()));
  EXPECT_TRUE(same_file(folder.path("sub/../img_002.tif"), names[1]));
  EXPECT_FALSE(same_file(folder.path("img_001.int"), names.front()));
  EXPECT_FALSE(same_file(names[1], names.front()));
  std::filesystem::create_directory_symlink(folder.root(), folder.path("linked"));
  EXPECT_TRUE(same_file(folder.path("linked/img_003.tif"), names[2]));
  EXPECT_TRUE(same_file(folder.path("linked/img_004.tif"), folder.path("img_004.tif")));
  EXPECT_FALSE(same_file(folder.path("linked/img_004.tif"), folder.path("img_005.tif")));
  // Nothing was written.
  for (const std::string& n : names) EXPECT_EQ(std::filesystem::file_size(n), std::filesystem::file_size(names[0]));
  EXPECT_FALSE(std::filesystem::exists(folder.path("img_001.int")));
}

// An output name that already leads to an input image, through a symbolic
// or a hard link or a linked directory, is refused like the image's own
// name; the message names the first such output. Links that lead elsewhere
// and a series of other images are clear.
TEST_F(SeriesTest, OutputsLinkedToAnInputAreRefused) {
  namespace fs = std::filesystem;
  const auto value = [](int32_t k, int32_t, int32_t) { return static_cast<float>(k); };
  const std::vector<std::string> names = write_series("img", "tif", 3, 4, 4, value);
  const std::vector<std::string> others = write_series("other", "tif", 1, 4, 4, value);
  const TVO_FILE_SERIES s = deduced(names.front(), names.back());
  struct Case {
    std::string label;
    std::function<void()> make;
    std::string refused;  // the output the message names; empty when clear
  };
  const std::vector<Case> cases = {
      {"symbolic link to an image", [&] { fs::create_symlink(names[2], folder.path("img_002.int")); },
       folder.path("img_002.int")},
      {"hard link to an image", [&] { fs::create_hard_link(names[0], folder.path("img_003.int")); },
       folder.path("img_003.int")},
      {"link to a file outside the series", [&] { fs::create_symlink(others[0], folder.path("img_001.int")); }, ""},
      {"link to no file", [&] { fs::create_symlink(folder.path("nothing.tif"), folder.path("img_001.int")); }, ""},
  };
  for (const Case& c : cases) {
    for (const char* output : {"img_001.int", "img_002.int", "img_003.int"}) fs::remove(folder.path(output));
    c.make();
    answers.warnings.clear();
    std::vector<std::string> lines;
    {
      ConsoleCapture out;
      EXPECT_EQ(series_outputs_clear(s, "int", status), c.refused.empty()) << c.label;
      lines = out.lines();
    }
    EXPECT_EQ(answers.warnings.empty(), c.refused.empty()) << c.label;
    if (!c.refused.empty()) {
      ASSERT_EQ(lines.size(), 1u) << c.label;
      EXPECT_EQ(lines[0], "WARNING: The output file " + c.refused + " would replace an input image of the series");
    }
  }

  // The series read through a linked directory: its outputs in the real
  // directory are its images.
  fs::create_directory_symlink(folder.root(), folder.path("linked"));
  const TVO_FILE_SERIES through_link = deduced(folder.path("linked/img_001.tif"), folder.path("linked/img_003.tif"));
  for (const char* output : {"img_001.int", "img_002.int", "img_003.int"}) fs::remove(folder.path(output));
  fs::create_symlink(names[1], folder.path("img_001.int"));
  ConsoleCapture out;
  EXPECT_FALSE(series_outputs_clear(through_link, "int", status));
  EXPECT_FALSE(series_outputs_clear(through_link, "tif", status));
  for (const std::string& n : names) EXPECT_EQ(fs::file_size(n), fs::file_size(others[0])) << n;
}

}  // namespace
}  // namespace talvo::test::file_series_names_test
