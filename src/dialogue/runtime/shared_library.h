// A shared library loaded when the program first needs it rather than when
// it starts (dlopen): libraries that most runs never call (the CBF library,
// LAPACK, the X libraries of the graphics window) would otherwise cost every
// start their loading.
//
// Each library's code keeps a table of typed pointers, one per entry point
// it calls, and fills it through one SharedLibrary:
//
//   SharedLibrary library("LAPACK", "liblapack.so.3");
//   library.find(table.sgetrf_, "sgetrf_");
//   if (!library.loaded(message)) ...
//
// and has the table filled once per run through LoadedOnce.
#pragma once

#include <string>

#include "dialogue/console/messages.h"

namespace talvo {

class SharedLibrary {
 public:
  // Loads the shared object; `what` names the library in the messages.
  SharedLibrary(const char* what, const char* shared_object);
  // A library loaded with every entry point found stays loaded for the
  // run; one that failed is closed again.
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Points `entry` at the library's entry point of that name; nullptr when
  // it has none or the library did not load. After the first failure the
  // library is not searched again: the message names that failure.
  template <typename Pointer>
  void find(Pointer& entry, const char* name) {
    entry = reinterpret_cast<Pointer>(symbol(name));
  }

  // True when the library loaded and had every entry point asked for;
  // else false, with the message that says why:
  //   "ERROR: The <what> library (<object>) cannot be loaded: <reason>"
  //   "ERROR: The <what> library (<object>) has no entry point <name>"
  bool loaded(std::string& message) const;

 private:
  void* symbol(const char* name);

  std::string what_;
  std::string object_name_;
  void* object_ = nullptr;
  std::string failure_;
};

// The table of a library, filled by `open` at the first call of the run
// (safely, whichever thread makes it).
template <typename Table, bool (*open)(Table& table, std::string& message)>
struct LoadedOnce {
  // The filled table; nullptr when the library cannot be loaded, after the
  // message that says why is written on the console (at every call, since
  // every call fails: the caller then gives up what needed the library).
  static const Table* or_say() {
    if (state().ready) return &state().table;
    console_write(state().message, true);
    return nullptr;
  }

  // The table, for the calls made once or_say has returned it.
  static const Table& table() { return state().table; }

 private:
  struct State {
    Table table{};
    bool ready = false;
    std::string message;
  };
  static const State& state() {
    static const State loaded = [] {
      State s;
      s.ready = open(s.table, s.message);
      return s;
    }();
    return loaded;
  }
};

}  // namespace talvo
