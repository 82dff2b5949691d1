#pragma once
// The arithmetic of the Hyper circle fit, written once over its number
// type: a double for one window (fitCircleHyper, the window search's
// exact fit) or the lanes of several windows solved side by side
// (toolpath/engine/FitLanes.h). Each lane takes the very operations, in
// the very order, of solving its window alone, so that every path gives
// the same bits.
//
// The functions are always inlined: the lanes' callers are built for the
// processor's wider registers, and a call taking or returning a vector
// would cross from those to plain code.

#include <cmath>

struct HyperCentre
{
    double centerX = 0.0;
    double centerY = 0.0;
    double radius = 0.0;
    int iterations = 0;
};

// What the fit needs of its number type beyond arithmetic: the mask that
// comparisons give, and how a Newton step's stop is read from it. Vectors
// come in and out by reference, never by value (see above).
template <class T> struct HyperLanes;

// One window: one lane, its mask a bool.
template <> struct HyperLanes<double>
{
    using Mask = bool;
    static void every(bool& going) { going = true; }
    static bool any(bool going) { return going; }
    // Keeps going where the next value's magnitude lies below this one's:
    // not "smaller", so a value that is not a number goes on.
    static void whileBelow(bool& going, double next, double value)
    {
        going = going && !(std::abs(next) >= std::abs(value));
    }
};

// The sums of the points' products about their means, each taken in index
// order, or, divided by the points' number, their averages. Whoever sums
// them another way (several windows at once) must add the same products
// in the same order to get the same bits: add() is that order.
template <class T> struct HyperMomentsOf
{
    T Mxx{}, Myy{}, Mxy{}, Mxz{}, Myz{}, Mzz{};

    inline __attribute__((always_inline)) void add(const T& x, const T& y, const T& meanX,
                                                   const T& meanY)
    {
        const T Xi = x - meanX;
        const T Yi = y - meanY;
        const T Zi = Xi * Xi + Yi * Yi;
        Mxy += Xi * Yi;
        Mxx += Xi * Xi;
        Myy += Yi * Yi;
        Mxz += Xi * Zi;
        Myz += Yi * Zi;
        Mzz += Zi * Zi;
    }

    // The sums over n points become their averages.
    inline __attribute__((always_inline)) void average(const T& n)
    {
        Mxx /= n;
        Myy /= n;
        Mxy /= n;
        Mxz /= n;
        Myz /= n;
        Mzz /= n;
    }
};

using HyperMoments = HyperMomentsOf<double>;

// The averaged moments and the coefficients of the characteristic
// polynomial A0 + A1 x + A2 x^2 + 4 x^3 formed from them.
template <class T> struct HyperPolynomial : HyperMomentsOf<T>
{
    T Mz{}, Cov_xy{}, Var_z{}, A2{}, A1{}, A0{}, A22{};
};

template <class T>
inline __attribute__((always_inline)) void hyperPolynomial(const HyperMomentsOf<T>& averaged,
                                                           HyperPolynomial<T>& p)
{
    static_cast<HyperMomentsOf<T>&>(p) = averaged;
    const T &Mxx = p.Mxx, &Myy = p.Myy, &Mxy = p.Mxy, &Mxz = p.Mxz, &Myz = p.Myz, &Mzz = p.Mzz;
    const T Mz = p.Mz = Mxx + Myy;
    const T Cov_xy = p.Cov_xy = Mxx * Myy - Mxy * Mxy;
    const T Var_z = p.Var_z = Mzz - Mz * Mz;
    const T A2 = p.A2 = 4.0 * Cov_xy - 3.0 * Mz * Mz - Mzz;
    p.A1 = Var_z * Mz + 4.0 * Cov_xy * Mz - Mxz * Mxz - Myz * Myz;
    p.A0 = Mxz * (Mxz * Myy - Myz * Mxy) + Myz * (Myz * Mxx - Mxz * Mxy) - Var_z * Cov_xy;
    p.A22 = A2 + A2;
}

