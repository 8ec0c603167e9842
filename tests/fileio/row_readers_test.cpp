/*
 * Checks the readers that take a region of a two-dimensional binary image from an open stream into
 * a float array, for integers of one, two, four and eight bytes and for four-byte reals. A test
 * writes a small file from known elements, opens it as a unit and hands the reader that unit with
 * the image size, the region, the bins, the first data byte counted from 1 and a work buffer. The
 * floats, the returned size and the status are then compared with known values. Where calls share
 * the fixture's status, an expected error has to be cleared before the next read.
 */
#include "fileio/stream/row_readers.h"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio/stream/byte_stream.h"
#include "fileio_fixture.h"

namespace talvo::test::row_readers_test {
namespace {

class RowReaders : public FileioRun {
 protected:
  // A file of a header of `header` bytes and the elements, in memory order.
  template <typename T>
  std::string make(const std::vector<T>& elements, int header) {
    // The nonzero filler makes a read that starts inside the header give wrong values.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(header), 0xAB);
    // The elements go out as they lie in memory, so the file has the host's byte order and a
    // reader told not to swap gets them back unchanged. T must be trivially copyable.
    const auto* p = reinterpret_cast<const unsigned char*>(elements.data());
    bytes.insert(bytes.end(), p, p + elements.size() * sizeof(T));
    // Each call uses the same file name, so a test closes the unit on one file before it makes the
    // next.
    std::string name = path("rows.bin");
    write_file(name, bytes);
    return name;
  }
  int32_t open(const std::string& name) {
    // Starts nonzero, so an open that leaves the code unset fails the check below.
    int32_t rc = -9;
    int32_t unit = 0;
    fio_fileopenc(name.c_str(), FIO_MODE_READ, rc, unit);
    EXPECT_EQ(rc, 0);
    return unit;
  }
  void close(int32_t unit) {
    int32_t rc = 0;
    fio_fileclosec(unit, rc);
  }
};

// Regions and reflections of a 10 x 5 file image of 2-byte values, read
// into a 12 x 6 array, compared with the region taken from the file image
// directly.
TEST_F(RowReaders, RegionsAndReflectionsTakeTheElementsOfTheReflectedImage) {
  constexpr int32_t W = 10;
  constexpr int32_t H = 5;
  std::vector<int16_t> file(W * H);
  // Each value spells its own place, row 2 column 3 being 203, so a wrong result shows which
  // element was taken instead.
  for (int32_t r = 1; r <= H; ++r)
    for (int32_t c = 1; c <= W; ++c) file[static_cast<std::size_t>((r - 1) * W + c - 1)] = static_cast<int16_t>(100 * r + c);
  std::string name = make(file, 7);
  struct Case {
    bool xr, yr;
    int32_t xs, ys, xe, ye;
    // Length of the work buffer in elements, not bytes: 64 can hold all 50 values, while 1, 3 and
    // 7 are shorter than a row of ten.
    int32_t buffer;
  };
  const Case cases[] = {
      {false, false, 1, 1, 10, 5, 64}, {false, false, 3, 1, 10, 5, 64}, {false, true, 1, 1, 10, 2, 64},
      {true, false, 1, 1, 10, 5, 64},  {true, true, 2, 2, 7, 4, 3},     {false, false, 4, 3, 6, 3, 1},
      {true, false, 3, 2, 9, 5, 1},    {false, true, 1, 4, 10, 5, 7},
  };
  for (const Case& c : cases) {
    int32_t unit = open(name);
    std::vector<int16_t> buffer(static_cast<std::size_t>(c.buffer));
    // The file holds values from 101 to 510, so -7 marks the elements outside the region that the
    // reader must leave alone.
    std::vector<float> data(12 * 6, -7.0f);
    DIM_RECORD size{};
    int32_t s = STATUS_GOOD;
    // The data start at byte 8, counted from 1, right after the header of 7 bytes.
    FIO_INP_2DI2(unit, false, true, c.xr, c.yr, false, W, H, c.xs, c.ys, c.xe, c.ye, 1, 1, 8, c.buffer,
                 buffer.data(), DIM_RECORD{12, 6}, size, data.data(), s);
    // Closed before the ASSERT, which leaves the test at once on failure and would otherwise leave
    // the unit open.
    close(unit);
    ASSERT_EQ(s, STATUS_GOOD);
    const int32_t nc = c.xe - c.xs + 1;
    const int32_t nr = c.ye - c.ys + 1;
    EXPECT_EQ(size.x, nc);
    EXPECT_EQ(size.y, nr);
    for (int32_t j = 1; j <= 6; ++j)
      for (int32_t i = 1; i <= 12; ++i) {
        float want = -7.0f;
        if (i <= nc && j <= nr) {
          // The region is given in the coordinates of the reflected image. With both reflections
          // and a region starting at 2,2, the first element comes from column 10 + 1 - 2 = 9 and
          // row 5 + 1 - 2 = 4, so 409 is expected.
          int32_t fc = c.xr ? W + 1 - (c.xs + i - 1) : c.xs + i - 1;
          int32_t fr = c.yr ? H + 1 - (c.ys + j - 1) : c.ys + j - 1;
          want = static_cast<float>(100 * fr + fc);
        }
        EXPECT_EQ(data[static_cast<std::size_t>((j - 1) * 12 + i - 1)], want)
            << "case " << c.xs << "," << c.ys << "," << c.xe << "," << c.ye << " refl " << c.xr << c.yr
            << " at " << i << "," << j;
      }
  }
}

TEST_F(RowReaders, EachElementSizeConvertsSignedUnsignedAndSwapped) {
  float out[4];
  int32_t sx = 0;
  int32_t sy = 0;
  auto run_byte = [&](bool is_signed) {
    std::string name = make(std::vector<int8_t>{static_cast<int8_t>(0x80), -1, 5, 0}, 0);
    int32_t unit = open(name);
    int8_t buf[4];
    FIO_INP_2DBYTE(unit, is_signed, false, false, false, 4, 1, 1, 1, 4, 1, 1, 1, 1, 4, buf, 4, 1, sx, sy, out,
                   status);
    close(unit);
  };
  run_byte(false);
  EXPECT_EQ(out[0], 128.0f);
  EXPECT_EQ(out[1], 255.0f);
  run_byte(true);
  EXPECT_EQ(out[0], -128.0f);
  EXPECT_EQ(out[2], 5.0f);

  // Swapped, 0x0100 becomes 1, 7 becomes 0x0700 or 1792, and 0x8000 becomes 0x0080 or 128. That
  // last one loses its sign bit, so after a swap signedness matters for 0xFFFF alone.
  std::string name = make(std::vector<uint16_t>{0xFFFF, 0x0100, 7, 0x8000}, 0);
  for (bool sw : {false, true})
    for (bool is_signed : {false, true}) {
      int32_t unit = open(name);
      int16_t buf[4];
      DIM_RECORD size;
      FIO_INP_2DI2(unit, sw, is_signed, false, false, false, 4, 1, 1, 1, 4, 1, 1, 1, 1, 4, buf, DIM_RECORD{4, 1},
                   size, out, status);
      close(unit);
      EXPECT_EQ(out[0], is_signed ? -1.0f : 65535.0f);
      EXPECT_EQ(out[1], sw ? 1.0f : 256.0f);
      EXPECT_EQ(out[2], sw ? 1792.0f : 7.0f);
      EXPECT_EQ(out[3], sw ? 128.0f : (is_signed ? -32768.0f : 32768.0f));
    }

  name = make(std::vector<int32_t>{-1, 0x01000000, -2147483647 - 1, 3}, 0);
  for (bool is_signed : {false, true}) {
    int32_t unit = open(name);
    int32_t buf[4];
    FIO_INP_2DI4(unit, false, is_signed, false, false, false, 4, 1, 1, 1, 4, 1, 1, 1, 1, 4, buf, 4, 1, sx, sy, out,
                 status);
    close(unit);
    // A float keeps 24 significant bits, so the unsigned value 4294967295 rounds up to 4294967296.
    EXPECT_EQ(out[0], is_signed ? -1.0f : 4294967296.0f);
    EXPECT_EQ(out[2], is_signed ? -2147483648.0f : 2147483648.0f);
  }
  {
    int32_t unit = open(name);
    int32_t buf[4];
    FIO_INP_2DI4(unit, true, true, false, false, false, 4, 1, 1, 1, 4, 1, 1, 1, 1, 4, buf, 4, 1, sx, sy, out,
                 status);
    close(unit);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_EQ(out[2], 128.0f);
  }

  const float reals[2] = {1.5f, -3.25e-7f};
  // Held as integers, because reversed bytes can form a NaN pattern that a copy through a float
  // might alter.
  uint32_t swapped[2];
  for (int i = 0; i < 2; ++i) swapped[i] = __builtin_bswap32(std::bit_cast<uint32_t>(reals[i]));
  name = make(std::vector<uint32_t>{swapped[0], swapped[1]}, 3);
  {
    int32_t unit = open(name);
    float buf[2];
    FIO_INP_2DR4(unit, true, false, false, false, 2, 1, 1, 1, 2, 1, 1, 1, 4, 2, buf, 2, 1, sx, sy, out, status);
    close(unit);
    // Comparing the bits demands an exact copy, which a comparison of floats does not: it takes 0
    // and -0 as equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(out[0]), std::bit_cast<uint32_t>(reals[0]));
    EXPECT_EQ(std::bit_cast<uint32_t>(out[1]), std::bit_cast<uint32_t>(reals[1]));
  }

  // The third element is a 9 with its bytes reversed, so it reads as 9 only when the reader swaps.
  name = make(std::vector<int64_t>{-1, int64_t{1} << 40, static_cast<int64_t>(__builtin_bswap64(uint64_t{9}))}, 0);
  for (bool is_signed : {false, true}) {
    int32_t unit = open(name);
    int64_t buf[3];
    FIO_INP_2DI8(unit, false, is_signed, false, false, false, 3, 1, 1, 1, 3, 1, 1, 1, 1, 3, buf, 3, 1, sx, sy, out,
                 status);
    close(unit);
    EXPECT_EQ(out[0], is_signed ? -1.0f : 18446744073709551616.0f);
    EXPECT_EQ(out[1], 1099511627776.0f);
  }
  {
    int32_t unit = open(name);
    int64_t buf[3];
    // The region starts and ends at column 3, so that single element arrives as the first of the
    // output.
    FIO_INP_2DI8(unit, true, true, false, false, false, 3, 1, 3, 1, 3, 1, 1, 1, 1, 3, buf, 3, 1, sx, sy, out,
                 status);
    close(unit);
    EXPECT_EQ(out[0], 9.0f);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(RowReaders, ArgumentErrorsUseEachMembersBase) {
  std::string name = make(std::vector<int32_t>(12, 1), 0);
  struct Case {
    int32_t dx, dy, w, h, xs, ys, xe, ye, xb, yb, start, buffer;
    int32_t n;
  };
  // Each case spoils a valid read of the whole 4 x 3 image. A zero width gives 17 although the
  // region's end of 4 then lies outside the image too, so the image size is judged before the
  // region.
  const Case cases[] = {
      {0, 3, 4, 3, 1, 1, 4, 3, 1, 1, 1, 4, 1},  {4, 0, 4, 3, 1, 1, 4, 3, 1, 1, 1, 4, 2},
      {4, 3, 0, 3, 1, 1, 4, 3, 1, 1, 1, 4, 17}, {4, 3, 4, 0, 1, 1, 4, 3, 1, 1, 1, 4, 18},
      {4, 3, 4, 3, 0, 1, 4, 3, 1, 1, 1, 4, 17}, {4, 3, 4, 3, 1, 0, 4, 3, 1, 1, 1, 4, 18},
      {4, 3, 4, 3, 1, 1, 5, 3, 1, 1, 1, 4, 5},  {4, 3, 4, 3, 1, 1, 4, 4, 1, 1, 1, 4, 6},
      {4, 3, 4, 3, 3, 1, 2, 3, 1, 1, 1, 4, 5},  {4, 3, 4, 3, 1, 3, 4, 2, 1, 1, 1, 4, 6},
      {4, 3, 4, 3, 1, 1, 4, 3, 0, 1, 1, 4, 17}, {4, 3, 4, 3, 1, 1, 4, 3, 1, 0, 1, 4, 18},
      {4, 3, 4, 3, 1, 1, 4, 3, 1, 1, 0, 4, 17}, {4, 3, 4, 3, 1, 1, 4, 3, 1, 1, 1, 0, 17},
  };
  int32_t unit = open(name);
  for (const Case& c : cases) {
    std::vector<float> data(16, 0.0f);
    int32_t buf[4];
    int16_t buf2[4];
    int32_t sx = -5;
    int32_t sy = -5;
    int32_t s = STATUS_GOOD;
    FIO_INP_2DI4(unit, false, true, false, false, false, c.w, c.h, c.xs, c.ys, c.xe, c.ye, c.xb, c.yb, c.start,
                 c.buffer, buf, c.dx, c.dy, sx, sy, data.data(), s);
    EXPECT_EQ(s, IO_BASE + c.n) << "case " << c.n;
    // A refused call leaves the returned size as it was.
    EXPECT_EQ(sx, -5);
    s = STATUS_GOOD;
    DIM_RECORD size{-5, -5};
    FIO_INP_2DI2(unit, false, true, false, false, false, c.w, c.h, c.xs, c.ys, c.xe, c.ye, c.xb, c.yb, c.start,
                 c.buffer, buf2, DIM_RECORD{c.dx, c.dy}, size, data.data(), s);
    // The same fault has the same number in both readers, but the two-byte reader adds it to
    // FIO_BASE and the four-byte one to IO_BASE.
    EXPECT_EQ(s, FIO_BASE + c.n) << "case " << c.n;
  }
  close(unit);
}

TEST_F(RowReaders, BinningAndShortFilesStopTheRead) {
  std::vector<uint8_t> bytes(20);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  std::string name = make(bytes, 0);
  std::vector<float> data(25, -1.0f);
  int8_t buf[5];
  int32_t sx = -5;
  int32_t sy = -5;
  int32_t unit = open(name);
  {
    ConsoleCapture out;
    // An x bin of 2 is refused with a printed message, and the first output element keeps its -1.
    FIO_INP_2DBYTE(unit, false, false, false, false, 5, 4, 1, 1, 5, 4, 2, 1, 1, 5, buf, 5, 5, sx, sy, data.data(),
                   status);
    EXPECT_EQ(out.text(), "ERROR: Re-binning/transposing on input not yet implemented\n");
  }
  EXPECT_EQ(status, 9999);
  EXPECT_EQ(data[0], -1.0f);
  status = STATUS_GOOD;
  // Five rows of five described, four in the file; fills of three bytes:
  // what the fills delivered before the short one stays.
  FIO_INP_2DBYTE(unit, false, false, false, false, 5, 5, 1, 1, 5, 5, 1, 1, 1, 3, buf, 5, 5, sx, sy, data.data(),
                 status);
  EXPECT_EQ(status, IO_BASE + 1005);
  EXPECT_EQ(sx, -5) << "no size returned";
  // Six fills of three deliver 18 of the 20 bytes. The seventh finds only two, and neither is
  // stored, so element 17 holds 18 and element 18 is untouched.
  EXPECT_EQ(data[17], 18.0f);
  EXPECT_EQ(data[18], -1.0f);
  // A start beyond the end of the file.
  status = STATUS_GOOD;
  FIO_INP_2DBYTE(unit, false, false, false, false, 5, 1, 1, 1, 5, 1, 1, 1, 100, 5, buf, 5, 5, sx, sy, data.data(),
                 status);
  EXPECT_EQ(status, IO_BASE + 1005);
  close(unit);
  // A stream that is not open.
  status = STATUS_GOOD;
  ConsoleCapture out;
  // The unit was closed above. Reading through it gives the same code as a short file, so the
  // status alone does not tell the two apart.
  FIO_INP_2DBYTE(unit, false, false, false, false, 5, 1, 1, 1, 5, 1, 1, 1, 1, 5, buf, 5, 5, sx, sy, data.data(),
                 status);
  EXPECT_EQ(status, IO_BASE + 1005);
}

}  // namespace
}  // namespace talvo::test::row_readers_test
