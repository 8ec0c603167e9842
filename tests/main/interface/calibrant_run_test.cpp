// End-to-end runs of the calibrant refinement: rings of lanthanum hexaboride
// drawn into created data with "RING", the keyboard command "CALIBRANT" with
// its menu, form and clicks typed ("-gmm" with the commands on standard
// input, "-com"), and the refined geometry written by "SAVE GEOMETRY"; and
// noisy cerium dioxide rings whose two stages stop before converging.
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace talvo::test::calibrant_run_test {
namespace {

constexpr double kPixel = 200.0e-6;
constexpr double kDistance = 0.055;
constexpr double kWavelength = 0.8e-10;
constexpr double kXBeam = 150.3;
constexpr double kYBeam = 148.7;
const std::vector<double> kLaB6 = {4.15695e-10, 2.939408e-10, 2.400016e-10, 2.078475e-10, 1.859045e-10,
                                   1.697068e-10, 1.469704e-10};

double two_theta(double d) { return 2.0 * std::asin(kWavelength / (2.0 * d)); }

// The commands that make the image: 300 x 300 pixels of 10 with the rings
// (100 high, 1.2 pixels wide) of an untilted detector.
std::string rings() {
  std::ostringstream s;
  s << "CREATE DATA\n300\n300\nCADD\n10\n";
  for (double d : kLaB6)
    s << "RING (ADD POWDER RING)\n200\n200\n" << kXBeam << "\n" << kYBeam << "\n" << kDistance * 1000.0
      << "\n0\n0\n" << two_theta(d) * 180.0 / M_PI << "\n100\n1.2\n";
  return s.str();
}

// Six clicks on the first ring about a centre 2 pixels off the beam.
std::string clicks() {
  std::ostringstream s;
  const double r = kDistance * std::tan(two_theta(kLaB6[0])) / kPixel;
  s << "6\n";
  for (int k = 0; k < 6; ++k) {
    const double a = 0.2 + k * M_PI / 3.0;
    s << kXBeam + 2.0 + r * std::cos(a) << "\n" << kYBeam - 1.0 + r * std::sin(a) << "\n";
  }
  return s.str();
}

double saved_value(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key + " = ");
  return at == std::string::npos ? std::nan("") : std::stod(text.substr(at + key.size() + 3));
}

TEST_F(ProgramRun, CalibrantRefinesTheGeometryThatSaveGeometryWrites) {
  // With the graphical menus typed, through the top menu's keyboard
  // interface; and without graphics, straight at the keyboard.
  struct Case {
    const char* arguments;
    const char* start;
    const char* end;
  };
  for (const Case c : {Case{"-gmm -dim300x300 -com", "KEYBOARD INTERFACE\n", "EXIT\nEXIT TALVO\nYES\n"},
                       Case{"-nogr -dim300x300 -com", "", "EXIT\nyes\n"}}) {
    const fs::path geometry = folder_ / "lab6.geo";
    fs::remove(geometry);
    // The form: the starting distance 2 % long, the wavelength known and
    // kept.
    const std::string script = std::string(c.start) + rings() + "CALIBRANT\nLANTHANUM HEXABORIDE\nDISTANCE\n56.1\n" +
                               "WAVELENGTH\n0.8\nREFINE WAVELENGTH\nNO\nO.K.\n" + clicks() + "SAVE GEOMETRY\n" +
                               geometry.string() + "\n" + c.end;
    const Outcome r = run(c.arguments, script);
    EXPECT_EQ(r.exit_code, 0) << c.arguments;
    std::string text;
    for (const std::string& line : r.lines) text += line + "\n";
    EXPECT_NE(text.find("INFO: Stability indicator (proportional to D-spacing; Angstroms) = "), std::string::npos)
        << text;
    const std::string saved = read_file(geometry);
    EXPECT_NEAR(saved_value(saved, "SAMPLE_DISTANCE"), kDistance, kDistance * 0.001) << saved;
    EXPECT_NEAR(saved_value(saved, "X_BEAM_CENTRE"), kXBeam, 0.1) << saved;
    EXPECT_NEAR(saved_value(saved, "Y_BEAM_CENTRE"), kYBeam, 0.1) << saved;
    EXPECT_NEAR(saved_value(saved, "WAVELENGTH"), kWavelength, 1.0e-15) << saved;
  }
}

// Cerium dioxide at 75 mm, 0.5 Angstroms, 100 micron pixels, with counting
// noise. Clicked about a centre (-2, -2) pixels off, the fifteen rings of
// the last stage are searched about the geometry of four and move by three
// pixels in the last fit, which ends 1 mm long and tilted by 0.18 degrees:
// the default two stages say that they stopped before converging, the extra
// stages end on the geometry of the image.
TEST_F(ProgramRun, CalibrantSaysWhenItsStagesStopBeforeConverging) {
  constexpr double kCeria[] = {3.124101e-10, 2.705551e-10, 1.913113e-10, 1.631509e-10, 1.562051e-10,
                               1.352775e-10, 1.241392e-10, 1.209959e-10, 1.104537e-10, 1.041367e-10,
                               0.956557e-10, 0.914643e-10, 0.90185e-10,  0.90185e-10,  0.85557e-10};
  constexpr double lambda = 0.5e-10;
  constexpr double distance = 0.075;
  constexpr double x_beam = 256.3;
  constexpr double y_beam = 297.2;
  std::ostringstream image;
  image << std::setprecision(17) << "CREATE DATA\n512\n512\nCADD\n10\n";
  for (double d : kCeria)
    image << "RING (ADD POWDER RING)\n100\n100\n" << x_beam << "\n" << y_beam << "\n" << distance * 1000.0
          << "\n0\n0\n" << 2.0 * std::asin(lambda / (2.0 * d)) * 180.0 / M_PI << "\n100\n1.2\n";
  image << "POISSONIAN NOISE\n";
  std::ostringstream clicked;
  const double r = distance * std::tan(2.0 * std::asin(lambda / (2.0 * kCeria[0]))) / 100.0e-6;
  clicked << "6\n" << std::fixed << std::setprecision(2);
  for (int k = 0; k < 6; ++k) {
    const double a = 0.3 + k * M_PI / 3.0;
    clicked << x_beam - 2.0 + r * std::cos(a) << "\n" << y_beam - 2.0 + r * std::sin(a) << "\n";
  }
  struct Case {
    const char* extra_iterations;
    const char* warning;  // "" when the stages converge
  };
  for (const Case c : {Case{"NO",
                            "WARNING: The refinement stopped after 2 stages before converging; the last stage moved "
                            "the rings by up to 3.03 pixels; ask for EXTRA ITERATIONS to go on"},
                       Case{"YES", ""}}) {
    const fs::path geometry = folder_ / "ceria.geo";
    fs::remove(geometry);
    const std::string script = image.str() + "CALIBRANT\nCERIUM DIOXIDE\nDISTANCE\n72.5\nWAVELENGTH\n0.5\n" +
                               "X-PIXEL SIZE\n100\nY-PIXEL SIZE\n100\nEXTRA ITERATIONS\n" + c.extra_iterations +
                               "\nO.K.\n" + clicked.str() + "SAVE GEOMETRY\n" + geometry.string() + "\nEXIT\nyes\n";
    const Outcome o = run("-nogr -dim512x512 -com", script);
    EXPECT_EQ(o.exit_code, 0) << c.extra_iterations;
    const std::string text = text_of(o);
    if (*c.warning != '\0') {
      EXPECT_NE(text.find(std::string(c.warning) + "\n"), std::string::npos) << text;
      continue;
    }
    EXPECT_EQ(text.find("WARNING: The refinement stopped"), std::string::npos) << text;
    const std::string saved = read_file(geometry);
    EXPECT_NEAR(saved_value(saved, "SAMPLE_DISTANCE"), distance, distance * 0.001) << saved;
    EXPECT_NEAR(saved_value(saved, "X_BEAM_CENTRE"), x_beam, 0.05) << saved;
    EXPECT_NEAR(saved_value(saved, "Y_BEAM_CENTRE"), y_beam, 0.05) << saved;
  }
}

}  // namespace
}  // namespace talvo::test::calibrant_run_test
