// Helpers shared by the tests: console capture and a fresh dialogue state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"

namespace talvo::test {

// Captures what the program writes on standard output during its lifetime.
class ConsoleCapture {
 public:
  ConsoleCapture() { ::testing::internal::CaptureStdout(); }
  ~ConsoleCapture() {
    if (!done_) ::testing::internal::GetCapturedStdout();
  }
  std::string text() {
    done_ = true;
    return ::testing::internal::GetCapturedStdout();
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::string all = text();
    std::size_t start = 0;
    while (start < all.size()) {
      std::size_t nl = all.find('\n', start);
      if (nl == std::string::npos) {
        out.push_back(all.substr(start));
        break;
      }
      out.push_back(all.substr(start, nl - start));
      start = nl + 1;
    }
    return out;
  }

 private:
  bool done_ = false;
};

// A test fixture that starts every test from a fresh run: units closed,
// dialogue state initialised by the first status reset.
class FreshRun : public ::testing::Test {
 protected:
  void SetUp() override {
    unit_close_all();
    io_status_reset_for_tests();
    IO_STATUS_RESET(status);
  }
  void TearDown() override { unit_close_all(); }
  int32_t status = STATUS_GOOD;
};

}  // namespace talvo::test
