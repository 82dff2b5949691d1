/*
 * Finds smooth curves in a grey picture with sub-pixel accuracy and keeps the parts that stand out
 * statistically from noise. smooth_contours blurs the picture, takes edge points from the
 * gradient, chains them into curves and tests line and arc pieces of those curves against what the
 * blur removed on either side. The steps share an EdgeField and must run in that order, since each
 * reads what the one before wrote and listChains uses up the links. simplifyContours wraps this
 * for OpenCV pictures, and simplifyContoursToImage draws the result.
 */
#include "import/image/SmoothContours.h"

#include "geometry/MathConstants.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// Differences below this count as equality, both when gradient maxima are sought and when
// residuals are ranked as ties.
constexpr double kEpsilon = 2.220446049250313e-13;

[[noreturn]] void stopWith(const char* text)
{
    throw std::runtime_error(text);
}

// erf by the approximation sqrt(1 - exp(-x^2 (4/pi + a x^2) / (1 + a x^2))).
double erfApprox(double x)
{
    const double a = 0.14001228868666646;
    const double x2 = x * x;
    const double value =
        std::sqrt(1.0 - std::exp(-x2 * (4.0 / Math::kPi + a * x2) / (1.0 + a * x2)));
    // The formula depends on x squared only, so the sign of x has to be put back.
    return x < 0 ? -value : value;
}

// Rounding noise on an even slope would otherwise produce maxima that are not there.
bool clearlyGreater(double a, double b)
{
    return a > b && a - b >= kEpsilon;
}

// The result lies in (-pi, pi], so its absolute value is the size of a turn.
double wrapAngle(double a)
{
    while (a <= -Math::kPi)
        a += 2 * Math::kPi;
    while (a > Math::kPi)
        a -= 2 * Math::kPi;
    return a;
}

// Angle from `from` to `to` going by increasing angle, in [0, 2 pi).
double turnUp(double from, double to)
{
    // fmod keeps the sign of its first argument, hence the correction: from 3 to -3 gives -6,
    // which becomes about 0.283, the short way up across pi.
    double d = std::fmod(to - from, 2 * Math::kPi);
    if (d < 0)
        d += 2 * Math::kPi;
    return d;
}

// Symmetric extension of an index into 0..n-1.
int mirror(int j, int n)
{
    // The picture is reflected with its border pixel repeated. For n = 5 the period is 10: index
    // -1 becomes 9 and then 0, and index 5 becomes 4. The modulo also serves kernels wider than
    // the picture.
    const int period = 2 * n;
    j %= period;
    if (j < 0)
        j += period;
    return j >= n ? period - 1 - j : j;
}

// The Gaussian separates into a row pass and a column pass, so a pixel costs two runs over the
// kernel instead of a whole square of weights.
std::vector<double> gaussianSmooth(const double* image, int X, int Y, double sigma)
{
    // Half the kernel's width. A sigma of 1.75 gives h = 6 and 13 weights.
    const int h = static_cast<int>(std::ceil(3.034854258770293 * sigma));
    std::vector<double> kernel(static_cast<std::size_t>(2 * h + 1));
    double sum = 0;
    for (int i = 0; i <= 2 * h; ++i) {
        const double v = (i - h) / sigma;
        kernel[static_cast<std::size_t>(i)] = std::exp(-0.5 * v * v);
        sum += kernel[static_cast<std::size_t>(i)];
    }
    // With weights that add up to 1 a flat area keeps its value, and its residual is zero up to
    // rounding.
    for (double& k : kernel)
        k /= sum;
    const std::size_t size = static_cast<std::size_t>(X) * static_cast<std::size_t>(Y);
    std::vector<double> along(size), out(size);
    for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x) {
            double v = 0;
            for (int i = 0; i <= 2 * h; ++i)
                v += kernel[static_cast<std::size_t>(i)] *
                     image[static_cast<std::size_t>(y) * X + mirror(x - h + i, X)];
            along[static_cast<std::size_t>(y) * X + x] = v;
        }
    for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x) {
            double v = 0;
            for (int i = 0; i <= 2 * h; ++i)
                v += kernel[static_cast<std::size_t>(i)] *
                     along[static_cast<std::size_t>(mirror(y - h + i, Y)) * X + x];
            out[static_cast<std::size_t>(y) * X + x] = v;
        }
    return out;
}

