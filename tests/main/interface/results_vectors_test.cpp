// The results vectors: the conversions between a vector and a data record,
// the choice of the current vector, the transfer into the data, and the
// menu's sizes and its input of a vector from a file, with the refusals of
// vectors that hold no proper range.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

#include "dialogue/status.h"
#include "fileio/native/native_format.h"
#include "graphics/system/session/macro_graphics.h"
#include "interface_fixture.h"
#include "main/interface/gui_settings_state.h"
#include "main/interface/results_vectors_menu.h"
#include "records/vector_conversions.h"

namespace talvo::test::results_vectors_test {
namespace {

class ResultsVectors : public InterfaceRun {
 protected:
  void SetUp() override {
    InterfaceRun::SetUp();
    install_graphics_services();
    v.max_values = 300;
    v.num_vectors = 4;
    v.values.assign(300 * 4, 0.0f);
    v.first_index.assign(4, 301);
    v.last_index.assign(4, 0);
    v.titles.assign(4, "");
    for (int32_t i = 1; i <= 300; ++i) x.push_back(static_cast<float>(i));
  }
  // Vector n holds the values 1000 n + i at positions first to last.
  void fill(int32_t n, int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) v.values[v.index(i, n)] = static_cast<float>(1000 * n + i);
    v.first_index[static_cast<std::size_t>(n - 1)] = first;
    v.last_index[static_cast<std::size_t>(n - 1)] = last;
    v.titles[static_cast<std::size_t>(n - 1)] = "vector " + std::to_string(n);
    v.num_in_use = std::max(v.num_in_use, n);
  }
  std::string console_of(const std::function<void()>& call, const std::string& answers = "") {
    input(answers);
    ConsoleCapture out;
    call();
    return out.text();
  }

