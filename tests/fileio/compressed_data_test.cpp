#include "fileio/native/compressed_data.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dialogue/text/number_format.h"
#include "fileio/native/compressed_codes.h"
#include "fileio_fixture.h"

namespace talvo::test::compressed_data_test {
namespace {

// The 4-bit codes of bytes, low half first.
std::vector<int> codes_of(const std::vector<unsigned char>& bytes, std::size_t from = 0) {
  std::vector<int> out;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    out.push_back(bytes[i] & 0x0F);
    out.push_back(bytes[i] >> 4);
  }
  return out;
}

// Every difference class at its edges, both signs: the codes written, and
// the same difference read back.
TEST(CompressedCodes, DifferenceCodesAndTheirDecoding) {
  struct Case {
    int32_t difference;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {0, {0}},
      {-2, {10}},
      {7, {7}},
      {-7, {15}},
      {8, {8, 1}},
      {14, {8, 7}},
      {-14, {8, 15}},
      {15, {8, 8, 1}},
      {21, {8, 8, 7}},
      {22, {8, 8, 8, 1, 0}},
      {-30, {8, 8, 8, 9, 8}},
      {148, {8, 8, 8, 15, 7}},
      {-148, {8, 8, 8, 15, 15}},
      {149, {8, 8, 8, 0, 8, 1, 0, 0, 0}},
      {32915, {8, 8, 8, 0, 8, 15, 15, 15, 7}},
      {-32915, {8, 8, 8, 0, 8, 15, 15, 15, 15}},
  };
  for (const Case& c : cases) {
    cdd_code_writer writer;
    writer.put_difference(c.difference);
    std::vector<int> got = codes_of(writer.bytes());
    if (c.codes.size() % 2 == 1) {
      EXPECT_EQ(got.back(), 0) << c.difference;  // a lone code has a zero high half
      got.pop_back();
    }
    EXPECT_EQ(got, c.codes) << c.difference;

    cdd_code_reader reader(writer.bytes(), nullptr);
    int32_t back = 99999;
    bool unimplemented = true;
    ASSERT_TRUE(reader.difference(back, unimplemented)) << c.difference;
    EXPECT_EQ(back, c.difference);
    EXPECT_FALSE(unimplemented);
  }
}

// The differences 0, 3, -2, 10, -30, 1 make the bytes 30 8A 83 88 89 01;
// read back one byte at a time they give the differences again, and the
// stream's end inside a difference is reported.
TEST(CompressedCodes, WorkedExampleAcrossPieces) {
  const std::vector<int32_t> differences = {0, 3, -2, 10, -30, 1};
  cdd_code_writer writer;
  for (int32_t d : differences) writer.put_difference(d);
  EXPECT_EQ(writer.bytes(), (std::vector<unsigned char>{0x30, 0x8A, 0x83, 0x88, 0x89, 0x01}));
  EXPECT_EQ(writer.complete_bytes(), 5u);

  std::vector<unsigned char> all = writer.bytes();
  std::size_t given = 1;
  cdd_code_reader reader({all[0]}, [&](std::vector<unsigned char>& bytes) {
    if (given >= all.size()) return false;
    bytes.assign(1, all[given++]);
    return true;
  });
  for (int32_t d : differences) {
    int32_t back = 0;
    bool unimplemented = false;
    ASSERT_TRUE(reader.difference(back, unimplemented));
    EXPECT_EQ(back, d);
  }
  int32_t back = 0;
  bool unimplemented = false;
  EXPECT_TRUE(reader.difference(back, unimplemented));  // the zero high half of the last byte
  EXPECT_EQ(back, 0);
  EXPECT_FALSE(reader.difference(back, unimplemented));

  // Three escapes and nothing after them.
  cdd_code_reader cut({0x88, 0x08}, nullptr);
  EXPECT_FALSE(cut.difference(back, unimplemented));
  // The further escape of the longest class.
  cdd_code_reader further({0x88, 0x08, 0x08, 0x00, 0x08}, nullptr);
  ASSERT_TRUE(further.difference(back, unimplemented));
  EXPECT_TRUE(unimplemented);
  EXPECT_EQ(back, 0);
}

class CompressedData : public FileioRun {
 protected:
  std::string write(const IMAGE_RECORD& data, const std::string& name) {
    input(path(name) + "\n");
    ConsoleCapture console;
    FIO_OUT_CDD(data, status);
    return console.text();
  }
  std::string read(IMAGE_RECORD& data, const std::string& answers, bool* read_ok = nullptr) {
    input(answers);
    ConsoleCapture console;
    const bool ok = read_compressed_data(data, status);
    if (read_ok != nullptr) *read_ok = ok;
    return console.text();
  }
  static float at(const IMAGE_RECORD& d, int32_t x, int32_t y) { return d.data[d.index(x, y)]; }
  static IMAGE_RECORD image(int32_t x, int32_t y, const std::vector<float>& values) {
    IMAGE_RECORD r = make_record(x, y, false);
    r.data.assign(values.begin(), values.end());
    return r;
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

std::vector<float> values_of(int32_t x, int32_t y, int kind) {
  std::mt19937 random(1234u + static_cast<unsigned>(kind));
  std::vector<float> v(static_cast<std::size_t>(x) * static_cast<std::size_t>(y));
  for (std::size_t i = 0; i < v.size(); ++i) {
    switch (kind) {
      case 0:  // counts that differ little from their neighbours
        v[i] = static_cast<float>(1000 + static_cast<int>(random() % 15) - 7);
        break;
      case 1:  // large jumps of every class, up to the longest code
        v[i] = static_cast<float>(static_cast<int>(random() % 32000) - 16000) *
               static_cast<float>(i % 3 == 0 ? 1 : 0);
        break;
      case 2:  // negative values
        v[i] = -static_cast<float>(random() % 300) - 5000.0f;
        break;
      default:  // differences at the code's limits: 0 and +-32915 in turn
        v[i] = (i % 2 == 0) ? 0.0f : ((i / 2) % 2 == 0 ? 32915.0f : -32915.0f);
        break;
    }
  }
  return v;
}

// Written and read back, every image gives its counts again, whatever its
// size and the size of its differences.
TEST_F(CompressedData, RoundTrip) {
  struct Case {
    int32_t x, y;
    int kind;
  };
  const Case cases[] = {{1, 1, 2}, {3, 7, 0}, {3, 7, 2}, {4097, 3, 1}, {4097, 3, 0},
                        {64, 40, 1}, {65, 9, 3}, {2, 5, 3}};
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.x) + "x" + std::to_string(c.y) + " kind " + std::to_string(c.kind);
    IMAGE_RECORD out = image(c.x, c.y, values_of(c.x, c.y, c.kind));
    std::string text = write(out, "round.cdd");
    ASSERT_EQ(status, STATUS_GOOD) << where;
    EXPECT_FALSE(has(text, "ERROR")) << where << text;
    EXPECT_EQ(read_file(path("round.cdd")).size() % 512, 0u) << where;

    IMAGE_RECORD in = make_record(c.x, c.y, true);
    in.defined = false;
    bool ok = false;
    text = read(in, path("round.cdd") + "\n", &ok);
    ASSERT_TRUE(ok) << where << text;
    ASSERT_EQ(status, STATUS_GOOD) << where;
    EXPECT_TRUE(has(text, "INFO: Size of image = " + format_i(c.x, 8) + " times " + format_i(c.y, 8) + " pixels"))
        << text;
    EXPECT_EQ(in.size.x, c.x);
    EXPECT_EQ(in.size.y, c.y);
    EXPECT_EQ(in.data, out.data) << where;
    EXPECT_EQ(in.variances, out.data) << where;
    EXPECT_EQ(in.overload_value, 65534.5f);
    EXPECT_EQ(in.title, path("round.cdd"));
    EXPECT_EQ(in.roi.x_end, c.x);
    EXPECT_EQ(in.roi.y_end, c.y);
    EXPECT_EQ(in.XAXIS[0], 0.5f);
    EXPECT_EQ(in.YAXIS[static_cast<std::size_t>(c.y - 1)], static_cast<float>(c.y) - 0.5f);
  }
}

// The records byte for byte: the header text, the first value least
// significant byte first, then the codes; the first element of a row is
// predicted from the first of the row before.
TEST_F(CompressedData, FileLayout) {
  // Rows (bottom first): 5 8 6 / 20 20 20.
  IMAGE_RECORD r = image(3, 2, {5, 8, 6, 20, 20, 20});
  write(r, "layout.cdd");
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<unsigned char> bytes = read_file(path("layout.cdd"));
  ASSERT_EQ(bytes.size(), 512u);
  const std::string header(bytes.begin(), bytes.begin() + 63);
  EXPECT_EQ(header, "CDD V01.00A X NUMBER =       3; Y NUMBER =       2; DATA (C1) =");
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 63, bytes.begin() + 67),
            (std::vector<unsigned char>{5, 0, 0, 0}));
  // Differences 0, 3, -2, then 15 (from 5), 0, 0: codes 0 3 | 10 8 | 8 1 | 0 0.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 67, bytes.begin() + 72),
            (std::vector<unsigned char>{0x30, 0x8A, 0x18, 0x00, 0x00}));
  for (std::size_t i = 72; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;

  // A negative first value in two's complement.
  r = image(1, 1, {-2.0f});
  write(r, "negative.cdd");
  const std::vector<unsigned char> n = read_file(path("negative.cdd"));
  EXPECT_EQ(std::vector<unsigned char>(n.begin() + 63, n.begin() + 68),
            (std::vector<unsigned char>{0xFE, 0xFF, 0xFF, 0xFF, 0x00}));
}

