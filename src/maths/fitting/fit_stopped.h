// The warning of a fit or refinement that reached its limit (of calls,
// iterations, fits or stages) before its convergence test was met: how far
// it got, what its last change was, and what the user can ask for to let it
// go on. Every fit with such a limit says it in these words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "maths/fitting/model_routine.h"

namespace talvo {

// Writes "WARNING: The refinement stopped after <count> <unit>[s] before
// converging; the last <change>" and, when advice is not empty,
// "; <advice>", as one line. The unit is given in the singular.
void say_refinement_stopped(int32_t count, std::string_view unit, std::string_view change, std::string_view advice);

// The warning of a fit that stopped after `count` units (calls, iterations)
// with the change of the sum of squares that its last step made.
void say_sum_stopped(int32_t count, std::string_view unit, const FIT_PROGRESS& progress, std::string_view advice);

// After a least-squares fit: when it ended at its call limit, the warning
// with the change of the sum of squares that its last step made.
void say_fit_stopped(int32_t end_code, int32_t calls, const FIT_PROGRESS& progress, std::string_view advice);

// A value in fixed notation with the given decimals, without the blanks of
// its field.
std::string refinement_number(double value, int decimals);

}  // namespace talvo
