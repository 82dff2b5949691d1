#include "toolpath/engine/OnCircleWindows.h"

#include "toolpath/engine/HyperFit.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

glm::dvec2 wrapped(const std::vector<glm::dvec2>& run, int i)
{
    const int n = static_cast<int>(run.size());
    return run[static_cast<size_t>(((i % n) + n) % n)];
}

glm::dvec2 chordMiddle(const std::vector<glm::dvec2>& run, int k)
{
    const glm::dvec2& a = run[static_cast<size_t>(k)];
    const glm::dvec2& b = run[static_cast<size_t>(k + 1)];
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

// A window's circle and how far, at most, the single-precision deviation
// of a point about it can lie from the exact one.
struct WindowCircle
{
    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
    float fx = 0.0f;
    float fy = 0.0f;
    float fr = 0.0f;
    double rounding = 0.0;

    float deviation(const glm::dvec2& p) const { return radialDeviation(p.x, p.y, fx, fy, fr); }
};

// One window of a batch: its first point and its number of points.
struct LaneWindow
{
    int start = 0;
    int count = 0;
};

constexpr int kLanes = 4;
// Newton steps a batch's lanes take together; a lane that needs more is
// solved again alone.
constexpr int kVectorIterations = 8;
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

// How the windows of a batch lie: all from one start (the window growing),
// from consecutive starts (the windows reaching the run's end or a long
// step), two from one start and two from the next (windows stopping at
// one point), or else.
enum class BatchShape { SameStart, NextStarts, Pairs, Any };

// The means and moment sums of kLanes windows in one pass over their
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
    for (int w = 0; w < kLanes; ++w)
        shared = std::min(shared, window[w].count);
    const int first = window[0].start;
    auto load = [&](int k, Lanes& x, Lanes& y) {
        if constexpr (shape == BatchShape::SameStart) {
            x = Lanes{} + xs[first + k];
            y = Lanes{} + ys[first + k];
        } else if constexpr (shape == BatchShape::NextStarts) {
            std::memcpy(&x, xs + first + k, sizeof x);
            std::memcpy(&y, ys + first + k, sizeof y);
        } else if constexpr (shape == BatchShape::Pairs) {
            Pair px, py;
            std::memcpy(&px, xs + first + k, sizeof px);
            std::memcpy(&py, ys + first + k, sizeof py);
            x = __builtin_shufflevector(px, px, 0, 0, 1, 1);
            y = __builtin_shufflevector(py, py, 0, 0, 1, 1);
        } else {
            for (int w = 0; w < kLanes; ++w) {
                x[w] = xs[window[w].start + k];
                y[w] = ys[window[w].start + k];
            }
        }
    };

    Lanes mx, my;
    if constexpr (shape == BatchShape::SameStart) {
        // One sum for all lanes, carried on from the batch before.
        for (; summed < shared; ++summed) {
            sumX += xs[first + summed];
            sumY += ys[first + summed];
        }
        for (int w = 0; w < kLanes; ++w) {
            double tx = sumX, ty = sumY;
            for (int k = shared; k < window[w].count; ++k) {
                tx += xs[first + k];
                ty += ys[first + k];
            }
            meanX[w] = mx[w] = tx / window[w].count;
            meanY[w] = my[w] = ty / window[w].count;
        }
    } else {
        Lanes sx = {}, sy = {};
        for (int k = 0; k < shared; ++k) {
            Lanes x, y;
            load(k, x, y);
            sx += x;
            sy += y;
        }
        for (int w = 0; w < kLanes; ++w) {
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

    Lanes Mxx = {}, Myy = {}, Mxy = {}, Mxz = {}, Myz = {}, Mzz = {};
    for (int k = 0; k < shared; ++k) {
        Lanes x, y;
        load(k, x, y);
        const Lanes Xi = x - mx;
        const Lanes Yi = y - my;
        const Lanes Zi = Xi * Xi + Yi * Yi;
        Mxy += Xi * Yi;
        Mxx += Xi * Xi;
        Myy += Yi * Yi;
        Mxz += Xi * Zi;
        Myz += Yi * Zi;
        Mzz += Zi * Zi;
    }
    for (int w = 0; w < kLanes; ++w) {
        HyperMoments& m = sums[w];
        m.Mxx = Mxx[w];
        m.Myy = Myy[w];
        m.Mxy = Mxy[w];
        m.Mxz = Mxz[w];
        m.Myz = Myz[w];
        m.Mzz = Mzz[w];
        const int start = window[w].start;
        for (int k = shared; k < window[w].count; ++k) {
            const double Xi = xs[start + k] - meanX[w];
            const double Yi = ys[start + k] - meanY[w];
            const double Zi = Xi * Xi + Yi * Yi;
            m.Mxy += Xi * Yi;
            m.Mxx += Xi * Xi;
            m.Myy += Yi * Yi;
            m.Mxz += Xi * Zi;
            m.Myz += Yi * Zi;
            m.Mzz += Zi * Zi;
        }
    }
}

// The batch's arguments, and the sums of the first window's first points
// where all windows share their start.
struct Batch
{
    const double* xs = nullptr;
    const double* ys = nullptr;
    const LaneWindow* window = nullptr;
    BatchShape shape = BatchShape::Any;
    int summed = 0;
    double sumX = 0.0;
    double sumY = 0.0;
};

inline __attribute__((always_inline)) void batchMomentsOf(const Batch& b, double* meanX,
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

using LaneBits = long long __attribute__((vector_size(kLanes * sizeof(long long))));

// hyperCentreOfMoments for the kLanes windows of a batch at once: each lane
// takes the very operations, in the very order, of solving its window
// alone, and a lane whose Newton iteration has stopped keeps its root
// while the others go on, so every lane ends with the bits of its own
// solve. The square root of the radius is taken lane by lane.
inline __attribute__((always_inline)) void batchCentresOf(const LaneWindow* window,
                                                          const double* meanX, const double* meanY,
                                                          const HyperMoments* sums,
                                                          HyperCentre* centres)
{
    Lanes count, Mxx, Myy, Mxy, Mxz, Myz, Mzz;
    for (int w = 0; w < kLanes; ++w) {
        count[w] = window[w].count;
        Mxx[w] = sums[w].Mxx;
        Myy[w] = sums[w].Myy;
        Mxy[w] = sums[w].Mxy;
        Mxz[w] = sums[w].Mxz;
        Myz[w] = sums[w].Myz;
        Mzz[w] = sums[w].Mzz;
    }
    Mxx /= count;
    Myy /= count;
    Mxy /= count;
    Mxz /= count;
    Myz /= count;
    Mzz /= count;

    const Lanes Mz = Mxx + Myy;
    const Lanes Cov_xy = Mxx * Myy - Mxy * Mxy;
    const Lanes Var_z = Mzz - Mz * Mz;
    const Lanes A2 = 4.0 * Cov_xy - 3.0 * Mz * Mz - Mzz;
    const Lanes A1 = Var_z * Mz + 4.0 * Cov_xy * Mz - Mxz * Mxz - Myz * Myz;
    const Lanes A0 = Mxz * (Mxz * Myy - Myz * Mxy) + Myz * (Myz * Mxx - Mxz * Mxy) - Var_z * Cov_xy;
    const Lanes A22 = A2 + A2;

    const LaneBits magnitude = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL, 0x7fffffffffffffffLL,
                                0x7fffffffffffffffLL};
    Lanes root = {};
    Lanes value = A0;
    LaneBits going = {-1, -1, -1, -1};
    int iterations = 0;
    for (; iterations < kVectorIterations; ++iterations) {
        const Lanes Dy = A1 + root * (A22 + 16.0 * root * root);
        const Lanes next = root - value / Dy;
        // next - next is 0 exactly when next is finite.
        going &= (next != root) & ((next - next) == 0.0);
        const Lanes nextValue = A0 + next * (A1 + next * (A2 + 4.0 * next * next));
        // Not "smaller": a value that is not a number goes on, as alone.
        going &=
            ~((Lanes)((LaneBits)nextValue & magnitude) >= (Lanes)((LaneBits)value & magnitude));
        if (!(going[0] | going[1] | going[2] | going[3]))
            break;
        root = going ? next : root;
        value = going ? nextValue : value;
    }

    const Lanes DET = root * root - root * Mz + Cov_xy;
    const Lanes Xcenter = (Mxz * (Myy - root) - Myz * Mxy) / DET / 2.0;
    const Lanes Ycenter = (Myz * (Mxx - root) - Mxz * Mxy) / DET / 2.0;
    const Lanes squared = Xcenter * Xcenter + Ycenter * Ycenter + Mz - root - root;
    for (int w = 0; w < kLanes; ++w) {
        if (iterations == kVectorIterations && going[w]) {
            // Still iterating: solved alone from the start.
            centres[w] = hyperCentreOfMoments(window[w].count, meanX[w], meanY[w], sums[w]);
            continue;
        }
        centres[w].centerX = Xcenter[w] + meanX[w];
        centres[w].centerY = Ycenter[w] + meanY[w];
        centres[w].radius = std::sqrt(squared[w]);
    }
}

void batchMomentsPlain(const Batch& b, double* meanX, double* meanY, HyperMoments* sums,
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
__attribute__((target("avx"))) void batchMomentsAvx(const Batch& b, double* meanX, double* meanY,
                                                    HyperMoments* sums, HyperCentre* centres)
{
    batchMomentsOf(b, meanX, meanY, sums);
    batchCentresOf(b.window, meanX, meanY, sums, centres);
}
#endif

// The means, moment sums and circles of a batch's windows.
void batchMoments(const Batch& b, double* meanX, double* meanY, HyperMoments* sums,
                  HyperCentre* centres)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) {
        batchMomentsAvx(b, meanX, meanY, sums, centres);
        return;
    }
#endif
    batchMomentsPlain(b, meanX, meanY, sums, centres);
}

// Whether the step from each point of the run to the next (the last to
// the first) is a long one, measured once a point rather than once a
// window.
class LongSteps
{
public:
    explicit LongSteps(const std::vector<glm::dvec2>& run) : n_(static_cast<int>(run.size()))
    {
        long_.reserve(run.size());
        for (int i = 0; i < n_; ++i)
            long_.push_back(glm::distance(run[static_cast<size_t>(i)], wrapped(run, i + 1)) >
                            kFitLongStep);
    }

    // The step from point i to point i + 1, both taken round the run.
    bool after(int i) const
    {
        if (i < 0 && i >= -n_)
            i += n_;
        else if (i >= n_ && i < 2 * n_)
            i -= n_;
        else if (i < 0 || i >= n_)
            i = ((i % n_) + n_) % n_;
        return long_[static_cast<size_t>(i)] != 0;
    }

private:
    int n_;
    std::vector<char> long_;
};

// A window's answer: on its circle, off it, or left open by a circle that
// is not the window's own.
enum class Verdict { On, Off, Open };

// The power sums, up to the fourth, of a window's points about an origin
// near it, with what bounds their rounding.
struct RawSums
{
    double ox = 0.0, oy = 0.0;
    double s10 = 0, s01 = 0, s20 = 0, s11 = 0, s02 = 0, s30 = 0, s21 = 0, s12 = 0, s03 = 0, s40 = 0,
           s22 = 0, s04 = 0;
    // The farthest any point summed lay from the origin (|dx| + |dy|), the
    // additions and removals since the sums were built, and the most
    // points they held.
    double reach = 0.0;
    double steps = 0.0;
    double most = 0.0;
};

// The power sums of a window kept as the window moves along the run a
// point at a time: a window's sums in a few operations instead of a pass
// over its points. They are built again, about a point in the window's
// middle, once the window has left the points they were built on or they
// have taken more steps than twice the window's points, so that their
// rounding stays a small multiple of a fresh pass's.
class WindowSums
{
public:
    WindowSums() = default;
    WindowSums(const double* xs, const double* ys) : xs_(xs), ys_(ys) {}

    // The sums of the window's points; their count is the caller's.
    const RawSums& of(int first, int end)
    {
        const int count = end - first;
        if (end <= first_ || first >= end_ || first < first_ - 1 || sums_.steps > 2 * count + 16)
            rebuild(first, end);
        // The most points the sums hold on the way.
        sums_.most = std::max(sums_.most,
                              static_cast<double>(std::max(end_, end) - std::min(first_, first)));
        for (; first_ > first; --first_)
            add(first_ - 1, 1.0);
        for (; end_ < end; ++end_)
            add(end_, 1.0);
        for (; first_ < first; ++first_)
            add(first_, -1.0);
        for (; end_ > end; --end_)
            add(end_ - 1, -1.0);
        return sums_;
    }

private:
    void rebuild(int first, int end)
    {
        const int middle = first + (end - first) / 2;
        sums_ = RawSums();
        sums_.ox = xs_[middle];
        sums_.oy = ys_[middle];
        first_ = end_ = middle;
    }

    void add(int i, double sign)
    {
        RawSums& s = sums_;
        const double dx = xs_[i] - s.ox;
        const double dy = ys_[i] - s.oy;
        const double x2 = dx * dx;
        const double y2 = dy * dy;
        const double xy = dx * dy;
        s.s10 += sign * dx;
        s.s01 += sign * dy;
        s.s20 += sign * x2;
        s.s11 += sign * xy;
        s.s02 += sign * y2;
        s.s30 += sign * x2 * dx;
        s.s21 += sign * x2 * dy;
        s.s12 += sign * dx * y2;
        s.s03 += sign * y2 * dy;
        s.s40 += sign * x2 * x2;
        s.s22 += sign * x2 * y2;
        s.s04 += sign * y2 * y2;
        s.reach = std::max(s.reach, std::abs(dx) + std::abs(dy));
        s.steps += 1.0;
    }

    const double* xs_ = nullptr;
    const double* ys_ = nullptr;
    int first_ = 0;
    int end_ = 0;
    RawSums sums_;
};

// The running sums of kLanes windows, a field's lanes side by side, as the
// solve below loads them.
struct alignas(kLanes * sizeof(double)) LaneSums
{
    double ox[kLanes];
    double oy[kLanes];
    double count[kLanes];
    double s10[kLanes];
    double s01[kLanes];
    double s20[kLanes];
    double s11[kLanes];
    double s02[kLanes];
    double s30[kLanes];
    double s21[kLanes];
    double s12[kLanes];
    double s03[kLanes];
    double s40[kLanes];
    double s22[kLanes];
    double s04[kLanes];
    double reach[kLanes];
    double steps[kLanes];
    double most[kLanes];

    void set(int w, const RawSums& r, int points)
    {
        ox[w] = r.ox;
        oy[w] = r.oy;
        count[w] = points;
        s10[w] = r.s10;
        s01[w] = r.s01;
        s20[w] = r.s20;
        s11[w] = r.s11;
        s02[w] = r.s02;
        s30[w] = r.s30;
        s21[w] = r.s21;
        s12[w] = r.s12;
        s03[w] = r.s03;
        s40[w] = r.s40;
        s22[w] = r.s22;
        s04[w] = r.s04;
        reach[w] = r.reach;
        steps[w] = r.steps;
        most[w] = r.most;
    }
};

// A circle solved from a window's running sums, and how far the exact
// solve of the window's own moments may lie from it: the distance between
// the centres plus the difference of the radii. `moved` is not finite
// where no such bound holds.
struct BoundedCircle
{
    HyperCentre centre;
    double moved = 0.0;
};

// Newton steps the fast circles of a batch take together; a lane that
// needs more is left to the exact fit.
constexpr int kBoundedIterations = 12;

// The magnitudes of four lanes, written out where they are needed: a
// helper taking the vector by value would make gcc warn of a calling
// convention that differs with AVX.
#define LANES_ABS(x) ((Lanes)((LaneBits)(x)&kLaneMagnitude))
constexpr LaneBits kLaneMagnitude = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL,
                                     0x7fffffffffffffffLL, 0x7fffffffffffffffLL};

