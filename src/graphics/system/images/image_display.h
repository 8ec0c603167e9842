// The display of a two-dimensional image: the region of interest as colour
// cells fitted into the graph page position, with its frame, texts, colour
// scale bar and annotations.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "graphics/system/attributes/attribute_store.h"

namespace talvo {

// The data range covered by the pixels start..end of an axis, from the outer
// edge of the first to the outer edge of the last: half a pixel step beyond
// each centre. A pixel's step is the distance to its neighbour on the inner
// side; a region one pixel wide takes the step to the neighbour outside it,
// and an axis of one pixel the step 1.
void gs_pixel_edges(const float* axis, int32_t axis_size, int32_t start, int32_t end, float& low, float& high);

// The page rectangle that shows nx by ny pixels in the graph page position:
// with the aspect kept, the page position shrunk about its centre in one
// direction so that the pixels come out square, unless that leaves the
// image less than a tenth of the page position's height or width: then the
// whole page position.
GS_REGION gs_fitted_page(const GS_REGION& gpp, bool keep_aspect, int32_t nx, int32_t ny);

}  // namespace talvo

// The full display with masked elements (while the record's mask is in use)
// in the mask colour. Nothing is drawn, and the status stays good, while the
// low-level graphics are closed. The range used is stored as the image
// scaling.
void GS_2DMIMAGE(const talvo::IMAGE_RECORD& image, int32_t& status);

// The same display with no element shown as masked; the record comes back
// as it came.
void GS_2DIMAGE(talvo::IMAGE_RECORD& image, int32_t& status);