// One entry a pixel, indexed by at(). gx and gy hold the gradient, ex and ey the sub-pixel edge
// position or -1 where there is none, and next and prev the index of the linked pixel or -1. Links
// are mutual: when next[a] is b, prev[b] is a, and code that changes one side must change the
// other.
struct EdgeField
{
    int X = 0, Y = 0;
    std::vector<double> gx, gy, ex, ey;
    std::vector<int> next, prev;

    std::size_t at(int x, int y) const { return static_cast<std::size_t>(y) * X + x; }
    bool isEdge(std::size_t i) const { return ex[i] >= 0.0 && ey[i] >= 0.0; }
    double distance(std::size_t a, std::size_t b) const
    {
        return std::hypot(ex[b] - ex[a], ey[b] - ey[a]);
    }
    // The chaining score of a link from edge point f to edge point t.
    double score(std::size_t f, std::size_t t) const
    {
        if (f == t || !isEdge(f) || !isEdge(t))
            return 0.0;
        const double dx = ex[t] - ex[f], dy = ey[t] - ey[f];
        // The link is compared with the gradient turned by a quarter: a gradient along +y makes a
        // link along +x positive. Both ends must agree in sign, otherwise the score is 0 and no
        // link is made.
        const double gf = gy[f] * dx - gx[f] * dy;
        const double gt = gy[t] * dx - gx[t] * dy;
        if (gf * gt <= 0.0)
            return 0.0;
        const double d = std::hypot(dx, dy);
        // Forward links score above 0 and backward links below, and nearer points score stronger:
        // a distance of 2 gives 0.5 or -0.5. The brighter side therefore lies on the same side all
        // along a chain, which the side numbers in pieceSamples depend on.
        return gf >= 0.0 ? 1.0 / d : -1.0 / d;
    }
};

void edgePoints(EdgeField& f, const std::vector<double>& smooth)
{
    const int X = f.X, Y = f.Y;
    std::vector<double> modulus(smooth.size(), 0.0);
    for (int y = 1; y < Y - 1; ++y)
        for (int x = 1; x < X - 1; ++x) {
            const std::size_t i = f.at(x, y);
            // The differences are not halved. That doubles every gradient alike and changes
            // neither its direction nor the position of a maximum.
            f.gx[i] = smooth[f.at(x + 1, y)] - smooth[f.at(x - 1, y)];
            f.gy[i] = smooth[f.at(x, y + 1)] - smooth[f.at(x, y - 1)];
            modulus[i] = std::hypot(f.gx[i], f.gy[i]);
        }
    // Starting two pixels in gives every candidate neighbours with a computed gradient, and keeps
    // the window of chainEdgePoints inside the picture.
    for (int y = 2; y < Y - 2; ++y)
        for (int x = 2; x < X - 2; ++x) {
            const std::size_t i = f.at(x, y);
            const double m = modulus[i];
            const double L = modulus[f.at(x - 1, y)], R = modulus[f.at(x + 1, y)];
            const double D = modulus[f.at(x, y - 1)], U = modulus[f.at(x, y + 1)];
            // One comparison is strict and the other is not, so a plateau yields a single maximum:
            // in 3, 5, 5, 3 the first 5 passes and the second fails.
            const bool horizontalMax = clearlyGreater(m, L) && !clearlyGreater(R, m);
            const bool verticalMax = clearlyGreater(m, D) && !clearlyGreater(U, m);
            int direction = 0; // 1 horizontal, 2 vertical
            // When both axes show a maximum, the one with the lower of the smallest neighbours
            // wins, and a tie goes to the vertical.
            if (horizontalMax && verticalMax)
                direction = std::min(U, D) > std::min(L, R) ? 1 : 2;
            else if (horizontalMax && std::abs(f.gx[i]) >= std::abs(f.gy[i]))
                direction = 1;
            else if (verticalMax && std::abs(f.gy[i]) >= std::abs(f.gx[i]))
                direction = 2;
            if (direction == 1) {
                // The peak of the parabola through the three moduli. L = 2, m = 4 and R = 3 move
                // the point by 0.5 * (-1) / (-3), about 0.17 toward R. The denominator cannot be
                // 0, since m is clearly greater than L and R is not clearly greater than m.
                f.ex[i] = x + 0.5 * (L - R) / (L - 2 * m + R);
                f.ey[i] = y;
            } else if (direction == 2) {
                f.ex[i] = x;
                f.ey[i] = y + 0.5 * (D - U) / (D - 2 * m + U);
            }
        }
}

