// Writes the program's own kinds of file into a folder, as seeds for the
// fuzzing corpora: native images of several shapes (with and without
// variances, masks and axes), a mask file, a defaults file, a geometry
// file, a distortion spline and look-up tables, and an image in each
// format the output menus write (in a sub-folder named after the format's
// reader family), each written by the program's own writers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialogue/database/database.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "distortion/distortion_types.h"
#include "distortion/lut_file.h"
#include "distortion/spline_file.h"
#include "fileio/commands/format_registry.h"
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

// Output menu choices whose files the reader families read, with the
// family's sub-folder and the file's name there; first, a choice of the
// same menu made just before (a setting such as the header files).
struct format_seed {
  talvo::format_menu menu;
  const char* choice;
  const char* folder;
  const char* name;
  const char* first = nullptr;
};

constexpr format_seed kFormatSeeds[] = {
    {talvo::format_menu::keyboard_output, "BINARY (UNFORMATTED)", "binary_reader", "image.bin", "HEADER FILES"},
    {talvo::format_menu::keyboard_output, "4-BYTE INTEGERS", "binary_reader", "image4.bin", "HEADER FILES"},
    {talvo::format_menu::keyboard_output, "BSL FORMAT", "bsl_reader", "B01000.BSL"},
    {talvo::format_menu::graphical_output, "CBF INTEGERS", "cbf_reader", "image.cbf"},
    {talvo::format_menu::graphical_output, "CBF REALS", "cbf_reader", "reals.cbf"},
    {talvo::format_menu::keyboard_output, "CURVO", "text_1d_reader", "curve.txt"},
    {talvo::format_menu::keyboard_output, "COMPRESSED DIFFRACTION DATA", "compressed_reader", "image.cdd"},
    {talvo::format_menu::keyboard_output, "DENZO MAR FORMAT", "mar_reader", "image.mar"},
    {talvo::format_menu::keyboard_output, "PowderCIF", "jcpds_cif_reader", "powder.cif"},
    {talvo::format_menu::keyboard_output, "TIFF INTEGERS", "tiff_reader", "image.tif"},
    {talvo::format_menu::graphical_output, "TIFF FLOATS", "tiff_reader", "floats.tif"},
    {talvo::format_menu::graphical_output, "VASKO", "vasko_reader", "image.mdf"},
    {talvo::format_menu::graphical_output, "2-D ASCII", "ascii_2d_reader", "image.txt"},
};

// Writes the image in each format of kFormatSeeds. Each writer gets the
// file's name for its first question and its defaults for the rest.
void write_format_seeds(const std::string& folder, const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment) {
  for (const format_seed& seed : kFormatSeeds) {
    const std::string sub = folder + "/" + seed.folder;
    std::filesystem::create_directories(sub);
    std::string path = sub + "/" + seed.name;
    talvo::fuzz::fresh_run(path + "\n\n\n\n\n\n\n\n");
    std::string output_name;
    int32_t result = 0;
    int32_t status = STATUS_GOOD;
    talvo::output_call call{path, false, false, data, experiment, output_name, result, status};
    for (const char* choice : {seed.first, seed.choice}) {
      if (choice == nullptr) continue;
      const talvo::image_format* row = talvo::find_in_menu(seed.menu, choice);
      const talvo::writer write = row == nullptr ? nullptr
                                  : seed.menu == talvo::format_menu::keyboard_output ? row->write_keyboard
                                                                                       : row->write_graphical;
      if (write == nullptr) {
        std::fprintf(stderr, "seed_writer: no writer for %s\n", choice);
        break;
      }
      write(call);
    }
  }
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

  experiment.sample_distance = 0.1f;
  experiment.distance_defined = true;
  experiment.x_pixel_size = experiment.y_pixel_size = 1.0e-4f;
  experiment.pixel_sizes_defined = true;
  write_format_seeds(folder, image(16, 12, false), experiment);

  std::ofstream geometry(folder + "/geometry.geo");
  for (const std::string& line : geometry_file_lines(experiment, REGION_RECORD{1, 1, 100, 80})) geometry << line << '\n';
  return status == STATUS_GOOD ? 0 : 1;
}
