// End-to-end runs of file series that write a file for each member over the
// files of an earlier run ("-gmm -com"): INTEGRATE with its scans saved, and
// PROJECTIONS, over 20 frames, more than are put in place together. The
// files written over other files are byte for byte those that the same
// series writes into a folder without them, and nothing else is left in
// the folder.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "series_script.h"
#include "support/capture.h"
#include "support/file_text.h"
#include "top_menu_script.h"

namespace talvo::test::series_rewrite_run_test {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 20;

std::string frame_name(int k) { return "rw_0" + std::to_string(k / 10) + std::to_string(k % 10) + ".tvo"; }

// The frames, of 200 x 200, frame k holding scale x k.
std::string make_frames(int scale) {
  std::string script;
  for (int k = 1; k <= kFrames; ++k)
    script += "CREATE DATA\n200\n200\nCADD\n" + std::to_string(scale * k) + "\nOUTPUT DATA\nTALVO STANDARD FORMAT\n" +
              frame_name(k) + "\n";
  return script + "EXIT\nyes\n";
}

// Both series, each member's scan (.sp) and projection (.pr) written.
std::string both_series() {
  return integrate_series(frame_name(1), frame_name(kFrames), "", false, "sp") + "FILE SERIES\nPROJECTIONS\n" +
         frame_name(1) + "\nYES\nEXIT\n" + frame_name(kFrames) + "\n1\nNO\npr\n2\n20\n90\n180\n90\n2\n100\n0\n100\n180\n" +
         "YES\nEXIT\nEXIT TALVO\nYES\n";
}

class SeriesRewrite : public ProgramRun {
 protected:
  // The members' files (.sp and .pr), in order, with their texts.
  std::vector<std::pair<std::string, std::string>> written() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".sp" || ext == ".pr") files.emplace_back(entry.path().filename().string(), read_file(entry.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  // Every entry of the folder but the members' files, the frames and the
  // runs' own (input, output, errors, home).
  std::vector<std::string> others() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      const std::string ext = entry.path().extension().string();
      if (ext == ".sp" || ext == ".pr" || ext == ".tvo" || ext == ".txt" || name == "home") continue;
      left.push_back(name);
    }
    return left;
  }
};

TEST_F(SeriesRewrite, FilesWrittenOverAnEarlierRunsAreThoseWrittenAfresh) {
  ASSERT_EQ(run("-nogr -dim200x200", make_frames(3)).exit_code, 0);
  const Outcome fresh = run("-gmm -com -dim200x200", both_series());
  ASSERT_EQ(fresh.exit_code, 0) << text_of(fresh);
  const auto written_fresh = written();
  ASSERT_EQ(written_fresh.size(), 2u * kFrames) << text_of(fresh);

  // Other texts in their places, longer and shorter, then the same series
  // over them.
  for (std::size_t i = 0; i < written_fresh.size(); ++i)
    write_file((folder_ / written_fresh[i].first).string(), std::string(i % 2 == 0 ? 5 : 50000, 'x'));
  const Outcome over = run("-gmm -com -dim200x200", both_series());
  ASSERT_EQ(over.exit_code, 0) << text_of(over);
  EXPECT_EQ(count_containing(over.lines, "cannot be written"), 0) << text_of(over);
  EXPECT_EQ(written(), written_fresh);
  EXPECT_EQ(others(), std::vector<std::string>{});
}

}  // namespace
}  // namespace talvo::test::series_rewrite_run_test
