// One diffraction image into the reciprocal-space map: every pixel of the
// region of interest that is not masked becomes a scattering vector, is
// turned into the crystal (phi-axis) frame by the image's diffractometer
// angles and adds its intensity to the voxel it falls into.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "series/rmap/rmap_run_state.h"
#include "series/rmap/rmap_state.h"

// Pixels fall into section k when (k - 1) section steps, measured along the
// normal with their sign, lie within half the thickness of them; inside the
// section, into the voxel of their coordinates along the two axes. Each
// accepted pixel adds its intensity times the attenuation (1 when not
// defined) to the map and the monitor value (1 when not defined) to the
// normalisation. A data record that fails its check gives 110000 plus the
// check's number.
void TVO_RMAP_TRANSFORM(talvo::TVO_RMAP_STATE& map, const talvo::rmap_angles& angles, const talvo::IMAGE_RECORD& data,
                        const talvo::EXPERIMENT_RECORD& experiment, float inverse_wavelength, int32_t& status);
