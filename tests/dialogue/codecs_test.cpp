#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "dialogue/text/codecs.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace codecs_test {
namespace {

class Codecs : public talvo::test::FreshRun {};

TEST(Hex, IntegersBothWays) {
  struct Case {
    int32_t value;
    const char* hex;
  };
  const Case cases[] = {
      {0, "00000000"},          {2, "00000002"},  {-1, "80000001"},
      {2147483647, "7fffffff"}, {-2147483647, "ffffffff"},
      {255, "000000ff"},        {-4096, "80001000"},
  };
  for (const Case& c : cases) {
    std::string hex;
    IO_INT_TO_HEX(hex, c.value);
    EXPECT_EQ(hex, c.hex) << c.value;
    EXPECT_EQ(IO_HEX_TO_INT(c.hex), c.value) << c.hex;
  }
  // The most negative word has no magnitude in 31 bits: all zeros.
  std::string hex = "xxxxxxxx";
  IO_INT_TO_HEX(hex, INT32_MIN);
  EXPECT_EQ(hex, "00000000");
}

TEST(Hex, ShortAndPaddedFields) {
  EXPECT_EQ(IO_HEX_TO_INT("c"), 12);  // fewer than 8 digits: never negative
  EXPECT_EQ(IO_HEX_TO_INT("ff"), 255);
  EXPECT_EQ(IO_HEX_TO_INT("80000001   "), -1);
  EXPECT_EQ(IO_HEX_TO_INT("000000021234"), 2);  // only 8 digits are read
  EXPECT_EQ(IO_HEX_TO_INT(""), 0);
  EXPECT_EQ(IO_HEX_TO_INT("    "), 0);
}

TEST(Hex, Reals) {
  EXPECT_EQ(IO_HEX_TO_REAL("c0800000"), -1.0f);
  EXPECT_EQ(IO_HEX_TO_REAL("477fff00"), 65535.0f);
  float negative_zero = IO_HEX_TO_REAL("00000000");
  EXPECT_EQ(negative_zero, 0.0f);
}

// A field damaged in a file decodes to some word, possibly negative; the
// reader that takes it as a length must check it. The decoding itself is
// defined for every byte.
TEST(Hex, DamagedFieldsDecodeWithoutFault) {
  // ":" lies between "9" and "a" and counts as a negative digit.
  EXPECT_LT(IO_HEX_TO_INT("0000000:"), 0);
  EXPECT_EQ(IO_HEX_TO_INT("0000000:"), -29);
  // Upper-case letters lie there too.
  EXPECT_EQ(IO_HEX_TO_INT("0000000A"), -22);
  EXPECT_EQ(IO_HEX_TO_INT("zzzzzzzz"), 0);
  EXPECT_EQ(IO_HEX_TO_INT("!#$%&()*"), 0);
  // Large negative digits everywhere: the word wraps, nothing overflows.
  std::string worst(8, ':');
  int32_t w = IO_HEX_TO_INT(worst);
  EXPECT_EQ(static_cast<uint32_t>(w), static_cast<uint32_t>(-29 * 0x11111111LL));
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  for (std::size_t i = 0; i + 8 <= bytes.size(); ++i) {
    IO_HEX_TO_INT(bytes.substr(i, 8));
    IO_HEX_TO_REAL(bytes.substr(i, 8));
  }
}

TEST(Hex, RealsOfTheNativeFormat) {
  struct Case {
    float value;
    const char* hex;
  };
  const Case cases[] = {{65535.0f, "477fff00"}, {-1.0f, "c0800000"}, {-0.0f, "00000000"}, {1.5f, "3fc00000"}};
  for (const Case& c : cases) {
    std::string record;
    int32_t status = STATUS_GOOD;
    IO_ENCODE_REAL("v", c.value, 40, record, status);
    EXPECT_EQ(record.substr(0, 20), std::string("\\v:00000000r") + c.hex);
  }
}

TEST(MaskWords, PackAndUnpack) {
  std::array<bool, 31> flags{};
  flags[0] = true;
  flags[30] = true;
  EXPECT_EQ(IO_BITS_TO_INT31(flags), (1 << 30) + 1);

  int32_t status = STATUS_GOOD;
  IO_INT_TO_BITS(5, flags, status);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(flags[i], i == 0 || i == 2) << i;
  IO_INT_TO_BITS(-5, flags, status);
  for (bool f : flags) EXPECT_FALSE(f);
  IO_INT_TO_BITS(INT32_MIN, flags, status);
  for (bool f : flags) EXPECT_FALSE(f);
  IO_INT_TO_BITS(0x7FFFFFFF, flags, status);
  for (bool f : flags) EXPECT_TRUE(f);
  EXPECT_EQ(IO_BITS_TO_INT31(flags), 0x7FFFFFFF);
}

TEST(MaskWords, BytesToBitsAndBack) {
  int32_t word = 6;
  int32_t bits[3] = {9, 9, 9};
  IO_BYTE_TO_BITS(word, 3, bits);
  EXPECT_EQ(bits[0], 0);
  EXPECT_EQ(bits[1], 1);
  EXPECT_EQ(bits[2], 1);
  EXPECT_EQ(word, 0);

  // The shift is logical: a negative word brings in zeros from the top.
  word = -1;
  int32_t all[32];
  IO_BYTE_TO_BITS(word, 4, all);
  EXPECT_EQ(word, 0x0FFFFFFF);

  int32_t value = -5;
  const int32_t some[4] = {1, 0, 7, 0};
  IO_BITS_TO_INT(4, some, value);
  EXPECT_EQ(value, 5);
  IO_BITS_TO_INT(0, some, value);
  EXPECT_EQ(value, 0);
  int32_t ones[40];
  for (int32_t& b : ones) b = 1;
  IO_BITS_TO_INT(32, ones, value);
  EXPECT_EQ(value, -1);
  IO_BITS_TO_INT(40, ones, value);
  EXPECT_EQ(value, -1);
}

TEST_F(Codecs, ItemRecords) {
  std::string record;
  IO_ENCODE_INTEGER("image_type", 2, 512, record, status);
  ASSERT_EQ(record.size(), 512u);
  EXPECT_EQ(record.substr(0, 29), "\\image_type:00000000i00000002");
  EXPECT_EQ(record.find_first_not_of(' ', 29), 511u);
  EXPECT_EQ(record[511], '\n');

  IO_ENCODE_REAL("overload_value", 65535.0f, 512, record, status);
  EXPECT_EQ(record.substr(0, 33), "\\overload_value:00000000r477fff00");
  EXPECT_EQ(record[511], '\n');

  IO_ENCODE_STRING("title  ", "Image Data   ", 512, record, status);
  EXPECT_EQ(record.substr(0, 34), "\\title:00000000s0000000aImage Data");
  EXPECT_EQ(record.find_first_not_of(' ', 34), 511u);

  IO_ENCODE_STRING("title", "     ", 64, record, status);
  ASSERT_EQ(record.size(), 64u);
  EXPECT_EQ(record.substr(0, 24), "\\title:00000000s00000000");
  EXPECT_EQ(record.find_first_not_of(' ', 24), 63u);

  IO_ENCODE_INTEGER("n", -1, 32, record, status);
  EXPECT_EQ(record.substr(0, 20), "\\n:00000000i80000001");
  EXPECT_EQ(status, STATUS_GOOD);
}

// A text too long for its record is cut to the room left before the line
// feed, and the length written is that of the text kept.
TEST_F(Codecs, LongTextIsCutToTheRecord) {
  std::string record;
  std::string title(600, 'T');
  IO_ENCODE_STRING("title", title, 512, record, status);
  ASSERT_EQ(record.size(), 512u);
  const int kept = 512 - 20 - 5;
  std::string hex;
  IO_INT_TO_HEX(hex, kept);
  EXPECT_EQ(record.substr(0, 24), "\\title:00000000s" + hex);
  EXPECT_EQ(record.substr(24, kept), std::string(kept, 'T'));
  EXPECT_EQ(record[511], '\n');
  EXPECT_EQ(IO_HEX_TO_INT(record.substr(16, 8)), kept);

  // A value that just fits keeps its full length.
  IO_ENCODE_STRING("title", std::string(kept, 'x'), 512, record, status);
  EXPECT_EQ(IO_HEX_TO_INT(record.substr(16, 8)), kept);
  EXPECT_EQ(record.substr(24 + kept), "\n");

  // A record too short for the item's header keeps its length all the same.
  IO_ENCODE_INTEGER("a_long_item_name", 7, 12, record, status);
  ASSERT_EQ(record.size(), 12u);
  EXPECT_EQ(record, "\\a_long_ite\n");
  IO_ENCODE_STRING("name", "text", 24, record, status);
  EXPECT_EQ(record.size(), 24u);
  EXPECT_EQ(record.substr(0, 23), "\\name:00000000s00000000");
  IO_ENCODE_REAL("x", 1.0f, 0, record, status);
  EXPECT_TRUE(record.empty());
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Codecs, EncodersWithBadStatusLeaveTheRecord) {
  struct Entry {
    void (*call)(std::string&, int32_t&);
    const char* position;
  };
  const Entry entries[] = {
      {[](std::string& r, int32_t& s) { IO_ENCODE_STRING("a", "b", 64, r, s); },
       "Subroutine IO_ENCODE_STRING V0.1"},
      {[](std::string& r, int32_t& s) { IO_ENCODE_REAL("a", 1.0f, 64, r, s); },
       "Subroutine IO_ENCODE_REAL V0.1"},
      {[](std::string& r, int32_t& s) { IO_ENCODE_INTEGER("a", 1, 64, r, s); },
       "Subroutine IO_ENCODE_INTEGER V0.1"},
  };
  for (const Entry& e : entries) {
    IO_STATUS_RESET(status);
    status = IO_BASE + 1;
    std::string record = "untouched";
    e.call(record, status);
    EXPECT_EQ(record, "untouched");
    EXPECT_EQ(status, IO_BASE + 1);
    EXPECT_EQ(std::string(trim_blanks(io_error_position())), e.position);
  }
}

TEST(ByteOrder, LittleEndianMachine) {
  int32_t status = STATUS_GOOD;
  const uint32_t probe = 1;
  bool little = *reinterpret_cast<const unsigned char*>(&probe) == 1;
  EXPECT_EQ(IO_BIG_ENDIAN(status), !little);
}

}  // namespace
}  // namespace codecs_test
