#include "toolpath/engine/OnCircleWindows.h"

#include "toolpath/engine/WindowLaneKernel.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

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

// Whether the step from each point of the run to the next (the last to
// the first) is a long one, measured once a point rather than once a
// window.
class LongSteps
{
public:
    explicit LongSteps(const std::vector<glm::dvec2>& run) : n_(static_cast<int>(run.size()))
    {
        long_.resize(run.size());
        for (int i = 0; i < n_; ++i)
            long_[static_cast<size_t>(i)] =
                glm::distance(run[static_cast<size_t>(i)],
                              run[static_cast<size_t>(i + 1 < n_ ? i + 1 : 0)]) > kFitLongStep;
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

    // The sums of each of `count` windows, in turn, into lane w % kFitLanes
    // of lanes[w / kFitLanes]. They are worked on a copy, which the
    // compiler may keep in registers from one window to the next: the
    // coordinates read might otherwise be the sums written.
    void fill(const LaneWindow* windows, int count, LaneSums* lanes)
    {
        RawSums s = sums_;
        int from = first_;
        int to = end_;
        for (int w = 0; w < count; ++w) {
            const int first = windows[w].start;
            const int end = first + windows[w].count;
            if (end <= from || first >= to || first < from - 1 ||
                s.steps > 2 * windows[w].count + 16) {
                const int middle = first + (end - first) / 2;
                s = RawSums();
                s.ox = xs_[middle];
                s.oy = ys_[middle];
                from = to = middle;
            }
            // The most points the sums hold on the way.
            s.most =
                std::max(s.most, static_cast<double>(std::max(to, end) - std::min(from, first)));
            for (; from > first; --from)
                add(s, from - 1, 1.0);
            for (; to < end; ++to)
                add(s, to, 1.0);
            for (; from < first; ++from)
                add(s, from, -1.0);
            for (; to > end; --to)
                add(s, to - 1, -1.0);
            lanes[w / kFitLanes].set(w % kFitLanes, s, windows[w].count);
        }
        sums_ = s;
        first_ = from;
        end_ = to;
    }

private:
    void add(RawSums& s, int i, double sign) const
    {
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
        xs_.resize(run.size());
        ys_.resize(run.size());
        for (size_t i = 0; i < run.size(); ++i) {
            const glm::dvec2& p = run[i];
            // The first largest, as std::max of the three would keep it.
            if (largest_ < std::abs(p.x))
                largest_ = std::abs(p.x);
            if (largest_ < std::abs(p.y))
                largest_ = std::abs(p.y);
            xs_[i] = p.x;
            ys_[i] = p.y;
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

    // The running sums' circle of a window, solved with the windows the
    // search will likely ask for next, as the exact fit guesses them: two
    // batches' worth, whose chains of divisions and roots the processor
    // overlaps.
    const BoundedCircle& fastCircle(int start, int m)
    {
        // The search mostly asks for the guessed windows in their order.
        if (fastNext_ < kFastWindows && fastBatch_[fastNext_].start == start &&
            fastBatch_[fastNext_].count == m)
            return fastCentres_[fastNext_++];
        for (int w = 0; w < kFastWindows; ++w)
            if (fastBatch_[w].start == start && fastBatch_[w].count == m) {
                fastNext_ = w + 1;
                return fastCentres_[w];
            }
        guessBatch(start, m, fastBatch_, kFastWindows);
        fastNext_ = 1;
        LaneSums lanes[kFastWindows / kFitLanes];
        windowSums_.fill(fastBatch_, kFastWindows, lanes);
        for (int b = 0; b < kFastWindows / kFitLanes; ++b)
            boundedCircles(lanes[b], largest_, fastCentres_ + b * kFitLanes);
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
    inline __attribute__((always_inline)) Verdict judge(int start, int m,
                                                        const WindowCircle& circle, double slack)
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

    // The window asked for comes with the kFitLanes - 1 the search asks for
    // next if each of them lies on its circle: the same start one point
    // longer, or, once the window reaches the run's end or a long step,
    // the next start up to the same point. After a window off its circle
    // the guess is that the next starts stop there too.
    WindowCircle fit(int start, int m)
    {
        for (int w = 0; w < kFitLanes; ++w)
            if (batch_[w].start == start && batch_[w].count == m)
                return circleOf(w);
        guessBatch(start, m, batch_, kFitLanes);
        WindowBatch b;
        b.xs = xs_.data();
        b.ys = ys_.data();
        b.window = batch_;
        bool same = true;
        bool next = true;
        bool pairs = true;
        for (int w = 1; w < kFitLanes; ++w) {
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
        windowCircles(b, meanX_, meanY_, sums_, centres_);
        return circleOf(0);
    }

    // The window asked for and the `lanes` - 1 the search will likely ask
    // for next.
    void guessBatch(int start, int m, LaneWindow* batch, int lanes) const
    {
        const int n = static_cast<int>(run_.size());
        batch[0] = {start, m};
        // After a window off its circle the next starts tend to stop at
        // the same point: one window up to it, one a point past it.
        const bool stopping = lastRejected_;
        for (int w = 1; w < lanes; ++w) {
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

    LaneWindow batch_[kFitLanes];
    static constexpr int kFastWindows = 2 * kFitLanes;
    LaneWindow fastBatch_[kFastWindows];
    BoundedCircle fastCentres_[kFastWindows];
    int fastNext_ = kFastWindows;
    double meanX_[kFitLanes] = {};
    double meanY_[kFitLanes] = {};
    HyperMoments sums_[kFitLanes];
    HyperCentre centres_[kFitLanes];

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
