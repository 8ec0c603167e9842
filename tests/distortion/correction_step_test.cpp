#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "distortion/correction_step.h"
#include "distortion/distortion_state.h"
#include "distortion/spline_file.h"
#include "graphics/system/session/macro_graphics.h"
#include "records/main_state.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"
#include "distortion_fixtures.h"

namespace talvo::test::correction_step_test {
namespace {

// The boxes the step shows, in order.
class BoxRecorder : public MacroGraphics {
 public:
  BoxRecorder() { set_macro_graphics(this); }
  ~BoxRecorder() override { set_macro_graphics(nullptr); }
  void GS_FPROMPT(const std::vector<std::string>& lines, int32_t&) override { prompts.push_back(lines); }
  void GS_FWARNING(const std::vector<std::string>& lines, int32_t&) override { warnings.push_back(lines); }
  void GS_UPDATE(int32_t&) override {}
  void GS_BACKGROUND(int32_t&) override {}
  std::vector<std::vector<std::string>> prompts;
  std::vector<std::vector<std::string>> warnings;
};

// Correction images by name, read by the step through its reader.
std::map<std::string, IMAGE_RECORD>& library() {
  static std::map<std::string, IMAGE_RECORD> images;
  return images;
}
std::vector<float>& pauses() {
  static std::vector<float> seconds;
  return seconds;
}

void read_from_library(const INPUT_OPTIONS_BLOCK&, const std::vector<std::string>&, std::string& name,
                       IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t&) {
  const auto found = library().find(name);
  if (found == library().end()) return;
  data = found->second;
  experiment = EXPERIMENT_RECORD{};
  experiment.x_pixel_size = 1.0e-3f;
}

float ramp(int32_t x, int32_t y) { return static_cast<float>(100 + 3 * x + 7 * y); }

class CorrectionStep : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    library().clear();
    pauses().clear();
    distortion_state().read_image = read_from_library;
    distortion_state().pause = [](float s, int32_t&) { pauses().push_back(s); };
    main_state().data_records[0] = make_image(8, 6, ramp);
    main_state().data_records[1] = blank_image(8, 6);
    main_state().experiment_records[0].x_pixel_size = 75.0e-6f;
    main_state().experiment_records[0].wavelength = 1.0e-10f;
  }
  IMAGE_RECORD& current() { return *record_pointers().current_data; }
  IMAGE_RECORD& memory() { return *record_pointers().memory_data; }

  void set_key(const std::string& name, const std::string& value) {
    int code = 0;
    IO_SET_KEYVALUE(name, static_cast<int>(value.size()), value, code, status);
  }
  std::string key(const std::string& name) {
    int length = 0, code = 0;
    std::string value;
    IO_INQ_KEYVALUE(name, length, value, code, status);
    return code == 0 ? value : "<absent>";
  }
  // Runs the step, the form ended by the given line; what it wrote.
  std::string run(const std::string& form_end = "O.K.") {
    set_input(form_end + "\n");
    ConsoleCapture console;
    TVO_GUI_CORRECTION(INPUT_OPTIONS_BLOCK{}, status);
    return console.text();
  }
  // The spatial step on, from half.spline: a spline that moves everything
  // half a pixel along X.
  void use_half_pixel_spline() {
    set_input(folder.path("half.spline") + "\n");
    {
      ConsoleCapture console;
      TVO_OUT_SPATIAL(true, shift_spline({0.0f, 0.0f, 8.0f, 6.0f}, 0.5f, 0.0f), status);
    }
    set_key("SD_CORRECTION", "TRUE");
    set_key("SD_FILE", folder.path("half.spline"));
  }
  ScratchFolder folder{"correction_step"};
  BoxRecorder boxes;
};