// A constant image is its value and one 0 code per element: X x Y / 2 bytes
// of codes, rounded up, running on across the records.
TEST_F(CompressedData, ConstantImageAcrossRecords) {
  IMAGE_RECORD r = image(45, 31, std::vector<float>(45 * 31, 100.0f));
  write(r, "constant.cdd");
  const std::vector<unsigned char> bytes = read_file(path("constant.cdd"));
  // 67 + 698 bytes: two records.
  ASSERT_EQ(bytes.size(), 1024u);
  EXPECT_EQ(bytes[63], 100);
  for (std::size_t i = 64; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
}

// The region of interest is what is written, its first element first.
TEST_F(CompressedData, WritesTheRegionOfInterest) {
  IMAGE_RECORD r = make_record(30, 20, false);
  for (std::size_t i = 0; i < r.data.size(); ++i) r.data[i] = static_cast<float>(i % 97);
  r.roi = {4, 6, 13, 10};
  write(r, "region.cdd");
  const std::vector<unsigned char> bytes = read_file(path("region.cdd"));
  ASSERT_GE(bytes.size(), 67u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 63),
            "CDD V01.00A X NUMBER =      10; Y NUMBER =       5; DATA (C1) =");
  EXPECT_EQ(bytes[63], static_cast<unsigned char>(at(r, 4, 6)));

  IMAGE_RECORD in = make_record(10, 5, false);
  read(in, path("region.cdd") + "\n");
  for (int32_t y = 1; y <= 5; ++y)
    for (int32_t x = 1; x <= 10; ++x) ASSERT_EQ(at(in, x, y), at(r, x + 3, y + 5)) << x << "," << y;
}

