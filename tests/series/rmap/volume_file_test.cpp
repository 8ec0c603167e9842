#include "series/rmap/volume_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/failure_reasons.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace talvo::test::volume_file_test {
namespace {

namespace fs = std::filesystem;

class VolumeFile : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    folder_ = short_scratch_root() / "volume_file" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // A map of x by y by z with the given normalisation everywhere and map
  // values 2 * normalisation * (voxel number + 1).
  void make(int32_t x, int32_t y, int32_t z, float weight) {
    x_ = x, y_ = y;
    map.assign(static_cast<std::size_t>(x) * y * z, 0.0f);
    norm.assign(map.size(), weight);
    for (std::size_t n = 0; n < map.size(); ++n) map[n] = 2.0f * weight * static_cast<float>(n + 1);
  }
  float& m(int32_t i, int32_t j, int32_t k) { return map[idx(i, j, k)]; }
  float& w(int32_t i, int32_t j, int32_t k) { return norm[idx(i, j, k)]; }
  std::size_t idx(int32_t i, int32_t j, int32_t k) const {
    return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(x_) * (j - 1) +
           static_cast<std::size_t>(x_) * y_ * (k - 1);
  }
  std::vector<float> write(int32_t n1, int32_t n2, int32_t s) {
    const std::string path = (folder_ / "out.vol").string();
    write_rmap_volume(path, x_, y_, n1, n2, s, map.data(), norm.data(), status);
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
  }
  fs::path folder_;
  int32_t x_ = 0, y_ = 0;
  std::vector<float> map, norm;
};

TEST_F(VolumeFile, LayoutSizesAndInfoFile) {
  make(100, 80, 50, 0.5f);
  const std::vector<float> v = write(100, 80, 50);
  ASSERT_EQ(v.size(), 100u * 80u * 50u);
  EXPECT_EQ(fs::file_size(folder_ / "out.vol"), 1600000u);
  // Voxel (3, 2, 4) is element 2 + 100 + 8000 * 3 of its file.
  EXPECT_FLOAT_EQ(v[2 + 100 + 8000 * 3], 1.0e-5f * m(3, 2, 4) / 0.5f);
  EXPECT_EQ(read_file((folder_ / "out.vol.info").string()),
            "! TALVO VOLUME INFO FILE\nNUM_X =      100\nNUM_Y =       80\nNUM_Z =       50\n");
}

TEST_F(VolumeFile, HolesTakeTheirDiagonalNeighbours) {
  make(4, 3, 2, 1.0f);
  // A corner hole takes (2, 2) alone; an inner hole the mean of its four
  // diagonals although its direct neighbours have data too.
  w(1, 1, 1) = 0.0f;
  w(3, 2, 1) = 0.0f;
  // A hole whose diagonals are all empty is 0.
  w(1, 1, 2) = 0.0f;
  w(2, 2, 2) = 0.0f;
  const std::vector<float> v = write(4, 3, 2);
  ASSERT_EQ(v.size(), 24u);
  EXPECT_FLOAT_EQ(v[0], 1.0e-5f * m(2, 2, 1));
  const float diagonal = m(2, 1, 1) + m(2, 3, 1) + m(4, 1, 1) + m(4, 3, 1);
  EXPECT_FLOAT_EQ(v[2 + 4], diagonal * 1.0e-5f / 4.0f);
  EXPECT_EQ(v[12], 0.0f);
}

TEST_F(VolumeFile, OneColumnHasNoDiagonalsAndLargerArraysWriteOnlyTheUsedPart) {
  make(5, 4, 3, 1.0f);
  w(1, 2, 1) = 0.0f;
  const std::vector<float> v = write(1, 3, 2);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[1], 0.0f);
  EXPECT_FLOAT_EQ(v[3], 1.0e-5f * m(1, 1, 2));
}

TEST_F(VolumeFile, ASmallerVolumeReplacesALargerFileWhole) {
  make(6, 6, 4, 1.0f);
  write(6, 6, 4);
  const std::vector<float> v = write(2, 2, 1);
  EXPECT_EQ(v.size(), 4u);
}

TEST_F(VolumeFile, UnusableVolumeAndUnwritableFile) {
  make(3, 3, 1, 1.0f);
  {
    ConsoleCapture out;
    write_rmap_volume((folder_ / "none.vol").string(), 3, 3, 0, 3, 1, map.data(), norm.data(), status);
    EXPECT_NE(out.text().find("WARNING: No usable volume defined"), std::string::npos);
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(fs::exists(folder_ / "none.vol"));
  // A folder that does not exist: the file and the reason, an error
  // status, and the program goes on.
  ConsoleCapture out;
  const std::string path = (folder_ / "missing" / "x.vol").string();
  write_rmap_volume(path, 3, 3, 3, 3, 1, map.data(), norm.data(), status);
  const std::vector<std::string> lines = out.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "WARNING: The volume file \"" + path + "\" cannot be written: the folder \"" +
                          (folder_ / "missing").string() + "\" does not exist");
  EXPECT_EQ(status, TVO_BASE + 1000);
}

// The volume and its info file take their places together: a disk that
// fills between the two (past a file size limit, after the 4 bytes of the
// volume and before the sizes) and an info file that cannot take its
// place (an immutable one) leave both old files byte for byte, with the
// file and the reason named.
TEST_F(VolumeFile, AFailureBetweenTheVolumeAndItsInfoFileLeavesBothOld) {
  const std::string old_volume = "the old volume\n";
  const std::string old_info = "the sizes of the old volume\n";
  const std::string path = (folder_ / "out.vol").string();
  const std::string info = path + ".info";
  make(1, 1, 1, 1.0f);
  for (const bool immutable : {false, true}) {
    SCOPED_TRACE(immutable ? "an immutable info file" : "a disk that fills between the files");
    write_file(path, old_volume);
    write_file(info, old_info);
    if (immutable && std::system(("chattr +i '" + info + "' 2>/dev/null").c_str()) != 0) {
      std::cout << "[  SKIPPED ] no file can be made immutable here\n";
      continue;
    }
    ConsoleCapture out;
    {
      std::unique_ptr<FileSizeLimit> full_disk;
      if (!immutable) full_disk = std::make_unique<FileSizeLimit>(40);
      write_rmap_volume(path, 1, 1, 1, 1, 1, map.data(), norm.data(), status);
    }
    if (immutable) std::system(("chattr -i '" + info + "'").c_str());
    EXPECT_EQ(out.lines(), std::vector<std::string>{"WARNING: The volume information file \"" + info +
                                                   "\" cannot be written: " +
                                                   (immutable ? kNotReplaceable : kNotWrittenWhole)});
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(read_file(path), old_volume);
    EXPECT_EQ(read_file(info), old_info);
    EXPECT_EQ(folder_entries(folder_), (std::vector<std::string>{"out.vol", "out.vol.info"}));
  }
}

}  // namespace
}  // namespace talvo::test::volume_file_test