TEST_F(CorrectionStep, DarkCurrentFlatFieldAndScalingInThatOrder) {
  // A dark current smaller than the data corrects only the part it covers.
  library()["dark.img"] = make_image(4, 3, [](int32_t, int32_t) { return 10.0f; });
  library()["flat.img"] = make_image(8, 6, [](int32_t x, int32_t) { return x % 2 == 0 ? 2.0f : 4.0f; });
  set_key("DARK_CURRENT_CORRECTION", "TRUE");
  set_key("DARK_CURRENT_FILE", "dark.img");
  set_key("FF_CORRECTION", "TRUE");
  set_key("FF_FILE", "flat.img");
  set_key("FF_SCALE", "TRUE");
  set_key("FF_SCALER", "10.0");
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t y = 1; y <= 6; ++y)
    for (int32_t x = 1; x <= 8; ++x) {
      const float dark = (x <= 4 && y <= 3) ? 10.0f : 0.0f;
      const float flat = x % 2 == 0 ? 2.0f : 4.0f;
      EXPECT_FLOAT_EQ(current().data[current().index(x, y)], (ramp(x, y) - dark) / flat * 10.0f) << x << "," << y;
    }
  // The memory holds the last correction image read.
  EXPECT_EQ(memory().data, library()["flat.img"].data);
  EXPECT_EQ(pauses(), (std::vector<float>{2.0f, 3.0f}));
  ASSERT_GE(boxes.prompts.size(), 4u);
  EXPECT_EQ(boxes.prompts[0], (std::vector<std::string>{"INPUT OF DARK CURRENT FROM FILE:", "", "dark.img", "", "", ""}));
  EXPECT_EQ(boxes.prompts[1], (std::vector<std::string>{"SUBTRACTING DARK CURRENT"}));
  EXPECT_EQ(boxes.prompts.back(), (std::vector<std::string>{"APPLYING SCALE FACTOR"}));
  EXPECT_EQ(key("FF_FILE"), "flat.img");
  EXPECT_EQ(key("SD_CORRECTION"), "FALSE");
}

// Dead flat-field pixels (zero, infinite or not a number) are set to the
// bad-value marker after the scaling and masked, one line counts them, and
// the correction goes on to its later steps.
TEST_F(CorrectionStep, DeadFlatFieldPixelsAreMarkedMaskedAndCounted) {
  IMAGE_RECORD flat = make_image(8, 6, [](int32_t, int32_t) { return 2.0f; });
  flat.data[flat.index(3, 2)] = 0.0f;
  flat.data[flat.index(5, 4)] = std::numeric_limits<float>::quiet_NaN();
  flat.data[flat.index(8, 6)] = -std::numeric_limits<float>::infinity();
  library()["flat.img"] = flat;
  current().mask.assign(current().data.size(), 0);
  set_key("FF_CORRECTION", "TRUE");
  set_key("FF_FILE", "flat.img");
  set_key("FF_SCALE", "TRUE");
  set_key("FF_SCALER", "10.0");
  set_key("SD_CORRECTION", "TRUE");
  set_key("SD_FILE", folder.path("missing.spline"));
  const std::string console = run();
  EXPECT_EQ(status, STATUS_GOOD);
  for (const auto& [x, y] : {std::pair{3, 2}, std::pair{5, 4}, std::pair{8, 6}}) {
    EXPECT_EQ(current().data[current().index(x, y)], -1.7014117e38f) << x << "," << y;
    EXPECT_EQ(current().mask[current().index(x, y)] & 1u, 1u) << x << "," << y;
  }
  EXPECT_FLOAT_EQ(current().data[current().index(4, 2)], ramp(4, 2) / 2.0f * 10.0f);
  EXPECT_EQ(current().mask[current().index(4, 2)], 0u);
  EXPECT_NE(console.find("INFO: Number of flat-field pixels of zero or non-finite value, set bad and masked = 3"),
            std::string::npos)
      << console;
  // The spatial step still runs: its spline file is looked for.
  ASSERT_FALSE(boxes.warnings.empty());
  EXPECT_EQ(boxes.warnings.back(), (std::vector<std::string>{"PROBLEM OPENNING FILE"}));
}

TEST_F(CorrectionStep, SpatialCorrectionLeavesTheImageBeforeItInTheMemory) {
  use_half_pixel_spline();
  library()["dark.img"] = make_image(8, 6, [](int32_t, int32_t) { return 100.0f; });
  set_key("DARK_CURRENT_CORRECTION", "TRUE");
  set_key("DARK_CURRENT_FILE", "dark.img");
  const EXPERIMENT_RECORD before = *record_pointers().current_experiment;
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  // The memory: the data after the dark current, before the spatial step.
  for (int32_t y = 1; y <= 6; ++y)
    for (int32_t x = 1; x <= 8; ++x) {
      const float dark_corrected = ramp(x, y) - 100.0f;
      EXPECT_FLOAT_EQ(memory().data[memory().index(x, y)], dark_corrected);
      if (x > 1) {
        EXPECT_FLOAT_EQ(current().data[current().index(x, y)], 0.5f * dark_corrected + 0.5f * (ramp(x - 1, y) - 100.0f));
      }
    }
  EXPECT_TRUE(current().defined);
  EXPECT_EQ(current().size.x, 8);
  const EXPERIMENT_RECORD& corrected = *record_pointers().current_experiment;
  EXPECT_EQ(corrected.x_pixel_size, 100.0e-6f);
  EXPECT_EQ(corrected.wavelength, before.wavelength);
  // The memory keeps the experiment of the data before the correction.
  EXPECT_EQ(record_pointers().memory_experiment->x_pixel_size, 75.0e-6f);
  EXPECT_EQ(boxes.prompts.back(), (std::vector<std::string>{"CORRECTION COMPLETE"}));
}

