#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/text/number_format.h"

using namespace talvo;

namespace number_format_test {
namespace {

// One row of the table written by data/make_format_table.sh from the
// compiler's edit descriptors: kind, w, d (m for I), the value, and the
// expected text with ties rounded away from zero. The row's last text, the
// compiler's default mode, rounds exact binary ties to even and is not used.
struct Row {
  std::string kind;
  int w = 0;
  int d = 0;
  std::string value;
  std::string expected;
};

std::vector<Row> read_table() {
  std::vector<Row> rows;
  std::ifstream in(std::string(TALVO_TEST_DATA) + "/format_table.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    Row r;
    std::istringstream head(line.substr(0, bar));
    head >> r.kind >> r.w >> r.d >> r.value;
    std::size_t end = line.find('|', bar + 1);
    r.expected = line.substr(bar + 1, end - bar - 1);
    rows.push_back(r);
  }
  return rows;
}

double double_from_bits(const std::string& hex) {
  return std::bit_cast<double>(static_cast<uint64_t>(std::stoull(hex, nullptr, 16)));
}

double single_from_bits(const std::string& hex) {
  return std::bit_cast<float>(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
}

std::string format_row(const Row& r) {
  if (r.kind == "I") return format_i(std::stoll(r.value), r.w, r.d);
  bool single = r.kind[0] == 'S';
  std::string k = single ? r.kind.substr(1) : r.kind;
  double v = single ? single_from_bits(r.value) : double_from_bits(r.value);
  if (k == "F") return format_f(v, r.w, r.d);
  if (k == "E") return format_e(v, r.w, r.d);
  if (k == "PE") return format_e(v, r.w, r.d, 1);
  if (k == "G") return format_g(v, r.w, r.d);
  return "unknown kind " + r.kind;
}

// Rows where the compiler's text is not ours, with our text. The compiler
// chooses between the fixed and exponent forms of G by comparing the binary
// value with binary thresholds; 0.95 (just below 0.95 in binary) rounds to
// 0.9 at one significant digit, so it stays in the fixed form with one
// decimal.
struct Exception {
  const char* key;
  const char* text;
};
constexpr Exception kExceptions[] = {
    {"G 8 1 3FEE666666666666", " 0.9    "},
};

std::string expected_text(const Row& r) {
  std::string key = r.kind + " " + std::to_string(r.w) + " " + std::to_string(r.d) + " " + r.value;
  for (const Exception& e : kExceptions)
    if (key == e.key) return e.text;
  return r.expected;
}

TEST(NumberFormat, AgreesWithFortranEditDescriptors) {
  std::vector<Row> rows = read_table();
  ASSERT_GT(rows.size(), 1000u);
  int failures = 0;
  for (Row r : rows) {
    r.expected = expected_text(r);
    std::string got = format_row(r);
    if (got != r.expected && ++failures <= 40)
      ADD_FAILURE() << r.kind << r.w << "." << r.d << " of " << r.value << ": got [" << got
                    << "] expected [" << r.expected << "]";
  }
  EXPECT_EQ(failures, 0);
}

// The repeated form writes the fields side by side, as 2G12.5 does.
TEST(NumberFormat, RepeatedFieldsSideBySide) {
  const double v[2] = {1.5, 0.05};
  EXPECT_EQ(format_g_repeat(v, 2, 12, 5), "  1.5000     0.50000E-01");
}

}  // namespace

namespace {

// A single-precision value is written as the decimal number it was entered
// as; each still reads back as the same float.
TEST(NumberFormat, SinglesAreWrittenAsTheirEnteredDecimal) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {1.0e-4f, " 1.0000000E-04"},
      {65535.0f / 0.00001f, " 6.5535000E+09"},
      {49.5e-6f, " 4.9500000E-05"},
      {-0.1f, "-1.0000000E-01"},
      {0.0f, " 0.0000000E+00"},
      {3.14159274f, " 3.1415927E+00"},   // needs every digit the field has
      {16777217.0f, " 1.6777216E+07"},   // not a float: entered as its nearest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_e(entered_decimal(c.value), 14, 7, 1), c.text) << c.value;
    EXPECT_EQ(static_cast<float>(entered_decimal(c.value)), c.value) << c.value;
  }
}

}  // namespace
}  // namespace number_format_test
