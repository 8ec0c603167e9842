#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/text/number_format.h"
#include "fileio/native/huffman_coder.h"
#include "fileio/native/huffman_output.h"
#include "fileio/stream/bit_packer.h"
#include "fileio/stream/byte_stream.h"
#include "fileio_fixture.h"
#include "support/chosen_file.h"

namespace talvo::test::huffman_test {
namespace {

// Bits appended across byte and word boundaries, most significant first.
TEST(BitPacker, PacksAcrossBoundaries) {
  struct Put {
    uint32_t value;
    int32_t bits;  // 16 and 32 go through their own packers
  };
  struct Case {
    std::vector<Put> puts;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {{{1, 1}}, {0x80}},
      {{{0x5, 3}, {0xFFFFFFFFu, 32}}, {0xBF, 0xFF, 0xFF, 0xFF, 0xE0}},
      {{{0x12345678u, 32}}, {0x12, 0x34, 0x56, 0x78}},
      {{{0xABCD1234u, 16}, {0x1, 7}}, {0x12, 0x34, 0x02}},
      {{{0x0, 7}, {0x1FFFF, 16}, {0x3, 2}}, {0x01, 0xFF, 0xFF, 0x80}},
      {{{0x7, 0}, {0x7, -3}, {0x1, 2}}, {0x40}},
      {{{0xFFFFFFFFu, 31}, {0x0, 1}, {0x80000001u, 32}}, {0xFF, 0xFF, 0xFF, 0xFE, 0x80, 0x00, 0x00, 0x01}},
  };
  for (const Case& c : cases) {
    bit_block block;
    for (const Put& p : c.puts) {
      if (p.bits == 32) {
        FIO_PUT_BITS32(p.value, block);
      } else if (p.bits == 16) {
        FIO_PUT_BITS16(p.value, block);
      } else {
        FIO_PUT_BITS(p.value, p.bits, block);
      }
    }
    block.finish_byte();
    EXPECT_EQ(block.bytes, c.bytes) << c.puts.size() << " puts";
  }
  // A 32-bit code through the n-bit packer, after 5 bits.
  bit_block block;
  FIO_PUT_BITS(0x1F, 5, block);
  FIO_PUT_BITS(0x0F0F0F0Fu, 32, block);
  block.finish_byte();
  EXPECT_EQ(block.bytes, (std::vector<unsigned char>{0xF8, 0x78, 0x78, 0x78, 0x78}));
}

// What a file holds, read by a decoder of the layout alone.
struct huffman_file {
  int32_t nx = 0, ny = 0, bits = 0, predictor = 0, min_diff = 0, max_diff = 0;
  std::vector<int32_t> lengths, codes;
  std::vector<int32_t> symbols_read;  // table index per element
  std::vector<int32_t> differences;   // per element
  std::vector<int32_t> values;        // rebuilt, x fastest
  std::size_t stream_bytes = 0;
};

int32_t int_at(const std::vector<unsigned char>& b, std::size_t at) {
  int32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Decodes the file written for an nx by ny region; false when the file is
// not as the layout says.
bool decode(const std::vector<unsigned char>& b, huffman_file& f) {
  if (b.size() < 24) return false;
  f.nx = int_at(b, 0);
  f.ny = int_at(b, 4);
  f.bits = int_at(b, 8);
  f.predictor = int_at(b, 12);
  f.min_diff = int_at(b, 16);
  f.max_diff = int_at(b, 20);
  const std::size_t n = static_cast<std::size_t>(f.max_diff - f.min_diff + 2);
  if (b.size() < 24 + 5 * n) return false;
  std::map<std::pair<int32_t, uint32_t>, int32_t> table;
  for (std::size_t k = 0; k < n; ++k) {
    f.lengths.push_back(b[24 + k]);
    f.codes.push_back(int_at(b, 24 + n + 4 * k));
    if (f.lengths.back() > 0) {
      const uint32_t mask = f.lengths.back() == 32 ? 0xFFFFFFFFu : (1u << f.lengths.back()) - 1u;
      table[{f.lengths.back(), static_cast<uint32_t>(f.codes.back()) & mask}] = static_cast<int32_t>(k);
    }
  }
  std::size_t bit = (24 + 5 * n) * 8;
  f.stream_bytes = b.size() - (24 + 5 * n);
  auto read_bits = [&](int32_t count, uint32_t& out) {
    out = 0;
    for (int32_t i = 0; i < count; ++i, ++bit) {
      if (bit / 8 >= b.size()) return false;
      out = (out << 1) | ((b[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return true;
  };
  const int64_t elements = static_cast<int64_t>(f.nx) * f.ny;
  for (int64_t e = 0; e < elements; ++e) {
    uint32_t code = 0;
    int32_t length = 0;
    int32_t symbol = -1;
    while (symbol < 0) {
      uint32_t one = 0;
      if (length >= 32 || !read_bits(1, one)) return false;
      code = (code << 1) | one;
      ++length;
      auto found = table.find({length, code});
      if (found != table.end()) symbol = found->second;
    }
    f.symbols_read.push_back(symbol);
    if (symbol > 0) {
      f.differences.push_back(f.min_diff + symbol - 1);
      continue;
    }
    uint32_t raw = 0;
    if (!read_bits(16, raw)) return false;
    if (raw == 0x8000u) {
      if (!read_bits(32, raw)) return false;
      f.differences.push_back(static_cast<int32_t>(raw));
    } else {
      f.differences.push_back(static_cast<int16_t>(raw));
    }
  }
  // The padding bits of the last byte are zero, and no byte follows.
  uint32_t rest = 0;
  const std::size_t left = b.size() * 8 - bit;
  if (left >= 8 || !read_bits(static_cast<int32_t>(left), rest) || rest != 0) return false;

  // Rebuild the values from the predictions.
  f.values.assign(static_cast<std::size_t>(elements), 0);
  auto v = [&](int32_t x, int32_t y) -> int32_t& { return f.values[static_cast<std::size_t>(y * f.nx + x)]; };
  std::size_t e = 0;
  for (int32_t y = 0; y < f.ny; ++y) {
    for (int32_t x = 0; x < f.nx; ++x, ++e) {
      const int32_t d = f.differences[e];
      int32_t p = 0;
      if (y == 0) {
        p = x == 0 ? 0 : v(x - 1, 0);
      } else if (x == 0) {
        p = f.predictor == 4 && f.nx > 1 ? (v(0, y - 1) + v(1, y - 1)) / 2 : v(0, y - 1);
      } else {
        const int32_t a = v(x - 1, y), b2 = v(x, y - 1), c = v(x - 1, y - 1);
        const bool last = x == f.nx - 1;
        switch (f.predictor) {
          case 1: p = a; break;
          case 2: p = (a + b2) / 2; break;
          case 3: p = (a + b2 + c) / 3; break;
          default: p = last ? (a + b2 + c) / 3 : (a + b2 + c + v(x + 1, y - 1)) / 4; break;
        }
      }
      v(x, y) = p + d;
    }
  }
  return true;
}

class Huffman : public FileioRun {
 protected:
  // Runs the coder on the whole array into a file of this test's folder.
  int32_t encode(const std::string& name, int32_t mode, int32_t predictor, int32_t min_diff, int32_t max_diff,
                 int32_t x, int32_t y, const std::vector<uint16_t>& values, std::vector<int32_t>& lengths,
                 std::vector<int32_t>& codes, int32_t x_start = 1, int32_t y_start = 1, int32_t x_end = -1,
                 int32_t y_end = -1) {
    int32_t rc = 0, unit = 0;
    FIO_FILEOPEN(path(name), "WRITE", rc, unit, status);
    EXPECT_EQ(rc, 0);
    int32_t coded = -1;
    FIO_HUFFMAN_ENCODE(unit, mode, predictor, min_diff, max_diff, x, y, x_start, y_start,
                       x_end < 0 ? x : x_end, y_end < 0 ? y : y_end, values.data(), lengths, codes, coded);
    fio_fileclosec(unit, rc);
    return coded;
  }
  std::string output(const IMAGE_RECORD& data, const std::string& answers, int32_t& return_code) {
    input(answers);
    ConsoleCapture console;
    FIO_OUT_HUFFMAN(false, "", data, return_code, status);
    return console.text();
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// Counts 5, 5 and 3 for the differences 0, 1 and 2: the first merge takes 2
// as the smallest and 0 as the second, the second merge 1 and that place:
// 1 codes as "1", 0 as "00", 2 as "01"; the escape, unused, has no code.
TEST_F(Huffman, TieBreakExample) {
  const std::vector<uint16_t> row = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 7, 9, 11};
  std::vector<int32_t> lengths, codes;
  ASSERT_EQ(encode("tie.huf", 0, 3, 0, 2, 13, 1, row, lengths, codes), 0);
  EXPECT_EQ(lengths, (std::vector<int32_t>{0, 2, 1, 2}));
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 0, 1, 1}));
  const std::vector<unsigned char> b = read_file(path("tie.huf"));
  huffman_file f;
  ASSERT_TRUE(decode(b, f));
  EXPECT_EQ(f.nx, 13);
  EXPECT_EQ(f.ny, 1);
  EXPECT_EQ(f.bits, 16);
  EXPECT_EQ(f.predictor, 3);
  EXPECT_EQ(f.min_diff, 0);
  EXPECT_EQ(f.max_diff, 2);
  EXPECT_EQ(std::vector<unsigned char>(b.begin() + 24, b.begin() + 28), (std::vector<unsigned char>{0, 2, 1, 2}));
  // 00 00 00 00 00 1 1 1 1 1 01 01 01, zero padded: 0000 0000 | 0011 1110 | 1010 1000.
  EXPECT_EQ(std::vector<unsigned char>(b.begin() + 44, b.end()), (std::vector<unsigned char>{0x00, 0x3E, 0xA8}));
  EXPECT_EQ(f.values, std::vector<int32_t>(row.begin(), row.end()));
}

// Values outside the symbols' range: the escape and 16 bits, or the escape,
// 0x8000 and 32 bits.
TEST_F(Huffman, EscapedValues) {
  // First value 1000, then differences 200, -1200, 40000, -40000, 0.
  const std::vector<uint16_t> row = {1000, 1200, 0, 40000, 0, 0};
  std::vector<int32_t> lengths, codes;
  ASSERT_EQ(encode("escape.huf", 0, 1, -127, 127, 6, 1, row, lengths, codes), 0);
  ASSERT_EQ(lengths.size(), 256u);
  huffman_file f;
  const std::vector<unsigned char> b = read_file(path("escape.huf"));
  ASSERT_TRUE(decode(b, f));
  EXPECT_EQ(f.differences, (std::vector<int32_t>{1000, 200, -1200, 40000, -40000, 0}));
  EXPECT_EQ(f.values, std::vector<int32_t>(row.begin(), row.end()));
  // Five escapes and one zero: the zero is the smallest count, code 1; the
  // escape 0. The stream: 0 03E8 | 0 00C8 | 0 FB50 | 0 8000 00009C40 | 0 8000 FFFF63C0 | 1.
  EXPECT_EQ(lengths[0], 1);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(lengths[128], 1);
  EXPECT_EQ(codes[128], 1);
  bit_block expect;
  for (uint32_t v : {0x03E8u, 0x00C8u, 0xFB50u}) {
    FIO_PUT_BITS(0, 1, expect);
    FIO_PUT_BITS16(v, expect);
  }
  for (uint32_t v : {40000u, static_cast<uint32_t>(-40000)}) {
    FIO_PUT_BITS(0, 1, expect);
    FIO_PUT_BITS16(0x8000u, expect);
    FIO_PUT_BITS32(v, expect);
  }
  FIO_PUT_BITS(1, 1, expect);
  expect.finish_byte();
  EXPECT_EQ(std::vector<unsigned char>(b.begin() + 24 + 5 * 256, b.end()), expect.bytes);
}

// Every predictor on regions of many shapes decodes back to the values,
// streams longer than one 1024-byte block included.
TEST_F(Huffman, DecodesBackForEveryPredictor) {
  struct Shape {
    int32_t x, y;
  };
  const Shape shapes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 7}, {37, 29}, {130, 90}};
  for (int32_t predictor = 1; predictor <= 4; ++predictor) {
    for (const Shape& s : shapes) {
      std::vector<uint16_t> values(static_cast<std::size_t>(s.x * s.y));
      uint32_t seed = 7u * static_cast<uint32_t>(predictor) + static_cast<uint32_t>(s.x);
      for (std::size_t i = 0; i < values.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = (seed >> 16) & 0x7FFF;
        values[i] = static_cast<uint16_t>(i % 11 == 5 ? r * 2 : 500 + r % 40 + (i / 3) % 7);
      }
      std::vector<int32_t> lengths, codes;
      const std::string where = "predictor " + std::to_string(predictor) + " " + std::to_string(s.x) + "x" +
                                std::to_string(s.y);
      ASSERT_EQ(encode("p.huf", 0, predictor, -127, 127, s.x, s.y, values, lengths, codes), 0) << where;
      huffman_file f;
      ASSERT_TRUE(decode(read_file(path("p.huf")), f)) << where;
      EXPECT_EQ(f.values, std::vector<int32_t>(values.begin(), values.end())) << where;
    }
  }
}

// A region inside a larger array: its first element is coded first, and a
// region of one row takes left differences whatever the predictor.
TEST_F(Huffman, RegionOfTheArray) {
  std::vector<uint16_t> values(10 * 6);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint16_t>(i * i % 251);
  std::vector<int32_t> lengths, codes;
  ASSERT_EQ(encode("region.huf", 0, 4, -127, 127, 10, 6, values, lengths, codes, 3, 2, 8, 5), 0);
  huffman_file f;
  ASSERT_TRUE(decode(read_file(path("region.huf")), f));
  ASSERT_EQ(f.nx, 6);
  ASSERT_EQ(f.ny, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x)
      EXPECT_EQ(f.values[static_cast<std::size_t>(y * 6 + x)], values[static_cast<std::size_t>((y + 1) * 10 + x + 2)]);

  ASSERT_EQ(encode("row.huf", 0, 4, -127, 127, 10, 6, values, lengths, codes, 2, 3, 9, 3), 0);
  huffman_file r;
  ASSERT_TRUE(decode(read_file(path("row.huf")), r));
  for (std::size_t i = 1; i < 8; ++i)
    EXPECT_EQ(r.differences[i], values[20 + 1 + i] - values[20 + i]) << i;
}

// A region in which only one difference occurs still gets a code: that
// symbol alone, one bit per element.
TEST_F(Huffman, OneSymbolAlone) {
  const std::vector<uint16_t> zeros(12, 0);
  std::vector<int32_t> lengths, codes;
  ASSERT_EQ(encode("zeros.huf", 0, 2, -127, 127, 4, 3, zeros, lengths, codes), 0);
  EXPECT_EQ(lengths[128], 1);
  EXPECT_EQ(codes[128], 0);
  const std::vector<unsigned char> b = read_file(path("zeros.huf"));
  EXPECT_EQ(b.size(), 24u + 5 * 256 + 2);
  huffman_file f;
  ASSERT_TRUE(decode(b, f));
  EXPECT_EQ(f.values, std::vector<int32_t>(12, 0));
}

// Bad arguments give their return code and write nothing; in mode 1 a code
// longer than 32 bits, or a difference without a code, are refused too.
TEST_F(Huffman, ArgumentErrorsWriteNothing) {
  const std::vector<uint16_t> v(12, 3);
  struct Case {
    int32_t mode, predictor, min_diff, max_diff, x, y, x_start, y_start, x_end, y_end, expected;
  };
  const Case cases[] = {
      {2, 1, -127, 127, 4, 3, 1, 1, 4, 3, 1},   {0, 0, -127, 127, 4, 3, 1, 1, 4, 3, 1},
      {0, 5, -127, 127, 4, 3, 1, 1, 4, 3, 1},   {0, 1, -65535, 0, 4, 3, 1, 1, 4, 3, 2},
      {0, 1, 0, 65536, 4, 3, 1, 1, 4, 3, 2},    {0, 1, 5, 4, 4, 3, 1, 1, 4, 3, 2},
      {0, 1, -256, 255, 4, 3, 1, 1, 4, 3, 3},   {0, 1, -127, 127, 0, 3, 1, 1, 4, 3, 4},
      {0, 1, -127, 127, 4, 0, 1, 1, 4, 3, 4},   {0, 1, -127, 127, 4, 3, 0, 1, 4, 3, 5},
      {0, 1, -127, 127, 4, 3, 3, 1, 2, 3, 5},   {0, 1, -127, 127, 4, 3, 1, 1, 5, 3, 5},
      {0, 1, -127, 127, 4, 3, 1, 0, 4, 3, 6},   {0, 1, -127, 127, 4, 3, 1, 2, 4, 1, 6},
      {0, 1, -127, 127, 4, 3, 1, 1, 4, 4, 6},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> lengths, codes;
    EXPECT_EQ(encode("bad.huf", c.mode, c.predictor, c.min_diff, c.max_diff, c.x, c.y, v, lengths, codes, c.x_start,
                     c.y_start, c.x_end, c.y_end),
              c.expected)
        << c.expected;
    EXPECT_TRUE(read_file(path("bad.huf")).empty());
  }
  std::vector<int32_t> lengths(256, 1), codes(256, 0);
  lengths[200] = 33;
  EXPECT_EQ(encode("long.huf", 1, 1, -127, 127, 4, 3, v, lengths, codes), 7);
  EXPECT_TRUE(read_file(path("long.huf")).empty());
  lengths.assign(256, 0);
  lengths[128] = 1;  // only the difference 0 has a code; the first value 3 has none
  EXPECT_EQ(encode("nocode.huf", 1, 1, -127, 127, 4, 3, v, lengths, codes), HUFFMAN_NO_CODE);
  EXPECT_TRUE(read_file(path("nocode.huf")).empty());
}

// The output front end: the warning, the answers kept, the values made 16-bit
// integers, the ratio; mode 1 writes with the code of the last mode-0 run.
TEST_F(Huffman, OutputAndKeptCode) {
  // Named from its own folder, so that the kept name fits the prompt
  // whatever the temporary folder's path.
  WorkingFolder here(path(""));
  IMAGE_RECORD r = make_record(5, 4, false);
  for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = static_cast<float>(100 + (i * 7) % 5);
  r.data[3] = -3.7f;
  r.data[8] = 70000.2f;
  r.data[9] = 12.5f;
  int32_t rc = -1;

  // Mode 1 before any code was built.
  std::string text = output(r, std::string("first.huf") + "\n2\n1\n", rc);
  EXPECT_TRUE(has(text, " \nWARNING: THIS IS ONLY FOR TEST PURPOSES\n \n")) << text;
  EXPECT_TRUE(has(text, "WARNING: No Huffman code exists yet: use mode 0 first")) << text;
  EXPECT_EQ(rc, 1);
  EXPECT_FALSE(std::filesystem::exists(path("first.huf")));

  text = output(r, std::string("first.huf") + "\n2\n0\n", rc);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(rc, 0) << text;
  const std::vector<unsigned char> first = read_file(path("first.huf"));
  huffman_file f;
  ASSERT_TRUE(decode(first, f));
  EXPECT_EQ(f.predictor, 2);
  std::vector<int32_t> expected;
  for (float v : r.data) expected.push_back(v < 0 ? 0 : v > 65534 ? 65535 : static_cast<int32_t>(v + 0.5f));
  EXPECT_EQ(f.values, expected);
  EXPECT_EQ(expected[3], 0);
  EXPECT_EQ(expected[8], 65535);
  EXPECT_EQ(expected[9], 13);
  EXPECT_TRUE(has(text, "INFO: Time for output = ")) << text;
  EXPECT_TRUE(has(text, "INFO: CPU Time for output = ")) << text;
  EXPECT_TRUE(has(text, "INFO: Compression ratio = " + format_f(40.0 / static_cast<double>(first.size()), 8, 4)))
      << text;

  // The answers are the next defaults; mode 1 codes with the kept code as
  // it is, not with a new one: two codes of one length exchanged in it come
  // back in the file's tables, and the file still decodes to the values.
  std::vector<int32_t>& kept_codes = fileio_state().huffman.codes;
  ASSERT_EQ(kept_codes, f.codes);
  std::size_t one = 0, two = 0;
  for (std::size_t k = 1; k < f.lengths.size() && two == 0; ++k) {
    if (f.lengths[k] == 0) continue;
    if (one == 0) {
      one = k;
    } else if (f.lengths[k] == f.lengths[one]) {
      two = k;
    }
  }
  ASSERT_NE(two, 0u);
  std::swap(kept_codes[one], kept_codes[two]);
  const std::vector<int32_t> exchanged = kept_codes;
  text = output(r, std::string("\n\n1\n"), rc);
  EXPECT_TRUE(has(text, "[first.huf]")) << text;
  EXPECT_TRUE(has(text, "[2]")) << text;
  EXPECT_EQ(rc, 0) << text;
  huffman_file g;
  ASSERT_TRUE(decode(read_file(path("first.huf")), g));
  EXPECT_EQ(g.predictor, 2);
  EXPECT_EQ(g.lengths, f.lengths);
  EXPECT_EQ(g.codes, exchanged);
  EXPECT_EQ(g.values, expected);
  EXPECT_EQ(fileio_state().huffman.codes, exchanged);

  // Data with a difference the kept code lacks: refused, no ratio.
  IMAGE_RECORD far = r;
  far.data[12] = 30.0f;
  text = output(far, path("far.huf") + "\n\n\n", rc);
  EXPECT_TRUE(has(text, "ERROR: Bad output of Huffman coded data")) << text;
  EXPECT_FALSE(has(text, "INFO: Compression ratio")) << text;
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(fileio_state().huffman.lengths, f.lengths);
  EXPECT_EQ(fileio_state().huffman.codes, exchanged);

  // A bad record: the status, before any question.
  IMAGE_RECORD bad = make_record(5, 4, false);
  bad.roi.y_end = 9;
  text = output(bad, "", rc);
  EXPECT_EQ(status, FIO_BASE + 6);
  EXPECT_FALSE(has(text, "TEST PURPOSES"));
}

// The graphical output offers the input's name with ".huf" in the current
// folder; "NO" opens the file selection, whose cancel writes nothing; the
// predictor and mode are asked in the graphics window.
TEST_F(Huffman, GraphicalChoiceOfTheFile) {
  IMAGE_RECORD r = make_record(5, 4, false);
  for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = static_cast<float>(100 + (i * 3) % 7);
  int32_t rc = -9;
  struct Case {
    std::string chosen;  // empty: the selection is cancelled
    bool use_offered;
    const char* answers;
    std::string written;
    int32_t predictor;
  };
  const Case cases[] = {
      {"unused", true, "3\n0\n", "image_9.huf", 3},
      {path("picked.huf"), false, "4\n0\n", path("picked.huf"), 4},
      {"", false, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ChosenFile choice(c.chosen, c.use_offered);
    input(c.answers);
    {
      const WorkingFolder here(dir_);
      ConsoleCapture out;
      FIO_OUT_HUFFMAN(true, "/data/image_9.tif", r, rc, status);
      EXPECT_EQ(status, STATUS_GOOD) << out.text();
      if (!c.written.empty()) {
        EXPECT_NE(out.text().find("PREDICTOR ALGORITHM TO APPLY (Range: 1 to 4)"), std::string::npos) << out.text();
      }
    }
    EXPECT_EQ(choice.question, std::vector<std::string>{"USE image_9.huf"});
    if (c.written.empty()) {
      EXPECT_EQ(rc, 1);
      EXPECT_EQ(choice.prompts, (std::vector<std::string>{"SELECT OUTPUT FILE FOR", "HUFFMAN CODING"}));
      continue;
    }
    EXPECT_EQ(rc, 0);
    huffman_file f;
    ASSERT_TRUE(decode(read_file((dir_ / c.written).string()), f));
    EXPECT_EQ(f.predictor, c.predictor);
    EXPECT_EQ(f.values.size(), 20u);
    std::filesystem::remove(dir_ / c.written);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 0);
}

}  // namespace
}  // namespace talvo::test::huffman_test
