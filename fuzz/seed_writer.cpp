// Writes the program's own kinds of file into a folder, as seeds for the
// fuzzing corpora: native images of several shapes (with and without
// variances, masks and axes), a mask file, a defaults file, a geometry
// file, a distortion spline and look-up tables, each written by the
// program's own writers.
#include <cstdio>
#include <fstream>
#include <string>

#include "dialogue/database.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "distortion/distortion_types.h"
#include "distortion/lut_file.h"
#include "distortion/spline_file.h"
#include "fileio/native/mask_files.h"
#include "fileio/native/native_format.h"
#include "fuzz_support.h"
#include "main/interface/geometry_file.h"

namespace {

using namespace talvo;

IMAGE_RECORD image(int32_t x, int32_t y, bool variances) {
  IMAGE_RECORD r;
  int32_t s = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(x, y, variances, r, s);
  r.defined = true;
  r.size = r.dim;
  r.roi = {1, 1, x, y};
  r.title = "Seed image";
  for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = static_cast<float>((i * 37) % 1000) * 0.5f;
  for (std::size_t i = 0; i < r.mask.size(); ++i) r.mask[i] = (i % 7) == 0 ? 1 : 0;
  r.mask_defined = true;
  for (int32_t i = 0; i < x; ++i) r.XAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
  for (int32_t j = 0; j < y; ++j) r.YAXIS[static_cast<std::size_t>(j)] = static_cast<float>(j) + 0.5f;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seed_writer folder\n");
    return 2;
  }
  const std::string folder = argv[1];
  int32_t status = STATUS_GOOD;
  int32_t rc = 0;
  EXPERIMENT_RECORD experiment;
  experiment.wavelength = 1.0e-10f;
  experiment.wavelength_defined = true;
  const int32_t shapes[][3] = {{4, 3, 0}, {16, 16, 1}, {33, 2, 0}, {1, 40, 1}};
  int n = 0;
  for (const auto& s : shapes) {
    const std::string name = folder + "/native_" + std::to_string(n) + ".tlv";
    talvo::fuzz::fresh_run(name + "\n");
    FIO_OUT_TALVO(false, "", image(s[0], s[1], s[2] != 0), experiment, rc, status);
    const std::string mask_name = folder + "/mask_" + std::to_string(n) + ".msk";
    talvo::fuzz::fresh_run(mask_name + "\n");
    std::string mask_file = mask_name;
    FIO_OUT_MASK(false, mask_file, image(s[0], s[1], false), rc, status);
    ++n;
  }

  talvo::fuzz::fresh_run();
  database_reset_for_tests();
  int code = 0;
  IO_SET_IKEYVALUE("X_DIMENSION", 1024, code, status);
  IO_SET_RKEYVALUE("WAVELENGTH", 1.5e-10f, code, status);
  IO_SET_LKEYVALUE("VARIANCES", true, code, status);
  IO_SET_KEYVALUE("INPUT_FILE", 12, "image_01.tif", code, status);
  IO_SAVE_DATABASE(folder + "/defaults.def", code, status);

  // A cubic spline of eight knots a side (four coincident at each end of
  // the valid region), with a small smooth distortion.
  DISTORTION_SPLINE spline;
  spline.allocate(8, 8);
  spline.valid = RECTANGLE_RECORD{0.0f, 0.0f, 100.0f, 80.0f};
  spline.grid_spacing = 10.0f;
  spline.x_pixel_size = spline.y_pixel_size = 1.0e-4f;
  for (SPLINE_SURFACE_VALUES* surface : {&spline.x_distortion, &spline.y_distortion}) {
    surface->nx = surface->ny = 8;
    surface->x_knots = {0, 0, 0, 0, 100, 100, 100, 100};
    surface->y_knots = {0, 0, 0, 0, 80, 80, 80, 80};
    surface->coefficients.assign(16, 0.0f);
    for (std::size_t i = 0; i < 16; ++i) surface->coefficients[i] = 0.01f * static_cast<float>(i % 5);
  }
  talvo::fuzz::fresh_run(folder + "/small.spline\n");
  TVO_OUT_SPATIAL(true, spline, status);

  // A look-up table of 6 x 5 pixels, one with a flat field and one without:
  // mostly straight through, some pixels shared among neighbours.
  DISTORTION_LUT lut;
  lut.allocate(6, 5, status);
  lut.defined = {6, 5};
  lut.defined_flag = true;
  lut.x_pixel_size = lut.y_pixel_size = 1.0e-4f;
  for (std::size_t e = 0; e < lut.x_shift.size(); ++e) {
    lut.fractions[9 * e] = 255;
    if (e % 4 == 1) {
      lut.fractions[9 * e] = 100;
      lut.fractions[9 * e + 4] = 155;
      lut.x_shift[e] = static_cast<int8_t>(e % 3) - 1;
      lut.y_shift[e] = -1;
    }
  }
  IMAGE_RECORD flat = image(6, 5, false);
  for (const char* answer : {"YES", "NO"}) {
    const std::string name = folder + "/table_" + answer + ".dclt";
    talvo::fuzz::fresh_run(name + "\n" + answer + "\n");
    TVO_OUT_DCLUT(false, "", lut, flat, rc, status);
  }

  std::ofstream geometry(folder + "/geometry.geo");
  for (const std::string& line : geometry_file_lines(experiment, REGION_RECORD{1, 1, 100, 80})) geometry << line << '\n';
  return status == STATUS_GOOD ? 0 : 1;
}