// Every edge point looks for its best successor and best predecessor in the 5 by 5 window around
// it. A link already there gives way only to a stronger one, so a point visited later can take a
// neighbour over and leave the earlier point without a link.
void chainEdgePoints(EdgeField& f)
{
    const int X = f.X, Y = f.Y;
    for (int x = 2; x < X - 2; ++x)
        for (int y = 2; y < Y - 2; ++y) {
            const std::size_t from = f.at(x, y);
            if (!f.isEdge(from))
                continue;
            double forwardScore = 0.0, backwardScore = 0.0;
            int forward = -1, backward = -1;
            for (int i = -2; i <= 2; ++i)
                for (int j = -2; j <= 2; ++j) {
                    const int nx = x + i, ny = y + j;
                    if (nx < 0 || ny < 0 || nx >= X || ny >= Y)
                        stopWith("chain: one of the points is out the image");
                    const std::size_t to = f.at(nx, ny);
                    const double s = f.score(from, to);
                    if (s > forwardScore) {
                        forwardScore = s;
                        forward = static_cast<int>(to);
                    }
                    if (s < backwardScore) {
                        backwardScore = s;
                        backward = static_cast<int>(to);
                    }
                }
            const int fromIndex = static_cast<int>(from);
            if (forward >= 0 && f.next[from] != forward) {
                // The point that leads into `forward` at present. An equal score leaves it in
                // place.
                const int other = f.prev[static_cast<std::size_t>(forward)];
                if (other < 0 || f.score(static_cast<std::size_t>(other),
                                         static_cast<std::size_t>(forward)) < forwardScore) {
                    // Both links that are about to be replaced are cut at their far ends first;
                    // otherwise two points would claim the same neighbour and the links would no
                    // longer be mutual.
                    if (f.next[from] >= 0)
                        f.prev[static_cast<std::size_t>(f.next[from])] = -1;
                    f.next[from] = forward;
                    if (other >= 0)
                        f.next[static_cast<std::size_t>(other)] = -1;
                    f.prev[static_cast<std::size_t>(forward)] = fromIndex;
                }
            }
            if (backward >= 0 && f.prev[from] != backward) {
                // The mirror image of the forward case: backward scores are negative, so the
                // stronger link is the one with the smaller value.
                const int other = f.next[static_cast<std::size_t>(backward)];
                if (other < 0 || f.score(static_cast<std::size_t>(other),
                                         static_cast<std::size_t>(backward)) > backwardScore) {
                    if (other >= 0)
                        f.prev[static_cast<std::size_t>(other)] = -1;
                    f.next[static_cast<std::size_t>(backward)] = fromIndex;
                    if (f.prev[from] >= 0)
                        f.next[static_cast<std::size_t>(f.prev[from])] = -1;
                    f.prev[from] = backward;
                }
            }
        }
}

double linkDirection(const EdgeField& f, std::size_t a, std::size_t b)
{
    return std::atan2(f.ey[b] - f.ey[a], f.ex[b] - f.ex[a]);
}

// Looks at five points in a row, a to e, and takes the middle one out when it makes the chain
// zigzag. With link directions 0, 45, -45 and 0 degrees the whole turn T is 0 while both A1 and A2
// are 45 in size, so c is a spur and b is linked straight to d.
void removeSpurs(EdgeField& f)
{
    for (std::size_t a = 0; a < f.next.size(); ++a) {
        const int b = f.next[a];
        if (b < 0)
            continue;
        const int c = f.next[static_cast<std::size_t>(b)];
        if (c < 0)
            continue;
        const int d = f.next[static_cast<std::size_t>(c)];
        if (d < 0)
            continue;
        const int e = f.next[static_cast<std::size_t>(d)];
        if (e < 0)
            continue;
        const auto B = static_cast<std::size_t>(b), C = static_cast<std::size_t>(c),
                   Dd = static_cast<std::size_t>(d), E = static_cast<std::size_t>(e);
        // Points b and d must be close, so that joining them leaves no long gap in the curve.
        if (!(f.distance(B, Dd) < 2.0))
            continue;
        const double T = wrapAngle(linkDirection(f, a, B) - linkDirection(f, Dd, E));
        const double A1 = wrapAngle(linkDirection(f, a, B) - linkDirection(f, B, C));
        const double A2 = wrapAngle(linkDirection(f, C, Dd) - linkDirection(f, Dd, E));
        const double smaller = std::abs(A1) < std::abs(A2) ? A1 : A2;
        if (std::abs(smaller) > std::abs(T)) {
            f.next[B] = d;
            f.prev[Dd] = b;
            // Without links c belongs to no chain, and listChains passes over it.
            f.next[C] = -1;
            f.prev[C] = -1;
        }
    }
}

