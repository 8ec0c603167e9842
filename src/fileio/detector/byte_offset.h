// The byte-offset image of pixel-array detector files: the differences
// between neighbouring pixels, each in one, three or seven bytes, decoded
// through the read stream's buffer into the data array.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {

// The four bytes that start the binary section.
inline constexpr uint8_t BINARY_START_MARKER[4] = {0x0C, 0x1A, 0x04, 0xD5};

// Decodes the difference that starts at bytes[0]: one signed byte; after
// the byte 0x80 a signed 16-bit difference, least significant byte first;
// after the 16-bit value 0x8000 a signed 32-bit difference. Returns the
// number of bytes the difference takes (1, 3 or 7), or 0 when fewer than
// that many bytes are available.
int byte_offset_difference(const uint8_t* bytes, int64_t available, int32_t& difference);

// The return status of pilatus_image_decode when the binary section ends
// before the image's last element.
inline constexpr int32_t PILATUS_SECTION_SHORT = 9;
// The return status of pilatus_image_decode when the file ends inside the
// binary section, before the image's last element.
inline constexpr int32_t PILATUS_FILE_SHORT = 10;

// FIO_PILATUS_IMAGE over a binary section of section_bytes bytes after the
// marker, or up to the end of the file when section_bytes is below 0. When
// the section ends before the last element, retstat is
// PILATUS_SECTION_SHORT, and when the file ends inside the section before
// it, PILATUS_FILE_SHORT; held is then the number of elements there are,
// the stream is left open and the data array as it was.
void pilatus_image_decode(int32_t unit, int32_t buffer_size, uint8_t* buffer, int32_t& bytes_valid,
                          int32_t& position, int64_t section_bytes, IMAGE_RECORD& image, int64_t& held,
                          int32_t& retstat, int32_t& status);

}  // namespace talvo

// Finds the binary start marker at or after position and decodes the
// defined size of the image record from the bytes after it into the data
// array, x fastest from element (1, 1). Positions count from 1; on entry
// buffer holds bytes_valid bytes of the file from its first byte, and
// position is at or before the last byte of the marker; on return position
// is the last byte decoded. The buffer is refilled from the read stream
// (unit) when fewer than 7 bytes remain, while the file may hold more.
// retstat: 7 no marker after position; 5 the file cannot be read or ends
// before the last pixel (the stream is then closed); 6 a defined size
// beyond the record's dimensions; unchanged on success. The data array is
// only written when the whole image has been decoded.
void FIO_PILATUS_IMAGE(int32_t unit, int32_t buffer_size, uint8_t* buffer, int32_t& bytes_valid,
                       int32_t& position, talvo::IMAGE_RECORD& image, int32_t& retstat, int32_t& status);
