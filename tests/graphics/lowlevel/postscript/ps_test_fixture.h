// A PostScript workstation on the unit square: data window and viewport
// both 0 to 1, so one page unit is the page extent of 7871 device units and
// the offsets are 180 and 230.
#pragma once

#include <string>
#include <vector>

#include "../pg_fixture.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"

namespace talvo::test {

class PsTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    open_library();
    PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
    PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  }

  // Opens and activates workstation 2 on the file; later lines are counted
  // from here.
  void open_file(int32_t device_type, const std::string& name) {
    file_ = name;
    open_postscript(2, device_type, name);
    PG_ACTIVATE_WK(2, status);
    unit_flush(PS_UNIT);
    mark_ = read_lines(name).size();
  }

  // The lines written since the file was opened (or since the last call).
  std::vector<std::string> drawn(bool from_open = false) {
    unit_flush(PS_UNIT);
    const std::vector<std::string> all = read_lines(file_);
    const std::size_t from = from_open ? open_mark_ : mark_;
    std::vector<std::string> out(all.begin() + static_cast<long>(from < all.size() ? from : all.size()), all.end());
    mark_ = all.size();
    return out;
  }

  void keep_open_mark() { open_mark_ = mark_; }

  std::string file_;
  std::size_t mark_ = 0;
  std::size_t open_mark_ = 0;
};

}  // namespace talvo::test
