// The display of a data record as the program shows it after an operation:
// an image when the region of interest has more than one column and more
// than one row, otherwise a graph of its one row or its one column.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Draws the record on the active workstations: the image with its mask, or
// the graph of the row with the masked elements marked in the mask colour,
// or the graph of the column. The intensity axis of a graph is logarithmic
// exactly when images are scaled logarithmically. A bad record gives
// 140000 + the record check's error; axis values that do not increase over
// the region give 140013 (x) or 140014 (y) with console lines naming them;
// with the low-level graphics closed nothing is drawn and the status stays
// good. The axes linear flags and curve 1's markers are left as they were.
void GS_MPLOT(const talvo::IMAGE_RECORD& image, int32_t& status);

// The same for a printed page: the image without its mask, a row without
// marked elements, and no check that the axis values increase. The record
// comes back as it came. 141002 when the column cannot be copied.
void GS_PLOT(talvo::IMAGE_RECORD& image, int32_t& status);