struct ChainedCurves
{
    std::vector<double> x, y;
    // Curve k takes the points from limits[k] up to but not including limits[k + 1].
    std::vector<int> limits; // M + 1 entries
};

// Writes the chains out as consecutive points and clears their links on the way, which is how a
// chain is kept from being listed twice. The field's links are used up afterwards.
ChainedCurves listChains(EdgeField& f)
{
    ChainedCurves curves;
    for (std::size_t i = 0; i < f.next.size(); ++i) {
        if (f.prev[i] < 0 && f.next[i] < 0)
            continue;
        curves.limits.push_back(static_cast<int>(curves.x.size()));
        auto k = static_cast<int>(i);
        // Goes back to the start of the chain. A closed chain has no start, so the walk ends at
        // the point whose predecessor is i.
        while (f.prev[static_cast<std::size_t>(k)] >= 0 &&
               f.prev[static_cast<std::size_t>(k)] != static_cast<int>(i))
            k = f.prev[static_cast<std::size_t>(k)];
        do {
            const auto K = static_cast<std::size_t>(k);
            curves.x.push_back(f.ex[K]);
            curves.y.push_back(f.ey[K]);
            // The successor is read before the links are cleared. On a closed chain the last point
            // still leads to the first, whose own link is gone by then, so the first point is
            // written once more and the curve ends there: a loop of 4 points is listed as 5.
            const int n = f.next[K];
            f.next[K] = -1;
            f.prev[K] = -1;
            k = n;
        } while (k >= 0);
    }
    curves.limits.push_back(static_cast<int>(curves.x.size()));
    return curves;
}

// Side 2 is the one the gradient points to, the brighter side of the edge, for lines and arcs
// alike.
struct RankSample
{
    double residual;
    int side;
    double distance;
};

// Whether the samples of one test distance reject the hypothesis of equal
// sides at fewer than one false alarm.
bool rankTest(const std::vector<RankSample>& sorted, double low, double r, double length,
              double logNT)
{
    std::vector<const RankSample*> selected;
    // `sorted` must be in order of rising residual, since positions in the selection serve as
    // ranks. The lower bound is exclusive, so with low = 0 a pixel exactly on the curve takes no
    // part.
    for (const RankSample& s : sorted)
        if (s.distance > low && s.distance <= r)
            selected.push_back(&s);
    long long c1 = 0, c2 = 0;
    for (const RankSample* s : selected)
        (s->side == 1 ? c1 : c2) += 1;
    if (c1 == 0 || c2 == 0)
        return false;
    double w = 0.0;
    std::size_t groupStart = 0;
    while (groupStart < selected.size()) {
        std::size_t groupEnd = groupStart + 1;
        while (groupEnd < selected.size() &&
               std::abs(selected[groupEnd]->residual - selected[groupStart]->residual) < kEpsilon)
            ++groupEnd;
        // Tied residuals share the mean of their ranks: entries in places 3 and 4 both count as
        // 3.5, so the order within a tie has no influence.
        const double meanRank = (static_cast<double>(groupStart + 1) + groupEnd) / 2.0;
        for (std::size_t k = groupStart; k < groupEnd; ++k)
            if (selected[k]->side == 2)
                w += meanRank;
        groupStart = groupEnd;
    }
    const double n1 = static_cast<double>(c1), n2 = static_cast<double>(c2);
    const double s = std::sqrt((n1 + n2 + 1.0) * n1 * n2 / 12.0);
    // The rank sum of side 2 less its smallest possible value and its expected excess, in standard
    // deviations. With 10 samples a side and every side 2 sample ranked higher, w is 155 and z is
    // (155 - 55 - 50) / 13.2, about 3.8.
    const double z = (w - n2 * (n2 + 1.0) / 2.0 - n1 * n2 / 2.0) / s;
    const double p = 0.5 * (1.0 - erfApprox(z / std::sqrt(2.0)));
    // In logarithms: p times the number of tests, which grows with the square of the length, must
    // stay below 1. A p that has rounded to exactly 0 is accepted without taking its logarithm.
    return p == 0.0 || std::log10(p) + 2.0 * std::log10(length) + logNT + std::log10(4.0) < 0.0;
}

