// Fixture of the function tests: a fresh run with the function tables and
// the random generator back at their start.
#pragma once

#include <string>

#include "dialogue/status.h"
#include "maths/fitting/function_state.h"
#include "support/capture.h"

namespace talvo::test {

class FunctionTest : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    mfit_function_state_reset_for_tests();
  }
  // The recorded error position without its padding.
  static std::string position() {
    std::string p = io_error_position();
    while (!p.empty() && p.back() == ' ') p.pop_back();
    return p;
  }
};

}  // namespace talvo::test
