#include "dsp/fft/PffftBridge.h"

#include <float.h>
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

/* The first pass of rfftf1_ps, radf4_ps with ido = 1, on a frame whose quarters lie apart. Each sample is weighed as it
   is read, as a pass of its own would have weighed it: subnormal numbers and NaN count as 0. */
static inline v4sf weigh(const float* sample, const float* weight) {
    const v4sf x = _mm_load_ps(sample);
    const v4sf kept = _mm_and_ps(_mm_cmpge_ps(_mm_andnot_ps(LD_PS1(-0.0f), x), LD_PS1(FLT_MIN)), x);
    return VMUL(kept, _mm_load_ps(weight));
}

static void radf4WeighedFirst(int l1, const float* const quarters[4], const float* weights, v4sf* RESTRICT ch) {
    const float *RESTRICT q0 = quarters[0], *RESTRICT q1 = quarters[1], *RESTRICT q2 = quarters[2],
                            *RESTRICT q3 = quarters[3];
    const float *RESTRICT w0 = weights, *RESTRICT w1 = w0 + 4 * l1, *RESTRICT w2 = w1 + 4 * l1,
                            *RESTRICT w3 = w2 + 4 * l1;
    for (int i = 0; i < 4 * l1; i += 4) {
        const v4sf a0 = weigh(q0 + i, w0 + i), a1 = weigh(q1 + i, w1 + i);
        const v4sf a2 = weigh(q2 + i, w2 + i), a3 = weigh(q3 + i, w3 + i);
        const v4sf tr1 = VADD(a1, a3);
        const v4sf tr2 = VADD(a0, a2);
        ch[1] = VSUB(a0, a2);
        ch[2] = VSUB(a3, a1);
        ch[0] = VADD(tr1, tr2);
        ch[3] = VSUB(tr2, tr1);
        ch += 4;
    }
}

/* The passes of rfftf1_ps after its first, which has left its output in `in`. Answers where the last one left its. */
static v4sf* rfftf1AfterFirst(int n, v4sf* in, v4sf* out, const float* wa, const int* ifac) {
    const int nf = ifac[1];
    int l2 = n / 4;
    int iw = n - 1 - 3;
    for (int k1 = 2; k1 <= nf; ++k1) {
        const int ip = ifac[nf - k1 + 2];
        const int l1 = l2 / ip;
        const int ido = n / l2;
        iw -= (ip - 1) * ido;
        if (ip == 4) {
            radf4_ps(ido, l1, in, out, &wa[iw], &wa[iw + ido], &wa[iw + 2 * ido]);
        } else {
            radf2_ps(ido, l1, in, out, &wa[iw]);
        }
        l2 = l1;
        v4sf* done = out;
        out = in;
        in = done;
    }
    return in;
}

int velkPffftCanWeighQuarters(const PFFFT_Setup* setup) {
    return setup->transform == PFFFT_REAL && setup->ifac[setup->ifac[1] + 1] == 4;
}

void velkPffftForwardNativeWeighed(PFFFT_Setup* setup, const float* const quarters[4], const float* weights,
                                   float* spectrum, float* work) {
    /* As pffft_transform_internal() runs a real forward transform in its own order, with the first pass fused. */
    const int Ncvec = setup->Ncvec, n = 2 * Ncvec;
    v4sf* buff[2] = {(v4sf*)spectrum, (v4sf*)work};
    const int ib = (setup->ifac[1] & 1) ? 0 : 1;
    radf4WeighedFirst(n / 4, quarters, weights, buff[!ib]);
    const int last = rfftf1AfterFirst(n, buff[!ib], buff[ib], setup->twiddle, &setup->ifac[0]) == buff[0] ? 0 : 1;
    pffft_real_finalize(Ncvec, buff[last], buff[!last], (v4sf*)setup->e);
}