// A stretch of a curve described as a chord or as an arc. The end points are filled in for both,
// the centre, radius and angles only for an arc; `length` is the chord or the arc length and feeds
// the count of tests.
struct CurvePiece
{
    bool line = true;
    double cx = 0, cy = 0, radius = 0;
    double start = 0, span = 0; // arc: increasing angle from `start`
    // Whether the angle grows on the way from the first point to the last. It decides which side
    // of the circle is side 1.
    bool increasing = true;
    double length = 0;
    double xi = 0, yi = 0, xj = 0, yj = 0;
};

// The line or arc through a piece's ends (and middle), when every point of
// the piece lies within sigma of it.
bool fitPiece(const ChainedCurves& c, int i, int j, double sigma, CurvePiece& piece)
{
    // The caller passes end points with different coordinates; with equal ones the chord would be
    // 0 and lineDistance would divide by it.
    const double xi = c.x[i], yi = c.y[i], xj = c.x[j], yj = c.y[j];
    const int m = i + (j - i) / 2;
    const double xm = c.x[m], ym = c.y[m];
    piece.xi = xi;
    piece.yi = yi;
    piece.xj = xj;
    piece.yj = yj;
    const double chord = std::hypot(xj - xi, yj - yi);
    auto lineDistance = [&](double px, double py) {
        return (-(yj - yi) * (px - xi) + (xj - xi) * (py - yi)) / chord;
    };
    // The middle point alone chooses the shape: when it lies within sigma of the chord only a line
    // is tried, and a failed line is not tried again as an arc.
    if (std::abs(lineDistance(xm, ym)) < sigma) {
        piece.line = true;
        piece.length = chord;
        for (int k = i; k <= j; ++k)
            if (std::abs(lineDistance(c.x[k], c.y[k])) > sigma)
                return false;
        return true;
    }
    // The circle through the three points.
    const double d = 2.0 * (xi * (ym - yj) + xm * (yj - yi) + xj * (yi - ym));
    if (d == 0.0)
        return false;
    const double si = xi * xi + yi * yi, sm = xm * xm + ym * ym, sj = xj * xj + yj * yj;
    piece.cx = (si * (ym - yj) + sm * (yj - yi) + sj * (yi - ym)) / d;
    piece.cy = (si * (xj - xm) + sm * (xi - xj) + sj * (xm - xi)) / d;
    piece.radius = std::hypot(xi - piece.cx, yi - piece.cy);
    piece.line = false;
    for (int k = i; k <= j; ++k)
        if (std::abs(std::hypot(c.x[k] - piece.cx, c.y[k] - piece.cy) - piece.radius) > sigma)
            return false;
    const double ai = std::atan2(yi - piece.cy, xi - piece.cx);
    const double am = std::atan2(ym - piece.cy, xm - piece.cx);
    const double aj = std::atan2(yj - piece.cy, xj - piece.cx);
    // Going up from the first point, the arc runs with rising angle if the middle comes before the
    // end. In the example above the angles are pi, pi/2 and 0, so it falls; start becomes 0, the
    // angle of the last point, and span is pi.
    piece.increasing = turnUp(ai, am) < turnUp(ai, aj);
    piece.start = piece.increasing ? ai : aj;
    piece.span = piece.increasing ? turnUp(ai, aj) : turnUp(aj, ai);
    piece.length = piece.radius * piece.span;
    return true;
}

