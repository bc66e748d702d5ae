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
    const float* RESTRICT q0 = quarters[0];
    const float* RESTRICT q1 = quarters[1];
    const float* RESTRICT q2 = quarters[2];
    const float* RESTRICT q3 = quarters[3];
    const float* RESTRICT w0 = weights;
    const float* RESTRICT w1 = w0 + 4 * l1;
    const float* RESTRICT w2 = w1 + 4 * l1;
    const float* RESTRICT w3 = w2 + 4 * l1;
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

static ALWAYS_INLINE(void) lay(float* place, v4sf samples, const float* weights, int isAdded) {
    const v4sf weighed = VMUL(samples, _mm_load_ps(weights));
    _mm_store_ps(place, isAdded ? VADD(_mm_load_ps(place), weighed) : weighed);
}

/* The last pass of rfftb1_ps, radb4_ps with ido = 1, weighing the samples of each quarter of the frame and adding them
   to the samples already where it goes, or storing them there. It is inlined for each count of added quarters. */
static ALWAYS_INLINE(void) radb4WeighedLast(int l1, const v4sf* RESTRICT cc, float* const quarters[4],
                                            const int addedQuarters, const float* weights) {
    const v4sf two = LD_PS1(2.f);
    float* RESTRICT q0 = quarters[0];
    float* RESTRICT q1 = quarters[1];
    float* RESTRICT q2 = quarters[2];
    float* RESTRICT q3 = quarters[3];
    const float* RESTRICT w0 = weights;
    const float* RESTRICT w1 = w0 + 4 * l1;
    const float* RESTRICT w2 = w1 + 4 * l1;
    const float* RESTRICT w3 = w2 + 4 * l1;
    for (int i = 0; i < 4 * l1; i += 4) {
        const v4sf a = cc[0], b = cc[3], c = cc[2], d = cc[1];
        const v4sf tr3 = VMUL(two, d);
        const v4sf tr2 = VADD(a, b);
        const v4sf tr1 = VSUB(a, b);
        const v4sf tr4 = VMUL(two, c);
        lay(q0 + i, VADD(tr2, tr3), w0 + i, addedQuarters > 0);
        lay(q1 + i, VSUB(tr1, tr4), w1 + i, addedQuarters > 1);
        lay(q2 + i, VSUB(tr2, tr3), w2 + i, addedQuarters > 2);
        lay(q3 + i, VADD(tr1, tr4), w3 + i, addedQuarters > 3);
        cc += 4;
    }
}

void velkPffftInverseNativeAdded(PFFFT_Setup* setup, const float* spectrum, float* const quarters[4], int addedQuarters,
                                 const float* weights, float* work1, float* work2) {
    /* As pffft_transform_internal() runs a real backward transform in its own order, with the last pass fused. */
    const int Ncvec = setup->Ncvec, n = 2 * Ncvec, nf = setup->ifac[1];
    const int* ifac = &setup->ifac[0];
    v4sf* buff[2] = {(v4sf*)work1, (v4sf*)work2};
    const int ib = (nf & 1) ? 1 : 0;
    pffft_real_preprocess(Ncvec, (const v4sf*)spectrum, buff[ib], (v4sf*)setup->e);
    v4sf* in = buff[ib];
    v4sf* out = buff[!ib];
    int l1 = 1, iw = 0;
    for (int k1 = 1; k1 < nf; ++k1) {
        const int ip = ifac[k1 + 1];
        const int l2 = ip * l1;
        const int ido = n / l2;
        if (ip == 4) {
            radb4_ps(ido, l1, in, out, &setup->twiddle[iw], &setup->twiddle[iw + ido], &setup->twiddle[iw + 2 * ido]);
        } else {
            radb2_ps(ido, l1, in, out, &setup->twiddle[iw]);
        }
        l1 = l2;
        iw += (ip - 1) * ido;
        v4sf* done = out;
        out = in;
        in = done;
    }
    switch (addedQuarters) {
    case 0: radb4WeighedLast(l1, in, quarters, 0, weights); break;
    case 1: radb4WeighedLast(l1, in, quarters, 1, weights); break;
    case 2: radb4WeighedLast(l1, in, quarters, 2, weights); break;
    case 3: radb4WeighedLast(l1, in, quarters, 3, weights); break;
    default: radb4WeighedLast(l1, in, quarters, 4, weights); break;
    }
}
