// A fresh run for the interface tests: dialogue, database, program state and
// interface state at program start, small program arrays, and standard input
// taken from a text.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/stdin_reader.h"
#include "main/interface/interface_state.h"
#include "records/main_state.h"
#include "main/interface/program_arrays.h"
#include "support/capture.h"

namespace talvo::test {

class InterfaceRun : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    database_reset_for_tests();
    main_state_reset_for_tests();
    interface_state_reset_for_tests();
    stdin_substitute(&input_);
  }
  void TearDown() override {
    stdin_substitute(nullptr);
    FreshRun::TearDown();
  }

  // The answers that standard input will give.
  void input(const std::string& text) {
    input_.clear();
    input_.str(text);
  }

  // Program arrays of x by y elements.
  void arrays(int32_t x, int32_t y, bool variances) {
    program_state& run = main_state();
    TVO_ARRAYS(x, y, true, variances, false, 0, *run.pointers.current_data, *run.pointers.memory_data, run.results,
               status);
    ASSERT_EQ(status, STATUS_GOOD);
  }

  // The current or memory record defined over its whole array, filled with
  // the value; the region of interest covers it all.
  static void define(IMAGE_RECORD& r, float value) {
    r.defined = true;
    r.size = r.dim;
    r.roi = {1, 1, r.dim.x, r.dim.y};
    std::fill(r.data.begin(), r.data.end(), value);
  }

  IMAGE_RECORD& current() { return *record_pointers().current_data; }
  IMAGE_RECORD& memory() { return *record_pointers().memory_data; }

  std::istringstream input_;
};

}  // namespace talvo::test
