// A fresh run for the macro tests: dialogue state, variables, evaluator,
// macro state, units and standard input all back to their start.
#pragma once

#include <sstream>
#include <string>

#include "dialogue/stdin_reader.h"
#include "macro/macro_state.h"
#include "macro/variables.h"
#include "support/capture.h"

namespace talvo::test {

class MacroRun : public FreshRun {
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
  void define_integer(const std::string& name, int32_t value) {
    int code = 0;
    IO_SET_VARIABLE(name, 'i', value, false, 0.0f, 0, "", code, status);
    ASSERT_EQ(code, 0);
  }
  void define_real(const std::string& name, float value) {
    int code = 0;
    IO_SET_VARIABLE(name, 'r', 0, false, value, 0, "", code, status);
    ASSERT_EQ(code, 0);
  }
  void define_text(const std::string& name, const std::string& value, char type = 's') {
    int code = 0;
    IO_SET_VARIABLE(name, type, 0, false, 0.0f, static_cast<int>(value.size()), value, code, status);
    ASSERT_EQ(code, 0);
  }
  void define_logical(const std::string& name, bool value) {
    int code = 0;
    IO_SET_VARIABLE(name, 'l', 0, value, 0.0f, 0, "", code, status);
    ASSERT_EQ(code, 0);
  }

 private:
  std::istringstream input_;
};

}  // namespace talvo::test