// Real values: element (1, 1) of 2.5 stores 3, a difference of -2.5 codes
// -3, and each element is coded against the rebuilt value before it, so
// rounding does not build up along a row.
TEST_F(CompressedData, RealValuesRoundWithoutDrift) {
  IMAGE_RECORD r = image(7, 1, {2.5f, 0.5f, 0.4f, 0.8f, 1.2f, 1.6f, 2.0f});
  write(r, "real.cdd");
  const std::vector<unsigned char> bytes = read_file(path("real.cdd"));
  EXPECT_EQ(bytes[63], 3);
  EXPECT_EQ(codes_of(bytes, 67)[1], 11);  // 0.5 - 3 = -2.5 codes -3
  IMAGE_RECORD in = make_record(7, 1, false);
  read(in, path("real.cdd") + "\n");
  EXPECT_EQ(in.data, (image_array<float>{3, 0, 0, 1, 1, 2, 2}));
}

// A difference without a code gives its message and is stored as the
// largest codable one; the elements after it are coded against what the
// reader rebuilds, so only that element is wrong.
TEST_F(CompressedData, DifferencesWithoutACode) {
  struct Case {
    float jump;
    const char* message;
  };
  const Case cases[] = {{40000.0f, "ERROR: NOT IMPLEMENTED\n"},
                        {-40000.0f, "ERROR: NOT IMPLEMENTED\n"},
                        {65686.0f, "ERROR: This value is too large to be stored\n"}};
  for (const Case& c : cases) {
    IMAGE_RECORD r = image(4, 1, {0.0f, c.jump, c.jump + 1.0f, c.jump + 2.0f});
    const std::string text = write(r, "large.cdd");
    EXPECT_TRUE(has(text, c.message)) << text;
    EXPECT_TRUE(has(text, "WARNING: Differences too large to code were stored as the largest that can be coded"));
    EXPECT_EQ(status, STATUS_GOOD);
    IMAGE_RECORD in = make_record(4, 1, false);
    read(in, path("large.cdd") + "\n");
    const float stored = c.jump > 0 ? 32915.0f : -32915.0f;
    EXPECT_EQ(at(in, 2, 1), stored);
    EXPECT_EQ(at(in, 3, 1), c.jump + 1.0f);
    EXPECT_EQ(at(in, 4, 1), c.jump + 2.0f);
  }
}

