#include "fileio/fileio_state.h"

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

}  // namespace talvo
