// The cake menu of the KR19 interface: a region of a KR19 polar image
// (columns are radial positions, rows azimuths between the full-region
// azimuths) given by clicks or typed rows and columns, its outline drawn
// as a rectangle over the image, and its transform into a cake image that
// becomes the current data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The menu loop on the current data (record pointers), a polar image whose
// rows run from full_start to full_end (radians). The first entry of a run
// asks for the whole region; the region is kept for the run and in the keys
// CAKE_START_AZIMUTH, CAKE_END_AZIMUTH, CAKE_INNER_LIMIT and
// CAKE_OUTER_LIMIT. The Lorentz type is the calling interface's.
void TVO_KR19_CAKE(bool graphical, float full_start, float full_end, int32_t& lorentz_type, int32_t& status);

// The whole region by clicks on the polar image: the start and end azimuth
// from the rows clicked (or 0.0 and a full turn from the prompt box), the
// inner limit (or the beam centre) and the outer limit from the columns
// clicked, in metres; the outer limit, after the two are put in order,
// carries the detector offset. The keys are written at the end. A user
// escape returns at once with the values given so far.
void TVO_INP_KR19_CAKE(talvo::IMAGE_RECORD& data, float full_start, float full_end,
                       const talvo::EXPERIMENT_RECORD& experiment, float& start_azimuth, float& end_azimuth,
                       float& inner_limit, float& outer_limit, int32_t& status);

// The outline: a rectangle over the polar image from the inner to the
// outer limit (metres, shown at the columns they were given at) and from
// the start row to the end row, clipped to the image on display.
void TVO_DRAW_KR19_CAKE(const talvo::EXPERIMENT_RECORD& experiment, float start_row, float end_row,
                        float inner_limit, float outer_limit, int32_t& status);

namespace talvo {
const std::vector<std::string>& kr19_cake_menu_items();
const std::vector<std::string>& kr19_cake_menu_help();

// The azimuth (radians) at Y position y of a polar image: full_start at the
// first row of the region of interest, full_end at its last; a region of
// one row gives full_start.
float kr19_row_azimuth(const REGION_RECORD& roi, float full_start, float full_end, float y);
// The Y position of an azimuth, the inverse; equal full-region azimuths
// give the first row.
float kr19_azimuth_row(const REGION_RECORD& roi, float full_start, float full_end, float azimuth);

// The column of the polar image at which a limit (metres) was given: the
// inner limit is column times X pixel size, the outer one carries the
// detector offset besides.
float kr19_inner_column(const EXPERIMENT_RECORD& experiment, float inner_limit);
float kr19_outer_column(const EXPERIMENT_RECORD& experiment, float outer_limit);
}  // namespace talvo
