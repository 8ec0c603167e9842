// Temporary names that clash, as two runs with one process id (in two
// process namespaces, or on two hosts sharing a folder) may form them.
#pragma once

#include <string>

#include "dialogue/outputs/replace_file.h"

namespace talvo::test {

// While it lives, the first two temporaries formed get one name and the
// later ones names of their own.
class ClashingTemporaries {
 public:
  ClashingTemporaries() {
    formed() = 0;
    set_temporary_tag_source(tag);
  }
  ~ClashingTemporaries() { set_temporary_tag_source(nullptr); }
  ClashingTemporaries(const ClashingTemporaries&) = delete;
  ClashingTemporaries& operator=(const ClashingTemporaries&) = delete;

 private:
  static int& formed() {
    static int count = 0;
    return count;
  }
  static std::string tag() { return ++formed() <= 2 ? "clash" : "own" + std::to_string(formed()); }
};

}  // namespace talvo::test
