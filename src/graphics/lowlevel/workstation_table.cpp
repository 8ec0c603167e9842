#include "graphics/lowlevel/workstation_table.h"

#include <string>

#include "dialogue/messages.h"
#include "dialogue/status.h"

namespace talvo {
namespace {

PG_WORKSTATION_TABLE& table_of_run() {
  static PG_WORKSTATION_TABLE table;
  return table;
}

}  // namespace

PG_WORKSTATION_TABLE& pg_table() { return table_of_run(); }

void pg_table_reset_for_tests() { table_of_run() = PG_WORKSTATION_TABLE{}; }

int pg_find_slot(int32_t id) {
  const PG_WORKSTATION_TABLE& t = pg_table();
  for (int i = 0; i < t.count && i < PG_MAX_WORKSTATIONS; ++i) {
    if (t.slots[i].id == id) return i;
  }
  return -1;
}

void pg_not_open_message(const char* routine) {
  int32_t status = STATUS_GOOD;
  IO_WRITE(std::string("ERROR: Plain Graphics system is not open (") + routine + ")", status);
}

}  // namespace talvo
