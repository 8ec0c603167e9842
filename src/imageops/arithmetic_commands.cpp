/*
 * Changes the data of the region of interest in place. Each command returns on a bad status,
 * checks the record and then, where it takes parameters, asks for them before working on the
 * elements with an MA_ kernel or a loop. The constants, the power, the selection and the
 * thresholds are asked with the values in imageops_state() as defaults, which is how an answer
 * lasts to the next use. Where variances follow the data, a scaling by f scales them by f squared.
 * Division, normalisation and thresholds pass over masked elements; adding or multiplying by a
 * constant, the power and the selection use no mask.
 */
#include "imageops/arithmetic_commands.h"

#include <cmath>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/imageops_state.h"
#include "imageops/questions.h"
#include "imageops/record_guards.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/extremes.h"
#include "maths/arrays/finite_extremes.h"

using namespace talvo;

namespace {

// Written as the variance of an element whose divisor is zero. Being negative, it cannot be
// mistaken for a real variance.
constexpr float kZeroDivisorMark = -1.7014117e38f;
// Outer bounds of the threshold questions, within the range of a float.
constexpr float kLimit = 1.7e38f;

// One real asked with any value accepted: on the console, or in the graphics
// window when gui is true.
void ask_any_real(std::string_view prompt, const std::string& help, const std::string& error, float& value,
                  int32_t& status, bool gui = false) {
  // The first false after gui switches the range check off, so the two zeros after it are not
  // limits.
  ask_real(gui, false, 0.0f, 0.0f, true, prompt, PromptLines{help}, PromptLines{error}, value, status);
}

// Multiplies the unmasked elements of the region by a factor.
void multiply_unmasked(const IMAGE_RECORD& image, const uint8_t* mask, float factor, float* array) {
  for (int32_t y = image.roi.y_start; y <= image.roi.y_end; ++y) {
    for (int32_t x = image.roi.x_start; x <= image.roi.x_end; ++x) {
      const std::size_t i = image.index(x, y);
      // Only the lowest bit of a mask element excludes it; the other bits are ignored here.
      if ((mask[i] & 1u) == 0) array[i] *= factor;
    }
  }
}

}  // namespace

void TVO_CADD(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_CADD V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  // A reference into the kept state: it supplies the default of the question and receives the
  // answer, so no separate step is needed to store it.
  float& constant = imageops_state().addition_constant;
  ask_any_real("ADDITION CONSTANT", "Enter real value to add to region of interest", "Enter real number", constant,
               status);
  if (status != STATUS_GOOD) return;
  // Adding zero changes nothing, so the pass over the region is spared. Variances need no step in
  // this command, because a constant offset does not alter them.
  if (constant == 0.0f) return;
  MA_RCADD(current.dim, current.roi, constant, current.data.data(), status);
}

void TVO_CDIV(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_CDIV V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  float& constant = imageops_state().division_constant;
  ask_any_real("DIVISION CONSTANT", "Enter real value to divide the region of interest", "Enter real number",
               constant, status);
  if (status != STATUS_GOOD) return;
  // A zero is answered with a message rather than an error code, and the data stay unchanged. The
  // test must come before the reciprocal is formed.
  if (constant == 0.0f) {
    IO_WRITE("WARNING: Not possible to divide by zero", status);
    return;
  }
  if (constant == 1.0f) return;
  // Division is done as a multiplication: a constant of 4 scales the data by 0.25 and the
  // variances by 0.0625.
  const float reciprocal = 1.0f / constant;
  MA_RCMULT(current.dim, current.roi, reciprocal, current.data.data(), status);
  if (holds_variances(current)) {
    MA_RCMULT(current.dim, current.roi, reciprocal * reciprocal, current.variances.data(), status);
  }
}

void TVO_CMULT(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_CMULT V0.4 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  float& constant = imageops_state().multiplication_constant;
  ask_any_real("MULTIPLICATION CONSTANT", "Enter real value to multiply the region of interest",
               "Enter real number", constant, status);
  if (status != STATUS_GOOD) return;
  if (constant == 1.0f) return;
  MA_RCMULT(current.dim, current.roi, constant, current.data.data(), status);
  // The variance goes with the square of the factor: a constant of 3 multiplies the data by 3 and
  // the variances by 9.
  if (holds_variances(current)) {
    MA_RCMULT(current.dim, current.roi, constant * constant, current.variances.data(), status);
  }
}

