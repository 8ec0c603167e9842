// The read stream over bytes held in memory whose reads are made to end at
// a byte chosen after reading has begun.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "fileio/stream/memory_stream.h"

namespace talvo::test::memory_stream_test {
namespace {

std::string rest_of(std::FILE* stream) {
  std::string text;
  for (int c = std::getc(stream); c != EOF; c = std::getc(stream)) text.push_back(static_cast<char>(c));
  return text;
}

// The stream reads ahead of its reader into a buffer: an end set after the
// first reads still holds for the bytes read ahead, from the reader's
// place on and after a seek back; a seek beyond the end finds nothing, and
// an end beyond the bytes is their end.
TEST(MemoryStream, ReadsEndWhereTheyAreToldToAfterReadingHasBegun) {
  const std::string bytes = "0123456789";
  memory_stream memory{std::string_view(bytes)};
  std::FILE* stream = memory.stream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::getc(stream), '0');
  EXPECT_EQ(std::getc(stream), '1');
  memory.ends_at(5);
  EXPECT_EQ(std::ftell(stream), 2);
  EXPECT_EQ(rest_of(stream), "234");
  ASSERT_EQ(std::fseek(stream, 1, SEEK_SET), 0);
  EXPECT_EQ(rest_of(stream), "1234");
  char block[8] = {};
  ASSERT_EQ(std::fseek(stream, 3, SEEK_SET), 0);
  EXPECT_EQ(std::fread(block, 1, sizeof block, stream), 2u);
  EXPECT_EQ(std::string(block, 2), "34");
  ASSERT_EQ(std::fseek(stream, 7, SEEK_SET), 0);
  EXPECT_EQ(std::getc(stream), EOF);

  memory_stream whole{std::string_view(bytes)};
  ASSERT_NE(whole.stream(), nullptr);
  whole.ends_at(100);
  EXPECT_EQ(rest_of(whole.stream()), bytes);
}

}  // namespace
}  // namespace talvo::test::memory_stream_test
