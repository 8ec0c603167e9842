// Decoding of images in the CCP4 packed-image compression: an identifier
// line "CCP4 packed image, X: <x>, Y: <y>" followed by a bit stream of
// blocks of pixel differences against a prediction from the pixels already
// decoded. The decoder reads the read stream of the byte-stream layer from
// wherever it stands, one byte at a time.
#pragma once

#include <cstdint>

namespace talvo {

// What a decoding found, for callers that must not present stale or
// invented pixels as a file's image.
struct packed_outcome {
  bool identifier_found = false;  // a line with a non-zero X and Y was met
  bool stream_ended = false;      // the bit stream ran out before the image was complete
  int32_t x = 0;                  // pixels per row and rows, from the identifier line
  int32_t y = 0;
  int64_t held = 0;               // when the stream ended: the pixels it holds whole
};

// Decodes the packed image on the read stream into data (x_dimension by
// y_dimension reals, x fastest): pixel (c, r) of the image, both from 0, goes
// to element (c + 1, r + 1) for c < x_dimension and r < y_dimension, as its
// unsigned 16-bit value; no other element is touched. Return code 0 when the
// decoder ran to its end, 2 when its working rows cannot be obtained, -1 when
// no read stream is open.
int32_t unpack_packed_image(int32_t x_dimension, int32_t y_dimension, float* data, packed_outcome& outcome);

// Matches one line against the identifier; returns how many of the two
// numbers were read (0, 1 or 2), like a formatted read.
int32_t match_packed_identifier(const char* line, int64_t length, int32_t& x, int32_t& y);

}  // namespace talvo

// The unit, buffer, image size from the caller's header and the expected
// start byte are accepted and not used: the image is found by its
// identifier line. return_code 0 when the decoder ran to its end (also when
// it found nothing to decode), 2 when its working storage cannot be
// obtained, unchanged when no read stream is open.
void FIO_UNPACK_PCK(int32_t unit, int32_t x_dimension, int32_t y_dimension, int32_t buffer_size, int32_t x_size,
                    int32_t y_size, int32_t start_byte, int32_t& return_code, void* buffer, float* data);
