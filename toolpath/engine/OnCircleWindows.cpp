#include "toolpath/engine/OnCircleWindows.h"

#include "toolpath/engine/HyperFit.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Searches the windows of one run, fitting the windows it will likely ask
// for next in the same pass as the one it asks for.
class WindowSearch
{
public:
    explicit WindowSearch(const std::vector<glm::dvec2>& run) : run_(run), longSteps_(run)
    {
        xs_.reserve(run.size());
        ys_.reserve(run.size());
        for (const glm::dvec2& p : run) {
            largest_ = std::max({largest_, std::abs(p.x), std::abs(p.y)});
            xs_.push_back(p.x);
            ys_.push_back(p.y);
        }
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
            lastOnCircle_ = measure(start, m);
            lastRejected_ = !lastOnCircle_;
        }
        return lastOnCircle_;
    }

private:
    bool measure(int start, int m)
    {
        const WindowCircle circle = fit(start, m);
        if (std::isnan(circle.r) || circle.r > 20000.0)
            return false;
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
        if (!(outside < kFitOnCircle))
            return false;

        // A point's distance from the circle moves at most as far as the
        // centre and the radius moved: the reference's measured deviation,
        // widened by that and by both circles' rounding, bounds the rest.
        if (referenced) {
            // The root of the squares errs by a few units in the last place,
            // which the factor below covers; the tiny term covers squares
            // too small for a double.
            const double dx = circle.cx - reference_.cx;
            const double dy = circle.cy - reference_.cy;
            const double moved =
                std::sqrt(dx * dx + dy * dy) + 0x1p-500 + std::abs(circle.r - reference_.r);
            const double bound = double(refDeviation_) + moved * (1.0 + 1e-9) +
                                 reference_.rounding + circle.rounding;
            if (bound < kFitOnCircle) {
                // Keep the reference and let it hold the new points too.
                refDeviation_ = std::max(refDeviation_, outsideAboutReference);
                refEnd_ = std::max(refEnd_, end);
                return true;
            }
        }

        // Measure the whole window about its own circle.
        float sigma = outside;
        for (int i = start; i < coveredEnd; ++i) {
            sigma = std::max(sigma, circle.deviation(run_[static_cast<size_t>(i)]));
            if (i + 1 < end)
                sigma = std::max(sigma, circle.deviation(chordMiddle(run_, i)));
            if (!(sigma < kFitOnCircle))
                return false;
        }
        haveReference_ = true;
        reference_ = circle;
        refStart_ = start;
        refEnd_ = end;
        refDeviation_ = sigma;
        return true;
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
        const int n = static_cast<int>(run_.size());
        batch_[0] = {start, m};
        // After a window off its circle the next starts tend to stop at
        // the same point: one window up to it, one a point past it.
        const bool stopping = lastRejected_;
        for (int w = 1; w < kLanes; ++w) {
            LaneWindow next = batch_[w - 1];
            if (stopping && w % 2 == 0 && next.count > 4) {
                ++next.start;
                next.count -= 2;
            } else if (next.start + next.count < n && !longSteps_.after(next.start + next.count)) {
                ++next.count;
            } else if (next.count > 3) {
                ++next.start;
                --next.count;
            }
            batch_[w] = next;
        }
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

    // The circle of a window of the batch, with the bound of its
    // single-precision deviations.
    WindowCircle circleOf(int w) const
    {
        const HyperCentre& centre = centres_[w];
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
    double largest_ = 0.0;

    std::vector<double> xs_;
    std::vector<double> ys_;

    int sumStart_ = -1;
    int sumCount_ = 0;
    double sumX_ = 0.0;
    double sumY_ = 0.0;

    LaneWindow batch_[kLanes];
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
    const int n = static_cast<int>(run.size());
    std::vector<int> span(static_cast<size_t>(n), 0);
    if (n < 2)
        return span;
    WindowSearch search(run);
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
