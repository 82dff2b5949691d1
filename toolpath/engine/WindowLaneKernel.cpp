#include "toolpath/engine/WindowLaneKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Newton steps a batch's lanes take together; a lane that needs more is
// solved again alone.
constexpr int kVectorIterations = 8;
using LanePair = double __attribute__((vector_size(2 * sizeof(double))));

// The means and moment sums of kFitLanes windows in one pass over their
// points: lane w adds point start + k of its own window at step k, with
// the very products and in the very order hyperMoments and Data::means
// use, so each lane gets the bits of fitting its window alone. The steps
// all windows share go in the vector; a longer window's last points are
// added alone, after them. xs and ys are the run's coordinates apart, so
// that the lanes of consecutive starts load in one go. sumX and sumY are
// the sums of the first `summed` points of the first window.
template <BatchShape shape>
inline __attribute__((always_inline)) void
batchMomentsBody(const double* xs, const double* ys, const LaneWindow* window, int summed,
                 double sumX, double sumY, double* meanX, double* meanY, HyperMoments* sums)
{
    int shared = window[0].count;
    for (int w = 0; w < kFitLanes; ++w)
        shared = std::min(shared, window[w].count);
    const int first = window[0].start;
    auto load = [&](int k, FitLanes& x, FitLanes& y) {
        if constexpr (shape == BatchShape::SameStart) {
            x = FitLanes{} + xs[first + k];
            y = FitLanes{} + ys[first + k];
        } else if constexpr (shape == BatchShape::NextStarts) {
            std::memcpy(&x, xs + first + k, sizeof x);
            std::memcpy(&y, ys + first + k, sizeof y);
        } else if constexpr (shape == BatchShape::Pairs) {
            LanePair px, py;
            std::memcpy(&px, xs + first + k, sizeof px);
            std::memcpy(&py, ys + first + k, sizeof py);
            x = __builtin_shufflevector(px, px, 0, 0, 1, 1);
            y = __builtin_shufflevector(py, py, 0, 0, 1, 1);
        } else {
            for (int w = 0; w < kFitLanes; ++w) {
                x[w] = xs[window[w].start + k];
                y[w] = ys[window[w].start + k];
            }
        }
    };

    FitLanes mx, my;
    if constexpr (shape == BatchShape::SameStart) {
        // One sum for all lanes, carried on from the batch before.
        for (; summed < shared; ++summed) {
            sumX += xs[first + summed];
            sumY += ys[first + summed];
        }
        for (int w = 0; w < kFitLanes; ++w) {
            double tx = sumX, ty = sumY;
            for (int k = shared; k < window[w].count; ++k) {
                tx += xs[first + k];
                ty += ys[first + k];
            }
            meanX[w] = mx[w] = tx / window[w].count;
            meanY[w] = my[w] = ty / window[w].count;
        }
    } else {
        FitLanes sx = {}, sy = {};
        for (int k = 0; k < shared; ++k) {
            FitLanes x, y;
            load(k, x, y);
            sx += x;
            sy += y;
        }
        for (int w = 0; w < kFitLanes; ++w) {
            double tx = sx[w], ty = sy[w];
            const int start = window[w].start;
            for (int k = shared; k < window[w].count; ++k) {
                tx += xs[start + k];
                ty += ys[start + k];
            }
            meanX[w] = mx[w] = tx / window[w].count;
            meanY[w] = my[w] = ty / window[w].count;
        }
    }

    HyperMomentsOf<FitLanes> lanes;
    for (int k = 0; k < shared; ++k) {
        FitLanes x, y;
        load(k, x, y);
        lanes.add(x, y, mx, my);
    }
    for (int w = 0; w < kFitLanes; ++w) {
        HyperMoments& m = sums[w];
        m.Mxx = lanes.Mxx[w];
        m.Myy = lanes.Myy[w];
        m.Mxy = lanes.Mxy[w];
        m.Mxz = lanes.Mxz[w];
        m.Myz = lanes.Myz[w];
        m.Mzz = lanes.Mzz[w];
        const int start = window[w].start;
        for (int k = shared; k < window[w].count; ++k)
            m.add(xs[start + k], ys[start + k], meanX[w], meanY[w]);
    }
}

