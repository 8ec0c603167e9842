/*
 * Binds the CBF library's entry points at run time: one opener fills a table, and a load-once
 * wrapper serves that table to both accessors.
 */
#include "fileio/detector/cbf_library.h"

#include "dialogue/runtime/shared_library.h"

namespace talvo {

bool cbf_library_open(const char* shared_object, cbf_library& table, std::string& message) {
  SharedLibrary library("CBF", shared_object);
#define TALVO_CBF_FIND(name) library.find(table.name, "cbf_" #name);
  TALVO_CBF_ENTRY_POINTS(TALVO_CBF_FIND)
#undef TALVO_CBF_FIND
  if (library.loaded(message)) return true;
  // Entries found before the failure are cleared, so no half-filled table is left.
  table = cbf_library{};
  return false;
}

namespace {

bool open_cbf_library(cbf_library& table, std::string& message) {
  return cbf_library_open(CBF_LIBRARY_NAME, table, message);
}

using LoadedCbf = LoadedOnce<cbf_library, open_cbf_library>;

}  // namespace

const cbf_library* cbf_library_or_say() { return LoadedCbf::or_say(); }

const cbf_library& cbf() { return LoadedCbf::table(); }

}  // namespace talvo
