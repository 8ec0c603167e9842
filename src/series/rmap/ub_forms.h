// The parameter forms of the orientation matrix input: the nine elements of
// UB, the unit cell, and the indices and setting angles of one reflection.
// A form left with "CANCEL" sets the status to the user escape and changes
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"

// Edits the nine elements of a UB matrix stored by columns, in place; the
// form shows them row by row.
void TVO_RMAP_UBMATRIX(std::array<float, 9>& ub, int32_t& status);

// The unit cell form: the cell is fetched from the internal database into
// the record, offered, and after "O.K." written into the record and stored.
// The record's cell defined flag is not touched.
void TVO_GUI_UNITCELL(talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// The reflection form: indices h, k, l (in and out) and the detector
// two-theta and goniometer angles of the record, offered in degrees. number
// 1 uses the database keys ending in "1", any other number those ending in
// "2". With from_image the vertical-rotation and view-from-sample flags are
// offered too.
void TVO_GUI_REFLECTION(bool from_image, int32_t number, const std::string& title, int32_t& h, int32_t& k,
                        int32_t& l, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