void TVO_DIVIDE(const IMAGE_RECORD& memory, IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_DIVIDE V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;
  IO_IMAGE_CROSSCHECK(current, memory, status);
  // A code from the cross-check, or 1 for a memory without arrays, is only an offset at this
  // point; TVO_BASE is added to it below before it is reported.
  if (status == STATUS_GOOD && !holds_arrays(memory)) status = 1;
  if (status != STATUS_GOOD) {
    status_fail(status, TVO_BASE + status, position);
    return;
  }

  // The kernel reads the mask with the divisor's dimensions: when the two
  // arrays are declared differently, the current mask is laid out again on
  // the memory's dimensions over the region.
  std::vector<uint8_t> scratch;
  // applied_mask may build its result in scratch, so scratch has to live as long as mask is used.
  const uint8_t* mask = applied_mask(current, scratch);
  std::vector<uint8_t> divisor_mask;
  const uint8_t* kernel_mask = mask;
  // Both masks stay in use afterwards: kernel_mask is indexed with the memory's dimensions, mask
  // with the current ones. Only positions in the region are filled; the others keep 0, which does
  // not matter because the kernel is given the same region.
  if (memory.dim.x != current.dim.x || memory.dim.y != current.dim.y) {
    divisor_mask.assign(memory.data.size(), 0);
    for (int32_t y = current.roi.y_start; y <= current.roi.y_end; ++y) {
      for (int32_t x = current.roi.x_start; x <= current.roi.x_end; ++x) {
        divisor_mask[memory.index(x, y)] = mask[current.index(x, y)];
      }
    }
    kernel_mask = divisor_mask.data();
  }
  MA_MRDIVIDE(memory.dim, current.roi, memory.data.data(), kernel_mask, current.dim, current.data.data(), status);
  // The code for a zero divisor does not stop the work, since the other elements have been divided
  // and their variances must follow. It stays in status, so the caller still learns of it.
  if (status != STATUS_GOOD && status != MA_BASE + 1003) return;

  // Variances of the quotient q = c / d: (var_d q^2 + var_c) / d^2; the
  // memory holds variances whenever the current data do.
  if (holds_variances(current)) {
    // Without variances in the memory the divisor counts as exact, and the first term of the
    // formula drops out.
    const bool memory_variances = has_variance_array(memory);
    for (int32_t y = current.roi.y_start; y <= current.roi.y_end; ++y) {
      for (int32_t x = current.roi.x_start; x <= current.roi.x_end; ++x) {
        const std::size_t i = current.index(x, y);
        if ((mask[i] & 1u) != 0) continue;
        const float d = memory.data[memory.index(x, y)];
        if (d == 0.0f) {
          current.variances[i] = kZeroDivisorMark;
          continue;
        }
        // The kernel has already replaced the data, so this is the quotient and no longer the
        // dividend. The formula is written in terms of q for that reason. With c = 6, d = 2, var_c
        // = 4 and var_d = 1, q is 3 and the variance becomes (1 * 9 + 4) / 4 = 3.25.
        const float q = current.data[i];
        const float memory_variance = memory_variances ? memory.variances[memory.index(x, y)] : 0.0f;
        current.variances[i] = (memory_variance * q * q + current.variances[i]) / (d * d);
      }
    }
  }
}

