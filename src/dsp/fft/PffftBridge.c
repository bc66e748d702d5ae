#include "dsp/fft/PffftBridge.h"

#include <malloc.h>

enum { kCacheLine = 64 };

static void* pffft_aligned_malloc(size_t size) {
    return _aligned_malloc(size, kCacheLine);
}

static void pffft_aligned_free(void* storage) {
    _aligned_free(storage);
}

#pragma GCC diagnostic ignored "-Wunused-function"
#include <pffft.c>

PFFFT_Setup* velkPffftCreate(int size) {
    return pffft_new_setup(size, PFFFT_REAL);
}

void velkPffftDestroy(PFFFT_Setup* setup) {
    pffft_destroy_setup(setup);
}

void velkPffftForward(PFFFT_Setup* setup, const float* frame, float* spectrum, float* work) {
    pffft_transform_ordered(setup, frame, spectrum, work, PFFFT_FORWARD);
}

void velkPffftInverse(PFFFT_Setup* setup, const float* spectrum, float* frame, float* work) {
    pffft_transform_ordered(setup, spectrum, frame, work, PFFFT_BACKWARD);
}

void velkPffftForwardNative(PFFFT_Setup* setup, const float* frame, float* spectrum, float* work) {
    pffft_transform(setup, frame, spectrum, work, PFFFT_FORWARD);
}

void velkPffftInverseNative(PFFFT_Setup* setup, const float* spectrum, float* frame, float* work) {
    pffft_transform(setup, spectrum, frame, work, PFFFT_BACKWARD);
}

void velkPffftToNative(PFFFT_Setup* setup, const float* ordered, float* native) {
    pffft_zreorder(setup, ordered, native, PFFFT_BACKWARD);
}
