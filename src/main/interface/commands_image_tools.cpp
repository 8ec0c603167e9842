// The keyboard commands of the image corrections, linearisations and study
// tools: scale and offset between images, variances from the data, a
// surface through clicked points, a symmetric function, polarisation,
// image-plate and film linearisation, predictor residuals and entropy.
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "imageops/entropy.h"
#include "imageops/linearisation.h"
#include "imageops/offset_scale.h"
#include "imageops/polarisation_effect.h"
#include "imageops/predictor.h"
#include "imageops/radial_functions.h"
#include "imageops/surface_points.h"
#include "imageops/variance_estimate.h"
#include "main/interface/command_actions.h"
#include "main/interface/command_records.h"

namespace talvo::command {

void offset_scale(command_context&, int32_t& status) { TVO_OFFSET(cur(), mem(), status); }

void variances_definition(command_context&, int32_t& status) { TVO_VARIANCES(cur(), status); }

void surface_interpolation(command_context&, int32_t& status) {
  TVO_SURFACE(cur(), mem(), status);
  // The surface lies on the current data's geometry.
  if (status == STATUS_GOOD) mem_exp() = cur_exp();
}

void symmetric_function(command_context&, int32_t& status) {
  const IMAGE_RECORD& profile = mem();
  // The profile is the memory's first row: without defined memory there is
  // nothing to sweep.
  if (!profile.defined) {
    IO_WRITE("WARNING: The memory holds no radial profile", status);
    return;
  }
  TVO_SYMFUN(mem_exp().x_pixel_size, profile.dim, profile.size.x, profile.data.empty() ? nullptr : profile.data.data(),
             cur_exp(), cur(), status);
}

void polarisation_effect(command_context&, int32_t& status) { TVO_POLARISATION(cur_exp(), cur(), status); }

void fuji_linearisation(command_context&, int32_t& status) { TVO_FUJI(cur(), status); }

void linearise_film(command_context&, int32_t& status) { TVO_LINEARISE(cur(), status); }

void predictor(command_context&, int32_t& status) { TVO_PREDICTOR(false, cur(), mem(), status); }

void entropy(command_context&, int32_t& status) { TVO_ENTROPY(cur(), status); }

}  // namespace talvo::command
