// The forms that hold fit parameters fixed or free and that set the
// controls of the one-dimensional fits; the two-dimensional fits use the
// first as well.
#pragma once

#include <cstdint>
#include <string>

// Edits the constrained flags (true: held fixed in fits) of parameters 1 ..
// num_parameters in pages of twelve; cancelling a page skips the pages
// after it.
void TVO_1DCONSTRAINTS(int32_t max_parameters, int32_t num_parameters, const std::string* names, bool* constrained,
                       int32_t& status);

// The fitting control form: information level, iterations per parameter,
// display frequency, model evolution, user action for warnings and, when the
// data carry variances, weighted fitting. Cancelling sets the user escape
// and changes nothing but the warnings flag read from the database.
void TVO_KANUSETUP(bool variances_exist, int32_t& info_level, float& iterations_per_parameter,
                   int32_t& display_frequency, bool& weighted, bool& evolution, bool& warnings_click,
                   int32_t& status);
