// The orientation matrix from two reflections clicked on images: the
// images come from a file selection, the clicks from a queue, the forms
// are typed.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "series/fileseries/series_fixture.h"
#include "series/rmap/pixel_coordinates.h"
#include "series/rmap/ub_input.h"

namespace talvo::test::ub_image_method_test {
namespace {

// The series answers with clicks taken from a queue; an empty queue gives
// no click.
class ClickAnswers : public SeriesAnswers {
 public:
  void GS_INPS_FCOORDINATES(const IMAGE_RECORD&, std::string_view prompt, const std::vector<std::string>&, int,
                            int& num_points, std::vector<float>& x, std::vector<float>& y, int32_t&) override {
    questions.push_back(std::string(prompt));
    num_points = 0;
    if (clicks.empty()) return;
    x.assign(1, clicks.front().first);
    y.assign(1, clicks.front().second);
    num_points = 1;
    clicks.pop_front();
  }
  std::deque<std::pair<float, float>> clicks;
};

class UbImageMethod : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    for (const char* name : {"first.tif", "second.tif"})
      write_tiff16(folder.path(name), synthetic_image(64, 64, 1, [](int32_t, int32_t, int32_t) { return 10.0f; }));
    answers.choices = {"UNIT CELL; CLICK ON IMAGES WITH TWO REFECTIONS"};
    answers.files = {folder.path("first.tif"), folder.path("second.tif")};
    IO_IMAGE_ALLOCATE(64, 64, false, data, status);
  }
  void geometry() {
    e.wavelength = 1.0e-10f;
    e.sample_distance = 0.01f;
    e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
    e.x_beam = e.y_beam = 32.0f;
  }
  std::string run(const std::string& typed) {
    set_input(typed);
    ConsoleCapture out;
    TVO_RMAP_INUBMATRIX(INPUT_OPTIONS_BLOCK{}, data, e, code, status);
    return out.text();
  }
  ScratchFolder folder{"ub_image_method"};
  ClickAnswers answers;
  IMAGE_RECORD data;
  EXPERIMENT_RECORD e;
  int32_t code = -7;
};

// A cubic cell of 5 Angstroms; (1 0 0) on the first image, (0 1 0) on the
// second, every angle 0.
const std::string kForms =
    "a\n5\nb\n5\nc\n5\nalpha\n90\nbeta\n90\ngamma\n90\nO.K.\n"
    "h\n1\nO.K.\n"
    "k\n1\nO.K.\n";

TEST_F(UbImageMethod, PrimaryClickIsReproducedAndTheFilesAreKept) {
  geometry();
  answers.clicks = {{42.0f, 32.0f}, {32.0f, 42.0f}};
  const std::string out = run(kForms);
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(code, 0) << out;
  EXPECT_TRUE(e.ub_defined);
  ASSERT_GE(answers.questions.size(), 2u);
  EXPECT_EQ(answers.questions[0], "CLICK ON PRIMARY REFLECTION");
  EXPECT_EQ(answers.questions[1], "CLICK ON SECONDARY REFLECTION");

  // UB (1 0 0) points along the scattering vector of the first click, and
  // the matrix is 0.2 times a rotation.
  float d1[3];
  TVO_RMAP_CAL_CARTESIAN(0, 42.0f, 32.0f, e, d1, status);
  const float n1 = std::sqrt(d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2]);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(e.ub_matrix[i] / 0.2f, d1[i] / n1, 1e-5f) << i;
  for (int j = 0; j < 3; ++j) {
    float length = 0.0f;
    for (int i = 0; i < 3; ++i) length += e.ub_matrix[i + 3 * j] * e.ub_matrix[i + 3 * j];
    EXPECT_NEAR(std::sqrt(length), 0.2f, 1e-6f) << j;
  }
  int length = 0, rc = 0;
  std::string stored;
  IO_INQ_KEYVALUE("SECONDARY_REFLECTION_FILE", length, stored, rc, status);
  EXPECT_EQ(stored, folder.path("second.tif"));
}

TEST_F(UbImageMethod, NoClickComputesNothing) {
  geometry();
  e.ub_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  answers.clicks = {{42.0f, 32.0f}};
  run(kForms);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(code, 1);
  const std::array<float, 9> unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(e.ub_matrix, unit);
  EXPECT_FALSE(e.ub_defined);
}

}  // namespace
}  // namespace talvo::test::ub_image_method_test