// A file larger than the array keeps its first columns of its first rows,
// every difference of a row being decoded; a smaller file fills the first
// elements and leaves the rest of the array as it was.
TEST_F(CompressedData, FileAndArrayOfDifferentSizes) {
  IMAGE_RECORD big = image(300, 6, values_of(300, 6, 1));
  write(big, "big.cdd");
  IMAGE_RECORD in = make_record(120, 4, false);
  read(in, path("big.cdd") + "\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(in.size.x, 120);
  EXPECT_EQ(in.size.y, 4);
  for (int32_t y = 1; y <= 4; ++y)
    for (int32_t x = 1; x <= 120; ++x) ASSERT_EQ(at(in, x, y), at(big, x, y)) << x << "," << y;

  IMAGE_RECORD wide = make_record(400, 8, false);
  const float kept = at(wide, 350, 7);
  read(wide, path("big.cdd") + "\n");
  EXPECT_EQ(wide.size.x, 300);
  EXPECT_EQ(wide.size.y, 6);
  EXPECT_EQ(at(wide, 300, 6), at(big, 300, 6));
  EXPECT_EQ(at(wide, 350, 7), kept);
}

// Files that are not compressed data, whose header is damaged or that end
// too early are refused with a message and the data as they were: one that
// ends early, with the file's name and the elements its header gives.
TEST_F(CompressedData, DamagedFilesLeaveTheDataAlone) {
  IMAGE_RECORD good = image(40, 30, values_of(40, 30, 1));
  write(good, "good.cdd");
  const std::vector<unsigned char> bytes = read_file(path("good.cdd"));
  ASSERT_GT(bytes.size(), 1024u);

  auto header_with = [&](const std::string& text) {
    std::vector<unsigned char> b = bytes;
    std::copy(text.begin(), text.end(), b.begin());
    return b;
  };
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    std::string message;
  };
  const auto ends_early = [&](const std::string& name) {
    return "WARNING: The compressed data of the file " + path(name) + "\n         end after ";
  };
  const std::string of_1200 = " of the 1200 elements its header gives: image not input\n";
  const Case cases[] = {
      {"empty.cdd", {}, "WARNING: The file is not a \"Compressed Diffraction Data\" file\n"},
      {"other.cdd", header_with("XDD V"), "WARNING: The file is not a \"Compressed Diffraction Data\" file\n"},
      {"short.cdd", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 100),
       "WARNING: The file is not a \"Compressed Diffraction Data\" file\n"},
      {"cut.cdd", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 512), ends_early("cut.cdd") + of_1200},
      {"partial.cdd", std::vector<unsigned char>(bytes.begin(), bytes.end() - 1),
       ends_early("partial.cdd") + of_1200},
      {"size.cdd", header_with("CDD V01.00A X NUMBER =     abc"),
       "WARNING: The header of the file is damaged: image not input\n"},
      {"sign.cdd", header_with("CDD V01.00A X NUMBER =     -40"),
       "WARNING: The header of the file is damaged: image not input\n"},
      {"zero.cdd", header_with("CDD V01.00A X NUMBER =       0"),
       "WARNING: The header of the file is damaged: image not input\n"},
      {"lying.cdd", header_with("CDD V01.00A X NUMBER =    4000"),
       ends_early("lying.cdd") + " of the 120000 elements its header gives: image not input\n"},
  };
  for (const Case& c : cases) {
    write_file(path(c.name), c.bytes);
    IMAGE_RECORD r = make_record(50, 40, true);
    r.title = "old";
    const IMAGE_RECORD before = r;
    bool ok = true;
    const std::string text = read(r, path(c.name) + "\n", &ok);
    EXPECT_FALSE(ok) << c.name;
    // The count held, between the name and the count expected, is the
    // decoder's: every code before the file's end.
    const std::size_t held_at = c.message.find("end after ");
    if (held_at == std::string::npos) {
      EXPECT_TRUE(has(text, c.message)) << c.name << ": " << text;
    } else {
      const std::string head = c.message.substr(0, held_at + 10);
      const std::string tail = c.message.substr(held_at + 10);
      EXPECT_TRUE(has(text, head)) << c.name << ": " << text;
      EXPECT_TRUE(has(text, tail)) << c.name << ": " << text;
    }
    EXPECT_EQ(status, STATUS_GOOD) << c.name;
    EXPECT_EQ(r.data, before.data) << c.name;
    EXPECT_EQ(r.variances, before.variances) << c.name;
    EXPECT_EQ(r.size.x, before.size.x) << c.name;
    EXPECT_EQ(r.title, "old") << c.name;
  }
  // A size written to the left of its field reads as well.
  write_file(path("left.cdd"), header_with("CDD V01.00A X NUMBER =40      "));
  IMAGE_RECORD r = make_record(40, 30, false);
  bool ok = false;
  read(r, path("left.cdd") + "\n", &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(r.data, good.data);
}

