// Linked into every test program: before each test, every subsystem linked
// into the program is back to program start and the bindings that the
// program installs at start-up are in place, so no test depends on the tests
// that ran before it.
#include <gtest/gtest.h>

#include "dialogue/state_resets.h"
#include "graphics/system/session/macro_graphics.h"
#include "macro/input_source_binding.h"

namespace {

class FreshSubsystems : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    talvo::reset_subsystem_states();
    talvo::install_macro_input_source();
    talvo::install_graphics_services();
  }
};

// Registered when the test program starts, before main runs the tests.
const bool g_registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSubsystems);
  return true;
}();

}  // namespace
