// The input of the orientation matrix UB in the current experiment record:
// typed element values, nine values from a text file, or computed from a
// unit cell and two reflections given by their angles or clicked on images.
// After every method the matrix is inverted; the inverse is what turns a
// clicked pixel into Miller indices.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"

namespace talvo {

// What the UB input keeps for the run: the last UB text file, and the
// indices, scattering vectors and B matrices of the two computed methods.
struct ub_input_state {
  std::string last_ub_file;
  // The image method.
  std::array<int32_t, 3> image_primary{};
  std::array<int32_t, 3> image_secondary{};
  std::array<float, 3> primary_vector{};
  std::array<float, 3> secondary_vector{};
  std::array<float, 9> image_b{};
  // The method of typed angles.
  std::array<int32_t, 3> angles_primary{};
  std::array<int32_t, 3> angles_secondary{};
  std::array<float, 9> angles_b{};
};

ub_input_state& ub_input();
void ub_input_state_reset_for_tests();

// Inverts the record's UB matrix into its inverse and gives the failure
// flag (0 when inverted). A matrix with elements that are not finite
// numbers, or whose inverse has such elements, counts as not invertible.
// On success the UB defined flag is set; otherwise the warning "The UB
// matrix could not be inverted; re-enter values" is shown and the flag is
// left as it was.
int32_t invert_ub_matrix(EXPERIMENT_RECORD& experiment, int32_t& status);

}  // namespace talvo

// The method menu and the chosen method, then the inversion. return_code:
// 1 when the user chose "CANCEL" (nothing changed) or left a method through
// a form's "CANCEL" (the status is then the user escape), otherwise the
// failure flag of the inversion.
void TVO_RMAP_INUBMATRIX(const talvo::INPUT_OPTIONS_BLOCK& options, talvo::IMAGE_RECORD& data,
                         talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status);

// UB from the unit cell form and the indices and setting angles of two
// reflections typed in the reflection forms; the record keeps the secondary
// reflection's angles.
void TVO_RMAP_CAL_UBMATRIX(talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// The image method: the unit cell, then for each of the two reflections an
// image input into data, one click on the reflection and its reflection
// form; UB from the two scattering vectors. return_code is 0 at the end.
// An image that is not input, or no click, ends the method as a cancel.
void TVO_RMAP_IN_REFLECTIONS(const talvo::INPUT_OPTIONS_BLOCK& options, talvo::IMAGE_RECORD& data,
                             talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status);
