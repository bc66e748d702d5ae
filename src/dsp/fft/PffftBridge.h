#pragma once

// The functions of our copy of PFFFT are static, so a C file includes it and passes on the few that we need.
#ifdef __cplusplus
extern "C" {
#endif

struct PFFFT_Setup;

/// Null when memory is exhausted.
struct PFFFT_Setup* velkPffftCreate(int size);
void velkPffftDestroy(struct PFFFT_Setup* setup);
void velkPffftForward(struct PFFFT_Setup* setup, const float* frame, float* spectrum, float* work);
void velkPffftInverse(struct PFFFT_Setup* setup, const float* spectrum, float* frame, float* work);
/// The same in PFFFT's own order of bins, which saves a pass over the spectrum each way.
void velkPffftForwardNative(struct PFFFT_Setup* setup, const float* frame, float* spectrum, float* work);
void velkPffftInverseNative(struct PFFFT_Setup* setup, const float* spectrum, float* frame, float* work);
/// Whether velkPffftForwardNativeWeighed() can transform frames of this setup.
int velkPffftCanWeighQuarters(const struct PFFFT_Setup* setup);
/// velkPffftForwardNative() of a frame whose four quarters lie apart, each multiplied by its part of `weights` on the
/// way in, subnormal samples and NaN as 0. All pointers lie on 16-byte boundaries.
void velkPffftForwardNativeWeighed(struct PFFFT_Setup* setup, const float* const quarters[4], const float* weights,
                                   float* spectrum, float* work);
/// velkPffftInverseNative() that weighs the frame with `weights` on the way out, and adds its first `addedQuarters`
/// quarters to what lies where they go, storing the others there. Two buffers of the transform's size serve as work.
/// All pointers lie on 16-byte boundaries.
void velkPffftInverseNativeAdded(struct PFFFT_Setup* setup, const float* spectrum, float* const quarters[4],
                                 int addedQuarters, const float* weights, float* work1, float* work2);
/// Puts an ordered spectrum into PFFFT's own order.
void velkPffftToNative(struct PFFFT_Setup* setup, const float* ordered, float* native);

#ifdef __cplusplus
}
#endif
