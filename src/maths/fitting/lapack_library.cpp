/*
 * Looks up each LAPACK routine of the entry point list by name in a shared object, and gives the
 * program one table of pointers for the whole run.
 */
#include "maths/fitting/lapack_library.h"

#include "dialogue/runtime/shared_library.h"

namespace talvo {

bool lapack_library_open(const char* shared_object, lapack_library& table, std::string& message) {
  SharedLibrary library("LAPACK", shared_object);
#define TALVO_LAPACK_FIND(name) library.find(table.name, #name);
  TALVO_LAPACK_ENTRY_POINTS(TALVO_LAPACK_FIND)
#undef TALVO_LAPACK_FIND
  if (library.loaded(message)) return true;
  // A failed load may have filled some pointers already; clearing them leaves no half-usable
  // table.
  table = lapack_library{};
  return false;
}

namespace {

bool open_lapack_library(lapack_library& table, std::string& message) {
  return lapack_library_open(LAPACK_LIBRARY_NAME, table, message);
}

}  // namespace

const lapack_library* lapack_library_or_say() { return LoadedOnce<lapack_library, open_lapack_library>::or_say(); }

}  // namespace talvo
