// The spy-glass: while the mouse moves over the image drawn last, the
// window driver shows the pixels round the cursor enlarged in a square of
// the page.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "graphics/system/attributes/attribute_store.h"

// Clears the square (a page rectangle) and switches the magnifier on over
// the image, or off.
void GS_SPYGLASS(bool on, const talvo::IMAGE_RECORD& image, const talvo::GS_REGION& square, int32_t& status);
