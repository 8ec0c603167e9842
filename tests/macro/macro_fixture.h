// A fresh run for the macro tests: dialogue state, variables, evaluator,
// macro state, units and standard input all back to their start.
#pragma once

#include <string>

#include "macro/variables.h"
#include "support/scripted_input.h"

namespace talvo::test {

class MacroRun : public ScriptedInput {
 protected:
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
};

}  // namespace talvo::test