void TVO_LOGARITHM(bool graphical, IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_LOGARITHM V0.4 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  // The variances are handled in two parts around the logarithm: division by the squared value
  // before it, while the original values still exist, and the constant factor at the end.
  const bool variances = holds_variances(current);
  if (variances) {
    // The relative variance, from the values before the logarithm.
    std::vector<uint8_t> scratch;
    const uint8_t* mask = applied_mask(current, scratch);
    for (int32_t y = current.roi.y_start; y <= current.roi.y_end; ++y) {
      for (int32_t x = current.roi.x_start; x <= current.roi.x_end; ++x) {
        const std::size_t i = current.index(x, y);
        if ((mask[i] & 1u) != 0) continue;
        const float v = current.data[i];
        if (v == 0.0f) {
          // A relative variance does not exist for a value of zero, so a fixed number is stored
          // instead of dividing by zero.
          current.variances[i] = 38.0f;
        } else {
          current.variances[i] = current.variances[i] / (v * v);
        }
      }
    }
  }

  MA_LOGARITHM(current.dim, current.roi, current.data.data(), status);
  // Error number 1004 means that zero or negative values were met. It is treated as a question to
  // the user and not as a failure, and the status must be reset first or the calls below would
  // start with a bad one.
  if (IO_STATUS_ERRNUM(status) == 1004) {
    IO_STATUS_RESET(status);
    // This default is local and not kept between uses; -10 is the logarithm of 1.0e-10.
    float threshold = -10.0f;
    ask_any_real("LOWER THRESHOLD", "Log(0) or Log(-) has been encountered. Enter value for lower threshold",
                 "Enter real value", threshold, status, graphical);
    if (status != STATUS_GOOD) return;
    // Only the lower limit is switched on, so the 0.0 passed as the upper one has no effect and
    // positive logarithms survive.
    MA_THRESHOLD(current.dim, current.roi, true, false, threshold, 0.0f, current.data.data(), status);
    if (variances) {
      // The variances are held between 0 and the size of the threshold. With -10 the 38.0 stored
      // above for a zero value comes down to 10.
      MA_THRESHOLD(current.dim, current.roi, true, true, 0.0f, std::fabs(threshold), current.variances.data(),
                   status);
    }
  }
  if (status != STATUS_GOOD) return;

  // d(log10 v) = log10(e) dv / v.
  if (variances) {
    // For a value of 100 with variance 4 the relative variance is 0.0004, and the factor of about
    // 0.1886 gives about 7.5e-5 for the logarithm 2.
    MA_RCMULT(current.dim, current.roi, 0.4343f * 0.4343f, current.variances.data(), status);
  }
}

void TVO_NORMALISE(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_NORMALISE V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  std::vector<uint8_t> scratch;
  const uint8_t* mask = applied_mask(current, scratch);
  // The scale comes from the finite values: an infinity would turn every
  // other value into 0. NaN and infinities stay as they are.
  const finite_extent range = finite_extremes(current.dim, current.roi, current.data.data(), mask);
  const float maximum = range.maximum;
  if (range.non_finite > 0)
    IO_WRITE("INFO: Non-finite values left out of the maximum = " + format_i(range.non_finite, 10), status);
  // Written as a negated comparison so that a NaN maximum is refused too. The limit also keeps the
  // factors below within a float: the reciprocal stays under 1.0e19 and its square under 1.0e38.
  if (!(maximum > 1.0e-19f)) {
    IO_WRITE("WARNING: The maximum value in the ROI is too small (<1.0e-19) or", status);
    IO_WRITE("         negative to be used for normalisation", status);
    IO_WRITE("         Maximum element value = " + format_e(maximum, 12, 5, 1), status);
    return;
  }
  // With a maximum of 50 the data are multiplied by 0.02 and the variances by 0.0004, which brings
  // the largest finite unmasked value to 1.
  const float reciprocal = 1.0f / maximum;
  multiply_unmasked(current, mask, reciprocal, current.data.data());
  if (holds_variances(current)) multiply_unmasked(current, mask, reciprocal * reciprocal, current.variances.data());
}

void TVO_POWER(bool graphical, IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_POWER V0.4 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  float& power = imageops_state().power;
  ask_any_real("ENTER POWER", "Enter power by which data elements are to be exponented", "Enter real number", power,
               status, graphical);
  if (status != STATUS_GOOD) return;
  // Numerical trouble comes back in problem, apart from status: 1 for roots of negative numbers, 2
  // for a division by zero. Neither makes the command fail; the user is only told which values
  // were substituted.
  int32_t problem = 0;
  MA_POWER(current.dim, current.roi, power, current.data.data(), problem, status);
  if (status != STATUS_GOOD) return;
  // In graphical use the message is a box that waits for O.K.; otherwise the same text goes to the
  // console.
  if (graphical && problem == 1) {
    GS_FWARNING(2, 2, {"ATTEMPT TO TAKE SQUARE ROOT ON ONE OR MORE", "NEGATIVE NUMBERS. VALUES SET TO 0.0"}, status);
  } else if (graphical && problem == 2) {
    GS_FWARNING(2, 2, {"ATTEMPT TO DIVIDE BY ZERO.", "VALUES SET TO 1.7*10**38"}, status);
  } else if (problem == 1) {
    IO_WRITE("WARNING: Attempt to take square root on one or more", status);
    IO_WRITE("         negative numbers. values set to 0.0", status);
  } else if (problem == 2) {
    IO_WRITE("WARNING: Attempt to divide by zero.", status);
    IO_WRITE("         Values set to 1.7e38", status);
  }
}

