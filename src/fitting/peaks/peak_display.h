// Display and graphical editing of a peak list over the displayed image.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fitting/peaks/peak_types.h"

// Marks every peak of the list that lies inside the displayed data region:
// normal peaks with a red diagonal cross, saturated ones with a yellow one,
// bad ones with a red star (only when draw_bad is set) and bad saturated
// ones with a yellow star. A maximum below 1 gives 110001.
void TVO_DRAW_PEAKS(bool draw_bad, int32_t maximum, int32_t number, const talvo::TVO_PEAK_RECORD* peaks,
                    int32_t& status);

// The "EDIT PEAK LIST" sub-menu: peaks are added and removed by clicks,
// with zooming and intensity scaling on the way. The list is changed in
// place.
void TVO_EDITPEAKS(bool draw_bad, const talvo::EXPERIMENT_RECORD& experiment, int32_t maximum,
                   talvo::IMAGE_RECORD& data, int32_t& number, talvo::TVO_PEAK_RECORD* peaks, int32_t& status);

// The sub-menu's help text: a message box in graphical mode, else paged on
// the terminal.
void TVO_EDITPEAKS_WELCOME_TEXT(bool graphical, int32_t& status);
