// The store of the internal variables of macros and expressions. It is part
// of the dialogue state block; the macro subsystem keeps its contents.
#pragma once

#include <array>
#include <cstdint>

namespace talvo {

struct IO_VARIABLES {
  static constexpr int MAX_VARIABLES = 500;
  static constexpr int NAME_LENGTH = 32;
  static constexpr int MAX_STRINGS = 50;
  static constexpr int POOL_LENGTH = 5000;

  int32_t count = 0;
  std::array<std::array<char, NAME_LENGTH>, MAX_VARIABLES> names{};
  std::array<char, MAX_VARIABLES> types{};
  std::array<int32_t, MAX_VARIABLES> integers{};
  std::array<int32_t, MAX_VARIABLES> logicals{};  // true is -1; readers test bit 0
  std::array<float, MAX_VARIABLES> reals{};
  std::array<int32_t, MAX_VARIABLES> string_index{};  // 1..string_count
  int32_t string_count = 0;
  int32_t fill_mark = 0;                           // last pool position in use (1-based)
  std::array<int32_t, MAX_STRINGS> text_start{};   // 1-based pool positions
  std::array<int32_t, MAX_STRINGS> text_end{};
  std::array<char, POOL_LENGTH> pool{};
};

}  // namespace talvo