// Newton's root of the polynomial, from 0, and whether each lane was still
// going when `most` steps were taken.
template <class T> struct HyperRoot
{
    T root{};
    typename HyperLanes<T>::Mask going{};
    int iterations = 0;
};

// A lane whose iteration has stopped keeps its root while the others go
// on, so every lane ends with the root of its own iteration.
template <class T>
inline __attribute__((always_inline)) void hyperRoot(const HyperPolynomial<T>& p, int most,
                                                     HyperRoot<T>& out)
{
    using Arithmetic = HyperLanes<T>;
    T root{};
    T value = p.A0;
    typename Arithmetic::Mask going;
    Arithmetic::every(going);
    int iterations = 0;
    for (; iterations < most; ++iterations) {
        const T Dy = p.A1 + root * (p.A22 + 16.0 * root * root);
        const T next = root - value / Dy;
        // next - next is 0 exactly when next is finite.
        going = going & (next != root) & ((next - next) == 0.0);
        const T nextValue = p.A0 + next * (p.A1 + next * (p.A2 + 4.0 * next * next));
        Arithmetic::whileBelow(going, nextValue, value);
        if (!Arithmetic::any(going))
            break;
        root = going ? next : root;
        value = going ? nextValue : value;
    }
    out.root = root;
    out.going = going;
    out.iterations = iterations;
}

// The centre about the means, and the squared radius, at the root.
template <class T>
inline __attribute__((always_inline)) void hyperCentreAt(const HyperPolynomial<T>& p, const T& root,
                                                         T& Xcenter, T& Ycenter, T& squaredRadius)
{
    const T DET = root * root - root * p.Mz + p.Cov_xy;
    Xcenter = (p.Mxz * (p.Myy - root) - p.Myz * p.Mxy) / DET / 2.0;
    Ycenter = (p.Myz * (p.Mxx - root) - p.Mxz * p.Mxy) / DET / 2.0;
    squaredRadius = Xcenter * Xcenter + Ycenter * Ycenter + p.Mz - root - root;
}

template <class X, class Y> HyperMoments hyperMoments(int n, double meanX, double meanY, X x, Y y)
{
    HyperMoments sums;
    for (int i = 0; i < n; ++i)
        sums.add(x(i), y(i), meanX, meanY);
    return sums;
}

// The Hyper circle of n > 0 points from their means and moment sums.
inline HyperCentre hyperCentreOfMoments(int n, double meanX, double meanY, const HyperMoments& sums)
{
    HyperMoments averaged = sums;
    averaged.average(n);
    HyperPolynomial<double> p;
    hyperPolynomial(averaged, p);
    HyperRoot<double> r;
    hyperRoot(p, 99, r);
    double Xcenter = 0.0, Ycenter = 0.0, squared = 0.0;
    hyperCentreAt(p, r.root, Xcenter, Ycenter, squared);
    HyperCentre fit;
    fit.centerX = Xcenter + meanX;
    fit.centerY = Ycenter + meanY;
    fit.radius = std::sqrt(squared);
    fit.iterations = r.iterations;
    return fit;
}

// The Hyper circle of n > 0 points about their means; x(i) and y(i) give
// point i, meanX and meanY are the means summed in index order.
template <class X, class Y> HyperCentre hyperCentre(int n, double meanX, double meanY, X x, Y y)
{
    return hyperCentreOfMoments(n, meanX, meanY, hyperMoments(n, meanX, meanY, x, y));
}

// How far a point lies off a circle, in single precision as the fit's
// sigma is measured.
inline float radialDeviation(double px, double py, float cx, float cy, float r)
{
    const float dx = static_cast<float>(px) - cx;
    const float dy = static_cast<float>(py) - cy;
    return std::abs(std::sqrt(dx * dx + dy * dy) - r);
}
