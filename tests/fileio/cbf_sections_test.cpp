// The pieces of the CBF reader's own decoding: the MD5 digest, the binary
// sections and their MIME headers, the header's size keywords, the
// byte-offset decoder's refusals and its count of whole elements, and the
// loading of the CBF library.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/detector/cbf_library.h"
#include "fileio/detector/cbf_sections.h"
#include "fileio/stream/md5_digest.h"

namespace talvo::test::cbf_sections_test {
namespace {

std::string hex(const std::array<uint8_t, 16>& digest) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (const uint8_t b : digest) {
    text.push_back(digits[b >> 4]);
    text.push_back(digits[b & 15]);
  }
  return text;
}

std::array<uint8_t, 16> md5_of(const std::string& text) {
  return md5_digest(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The test suite of RFC 1321, with lengths on each side of the block's
// padding limits (55, 56, 63, 64 bytes).
TEST(Md5Digest, KnownDigestsAndTheirBase64) {
  const struct {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
  };
  for (const auto& c : cases) EXPECT_EQ(hex(md5_of(c.text)), c.digest) << c.text.size() << " bytes";
  EXPECT_EQ(base64_of_digest(md5_of("")), "1B2M2Y8AsgTpgAmY7PhCfg==");
  EXPECT_EQ(base64_of_digest(md5_of("abc")), "kAFQmDzST7DWlj99KOF/cg==");
}

// Bytes given a part at a time give the digest of the whole, wherever the
// parts end: inside a block, on its end, with empty parts between.
TEST(Md5Digest, PartsGiveTheDigestOfTheWhole) {
  std::string text(1000, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>((i * 131 + 7) % 251);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const std::vector<std::vector<std::size_t>> splits = {
      {}, {1}, {63}, {64}, {65}, {0, 0, 64}, {3, 5, 120, 121, 500}, {64, 128, 192, 999}, {999}, {1000}};
  for (const auto& ends : splits) {
    md5_hash hash;
    std::size_t at = 0;
    for (const std::size_t end : ends) {
      hash.add(bytes + at, end - at);
      at = end;
    }
    hash.add(bytes + at, text.size() - at);
    EXPECT_EQ(hash.finish(), md5_digest(bytes, text.size())) << ends.size() << " parts";
  }
}

std::string section_text(const std::string& fields, const std::string& data) {
  return "--CIF-BINARY-FORMAT-SECTION--\r\n" + fields + "\r\n" + std::string(CBF_BINARY_START) + data +
         "\r\n--CIF-BINARY-FORMAT-SECTION----\r\n;\r\n";
}

TEST(CbfSections, SectionsAndTheFieldsOfTheirHeaders) {
  const std::string data_1 = "\x01\x02\x03";
  const std::string data_2(5, '\x7f');
  const std::string file =
      "data_x\r\n_array_data.data\r\n;\r\n" +
      section_text("Content-Transfer-Encoding: BINARY\r\nX-Binary-Size: 3\r\nX-Binary-ID: 1\r\n"
                   "X-Binary-Element-Byte-Order: LITTLE_ENDIAN\r\nContent-MD5: " +
                       base64_of_digest(md5_of(data_1)),
                   data_1) +
      "_array_data.data\r\n;\r\n" +
      section_text("content-transfer-encoding: base64\r\nx-binary-size:   5\r\nX-BINARY-ID: 2", data_2);
  const std::vector<cbf_section> sections = cbf_binary_sections(file);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(file.substr(sections[0].data_start, 3), data_1);
  EXPECT_EQ(sections[0].size, 3);
  EXPECT_EQ(sections[0].id, 1);
  EXPECT_EQ(sections[0].encoding, "BINARY");
  EXPECT_EQ(sections[0].byte_order, "LITTLE_ENDIAN");
  EXPECT_TRUE(cbf_digest_matches(file, sections[0]));
  EXPECT_EQ(sections[1].size, 5);
  EXPECT_EQ(sections[1].id, 2);
  EXPECT_EQ(sections[1].encoding, "base64");
  EXPECT_TRUE(cbf_digest_matches(file, sections[1]));  // it declares none

  // Only plain binary, little-endian sections found once are decoded here.
  EXPECT_EQ(cbf_plain_section(sections, file, 1), &sections[0]);
  EXPECT_EQ(cbf_plain_section(sections, file, 2), nullptr);
  EXPECT_EQ(cbf_plain_section(sections, file, 3), nullptr);
  std::vector<cbf_section> twice = {sections[0], sections[0]};
  EXPECT_EQ(cbf_plain_section(twice, file, 1), nullptr);
  cbf_section big_endian = sections[0];
  big_endian.byte_order = "BIG_ENDIAN";
  EXPECT_EQ(cbf_plain_section({big_endian}, file, 1), nullptr);
  cbf_section beyond = sections[0];
  beyond.size = static_cast<int64_t>(file.size());
  EXPECT_EQ(cbf_plain_section({beyond}, file, 1), nullptr);

  // One changed byte of the data, and the digest no longer matches.
  std::string damaged = file;
  damaged[sections[0].data_start + 1] = '\x05';
  EXPECT_FALSE(cbf_digest_matches(damaged, sections[0]));
}

TEST(CbfSections, TheHeaderNamesTheArraySizeOutsideTextFieldsQuotesAndComments) {
  const struct {
    const char* what;
    std::string header;
    bool names;
  } cases[] = {
      {"loop", "data_x\r\nloop_\r\n_array_structure_list.array_id\r\n_array_structure_list.dimension\r\nimage 5\r\n", true},
      {"single item, other case", "data_x\r\n_Array_Structure_List.DIMENSION 5\r\n", true},
      {"other names only", "data_x\r\n_array_structure_list.index 1\r\n_array_data.data\r\n", false},
      {"in a text field", "data_x\r\n_array_data.header_contents\r\n;\r\n_array_structure_list.dimension 5\r\n;\r\n",
       false},
      {"in a comment", "data_x\r\n# _array_structure_list.dimension 5\r\n", false},
      {"in a quoted value", "data_x\r\n_a.b '_array_structure_list.dimension 5'\r\n", false},
      {"a longer name", "data_x\r\n_array_structure_list.dimensions 5\r\n", false},
      {"Pilatus header",
       "###CBF: VERSION 1.5\r\ndata_x\r\n_array_data.header_convention \"PILATUS_1.2\"\r\n"
       "_array_data.header_contents\r\n;\r\n# Pixel_size 172e-6 m x 172e-6 m\r\n;\r\n",
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(cbf_header_names_array_size(c.header), c.names) << c.what;
  const std::string file = "data_x\r\n" + std::string(CBF_BINARY_START) + "_array_structure_list.dimension";
  EXPECT_EQ(cbf_header_text(file), "data_x\r\n");
  EXPECT_FALSE(cbf_header_names_array_size(cbf_header_text(file)));
}

// The decoder decides only data that hold exactly the elements asked for,
// every value in the element type's range; anything else it leaves to the
// library.
TEST(CbfSections, ByteOffsetDecodingDecidesOnlyCleanData) {
  auto bytes = [](std::initializer_list<int> list) {
    std::vector<uint8_t> b;
    for (const int v : list) b.push_back(static_cast<uint8_t>(v));
    return b;
  };
  // 5, -3 (8 - 11), +1000 (16-bit), +100000 (32-bit): 5, 2, 1002, 101002.
  const std::vector<uint8_t> good =
      bytes({5, 0xfd, 0x80, 0xe8, 0x03, 0x80, 0x00, 0x80, 0xa0, 0x86, 0x01, 0x00});
  std::vector<int32_t> out(4);
  ASSERT_TRUE(cbf_decode_byte_offset(good.data(), good.size(), 4, out.data()));
  EXPECT_EQ(out, (std::vector<int32_t>{5, 2, 1002, 101002}));

  std::vector<int32_t> more(5);
  EXPECT_FALSE(cbf_decode_byte_offset(good.data(), good.size(), 5, more.data())) << "data end early";
  EXPECT_FALSE(cbf_decode_byte_offset(good.data(), good.size(), 3, out.data())) << "data left over";
  EXPECT_FALSE(cbf_decode_byte_offset(good.data(), good.size() - 1, 4, out.data())) << "a cut 32-bit difference";
  std::vector<uint16_t> small(4);
  EXPECT_FALSE(cbf_decode_byte_offset(good.data(), good.size(), 4, small.data())) << "beyond 16 bits";
  std::vector<uint8_t> negative(1);
  const std::vector<uint8_t> minus = bytes({0xff});
  EXPECT_FALSE(cbf_decode_byte_offset(minus.data(), minus.size(), 1, negative.data())) << "below an unsigned type";
  const std::vector<uint8_t> wide =
      bytes({0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 1, 0, 0, 0, 0, 0, 0, 0, 1});
  EXPECT_FALSE(cbf_decode_byte_offset(wide.data(), wide.size(), 2, out.data())) << "a 64-bit difference";
  std::vector<uint8_t> tiny(2);
  const std::vector<uint8_t> near_end = bytes({0x80, 0x10, 0x00, 0x7f});
  ASSERT_TRUE(cbf_decode_byte_offset(near_end.data(), near_end.size(), 2, tiny.data()));
  EXPECT_EQ(tiny, (std::vector<uint8_t>{16, 143}));
}

// The elements whose byte-offset differences lie whole in the data, for
// data cut after every byte: differences of each width (1, 2, 4 and 8
// bytes, each announced by the marker of the one before), counted up to
// the elements asked for.
TEST(CbfSections, ByteOffsetElementsAreThoseWholeInTheData) {
  // 5; +1000 (16-bit); +100000 (32-bit); +2^32 (64-bit); -1.
  const std::vector<uint8_t> data = {5,    0x80, 0xe8, 0x03, 0x80, 0x00, 0x80, 0xa0, 0x86, 0x01,
                                     0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00,
                                     0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xff};
  // The bytes after which each element is whole.
  const std::size_t ends[] = {1, 4, 11, 26, 27};
  for (std::size_t size = 0; size <= data.size(); ++size) {
    const auto whole = static_cast<std::size_t>(std::count_if(std::begin(ends), std::end(ends),
                                                              [&](std::size_t end) { return end <= size; }));
    EXPECT_EQ(cbf_byte_offset_elements(data.data(), size, 5), whole) << size << " bytes";
  }
  EXPECT_EQ(cbf_byte_offset_elements(data.data(), data.size(), 3), 3u) << "no more than asked for";
  EXPECT_EQ(cbf_byte_offset_elements(data.data(), data.size(), 9), 5u) << "no more than the data hold";
}

TEST(CbfLibrary, ALibraryThatCannotBeLoadedIsNamedWithTheReason) {
  std::string message;
  cbf_library table;
  EXPECT_FALSE(cbf_library_open("libno_such_cbf_library.so.1", table, message));
  EXPECT_EQ(message.rfind("ERROR: The CBF library (libno_such_cbf_library.so.1) cannot be loaded: ", 0), 0u)
      << message;
  EXPECT_NE(message.find("libno_such_cbf_library.so.1: cannot open shared object file"), std::string::npos) << message;
  // A shared object that loads but is not the CBF library.
  EXPECT_FALSE(cbf_library_open("libm.so.6", table, message));
  EXPECT_EQ(message, "ERROR: The CBF library (libm.so.6) has no entry point cbf_make_handle");
  EXPECT_EQ(table.make_handle, nullptr);
  ASSERT_TRUE(cbf_library_open(CBF_LIBRARY_NAME, table, message)) << message;
  EXPECT_NE(table.get_beam_center, nullptr);
}

}  // namespace
}  // namespace talvo::test::cbf_sections_test
