// The shared pixel conversion against a plain element-by-element reference:
// every pixel type in both byte orders, for runs that end inside and beyond
// one conversion block, from sources and into destinations that start on and
// off their natural boundaries; nothing outside the run is written.
#include "fileio/stream/pixel_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

namespace pixel_conversion_test {
namespace {

using talvo::pixel_type;

// The value of pixel k of the run, from its bytes as the file stores them.
float reference(pixel_type type, bool swap, const uint8_t* bytes) {
  const std::size_t n = talvo::pixel_bytes(type);
  uint8_t b[4] = {};
  for (std::size_t i = 0; i < n; ++i) b[i] = bytes[swap ? n - 1 - i : i];
  uint32_t u = 0;
  std::memcpy(&u, b, n);  // little-endian machines: the low bytes first
  switch (type) {
    case pixel_type::u8:
      return static_cast<float>(static_cast<uint8_t>(u));
    case pixel_type::s8:
      return static_cast<float>(static_cast<int8_t>(u));
    case pixel_type::u16:
      return static_cast<float>(static_cast<uint16_t>(u));
    case pixel_type::s16:
      return static_cast<float>(static_cast<int16_t>(u));
    case pixel_type::u32:
      return static_cast<float>(u);
    case pixel_type::s32:
      return static_cast<float>(static_cast<int32_t>(u));
    case pixel_type::f32:
      return std::bit_cast<float>(u);
  }
  return 0.0f;
}

TEST(PixelConversion, EveryTypeAndOrderMatchesTheElementByElementValue) {
  if constexpr (std::endian::native != std::endian::little) GTEST_SKIP() << "reference written for little-endian";
  const pixel_type types[] = {pixel_type::u8,  pixel_type::s8,  pixel_type::u16, pixel_type::s16,
                              pixel_type::u32, pixel_type::s32, pixel_type::f32};
  const std::size_t counts[] = {0, 1, 3, 5, 4096, 4101, 9000};
  constexpr float kUntouched = -12345.0f;
  for (pixel_type type : types)
    for (bool swap : {false, true})
      for (std::size_t count : counts)
        for (std::size_t shift : {0u, 1u, 3u}) {
          const std::size_t size = talvo::pixel_bytes(type);
          std::vector<uint8_t> bytes(count * size + 1);
          // Finite reals for f32, any pattern otherwise.
          for (std::size_t k = 0; k < count; ++k) {
            const uint32_t v = type == pixel_type::f32 ? std::bit_cast<uint32_t>(static_cast<float>(k) * 0.75f - 9.5f)
                                                       : static_cast<uint32_t>(k * 2654435761u);
            uint8_t le[4];
            std::memcpy(le, &v, 4);
            for (std::size_t i = 0; i < size; ++i) bytes[k * size + i] = le[swap ? size - 1 - i : i];
          }
          // The source starts off its natural alignment too.
          std::vector<uint8_t> source(bytes.size() + 1);
          std::memcpy(source.data() + 1, bytes.data(), bytes.size());
          std::vector<float> out(count + shift + 2, kUntouched);
          float* dst = out.data() + shift + 1;
          talvo::convert_pixels(type, swap, source.data() + 1, count, dst);
          talvo::finish_pixel_stores();
          SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type) << " swap " << swap << " count "
                                          << count << " shift " << shift);
          for (std::size_t i = 0; i <= shift; ++i) ASSERT_EQ(out[i], kUntouched);
          ASSERT_EQ(out[shift + 1 + count], kUntouched);
          for (std::size_t k = 0; k < count; ++k) {
            const float expected = reference(type, swap, bytes.data() + k * size);
            ASSERT_EQ(dst[k], expected) << "pixel " << k;
          }
        }
}

}  // namespace
}  // namespace pixel_conversion_test
