// Pixel-array detector files written from the published layout: the text
// header with the detector's "#" lines and the MIME lines of the binary
// section, the start marker, the byte-offset differences and the padding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvo::test {

// The byte-offset differences of the values (one signed byte each; 0x80 and
// a 16-bit difference, least significant byte first, for larger steps).
inline std::string byte_offset_differences(const std::vector<int32_t>& values) {
  std::string out;
  int32_t previous = 0;
  for (const int32_t v : values) {
    const int32_t d = v - previous;
    if (d >= -127 && d <= 127) {
      out += static_cast<char>(static_cast<int8_t>(d));
    } else {
      out += '\x80';
      out += static_cast<char>(d & 0xFF);
      out += static_cast<char>((d >> 8) & 0xFF);
    }
    previous = v;
  }
  return out;
}

// A file of width x height pixels whose binary section holds the
// differences given and is declared (X-Binary-Size) as that many bytes,
// followed by 4095 bytes of padding.
inline std::string pilatus_file(int32_t width, int32_t height, const std::string& differences) {
  const std::string header =
      "###CBF: VERSION 1.5, CBFlib v0.7.8 - PILATUS detectors\r\n"
      "_array_data.header_convention \"PILATUS_1.2\"\r\n"
      "_array_data.header_contents\r\n;\r\n# Pixel_size 172e-6 m x 172e-6 m\r\n;\r\n"
      "_array_data.data\r\n;\r\n--CIF-BINARY-FORMAT-SECTION--\r\n"
      "Content-Type: application/octet-stream;\r\n     conversions=\"x-CBF_BYTE_OFFSET\"\r\n"
      "Content-Transfer-Encoding: BINARY\r\n"
      "X-Binary-Size: " + std::to_string(differences.size()) + "\r\n"
      "X-Binary-Element-Byte-Order: LITTLE_ENDIAN\r\n"
      "X-Binary-Number-of-Elements: " + std::to_string(static_cast<int64_t>(width) * height) + "\r\n"
      "X-Binary-Size-Fastest-Dimension: " + std::to_string(width) + "\r\n"
      "X-Binary-Size-Second-Dimension: " + std::to_string(height) + "\r\n"
      "X-Binary-Size-Padding: 4095\r\n\r\n\x0c\x1a\x04\xd5";
  return header + differences + std::string(4095, '\0');
}

}  // namespace talvo::test
