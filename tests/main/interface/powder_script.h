// The calibrant image and the scripts of the end-to-end runs of the powder
// diffraction interface: rings of lanthanum hexaboride of known geometry
// written by the program as TIFF, the typed road through the interface, and
// the scan the known geometry predicts, to compare the written scan with.
#pragma once

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace talvo::test {

namespace powder {

constexpr double kPixel = 200.0e-6;  // metres
constexpr double kDistance = 0.040;
constexpr double kWavelength = 0.8e-10;
constexpr double kXBeam = 100.3;
constexpr double kYBeam = 98.7;
constexpr double kSigma = 1.2;        // ring width, pixels
constexpr double kHeight = 100.0;     // ring height over the background
constexpr double kBackground = 10.0;
// The scan asked for: 140 bins of 0.2 degrees from the beam centre.
constexpr int kBins = 140;
constexpr double kBinDegrees = 0.2;

inline const std::vector<double> kLaB6 = {4.15695e-10, 2.939408e-10, 2.400016e-10, 2.078475e-10,
                                          1.859045e-10, 1.697068e-10, 1.469704e-10};

inline double two_theta(double d) { return 2.0 * std::asin(kWavelength / (2.0 * d)); }
inline double radius_pixels(double tt) { return kDistance * std::tan(tt) / kPixel; }

// Keyboard commands that draw the rings on a 200 x 200 image and write it
// as 16-bit TIFF (with the offered data type and limits).
inline std::string make_tiff(const std::string& name) {
  std::ostringstream s;
  s << "CREATE DATA\n200\n200\nCADD\n" << kBackground << "\n";
  for (double d : kLaB6)
    s << "RING (ADD POWDER RING)\n200\n200\n" << kXBeam << "\n" << kYBeam << "\n" << kDistance * 1000.0
      << "\n0\n0\n" << two_theta(d) * 180.0 / M_PI << "\n" << kHeight << "\n" << kSigma << "\n";
  s << "OUTPUT DATA\nTIFF INTEGERS\n" << name << "\n\n\n\nEXIT\nyes\n";
  return s.str();
}

// n points on the first ring about a centre a little off the beam.
inline std::string ring_clicks(int n, double dx, double dy, double phase) {
  std::ostringstream s;
  const double r = radius_pixels(two_theta(kLaB6[0]));
  s << n << "\n";
  for (int k = 0; k < n; ++k) {
    const double a = phase + k * 2.0 * M_PI / n;
    s << kXBeam + dx + r * std::cos(a) << "\n" << kYBeam + dy + r * std::sin(a) << "\n";
  }
  return s.str();
}

// Input of the file (detected by its contents), accepting the correction
// form as it is.
inline std::string input(const std::string& file) { return "INPUT\n" + file + "\nO.K.\n"; }

// The beam centre from five clicks, then the calibrant refinement with the
// starting distance 2.5 % long and the wavelength known and kept.
inline std::string calibrate() {
  return "BEAM CENTRE\nCIRCLE COORDINATES\n" + ring_clicks(5, 1.5, -1.0, 0.3) +
         "CALIBRANT\nLANTHANUM HEXABORIDE\nDISTANCE\n41\nWAVELENGTH\n0.8\nX-PIXEL SIZE\n200\nY-PIXEL SIZE\n200\n"
         "REFINE WAVELENGTH\nNO\nO.K.\n" +
         ring_clicks(6, 1.0, 0.0, 0.2);
}

// The geometry as it is, then the 2-theta scan without the geometrical
// and polarisation corrections.
inline std::string integrate() {
  return "INTEGRATE\nO.K.\nGEOMETRY COR.\nNO\nPOLARISATION\nNO\nMAX. ANGLE\n" + std::to_string(kBins * kBinDegrees) + "\nSCAN BINS\n" +
         std::to_string(kBins) + "\nO.K.\n";
}

// The scan in 2-D text output, under the name offered (the input file's
// name with ".asc").
inline std::string output_text() { return "OUTPUT\n2-D ASCII\nYES\nNO\n"; }

// The scan that the known geometry predicts: the background plus each
// ring's Gaussian in radius, averaged over the bin.
inline std::vector<double> predicted_scan() {
  std::vector<double> scan(kBins, 0.0);
  constexpr int kSteps = 50;
  for (int i = 0; i < kBins; ++i) {
    double sum = 0.0;
    for (int k = 0; k < kSteps; ++k) {
      const double tt = (i + (k + 0.5) / kSteps) * kBinDegrees * M_PI / 180.0;
      const double r = radius_pixels(tt);
      double v = kBackground;
      for (double d : kLaB6) {
        const double off = r - radius_pixels(two_theta(d));
        v += kHeight * std::exp(-off * off / (2.0 * kSigma * kSigma));
      }
      sum += v;
    }
    scan[static_cast<std::size_t>(i)] = sum / kSteps;
  }
  return scan;
}

// The values of a 2-D text file after its six heading lines.
inline std::vector<double> text_values(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  for (int k = 0; k < 6 && std::getline(in, line); ++k) {
  }
  std::vector<double> values;
  double v = 0.0;
  while (in >> v) values.push_back(v);
  return values;
}

}  // namespace powder

}  // namespace talvo::test
