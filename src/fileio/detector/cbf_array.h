// Moving one image between memory and a CBF file through the CBF library.
// The file name ends in a NUL; name_length is not used. Messages go
// straight to standard output, not into the log.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Reads the image of the file's first data block into data (xdim by ydim,
// x fastest). retstat: 0 read; 1 the file cannot be opened (or the CBF
// library cannot be loaded, with the loader's message); 2 an index
// other than 1 or 2 in the array's structure list; 3 the size of a
// dimension is missing, below 1 or does not match the elements of the
// binary section (also when the header cannot be read); 4 no memory for the
// pixels; 5 the pixels cannot be read (binary section missing or damaged).
// xnumdat and ynumdat become the smaller of the array's and the image's
// sizes: a larger image is cut to its first columns and rows. The pixel
// sizes (metres) and the overload value change only where the file gives
// them, and only when the pixels were read; data may also hold the decoded
// pixels of a binary section whose digest then proves it damaged (5): the
// caller reads into an array it keeps only on success.
void FIO_CBF_READ(const char* file_name, int32_t name_length, int32_t xdim, int32_t ydim, int32_t& retstat,
                  int32_t& xnumdat, int32_t& ynumdat, float* data, float& x_pixel_size, float& y_pixel_size,
                  float& overload);

namespace talvo {

// FIO_CBF_READ that also gives the image's whole size (columns, rows) when
// the pixels were read, so that a cut image can be warned of.
void cbf_read_image(const char* file_name, int32_t name_length, int32_t xdim, int32_t ydim, int32_t& retstat,
                    int32_t& xnumdat, int32_t& ynumdat, DIM_RECORD& whole, float* data, float& x_pixel_size,
                    float& y_pixel_size, float& overload);

}  // namespace talvo

// Writes the region (x_start..x_end, y_start..y_end) of data (xdim by ydim)
// as one frame: 4-byte reals uncompressed, or with integers the integer
// part towards zero of value + 0.4999 (clamped to -2**30 ... 2**30 - 1, so
// that the differences fit 32 bits, with a warning that counts the values
// clamped), byte-offset compressed. The array structure (encoding,
// compression, byte order) is written in the header, and the dimensions in
// the binary section's MIME header as well. The wavelength (metres) is
// written in Angstroms, the pixel sizes in metres, or in degrees for the
// angular axes of the data kind.
// The distance is not written. retstat: 0 written; 1 the file cannot be
// opened or written; 2 the library cannot start the file (or cannot be
// loaded, with the loader's message; or the region
// lies outside the array); 4 no memory for the pixels.
void FIO_CBF_WRITE(const char* file_name, int32_t name_length, bool integers, int32_t xdim, int32_t ydim,
                   int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, const float* data,
                   float wavelength, float distance, float x_pixel_size, float y_pixel_size, int32_t kind,
                   int32_t& retstat);
