// The reciprocal-space volume file: one record per section of normalised
// intensities (4-byte little-endian reals, first axis fastest, no header),
// and beside it a text file of the three sizes; the two take their places
// together, so that an output that fails leaves both old files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Asks for the output file (default: the base name of file_name with
// ".vol", else "talvo.vol") and writes the first N1 x N2 voxels of the
// first S sections of the X by Y by Z map. A cancelled choice writes
// nothing.
void TVO_RMAP_OUT_VOLUME(std::string_view file_name, int32_t x, int32_t y, int32_t z, int32_t n1, int32_t n2,
                         int32_t s, const float* map, const float* normalisation, int32_t& status);

namespace talvo {

// Writes the volume and its ".info" file under the given name, without
// asking. An unusable volume (a size below 1) is refused with a warning.
void write_rmap_volume(const std::string& path, int32_t x, int32_t y, int32_t n1, int32_t n2, int32_t s,
                       const float* map, const float* normalisation, int32_t& status);

// The voxel value shared by the volume file and the section transfer:
// 1.0e-5 map / normalisation where the normalisation is positive, else
// 1.0e-5 times the mean ratio of the diagonal neighbours in the section that
// have data, else 0.
float rmap_voxel(int32_t x, int32_t y, int32_t n1, int32_t n2, int32_t i, int32_t j, int32_t k, const float* map,
                 const float* normalisation);

}  // namespace talvo