void TVO_SELECTPIXEL(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_SELECTPIXEL V0.4 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  imageops_values& kept = imageops_state();
  const PromptLines yes_no_error{"Enter \"YES\" or \"NO\""};
  IO_INPL(true, false, true, true, "GREATER THAN COMPARISON", 2,
          PromptLines{"\"YES\" if pixels are to be selected by a greater than comparison (exclusive),",
                      "\"NO\" if pixels are to be selected by a lesser than comparison (exclusive)."},
          1, yes_no_error, kept.select_greater_than, status);
  if (status != STATUS_GOOD) return;
  // Above the overload value is the usual selection with a greater-than
  // comparison; the record's overload value is -1.0 when it has none.
  if (kept.select_greater_than) kept.select_decision_value = current.overload_value;
  ask_any_real("DECISION PIXEL VALUE", "Input pixel value for comparison", "Enter real number",
               kept.select_decision_value, status);
  if (status != STATUS_GOOD) return;
  IO_INPL(true, false, true, true, "MULTIPLICATION (\"NO\" = ADDITION)", 2,
          PromptLines{"\"YES\" if the pixel values are to be multiplied by a constant, \"NO\" if a",
                      "constant is to be added to the selected pixels."},
          1, yes_no_error, kept.select_multiplication, status);
  if (status != STATUS_GOOD) return;
  ask_any_real("OPERAND VALUE", "Input value to multiply or add to pixel values", "Enter real number",
               kept.select_operand, status);
  if (status != STATUS_GOOD) return;

  const float decision = kept.select_decision_value;
  const float operand = kept.select_operand;
  for (int32_t y = current.roi.y_start; y <= current.roi.y_end; ++y) {
    for (int32_t x = current.roi.x_start; x <= current.roi.x_end; ++x) {
      float& v = current.data[current.index(x, y)];
      // Both comparisons are strict, so an element equal to the decision value is left alone
      // either way, and NaN is not selected. With greater-than, a decision value of 100 and a
      // multiplication by 2, 100 stays 100 and 101 becomes 202.
      const bool selected = kept.select_greater_than ? v > decision : v < decision;
      if (!selected) continue;
      if (kept.select_multiplication) {
        v *= operand;
      } else {
        v += operand;
      }
    }
  }
}

void TVO_THRESHOLD(bool graphical, IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_THRESHOLD V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  imageops_values& kept = imageops_state();
  ask_real(graphical, true, -kLimit, kLimit, true, "MINIMUM THRESHOLD VALUE",
           PromptLines{"Values below this value are set to this threshold value"}, PromptLines{"Enter real value"},
           kept.minimum_threshold, status);
  if (status != STATUS_GOOD) return;
  // The new minimum may lie above the kept maximum, which would put the default of the next
  // question outside its range. With a minimum of 20 and a kept maximum of 10 the default becomes
  // 21.
  if (kept.maximum_threshold < kept.minimum_threshold) kept.maximum_threshold = kept.minimum_threshold + 1.0f;
  // The minimum just given is the lower bound here, so the two limits cannot cross; equal limits
  // are allowed.
  ask_real(graphical, true, kept.minimum_threshold, kLimit, true, "MAXIMUM THRESHOLD VALUE",
           PromptLines{"Values above this value are set to this threshold value"},
           PromptLines{"Must be greater of equal to the lower threshold"}, kept.maximum_threshold, status);
  if (status != STATUS_GOOD) return;

  std::vector<uint8_t> scratch;
  const uint8_t* mask = applied_mask(current, scratch);
  // Both limits are applied in one pass, and masked elements are left as they are.
  MA_MTHRESHOLD(current.dim, current.roi, true, true, kept.minimum_threshold, kept.maximum_threshold, mask,
                current.data.data(), status);
}
