// The colour table: loading, cycling, nearest-colour search, the device and
// image ranges, logarithmic scaling of images and the image resolution.
#pragma once

#include <cstdint>

// table holds count red, green, blue triples, entry i at position i from 0.
void PG_COLOURS(int32_t count, int32_t first, int32_t last, const float* table, int32_t& status);
void PG_ROTATELUT(int32_t shift, int32_t& status);
void PG_BESTCOLOUR(float red, float green, float blue, int32_t& index, int32_t& status);
void PG_SET_COLOURINDICES(int32_t lower, int32_t upper, int32_t& status);
void PG_INQ_IMAGERANGE(int32_t& first, int32_t& last, int32_t& status);
void PG_SET_IMAGERANGE(int32_t first, int32_t last, int32_t& status);
void PG_SET_LOGZSCALING(bool log_z, int32_t& status);
void PG_INQ_LOGZSCALING(bool& log_z, int32_t& status);
void PG_INQ_COLOURMAPPING(int32_t& kind, int32_t& count, int32_t& status);
void PG_SET_RESOLUTION(int32_t resolution, int32_t& status);