// Collects the residuals of the pixels beside a piece, with their side and distance. It scans the
// box around the curve points, widened by `reach` and cut to the picture, and drops pixels that
// lie beyond the ends of the piece.
std::vector<RankSample> pieceSamples(const ChainedCurves& c, int i, int j, const CurvePiece& piece,
                                     const std::vector<double>& residual, int X, int Y,
                                     double reach)
{
    double minX = c.x[i], maxX = c.x[i], minY = c.y[i], maxY = c.y[i];
    for (int k = i; k <= j; ++k) {
        minX = std::min(minX, c.x[k]);
        maxX = std::max(maxX, c.x[k]);
        minY = std::min(minY, c.y[k]);
        maxY = std::max(maxY, c.y[k]);
    }
    const int x0 = std::max(0, static_cast<int>(static_cast<int>(minX) - reach));
    const int y0 = std::max(0, static_cast<int>(static_cast<int>(minY) - reach));
    // The extra 1 makes up for the fraction lost when the maximum is cut to an integer.
    const int x1 = std::min(X - 1, static_cast<int>(static_cast<int>(maxX) + 1 + reach));
    const int y1 = std::min(Y - 1, static_cast<int>(static_cast<int>(maxY) + 1 + reach));
    std::vector<RankSample> samples;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int side = 0;
            double distance = 0.0;
            if (piece.line) {
                const double dx = piece.xj - piece.xi, dy = piece.yj - piece.yi;
                // The pixel's foot on the chord, measured from the first point; below 0 or beyond
                // the length it lies past an end.
                const double along = ((x - piece.xi) * dx + (y - piece.yi) * dy) / piece.length;
                if (along < 0.0 || along > piece.length)
                    continue;
                const double signedDistance =
                    (-dy * (x - piece.xi) + dx * (y - piece.yi)) / piece.length;
                distance = std::abs(signedDistance);
                side = signedDistance < 0.0 ? 1 : 2;
            } else {
                const double angle = std::atan2(y - piece.cy, x - piece.cx);
                if (turnUp(piece.start, angle) > piece.span)
                    continue;
                const double fromCentre = std::hypot(x - piece.cx, y - piece.cy);
                distance = std::abs(fromCentre - piece.radius);
                const bool outside = fromCentre > piece.radius;
                // Matches the numbering used for lines: where the angle rises, the outside of the
                // circle is side 1, and where it falls, the inside is.
                side = outside == piece.increasing ? 1 : 2;
            }
            if (distance > reach)
                continue;
            samples.push_back({residual[static_cast<std::size_t>(y) * X + x], side, distance});
        }
    return samples;
}

// The memory comes from malloc, so the receiver releases it with free, as simplifyContours does.
template <typename T> T* copyOut(const std::vector<T>& values)
{
    if (values.empty())
        return static_cast<T*>(std::malloc(sizeof(T)));
    auto* out = static_cast<T*>(std::malloc(values.size() * sizeof(T)));
    if (!out)
        stopWith("xmalloc: out of memory");
    std::copy(values.begin(), values.end(), out);
    return out;
}

} // namespace