// A dead flat-field pixel and then a shift of half a pixel along X: the
// two pixels that share it come out bad and masked, and no other pixel
// takes any part of the marker.
TEST_F(CorrectionStep, DeadFlatFieldPixelStaysBadThroughTheSpatialStep) {
  use_half_pixel_spline();
  IMAGE_RECORD flat = make_image(8, 6, [](int32_t, int32_t) { return 2.0f; });
  flat.data[flat.index(4, 3)] = 0.0f;
  library()["flat.img"] = flat;
  set_key("FF_CORRECTION", "TRUE");
  set_key("FF_FILE", "flat.img");
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_TRUE(current().mask_defined);
  for (int32_t y = 1; y <= 6; ++y)
    for (int32_t x = 2; x <= 8; ++x) {
      const bool shares = y == 3 && (x == 4 || x == 5);
      const float value = current().data[current().index(x, y)];
      EXPECT_EQ((current().mask[current().index(x, y)] & 1u) != 0, shares) << x << "," << y;
      if (shares)
        EXPECT_EQ(value, -1.7014117e38f) << x << "," << y;
      else
        EXPECT_FLOAT_EQ(value, 0.5f * (ramp(x, y) + ramp(x - 1, y)) / 2.0f) << x << "," << y;
    }
}

// The image's own mask goes through the spatial step with it: a shift of
// half a pixel along X masks the two pixels that share the masked one, and
// the mask that the memory held before (another image's) is gone.
TEST_F(CorrectionStep, TheImagesMaskIsCarriedThroughTheSpatialStep) {
  use_half_pixel_spline();
  current().mask_defined = true;
  current().mask.assign(current().data.size(), 0);
  current().mask[current().index(4, 3)] = 1;
  memory().mask_defined = true;
  memory().mask.assign(memory().data.size(), 0);
  memory().mask[memory().index(7, 5)] = 1;
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_TRUE(current().mask_defined);
  for (int32_t y = 1; y <= 6; ++y)
    for (int32_t x = 1; x <= 8; ++x)
      EXPECT_EQ((current().mask[current().index(x, y)] & 1u) != 0, y == 3 && (x == 4 || x == 5)) << x << "," << y;
}

TEST_F(CorrectionStep, SplineFileProblemsAreWarnedAndNothingIsExchanged) {
  write_file(folder.path("peaks.txt"), "not a spline\r\n");
  const struct {
    std::string file;
    const char* warning;
  } cases[] = {{folder.path("peaks.txt"), "WRONG TYPE OF FILE"}, {folder.path("none.spline"), "PROBLEM OPENNING FILE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    boxes.warnings.clear();
    IMAGE_RECORD* const current_before = record_pointers().current_data;
    set_key("SD_CORRECTION", "TRUE");
    set_key("SD_FILE", c.file);
    run();
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(boxes.warnings, (std::vector<std::vector<std::string>>{{c.warning}}));
    EXPECT_EQ(record_pointers().current_data, current_before);
    EXPECT_EQ(current().data[current().index(2, 2)], ramp(2, 2));
  }
}

TEST_F(CorrectionStep, CancelChangesAndStoresNothing) {
  set_key("DARK_CURRENT_FILE", "dark.img");
  library()["dark.img"] = make_image(8, 6, [](int32_t, int32_t) { return 1.0f; });
  run("CANCEL");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(key("DARK_CURRENT_CORRECTION"), "<absent>");
  EXPECT_EQ(current().data[current().index(5, 5)], ramp(5, 5));
  EXPECT_TRUE(boxes.prompts.empty());
}

}  // namespace
}  // namespace talvo::test::correction_step_test
