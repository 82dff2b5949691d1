#pragma once
// Least-squares circles for the segment fitter: the point set `Data`, the
// fitted `Circle`, the Hyper fit (a hyperaccurate algebraic fit) and the
// arc facts of a point run about a circle.

#include <vector>

struct Data
{
    Data() = default;
    // `n` points at the origin.
    explicit Data(int n);
    // The first `n` values of each array.
    Data(int n, const double* x, const double* y);

    // meanX and meanY from the points.
    void means();
    // Moves the points so that their means are 0.
    void center();
    // Divides the coordinates by their root mean square.
    void scale();
    // The points, seven significant digits, on the standard output.
    void print() const;

    int size = 0;
    std::vector<double> xs;
    std::vector<double> ys;
    double meanX = 0.0;
    double meanY = 0.0;
};

struct Circle
{
    Circle() = default;
    Circle(double x, double y, double r) : centerX(x), centerY(y), radius(r) {}

    // Centre, radius, sigma, gradient and counts, ten significant digits,
    // on the standard output.
    void print() const;

    double centerX = 0.0;
    double centerY = 0.0;
    double radius = 1.0;
    double sigma = 0.0; // largest radial deviation of the fitted points
    double gradient = 0.0;
    double gradientX = 0.0;
    double gradientY = 0.0;
    int iterations = 0;
    int innerIterations = 0;
    // The arc of the fitted run: angles of its first and last point
    // (radians, -1 when unknown) and its turning sense.
    double startAngle = -1.0;
    double endAngle = -1.0;
    bool ccw = true;
};

// The Hyper fit of the points, with sigma and the arc facts filled in.
Circle fitCircleHyper(Data& data);

// Sets the circle's angles and turning sense from the run; returns the
// largest |distance - radius| of its points.
double computeArcInfo(const Data& data, Circle& circle);