// The fast solve of kLanes windows at once, in stages: each window's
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
struct LaneMoments
{
    Lanes ox, oy, n, inv, reach, steps, most, meanX, meanY;
    Lanes Mxx, Myy, Mxy, Mxz, Myz, Mzz, Mz, Cov_xy, Var_z, A0, A1, A2, A22;
};

// How far each moment and coefficient may lie from the exact path's.
struct LaneErrors
{
    Lanes e, meanError, d2, d3, dMz, dCov, dA0, dA1, dA2, aA0, aA1, aA2;
    Lanes aXX, aYY, aXY, aXZ, aYZ, aCov;
};

// Newton's root of each lane's polynomial, and whether its bound holds so far.
struct LaneRoot
{
    Lanes root, aRoot, dRoot;
    LaneBits holds;
};

inline __attribute__((always_inline)) void laneMoments(const LaneSums& lanes, LaneMoments& m)
{
    Lanes s10, s01, s20, s11, s02, s30, s21, s12, s03, s40, s22, s04;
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
    const Lanes n = m.n;
    const Lanes inv = m.inv = 1.0 / n;
    const Lanes t = s10 * inv;
    const Lanes u = s01 * inv;
    const Lanes tt = t * t, uu = u * u, tu = t * u;
    const Lanes Mxx = m.Mxx = (s20 - t * s10) * inv;
    const Lanes Myy = m.Myy = (s02 - u * s01) * inv;
    const Lanes Mxy = m.Mxy = (s11 - t * s01) * inv;
    const Lanes M30 = s30 - 3.0 * t * s20 + 2.0 * n * tt * t;
    const Lanes M03 = s03 - 3.0 * u * s02 + 2.0 * n * uu * u;
    const Lanes M21 = s21 - u * s20 - 2.0 * t * s11 + 2.0 * n * tt * u;
    const Lanes M12 = s12 - t * s02 - 2.0 * u * s11 + 2.0 * n * t * uu;
    const Lanes M40 = s40 - 4.0 * t * s30 + 6.0 * tt * s20 - 3.0 * n * tt * tt;
    const Lanes M04 = s04 - 4.0 * u * s03 + 6.0 * uu * s02 - 3.0 * n * uu * uu;
    const Lanes M22 = s22 - 2.0 * u * s21 - 2.0 * t * s12 + uu * s20 + tt * s02 + 4.0 * tu * s11 -
                      3.0 * n * tt * uu;
    const Lanes Mxz = m.Mxz = (M30 + M12) * inv;
    const Lanes Myz = m.Myz = (M21 + M03) * inv;
    const Lanes Mzz = m.Mzz = (M40 + 2.0 * M22 + M04) * inv;
    m.meanX = m.ox + t;
    m.meanY = m.oy + u;

    const Lanes Mz = m.Mz = Mxx + Myy;
    const Lanes Cov_xy = m.Cov_xy = Mxx * Myy - Mxy * Mxy;
    const Lanes Var_z = m.Var_z = Mzz - Mz * Mz;
    const Lanes A2 = m.A2 = 4.0 * Cov_xy - 3.0 * Mz * Mz - Mzz;
    m.A1 = Var_z * Mz + 4.0 * Cov_xy * Mz - Mxz * Mxz - Myz * Myz;
    m.A0 = Mxz * (Mxz * Myy - Myz * Mxy) + Myz * (Myz * Mxx - Mxz * Mxy) - Var_z * Cov_xy;
    m.A22 = A2 + A2;
}

