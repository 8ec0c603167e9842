// The keyboard commands of image processing: arithmetic, pixels and
// regions, statistics, simulated data, geometric transformations, filters
// and spectra. Results of the transformations and filters go to the memory.
#include "dialogue/status.h"
#include "imageops/arithmetic_commands.h"
#include "imageops/convolution_filters.h"
#include "imageops/flip_transpose_extend.h"
#include "imageops/fourier_spectra.h"
#include "imageops/move_rotate.h"
#include "imageops/pixel_commands.h"
#include "imageops/rebinning.h"
#include "imageops/reflection.h"
#include "imageops/region_summary.h"
#include "imageops/simulated_data.h"
#include "imageops/smoothing_filters.h"
#include "main/interface/command_actions.h"
#include "main/interface/command_records.h"

namespace talvo::command {

// The routine called reports through status, which goes back to the caller of the action; the
// wrappers here do not test it, apart from create_data.
void cadd(command_context&, int32_t& status) { TVO_CADD(cur(), status); }
void cdivide(command_context&, int32_t& status) { TVO_CDIV(cur(), status); }
void cmultiply(command_context&, int32_t& status) { TVO_CMULT(cur(), status); }
// The memory comes first here, the reverse of the order in histogram and the filters below. A
// division is not symmetric, so the order of the two records matters.
void divide(command_context&, int32_t& status) { TVO_DIVIDE(mem(), cur(), status); }
void logarithm(command_context&, int32_t& status) { TVO_LOGARITHM(false, cur(), status); }
void normalise(command_context&, int32_t& status) { TVO_NORMALISE(cur(), status); }
void raise_to_power(command_context&, int32_t& status) { TVO_POWER(false, cur(), status); }
void select_pixel(command_context&, int32_t& status) { TVO_SELECTPIXEL(cur(), status); }
void threshold(command_context&, int32_t& status) { TVO_THRESHOLD(false, cur(), status); }
void set_pixel_value(command_context&, int32_t& status) { TVO_PIXEL_VALUE(cur(), status); }
// The routine receives the dimensions, the size and the region of interest, not the whole record,
// so other fields such as defined are not handed over.
void pixel_region(command_context&, int32_t& status) { TVO_PIXELREGION(cur().dim, cur().size, cur().roi, status); }
void block_copy(command_context&, int32_t& status) { TVO_BLOCKCOPY(false, cur(), status); }
void statistics(command_context&, int32_t& status) { TVO_STATISTICS(cur(), status); }
void histogram(command_context&, int32_t& status) { TVO_HISTOGRAM(false, cur(), mem(), status); }

void create_data(command_context&, int32_t& status) {
  TVO_CREATEDATA(cur(), status);
  // The blank region is data from now on; an escape leaves the record as it was.
  if (status == STATUS_GOOD) cur().defined = true;
}

void gaussian(command_context&, int32_t& status) { TVO_GAUSSIAN(cur(), status); }
void powder_ring(command_context&, int32_t& status) { TVO_POWDERRING(cur_exp(), cur(), status); }

// The not_done argument is required by the routine but goes no further: the outcome reaches the
// caller through status alone. The same holds in reflect and transpose.
void rebin(command_context&, int32_t& status) {
  int32_t not_done = 0;
  TVO_REBIN(false, cur(), cur_exp(), mem(), mem_exp(), not_done, status);
}

void move_rotate(command_context&, int32_t& status) { TVO_MOVE(cur(), cur_exp(), mem(), mem_exp(), status); }

void reflect(command_context&, int32_t& status) {
  int32_t not_done = 0;
  TVO_REFLECT(false, cur(), cur_exp(), mem(), mem_exp(), not_done, status);
}

// Unlike reflect and transpose, this passes the current data alone: neither the memory nor an
// experiment record is handed over.
void flip(command_context&, int32_t& status) { TVO_FLIP(cur(), status); }

// Each image travels with its own experiment record, the current pair first and the memory pair
// after it; keep the pairs together when changing the call.
void transpose(command_context&, int32_t& status) {
  int32_t not_done = 0;
  TVO_TRANSPOSE(false, cur(), cur_exp(), mem(), mem_exp(), not_done, status);
}

void blur(command_context&, int32_t& status) { TVO_BLUR(false, cur(), cur_exp(), mem(), mem_exp(), status); }

void median_filter(command_context&, int32_t& status) {
  TVO_MEDIANFILTER(false, cur(), cur_exp(), mem(), mem_exp(), status);
}

// This filter and the two spectra below take no experiment records, so unlike blur and
// median_filter they are not handed the geometry that belongs to the memory.
void spatial_filter(command_context&, int32_t& status) { TVO_SPATIALFILTER(cur(), mem(), status); }
void autocorrelation(command_context&, int32_t& status) { TVO_AUTOCORRELATION(false, cur(), mem(), status); }
void power_spectrum(command_context&, int32_t& status) { TVO_POWERSPEC(false, cur(), mem(), status); }

}  // namespace talvo::command
