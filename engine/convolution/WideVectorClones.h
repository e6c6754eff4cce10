#pragma once

// Marks a hot loop for an extra wide-vector (AVX2 + FMA) version that the loader picks on
// machines that have it; other machines run the baseline version. Only where the compiler
// and the platform's loader support it, and not under sanitizers, whose runtime is not yet
// up when the loader runs the choice.
#if defined (__GNUC__) && ! defined (__clang__) && defined (__x86_64__) && defined (__linux__) \
    && ! defined (__SANITIZE_THREAD__) && ! defined (__SANITIZE_ADDRESS__)
 #define MIVEX_WIDE_VECTOR_CLONES __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#else
 #define MIVEX_WIDE_VECTOR_CLONES
#endif
