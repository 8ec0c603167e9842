// "INTEGRATE" from typed form answers: the scan becomes the current data with
// its axis, title and labels, the image goes to the memory, the settings go
// to the database and the parameters file is written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calibration/integration/integration_command.h"
#include "dialogue/database/database.h"
#include "integration_fixture.h"
#include "records/main_state.h"
#include "support/capture.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"

namespace talvo::test::integration_command_test {
namespace {

constexpr double PI_F = 3.1415925;

class IntegrateCommand : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    main_state_reset_for_tests();
    program_state& ms = main_state();
    ms.data_records[0] = filled_image(64, 64, 1.0f);
    ms.data_records[0].title = "ring image   ";
    // Pixel centres, as the program gives every data record.
    for (std::size_t i = 0; i < 64; ++i) {
      ms.data_records[0].XAXIS[i] = static_cast<float>(i) + 0.5f;
      ms.data_records[0].YAXIS[i] = static_cast<float>(i) + 0.5f;
    }
    ms.data_records[1] = output_record(200, 2);
    ms.experiment_records[0] = geometry(0.1f, 32.0f, 32.0f);
    ms.experiment_records[1] = geometry(9.0f, 0.0f, 0.0f);  // stale geometry in the memory
  }
  std::vector<std::string> integrate_with(const std::string& answers) {
    set_input(answers);
    ConsoleCapture out;
    TVO_INTEGRATE("/data/ring.tif", lorentz, status);
    return out.lines();
  }
  static bool has_line(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  int32_t lorentz = 1;
};

TEST_F(IntegrateCommand, LeavesTheScanCurrentAndTheImageInTheMemory) {
  ScratchFolder folder("integrate_command");
  const std::string par = folder.path("ring.par");
  for (const char* table : {"YES", "NO"}) {
    main_state().pointers = RECORD_POINTERS{&main_state().data_records[0], &main_state().data_records[1],
                                            &main_state().experiment_records[0], &main_state().experiment_records[1]};
    // The geometry form as it is, then the integration form: no geometrical
    // correction, 2 degrees in 100 bins, the parameters saved to the chosen
    // file, and the look-up table as the case says. A logical changes at the
    // click on its label, so the second run leaves the kept NO and YES and
    // switches the look-up table off.
    const bool first = std::string(table) == "YES";
    const std::vector<std::string> lines =
        integrate_with(std::string("O.K.\n") + (first ? "GEOMETRY COR.\nSAVE PARAMETERS\n" : "USE LOOK-UP TABLE\n") +
                       "MAX. ANGLE\n2\nSCAN BINS\n100\nPARAMETER FILE\n" + par + "\nO.K.\n");
    ASSERT_EQ(status, STATUS_GOOD) << table;
    EXPECT_TRUE(has_line(lines, "INFO: Elapse time for operation = ")) << table;
    EXPECT_TRUE(has_line(lines, "      CPU Time = ")) << table;
    EXPECT_TRUE(has_line(lines, "NOTE: Writing " + par)) << table;

    const RECORD_POINTERS& p = record_pointers();
    EXPECT_EQ(p.current_data, &main_state().data_records[1]);
    EXPECT_EQ(p.memory_data, &main_state().data_records[0]);
    const IMAGE_RECORD& scan = *p.current_data;
    EXPECT_TRUE(scan.defined);
    EXPECT_EQ(scan.size.x, 100);
    EXPECT_EQ(scan.size.y, 1);
    EXPECT_EQ(scan.roi.x_end, 100);
    EXPECT_EQ(scan.roi.y_end, 1);
    EXPECT_EQ(scan.image_type, 2);
    EXPECT_EQ(scan.title, "ring image: 2-theta Scan");
    EXPECT_EQ(scan.x_axis_label, "2-Theta Angle (Degrees)");
    EXPECT_EQ(scan.y_axis_label, "N.A.");
    EXPECT_EQ(scan.z_axis_label, "Intensity");
    EXPECT_EQ(scan.YAXIS[0], 0.5f);
    // 2 degrees in 100 bins: 0.02 degree bins from the beam centre.
    EXPECT_NEAR(scan.XAXIS[0], 0.01, 1e-6) << table;
    EXPECT_NEAR(scan.XAXIS[99], 1.99, 1e-5) << table;
    // A uniform image gives 1.0 wherever the circle is fully inside it.
    for (int i = 5; i < 60; ++i) EXPECT_NEAR(scan.data[i], 1.0f, 1e-6) << table << " bin " << i + 1;

    // The scan's experiment record is the image's geometry, pixel sizes
    // included: the bin widths are in the scan's axis only.
    EXPECT_EQ(p.current_experiment, &main_state().experiment_records[1]);
    EXPECT_EQ(*p.current_experiment, main_state().experiment_records[0]) << table;
    EXPECT_EQ(lorentz, 0);

    const std::string text = read_file(par);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22) << table;
    EXPECT_NE(text.find("Last input file = /data/ring.tif\n"), std::string::npos);
    EXPECT_NE(text.find("Mumber of scan bins =      100\n"), std::string::npos);

    int rc = 0;
    int32_t s = STATUS_GOOD;
    int32_t type = -1;
    float maximum_d = 0.0f;
    bool save = false;
    bool parallax = true;
    IO_INQ_IKEYVALUE("SCAN_TYPE", type, rc, s);
    IO_INQ_RKEYVALUE("MAXIMUM_D", maximum_d, rc, s);
    IO_INQ_LKEYVALUE("SAVE_INTEGRATION_PARAMETERS", save, rc, s);
    IO_INQ_LKEYVALUE("CORRECT_PARALLAX", parallax, rc, s);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(maximum_d, 20.0f);
    EXPECT_TRUE(save);
    EXPECT_FALSE(parallax);
  }
}

TEST_F(IntegrateCommand, RadialScanAxisIsInMillimetres) {
  integrate_with("O.K.\nSCAN TYPE\nRADIAL\nMAX. ANGLE\n2\nSCAN BINS\n30\nUSE LOOK-UP TABLE\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD);
  const IMAGE_RECORD& scan = *record_pointers().current_data;
  EXPECT_EQ(scan.title, "ring image: Radial Scan");
  EXPECT_EQ(scan.x_axis_label, "Radial Distance (mm)");
  EXPECT_NEAR(scan.XAXIS[0], 0.05, 1e-6);  // half a 100-micron bin
  EXPECT_NEAR(scan.XAXIS[29], 2.95, 1e-5);
  EXPECT_EQ(lorentz, 1);
}

TEST_F(IntegrateCommand, AnEscapeFromTheFormIntegratesNothing) {
  const std::vector<std::string> lines = integrate_with("");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(record_pointers().current_data, &main_state().data_records[0]);
  EXPECT_FALSE(main_state().data_records[1].defined);
  // The data are redrawn; with the graphics closed that draws nothing and
  // says nothing.
  EXPECT_FALSE(has_line(lines, "WARNING: Redrawing the current data"));
}

TEST_F(IntegrateCommand, AMemoryRecordWithoutDimensionsIsRefused) {
  main_state().data_records[1] = IMAGE_RECORD{};
  integrate_with("");
  EXPECT_EQ(status, 110001);
  EXPECT_EQ(record_pointers().current_data, &main_state().data_records[0]);
}

}  // namespace
}  // namespace talvo::test::integration_command_test
