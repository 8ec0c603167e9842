// A run for the file input and output tests (every subsystem is back at
// program start before each test, by the test environment): standard input
// taken from a text, a folder of the test's own, and helpers to make data
// records and small files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/console/stdin_reader.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/tiff_output.h"
#include "fileio/fileio_state.h"
#include "fileio/native/native_format.h"
#include "support/capture.h"
#include "support/file_text.h"

namespace talvo::test {

// The current folder changed for as long as the object lives: graphical
// writers propose a file in the current folder.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

class FileioRun : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    stdin_substitute(&input_);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test's files go to a folder of its own, outside the source tree
    // whatever the folder the tests are run from.
    dir_ = std::filesystem::temp_directory_path() / ("talvo_fileio_" + std::to_string(::getpid())) /
           (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    stdin_substitute(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir_.parent_path(), ignored);
    FreshRun::TearDown();
  }

  // The answers that standard input will give.
  void input(const std::string& text) {
    input_.clear();
    input_.str(text);
    stdin_substitute(&input_);
  }

  // A path inside this test's own folder.
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  static void write_file(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<unsigned char> read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }
  // The same as text.
  static std::string text_of(const std::string& name) { return ::talvo::test::read_file(name); }
  static void write_text(const std::string& name, const std::string& text) { ::talvo::test::write_file(name, text); }

  // A record of x by y elements, defined over all of it, with distinct data
  // values, axes at pixel centres and the whole region of interest.
  static IMAGE_RECORD make_record(int32_t x, int32_t y, bool variances) {
    IMAGE_RECORD r;
    int32_t s = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(x, y, variances, r, s);
    EXPECT_EQ(s, STATUS_GOOD);
    r.defined = true;
    r.size = r.dim;
    r.roi = {1, 1, x, y};
    for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = static_cast<float>(i) * 0.25f - 3.0f;
    for (int32_t i = 0; i < x; ++i) r.XAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
    for (int32_t j = 0; j < y; ++j) r.YAXIS[static_cast<std::size_t>(j)] = static_cast<float>(j) + 0.5f;
    return r;
  }

  // The record written in the test's folder as image.tvo (the native
  // format), image.tif (2-byte integer TIFF) and image.cbf.
  void write_image_in_three_formats(const IMAGE_RECORD& source, int32_t& status) {
    const EXPERIMENT_RECORD ex;
    int32_t rc = -9;
    ConsoleCapture quiet;
    input(path("image.tvo") + "\n");
    FIO_OUT_TALVO(false, "", source, ex, rc, status);
    int32_t type = 8;
    input(path("image.tif") + "\n2 BYTE\n\n\n");
    FIO_OUT_TIFF(false, "", source, ex, type, status);
    input(path("image.cbf") + "\n");
    FIO_OUT_CBF(false, 1, source, ex, rc, status);
  }

  // A read that failed left the record's data, size, title and state as
  // they were.
  static void expect_record_kept(const IMAGE_RECORD& data, const IMAGE_RECORD& before) {
    EXPECT_EQ(data.data, before.data);
    EXPECT_EQ(data.variances, before.variances);
    EXPECT_EQ(data.size.x, before.size.x);
    EXPECT_EQ(data.size.y, before.size.y);
    EXPECT_EQ(data.title, before.title);
    EXPECT_EQ(data.defined, before.defined);
  }

  // What a read that must fail is handed: a defined record with a title and
  // an experiment with a wavelength, and the record as it was.
  struct RefusedReadTarget {
    IMAGE_RECORD data = make_record(4, 3, true);
    IMAGE_RECORD before;
    EXPERIMENT_RECORD experiment;
    RefusedReadTarget() {
      data.title = "previous";
      before = data;
      experiment.wavelength = 1.5e-10f;
    }
  };
  // The read left the record and the experiment as they were.
  static void expect_target_kept(const RefusedReadTarget& target) {
    expect_record_kept(target.data, target.before);
    EXPECT_EQ(target.experiment.wavelength, 1.5e-10f);
  }

  std::filesystem::path dir_;
  std::istringstream input_;
};

}  // namespace talvo::test
