// Input of Mac Science DIP-2000 image-plate scans: 2500 records of 5000
// bytes, record j being image row j of 2500 signed 2-byte values, large
// intensities stored in a compressed form (a negative v stands for
// 32768 - 256 v).
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Asks for the file name and the byte swapping on the console (both kept for
// the run as the next defaults) and reads the first min(dimension, 2500)
// columns and rows. A file with fewer records than the rows to read gives a
// message and status 11005, the data record left as it was. The caller marks
// the record defined.
void FIO_IN_DIP2000(talvo::IMAGE_RECORD& data, int32_t& status);

