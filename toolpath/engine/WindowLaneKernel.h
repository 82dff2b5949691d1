#pragma once
// The window search's lane kernel: the Hyper circles of kFitLanes windows
// of a run at once, in one pass over their points, in two forms.
//
// windowCircles() gives each window the very bits of fitting it alone
// (hyperCentre), as the exact decision needs. boundedCircles() solves each
// window from running power sums kept as the window moves, a few
// operations a window, and says how far the exact circle may lie from it.
//
// Both run on the processor's four-wide registers where it has them (AVX
// alone, no FMA: a fused multiply-add would round differently from the
// separate product and sum), else lane by lane, with the same results.

#include "toolpath/engine/FitLanes.h"

// One window of a batch: its first point and its number of points.
struct LaneWindow
{
    int start = 0;
    int count = 0;
};

// How the windows of a batch lie: all from one start (the window growing),
// from consecutive starts (the windows reaching the run's end or a long
// step), two from one start and two from the next (windows stopping at
// one point), or else.
enum class BatchShape { SameStart, NextStarts, Pairs, Any };

// A batch of windows of one run. xs and ys are the run's coordinates
// apart, so that the lanes of consecutive starts load in one go. Where all
// windows share their start, sumX and sumY are the sums of the first
// `summed` points of the first window, carried on from the batch before.
struct WindowBatch
{
    const double* xs = nullptr;
    const double* ys = nullptr;
    const LaneWindow* window = nullptr;
    BatchShape shape = BatchShape::Any;
    int summed = 0;
    double sumX = 0.0;
    double sumY = 0.0;
};

// The means, moment sums and circles of a batch's windows, each with the
// bits of its window fitted alone.
void windowCircles(const WindowBatch& batch, double* meanX, double* meanY, HyperMoments* sums,
                   HyperCentre* centres);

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

// The running sums of kFitLanes windows, a field's lanes side by side, as
// boundedCircles loads them.
struct alignas(kFitLanes * sizeof(double)) LaneSums
{
    double ox[kFitLanes];
    double oy[kFitLanes];
    double count[kFitLanes];
    // 1 / count, divided as the lanes are filled rather than at the head of
    // the solve's chain.
    double inverse[kFitLanes];
    double s10[kFitLanes];
    double s01[kFitLanes];
    double s20[kFitLanes];
    double s11[kFitLanes];
    double s02[kFitLanes];
    double s30[kFitLanes];
    double s21[kFitLanes];
    double s12[kFitLanes];
    double s03[kFitLanes];
    double s40[kFitLanes];
    double s22[kFitLanes];
    double s04[kFitLanes];
    double reach[kFitLanes];
    double steps[kFitLanes];
    double most[kFitLanes];

    void set(int w, const RawSums& r, int points)
    {
        ox[w] = r.ox;
        oy[w] = r.oy;
        count[w] = points;
        inverse[w] = 1.0 / points;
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

// The circles of kFitLanes windows from their running sums; `largest` is
// the largest magnitude of the run's coordinates.
void boundedCircles(const LaneSums& lanes, double largest, BoundedCircle* out);
