#pragma once
// Fits a chain of cubic Bezier segments to an ordered list of points: a few
// nodes on the list, one least-squares cubic per span between neighbouring
// nodes (end points held), and a span split at its worst point until every
// point lies within a squared distance of the curve. The spans on the left
// are finished before any span to their right.

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include <array>
#include <vector>

class BezierFit
{
public:
    struct Hpoint
    {
        double x = 0.0;
        double y = 0.0;
    };
    struct Node
    {
        Node* next = nullptr;
        bool fitted = false;
        int index = 0;
        Hpoint ctrl[4];
    };

    BezierFit() = default;
    BezierFit(const BezierFit&) = delete;
    BezierFit& operator=(const BezierFit&) = delete;
    ~BezierFit();

    // A closed contour (the only kind this fitter makes) of at least three
    // points is stored with its first point again at the end; fewer store
    // nothing. The flag has no effect. Both return 0.
    int SetPoints(const std::vector<Hpoint>& points, bool unused);
    int SetPoints(const std::vector<cv::Point_<int>>& points, bool unused);
    // Fits with the stored tolerance; returns 0.
    int FitCurve();
    // Stores a tolerance above 0 and fits; otherwise keeps the last results.
    int FitCurve(double tolerance);
    bool SetFitMaxAllowSqDist(double tolerance);
    double GetFitMaxAllowSqDist() const { return tolerance; }

    std::vector<std::array<Hpoint, 4>> GetFitResult() const { return result; }
    std::vector<Hpoint> GetFitInterpret() const { return interpolated; }
    int GetbezierNum() const { return nodeCount > 0 ? nodeCount - 1 : 0; }
    // The first node of the subdivision (null before a fit).
    const Node* firstNode() const { return nodes; }

    void SegmentFit(int first, int last, Hpoint (&ctrl)[4]);
    void BezierInterpret(int first, int last, const Hpoint (&ctrl)[4]);
    void FindMaxSqDist(int first, int last, int& index, double& sqDist);
    void FitInit();
    static Node* CreateNode();
    void Clear();

    // Paints segment `segment` (or every segment, alternating the colours)
    // of the fitted curve into an 8-bit image, stopping at its border.
    void DrawResultOnMat(cv::Mat& image, int segment, cv::Scalar& colour);
    void DrawResultOnMat(cv::Mat& image, cv::Scalar& colour1, cv::Scalar& colour2);

private:
    void freeNodes();
    void storePoints(std::vector<Hpoint> points);

    std::vector<Hpoint> points;
    std::vector<Hpoint> interpolated;
    Node* nodes = nullptr;
    int nodeCount = 0;
    std::vector<std::array<Hpoint, 4>> result;
    double tolerance = 0.0;
    bool closed = true;
};