template <class Sqrt>
inline __attribute__((always_inline)) void laneErrors(const LaneMoments& m, double largest,
                                                      Sqrt sqrtOf, LaneErrors& d)
{
    const Lanes &ox = m.ox, &oy = m.oy, &n = m.n, &inv = m.inv, &reach = m.reach, &steps = m.steps,
                &most = m.most;
    const Lanes &Mxx = m.Mxx, &Myy = m.Myy, &Mxy = m.Mxy, &Mxz = m.Mxz, &Myz = m.Myz, &Mzz = m.Mzz,
                &Mz = m.Mz, &Cov_xy = m.Cov_xy, &Var_z = m.Var_z;
    const Lanes &A0 = m.A0, &A1 = m.A1, &A2 = m.A2;
    // The moments' error, relative to their units. Over the spread s the
    // coordinates' size counts once (1/s lies below 1 + 1/s^2), the
    // reach to the fourth.
    const Lanes invSpread2 = 1.0 / Mz;
    const Lanes far2 = reach * reach * invSpread2;
    const Lanes origin = LANES_ABS(ox) + LANES_ABS(oy) + reach;
    const Lanes e = d.e = 0x1p-52 * (16.0 * (steps + 16.0) * (most * inv) * far2 * far2 +
                                     4.0 * origin * (1.0 + invSpread2)) +
                          0x1p-48;
    // Both paths' means: each a sum of the window's coordinates, rounded
    // at most once a point by the largest of them (the spread lies within
    // twice the reach).
    d.meanError = 0x1p-52 * (n + 8.0) * (largest + 2.0 * reach);

    Lanes root4;
    sqrtOf(LANES_ABS(Mzz), root4);
    const Lanes w = Mz > root4 ? Mz : root4;
    const Lanes d2 = d.d2 = e * w;
    Lanes rootW;
    sqrtOf(w, rootW);
    const Lanes d3 = d.d3 = d2 * rootW;
    const Lanes d4 = d2 * w;
    const Lanes aXX = d.aXX = LANES_ABS(Mxx), aYY = d.aYY = LANES_ABS(Myy),
                aXY = d.aXY = LANES_ABS(Mxy);
    const Lanes aXZ = d.aXZ = LANES_ABS(Mxz), aYZ = d.aYZ = LANES_ABS(Myz), aZZ = LANES_ABS(Mzz);
    const Lanes aCov = d.aCov = LANES_ABS(Cov_xy), aVar = LANES_ABS(Var_z);
    const Lanes dMz = d.dMz = 2.0 * d2;
    const Lanes magCov = aXX * aYY + aXY * aXY;
    const Lanes dCov = d.dCov = (aXX + aYY + 2.0 * aXY) * d2 + e * magCov;
    const Lanes dVar = d4 + 2.0 * Mz * dMz + e * (aZZ + Mz * Mz);
    d.dA2 = 4.0 * dCov + 6.0 * Mz * dMz + d4 + e * (4.0 * magCov + 3.0 * Mz * Mz + aZZ);
    d.dA1 = Mz * dVar + aVar * dMz + 4.0 * (Mz * dCov + aCov * dMz) + 2.0 * (aXZ + aYZ) * d3 +
            e * (aVar * Mz + 4.0 * magCov * Mz + Mxz * Mxz + Myz * Myz);
    const Lanes p1 = Mxz * Myy - Myz * Mxy;
    const Lanes p2 = Myz * Mxx - Mxz * Mxy;
    const Lanes mag1 = aXZ * aYY + aYZ * aXY;
    const Lanes mag2 = aYZ * aXX + aXZ * aXY;
    const Lanes dP1 = (aYY + aXY) * d3 + (aXZ + aYZ) * d2 + e * mag1;
    const Lanes dP2 = (aXX + aXY) * d3 + (aXZ + aYZ) * d2 + e * mag2;
    d.dA0 = (LANES_ABS(p1) + LANES_ABS(p2)) * d3 + aXZ * dP1 + aYZ * dP2 + aCov * dVar +
            aVar * dCov + e * (aXZ * mag1 + aYZ * mag2 + aVar * aCov);
    d.aA0 = LANES_ABS(A0);
    d.aA1 = LANES_ABS(A1);
    d.aA2 = LANES_ABS(A2);
}