inline __attribute__((always_inline)) void batchMomentsOf(const WindowBatch& b, double* meanX,
                                                          double* meanY, HyperMoments* sums)
{
    switch (b.shape) {
    case BatchShape::SameStart:
        batchMomentsBody<BatchShape::SameStart>(b.xs, b.ys, b.window, b.summed, b.sumX, b.sumY,
                                                meanX, meanY, sums);
        break;
    case BatchShape::NextStarts:
        batchMomentsBody<BatchShape::NextStarts>(b.xs, b.ys, b.window, 0, 0.0, 0.0, meanX, meanY,
                                                 sums);
        break;
    case BatchShape::Pairs:
        batchMomentsBody<BatchShape::Pairs>(b.xs, b.ys, b.window, 0, 0.0, 0.0, meanX, meanY, sums);
        break;
    case BatchShape::Any:
        batchMomentsBody<BatchShape::Any>(b.xs, b.ys, b.window, 0, 0.0, 0.0, meanX, meanY, sums);
        break;
    }
}
// hyperCentreOfMoments for the kFitLanes windows of a batch at once, a
// lane a window; a lane still iterating after the steps the lanes take
// together is solved again alone. The square root of the radius is taken
// lane by lane.
inline __attribute__((always_inline)) void batchCentresOf(const LaneWindow* window,
                                                          const double* meanX, const double* meanY,
                                                          const HyperMoments* sums,
                                                          HyperCentre* centres)
{
    FitLanes count;
    HyperMomentsOf<FitLanes> averaged;
    for (int w = 0; w < kFitLanes; ++w) {
        count[w] = window[w].count;
        averaged.Mxx[w] = sums[w].Mxx;
        averaged.Myy[w] = sums[w].Myy;
        averaged.Mxy[w] = sums[w].Mxy;
        averaged.Mxz[w] = sums[w].Mxz;
        averaged.Myz[w] = sums[w].Myz;
        averaged.Mzz[w] = sums[w].Mzz;
    }
    averaged.average(count);
    HyperPolynomial<FitLanes> p;
    hyperPolynomial(averaged, p);
    HyperRoot<FitLanes> r;
    hyperRoot(p, kVectorIterations, r);
    FitLanes Xcenter, Ycenter, squared;
    hyperCentreAt(p, r.root, Xcenter, Ycenter, squared);
    for (int w = 0; w < kFitLanes; ++w) {
        if (r.iterations == kVectorIterations && r.going[w]) {
            centres[w] = hyperCentreOfMoments(window[w].count, meanX[w], meanY[w], sums[w]);
            continue;
        }
        centres[w].centerX = Xcenter[w] + meanX[w];
        centres[w].centerY = Ycenter[w] + meanY[w];
        centres[w].radius = std::sqrt(squared[w]);
    }
}

