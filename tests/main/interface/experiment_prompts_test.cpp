// Experiment prompts in the user's units: conversions, ranges, defaults and
// help, the end of the input in the middle of a dialogue, and the items and
// conversions of the experiment form.
#include <gtest/gtest.h>

#include "dialogue/database/database.h"
#include "dialogue/io_state.h"
#include "interface_fixture.h"
#include "records/experiment_prompts.h"

namespace talvo::test::experiment_prompts_test {
namespace {

constexpr float kPi = 3.1415926f;

class ExperimentPrompts : public InterfaceRun {
 protected:
  void SetUp() override {
    InterfaceRun::SetUp();
    io_state().PAGER_ON = false;
  }

  // Runs the dialogue on the answers and returns what it wrote.
  template <typename F>
  std::string dialogue(const std::string& answers, F&& body) {
    input(answers);
    stdin_substitute(&input_);  // the end of an earlier input is forgotten
    ConsoleCapture console;
    body();
    return console.text();
  }

  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(ExperimentPrompts, WavelengthInAngstromsReportsTheEnergy) {
  float wavelength = 1.0e-10f;
  std::string out = dialogue("1.540614\n", [&] { TVO_INP_WAVELENGTH(false, wavelength, status); });
  EXPECT_TRUE(has(out, "WAVELENGTH (Angstroms) (0.0 for keV )\n (Range: 0.0 to 1.000000E+05) [1.000000]:")) << out;
  EXPECT_TRUE(has(out, "INFO: Energy =     8.0478     keV\n")) << out;
  EXPECT_EQ(wavelength, 1.540614f * 1.0e-10f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(ExperimentPrompts, WavelengthZeroAsksForTheEnergy) {
  float wavelength = 1.0e-10f;
  std::string out = dialogue("0.0\n8.04778\n", [&] { TVO_INP_WAVELENGTH(false, wavelength, status); });
  EXPECT_TRUE(has(out, "ENERGY OF RADIATION (keV)")) << out;
  // The default energy comes from the present wavelength of 1 Angstrom.
  EXPECT_TRUE(has(out, "[12.3984")) << out;
  EXPECT_TRUE(has(out, "INFO: Wavelength =     1.5406     Angstroms\n")) << out;
  EXPECT_EQ(wavelength, (12.398419f / 8.04778f) * 1.0e-10f);
  EXPECT_NEAR(wavelength, 1.54061e-10f, 1.0e-15f);
}

TEST_F(ExperimentPrompts, RangesDefaultsAndHelp) {
  // 0.05 mm is below the prompt's range; "?" shows the help; an empty answer
  // keeps the default.
  float distance = 0.3f;
  std::string out = dialogue("0.05\n?\n250\n", [&] { TVO_INP_SAMPLEDISTANCE(false, distance, status); });
  EXPECT_TRUE(has(out, "Must be valid real number within given range")) << out;
  EXPECT_TRUE(has(out, "Enter  distance from the sample to  the  detector in millimetres.  As the")) << out;
  EXPECT_TRUE(has(out, "of a spatially  corrected  image the grid mask.")) << out;
  EXPECT_EQ(distance, 250.0f / 1000.0f);

  float x = 1.0e-4f;
  float y = 1.0e-4f;
  out = dialogue("50\n\n", [&] { TVO_INP_PIXELSIZES(false, x, y, status); });
  EXPECT_TRUE(has(out, "X-DIRECTION PIXEL SIZE (MICRONS)")) << out;
  EXPECT_TRUE(has(out, "X-DIRECTION PIXEL SIZE (MICRONS)\n (Range: 1.000000E-03 to 10000.00) [100.0000]:")) << out;
  EXPECT_EQ(x, 50.0f * 1.0e-6f);
  EXPECT_EQ(y, (1.0e-4f * 1.0e6f) * 1.0e-6f);
  float stored = 0.0f;
  int code = 2;
  IO_INQ_RKEYVALUE("X_PIXEL_SIZE", stored, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_FLOAT_EQ(stored, 50.0e-6f);

  float rotation = 0.0f;
  float tilt = 0.0f;
  out = dialogue("200\n90\n-1.5\n", [&] { TVO_INP_DETECTORTILT(false, rotation, tilt, status); });
  EXPECT_TRUE(has(out, "The detector would ideally be orthogonal to the direct X-ray beam,  but")) << out;
  EXPECT_TRUE(has(out, "ideal orthogonal detector plane to the actual tilted detector plane.")) << out;
  EXPECT_EQ(rotation, 90.0f * kPi / 180.0f);
  EXPECT_EQ(tilt, -1.5f * kPi / 180.0f);

  // Beam-centre coordinates have no range: negative values are taken.
  float xb = 1024.0f;
  float yb = 1024.0f;
  dialogue("-10.5\n5000\n", [&] { TVO_INP_BEAMCENTRE(false, xb, yb, status); });
  EXPECT_EQ(xb, -10.5f);
  EXPECT_EQ(yb, 5000.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(ExperimentPrompts, EndOfInputInTheMiddleKeepsTheRest) {
  // At the energy prompt: the wavelength stays as it was.
  float wavelength = 1.0e-10f;
  dialogue("0.0\n", [&] { TVO_INP_WAVELENGTH(false, wavelength, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_FLOAT_EQ(wavelength, 1.0e-10f);

  // At the second pixel size: X is taken, Y stays, nothing is stored.
  IO_STATUS_RESET(status);
  float x = 1.0e-4f;
  float y = 2.0e-4f;
  dialogue("50\n", [&] { TVO_INP_PIXELSIZES(false, x, y, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(x, 50.0f * 1.0e-6f);
  EXPECT_FLOAT_EQ(y, 2.0e-4f);
  int code = 0;
  float stored = 0.0f;
  int32_t fetch = STATUS_GOOD;
  IO_INQ_RKEYVALUE("X_PIXEL_SIZE", stored, code, fetch);
  EXPECT_EQ(code, 2);

  // A routine entered with the escape only records its position.
  IO_STATUS_RESET(status);
  status = STATUS_USER_ESCAPE;
  float distance = 0.3f;
  TVO_INP_SAMPLEDISTANCE(false, distance, status);
  EXPECT_EQ(distance, 0.3f);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(io_error_position().substr(0, 38), "Subroutine TVO_INP_SAMPLEDISTANCE V0.2");
}

// The form, with no window open, takes its choices as typed lines: "O.K."
// keeps the edited values and sets the groups' flags, "CANCEL" leaves the
// record as it was. The graphical prompts ask in the graphics window, which
// with no window open is a typed question.
TEST_F(ExperimentPrompts, GraphicalFormAndGraphicalPromptsAsk) {
  EXPERIMENT_RECORD e;
  TVO_DEF_EXPERIMENT(e, status);
  e.pixel_sizes_defined = false;
  const EXPERIMENT_RECORD before = e;
  std::string out = dialogue("DISTANCE\n250\nCANCEL\n", [&] { TVO_GUI_EXPERIMENT(false, e, status); });
  EXPECT_EQ(e, before);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  status = STATUS_GOOD;
  out = dialogue("DISTANCE\n250\nO.K.\n", [&] { TVO_GUI_EXPERIMENT(false, e, status); });
  EXPECT_TRUE(has(out, "Enter sample to detector distance (mm)")) << out;
  EXPECT_FALSE(has(out, "not available")) << out;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(e.sample_distance, 0.25f);
  EXPECT_TRUE(e.pixel_sizes_defined);

  float distance = 0.3f;
  out = dialogue("250\n", [&] { TVO_INP_SAMPLEDISTANCE(true, distance, status); });
  EXPECT_TRUE(has(out, "SAMPLE TO DETECTOR DISTANCE (MILLIMETRES)")) << out;
  EXPECT_TRUE(has(out, "[300.0000]") || has(out, "[300.000000]")) << out;
  EXPECT_FALSE(has(out, "not available")) << out;
  EXPECT_FLOAT_EQ(distance, 0.25f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(ExperimentPrompts, FormItemsShowTheUsersUnits) {
  EXPERIMENT_RECORD e;
  TVO_DEF_EXPERIMENT(e, status);
  e.tilt_angle = 2.0f * kPi / 180.0f;
  e.y_pixel_size = 0.5f * kPi / 180.0f;
  experiment_form form = experiment_form_items(false, e);
  ASSERT_EQ(form.items.size(), 9u);
  EXPECT_EQ(form.title, (std::vector<std::string>{"EXPERIMENTAL GEOMETRY ", "CONTROL FORM"}));
  EXPECT_EQ(form.items[0].label, "X-PIXEL SIZE");
  EXPECT_EQ(form.items[0].value, 1.0e-4f * 1.0e6f);
  EXPECT_EQ(form.items[1].label, "Y-PIXEL SIZE");
  EXPECT_EQ(form.items[2].label, "DISTANCE");
  EXPECT_EQ(form.items[2].lower, 0.01f);  // the form takes 0.05 mm, the prompt does not
  EXPECT_EQ(form.items[2].value, 300.0f);
  EXPECT_EQ(form.items[3].value, 1.0e-10f * 1.0e10f);
  EXPECT_FALSE(form.items[4].range);
  EXPECT_EQ(form.items[7].label, "ANGLE OF TILT");
  EXPECT_EQ(form.items[7].upper, 90.0f);
  EXPECT_FLOAT_EQ(form.items[7].value, 2.0f);
  EXPECT_EQ(form.items[8].prompt, "ROTATION ANGLE OF DETECTOR X-AXIS FROM HORIZONTAL (DEGREES)");

  experiment_form az = experiment_form_items(true, e);
  ASSERT_EQ(az.items.size(), 10u);
  EXPECT_EQ(az.items[1].label, "AZ-PIXEL SIZE");
  EXPECT_FLOAT_EQ(az.items[1].value, 0.5f);
  EXPECT_EQ(az.items[9].label, "DETECTOR OFFSET");
  EXPECT_EQ(experiment_form_help().size(), 95u);
  EXPECT_EQ(az.help.size(), 95u);
}

TEST_F(ExperimentPrompts, FormValuesGoBackIntoTheRecord) {
  EXPERIMENT_RECORD e;
  TVO_DEF_EXPERIMENT(e, status);
  e.detector_offset = 0.02f;  // 200 pixels of 100 microns
  e.distance_defined = false;
  e.tilt_defined = false;
  experiment_form form = experiment_form_items(false, e);
  form.items[0].value = 50.0f;   // X pixel size halved
  form.items[2].value = 0.05f;   // distance (mm)
  form.items[3].value = 1.5f;    // wavelength
  form.items[6].value = 30.0f;   // tilt rotation
  experiment_form_apply(false, form, e);
  EXPECT_EQ(e.x_pixel_size, 50.0f / 1.0e6f);
  EXPECT_FLOAT_EQ(e.detector_offset, 0.01f);
  EXPECT_EQ(e.sample_distance, 0.05f / 1000.0f);
  EXPECT_EQ(e.wavelength, 1.5f * 1.0e-10f);
  EXPECT_EQ(e.tilt_plane_rotation, 30.0f * kPi / 180.0f);
  EXPECT_TRUE(e.distance_defined && e.tilt_defined && e.pixel_sizes_defined && e.wavelength_defined &&
              e.beam_centre_defined);

  // An azimuthal detector: Y pixel size in degrees, offset in pixels.
  experiment_form az = experiment_form_items(true, e);
  az.items[1].value = 0.25f;
  az.items[9].value = 100.0f;
  experiment_form_apply(true, az, e);
  EXPECT_EQ(e.y_pixel_size, 0.25f * kPi / 180.0f);
  EXPECT_FLOAT_EQ(e.detector_offset, 100.0f * 50.0e-6f);

  // A zero X pixel size leaves the offset as it was, never a division by zero.
  e.x_pixel_size = 0.0f;
  e.detector_offset = 0.5f;
  experiment_form zero = experiment_form_items(false, e);
  experiment_form_apply(false, zero, e);
  EXPECT_EQ(e.detector_offset, 0.5f);
}

}  // namespace
}  // namespace talvo::test::experiment_prompts_test
