// The fixture of the graphics system tests: a fresh run with the attribute
// store at its start, the low-level graphics closed and a command line of
// the program's name alone.
#pragma once

#include <string>
#include <vector>

#include "dialogue/dialogue_options.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/session/graphics_session.h"
#include "support/capture.h"

namespace talvo::test {

class GsTest : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    pg_table_reset_for_tests();
    gs_store_reset_for_tests();
    set_program_arguments(std::vector<std::string>{"talvo"});
  }
  void TearDown() override {
    int32_t s = STATUS_GOOD;
    if (PG_INQ_OPEN(s)) GS_CLOSE_GRAPHICS(s);
    set_program_arguments(std::vector<std::string>{"talvo"});
    FreshRun::TearDown();
  }
  // The store's defaults without a window.
  void defaults() {
    GS_DEF_GRAPHICS(status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
};

}  // namespace talvo::test
