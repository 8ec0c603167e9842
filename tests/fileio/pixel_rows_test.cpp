// Rows of raw pixels read from the read stream straight into a real array:
// images of many work-buffer blocks, rows kept in file order or flipped,
// rows wider than the array, both byte orders, and a file that ends early.
#include "fileio/stream/pixel_rows.h"

#include <gtest/gtest.h>

#include <bit>
#include <utility>
#include <vector>

#include "fileio/stream/byte_stream.h"
#include "fileio_fixture.h"

namespace talvo::test::pixel_rows_test {
namespace {

class PixelRows : public FileioRun {
 protected:
  // A file of offset header bytes, then width x rows unsigned 16-bit pixels
  // of value pixel(c, r), little-endian unless big.
  static uint16_t pixel(int32_t c, int32_t r) { return static_cast<uint16_t>((c * 37 + r * 1009) % 65521); }
  void write_image(const std::string& name, int32_t offset, int32_t width, int32_t rows, bool big) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(offset), 'h');
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < width; ++c) {
        const uint16_t v = pixel(c, r);
        const unsigned char lo = static_cast<unsigned char>(v & 0xFF);
        const unsigned char hi = static_cast<unsigned char>(v >> 8);
        bytes.push_back(big ? hi : lo);
        bytes.push_back(big ? lo : hi);
      }
    write_file(path(name), bytes);
  }
  bool read(const std::string& name, const pixel_rows& layout, std::vector<float>& out, std::size_t stride) {
    int32_t rc = 0;
    int32_t unit = 0;
    fio_fileopenc(path(name).c_str(), FIO_MODE_READ, rc, unit);
    EXPECT_EQ(rc, 0);
    const stream_unit_closer closer(unit);
    return read_pixel_rows(unit, layout, out.data(), stride);
  }
};

TEST_F(PixelRows, RowsGoToTheirPlacesAcrossManyBlocks) {
  // Rows of 3001 pixels: a block of the work buffer holds 43 whole rows, so
  // 300 rows take seven blocks, the last one partly filled.
  constexpr int32_t kWidth = 3001;
  constexpr int32_t kRows = 300;
  constexpr int32_t kOffset = 17;
  struct Case {
    bool big;  // the file's pixels are big-endian
    bool flip;
    int32_t columns;
    int32_t rows;
  };
  const bool machine_big = std::endian::native == std::endian::big;
  const Case cases[] = {
      {false, false, kWidth, kRows},
      {true, true, kWidth, kRows},
      {false, true, 1000, 257},
      {true, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "big " << c.big << " flip " << c.flip << " columns " << c.columns);
    write_image("image.bin", kOffset, kWidth, kRows, c.big);
    const std::size_t stride = static_cast<std::size_t>(c.columns) + 5;
    std::vector<float> out(stride * static_cast<std::size_t>(c.rows + 1), -1.0f);
    pixel_rows layout;
    layout.offset = kOffset;
    layout.type = pixel_type::u16;
    layout.swap = c.big != machine_big;
    layout.width = kWidth;
    layout.rows = c.rows;
    layout.columns = c.columns;
    layout.flip_rows = c.flip;
    ASSERT_TRUE(read("image.bin", layout, out, stride));
    for (int32_t r = 0; r < c.rows; ++r) {
      const int32_t place = c.flip ? c.rows - 1 - r : r;
      const float* row = out.data() + stride * static_cast<std::size_t>(place);
      for (int32_t x = 0; x < c.columns; ++x) ASSERT_EQ(row[x], pixel(x, r)) << "row " << r << " column " << x;
      // Nothing beyond the kept columns is written.
      for (std::size_t x = static_cast<std::size_t>(c.columns); x < stride; ++x) ASSERT_EQ(row[x], -1.0f);
    }
    for (std::size_t i = stride * static_cast<std::size_t>(c.rows); i < out.size(); ++i) ASSERT_EQ(out[i], -1.0f);
  }
}

TEST_F(PixelRows, AFileThatEndsBeforeTheLastRowIsRefused) {
  // 100 rows are read on one thread, 400 (2.4 MB) in parts at once.
  std::vector<float> out(3001 * 801);
  pixel_rows layout;
  layout.offset = 8;
  layout.width = 3001;
  layout.columns = 3001;
  for (int32_t file_rows : {100, 400}) {
    write_image("short.bin", 8, 3001, file_rows, false);
    for (int32_t rows : {file_rows + 1, 2 * file_rows}) {
      layout.rows = rows;
      EXPECT_FALSE(read("short.bin", layout, out, 3001)) << rows;
    }
    layout.rows = file_rows;
    EXPECT_TRUE(read("short.bin", layout, out, 3001)) << file_rows;
  }
  // Sizes that describe no image.
  for (const auto& [width, columns] : {std::pair{0, 0}, std::pair{10, 11}, std::pair{10, -1}}) {
    layout.width = width;
    layout.columns = columns;
    layout.rows = 1;
    EXPECT_FALSE(read("short.bin", layout, out, 3001)) << width << " " << columns;
  }
}

}  // namespace
}  // namespace talvo::test::pixel_rows_test