// The code of the further escape, which no writer makes, is reported and
// read as a difference of 0.
TEST_F(CompressedData, FurtherEscapeIsReported) {
  std::string header = "CDD V01.00A X NUMBER =       2; Y NUMBER =       1; DATA (C1) =";
  std::vector<unsigned char> b(header.begin(), header.end());
  for (unsigned char v : {7, 0, 0, 0}) b.push_back(v);
  // Differences 0, then 8 8 8 0 8 0 0 0 8.
  for (unsigned char v : {0x80, 0x88, 0x80, 0x00, 0x80}) b.push_back(v);
  b.resize(512, 0);
  write_file(path("escape.cdd"), b);
  IMAGE_RECORD r = make_record(2, 1, false);
  const std::string text = read(r, path("escape.cdd") + "\n");
  EXPECT_TRUE(has(text, "ERROR: NOT IMPLEMENTED\n")) << text;
  EXPECT_EQ(r.data, (image_array<float>{7, 7}));
}

// The prompt repeats until a file opens; the name read is the next default
// of both directions; an escape reads nothing.
// The files are named from their own folder, so that the kept names fit
// the prompts whatever the temporary folder's path.
TEST_F(CompressedData, PromptsAndKeptName) {
  WorkingFolder here(path(""));
  const auto write_here = [&](const IMAGE_RECORD& data, const std::string& name) {
    input(name + "\n");
    ConsoleCapture console;
    FIO_OUT_CDD(data, status);
    return console.text();
  };
  IMAGE_RECORD r = image(2, 2, {1, 2, 3, 4});
  std::string text = write_here(r, "kept.cdd");
  EXPECT_TRUE(has(text, "talvo.cdd")) << text;
  IMAGE_RECORD in = make_record(2, 2, false);
  text = read(in, "missing.cdd\nkept.cdd\n");
  EXPECT_TRUE(has(text, "DATA FILE NAME [talvo.cdd]:Error in opening file, Please retype name\n")) << text;
  EXPECT_EQ(in.data, r.data) << text;
  // Each direction offers its own last name again.
  input("\n");
  {
    ConsoleCapture console;
    FIO_OUT_CDD(r, status);
    text = console.text();
  }
  EXPECT_TRUE(has(text, "[kept.cdd]")) << text;
  text = read(in, "\n");
  EXPECT_TRUE(has(text, "[kept.cdd]")) << text;
  text = write_here(r, "other.cdd");
  text = read(in, "\n");
  EXPECT_TRUE(has(text, "[kept.cdd]")) << text;

  IMAGE_RECORD untouched = make_record(2, 2, false);
  const image_array<float> before = untouched.data;
  bool ok = true;
  read(untouched, "", &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(untouched.data, before);
  status = STATUS_GOOD;

  // A region outside the record: its status, before any prompt.
  IMAGE_RECORD bad = make_record(2, 2, false);
  bad.roi.x_end = 3;
  write(bad, "bad.cdd");
  EXPECT_NE(status, STATUS_GOOD);
}

}  // namespace
}  // namespace talvo::test::compressed_data_test
