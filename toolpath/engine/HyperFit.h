#pragma once
// The arithmetic of the Hyper circle fit, shared by fitCircleHyper and the
// segment fitter's window search so that both give the very same bits.

#include <cmath>

struct HyperCentre
{
    double centerX = 0.0;
    double centerY = 0.0;
    double radius = 0.0;
    int iterations = 0;
};

// The sums of the points' products about their means, each taken in index
// order. Whoever sums them another way (several windows at once) must add
// the same products in the same order to get the same bits.
struct HyperMoments
{
    double Mxx = 0, Myy = 0, Mxy = 0, Mxz = 0, Myz = 0, Mzz = 0;
};

template <class X, class Y> HyperMoments hyperMoments(int n, double meanX, double meanY, X x, Y y)
{
    double Mxx = 0, Myy = 0, Mxy = 0, Mxz = 0, Myz = 0, Mzz = 0;
    for (int i = 0; i < n; ++i) {
        const double Xi = x(i) - meanX;
        const double Yi = y(i) - meanY;
        const double Zi = Xi * Xi + Yi * Yi;
        Mxy += Xi * Yi;
        Mxx += Xi * Xi;
        Myy += Yi * Yi;
        Mxz += Xi * Zi;
        Myz += Yi * Zi;
        Mzz += Zi * Zi;
    }
    HyperMoments sums;
    sums.Mxx = Mxx;
    sums.Myy = Myy;
    sums.Mxy = Mxy;
    sums.Mxz = Mxz;
    sums.Myz = Myz;
    sums.Mzz = Mzz;
    return sums;
}

// The Hyper circle of n > 0 points from their means and moment sums.
inline HyperCentre hyperCentreOfMoments(int n, double meanX, double meanY, const HyperMoments& sums)
{
    double Mxx = sums.Mxx, Myy = sums.Myy, Mxy = sums.Mxy, Mxz = sums.Mxz, Myz = sums.Myz,
           Mzz = sums.Mzz;
    Mxx /= n;
    Myy /= n;
    Mxy /= n;
    Mxz /= n;
    Myz /= n;
    Mzz /= n;

    const double Mz = Mxx + Myy;
    const double Cov_xy = Mxx * Myy - Mxy * Mxy;
    const double Var_z = Mzz - Mz * Mz;
    const double A2 = 4.0 * Cov_xy - 3.0 * Mz * Mz - Mzz;
    const double A1 = Var_z * Mz + 4.0 * Cov_xy * Mz - Mxz * Mxz - Myz * Myz;
    const double A0 =
        Mxz * (Mxz * Myy - Myz * Mxy) + Myz * (Myz * Mxx - Mxz * Mxy) - Var_z * Cov_xy;
    const double A22 = A2 + A2;

    // Newton's method on the characteristic polynomial, from 0.
    double root = 0.0;
    double value = A0;
    int iter = 0;
    for (; iter < 99; ++iter) {
        const double Dy = A1 + root * (A22 + 16.0 * root * root);
        const double next = root - value / Dy;
        if (next == root || !std::isfinite(next))
            break;
        const double nextValue = A0 + next * (A1 + next * (A2 + 4.0 * next * next));
        if (std::abs(nextValue) >= std::abs(value))
            break;
        root = next;
        value = nextValue;
    }

    const double DET = root * root - root * Mz + Cov_xy;
    const double Xcenter = (Mxz * (Myy - root) - Myz * Mxy) / DET / 2.0;
    const double Ycenter = (Myz * (Mxx - root) - Mxz * Mxy) / DET / 2.0;
    HyperCentre fit;
    fit.centerX = Xcenter + meanX;
    fit.centerY = Ycenter + meanY;
    fit.radius = std::sqrt(Xcenter * Xcenter + Ycenter * Ycenter + Mz - root - root);
    fit.iterations = iter;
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
