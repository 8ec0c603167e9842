#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "dialogue/records.h"
#include "dialogue/runtime/zero_page_allocator.h"
#include "support/capture.h"

using namespace talvo;

namespace zero_page_allocator_test {
namespace {

class ZeroPagesTest : public talvo::test::FreshRun {};

template <typename Array>
bool all_zero(const Array& a) {
  return std::all_of(a.begin(), a.end(), [](auto v) { return v == 0; });
}

bool record_zero(const IMAGE_RECORD& image) {
  return all_zero(image.data) && all_zero(image.mask) && all_zero(image.variances);
}

// Fills every element array of the record with values that are not zero.
void scribble(IMAGE_RECORD& image) {
  std::fill(image.data.begin(), image.data.end(), 7.5f);
  std::fill(image.mask.begin(), image.mask.end(), uint8_t{0xff});
  std::fill(image.variances.begin(), image.variances.end(), -3.0f);
}

// Sizes on both sides of the point where large blocks come straight from
// the system rather than from memory the program has used before.
struct Dimensions {
  int32_t x;
  int32_t y;
};
constexpr Dimensions kSizes[] = {{3, 2}, {64, 64}, {300, 200}, {1024, 1024}};

TEST_F(ZeroPagesTest, RecordsReadZeroHoweverTheirMemoryWasUsedBefore) {
  for (const Dimensions d : kSizes) {
    SCOPED_TRACE(testing::Message() << d.x << " x " << d.y);
    const std::size_t n = static_cast<std::size_t>(d.x) * static_cast<std::size_t>(d.y);
    IMAGE_RECORD image;
    IO_IMAGE_ALLOCATE(d.x, d.y, true, image, status);
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(image.data.size(), n);
    ASSERT_EQ(image.mask.size(), n);
    ASSERT_EQ(image.variances.size(), n);
    EXPECT_TRUE(record_zero(image));

    // Allocated again over filled arrays.
    scribble(image);
    IO_IMAGE_ALLOCATE(d.x, d.y, true, image, status);
    EXPECT_TRUE(record_zero(image));

    // Freed after filling, then allocated again.
    scribble(image);
    IO_IMAGE_FREE(image, status);
    IO_IMAGE_ALLOCATE(d.x, d.y, true, image, status);
    EXPECT_TRUE(record_zero(image));

    // In memory that ordinary arrays have just filled and given back.
    IO_IMAGE_FREE(image, status);
    {
      std::vector<float> values(n, 9.0f);
      std::vector<uint8_t> bytes(n, uint8_t{0x5a});
    }
    IO_IMAGE_ALLOCATE(d.x, d.y, false, image, status);
    EXPECT_TRUE(record_zero(image));
    ASSERT_EQ(status, STATUS_GOOD);
  }
}

// Only a brand-new array skips writing its zeros: elements that come back
// into use in memory the array has already written are zeroed as always.
TEST_F(ZeroPagesTest, ElementsAddedLaterAreWrittenWithZero) {
  for (const Dimensions d : kSizes) {
    const std::size_t n = static_cast<std::size_t>(d.x) * static_cast<std::size_t>(d.y);
    SCOPED_TRACE(n);
    image_array<float> values = zeroed_image_array<float>(n);
    image_array<uint8_t> mask = zeroed_image_array<uint8_t>(n);
    std::fill(values.begin(), values.end(), 4.0f);
    std::fill(mask.begin(), mask.end(), uint8_t{1});

    // Within the capacity.
    values.resize(n / 2);
    mask.resize(n / 2);
    values.resize(n);
    mask.resize(n);
    EXPECT_TRUE(std::all_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n / 2),
                            [](float v) { return v == 4.0f; }));
    EXPECT_TRUE(all_zero(std::vector<float>(values.begin() + static_cast<std::ptrdiff_t>(n / 2), values.end())));
    EXPECT_TRUE(all_zero(std::vector<uint8_t>(mask.begin() + static_cast<std::ptrdiff_t>(n / 2), mask.end())));

    values.clear();
    mask.clear();
    values.resize(n);
    mask.resize(n);
    EXPECT_TRUE(all_zero(values));
    EXPECT_TRUE(all_zero(mask));

    // Beyond the capacity.
    std::fill(values.begin(), values.end(), 4.0f);
    values.resize(2 * n + 1);
    EXPECT_EQ(values[n - 1], 4.0f);
    EXPECT_TRUE(all_zero(std::vector<float>(values.begin() + static_cast<std::ptrdiff_t>(n), values.end())));
  }
}

// A buffer grown without writing keeps what its memory held within its
// capacity and reads zero beyond it; ordinary growth zeroes again after.
TEST_F(ZeroPagesTest, GrowingUnwrittenSkipsTheZeros) {
  image_array<uint8_t> bytes = zeroed_image_array<uint8_t>(4096);
  std::fill(bytes.begin(), bytes.end(), uint8_t{9});
  bytes.resize(16);
  resize_unwritten(bytes, 4096);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t v) { return v == 9; }));
  resize_unwritten(bytes, 8193);
  EXPECT_EQ(bytes[4095], 9);
  EXPECT_TRUE(all_zero(std::vector<uint8_t>(bytes.begin() + 4096, bytes.end())));
  std::fill(bytes.begin(), bytes.end(), uint8_t{9});
  bytes.resize(16);
  bytes.resize(4096);
  EXPECT_TRUE(all_zero(std::vector<uint8_t>(bytes.begin() + 16, bytes.end())));
}

TEST_F(ZeroPagesTest, FailedAllocationsThrowAndLeaveLaterArraysZeroed) {
  const std::size_t too_many = std::numeric_limits<std::size_t>::max() / 2;
  EXPECT_THROW(allocate_zero_pages(too_many, sizeof(float)), std::bad_alloc);
  EXPECT_THROW(zero_page_allocator<float>().allocate(too_many), std::bad_alloc);
  EXPECT_THROW(zeroed_image_array<float>(too_many), std::length_error);

  // The failed array left nothing behind that would skip the zeros of the
  // next one grown in used memory.
  image_array<float> values(16, 2.0f);
  values.resize(4);
  values.resize(16);
  EXPECT_TRUE(all_zero(std::vector<float>(values.begin() + 4, values.end())));
}

}  // namespace
}  // namespace zero_page_allocator_test
