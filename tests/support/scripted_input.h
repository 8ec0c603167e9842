// A fresh run whose standard input is a text the test sets, with the macro
// state back at its start: the fixture of every test that answers prompts.
#pragma once

#include <sstream>
#include <string>

#include "dialogue/console/stdin_reader.h"
#include "macro/macro_state.h"
#include "support/capture.h"

namespace talvo::test {

class ScriptedInput : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    macro_state_reset_for_tests();
    stdin_substitute(&input_);
  }
  void TearDown() override {
    stdin_substitute(nullptr);
    FreshRun::TearDown();
  }
  // Standard input for the test holds these lines.
  void set_input(const std::string& text) {
    input_.clear();
    input_.str(text);
    stdin_substitute(&input_);
  }

 private:
  std::istringstream input_;
};

}  // namespace talvo::test