  RESULTS_VECTORS_RECORD v;
  std::vector<float> x;
};

TEST_F(ResultsVectors, AVectorBecomesAOneRowRecord) {
  fill(2, 1, 5);
  x[3] = 40.0f;
  IMAGE_RECORD r;
  IO_IMAGE_VECTOR(2, v, 300, x, "X", "Y", "Z", r, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(r.defined);
  EXPECT_EQ(r.size.x, 5);
  EXPECT_EQ(r.size.y, 1);
  EXPECT_EQ(r.data[r.index(5, 1)], 2005.0f);
  EXPECT_EQ(r.XAXIS[3], 40.0f);
  EXPECT_EQ(r.title, "vector 2");
  EXPECT_EQ(r.z_axis_label, "Z");

  // An empty vector, a vector number beyond the record, and a last index
  // beyond the values are refused.
  struct Case {
    int32_t vector, last;
  };
  for (const Case c : {Case{1, 0}, Case{5, 3}, Case{3, 301}}) {
    if (c.vector <= 4) v.last_index[static_cast<std::size_t>(c.vector - 1)] = c.last;
    status = STATUS_GOOD;
    ConsoleCapture quiet;
    IO_IMAGE_VECTOR(c.vector, v, 300, x, "X", "Y", "Z", r, status);
    EXPECT_EQ(status, IO_BASE + 17) << c.vector;
    EXPECT_FALSE(r.defined);
  }
}

TEST_F(ResultsVectors, ARegionOfARecordBecomesAVectorFromPositionOne) {
  arrays(8, 3, false);
  define(current(), 0.0f);
  for (int32_t i = 1; i <= 8; ++i) {
    current().data[current().index(i, 1)] = static_cast<float>(i);
    current().XAXIS[static_cast<std::size_t>(i - 1)] = 0.1f * static_cast<float>(i);
  }
  current().roi = {3, 1, 5, 1};
  current().title = "row";
  std::string lx, ly, lz;
  IO_IMAGE2VECTOR(current(), 2, 300, x, v, lx, ly, lz, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(v.first_index[1], 1);
  EXPECT_EQ(v.last_index[1], 3);
  EXPECT_EQ(v.values[v.index(1, 2)], 3.0f);
  EXPECT_EQ(v.values[v.index(3, 2)], 5.0f);
  EXPECT_FLOAT_EQ(x[0], 0.3f);  // the X values at the same positions as the values
  EXPECT_FLOAT_EQ(x[2], 0.5f);
  EXPECT_EQ(v.titles[1], "row");
  EXPECT_EQ(lz, current().z_axis_label);

  // Two rows fill the next vector too, but the X values are refused and the
  // indices stay.
  current().roi = {1, 1, 4, 2};
  console_of([&] { IO_IMAGE2VECTOR(current(), 3, 300, x, v, lx, ly, lz, status); });
  EXPECT_NE(status, STATUS_GOOD);
  EXPECT_EQ(v.last_index[2], 0);
}

TEST_F(ResultsVectors, TheNextVectorIsProposedAndABadOneWarned) {
  fill(1, 1, 10);
  fill(2, 1, 10);
  fill(3, 1, 10);
  int32_t current_vector = 3;
  console_of([&] { TVO_INP_NUMVECTOR(v, current_vector, status); }, "\n");
  EXPECT_EQ(current_vector, 1);

  v.first_index[1] = 301;
  v.last_index[1] = 0;
  const std::string text = console_of([&] { TVO_INP_NUMVECTOR(v, current_vector, status); }, "\n");
  EXPECT_EQ(current_vector, 2);
  EXPECT_NE(text.find("The vector is improperly defined"), std::string::npos) << text;
}

TEST_F(ResultsVectors, ATransferCopiesAsManyValuesAsTheDataHold) {
  arrays(100, 4, false);
  fill(1, 1, 200);
  const std::string text = console_of([&] { TVO_VECTOR2DATA(v, x, 1, current(), status); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(current().defined);
  EXPECT_EQ(current().size.x, 100);
  EXPECT_EQ(current().size.y, 1);
  EXPECT_EQ(current().roi.x_end, 100);
  EXPECT_EQ(current().data[current().index(100, 1)], 1100.0f);
  EXPECT_EQ(current().XAXIS[99], 100.0f);
  EXPECT_EQ(current().title, "vector 1");
  EXPECT_EQ(current().x_axis_label, "Sample");
  EXPECT_NE(text.find("NOTE: Results vector transferred to main data"), std::string::npos);

  // A vector from position 51 starts the data at its first value.
  fill(2, 51, 60);
  console_of([&] { TVO_VECTOR2DATA(v, x, 2, current(), status); });
  EXPECT_EQ(current().size.x, 10);
  EXPECT_EQ(current().data[current().index(1, 1)], 2051.0f);
  EXPECT_EQ(current().XAXIS[0], 51.0f);
}

TEST_F(ResultsVectors, AVectorWithoutValuesIsNotTransferred) {
  arrays(100, 4, false);
  define(current(), 7.0f);
  fill(2, 1, 5);  // vector 1 is in the range of use but empty
  const std::string text = console_of([&] { TVO_VECTOR2DATA(v, x, 1, current(), status); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("The vector is improperly defined"), std::string::npos);
  EXPECT_EQ(current().size.x, 100);
  EXPECT_EQ(current().data[0], 7.0f);

  console_of([&] { TVO_VECTOR2DATA(v, x, 3, current(), status); });
  EXPECT_EQ(status, TVO_BASE + 17);  // beyond the vectors in use
}

TEST_F(ResultsVectors, TheMenuNeedsVectorsInUse) {
  arrays(10, 10, false);
  EXPERIMENT_RECORD e;
  const std::string text =
      console_of([&] { TVO_GUI_VECTORS(main_state().input_options, e, v, current(), status); }, "EXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("No vectors have been defined"), std::string::npos);
  EXPECT_EQ(text.find("NUMBER OF CURRENT VECTOR"), std::string::npos);
}

TEST_F(ResultsVectors, SetSizesEmptiesEveryVector) {
  arrays(10, 10, false);
  fill(1, 1, 10);
  EXPERIMENT_RECORD e;
  console_of([&] { TVO_GUI_VECTORS(main_state().input_options, e, v, current(), status); },
             "\nSET SIZES\n10\n500\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(v.num_vectors, 10);
  EXPECT_EQ(v.max_values, 500);
  EXPECT_EQ(v.num_in_use, 0);
  EXPECT_EQ(v.first_index, std::vector<int32_t>(10, 501));
  EXPECT_EQ(v.last_index, std::vector<int32_t>(10, 0));
  EXPECT_EQ(v.values.size(), 5000u);

  // An escape at the questions leaves the record as it was.
  fill(1, 1, 10);
  console_of([&] { TVO_GUI_VECTORS(main_state().input_options, e, v, current(), status); },
             "\nSET SIZES\n^\nEXIT\n");
  EXPECT_EQ(v.num_vectors, 10);
  EXPECT_EQ(v.last_index[0], 10);
}

TEST_F(ResultsVectors, TransferFromTheMenuUsesTheChosenVector) {
  arrays(50, 2, false);
  fill(1, 1, 20);
  fill(2, 1, 30);
  EXPERIMENT_RECORD e;
  gui_settings_state().current_vector = 0;
  console_of([&] { TVO_GUI_VECTORS(main_state().input_options, e, v, current(), status); }, "2\nTRANSFER\nEXIT\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(current().size.x, 30);
  EXPECT_EQ(current().data[current().index(30, 1)], 2030.0f);
}

TEST_F(ResultsVectors, AnInputVectorKeepsTheFilesXValues) {
  // A native file of one row of 5 values whose X axis is 0.1, 0.2, ...
  arrays(50, 2, false);
  IMAGE_RECORD row;
  IO_IMAGE_ALLOCATE(5, 1, false, row, status);
  row.defined = true;
  row.size = row.dim;
  row.roi = {1, 1, 5, 1};
  for (int32_t i = 1; i <= 5; ++i) {
    row.data[static_cast<std::size_t>(i - 1)] = static_cast<float>(10 * i);
    row.XAXIS[static_cast<std::size_t>(i - 1)] = 0.1f * static_cast<float>(i);
  }
  row.title = "scan";
  const std::string file = (std::filesystem::temp_directory_path() / ("talvo_vector_" + std::to_string(::getpid()) + ".tvo")).string();
  EXPERIMENT_RECORD e;
  int32_t rc = -9;
  console_of([&] { FIO_OUT_TALVO(false, "", row, e, rc, status); }, file + "\n");
  ASSERT_EQ(rc, 0);

  fill(1, 1, 20);
  fill(2, 1, 20);
  console_of([&] { TVO_GUI_VECTORS(main_state().input_options, e, v, current(), status); },
             "2\nINPUT\n" + file + "\nTRANSFER\nEXIT\n");
  std::filesystem::remove(file);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(v.first_index[1], 1);
  EXPECT_EQ(v.last_index[1], 5);
  EXPECT_EQ(v.titles[1], "scan");
  EXPECT_EQ(gui_settings_state().vectors_file, file);
  // The transfer shows the X values the input put at the vector's positions.
  EXPECT_EQ(current().size.x, 5);
  EXPECT_EQ(current().data[current().index(4, 1)], 40.0f);
  EXPECT_FLOAT_EQ(current().XAXIS[2], 0.3f);
}

}  // namespace
}  // namespace talvo::test::results_vectors_test