// Returns N points in x and y and M curves, curve k running from curve_limits[k] up to
// curve_limits[k + 1]. p1 scales the margin by which the sides must differ, p2 and p3 give the
// blur, p5 is the first test distance and p4 the factor to the next. Bad input throws; a picture
// without chained edge points leaves the pointers null and the counts 0.
void smooth_contours(double** x, double** y, int* N, int** curve_limits, int* M,
                     const double* image, int X, int Y, double p1, double p2, double p3, double p4,
                     double p5)
{
    *x = *y = nullptr;
    *curve_limits = nullptr;
    *N = *M = 0;
    // Multiplied as long long, so a large picture cannot overflow int in this check.
    if (static_cast<long long>(X) * Y == 0)
        stopWith("xmalloc: zero size");
    // p2 = 1.6 and p3 = 1.4 give about 1.75. A p2 of 1 gives 0 and one between -1 and 1 gives NaN;
    // the negated comparison below stops both.
    const double sigma = p3 * std::sqrt(p2 * p2 - 1.0);
    if (!(sigma > 0.0))
        stopWith("gaussian_filter: sigma must be positive");
    if (!image || X < 1 || Y < 1)
        stopWith("gaussian_filter: invalid image");
    // The largest test distance, and also how far from the curve samples are taken. p4 = 2.9 and
    // p5 = 1.2 give 3.48, so the distances tested are 1.2 and 3.48.
    const double reach = p4 * p5;
    // Without a positive test distance the search for the minimal length
    // below would never end.
    if (!(reach > 0.0) || !std::isfinite(reach))
        stopWith("smooth_contours: the test distances must be positive");

    // The part of the test count that depends on the picture's size, as a base 10 logarithm: about
    // 9.66 for 1000 by 1000 pixels.
    const double logNT = 1.5 * std::log10(X) + 1.5 * std::log10(Y) + 0.6649426814583266;
    // Finds the shortest span worth testing. z is what rankTest would give for t samples a side
    // with the two sides perfectly separated; while even that fails the threshold, a piece is too
    // short to pass, so the main loop leaves such pieces out.
    int minSpan = 1;
    for (;; ++minSpan) {
        const double t = reach * minSpan;
        const double z = (t * t / 2.0) / std::sqrt((2.0 * t + 1.0) * t * t / 12.0);
        const double p = 0.5 * (1.0 - erfApprox(z / std::sqrt(2.0)));
        if (2.0 * std::log10(minSpan) + logNT + std::log10(4.0) + std::log10(p) < 0.0)
            break;
    }

    const std::vector<double> smooth = gaussianSmooth(image, X, Y, sigma);
    const std::size_t size = smooth.size();
    std::vector<double> residual(size);
    // What the blur took away. Across a step from dark to bright it is negative on the dark side
    // and positive on the bright one, which is the difference the rank test looks for.
    for (std::size_t i = 0; i < size; ++i)
        residual[i] = image[i] - smooth[i];

    EdgeField field;
    field.X = X;
    field.Y = Y;
    field.gx.assign(size, 0.0);
    field.gy.assign(size, 0.0);
    // The value -1 has to be there before edgePoints runs, since that function writes only the
    // pixels where it finds an edge.
    field.ex.assign(size, -1.0);
    field.ey.assign(size, -1.0);
    field.next.assign(size, -1);
    field.prev.assign(size, -1);
    edgePoints(field, smooth);
    chainEdgePoints(field);
    removeSpurs(field);
    const ChainedCurves curves = listChains(field);
    if (curves.x.empty())
        return;

    // `covered` saves work and `output` is the result: a piece that fits its shape but fails the
    // test marks points as covered without putting them out.
    std::vector<char> covered(curves.x.size(), 0), output(curves.x.size(), 0);
    const double bias = p1 * 0.616793;
    for (std::size_t curve = 0; curve + 1 < curves.limits.size(); ++curve) {
        const int first = curves.limits[curve], last = curves.limits[curve + 1] - 1;
        // For each first point the longest piece is tried first, so that a long piece can make the
        // shorter ones within it unnecessary.
        for (int i = first; i <= last; ++i)
            for (int j = last; j - i > minSpan; --j) {
                // Equal end points occur on closed curves, whose first point is listed again at
                // the end; they have no chord to fit.
                if ((covered[i] && covered[j]) ||
                    (curves.x[i] == curves.x[j] && curves.y[i] == curves.y[j]))
                    continue;
                CurvePiece piece;
                if (!fitPiece(curves, i, j, sigma, piece))
                    continue;
                // Three points at either end stay open, so that other pieces can still begin or
                // end near the ends of this one.
                for (int k = i + 3; k <= j - 3; ++k)
                    covered[k] = 1;
                std::vector<RankSample> samples =
                    pieceSamples(curves, i, j, piece, residual, X, Y, reach);
                // Raising the darker side by the margin means that the brighter side must exceed
                // it by more than that. It has to happen before the sort, because it changes the
                // order.
                for (RankSample& s : samples)
                    if (s.side == 1)
                        s.residual += bias;
                std::stable_sort(samples.begin(), samples.end(),
                                 [](const RankSample& a, const RankSample& b) {
                                     return a.residual < b.residual;
                                 });
                bool meaningful = false;
                if (!samples.empty() && p5 <= reach)
                    for (double r = p5; r <= reach && !meaningful; r *= p4) {
                        // The second test leaves out pixels within half a pixel of the curve,
                        // where the side is least certain; passing either test is enough.
                        meaningful = rankTest(samples, 0.0, r, piece.length, logNT) ||
                                     rankTest(samples, 0.5, r, piece.length, logNT);
                        // A factor of 1 would test the same distance for ever.
                        if (!(p4 > 1.0))
                            break;
                    }
                if (meaningful)
                    for (int k = i; k <= j; ++k)
                        covered[k] = output[k] = 1;
            }
    }

    std::vector<double> outX, outY;
    std::vector<int> limits{0};
    // Each unbroken run of accepted points becomes a curve, and runs do not cross from one chain
    // to the next. Flags 1, 1, 0, 1 in one chain give the limits 0, 2, 3 and so two curves.
    for (std::size_t curve = 0; curve + 1 < curves.limits.size(); ++curve) {
        bool inRun = false;
        for (int k = curves.limits[curve]; k < curves.limits[curve + 1]; ++k) {
            if (output[k]) {
                outX.push_back(curves.x[k]);
                outY.push_back(curves.y[k]);
                inRun = true;
            } else if (inRun) {
                limits.push_back(static_cast<int>(outX.size()));
                inRun = false;
            }
        }
        if (inRun)
            limits.push_back(static_cast<int>(outX.size()));
    }
    *x = copyOut(outX);
    *y = copyOut(outY);
    *curve_limits = copyOut(limits);
    *N = static_cast<int>(outX.size());
    *M = static_cast<int>(limits.size()) - 1;
}

