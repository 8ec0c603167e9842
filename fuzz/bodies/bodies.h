// The fuzzing bodies: each takes one input, runs it through one input
// surface of the program, and returns 0. A body stops the process (through
// the sanitizers or an abort) only on a fault. The fuzzing harnesses call
// them from the fuzzing engine; the regression test runs the saved inputs
// through them in the normal test build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace talvo::fuzz {

using body_function = int (*)(const uint8_t* data, std::size_t size);

int image_readers(const uint8_t* data, std::size_t size);
int native_format(const uint8_t* data, std::size_t size);
int mask_files(const uint8_t* data, std::size_t size);
int defaults_file(const uint8_t* data, std::size_t size);
int geometry_file(const uint8_t* data, std::size_t size);
int macro_translate(const uint8_t* data, std::size_t size);
int macro_evaluate(const uint8_t* data, std::size_t size);
int macro_statements(const uint8_t* data, std::size_t size);
int spline_file(const uint8_t* data, std::size_t size);
int lut_file(const uint8_t* data, std::size_t size);

struct named_body {
  std::string_view name;
  body_function body;
};

// Every body, by the name of its harness.
inline constexpr named_body kBodies[] = {
    {"image_readers", image_readers},       {"native_format", native_format},
    {"mask_files", mask_files},             {"defaults_file", defaults_file},
    {"geometry_file", geometry_file},       {"macro_translate", macro_translate},
    {"macro_evaluate", macro_evaluate},     {"macro_statements", macro_statements},
    {"spline_file", spline_file},           {"lut_file", lut_file},
};

}  // namespace talvo::fuzz