inline __attribute__((always_inline)) void laneRoot(const LaneMoments& m, const LaneErrors& d,
                                                    LaneRoot& r)
{
    const Lanes &A0 = m.A0, &A1 = m.A1, &A22 = m.A22;
    const Lanes &e = d.e, &dA0 = d.dA0, &dA1 = d.dA1, &dA2 = d.dA2, &aA0 = d.aA0, &aA1 = d.aA1,
                &aA2 = d.aA2;
    const Lanes& A2 = m.A2;
    // Within three times the polynomial's noise either path may stop at
    // any step; above it a step must improve by more than the noise, or
    // the exact path could stop where this one goes on.
    Lanes root = {};
    Lanes value = A0;
    LaneBits going = {-1, -1, -1, -1};
    LaneBits clear = {-1, -1, -1, -1};
    for (int iter = 0; iter < kBoundedIterations; ++iter) {
        // A root that the check after the loop already takes is as good as
        // any later one for the bound, which allows this path's root
        // anywhere within three times the noise: later steps only cost time.
        {
            const Lanes aRoot = LANES_ABS(root);
            const Lanes here = dA0 + aRoot * (dA1 + aRoot * dA2) +
                               e * (aA0 + aRoot * (aA1 + aRoot * (aA2 + 4.0 * aRoot * aRoot)));
            going &= LANES_ABS(value) > 3.0 * here;
            if (!(going[0] | going[1] | going[2] | going[3]))
                break;
        }
        const Lanes Dy = A1 + root * (A22 + 16.0 * root * root);
        const Lanes next = root - value / Dy;
        // next - next is 0 exactly when next is finite.
        going &= (next != root) & ((next - next) == 0.0);
        const Lanes nextValue = A0 + next * (A1 + next * (A2 + 4.0 * next * next));
        const Lanes aRoot = LANES_ABS(root), aNext = LANES_ABS(next);
        const Lanes ax = aRoot > aNext ? aRoot : aNext;
        const Lanes noise =
            dA0 + ax * (dA1 + ax * dA2) + e * (aA0 + ax * (aA1 + ax * (aA2 + 4.0 * ax * ax)));
        const LaneBits settled = LANES_ABS(value) <= 3.0 * noise;
        const Lanes before = LANES_ABS(value), after = LANES_ABS(nextValue);
        const LaneBits worse = after >= before;
        const LaneBits better = after + 2.0 * noise < before;
        clear &= ~going | settled | better;
        going &= ~worse & (after == after);
        root = going ? next : root;
        value = going ? nextValue : value;
        if (!(going[0] | going[1] | going[2] | going[3]))
            break;
    }
    const Lanes aRoot = r.aRoot = LANES_ABS(root);
    const Lanes noise = dA0 + aRoot * (dA1 + aRoot * dA2) +
                        e * (aA0 + aRoot * (aA1 + aRoot * (aA2 + 4.0 * aRoot * aRoot)));
    const Lanes slope = A1 + root * (A22 + 16.0 * root * root);
    const Lanes aSlope = LANES_ABS(slope);
    // Each path stops within three times the noise of its own polynomial,
    // which lies within the noise of this one: the roots lie within eight
    // times the noise over the slope of each other, while the slope holds.
    const Lanes dRoot = r.dRoot = 8.0 * noise / aSlope;
    const Lanes reachRoot = aRoot + dRoot;
    const Lanes curve = LANES_ABS(A22) + 48.0 * reachRoot * reachRoot;
    r.holds = clear & ~going & (LANES_ABS(value) <= 3.0 * noise) & (aSlope > 0.0) &
              (dRoot * curve < 0.125 * aSlope);
    r.root = root;
}

