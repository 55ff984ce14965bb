// Opens and closes the namespace of the generic formulas (the *-inl.h headers
// of geocvt/, datum/, height/ and simd/, written over a number kit, see
// ScalarKit.h). In a translation unit without Highway each is included once,
// into qageocvt::scalar. In a Highway unit it is included again for every
// target (the -inl.h toggle) into qageocvt::HWY_NAMESPACE, compiled for that
// target's instruction set: the vector kit's operations can only be inlined
// into a function compiled for their target. Deliberately without an include
// guard: the namespace follows the target of each pass.
#undef QAGEOCVT_FORMULAS_BEGIN
#undef QAGEOCVT_FORMULAS_END
#undef QAGEOCVT_FORMULA
// Each formula is inlined into its caller, as it was written there: the
// kernels then set up their constants once outside the loop.
#define QAGEOCVT_FORMULA inline __attribute__((always_inline))
#ifdef HWY_NAMESPACE
#define QAGEOCVT_FORMULAS_BEGIN \
  HWY_BEFORE_NAMESPACE();       \
  namespace qageocvt::HWY_NAMESPACE {
#define QAGEOCVT_FORMULAS_END \
  }                           \
  HWY_AFTER_NAMESPACE();
#else
#define QAGEOCVT_FORMULAS_BEGIN namespace qageocvt::scalar {
#define QAGEOCVT_FORMULAS_END }
#endif
