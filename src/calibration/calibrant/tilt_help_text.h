// The help text of the tilt refinement's form.
#pragma once

#include <string>
#include <vector>

namespace talvo {

const std::vector<std::string>& tilt_form_help();

}  // namespace talvo
