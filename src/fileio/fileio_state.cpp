#include "fileio/fileio_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

fileio_state_block& fileio_state() {
  static fileio_state_block state;
  return state;
}

void fileio_state_reset_for_tests() {
  fileio_state_block& s = fileio_state();
  if (s.read_stream.handle != nullptr) std::fclose(s.read_stream.handle);
  if (s.write_stream.handle != nullptr) std::fclose(s.write_stream.handle);
  s = fileio_state_block{};
}

// The test environment resets every registered state before each test.
namespace {
[[maybe_unused]] const bool g_registered = register_state_reset(fileio_state_reset_for_tests);
}  // namespace

}  // namespace talvo