// The Hyper circles of kLanes windows from their running sums, each with a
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
    const Lanes &Mxx = m.Mxx, &Myy = m.Myy, &Mxy = m.Mxy, &Mxz = m.Mxz, &Myz = m.Myz, &Mz = m.Mz,
                &Cov_xy = m.Cov_xy, &meanX = m.meanX, &meanY = m.meanY;
    const Lanes &e = d.e, &meanError = d.meanError, &d2 = d.d2, &d3 = d.d3, &dMz = d.dMz,
                &dCov = d.dCov, &aXX = d.aXX, &aYY = d.aYY, &aXY = d.aXY, &aXZ = d.aXZ,
                &aYZ = d.aYZ, &aCov = d.aCov;
    const Lanes &root = r.root, &aRoot = r.aRoot, &dRoot = r.dRoot;
    LaneBits holds = r.holds;
    const Lanes DET = root * root - root * Mz + Cov_xy;
    const Lanes dDET =
        dRoot * (2.0 * aRoot + Mz) + aRoot * dMz + dCov + e * (root * root + aRoot * Mz + aCov);
    const Lanes aDET = LANES_ABS(DET);
    holds &= 4.0 * dDET < aDET;
    const Lanes invDET = 1.0 / DET;
    const Lanes Xcenter = (Mxz * (Myy - root) - Myz * Mxy) * invDET * 0.5;
    const Lanes Ycenter = (Myz * (Mxx - root) - Mxz * Mxy) * invDET * 0.5;
    const Lanes dXnum = (aYY + aRoot + aXY) * d3 + aXZ * (d2 + dRoot) + aYZ * d2 +
                        e * (aXZ * (aYY + aRoot) + aYZ * aXY);
    const Lanes dYnum = (aXX + aRoot + aXY) * d3 + aYZ * (d2 + dRoot) + aXZ * d2 +
                        e * (aYZ * (aXX + aRoot) + aXZ * aXY);
    const Lanes aX = LANES_ABS(Xcenter), aY = LANES_ABS(Ycenter);
    const Lanes invADET = LANES_ABS(invDET);
    // The reciprocal and the products round too: e covers them.
    const Lanes dX = (0.5 * dXnum + aX * dDET) * invADET + 4.0 * e * aX;
    const Lanes dY = (0.5 * dYnum + aY * dDET) * invADET + 4.0 * e * aY;
    const Lanes squared = Xcenter * Xcenter + Ycenter * Ycenter + Mz - root - root;
    const Lanes dSquared = 2.0 * (aX * dX + aY * dY + dRoot) + dMz +
                           e * (Xcenter * Xcenter + Ycenter * Ycenter + Mz + 2.0 * aRoot);
    holds &= 4.0 * dSquared < squared;
    Lanes radius;
    sqrtOf(squared, radius);
    const Lanes centerX = Xcenter + meanX;
    const Lanes centerY = Ycenter + meanY;
    const Lanes magnitude = LANES_ABS(centerX) + LANES_ABS(centerY) + radius;
    // The root of the squared radius moves by its error over twice the
    // radius, while the error stays below a quarter of the square.
    const Lanes moved = dX + dY + dSquared / radius + 8.0 * (e * magnitude + meanError);
    for (int w = 0; w < kLanes; ++w) {
        out[w].centre.centerX = centerX[w];
        out[w].centre.centerY = centerY[w];
        out[w].centre.radius = radius[w];
        out[w].moved = holds[w] ? moved[w] : std::numeric_limits<double>::infinity();
    }
}

