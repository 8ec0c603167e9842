/*
 * Asks for a filter kind and a type, takes a fixed 3 x 3 kernel or reads one, and convolves the
 * current region of interest into the memory. The answers go straight into the shared
 * imageops_state() values, which makes them the defaults of the next call. The convolution starts
 * only after the dialogue has ended with a good status, and the auxiliary data follow once the
 * convolution has succeeded.
 */
#include "imageops/convolution_filters.h"

#include <array>
#include <string>

#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"
#include "maths/arrays/convolve.h"
#include "maths/arrays/image_copyaux.h"

using namespace talvo;

namespace {

using Kernel = std::array<float, 9>;

// The fixed kernels, row 1 first, column 1 first within a row; each sums
// to 1. Index: [high-pass][type - 1].
const Kernel kFixed[2][3] = {
    {{0.0625f, 0.125f, 0.0625f, 0.125f, 0.25f, 0.125f, 0.0625f, 0.125f, 0.0625f},
     {0.1f, 0.1f, 0.1f, 0.1f, 0.2f, 0.1f, 0.1f, 0.1f, 0.1f},
     {1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f,
      1.0f / 9.0f}},
    {{1.0f, -2.0f, 1.0f, -2.0f, 5.0f, -2.0f, 1.0f, -2.0f, 1.0f},
     {-1.0f / 7.0f, -2.0f / 7.0f, -1.0f / 7.0f, -2.0f / 7.0f, 19.0f / 7.0f, -2.0f / 7.0f, -1.0f / 7.0f,
      -2.0f / 7.0f, -1.0f / 7.0f},
     {0.0f, -1.0f, 0.0f, -1.0f, 5.0f, -1.0f, 0.0f, -1.0f, 0.0f}}};

}  // namespace

void TVO_SPATIALFILTER(const IMAGE_RECORD& current, IMAGE_RECORD& memory, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_SPATIALFILTER V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, &memory, position, status)) return;
  imageops_values& saved = imageops_state();
  IO_INPL(true, false, true, true, "LOW-PASS FILTER", 1,
          {"\"YES\" for low-pass filtering, \"NO\" for high-pass filtering"}, 1, {"Enter \"YES\" or \"NO\""},
          saved.low_pass, status);
  IO_INPI(true, 1, 4, true, "FILTER TYPE", 1, {"Type 1 filters the least, type 3 the most: (4 =user defined)"}, 1,
          {"Enter integer within given range"}, saved.filter_type, status);
  if (status != STATUS_GOOD) return;
  if (saved.filter_type <= 3) {
    // Types count from 1, the table from 0: high-pass with type 2 reads kFixed[1][1]. The copy
    // also makes this kernel the starting values offered when type 4 is chosen next.
    saved.kernel = kFixed[saved.low_pass ? 0 : 1][saved.filter_type - 1];
  } else {
    // Row by row with i along X varying fastest, as in the fixed kernels: i = 2, j = 3 is stored
    // at 1 + 3 * 2 = 7. A failed prompt ends both loops, and coefficients already entered stay in
    // the saved kernel.
    for (int j = 1; j <= 3 && status == STATUS_GOOD; ++j)
      for (int i = 1; i <= 3 && status == STATUS_GOOD; ++i) {
        const std::string indices = format_i(i, 2) + format_i(j, 2);
        IO_INPR(false, 0.0f, 0.0f, true, "ENTER COEFFICIENT " + indices, 1,
                {"Enter value of convolution coefficient " + indices}, 1, {"Enter real value"},
                saved.kernel[static_cast<std::size_t>((i - 1) + 3 * (j - 1))], status);
      }
    if (status != STATUS_GOOD) return;
  }
  const DIM_RECORD kernel_dim{3, 3};
  MA_SCONVOLUTION(current.dim, current.roi, current.data.data(), kernel_dim, kernel_dim, saved.kernel.data(),
                  memory.dim, memory.data.data(), status);
  if (status != STATUS_GOOD) return;
  MA_IMAGE_COPYAUX(true, true, true, current, memory, status);
}
