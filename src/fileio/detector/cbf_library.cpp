#include "fileio/detector/cbf_library.h"

#include <dlfcn.h>

#include "dialogue/messages.h"

namespace talvo {

bool cbf_library_open(const char* shared_object, cbf_library& table, std::string& message) {
  void* object = dlopen(shared_object, RTLD_NOW | RTLD_LOCAL);
  if (object == nullptr) {
    const char* why = dlerror();
    message = std::string("ERROR: The CBF library (") + shared_object + ") cannot be loaded: " +
              (why != nullptr ? why : "no reason given");
    return false;
  }
  bool complete = true;
#define TALVO_CBF_FIND(name)                                                                       \
  if (complete) {                                                                                  \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(object, "cbf_" #name));             \
    if (table.name == nullptr) {                                                                   \
      message = std::string("ERROR: The CBF library (") + shared_object + ") has no entry point cbf_" #name; \
      complete = false;                                                                            \
    }                                                                                              \
  }
  TALVO_CBF_ENTRY_POINTS(TALVO_CBF_FIND)
#undef TALVO_CBF_FIND
  if (!complete) {
    table = cbf_library{};
    dlclose(object);
  }
  return complete;
}

namespace {

struct Loaded {
  cbf_library table;
  bool ready = false;
  std::string message;
};

// Loaded by the first call of the run (safely, whichever thread makes it).
const Loaded& loaded() {
  static const Loaded library = [] {
    Loaded l;
    l.ready = cbf_library_open(CBF_LIBRARY_NAME, l.table, l.message);
    return l;
  }();
  return library;
}

}  // namespace

const cbf_library* cbf_library_or_say() {
  if (loaded().ready) return &loaded().table;
  console_write(loaded().message, true);
  return nullptr;
}

const cbf_library& cbf() { return loaded().table; }

}  // namespace talvo