// Square roots lane by lane.
struct PlainRoots
{
    inline __attribute__((always_inline)) void operator()(const Lanes& x, Lanes& root) const
    {
        for (int w = 0; w < kLanes; ++w)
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
    inline __attribute__((always_inline)) void operator()(const Lanes& x, Lanes& root) const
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

void boundedCentres(const LaneSums& lanes, double largest, BoundedCircle* out)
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

#undef LANES_ABS

// How many times over the first-order bound above is taken: it leaves out
// products of errors and rounding beyond the first, which this covers many
// times for any bound small enough to decide a window. (Over the seeded
// families of the window tests and the pocket rings the exact circles lay
// within a ten-thousandth of the bound of the fast ones.)
constexpr double kBoundSafety = 16.0;

// Searches the windows of one run, fitting the windows it will likely ask
// for next in the same pass as the one it asks for.
class WindowSearch
{
public:
    WindowSearch(const std::vector<glm::dvec2>& run, WindowDecisions decisions,
                 WindowDecisionCounts* counts)
        : run_(run), longSteps_(run), fast_(decisions == WindowDecisions::Fast), counts_(counts)
    {
        xs_.reserve(run.size());
        ys_.reserve(run.size());
        for (const glm::dvec2& p : run) {
            largest_ = std::max({largest_, std::abs(p.x), std::abs(p.y)});
            xs_.push_back(p.x);
            ys_.push_back(p.y);
        }
        windowSums_ = WindowSums(xs_.data(), ys_.data());
    }

    // Whether the step from point i to the next, round the run, is long.
    bool longStepAfter(int i) const { return longSteps_.after(i); }

    // Whether the m points from `start` lie on their circle as
    // FitHelper::fitWindow measures it (sigma below kFitOnCircle).
    bool onCircle(int start, int m)
    {
        // A window clamped at the run's end is asked again as the length
        // it may grow to rises: it is the same window, with the same answer.
        if (start != lastStart_ || m != lastCount_) {
            lastStart_ = start;
            lastCount_ = m;
            Verdict verdict = fast_ ? decideFast(start, m) : Verdict::Open;
            if (counts_) {
                ++counts_->windows;
                counts_->fittedExactly += verdict == Verdict::Open;
            }
            lastOnCircle_ = verdict == Verdict::Open ? measure(start, m) : verdict == Verdict::On;
            lastRejected_ = !lastOnCircle_;
        }
        return lastOnCircle_;
    }

private:
    // The window decided on the circle of its running sums, where that
    // circle settles the answer its exact circle would give.
    Verdict decideFast(int start, int m)
    {
        // Two points have no circle of their own: only rounding places it.
        if (m < 3)
            return Verdict::Open;
        const BoundedCircle& bounded = fastCircle(start, m);
        const double moved = kBoundSafety * bounded.moved;
        if (!(moved < kFitOnCircle / 2.0))
            return Verdict::Open;
        // The exact radius lies within `moved` of this one.
        const double r = bounded.centre.radius;
        if (r - moved > 20000.0 * (1.0 + 1e-12))
            return Verdict::Off;
        if (!(r + moved < 20000.0 * (1.0 - 1e-12)))
            return Verdict::Open;
        const WindowCircle circle = circleAbout(bounded.centre);
        // A deviation about this circle in single precision lies within its
        // own rounding of the exact deviation about it, which lies within
        // `moved` of the exact deviation about the exact circle, which lies
        // within that circle's rounding (its magnitudes are within `moved`
        // of these) of the single-precision one the exact decision reads.
        const double slack = moved + 2.0 * circle.rounding + 4.0 * moved * 0x1p-20;
        return judge(start, m, circle, slack);
    }

    // The running sums' circle of a window, solved in a batch with the
    // windows the search will likely ask for next, as the exact fit guesses
    // them.
    const BoundedCircle& fastCircle(int start, int m)
    {
        for (int w = 0; w < kLanes; ++w)
            if (fastBatch_[w].start == start && fastBatch_[w].count == m)
                return fastCentres_[w];
        guessBatch(start, m, fastBatch_);
        LaneSums lanes;
        for (int w = 0; w < kLanes; ++w) {
            const LaneWindow& window = fastBatch_[w];
            lanes.set(w, windowSums_.of(window.start, window.start + window.count), window.count);
        }
        boundedCentres(lanes, largest_, fastCentres_);
        return fastCentres_[0];
    }

    // The exact decision: the window's own Hyper circle, its radius, and
    // its points' single-precision deviations about it.
    bool measure(int start, int m)
    {
        const WindowCircle circle = fit(start, m);
        if (std::isnan(circle.r) || circle.r > 20000.0)
            return false;
        return judge(start, m, circle, 0.0) == Verdict::On;
    }

    // Whether the window's points and chord midpoints lie within
    // kFitOnCircle of the circle they are measured about, when that circle
    // may differ from the window's own by so much that a single-precision
    // deviation about it lies up to `slack` from the one about the
    // window's own circle. With no slack the answer is never Open.
    Verdict judge(int start, int m, const WindowCircle& circle, double slack)
    {
        const double below = kFitOnCircle - slack;
        const double above = kFitOnCircle + slack;
        const int end = start + m;
        const bool referenced = haveReference_ && start >= refStart_ && start < refEnd_;
        const int coveredEnd = referenced ? std::min(end, refEnd_) : start;

        // The points and midpoints the reference window does not hold.
        float outside = 0.0f;
        float outsideAboutReference = 0.0f;
        for (int i = coveredEnd; i < end; ++i) {
            outside = std::max(outside, circle.deviation(run_[static_cast<size_t>(i)]));
            if (referenced)
                outsideAboutReference = std::max(
                    outsideAboutReference, reference_.deviation(run_[static_cast<size_t>(i)]));
        }
        for (int k = std::max(start, coveredEnd - 1); k + 1 < end; ++k) {
            outside = std::max(outside, circle.deviation(chordMiddle(run_, k)));
            if (referenced)
                outsideAboutReference =
                    std::max(outsideAboutReference, reference_.deviation(chordMiddle(run_, k)));
        }
        if (!(outside < above))
            return Verdict::Off;

        // A point's distance from the circle moves at most as far as the
        // centre and the radius moved: the reference's measured deviation,
        // widened by that and by both circles' rounding, bounds the rest.
        if (referenced && outside < below) {
            // The root of the squares errs by a few units in the last place,
            // which the factor below covers; the tiny term covers squares
            // too small for a double.
            const double dx = circle.cx - reference_.cx;
            const double dy = circle.cy - reference_.cy;
            const double moved =
                std::sqrt(dx * dx + dy * dy) + 0x1p-500 + std::abs(circle.r - reference_.r);
            const double bound = double(refDeviation_) + moved * (1.0 + 1e-9) +
                                 reference_.rounding + circle.rounding;
            if (bound < below) {
                // Keep the reference and let it hold the new points too.
                refDeviation_ = std::max(refDeviation_, outsideAboutReference);
                refEnd_ = std::max(refEnd_, end);
                return Verdict::On;
            }
        }

        // Measure the whole window about the circle.
        float sigma = outside;
        for (int i = start; i < coveredEnd; ++i) {
            sigma = std::max(sigma, circle.deviation(run_[static_cast<size_t>(i)]));
            if (i + 1 < end)
                sigma = std::max(sigma, circle.deviation(chordMiddle(run_, i)));
            if (!(sigma < above))
                return Verdict::Off;
        }
        if (!(sigma < below))
            return Verdict::Open;
        haveReference_ = true;
        reference_ = circle;
        refStart_ = start;
        refEnd_ = end;
        refDeviation_ = sigma;
        return Verdict::On;
    }

    // The window asked for comes with the kLanes - 1 the search asks for
    // next if each of them lies on its circle: the same start one point
    // longer, or, once the window reaches the run's end or a long step,
    // the next start up to the same point. After a window off its circle
    // the guess is that the next starts stop there too.
    WindowCircle fit(int start, int m)
    {
        for (int w = 0; w < kLanes; ++w)
            if (batch_[w].start == start && batch_[w].count == m)
                return circleOf(w);
        guessBatch(start, m, batch_);
        Batch b;
        b.xs = xs_.data();
        b.ys = ys_.data();
        b.window = batch_;
        bool same = true;
        bool next = true;
        bool pairs = true;
        for (int w = 1; w < kLanes; ++w) {
            same = same && batch_[w].start == start;
            next = next && batch_[w].start == start + w;
            pairs = pairs && batch_[w].start == start + w / 2;
        }
        b.shape = same    ? BatchShape::SameStart
                  : next  ? BatchShape::NextStarts
                  : pairs ? BatchShape::Pairs
                          : BatchShape::Any;
        if (same) {
            // Growing the window adds its new points to the sums: a sum
            // over more points from the same start has the same first
            // additions.
            if (sumStart_ != start || sumCount_ > m) {
                sumStart_ = start;
                sumCount_ = 0;
                sumX_ = 0.0;
                sumY_ = 0.0;
            }
            for (; sumCount_ < m; ++sumCount_) {
                sumX_ += xs_[static_cast<size_t>(start + sumCount_)];
                sumY_ += ys_[static_cast<size_t>(start + sumCount_)];
            }
            b.summed = sumCount_;
            b.sumX = sumX_;
            b.sumY = sumY_;
        }
        batchMoments(b, meanX_, meanY_, sums_, centres_);
        return circleOf(0);
    }

    // The window asked for and the kLanes - 1 the search will likely ask
    // for next.
    void guessBatch(int start, int m, LaneWindow* batch) const
    {
        const int n = static_cast<int>(run_.size());
        batch[0] = {start, m};
        // After a window off its circle the next starts tend to stop at
        // the same point: one window up to it, one a point past it.
        const bool stopping = lastRejected_;
        for (int w = 1; w < kLanes; ++w) {
            LaneWindow next = batch[w - 1];
            if (stopping && w % 2 == 0 && next.count > 4) {
                ++next.start;
                next.count -= 2;
            } else if (next.start + next.count < n && !longSteps_.after(next.start + next.count)) {
                ++next.count;
            } else if (next.count > 3) {
                ++next.start;
                --next.count;
            }
            batch[w] = next;
        }
    }

    // The circle of a window of the batch, with the bound of its
    // single-precision deviations.
    WindowCircle circleOf(int w) const { return circleAbout(centres_[w]); }

    WindowCircle circleAbout(const HyperCentre& centre) const
    {
        WindowCircle circle;
        circle.cx = centre.centerX;
        circle.cy = centre.centerY;
        circle.r = centre.radius;
        circle.fx = static_cast<float>(circle.cx);
        circle.fy = static_cast<float>(circle.cy);
        circle.fr = static_cast<float>(circle.r);
        // Single precision rounds the point, the centre, their differences,
        // squares, sum, root and the radius: a few units in the last place
        // of the largest magnitude involved, taken sixteen times over.
        const double magnitude =
            2.0 * largest_ + std::abs(circle.cx) + std::abs(circle.cy) + std::abs(circle.r);
        circle.rounding = magnitude * 0x1p-20;
        return circle;
    }

    const std::vector<glm::dvec2>& run_;
    const LongSteps longSteps_;
    const bool fast_;
    WindowDecisionCounts* counts_;
    WindowSums windowSums_;
    double largest_ = 0.0;

    std::vector<double> xs_;
    std::vector<double> ys_;

    int sumStart_ = -1;
    int sumCount_ = 0;
    double sumX_ = 0.0;
    double sumY_ = 0.0;

    LaneWindow batch_[kLanes];
    LaneWindow fastBatch_[kLanes];
    BoundedCircle fastCentres_[kLanes];
    double meanX_[kLanes] = {};
    double meanY_[kLanes] = {};
    HyperMoments sums_[kLanes];
    HyperCentre centres_[kLanes];

    int lastStart_ = -1;
    int lastCount_ = 0;
    bool lastOnCircle_ = false;
    bool lastRejected_ = false;

    bool haveReference_ = false;
    WindowCircle reference_;
    int refStart_ = 0;
    int refEnd_ = 0;
    float refDeviation_ = 0.0f;
};

} // namespace

std::vector<int> onCircleWindows(const std::vector<glm::dvec2>& run)
{
    return onCircleWindows(run, WindowDecisions::Fast);
}

std::vector<int> onCircleWindows(const std::vector<glm::dvec2>& run, WindowDecisions decisions,
                                 WindowDecisionCounts* counts)
{
    const int n = static_cast<int>(run.size());
    std::vector<int> span(static_cast<size_t>(n), 0);
    if (n < 2)
        return span;
    WindowSearch search(run, decisions, counts);
    for (int j = 0; j <= n - 2; ++j) {
        int i = span[static_cast<size_t>(j)];
        for (;;) {
            if (i >= n)
                break;
            const int K = i + 1;
            span[static_cast<size_t>(j)] = K;
            // A long step ends the window whatever its circle.
            if (search.longStepAfter(j + K - 1))
                break;
            if (i < 2 || search.onCircle(j, std::min(K, n - j)))
                i = K;
            else
                break;
        }
        int& s = span[static_cast<size_t>(j)];
        s = s < 3 ? 0 : s - 2;
        span[static_cast<size_t>(j + 1)] = s - 1;
    }
    return span;
}
