// CBF images through the CBF library: our files read back by the library's
// own tool and by our reader, files written by the library read by our
// reader, and damaged files.

#include <gtest/gtest.h>

#include <cbflib/cbf.h>
#include <cbflib/cbf_simple.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fileio/detector/cbf_auxiliary.h"
#include "support/chosen_file.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/image_cut_warning.h"
#include "fileio/detector/cbf_sections.h"
#include "fileio_fixture.h"
#include "graphics/system/session/macro_graphics.h"
#include "records/input_options.h"
#include "script_files.h"

// The CBF library leaks a few bytes of its parser's state when it meets a
// syntax error in a damaged file: those leaks are the library's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcbf.so\n"; }

namespace talvo::test::cbf_test {
namespace {

// The integers written for real values: the integer part towards zero of
// the value moved 0.4999 away from zero.
float written_integer(float value) {
  return std::trunc(value < 0.0f ? static_cast<double>(value) - 0.4999 : static_cast<double>(value) + 0.4999);
}

bool tool_present(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// The 4-byte elements of the first binary section of an uncompressed file.
std::vector<int32_t> binary_elements(const std::vector<unsigned char>& bytes, std::size_t count) {
  const unsigned char marker[4] = {0x0C, 0x1A, 0x04, 0xD5};
  for (std::size_t i = 0; i + 4 + 4 * count <= bytes.size(); ++i) {
    if (std::memcmp(bytes.data() + i, marker, 4) != 0) continue;
    std::vector<int32_t> values(count);
    std::memcpy(values.data(), bytes.data() + i + 4, 4 * count);
    return values;
  }
  return {};
}

// One data block of a file written through the library alone: an array of
// nx by ny under the array name "frame_data", with pixel sizes, an overload
// value and a wavelength, and a row of another array before its own rows
// in the structure list. Integer elements are stored as the library is
// given them (element_size bytes each, signed or unsigned); reals as
// 4-byte reals.
struct LibraryBlock {
  int nx = 0;
  int ny = 0;
  const void* elements = nullptr;
  std::size_t element_size = 4;
  bool element_signed = true;
  unsigned int compression = CBF_NONE;
  bool reals = false;
  double x_size = 172e-6;
  double y_size = 100e-6;
  double overload = 1048500.0;
  double wavelength = 1.25;
};

void add_library_block(cbf_handle h, const std::string& name, const LibraryBlock& block) {
  ASSERT_EQ(cbf_new_datablock(h, name.c_str()), 0);
  cbf_new_category(h, "diffrn");
  cbf_new_column(h, "id");
  cbf_set_value(h, "D1");
  cbf_new_category(h, "diffrn_radiation");
  cbf_new_column(h, "diffrn_id");
  cbf_set_value(h, "D1");
  cbf_new_column(h, "wavelength_id");
  cbf_set_value(h, "L1");
  cbf_new_category(h, "diffrn_radiation_wavelength");
  cbf_new_column(h, "id");
  cbf_set_value(h, "L1");
  cbf_new_column(h, "wavelength");
  cbf_set_doublevalue(h, "%g", block.wavelength);
  cbf_new_category(h, "diffrn_detector");
  cbf_new_column(h, "id");
  cbf_set_value(h, "DETECTOR1");
  cbf_new_column(h, "diffrn_id");
  cbf_set_value(h, "D1");
  cbf_new_category(h, "diffrn_detector_element");
  cbf_new_column(h, "id");
  cbf_set_value(h, "ELEMENT1");
  cbf_new_column(h, "detector_id");
  cbf_set_value(h, "DETECTOR1");
  cbf_new_category(h, "diffrn_data_frame");
  cbf_new_column(h, "id");
  cbf_set_value(h, "F1");
  cbf_new_column(h, "detector_element_id");
  cbf_set_value(h, "ELEMENT1");
  cbf_new_column(h, "array_id");
  cbf_set_value(h, "frame_data");
  cbf_new_column(h, "binary_id");
  cbf_set_integervalue(h, 1);
  const char* ids[] = {"other", "frame_data", "frame_data"};
  const int indices[] = {1, 1, 2};
  const int dimensions[] = {3, block.nx, block.ny};
  cbf_new_category(h, "array_structure_list");
  cbf_new_column(h, "array_id");
  cbf_new_column(h, "index");
  cbf_new_column(h, "dimension");
  cbf_new_column(h, "precedence");
  cbf_new_column(h, "direction");
  for (int r = 0; r < 3; ++r) {
    cbf_new_row(h);
    cbf_find_column(h, "array_id");
    cbf_set_value(h, ids[r]);
    cbf_find_column(h, "index");
    cbf_set_integervalue(h, indices[r]);
    cbf_find_column(h, "dimension");
    cbf_set_integervalue(h, dimensions[r]);
    cbf_find_column(h, "precedence");
    cbf_set_integervalue(h, indices[r]);
    cbf_find_column(h, "direction");
    cbf_set_value(h, "increasing");
  }
  cbf_new_category(h, "array_element_size");
  cbf_new_column(h, "array_id");
  cbf_set_value(h, "frame_data");
  cbf_new_row(h);
  cbf_set_value(h, "frame_data");
  cbf_new_column(h, "index");
  cbf_rewind_row(h);
  cbf_set_integervalue(h, 1);
  cbf_next_row(h);
  cbf_set_integervalue(h, 2);
  cbf_new_column(h, "size");
  cbf_rewind_row(h);
  cbf_set_doublevalue(h, "%g", block.x_size);
  cbf_next_row(h);
  cbf_set_doublevalue(h, "%g", block.y_size);
  cbf_new_category(h, "array_intensities");
  cbf_new_column(h, "array_id");
  cbf_set_value(h, "frame_data");
  cbf_new_column(h, "binary_id");
  cbf_set_integervalue(h, 1);
  cbf_new_column(h, "linearity");
  cbf_set_value(h, "linear");
  cbf_new_column(h, "overload");
  cbf_set_doublevalue(h, "%g", block.overload);
  cbf_new_category(h, "array_data");
  cbf_new_column(h, "array_id");
  cbf_set_value(h, "frame_data");
  cbf_new_column(h, "binary_id");
  cbf_set_integervalue(h, 1);
  cbf_new_column(h, "data");
  const std::size_t count = static_cast<std::size_t>(block.nx) * static_cast<std::size_t>(block.ny);
  const std::size_t element_size = block.reals ? sizeof(float) : block.element_size;
  std::vector<unsigned char> copy(static_cast<const unsigned char*>(block.elements),
                                  static_cast<const unsigned char*>(block.elements) + count * element_size);
  if (block.reals)
    ASSERT_EQ(cbf_set_realarray(h, block.compression, 1, copy.data(), sizeof(float), count), 0);
  else
    ASSERT_EQ(cbf_set_integerarray(h, block.compression, 1, copy.data(), element_size, block.element_signed ? 1 : 0,
                                   count),
              0);
}

// A file of the blocks, in order: the first named "library", the others
// "frame_2", "frame_3" and so on.
void write_library_blocks(const std::string& path, const std::vector<LibraryBlock>& blocks) {
  cbf_handle h = nullptr;
  ASSERT_EQ(cbf_make_handle(&h), 0);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    add_library_block(h, b == 0 ? std::string("library") : "frame_" + std::to_string(b + 1), blocks[b]);
    if (::testing::Test::HasFatalFailure()) break;
  }
  std::FILE* f = std::fopen(path.c_str(), "w+b");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(cbf_write_file(h, f, 1, CBF, MIME_HEADERS | MSG_DIGEST, 0), 0);
  cbf_free_handle(h);
}

// A file of one such block of integers.
void write_library_file(const std::string& path, int nx, int ny, const void* elements, std::size_t element_size,
                        bool element_signed, unsigned int compression) {
  LibraryBlock block;
  block.nx = nx;
  block.ny = ny;
  block.elements = elements;
  block.element_size = element_size;
  block.element_signed = element_signed;
  block.compression = compression;
  write_library_blocks(path, {block});
}

void write_library_file(const std::string& path, int nx, int ny, const std::vector<int32_t>& values,
                        unsigned int compression) {
  write_library_file(path, nx, ny, values.data(), sizeof(int32_t), true, compression);
}

// A library handle holding the file, at the data of the first array of
// its first data block; null when the library cannot read that far. The
// caller frees the handle.
cbf_handle library_at_first_array(const std::string& path) {
  cbf_handle h = nullptr;
  if (cbf_make_handle(&h) != 0) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f != nullptr && cbf_read_file(h, f, MSG_DIGEST) == 0 && cbf_rewind_datablock(h) == 0 &&
      cbf_find_category(h, "array_data") == 0 && cbf_find_column(h, "data") == 0 && cbf_rewind_row(h) == 0)
    return h;
  cbf_free_handle(h);
  return nullptr;
}

// The array of the file's first data block as the library itself reads it,
// as doubles; empty when the library cannot read it.
std::vector<double> library_first_array(const std::string& path) {
  cbf_handle h = library_at_first_array(path);
  if (h == nullptr) return {};
  std::vector<double> values;
  unsigned int compression = 0;
  int binary_id = 0;
  std::size_t element_size = 0;
  int element_signed = 0;
  int element_unsigned = 0;
  std::size_t elements = 0;
  int minimum = 0;
  int maximum = 0;
  int real_array = 0;
  if (cbf_get_arrayparameters(h, &compression, &binary_id, &element_size, &element_signed, &element_unsigned,
                              &elements, &minimum, &maximum, &real_array) == 0) {
    std::size_t got = 0;
    if (real_array != 0) {
      std::vector<float> reals(elements);
      if (cbf_get_realarray(h, &binary_id, reals.data(), sizeof(float), elements, &got) == 0 && got == elements)
        values.assign(reals.begin(), reals.end());
    } else {
      std::vector<int32_t> whole(elements);
      if (cbf_get_integerarray(h, &binary_id, whole.data(), sizeof(int32_t), 1, elements, &got) == 0 &&
          got == elements)
        values.assign(whole.begin(), whole.end());
    }
  }
  cbf_free_handle(h);
  return values;
}

class CbfFiles : public FileioRun {
 protected:
  void SetUp() override {
    FileioRun::SetUp();
    experiment.wavelength = 1.0e-10f;
    experiment.x_pixel_size = 1.0e-4f;
    experiment.y_pixel_size = 2.0e-4f;
  }
  // Writes the record through the console dialogue.
  void write(const IMAGE_RECORD& record, int32_t integers, const std::string& name) {
    input(path(name) + "\n");
    int32_t retstat = -9;
    FIO_OUT_CBF(false, integers, record, experiment, retstat, status);
    ASSERT_EQ(retstat, 0);
    ASSERT_EQ(status, STATUS_GOOD);
  }
  int32_t read(const std::string& name, IMAGE_RECORD& record, EXPERIMENT_RECORD& ex) {
    std::string file_name = path(name);
    int32_t retstat = -9;
    FIO_IN_CBF(true, file_name, record, ex, retstat, status);
    return retstat;
  }
  // The same, giving what the reader said on the console.
  int32_t read_saying(const std::string& name, IMAGE_RECORD& record, EXPERIMENT_RECORD& ex, std::string& said) {
    ConsoleCapture console;
    const int32_t retstat = read(name, record, ex);
    said = console.text();
    return retstat;
  }
  EXPERIMENT_RECORD experiment;
};

TEST_F(CbfFiles, RealsReadBackExactly) {
  IMAGE_RECORD out = make_record(6, 5, false);
  out.data[3] = 1.0e-30f;
  out.data[4] = -3.4e38f;
  out.image_type = 1;
  write(out, 0, "reals.cbf");
  EXPECT_EQ(talvo::fileio_state().cbf.output_name, path("reals.cbf"));

  IMAGE_RECORD in = make_record(8, 8, true);
  in.overload_value = 5.0f;
  in.roi = {2, 2, 3, 3};
  const image_array<float> before = in.data;
  EXPERIMENT_RECORD ex;
  ASSERT_EQ(read("reals.cbf", in, ex), 0);
  EXPECT_EQ(in.size.x, 6);
  EXPECT_EQ(in.size.y, 5);
  for (int32_t y = 1; y <= 5; ++y)
    for (int32_t x = 1; x <= 6; ++x) EXPECT_EQ(in.data[in.index(x, y)], out.data[out.index(x, y)]);
  // Beyond the image the array is untouched.
  EXPECT_EQ(in.data[in.index(7, 1)], before[in.index(7, 1)]);
  EXPECT_EQ(in.data[in.index(1, 6)], before[in.index(1, 6)]);
  EXPECT_FLOAT_EQ(ex.x_pixel_size, 1.0e-4f);
  EXPECT_FLOAT_EQ(ex.y_pixel_size, 2.0e-4f);
  EXPECT_FALSE(ex.pixel_sizes_defined);
  EXPECT_EQ(in.overload_value, 5.0f);  // the file has none
  EXPECT_EQ(in.title, path("reals.cbf"));
  EXPECT_EQ(in.x_axis_label, "Columns");
  EXPECT_EQ(in.z_axis_label, "Intensity");
  EXPECT_EQ(in.image_type, 1);
  EXPECT_EQ(in.XAXIS[5], 5.5f);
  // With variances the region becomes the image, each variance its value.
  EXPECT_EQ(in.roi.x_end, 6);
  EXPECT_EQ(in.roi.y_end, 5);
  EXPECT_EQ(in.variances[in.index(6, 5)], in.data[in.index(6, 5)]);
}

TEST_F(CbfFiles, NotANumberWrittenAsAnIntegerIsCounted) {
  IMAGE_RECORD out = make_record(4, 1, false);
  out.image_type = 1;
  const float values[] = {1.0f, std::numeric_limits<float>::quiet_NaN(), 3.0e9f,
                          std::numeric_limits<float>::quiet_NaN()};
  std::copy(values, values + 4, out.data.begin());
  ConsoleCapture console;
  write(out, 1, "not_numbers.cbf");
  const std::string said = console.text();
  EXPECT_NE(said.find("WARNING: 1 values lie beyond the integers that can be written\n"), std::string::npos) << said;
  EXPECT_NE(said.find("WARNING: 2 values are not numbers (NaN): each has been written as 0\n"), std::string::npos)
      << said;
}

TEST_F(CbfFiles, IntegersOfTheRegionReadByTheLibraryTool) {
  if (!tool_present("cif2cbf")) GTEST_SKIP() << "cif2cbf (cbflib-bin) is not installed";
  IMAGE_RECORD out = make_record(6, 5, false);
  out.image_type = 1;
  // The region (2, 2) to (5, 3): the rounding rule on its eight values.
  // Values beyond 2**30 are clamped there, so that every difference of the
  // byte-offset compression fits 32 bits.
  // Negative whole numbers (detector flags) are written unchanged.
  const float values[] = {2.5f, 2.6f, 2.5002f, -1.0f, -0.4f, -1.6f, 3.0e9f, -3.0e9f};
  const int32_t expected[] = {2, 3, 3, -1, 0, -2, 1073741823, -1073741824};
  out.roi = {2, 2, 5, 3};
  for (int k = 0; k < 8; ++k) out.data[out.index(2 + k % 4, 2 + k / 4)] = values[k];
  {
    ConsoleCapture console;
    write(out, 1, "integers.cbf");
    const std::string said = console.text();
    EXPECT_NE(said.find("WARNING: 2 values lie beyond the integers that can be written\n"
                        "         (-1073741824 to 1073741823): each has been written as the nearer limit\n"),
              std::string::npos)
        << said;
  }

  const std::string copy = path("copy.cbf");
  const std::string command =
      "cif2cbf -i " + path("integers.cbf") + " -o " + copy + " -c none -e none -m headers > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<unsigned char> bytes = read_file(copy);
  EXPECT_EQ(binary_elements(bytes, 8), std::vector<int32_t>(expected, expected + 8));
  const std::string text = text_of(copy);
  EXPECT_NE(text.find("_diffrn_radiation_wavelength.wavelength 1.0000"), std::string::npos);
  EXPECT_NE(text.find(" image_1 1 4 1 increasing 'Real Space Distance'"), std::string::npos);
  EXPECT_NE(text.find(" image_1 2 2 2 increasing 'Real Space Distance'"), std::string::npos);
  EXPECT_NE(text.find(" image_1 1 0.0001"), std::string::npos);
  EXPECT_NE(text.find("_array_intensities.linearity linear"), std::string::npos);

  // Our reader agrees with the tool.
  IMAGE_RECORD in = make_record(4, 4, false);
  EXPERIMENT_RECORD ex;
  ASSERT_EQ(read("integers.cbf", in, ex), 0);
  EXPECT_EQ(in.size.x, 4);
  EXPECT_EQ(in.size.y, 2);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(in.data[in.index(1 + k % 4, 1 + k / 4)], static_cast<float>(expected[k]));
}

// Both outputs name the array's layout for readers other than our own:
// the array structure in the header, and the dimensions in the binary
// section's MIME header, where the library's own tools and many readers
// take the image size from.
TEST_F(CbfFiles, WrittenFilesDescribeTheirArrayForOtherReaders) {
  IMAGE_RECORD out = make_record(7, 5, false);
  for (std::size_t i = 0; i < out.data.size(); ++i) out.data[i] = static_cast<float>(i % 11) * 3.0f - 4.0f;
  out.roi = {2, 2, 5, 4};
  struct Case {
    int32_t integers;
    const char* file;
    const char* encoding;
    const char* compression;
    const char* converted_to;
  };
  const Case cases[] = {
      {0, "reals.cbf", "_array_structure.encoding_type 'signed 32-bit real IEEE'",
       "_array_structure.compression_type none", "none"},
      {1, "integers.cbf", "_array_structure.encoding_type 'signed 32-bit integer'",
       "_array_structure.compression_type byte_offset", "packed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    {
      ConsoleCapture quiet;
      write(out, c.integers, c.file);
    }
    const std::string text = text_of(path(c.file));
    const std::size_t binary = text.find("--CIF-BINARY-FORMAT-SECTION--");
    const std::size_t data_start = text.find("\x0c\x1a\x04\xd5");
    ASSERT_NE(binary, std::string::npos);
    ASSERT_NE(data_start, std::string::npos);
    const std::string mime = text.substr(binary, data_start - binary);
    EXPECT_NE(mime.find("\r\nX-Binary-Size-Fastest-Dimension: 4\r\n"), std::string::npos) << mime;
    EXPECT_NE(mime.find("\r\nX-Binary-Size-Second-Dimension: 3\r\n"), std::string::npos) << mime;
    EXPECT_NE(mime.find("\r\nX-Binary-Number-of-Elements: 12\r\n"), std::string::npos) << mime;
    const std::string header = text.substr(0, binary);
    for (const std::string& line :
         {std::string("_array_structure.id image_1"), std::string(c.encoding), std::string(c.compression),
          std::string("_array_structure.byte_order little_endian")})
      EXPECT_NE(header.find(line + "\r\n"), std::string::npos) << line;

    // The library gives the dimensions back from the binary section.
    cbf_handle h = library_at_first_array(path(c.file));
    ASSERT_NE(h, nullptr);
    unsigned int compression = 0;
    int id = 0;
    std::size_t element_size = 0;
    std::size_t elements = 0;
    std::size_t fastest = 0;
    std::size_t second = 0;
    std::size_t slowest = 0;
    std::size_t padding = 0;
    const char* byte_order = nullptr;
    int element_signed = 0;
    int element_unsigned = 0;
    int minimum = 0;
    int maximum = 0;
    if (c.integers != 0) {
      EXPECT_EQ(cbf_get_integerarrayparameters_wdims_fs(h, &compression, &id, &element_size, &element_signed,
                                                        &element_unsigned, &elements, &minimum, &maximum, &byte_order,
                                                        &fastest, &second, &slowest, &padding),
                0);
    } else {
      EXPECT_EQ(cbf_get_realarrayparameters_wdims_fs(h, &compression, &id, &element_size, &elements, &byte_order,
                                                     &fastest, &second, &slowest, &padding),
                0);
    }
    EXPECT_EQ(fastest, 4u);
    EXPECT_EQ(second, 3u);
    EXPECT_EQ(elements, 12u);
    cbf_free_handle(h);

    // The library's tool converts the file and keeps its description.
    if (!tool_present("cif2cbf")) continue;
    const std::string copy = path(std::string("copy_") + c.file);
    const std::string command =
        "cif2cbf -i " + path(c.file) + " -o " + copy + " -c " + c.converted_to + " -e none -m headers > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string converted = text_of(copy);
    EXPECT_NE(converted.find("X-Binary-Size-Fastest-Dimension: 4\r\n"), std::string::npos);
    EXPECT_NE(converted.find("X-Binary-Size-Second-Dimension: 3\r\n"), std::string::npos);
    EXPECT_NE(converted.find(c.encoding), std::string::npos);
    IMAGE_RECORD back = make_record(4, 3, false);
    EXPERIMENT_RECORD ex;
    ASSERT_EQ(read(std::string("copy_") + c.file, back, ex), 0);
    for (int32_t y = 1; y <= 3; ++y)
      for (int32_t x = 1; x <= 4; ++x)
        EXPECT_EQ(back.data[back.index(x, y)], out.data[out.index(x + 1, y + 1)]) << x << "," << y;
  }
}

TEST_F(CbfFiles, AxisTypesAndAngularSizesFollowTheDataKind) {
  struct Case {
    int32_t kind;
    const char* row_1;
    const char* row_2;
    const char* size_1;
    const char* size_2;
  };
  const Case cases[] = {
      {1, "'Real Space Distance'", "'Real Space Distance'", " 0.01", " 0.01"},
      {2, "'2 Theta Angle'", "Azimuth", " 0.572958", " 0.572958"},
      {3, "'Real Space Distance'", "Azimuth", " 0.01", " 0.572958"},
      {6, "D-Spacings", "Azimuth", " 0.01", " 0.572958"},
  };
  experiment.x_pixel_size = 0.01f;
  experiment.y_pixel_size = 0.01f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    IMAGE_RECORD out = make_record(3, 2, false);
    out.image_type = c.kind;
    write(out, 0, "kind.cbf");
    const std::string text = text_of(path("kind.cbf"));
    EXPECT_NE(text.find(std::string(" image_1 1 3 1 increasing ") + c.row_1 + "\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string(" image_1 2 2 2 increasing ") + c.row_2 + "\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string(" image_1 1") + c.size_1 + "\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string(" image_1 2") + c.size_2 + "\r\n"), std::string::npos);
  }
}

TEST_F(CbfFiles, LibraryWrittenFilesAreRead) {
  const int nx = 9;
  const int ny = 7;
  std::vector<int32_t> values(static_cast<std::size_t>(nx * ny));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int32_t>(i * i) - 40;
  values[5] = 1000000;
  write_library_file(path("library.cbf"), nx, ny, values, CBF_PACKED);

  // A data array smaller than the image keeps its first columns and rows.
  IMAGE_RECORD in = make_record(5, 4, false);
  in.overload_value = 5.0f;
  EXPERIMENT_RECORD ex;
  ASSERT_EQ(read("library.cbf", in, ex), 0);
  EXPECT_EQ(in.size.x, 5);
  EXPECT_EQ(in.size.y, 4);
  for (int32_t y = 1; y <= 4; ++y)
    for (int32_t x = 1; x <= 5; ++x)
      EXPECT_EQ(in.data[in.index(x, y)], static_cast<float>(values[static_cast<std::size_t>((y - 1) * nx + x - 1)]));
  EXPECT_EQ(in.overload_value, 1048500.0f);
  EXPECT_FLOAT_EQ(ex.x_pixel_size, 172e-6f);
  EXPECT_FLOAT_EQ(ex.y_pixel_size, 100e-6f);

  // Pixel sizes and an overload value that are not numbers a record can
  // hold leave them as they were; the pixels are still read.
  std::string text = text_of(path("library.cbf"));
  const std::size_t size_1 = text.find(" 0.000172");
  const std::size_t size_2 = text.find(" 0.0001", size_1 + 1);
  const std::size_t overload = text.find(" 1.0485e+06");
  ASSERT_NE(size_1, std::string::npos);
  ASSERT_NE(size_2, std::string::npos);
  ASSERT_NE(overload, std::string::npos);
  text.replace(overload, 11, " inf");
  text.replace(size_2, 7, " 1e300");
  text.replace(size_1, 9, " nan");
  write_file(path("not_numbers.cbf"), std::vector<unsigned char>(text.begin(), text.end()));
  EXPERIMENT_RECORD kept;
  kept.x_pixel_size = 3.0e-4f;
  kept.y_pixel_size = 4.0e-4f;
  in.overload_value = 7.0f;
  ASSERT_EQ(read("not_numbers.cbf", in, kept), 0);
  EXPECT_EQ(in.overload_value, 7.0f);
  EXPECT_EQ(kept.x_pixel_size, 3.0e-4f);
  EXPECT_EQ(kept.y_pixel_size, 4.0e-4f);
  EXPECT_EQ(in.data[in.index(2, 1)], static_cast<float>(values[1]));

  // The tool's own conversion of our file to another compression.
  if (!tool_present("cif2cbf")) GTEST_SKIP() << "cif2cbf (cbflib-bin) is not installed";
  IMAGE_RECORD out = make_record(6, 5, false);
  for (std::size_t i = 0; i < out.data.size(); ++i) out.data[i] = static_cast<float>(i * 37 % 1000) - 100.0f;
  write(out, 1, "ours.cbf");
  const std::string command = "cif2cbf -i " + path("ours.cbf") + " -o " + path("canonical.cbf") +
                              " -c canonical -e none -m headers > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  IMAGE_RECORD back = make_record(6, 5, false);
  ASSERT_EQ(read("canonical.cbf", back, ex), 0);
  for (std::size_t i = 0; i < out.data.size(); ++i) EXPECT_EQ(back.data[i], written_integer(out.data[i]));
}

// An image written by the library larger than the arrays is cut to them and
// warned of as every image is: in the warning box when the name came from
// the graphical input, on the console when it was asked there; one that
// fits is not warned of.
TEST_F(CbfFiles, AnImageCutToTheArraysIsWarnedOfAsEveryImageIs) {
  const int nx = 9;
  const int ny = 7;
  std::vector<int32_t> values(static_cast<std::size_t>(nx * ny));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int32_t>(i);
  write_library_file(path("big.cbf"), nx, ny, values, CBF_BYTE_OFFSET);
  struct Case {
    int32_t x, y;
    bool warned;
  };
  for (const Case c : {Case{5, 7, true}, Case{9, 4, true}, Case{5, 4, true}, Case{9, 7, false}, Case{10, 8, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
    IMAGE_RECORD in = make_record(c.x, c.y, false);
    const std::vector<std::string> lines = image_cut_lines(nx, ny, in.dim);
    EXPERIMENT_RECORD ex;
    {
      WarningBoxes boxes;
      ConsoleCapture console;
      ASSERT_EQ(read("big.cbf", in, ex), 0);
      EXPECT_EQ(in.size.x, std::min(nx, c.x));
      EXPECT_EQ(in.size.y, std::min(ny, c.y));
      const std::string text = console.text();
      EXPECT_EQ(boxes.boxes, c.warned ? std::vector<std::vector<std::string>>{lines}
                                      : std::vector<std::vector<std::string>>{});
      EXPECT_EQ(text.find("bigger than the"), std::string::npos) << text;
    }
    WarningBoxes boxes;
    ConsoleCapture console;
    input(path("big.cbf") + "\n");
    std::string file_name = "default.cbf";
    int32_t retstat = -9;
    FIO_IN_CBF(false, file_name, in, ex, retstat, status);
    const std::string text = console.text();
    ASSERT_EQ(retstat, 0);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(text.find("WARNING: " + lines[0] + "\n         " + lines[1] + "\n") != std::string::npos, c.warned)
        << text;
  }
}

// A file of several data blocks (frames of a series) is read as its first
// block: its size, its pixels (as the library itself reads that block) and
// its experiment values, whatever the later blocks hold, smaller ones too.
TEST_F(CbfFiles, TheFirstOfSeveralDataBlocksIsTheImage) {
  struct Frame {
    int nx;
    int ny;
  };
  const std::vector<std::vector<Frame>> files = {
      {{5, 4}},
      {{5, 4}, {5, 4}},
      {{5, 4}, {3, 2}, {4, 3}},
  };
  const std::pair<bool, const char*> kinds[] = {{false, "byte-offset integers"}, {true, "uncompressed reals"}};
  for (const auto& [reals, kind] : kinds) {
    for (const std::vector<Frame>& frames : files) {
      SCOPED_TRACE(std::string(kind) + ", " + std::to_string(frames.size()) + " blocks");
      std::vector<std::vector<int32_t>> whole(frames.size());
      std::vector<std::vector<float>> real(frames.size());
      std::vector<LibraryBlock> blocks(frames.size());
      for (std::size_t b = 0; b < frames.size(); ++b) {
        const std::size_t count = static_cast<std::size_t>(frames[b].nx * frames[b].ny);
        for (std::size_t i = 0; i < count; ++i) {
          whole[b].push_back(static_cast<int32_t>(1000 * b + 7 * i) - 20);
          real[b].push_back(static_cast<float>(whole[b].back()) + 0.25f);
        }
        LibraryBlock& block = blocks[b];
        block.nx = frames[b].nx;
        block.ny = frames[b].ny;
        block.reals = reals;
        block.elements = reals ? static_cast<const void*>(real[b].data()) : whole[b].data();
        block.compression = reals ? CBF_NONE : CBF_BYTE_OFFSET;
        block.x_size = 172e-6 * static_cast<double>(b + 1);
        block.y_size = 100e-6 * static_cast<double>(b + 1);
        block.overload = 1000.0 * static_cast<double>(b + 1);
        block.wavelength = 1.25 + static_cast<double>(b);
      }
      write_library_blocks(path("blocks.cbf"), blocks);
      const std::vector<double> first = library_first_array(path("blocks.cbf"));
      ASSERT_EQ(first.size(), static_cast<std::size_t>(frames[0].nx * frames[0].ny));

      IMAGE_RECORD in = make_record(6, 6, false);
      EXPERIMENT_RECORD ex;
      std::string said;
      int32_t retstat = read_saying("blocks.cbf", in, ex, said);
      ASSERT_EQ(retstat, 0) << said;
      EXPECT_EQ(said, "");
      EXPECT_EQ(in.size.x, frames[0].nx);
      EXPECT_EQ(in.size.y, frames[0].ny);
      for (int32_t y = 1; y <= frames[0].ny; ++y)
        for (int32_t x = 1; x <= frames[0].nx; ++x)
          EXPECT_EQ(in.data[in.index(x, y)],
                    static_cast<float>(first[static_cast<std::size_t>((y - 1) * frames[0].nx + x - 1)]))
              << "at " << x << ", " << y;
      EXPECT_EQ(in.overload_value, 1000.0f);
      EXPECT_FLOAT_EQ(ex.x_pixel_size, 172e-6f);
      EXPECT_FLOAT_EQ(ex.y_pixel_size, 100e-6f);

      // The experiment values the file gives come from the first block too.
      INPUT_OPTIONS_BLOCK options;
      EXPERIMENT_RECORD values;
      {
        ConsoleCapture console;
        FIO_IN_AUXILIARY(options, path("blocks.cbf"), retstat, values, status);
      }
      ASSERT_EQ(retstat, 0);
      EXPECT_TRUE(values.wavelength_defined);
      EXPECT_FLOAT_EQ(values.wavelength, 1.25e-10f);
      EXPECT_TRUE(values.pixel_sizes_defined);
      EXPECT_FLOAT_EQ(values.x_pixel_size, 172e-6f);
      EXPECT_FLOAT_EQ(values.y_pixel_size, 100e-6f);
    }
  }
}

// Integer arrays come in at the size and sign the file gives them, in
// every compression: unsigned values above the signed range, the largest
// value of each type and negative signed values keep their values.
TEST_F(CbfFiles, EveryElementTypeAndCompressionIsReadAtItsOwnSizeAndSign) {
  constexpr int nx = 4;
  constexpr int ny = 3;
  const std::vector<double> u8 = {0, 1, 255, 128, 127, 254, 7, 100, 200, 3, 250, 9};
  const std::vector<double> s8 = {0, -1, 127, -128, 5, -5, 100, -100, 1, 2, -3, 4};
  const std::vector<double> u16 = {0, 1, 65535, 40000, 32768, 65534, 7, 1000, 50000, 12, 65000, 300};
  const std::vector<double> s16 = {0, -1, 32767, -32768, 1000, -1000, 7, -7, 20000, -20000, 3, 4};
  const std::vector<double> u32 = {0, 1, 65535, 40000, 3000000000.0, 4294967295.0, 7, 100000, 2147483648.0, 12, 5, 6};
  // Signed neighbours differ by less than 2**31: the library's byte-offset
  // compression holds no larger difference.
  const std::vector<double> s32 = {0, -1, 1073741823.0, -1073741824.0, 70000, -70000, 7, -7, 1, 2, 3, 4};
  struct Type {
    const char* name;
    std::size_t size;
    bool is_signed;
    const std::vector<double>* values;
  };
  const Type types[] = {
      {"unsigned 8-bit", 1, false, &u8},  {"signed 8-bit", 1, true, &s8},   {"unsigned 16-bit", 2, false, &u16},
      {"signed 16-bit", 2, true, &s16},   {"unsigned 32-bit", 4, false, &u32}, {"signed 32-bit", 4, true, &s32},
  };
  const std::pair<unsigned int, const char*> compressions[] = {
      {CBF_NONE, "none"},           {CBF_BYTE_OFFSET, "byte offset"}, {CBF_PACKED, "packed"},
      {CBF_PACKED_V2, "packed v2"}, {CBF_CANONICAL, "canonical"},
  };
  for (const Type& type : types) {
    std::vector<unsigned char> elements(type.values->size() * type.size);
    for (std::size_t i = 0; i < type.values->size(); ++i) {
      const double v = (*type.values)[i];
      const uint64_t bits = type.is_signed ? static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
      unsigned char* at = elements.data() + i * type.size;
      if (type.size == 1) {
        const auto e = static_cast<uint8_t>(bits);
        std::memcpy(at, &e, 1);
      } else if (type.size == 2) {
        const auto e = static_cast<uint16_t>(bits);
        std::memcpy(at, &e, 2);
      } else {
        const auto e = static_cast<uint32_t>(bits);
        std::memcpy(at, &e, 4);
      }
    }
    for (const auto& [compression, compression_name] : compressions) {
      // The library's canonical codec loses the negative values of signed
      // 8- and 16-bit elements, whatever size they are asked for at.
      if (compression == CBF_CANONICAL && type.is_signed && type.size < 4) continue;
      SCOPED_TRACE(std::string(type.name) + ", " + compression_name);
      write_library_file(path("typed.cbf"), nx, ny, elements.data(), type.size, type.is_signed, compression);
      IMAGE_RECORD in = make_record(nx, ny, false);
      EXPERIMENT_RECORD ex;
      std::string said;
      const int32_t retstat = read_saying("typed.cbf", in, ex, said);
      ASSERT_EQ(retstat, 0) << said;
      for (int32_t y = 1; y <= ny; ++y)
        for (int32_t x = 1; x <= nx; ++x)
          EXPECT_EQ(in.data[in.index(x, y)], static_cast<float>((*type.values)[static_cast<std::size_t>((y - 1) * nx + x - 1)]))
              << "at " << x << ", " << y;
    }
  }
}

// Files written by the CBF library's tools (data/cbf_tool/make_cbf_tool_files.sh)
// name their frame category "diffrn_frame_data"; a file with no frame
// category at all names its one array in the array data.
TEST_F(CbfFiles, FilesOfTheLibraryToolsAreRead) {
  const std::string folder = std::string(TALVO_TEST_DATA) + "/cbf_tool/";
  const std::string byte_offset = text_of(folder + "frame_byte_offset.cbf");
  std::string no_frame = byte_offset;
  for (std::size_t at = no_frame.find("_diffrn_frame_data."); at != std::string::npos;
       at = no_frame.find("_diffrn_frame_data.", at))
    no_frame.replace(at, 19, "_diffrn_frame_note.");
  write_file(path("no_frame.cbf"), std::vector<unsigned char>(no_frame.begin(), no_frame.end()));
  for (const std::string& name :
       {folder + "frame_packed.cbf", folder + "frame_byte_offset.cbf", path("no_frame.cbf")}) {
    SCOPED_TRACE(name);
    IMAGE_RECORD in = make_record(6, 6, false);
    EXPERIMENT_RECORD ex;
    std::string file_name = name;
    int32_t retstat = -9;
    ConsoleCapture console;
    FIO_IN_CBF(true, file_name, in, ex, retstat, status);
    const std::string said = console.text();
    ASSERT_EQ(retstat, 0) << said;
    EXPECT_EQ(in.size.x, 4);
    EXPECT_EQ(in.size.y, 5);
    for (int32_t y = 1; y <= 5; ++y)
      for (int32_t x = 1; x <= 4; ++x)
        EXPECT_EQ(in.data[in.index(x, y)], static_cast<float>((37 * ((y - 1) * 4 + x - 1) + 5) % 65000));
    // The library finds the pixel sizes through the frame category only.
    if (name == path("no_frame.cbf")) continue;
    EXPECT_EQ(said, "");
    EXPECT_FLOAT_EQ(ex.x_pixel_size, 1.0e-4f);
    EXPECT_FLOAT_EQ(ex.y_pixel_size, 1.0e-4f);
  }
}

TEST_F(CbfFiles, DamagedFilesLeaveTheRecords) {
  IMAGE_RECORD out = make_record(6, 5, false);
  write(out, 1, "good.cbf");
  const std::string good = text_of(path("good.cbf"));
  auto variant = [&](const std::string& name, const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    write_file(path(name), std::vector<unsigned char>(text.begin(), text.end()));
  };
  variant("index3.cbf", " image_1 2 5 2 ", " image_1 3 5 2 ");
  variant("noindex2.cbf", " image_1 2 5 2 ", " other_1 2 5 2 ");
  variant("huge.cbf", " image_1 2 5 2 ", " image_1 2 500000000 2 ");
  variant("negative.cbf", " image_1 2 5 2 ", " image_1 2 -5 2 ");
  variant("noframe.cbf", "_diffrn_data_frame.array_id image_1", "_diffrn_data_frame.array_id '?'");
  // A NUL byte in the text (the binary section has many of its own).
  variant("nul.cbf", "_diffrn_data_frame.array_id image_1", std::string("_diffrn_data_frame.array_id image\0_1", 36));
  // A data name longer than the format's 75 characters.
  variant("long_name.cbf", "_diffrn_data_frame.array_id image_1",
          "_diffrn_data_frame.array_id image_1 _diffrn_data_frame." + std::string(60, 'x') + " 1");
  const std::size_t marker = good.find("\x0c\x1a\x04\xd5");
  ASSERT_NE(marker, std::string::npos);
  write_file(path("truncated.cbf"), std::vector<unsigned char>(good.begin(), good.begin() + marker + 10));
  write_file(path("empty.cbf"), {});
  std::vector<unsigned char> noise(3000);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>((i * 7919 + 13) % 251);
  write_file(path("noise.cbf"), noise);

  struct Case {
    const char* name;
    int32_t retstat;
  };
  const Case cases[] = {
      {"missing.cbf", 1}, {"index3.cbf", 2},    {"noindex2.cbf", 3}, {"huge.cbf", 3},  {"negative.cbf", 3},
      {"noframe.cbf", 3}, {"truncated.cbf", 5}, {"empty.cbf", 3},    {"noise.cbf", 3},  {"nul.cbf", 3},
      {"long_name.cbf", 3},
  };
  IMAGE_RECORD in = make_record(8, 8, true);
  in.title = "previous";
  in.overload_value = 5.0f;
  const IMAGE_RECORD before = in;
  EXPERIMENT_RECORD ex;
  ex.x_pixel_size = 9.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture out_text;
    const int32_t retstat = read(c.name, in, ex);
    const std::string said = out_text.text();
    EXPECT_EQ(retstat, c.retstat);
    // A file that ends inside its binary section says so, with the bytes
    // it holds and those the section's header gives.
    if (std::string(c.name) == "truncated.cbf") {
      const std::string size_line = good.substr(good.find("X-Binary-Size: ") + 15);
      EXPECT_EQ(said, "WARNING: The file " + path(c.name) + " ends inside its binary section,\n         after 6 of the " +
                          std::to_string(std::stoul(size_line)) + " bytes its header gives: image not input\n");
    }
    if (std::string(c.name) == "huge.cbf" || std::string(c.name) == "nul.cbf" ||
        std::string(c.name) == "long_name.cbf") {
      EXPECT_EQ(said, "ERROR: Problem inputting header information\n");
    }
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(in.data, before.data);
    EXPECT_EQ(in.variances, before.variances);
    EXPECT_EQ(in.size.x, before.size.x);
    EXPECT_EQ(in.title, "previous");
    EXPECT_EQ(in.overload_value, 5.0f);
    EXPECT_EQ(ex.x_pixel_size, 9.0f);
  }
}

// The library's byte-offset decoder stores every element the compressed
// data hold, whatever the header says: a header that gives fewer elements
// than the data hold must not let it write beyond the reader's buffer.
TEST_F(CbfFiles, CompressedDataHoldingMoreElementsThanTheHeaderIsRefused) {
  write(make_record(100, 100, false), 1, "full.cbf");
  std::string text = text_of(path("full.cbf"));
  for (const auto& [from, to] : {std::pair<std::string, std::string>{" image_1 2 100 2 ", " image_1 2 2 2 "},
                                 {"X-Binary-Number-of-Elements: 10000", "X-Binary-Number-of-Elements: 200"}}) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  write_file(path("excess.cbf"), std::vector<unsigned char>(text.begin(), text.end()));
  IMAGE_RECORD in = make_record(120, 120, false);
  const IMAGE_RECORD before = in;
  EXPERIMENT_RECORD ex;
  ConsoleCapture out_text;
  EXPECT_EQ(read("excess.cbf", in, ex), 5);
  EXPECT_EQ(out_text.text(), "ERROR: Problem inputting image data\n");
  EXPECT_EQ(in.data, before.data);
}

// Compressed data that end before the elements the array's dimensions give
// (an image of 16 x 12 whose header was made to say 16 x 24) are refused
// with the file's name and both counts, whichever decodes them: the
// reader's byte-offset decoder, the library's (for data in the other byte
// order), or the library's packed and canonical codecs, which count the
// elements themselves. The library's nibble-offset codec gives no count:
// such data are refused as data that end early, without one. The records
// stay as they were.
TEST_F(CbfFiles, CompressedDataEndingBeforeTheImageAreRefused) {
  std::vector<int32_t> values(192);
  for (int32_t i = 0; i < 192; ++i) values[static_cast<std::size_t>(i)] = i;
  struct Case {
    const char* what;
    unsigned int compression;
    bool big_endian;
    int32_t retstat;
    bool counted;
  };
  const Case cases[] = {
      {"byte offset", CBF_BYTE_OFFSET, false, 5, true}, {"byte offset, big-endian", CBF_BYTE_OFFSET, true, 5, true},
      {"packed", CBF_PACKED, false, 3, true},           {"packed v2", CBF_PACKED_V2, false, 3, true},
      {"canonical", CBF_CANONICAL, false, 3, true},     {"nibble offset", CBF_NIBBLE_OFFSET, false, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_library_file(path("half.cbf"), 16, 12, values, c.compression);
    std::string text = text_of(path("half.cbf"));
    std::vector<std::pair<std::string, std::string>> edits = {
        {" frame_data 2 12 2 ", " frame_data 2 24 2 "},
        {"X-Binary-Number-of-Elements: 192", "X-Binary-Number-of-Elements: 384"}};
    if (c.big_endian) edits.emplace_back("Byte-Order: LITTLE_ENDIAN", "Byte-Order: BIG_ENDIAN");
    for (const auto& [from, to] : edits) {
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    write_file(path("short.cbf"), std::vector<unsigned char>(text.begin(), text.end()));
    IMAGE_RECORD in = make_record(16, 24, false);
    in.title = "previous";
    const IMAGE_RECORD before = in;
    EXPERIMENT_RECORD ex;
    ex.x_pixel_size = 9.0f;
    std::string said;
    const int32_t retstat = read_saying("short.cbf", in, ex, said);
    EXPECT_EQ(retstat, c.retstat);
    EXPECT_EQ(said, "WARNING: The compressed data of the file " + path("short.cbf") + "\n         end " +
                        (c.counted ? "after 192" : "before the last") + " of the 384 elements its header gives: image not input\n");
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(in.data, before.data);
    EXPECT_EQ(in.size.y, before.size.y);
    EXPECT_EQ(in.title, "previous");
    EXPECT_EQ(ex.x_pixel_size, 9.0f);
  }
}

// Compressed data cut short by the file's end, or by a section's declared
// size made smaller, in files the CBF library wrote, for each compression:
// a file that ends inside its binary section says so with the bytes it
// holds and those its header gives; a shorter section is read whole when
// its data still hold every element (the packed codecs' last bytes may be
// padding) and is otherwise refused as data that end early, with the
// count where the codec gives one, never as an unexplained input problem
// (a section of no bytes is no section, and is refused as a header
// problem).
// The records stay as they were.
TEST_F(CbfFiles, CompressedDataCutShortSayWhatIsShort) {
  std::vector<int32_t> values(192);
  for (int32_t i = 0; i < 192; ++i) values[static_cast<std::size_t>(i)] = (i * 7919) % 3000 - 1000;
  struct Compression {
    const char* what;
    unsigned int compression;
  };
  const Compression compressions[] = {{"byte offset", CBF_BYTE_OFFSET},
                                      {"packed", CBF_PACKED},
                                      {"packed v2", CBF_PACKED_V2},
                                      {"canonical", CBF_CANONICAL}};
  const std::string marker("\x0c\x1a\x04\xd5", 4);
  for (const Compression& c : compressions) {
    write_library_file(path("whole.cbf"), 16, 12, values, c.compression);
    const std::string text = text_of(path("whole.cbf"));
    const std::size_t start = text.find(marker) + 4;
    const std::size_t size_at = text.find("X-Binary-Size: ") + 15;
    const std::size_t size = std::stoul(text.substr(size_at));
    for (const std::size_t keep : {std::size_t{0}, size / 4, size / 2, size * 3 / 4}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(keep) + " of " + std::to_string(size) + " bytes");
      std::string shorter = text.substr(0, start + keep) + text.substr(start + size);
      shorter.replace(size_at, std::to_string(size).size(), std::to_string(keep));
      const std::size_t digest = shorter.find("Content-MD5: ");
      shorter.erase(digest, shorter.find('\n', digest) + 1 - digest);
      struct Variant {
        const char* name;
        std::string bytes;
      };
      for (const Variant& v : {Variant{"cut.cbf", text.substr(0, start + keep)}, Variant{"shorter.cbf", shorter}}) {
        SCOPED_TRACE(v.name);
        // A section of no bytes at all is no binary section.
        if (keep == 0 && std::string(v.name) == "shorter.cbf") continue;
        write_file(path(v.name), std::vector<unsigned char>(v.bytes.begin(), v.bytes.end()));
        IMAGE_RECORD in = make_record(16, 12, false);
        in.title = "previous";
        const IMAGE_RECORD before = in;
        EXPERIMENT_RECORD ex;
        std::string said;
        const int32_t retstat = read_saying(v.name, in, ex, said);
        EXPECT_EQ(status, STATUS_GOOD);
        if (std::string(v.name) == "cut.cbf") {
          EXPECT_EQ(said, "WARNING: The file " + path(v.name) + " ends inside its binary section,\n         after " +
                              std::to_string(keep) + " of the " + std::to_string(size) +
                              " bytes its header gives: image not input\n");
        } else if (retstat == 0) {
          EXPECT_NE(c.compression, static_cast<unsigned int>(CBF_BYTE_OFFSET));
          for (int32_t i = 0; i < 192; ++i) ASSERT_EQ(in.data[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)]);
          continue;
        } else {
          const std::string first = "WARNING: The compressed data of the file " + path(v.name) + "\n         end ";
          ASSERT_EQ(said.substr(0, first.size()), first);
          const std::string counted = " of the 192 elements its header gives: image not input\n";
          const std::string rest = said.substr(first.size());
          if (rest.starts_with("after ")) {
            const int held = std::stoi(rest.substr(6));
            EXPECT_GE(held, 0);
            EXPECT_LT(held, 192);
            EXPECT_EQ(rest, "after " + std::to_string(held) + counted);
          } else {
            EXPECT_EQ(rest, "before the last" + counted);
          }
        }
        EXPECT_EQ(retstat, 5);
        EXPECT_EQ(in.data, before.data);
        EXPECT_EQ(in.title, "previous");
      }
    }
  }
}

// A character of the format's text, which the file's text after a binary
// section must hold.
bool text_character(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\n' || c == '\r';
}

// A binary section shorter than its coded data, in files the CBF library
// wrote in each compression, for elements of 2 and 4 bytes, signed and
// unsigned, odd and even in number: the section's declared size made one
// less with its last byte gone from the file, with or without its digest,
// or made one less while every byte stays in the file after it. The
// library's codecs read on past the section's end into the bytes that
// follow and give the last values made from them as a whole image; the
// reader refuses each such file with the elements the section holds (the
// nibble-offset codec gives no count), or reads it exactly where the byte
// lost was padding that no element needs; a byte left after the section
// that is no text character makes the file's text no CBF text, refused as
// a header problem before anything is decoded. The whole file reads
// exactly.
// Byte-offset data whose header says big-endian are decoded by the
// library, which reads them as any other. The records stay as they were
// when a file is refused.
TEST_F(CbfFiles, SectionsShorterThanTheirCodedDataAreRefused) {
  struct Compression {
    const char* what;
    unsigned int compression;
    bool counted;     // the refusal gives the elements held
    bool padded;      // the last byte may be padding
    bool big_endian;  // the header made to say so: the library decodes it
  };
  const Compression compressions[] = {
      {"none", CBF_NONE, true, false, false},
      {"packed", CBF_PACKED, true, false, false},
      {"packed v2", CBF_PACKED_V2, true, false, false},
      {"canonical", CBF_CANONICAL, true, true, false},
      {"byte offset", CBF_BYTE_OFFSET, true, false, false},
      {"byte offset, big-endian", CBF_BYTE_OFFSET, true, false, true},
      {"nibble offset", CBF_NIBBLE_OFFSET, false, false, false},
  };
  struct Shape {
    int nx;
    int ny;
  };
  const std::string marker("\x0c\x1a\x04\xd5", 4);
  for (const Compression& c : compressions) {
    for (const std::size_t element_size : {std::size_t{2}, std::size_t{4}}) {
      for (const bool element_signed : {true, false}) {
        for (const Shape shape : {Shape{7, 5}, Shape{8, 6}}) {
          const std::size_t count = static_cast<std::size_t>(shape.nx * shape.ny);
          // Values of every width the codecs store, negative ones for signed
          // elements; the library's canonical codec does not bring back the
          // negative 2-byte values it writes, so those stay positive.
          const bool negatives = element_signed && !(c.compression == CBF_CANONICAL && element_size == 2);
          std::vector<int64_t> values(count);
          for (std::size_t i = 0; i < count; ++i) {
            int64_t v = static_cast<int64_t>((i * 7919) % 3000);
            if (i % 7 == 3) v = element_size == 2 ? 30000 : 2000000000;
            if (negatives && i % 5 == 1) v = -v;
            values[i] = v;
          }
          values[count - 1] = 5;
          std::vector<unsigned char> elements(count * element_size);
          for (std::size_t i = 0; i < count; ++i) {
            if (element_size == 2) {
              const auto v = static_cast<uint16_t>(values[i]);
              std::memcpy(elements.data() + 2 * i, &v, 2);
            } else {
              const auto v = static_cast<uint32_t>(values[i]);
              std::memcpy(elements.data() + 4 * i, &v, 4);
            }
          }
          const std::string what = std::string(c.what) + ", " + std::to_string(element_size) + " bytes, " +
                                   (element_signed ? "signed, " : "unsigned, ") + std::to_string(shape.nx) + " x " +
                                   std::to_string(shape.ny);
          write_library_file(path("whole.cbf"), shape.nx, shape.ny, elements.data(), element_size, element_signed,
                             c.compression);
          std::string text = text_of(path("whole.cbf"));
          if (c.big_endian) text.replace(text.find("LITTLE_ENDIAN"), 13, "BIG_ENDIAN");
          const std::size_t start = text.find(marker) + marker.size();
          const std::size_t size_at = text.find("X-Binary-Size: ") + 15;
          const std::string size = std::to_string(std::stoul(text.substr(size_at)));
          const std::size_t end = start + std::stoul(size);
          const auto one_less = [&](std::string bytes) {
            bytes.replace(size_at, size.size(), std::to_string(std::stoul(size) - 1));
            return bytes;
          };
          const auto without_digest = [](std::string bytes) {
            const std::size_t digest = bytes.find("Content-MD5: ");
            bytes.erase(digest, bytes.find('\n', digest) + 1 - digest);
            return bytes;
          };
          const std::string last_byte_gone = one_less(text.substr(0, end - 1) + text.substr(end));
          struct Variant {
            const char* what;
            std::string bytes;
            bool whole;
          };
          const Variant variants[] = {
              {"whole", text, true},
              {"last byte gone", without_digest(last_byte_gone), false},
              {"last byte gone, digest kept", last_byte_gone, false},
              {"size one less", without_digest(one_less(text)), false},
          };
          for (const Variant& v : variants) {
            SCOPED_TRACE(what + ", " + v.what);
            write_file(path("section.cbf"), std::vector<unsigned char>(v.bytes.begin(), v.bytes.end()));
            IMAGE_RECORD in = make_record(shape.nx, shape.ny, false);
            in.title = "previous";
            const IMAGE_RECORD before = in;
            EXPERIMENT_RECORD ex;
            std::string said;
            const int32_t retstat = read_saying("section.cbf", in, ex, said);
            EXPECT_EQ(status, STATUS_GOOD);
            const auto read_exactly = [&] {
              EXPECT_EQ(said, "");
              for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(in.data[i], static_cast<float>(element_signed ? values[i]
                                                                        : (element_size == 2 ? values[i] & 0xffff
                                                                                             : values[i] & 0xffffffff)))
                    << i;
            };
            if (v.whole) {
              ASSERT_EQ(retstat, 0) << said;
              read_exactly();
              continue;
            }
            if (c.padded && retstat == 0) {
              // The byte lost held no element: the section is whole.
              EXPECT_NE(std::string(v.what), "last byte gone, digest kept");
              read_exactly();
              continue;
            }
            int32_t refused = 5;
            if (std::string(v.what) == "size one less" && !text_character(text[end - 1])) {
              // The byte left after the section is no text: the file is not
              // given to the library, nor decoded.
              EXPECT_EQ(said, "ERROR: Problem inputting header information\n");
              refused = 3;
            } else if (c.padded && said == "ERROR: Problem inputting image data\n") {
              // The padding lost changes the section's digest.
              EXPECT_EQ(std::string(v.what), "last byte gone, digest kept");
            } else {
              const std::string kind = c.compression == CBF_NONE ? "WARNING: The data of the file "
                                                                 : "WARNING: The compressed data of the file ";
              const std::string first = kind + path("section.cbf") + "\n         end ";
              const std::string counted =
                  " of the " + std::to_string(count) + " elements its header gives: image not input\n";
              const std::string rest = said.starts_with(first) ? said.substr(first.size()) : said;
              if (!said.starts_with(first)) {
                ADD_FAILURE() << "said: " << said << "read: " << retstat;
              } else if (!c.counted) {
                EXPECT_EQ(rest, "before the last" + counted);
              } else if (c.compression == CBF_NONE || c.compression == CBF_BYTE_OFFSET) {
                EXPECT_EQ(rest, "after " + std::to_string(count - 1) + counted);
              } else {
                const int held = rest.starts_with("after ") ? std::stoi(rest.substr(6)) : -1;
                EXPECT_GE(held, 0);
                EXPECT_LT(held, static_cast<int>(count));
                EXPECT_EQ(rest, "after " + std::to_string(held) + counted);
              }
            }
            EXPECT_EQ(retstat, refused);
            EXPECT_EQ(in.data, before.data);
            EXPECT_EQ(in.title, "previous");
          }
        }
      }
    }
  }
}

// Byte-offset integers whose neighbours differ by one, two and four bytes,
// and the limits of the written integers, come back as they were written,
// through an image larger than the work blocks of the other readers.
TEST_F(CbfFiles, ByteOffsetIntegersOfEveryDifferenceReadBack) {
  const int32_t nx = 700;
  const int32_t ny = 500;
  IMAGE_RECORD out = make_record(nx, ny, false);
  for (std::size_t i = 0; i < out.data.size(); ++i) {
    const uint32_t hash = static_cast<uint32_t>(i * 2654435761u);
    switch (i % 5) {
      case 0: out.data[i] = static_cast<float>(hash % 200) - 100.0f; break;
      case 1: out.data[i] = static_cast<float>(hash % 60000) - 30000.0f; break;
      case 2: out.data[i] = static_cast<float>(hash % 2000000000u) - 1.0e9f; break;
      case 3: out.data[i] = (hash & 1) != 0 ? 1073741823.0f : -1073741824.0f; break;
      default: out.data[i] = static_cast<float>(hash % 7) + 0.5f; break;
    }
  }
  write(out, 1, "differences.cbf");
  IMAGE_RECORD in = make_record(nx, ny, false);
  EXPERIMENT_RECORD ex;
  ConsoleCapture console;
  ASSERT_EQ(read("differences.cbf", in, ex), 0) << console.text();
  for (std::size_t i = 0; i < out.data.size(); ++i)
    ASSERT_EQ(in.data[i], std::clamp(written_integer(out.data[i]), -1073741824.0f, 1073741823.0f)) << i;

  // The reader decodes such a section itself: the writer's section is plain
  // binary, its digest matches and the decoder takes all of it.
  const std::string file = text_of(path("differences.cbf"));
  const std::vector<cbf_section> sections = cbf_binary_sections(file);
  const cbf_section* section = cbf_plain_section(sections, file, 1);
  ASSERT_NE(section, nullptr);
  EXPECT_FALSE(section->md5.empty());
  EXPECT_TRUE(cbf_digest_matches(file, *section));
  std::vector<int32_t> decoded(out.data.size());
  ASSERT_TRUE(cbf_decode_byte_offset(reinterpret_cast<const uint8_t*>(file.data()) + section->data_start,
                                     static_cast<std::size_t>(section->size), decoded.size(), decoded.data()));
  for (std::size_t i = 0; i < decoded.size(); ++i) ASSERT_EQ(static_cast<float>(decoded[i]), in.data[i]) << i;
}

// A binary section whose bytes no longer give the digest its header
// declares is refused, whichever way its array is decoded (byte-offset
// integers, uncompressed reals), and the records stay as they were.
TEST_F(CbfFiles, ASectionThatFailsItsDigestIsRefused) {
  IMAGE_RECORD out = make_record(60, 50, false);
  for (std::size_t i = 0; i < out.data.size(); ++i) out.data[i] = static_cast<float>(i % 90);
  write(out, 1, "integers.cbf");
  write(out, 0, "reals.cbf");
  for (const char* name : {"integers.cbf", "reals.cbf"}) {
    SCOPED_TRACE(name);
    std::string text = text_of(path(name));
    ASSERT_NE(text.find("Content-MD5: "), std::string::npos);
    const std::size_t marker = text.find("\x0c\x1a\x04\xd5");
    ASSERT_NE(marker, std::string::npos);
    // A byte in the middle of the data, changed into another plain
    // difference of one byte (or another real).
    const std::size_t at = marker + 4 + 1000;
    text[at] = static_cast<char>(text[at] == 1 ? 2 : 1);
    write_file(path(std::string("damaged_") + name), std::vector<unsigned char>(text.begin(), text.end()));

    IMAGE_RECORD in = make_record(60, 50, false);
    in.title = "previous";
    const IMAGE_RECORD before = in;
    EXPERIMENT_RECORD ex;
    ConsoleCapture console;
    EXPECT_EQ(read(std::string("damaged_") + name, in, ex), 5);
    EXPECT_NE(console.text().find("ERROR: Problem inputting image data\n"), std::string::npos) << console.text();
    EXPECT_EQ(in.data, before.data);
    EXPECT_EQ(in.title, "previous");
    EXPECT_EQ(status, STATUS_GOOD);
  }
}

TEST_F(CbfFiles, WriterFailuresAndRecordChecks) {
  IMAGE_RECORD out = make_record(3, 3, false);
  input(path("no_such_folder/out.cbf") + "\n");
  int32_t retstat = -9;
  ConsoleCapture text;
  FIO_OUT_CBF(false, 0, out, experiment, retstat, status);
  EXPECT_EQ(retstat, 1);
  EXPECT_NE(text.text().find("WARNING: The CBF file \"" + path("no_such_folder/out.cbf") +
                             "\" cannot be written: the folder \"" + path("no_such_folder") + "\" does not exist\n"),
            std::string::npos)
      << text.text();

  out.roi.x_end = 4;
  FIO_OUT_CBF(false, 0, out, experiment, retstat, status);
  EXPECT_EQ(status, FIO_BASE + 5);
  status = STATUS_GOOD;
  IMAGE_RECORD in = make_record(3, 3, false);
  in.dim.x = 0;
  std::string name = path("x.cbf");
  FIO_IN_CBF(true, name, in, experiment, retstat, status);
  EXPECT_EQ(status, FIO_BASE + 1);
}

TEST_F(CbfFiles, NamesFromTheFileSelectionAndTheConsole) {
  IMAGE_RECORD out = make_record(3, 2, false);
  int32_t retstat = -9;
  {
    ChosenFile chosen(path("chosen.cbf"));
    FIO_OUT_CBF(true, 0, out, experiment, retstat, status);
    EXPECT_EQ(retstat, 0);
    EXPECT_EQ(chosen.prompts, std::vector<std::string>{"SELECT CBF OUTPUT FILE"});
    EXPECT_EQ(chosen.offered, "talvo_data.cbf");
  }
  {
    ChosenFile cancelled("");
    FIO_OUT_CBF(true, 0, out, experiment, retstat, status);
    EXPECT_EQ(retstat, 1);
    EXPECT_EQ(cancelled.offered, path("chosen.cbf"));
    EXPECT_EQ(status, STATUS_GOOD);
  }
  // The input name asked on the console.
  IMAGE_RECORD in = make_record(3, 2, false);
  input(path("chosen.cbf") + "\n");
  std::string file_name = "default.cbf";
  EXPERIMENT_RECORD ex;
  FIO_IN_CBF(false, file_name, in, ex, retstat, status);
  EXPECT_EQ(retstat, 0);
  EXPECT_EQ(file_name, path("chosen.cbf"));
  EXPECT_EQ(in.data, out.data);
}

class ExperimentCif : public FileioRun {
 protected:
  void SetUp() override {
    FileioRun::SetUp();
    folder = script_files("make_experiment_cif.py");
    if (folder.empty()) GTEST_SKIP() << "python3 is not available";
    start.y_pixel_size = 7.0f;
    start.chi_end = 1.5;
    experiment = start;
  }
  int32_t read(const std::string& file, std::string* console = nullptr) {
    int32_t retstat = -9;
    ConsoleCapture out;
    FIO_IN_AUXILIARY(options, file, retstat, experiment, status);
    const std::string text = out.text();
    if (console != nullptr) *console = text;
    return retstat;
  }
  static constexpr double kRadians = 3.1415926 / 180.0;
  std::string folder;
  INPUT_OPTIONS_BLOCK options;
  EXPERIMENT_RECORD start;
  EXPERIMENT_RECORD experiment;
};

TEST_F(ExperimentCif, EveryGroupTheFileGives) {
  std::string console;
  ASSERT_EQ(read(folder + "/experiment_full.cif", &console), 0);
  EXPECT_EQ(console,
            "Sample-Detector distance = 0.250000 (m)\n"
            "X/Y beam (pixels) = 199.500000 -385.436491\n"
            "X/Y beam (mm) = 39.900000 -38.543649\n");
  const EXPERIMENT_RECORD& e = experiment;
  EXPECT_TRUE(e.pixel_sizes_defined);
  EXPECT_FLOAT_EQ(e.x_pixel_size, 100e-6f);
  EXPECT_FLOAT_EQ(e.y_pixel_size, 200e-6f);
  EXPECT_TRUE(e.wavelength_defined);
  EXPECT_EQ(e.wavelength, 1.0332f * 1.0e-10f);
  EXPECT_TRUE(e.distance_defined);
  EXPECT_FLOAT_EQ(e.sample_distance, 0.25f);
  // The beam centre along the columns (the array's first index) is X.
  EXPECT_TRUE(e.beam_centre_defined);
  EXPECT_FLOAT_EQ(e.x_beam, 199.5f);
  EXPECT_TRUE(e.two_theta_defined);
  EXPECT_FALSE(e.vertical_2theta);
  EXPECT_DOUBLE_EQ(e.two_theta, 15.0 * kRadians);
  EXPECT_TRUE(e.goniometer_defined);
  EXPECT_DOUBLE_EQ(e.chi_start, 20.0 * kRadians);
  EXPECT_DOUBLE_EQ(e.phi_start, 30.0 * kRadians);
  EXPECT_DOUBLE_EQ(e.omega_start, 10.0 * kRadians);
  EXPECT_EQ(e.chi_end, 1.5);
  // The cell stays in Angstroms and degrees, as the record keeps it.
  EXPECT_TRUE(e.cell_defined);
  EXPECT_FLOAT_EQ(e.cell_a, 6.14f);
  EXPECT_FLOAT_EQ(e.cell_c, 8.25f);
  EXPECT_FLOAT_EQ(e.cell_beta, 95.5f);
  EXPECT_FLOAT_EQ(e.cell_gamma, 120.0f);
  // UB(i, j) from the file's row i, column j, into the record's columns.
  EXPECT_TRUE(e.ub_defined);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      EXPECT_FLOAT_EQ(e.ub_matrix[static_cast<std::size_t>(ub_index(i, j))], 0.1f * i + 0.01f * j);
  EXPECT_TRUE(e.monitor_defined);
  EXPECT_EQ(e.monitor, 98.5f);
  EXPECT_TRUE(e.attenuation_defined);
  EXPECT_EQ(e.attenuation, 0.25f);
  // No value of the file gives these groups.
  EXPECT_FALSE(e.polarisation_defined);
  EXPECT_FALSE(e.tilt_defined);
  EXPECT_FALSE(e.orientation_defined);
}

TEST_F(ExperimentCif, OptionsAndMissingValuesLeaveGroups) {
  for (int n = 2; n <= INPUT_OPTIONS_BLOCK::COUNT; ++n) options.flag(n) = false;
  ASSERT_EQ(read(folder + "/experiment_full.cif"), 0);
  EXPECT_TRUE(experiment == start);

  // Both two-theta axes: the horizontal one; two goniometer axes: none.
  options = INPUT_OPTIONS_BLOCK{};
  ASSERT_EQ(read(folder + "/experiment_partial.cif"), 0);
  EXPECT_TRUE(experiment.two_theta_defined);
  EXPECT_FALSE(experiment.vertical_2theta);
  EXPECT_DOUBLE_EQ(experiment.two_theta, 15.0 * kRadians);
  EXPECT_FALSE(experiment.goniometer_defined);
  EXPECT_EQ(experiment.chi_start, 0.0);

  // A file without the second pixel size keeps the record's Y size.
  std::vector<unsigned char> bytes = read_file(folder + "/experiment_full.cif");
  std::string text(bytes.begin(), bytes.end());
  text.replace(text.find("IMAGE1 2 200e-6"), 15, "");
  write_file(path("one_size.cif"), std::vector<unsigned char>(text.begin(), text.end()));
  experiment = start;
  ASSERT_EQ(read(path("one_size.cif")), 0);
  EXPECT_FLOAT_EQ(experiment.x_pixel_size, 100e-6f);
  EXPECT_EQ(experiment.y_pixel_size, 7.0f);

  experiment = start;
  EXPECT_EQ(read(path("missing.cif")), 1);
  EXPECT_TRUE(experiment == start);
  // A file that is not CIF gives no value.
  write_file(path("noise.cif"), {'#', 0x01, 0xFF, '\n', 'x'});
  EXPECT_EQ(read(path("noise.cif")), 0);
  EXPECT_TRUE(experiment == start);
}

// A detector whose geometry depends on a rotation axis without a direction
// gives no distance and no beam centre (the CBF library would never return
// from them); the file's other values are still taken.
TEST_F(ExperimentCif, DetectorOnAnAxisWithoutDirectionGivesNoGeometry) {
  for (const char* file : {"/experiment_zero_axis.cif", "/experiment_dotted_axis.cif"}) {
    SCOPED_TRACE(file);
    experiment = start;
    std::string console;
    ASSERT_EQ(read(folder + file, &console), 0);
    EXPECT_EQ(console, "");
    EXPECT_FALSE(experiment.distance_defined);
    EXPECT_FALSE(experiment.beam_centre_defined);
    EXPECT_TRUE(experiment.two_theta_defined);
    EXPECT_TRUE(experiment.wavelength_defined);
    EXPECT_TRUE(experiment.pixel_sizes_defined);
    EXPECT_TRUE(experiment.goniometer_defined);
  }
}

// "nan", "inf" or a number beyond single precision where a value belongs
// leaves that value's group as it was; the groups with usable values (the
// two-theta axis here) are still taken.
TEST_F(ExperimentCif, ValuesThatAreNotNumbersLeaveTheirGroups) {
  std::string console;
  ASSERT_EQ(read(folder + "/experiment_not_numbers.cif", &console), 0);
  EXPECT_EQ(console, "");
  EXPECT_TRUE(experiment.two_theta_defined);
  EXPECT_DOUBLE_EQ(experiment.two_theta, 15.0 * kRadians);
  EXPECT_FALSE(experiment.pixel_sizes_defined);
  EXPECT_FALSE(experiment.distance_defined);
  EXPECT_FALSE(experiment.beam_centre_defined);
  EXPECT_FALSE(experiment.wavelength_defined);
  EXPECT_FALSE(experiment.cell_defined);
  EXPECT_FALSE(experiment.ub_defined);
  EXPECT_FALSE(experiment.goniometer_defined);
  EXPECT_FALSE(experiment.monitor_defined);
  EXPECT_FALSE(experiment.attenuation_defined);
  experiment.two_theta_defined = start.two_theta_defined;
  experiment.two_theta = start.two_theta;
  experiment.vertical_2theta = start.vertical_2theta;
  EXPECT_TRUE(experiment == start);
}

}  // namespace
}  // namespace talvo::test::cbf_test