void batchMomentsPlain(const WindowBatch& b, double* meanX, double* meanY, HyperMoments* sums,
                       HyperCentre* centres)
{
    batchMomentsOf(b, meanX, meanY, sums);
    batchCentresOf(b.window, meanX, meanY, sums, centres);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same on AVX's four-wide registers where the processor has them.
// AVX alone, no FMA (nor a target that brings it, as AVX-512 does): a
// fused multiply-add would round differently from the separate product
// and sum.
__attribute__((target("avx"))) void batchMomentsAvx(const WindowBatch& b, double* meanX,
                                                    double* meanY, HyperMoments* sums,
                                                    HyperCentre* centres)
{
    batchMomentsOf(b, meanX, meanY, sums);
    batchCentresOf(b.window, meanX, meanY, sums, centres);
}
#endif

// Newton steps the fast circles of a batch take together; a lane that
// needs more is left to the exact fit.
constexpr int kBoundedIterations = 12;

// The magnitudes of four lanes, written out where they are needed: a
// helper taking the vector by value would make gcc warn of a calling
// convention that differs with AVX.
#define LANES_ABS(x) ((FitLanes)((FitLaneMask)(x)&kFitLaneMagnitude))

// The fast solve of kFitLanes windows at once, in stages: each window's
// Hyper circle from its running sums, with a bound of how far the exact
// path's circle may lie from it.
//
// The sums are re-based on each window's mean into the central moments
// hyperMoments would sum. Each running sum of order k errs by at most a
// rounding of its largest magnitude (most points times the farthest
// reach to the k-th) a step; re-basing on the mean, which lies within the
// reach, multiplies that by at most 2^k and adds as much. Differences of
// coordinates to the origin or to the mean round by their coordinates'
// size, in either path. That gives an absolute error for every moment:
// e times its unit (w for a second moment, w^1.5 for a third, w^2 for the
// fourth, w the spread squared or the root of the fourth moment if
// larger).
//
// The solve takes the steps of hyperCentreOfMoments, and carries beside
// each quantity, to first order, how far it may lie from the exact path's:
// the moments' errors pushed through each product with the size of its
// factors, and both paths' rounding as e times each product's magnitude.
// A lane's bound does not hold (and is left not finite) where Newton's
// method stops away from the root, where a step improves by less than the
// noise (the exact path might stop there), or where a root, determinant
// or squared radius could move through zero within its error.
// A batch's moments about each window's mean and the coefficients of its
// characteristic polynomial, as hyperCentreOfMoments forms them.
struct LaneMoments : HyperPolynomial<FitLanes>
{
    FitLanes ox, oy, n, inv, reach, steps, most, meanX, meanY;
};

// How far each moment and coefficient may lie from the exact path's.
struct LaneErrors
{
    FitLanes e, meanError, d2, d3, dMz, dCov, dA0, dA1, dA2, aA0, aA1, aA2;
    FitLanes aXX, aYY, aXY, aXZ, aYZ, aCov;
};

// Newton's root of each lane's polynomial, and whether its bound holds so far.
struct LaneRoot
{
    FitLanes root, aRoot, dRoot;
    FitLaneMask holds;
};

inline __attribute__((always_inline)) void laneMoments(const LaneSums& lanes, LaneMoments& m)
{
    FitLanes s10, s01, s20, s11, s02, s30, s21, s12, s03, s40, s22, s04;
    std::memcpy(&m.ox, lanes.ox, sizeof m.ox);
    std::memcpy(&m.oy, lanes.oy, sizeof m.oy);
    std::memcpy(&m.n, lanes.count, sizeof m.n);
    std::memcpy(&s10, lanes.s10, sizeof s10);
    std::memcpy(&s01, lanes.s01, sizeof s01);
    std::memcpy(&s20, lanes.s20, sizeof s20);
    std::memcpy(&s11, lanes.s11, sizeof s11);
    std::memcpy(&s02, lanes.s02, sizeof s02);
    std::memcpy(&s30, lanes.s30, sizeof s30);
    std::memcpy(&s21, lanes.s21, sizeof s21);
    std::memcpy(&s12, lanes.s12, sizeof s12);
    std::memcpy(&s03, lanes.s03, sizeof s03);
    std::memcpy(&s40, lanes.s40, sizeof s40);
    std::memcpy(&s22, lanes.s22, sizeof s22);
    std::memcpy(&s04, lanes.s04, sizeof s04);
    std::memcpy(&m.reach, lanes.reach, sizeof m.reach);
    std::memcpy(&m.steps, lanes.steps, sizeof m.steps);
    std::memcpy(&m.most, lanes.most, sizeof m.most);
    const FitLanes n = m.n;
    std::memcpy(&m.inv, lanes.inverse, sizeof m.inv);
    const FitLanes inv = m.inv;
    const FitLanes t = s10 * inv;
    const FitLanes u = s01 * inv;
    const FitLanes tt = t * t, uu = u * u, tu = t * u;
    HyperMomentsOf<FitLanes> averaged;
    averaged.Mxx = (s20 - t * s10) * inv;
    averaged.Myy = (s02 - u * s01) * inv;
    averaged.Mxy = (s11 - t * s01) * inv;
    const FitLanes M30 = s30 - 3.0 * t * s20 + 2.0 * n * tt * t;
    const FitLanes M03 = s03 - 3.0 * u * s02 + 2.0 * n * uu * u;
    const FitLanes M21 = s21 - u * s20 - 2.0 * t * s11 + 2.0 * n * tt * u;
    const FitLanes M12 = s12 - t * s02 - 2.0 * u * s11 + 2.0 * n * t * uu;
    const FitLanes M40 = s40 - 4.0 * t * s30 + 6.0 * tt * s20 - 3.0 * n * tt * tt;
    const FitLanes M04 = s04 - 4.0 * u * s03 + 6.0 * uu * s02 - 3.0 * n * uu * uu;
    const FitLanes M22 = s22 - 2.0 * u * s21 - 2.0 * t * s12 + uu * s20 + tt * s02 +
                         4.0 * tu * s11 - 3.0 * n * tt * uu;
    averaged.Mxz = (M30 + M12) * inv;
    averaged.Myz = (M21 + M03) * inv;
    averaged.Mzz = (M40 + 2.0 * M22 + M04) * inv;
    m.meanX = m.ox + t;
    m.meanY = m.oy + u;
    hyperPolynomial(averaged, m);
}

template <class Sqrt>
inline __attribute__((always_inline)) void laneErrors(const LaneMoments& m, double largest,
                                                      Sqrt sqrtOf, LaneErrors& d)
{
    const FitLanes &ox = m.ox, &oy = m.oy, &n = m.n, &inv = m.inv, &reach = m.reach,
                   &steps = m.steps, &most = m.most;
    const FitLanes &Mxx = m.Mxx, &Myy = m.Myy, &Mxy = m.Mxy, &Mxz = m.Mxz, &Myz = m.Myz,
                   &Mzz = m.Mzz, &Mz = m.Mz, &Cov_xy = m.Cov_xy, &Var_z = m.Var_z;
    const FitLanes &A0 = m.A0, &A1 = m.A1, &A2 = m.A2;
    // The moments' error, relative to their units. Over the spread s the
    // coordinates' size counts once (1/s lies below 1 + 1/s^2), the
    // reach to the fourth.
    const FitLanes invSpread2 = 1.0 / Mz;
    const FitLanes far2 = reach * reach * invSpread2;
    const FitLanes origin = LANES_ABS(ox) + LANES_ABS(oy) + reach;
    const FitLanes e = d.e = 0x1p-52 * (16.0 * (steps + 16.0) * (most * inv) * far2 * far2 +
                                        4.0 * origin * (1.0 + invSpread2)) +
                             0x1p-48;
    // Both paths' means: each a sum of the window's coordinates, rounded
    // at most once a point by the largest of them (the spread lies within
    // twice the reach).
    d.meanError = 0x1p-52 * (n + 8.0) * (largest + 2.0 * reach);

    FitLanes root4;
    sqrtOf(LANES_ABS(Mzz), root4);
    const FitLanes w = Mz > root4 ? Mz : root4;
    const FitLanes d2 = d.d2 = e * w;
    FitLanes rootW;
    sqrtOf(w, rootW);
    const FitLanes d3 = d.d3 = d2 * rootW;
    const FitLanes d4 = d2 * w;
    const FitLanes aXX = d.aXX = LANES_ABS(Mxx), aYY = d.aYY = LANES_ABS(Myy),
                   aXY = d.aXY = LANES_ABS(Mxy);
    const FitLanes aXZ = d.aXZ = LANES_ABS(Mxz), aYZ = d.aYZ = LANES_ABS(Myz), aZZ = LANES_ABS(Mzz);
    const FitLanes aCov = d.aCov = LANES_ABS(Cov_xy), aVar = LANES_ABS(Var_z);
    const FitLanes dMz = d.dMz = 2.0 * d2;
    const FitLanes magCov = aXX * aYY + aXY * aXY;
    const FitLanes dCov = d.dCov = (aXX + aYY + 2.0 * aXY) * d2 + e * magCov;
    const FitLanes dVar = d4 + 2.0 * Mz * dMz + e * (aZZ + Mz * Mz);
    d.dA2 = 4.0 * dCov + 6.0 * Mz * dMz + d4 + e * (4.0 * magCov + 3.0 * Mz * Mz + aZZ);
    d.dA1 = Mz * dVar + aVar * dMz + 4.0 * (Mz * dCov + aCov * dMz) + 2.0 * (aXZ + aYZ) * d3 +
            e * (aVar * Mz + 4.0 * magCov * Mz + Mxz * Mxz + Myz * Myz);
    const FitLanes p1 = Mxz * Myy - Myz * Mxy;
    const FitLanes p2 = Myz * Mxx - Mxz * Mxy;
    const FitLanes mag1 = aXZ * aYY + aYZ * aXY;
    const FitLanes mag2 = aYZ * aXX + aXZ * aXY;
    const FitLanes dP1 = (aYY + aXY) * d3 + (aXZ + aYZ) * d2 + e * mag1;
    const FitLanes dP2 = (aXX + aXY) * d3 + (aXZ + aYZ) * d2 + e * mag2;
    d.dA0 = (LANES_ABS(p1) + LANES_ABS(p2)) * d3 + aXZ * dP1 + aYZ * dP2 + aCov * dVar +
            aVar * dCov + e * (aXZ * mag1 + aYZ * mag2 + aVar * aCov);
    d.aA0 = LANES_ABS(A0);
    d.aA1 = LANES_ABS(A1);
    d.aA2 = LANES_ABS(A2);
}

inline __attribute__((always_inline)) void laneRoot(const LaneMoments& m, const LaneErrors& d,
                                                    LaneRoot& r)
{
    const FitLanes &A0 = m.A0, &A1 = m.A1, &A22 = m.A22;
    const FitLanes &e = d.e, &dA0 = d.dA0, &dA1 = d.dA1, &dA2 = d.dA2, &aA0 = d.aA0, &aA1 = d.aA1,
                   &aA2 = d.aA2;
    const FitLanes& A2 = m.A2;
    // Within three times the polynomial's noise either path may stop at
    // any step; above it a step must improve by more than the noise, or
    // the exact path could stop where this one goes on.
    FitLanes root = {};
    FitLanes value = A0;
    FitLaneMask going = {-1, -1, -1, -1};
    FitLaneMask clear = {-1, -1, -1, -1};
    for (int iter = 0; iter < kBoundedIterations; ++iter) {
        // A root that the check after the loop already takes is as good as
        // any later one for the bound, which allows this path's root
        // anywhere within three times the noise: later steps only cost time.
        {
            const FitLanes aRoot = LANES_ABS(root);
            const FitLanes here = dA0 + aRoot * (dA1 + aRoot * dA2) +
                                  e * (aA0 + aRoot * (aA1 + aRoot * (aA2 + 4.0 * aRoot * aRoot)));
            going &= LANES_ABS(value) > 3.0 * here;
            if (!(going[0] | going[1] | going[2] | going[3]))
                break;
        }
        const FitLanes Dy = A1 + root * (A22 + 16.0 * root * root);
        const FitLanes next = root - value / Dy;
        // next - next is 0 exactly when next is finite.
        going &= (next != root) & ((next - next) == 0.0);
        const FitLanes nextValue = A0 + next * (A1 + next * (A2 + 4.0 * next * next));
        const FitLanes aRoot = LANES_ABS(root), aNext = LANES_ABS(next);
        const FitLanes ax = aRoot > aNext ? aRoot : aNext;
        const FitLanes noise =
            dA0 + ax * (dA1 + ax * dA2) + e * (aA0 + ax * (aA1 + ax * (aA2 + 4.0 * ax * ax)));
        const FitLaneMask settled = LANES_ABS(value) <= 3.0 * noise;
        const FitLanes before = LANES_ABS(value), after = LANES_ABS(nextValue);
        const FitLaneMask worse = after >= before;
        const FitLaneMask better = after + 2.0 * noise < before;
        clear &= ~going | settled | better;
        going &= ~worse & (after == after);
        root = going ? next : root;
        value = going ? nextValue : value;
        if (!(going[0] | going[1] | going[2] | going[3]))
            break;
    }
    const FitLanes aRoot = r.aRoot = LANES_ABS(root);
    const FitLanes noise = dA0 + aRoot * (dA1 + aRoot * dA2) +
                           e * (aA0 + aRoot * (aA1 + aRoot * (aA2 + 4.0 * aRoot * aRoot)));
    const FitLanes slope = A1 + root * (A22 + 16.0 * root * root);
    const FitLanes aSlope = LANES_ABS(slope);
    // Each path stops within three times the noise of its own polynomial,
    // which lies within the noise of this one: the roots lie within eight
    // times the noise over the slope of each other, while the slope holds.
    const FitLanes dRoot = r.dRoot = 8.0 * noise / aSlope;
    const FitLanes reachRoot = aRoot + dRoot;
    const FitLanes curve = LANES_ABS(A22) + 48.0 * reachRoot * reachRoot;
    r.holds = clear & ~going & (LANES_ABS(value) <= 3.0 * noise) & (aSlope > 0.0) &
              (dRoot * curve < 0.125 * aSlope);
    r.root = root;
}

// The Hyper circles of kFitLanes windows from their running sums, each with a
// bound of how far the exact path's circle may lie from it (the reasoning
// above the stages).
template <class Sqrt>
inline __attribute__((always_inline)) void boundedCentresBody(const LaneSums& lanes, double largest,
                                                              BoundedCircle* out, Sqrt sqrtOf)
{
    LaneMoments m;
    laneMoments(lanes, m);
    LaneErrors d;
    laneErrors(m, largest, sqrtOf, d);
    LaneRoot r;
    laneRoot(m, d, r);
    const FitLanes &Mxx = m.Mxx, &Myy = m.Myy, &Mxy = m.Mxy, &Mxz = m.Mxz, &Myz = m.Myz, &Mz = m.Mz,
                   &Cov_xy = m.Cov_xy, &meanX = m.meanX, &meanY = m.meanY;
    const FitLanes &e = d.e, &meanError = d.meanError, &d2 = d.d2, &d3 = d.d3, &dMz = d.dMz,
                   &dCov = d.dCov, &aXX = d.aXX, &aYY = d.aYY, &aXY = d.aXY, &aXZ = d.aXZ,
                   &aYZ = d.aYZ, &aCov = d.aCov;
    const FitLanes &root = r.root, &aRoot = r.aRoot, &dRoot = r.dRoot;
    FitLaneMask holds = r.holds;
    const FitLanes DET = root * root - root * Mz + Cov_xy;
    const FitLanes dDET =
        dRoot * (2.0 * aRoot + Mz) + aRoot * dMz + dCov + e * (root * root + aRoot * Mz + aCov);
    const FitLanes aDET = LANES_ABS(DET);
    holds &= 4.0 * dDET < aDET;
    const FitLanes invDET = 1.0 / DET;
    const FitLanes Xcenter = (Mxz * (Myy - root) - Myz * Mxy) * invDET * 0.5;
    const FitLanes Ycenter = (Myz * (Mxx - root) - Mxz * Mxy) * invDET * 0.5;
    const FitLanes dXnum = (aYY + aRoot + aXY) * d3 + aXZ * (d2 + dRoot) + aYZ * d2 +
                           e * (aXZ * (aYY + aRoot) + aYZ * aXY);
    const FitLanes dYnum = (aXX + aRoot + aXY) * d3 + aYZ * (d2 + dRoot) + aXZ * d2 +
                           e * (aYZ * (aXX + aRoot) + aXZ * aXY);
    const FitLanes aX = LANES_ABS(Xcenter), aY = LANES_ABS(Ycenter);
    const FitLanes invADET = LANES_ABS(invDET);
    // The reciprocal and the products round too: e covers them.
    const FitLanes dX = (0.5 * dXnum + aX * dDET) * invADET + 4.0 * e * aX;
    const FitLanes dY = (0.5 * dYnum + aY * dDET) * invADET + 4.0 * e * aY;
    const FitLanes squared = Xcenter * Xcenter + Ycenter * Ycenter + Mz - root - root;
    const FitLanes dSquared = 2.0 * (aX * dX + aY * dY + dRoot) + dMz +
                              e * (Xcenter * Xcenter + Ycenter * Ycenter + Mz + 2.0 * aRoot);
    holds &= 4.0 * dSquared < squared;
    FitLanes radius;
    sqrtOf(squared, radius);
    const FitLanes centerX = Xcenter + meanX;
    const FitLanes centerY = Ycenter + meanY;
    const FitLanes magnitude = LANES_ABS(centerX) + LANES_ABS(centerY) + radius;
    // The root of the squared radius moves by its error over twice the
    // radius, while the error stays below a quarter of the square.
    const FitLanes moved = dX + dY + dSquared / radius + 8.0 * (e * magnitude + meanError);
    for (int w = 0; w < kFitLanes; ++w) {
        out[w].centre.centerX = centerX[w];
        out[w].centre.centerY = centerY[w];
        out[w].centre.radius = radius[w];
        out[w].moved = holds[w] ? moved[w] : std::numeric_limits<double>::infinity();
    }
}

// Square roots lane by lane.
struct PlainRoots
{
    inline __attribute__((always_inline)) void operator()(const FitLanes& x, FitLanes& root) const
    {
        for (int w = 0; w < kFitLanes; ++w)
            root[w] = std::sqrt(x[w]);
    }
};

void boundedCentresPlain(const LaneSums& lanes, double largest, BoundedCircle* out)
{
    boundedCentresBody(lanes, largest, out, PlainRoots());
}

#if defined(__x86_64__) && defined(__GNUC__)
// Square roots four at a time, and in a register: the lanes written one by
// one and read back whole stall on the store. IEEE square roots are
// correctly rounded, so each lane gets std::sqrt's bits. Only ever inlined
// into boundedCentresAvx, so the vector never crosses a call whose
// convention AVX would change.
#if defined(__clang__)
// clang takes the builtin only inside a function built for AVX, and the
// templates it is inlined through are not; the plain roots give the same
// bits (the sanitizer builds are clang's).
using AvxRoots = PlainRoots;
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
struct AvxRoots
{
    inline __attribute__((always_inline)) void operator()(const FitLanes& x, FitLanes& root) const
    {
        root = __builtin_ia32_sqrtpd256(x);
    }
};
#pragma GCC diagnostic pop
#endif

// AVX alone, as batchMomentsAvx, though these circles need not match the
// exact path's bits: the bound above counts on separate products and sums.
__attribute__((target("avx"))) void boundedCentresAvx(const LaneSums& lanes, double largest,
                                                      BoundedCircle* out)
{
    boundedCentresBody(lanes, largest, out, AvxRoots());
}
#endif

#undef LANES_ABS

} // namespace

void windowCircles(const WindowBatch& batch, double* meanX, double* meanY, HyperMoments* sums,
                   HyperCentre* centres)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) {
        batchMomentsAvx(batch, meanX, meanY, sums, centres);
        return;
    }
#endif
    batchMomentsPlain(batch, meanX, meanY, sums, centres);
}

void boundedCircles(const LaneSums& lanes, double largest, BoundedCircle* out)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) {
        boundedCentresAvx(lanes, largest, out);
        return;
    }
#endif
    boundedCentresPlain(lanes, largest, out);
}
