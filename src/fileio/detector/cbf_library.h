// The CBF library, loaded when a CBF or CIF file is first read or written
// rather than when the program starts: the library brings some fifty
// shared libraries of its own (HDF5 and what that needs), which would cost
// every run their loading although most runs never touch a CBF file.
//
// The library's headers still give the types and the functions'
// signatures; every call goes through the table of entry points below.
#pragma once

#include <cbflib/cbf.h>
#include <cbflib/cbf_simple.h>

#include <string>

namespace talvo {

// The shared object loaded, by its Debian name.
inline constexpr const char* CBF_LIBRARY_NAME = "libcbf.so.1";

// The library's entry points that the readers and the writer call, each
// under its own name without the "cbf_" prefix.
#define TALVO_CBF_ENTRY_POINTS(X)                                                                                    \
  X(make_handle) X(free_handle) X(read_file) X(write_file) X(rewind_datablock) X(new_datablock) X(find_category)     \
  X(new_category) X(find_column) X(new_column) X(rewind_row) X(next_row) X(new_row) X(select_row) X(find_row)       \
  X(find_nextrow) X(count_rows) X(get_value) X(set_value) X(get_integervalue) X(set_integervalue)                    \
  X(get_doublevalue) X(set_doublevalue) X(get_arrayparameters) X(get_integerarray) X(get_realarray)                 \
  X(set_integerarray_wdims) X(set_realarray_wdims) X(get_pixel_size) X(get_overload) X(get_axis_setting)      \
  X(get_wavelength) X(get_unit_cell) X(get_orientation_matrix) X(construct_detector) X(free_detector)              \
  X(get_detector_distance) X(get_beam_center)

struct cbf_library {
#define TALVO_CBF_POINTER(name) decltype(&::cbf_##name) name = nullptr;
  TALVO_CBF_ENTRY_POINTS(TALVO_CBF_POINTER)
#undef TALVO_CBF_POINTER
};

// Loads the shared object named and fills the table with its entry points;
// false, with the message that says why, when it cannot be loaded or lacks
// one of them. A loaded object stays loaded for the run.
bool cbf_library_open(const char* shared_object, cbf_library& table, std::string& message);

// The library of CBF_LIBRARY_NAME, loaded by the first call of the run.
// When it cannot be loaded, the message is written on the console (at
// every call, since every call fails) and the result is nullptr: the
// caller then treats the file as one it cannot read or write.
const cbf_library* cbf_library_or_say();

// The loaded library's table, for the calls made once cbf_library_or_say
// has returned it.
const cbf_library& cbf();

}  // namespace talvo
