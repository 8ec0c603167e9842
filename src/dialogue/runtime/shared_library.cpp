/*
 * Loads a shared object on construction and looks up entry points in it; the text of the first
 * failure, kept in failure_, also stops later lookups and makes the destructor close the handle.
 */
#include "dialogue/runtime/shared_library.h"

#include <dlfcn.h>

namespace talvo {

SharedLibrary::SharedLibrary(const char* what, const char* shared_object)
    : what_(what), object_name_(shared_object) {
  object_ = dlopen(shared_object, RTLD_NOW | RTLD_LOCAL);
  if (object_ == nullptr) {
    // dlerror clears the pending text as it returns it, so it is called once and the result kept.
    const char* why = dlerror();
    failure_ = "ERROR: The " + what_ + " library (" + object_name_ +
               ") cannot be loaded: " + (why != nullptr ? why : "no reason given");
  }
}

SharedLibrary::~SharedLibrary() {
  if (object_ != nullptr && !failure_.empty()) dlclose(object_);
}

void* SharedLibrary::symbol(const char* name) {
  if (!failure_.empty()) return nullptr;
  void* entry = dlsym(object_, name);
  if (entry == nullptr)
    failure_ = "ERROR: The " + what_ + " library (" + object_name_ + ") has no entry point " + name;
  return entry;
}

bool SharedLibrary::loaded(std::string& message) const {
  if (failure_.empty()) return true;
  message = failure_;
  return false;
}

}  // namespace talvo