// The flag without a name has no effect. The picture needs 3 or 4 channels for the conversion to
// grey, and errors thrown by smooth_contours pass through to the caller.
std::vector<std::vector<cv::Point2f>> simplifyContours(const cv::Mat& image, bool, double p1,
                                                       double p2, double p3, double p4, double p5)
{
    cv::Mat grey;
    cv::cvtColor(image, grey, cv::COLOR_RGB2GRAY);
    std::vector<double> pixels(static_cast<std::size_t>(grey.rows) * grey.cols);
    for (int r = 0; r < grey.rows; ++r)
        for (int c = 0; c < grey.cols; ++c)
            pixels[static_cast<std::size_t>(r) * grey.cols + c] = grey.at<uchar>(r, c);
    double *x = nullptr, *y = nullptr;
    int *limits = nullptr, n = 0, m = 0;
    smooth_contours(&x, &y, &n, &limits, &m, pixels.data(), grey.cols, grey.rows, p1, p2, p3, p4,
                    p5);
    std::vector<std::vector<cv::Point2f>> contours;
    // Without any curve m is 0, so the null arrays are not read, and free accepts null.
    for (int k = 0; k < m; ++k) {
        std::vector<cv::Point2f> contour;
        for (int i = limits[k]; i < limits[k + 1]; ++i)
            contour.emplace_back(static_cast<float>(x[i]), static_cast<float>(y[i]));
        contours.push_back(std::move(contour));
    }
    std::free(x);
    std::free(y);
    std::free(limits);
    return contours;
}

std::vector<std::vector<cv::Point2f>> simplifyContours2(const cv::Mat& image, bool unused,
                                                        double p1, double p2, double p3, double p4,
                                                        double p5)
{
    return simplifyContours(image, unused, p1, p2, p3, p4, p5);
}

cv::Mat simplifyContoursToImage(const cv::Mat& image, bool close, double p1)
{
    // Everything but p1 is fixed here: a blur of about 1.75 pixels and test distances of 1.2 and
    // 3.48.
    const auto contours = simplifyContours2(image, false, p1, 1.6, 1.4, 2.9, 1.2);
    cv::Mat out(image.rows, image.cols, CV_8UC1, cv::Scalar(0));
    // Points have sub-pixel positions and are rounded to the nearest pixel for drawing.
    auto pixel = [](const cv::Point2f& p) { return cv::Point(cvRound(p.x), cvRound(p.y)); };
    for (const std::vector<cv::Point2f>& contour : contours) {
        if (contour.size() < 2)
            continue;
        for (std::size_t i = 1; i < contour.size(); ++i)
            cv::line(out, pixel(contour[i - 1]), pixel(contour[i]), cv::Scalar(255), 1,
                     cv::LINE_AA);
        const cv::Point2f& first = contour.front();
        const cv::Point2f& last = contour.back();
        // Only a gap shorter than 50 pixels is bridged; a curve whose ends are farther apart stays
        // open even when closing is asked for.
        if (close && contour.size() >= 3 && first != last &&
            std::hypot(first.x - last.x, first.y - last.y) < 50.0f)
            cv::line(out, pixel(first), pixel(last), cv::Scalar(255), 1, cv::LINE_AA);
    }
    return out;
}
