// TALVO_WIDE_VECTOR_COPY: a function so marked gets a second copy for
// processors with wider vectors, chosen at run time, where the compiler can
// make one (clang cannot yet for templates). Both copies round every
// operation the same way: the wider copy uses no fused multiply-add.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TALVO_WIDE_VECTOR_COPY [[gnu::target_clones("avx2", "default")]]
#else
#define TALVO_WIDE_VECTOR_COPY
#endif
