// LAPACK, loaded when a matrix is first inverted rather than when the
// program starts: it brings BLAS and the Fortran run-time with it, which
// would cost every run their loading although most runs never invert a
// matrix.
#pragma once

#include <string>

// The single-precision LU routines, Fortran calling convention. Declared
// for their types only: every call goes through the table below.
extern "C" {
void sgetrf_(const int* m, const int* n, float* a, const int* lda, int* ipiv, int* info);
void sgetri_(const int* n, float* a, const int* lda, const int* ipiv, float* work, const int* lwork, int* info);
}

namespace talvo {

// The shared object loaded, by its Debian name.
inline constexpr const char* LAPACK_LIBRARY_NAME = "liblapack.so.3";

#define TALVO_LAPACK_ENTRY_POINTS(X) X(sgetrf_) X(sgetri_)

struct lapack_library {
#define TALVO_LAPACK_POINTER(name) decltype(&::name) name = nullptr;
  TALVO_LAPACK_ENTRY_POINTS(TALVO_LAPACK_POINTER)
#undef TALVO_LAPACK_POINTER
};

// Loads the shared object named and fills the table with its entry points;
// false, with the message that says why, when it cannot be loaded or lacks
// one of them.
bool lapack_library_open(const char* shared_object, lapack_library& table, std::string& message);

// The library of LAPACK_LIBRARY_NAME, loaded by the first call of the run;
// nullptr, after the message is written on the console, when it cannot be
// loaded.
const lapack_library* lapack_library_or_say();

}  // namespace talvo
