// Linked into every test program: before each test, the bindings that the
// program installs at start-up are in place, so a test sees the program's
// wiring whichever tests ran before it.
#include <gtest/gtest.h>

#include "graphics/system/macro_graphics.h"
#include "macro/input_source_binding.h"

namespace {

class ProgramWiring : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    talvo::install_macro_input_source();
    talvo::install_graphics_services();
  }
};

// Registered when the test program starts, before main runs the tests.
const bool g_registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramWiring);
  return true;
}();

}  // namespace
