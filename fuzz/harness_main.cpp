// The fuzzing engine's entry: every input goes to the harness's body.
#include <cstddef>
#include <cstdint>

#include "bodies.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return TALVO_FUZZ_BODY(data, size); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  talvo::fuzz::silence_console();
  return 0;
}
