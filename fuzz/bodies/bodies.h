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
int info_header_file(const uint8_t* data, std::size_t size);
int calibrant_dspacings(const uint8_t* data, std::size_t size);
int ub_matrix_file(const uint8_t* data, std::size_t size);
int command_options(const uint8_t* data, std::size_t size);
int result_files(const uint8_t* data, std::size_t size);

// One body per family of readers (reader_families.cpp).
#define TALVO_READER_FAMILIES(X)                                                                            \
  X(tiff_reader) X(cbf_reader) X(pilatus_reader) X(adsc_reader) X(mar_reader) X(bruker_reader) X(fuji_reader) \
  X(princeton_reader) X(gas_detector_reader) X(hamamatsu_reader) X(dip2000_reader) X(vasko_reader)           \
  X(bsl_reader) X(binary_reader) X(ascii_2d_reader) X(text_1d_reader) X(jcpds_cif_reader) X(compressed_reader)

#define TALVO_DECLARE_BODY(name) int name(const uint8_t* data, std::size_t size);
TALVO_READER_FAMILIES(TALVO_DECLARE_BODY)
#undef TALVO_DECLARE_BODY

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
    {"info_header_file", info_header_file}, {"calibrant_dspacings", calibrant_dspacings},
    {"ub_matrix_file", ub_matrix_file},     {"command_options", command_options},
    {"result_files", result_files},
#define TALVO_BODY_ROW(name) {#name, name},
    TALVO_READER_FAMILIES(TALVO_BODY_ROW)
#undef TALVO_BODY_ROW
};

}  // namespace talvo::fuzz
