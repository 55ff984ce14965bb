// The prototypes of SLEEF's AVX2 and AVX-512F double functions that the batch
// kernels call. sleef.h declares them only in a translation unit compiled for
// those instruction sets as a whole, whereas Highway compiles one unit for every
// target and enables each set per function; the declarations below are those of
// sleef.h (SLEEF 3.5), including its pair types.
#pragma once

#include <immintrin.h>
#include <sleef.h>

extern "C" {

#ifndef Sleef___m256d_2_DEFINED
typedef struct {
  __m256d x, y;
} Sleef___m256d_2;
#define Sleef___m256d_2_DEFINED
#endif

#ifndef Sleef___m512d_2_DEFINED
typedef struct {
  __m512d x, y;
} Sleef___m512d_2;
#define Sleef___m512d_2_DEFINED
#endif

// Each carries its instruction set, as the definitions were compiled: a
// compiler that checks the vector ABI of every call (clang) then accepts the
// calls from Highway's per-target functions.
#define QAGEOCVT_SLEEF_DECLARE(width, suffix, isa)                                               \
  __attribute__((target(isa))) __m##width##d Sleef_sind##suffix(__m##width##d);                  \
  __attribute__((target(isa))) __m##width##d Sleef_cosd##suffix(__m##width##d);                  \
  __attribute__((target(isa))) Sleef___m##width##d_2 Sleef_sincosd##suffix(__m##width##d);       \
  __attribute__((target(isa))) __m##width##d Sleef_atand##suffix(__m##width##d);                 \
  __attribute__((target(isa))) __m##width##d Sleef_atan2d##suffix(__m##width##d, __m##width##d); \
  __attribute__((target(isa))) __m##width##d Sleef_logd##suffix(__m##width##d);                  \
  __attribute__((target(isa))) __m##width##d Sleef_expd##suffix(__m##width##d);                  \
  __attribute__((target(isa))) __m##width##d Sleef_powd##suffix(__m##width##d, __m##width##d);

#ifndef __AVX2__
QAGEOCVT_SLEEF_DECLARE(256, 4_u10avx2, "avx2,fma")
#endif
#ifndef __AVX512F__
QAGEOCVT_SLEEF_DECLARE(512, 8_u10avx512f, "avx512f")
#endif
#undef QAGEOCVT_SLEEF_DECLARE
}
