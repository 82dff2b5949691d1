#include "import/image/BezierFit.h"

#include <algorithm>

namespace {

using Hpoint = BezierFit::Hpoint;

Hpoint combine(double a, const Hpoint& p, double b, const Hpoint& q)
{
    return {a * p.x + b * q.x, a * p.y + b * q.y};
}

double squaredDistance(const Hpoint& a, const Hpoint& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

BezierFit::~BezierFit()
{
    freeNodes();
}

void BezierFit::freeNodes()
{
    while (nodes) {
        Node* next = nodes->next;
        delete nodes;
        nodes = next;
    }
    nodeCount = 0;
}

BezierFit::Node* BezierFit::CreateNode()
{
    return new Node();
}

void BezierFit::storePoints(std::vector<Hpoint> given)
{
    points.clear();
    points.shrink_to_fit();
    const std::size_t least = closed ? 3 : 2;
    if (given.size() < least)
        return;
    points = std::move(given);
    if (closed)
        points.push_back(points.front());
}

int BezierFit::SetPoints(const std::vector<Hpoint>& given, bool)
{
    storePoints(given);
    return 0;
}

int BezierFit::SetPoints(const std::vector<cv::Point_<int>>& given, bool)
{
    std::vector<Hpoint> converted;
    converted.reserve(given.size());
    for (const cv::Point_<int>& p : given)
        converted.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    storePoints(std::move(converted));
    return 0;
}

bool BezierFit::SetFitMaxAllowSqDist(double value)
{
    if (!(value > 0.0))
        return false;
    tolerance = value;
    return true;
}

int BezierFit::FitCurve(double value)
{
    if (SetFitMaxAllowSqDist(value))
        FitCurve();
    return 0;
}

void BezierFit::FitInit()
{
    freeNodes();
    interpolated.assign(points.size(), Hpoint{});
    result.clear();
    const int n = static_cast<int>(points.size());
    std::vector<int> indices;
    if (closed && n >= 4)
        indices = {0, n / 2, n - 1};
    else if (!closed && n >= 2)
        indices = {0, n - 1};
    Node* last = nullptr;
    for (const int index : indices) {
        Node* node = CreateNode();
        node->index = index;
        (last ? last->next : nodes) = node;
        last = node;
        ++nodeCount;
    }
}

int BezierFit::FitCurve()
{
    FitInit();
    for (Node* node = nodes; node && node->next;) {
        SegmentFit(node->index, node->next->index, node->ctrl);
        BezierInterpret(node->index, node->next->index, node->ctrl);
        int worst = node->index;
        double worstSq = 0.0;
        FindMaxSqDist(node->index, node->next->index, worst, worstSq);
        // A span of two points fits exactly, so splitting always ends.
        if (worstSq > tolerance && worst != node->index && worst != node->next->index) {
            Node* split = CreateNode();
            split->index = worst;
            split->next = node->next;
            node->next = split;
            ++nodeCount;
            continue;
        }
        node->fitted = true;
        node = node->next;
    }
    for (const Node* node = nodes; node && node->next; node = node->next)
        result.push_back({node->ctrl[0], node->ctrl[1], node->ctrl[2], node->ctrl[3]});
    return 0;
}

void BezierFit::SegmentFit(int first, int last, Hpoint (&ctrl)[4])
{
    const std::vector<Hpoint>& p = points;
    ctrl[0] = p[first];
    ctrl[3] = p[last];
    const int d = last - first;
    switch (d) {
    case 0:
        ctrl[1] = ctrl[2] = p[first];
        return;
    case 1:
        ctrl[1] = p[first];
        ctrl[2] = p[last];
        return;
    case 2:
        ctrl[1] = ctrl[2] = p[first + 1];
        return;
    case 3:
        ctrl[1] = p[first + 1];
        ctrl[2] = p[first + 2];
        return;
    default:
        break;
    }
    double a11 = 0, a12 = 0, a22 = 0;
    Hpoint v1, v2;
    double t = 0.0;
    const double step = 1.0 / (d + 1);
    for (int k = 0; k <= d; ++k, t += step) {
        const double s = 1.0 - t;
        const double b1 = 3.0 * t * s * s, b2 = 3.0 * t * t * s;
        const Hpoint r = combine(1.0, p[first + k], -(s * s * s), ctrl[0]);
        const Hpoint residual = combine(1.0, r, -(t * t * t), ctrl[3]);
        a11 += b1 * b1;
        a12 += b1 * b2;
        a22 += b2 * b2;
        v1 = combine(1.0, v1, b1, residual);
        v2 = combine(1.0, v2, b2, residual);
    }
    const double det = a11 * a22 - a12 * a12;
    if (det == 0.0) {
        ctrl[1] = ctrl[0];
        ctrl[2] = ctrl[3];
        return;
    }
    ctrl[1] = combine(a22 / det, v1, -a12 / det, v2);
    ctrl[2] = combine(a11 / det, v2, -a12 / det, v1);
}

void BezierFit::BezierInterpret(int first, int last, const Hpoint (&ctrl)[4])
{
    if (last < first)
        return;
    const double step = last > first ? 1.0 / (last - first) : 0.0;
    double t = 0.0;
    for (int k = first; k <= last; ++k, t += step) {
        const double s = 1.0 - t;
        const double w0 = s * s * s, w1 = 3.0 * t * s * s, w2 = 3.0 * t * t * s, w3 = t * t * t;
        interpolated[k] = {w0 * ctrl[0].x + w1 * ctrl[1].x + w2 * ctrl[2].x + w3 * ctrl[3].x,
                           w0 * ctrl[0].y + w1 * ctrl[1].y + w2 * ctrl[2].y + w3 * ctrl[3].y};
    }
}

void BezierFit::FindMaxSqDist(int first, int last, int& index, double& sqDist)
{
    index = first;
    sqDist = squaredDistance(points[first], interpolated[first]);
    for (int k = first + 1; k <= last; ++k) {
        const double distance = squaredDistance(points[k], interpolated[k]);
        if (distance > sqDist) {
            sqDist = distance;
            index = k;
        }
    }
}

void BezierFit::Clear()
{
    freeNodes();
    points.clear();
    interpolated.clear();
    result.clear();
}

void BezierFit::DrawResultOnMat(cv::Mat& image, int segment, cv::Scalar& colour)
{
    if (segment < 0 || segment > nodeCount - 2 || image.empty() || image.depth() != CV_8U)
        return;
    const Node* node = nodes;
    for (int i = 0; i < segment && node; ++i)
        node = node->next;
    if (!node || !node->next)
        return;
    const int channels = image.channels();
    const int written = std::min(channels, 3);
    for (int k = node->index; k <= node->next->index; ++k) {
        const int x = static_cast<int>(interpolated[k].x);
        const int y = static_cast<int>(interpolated[k].y);
        if (y >= image.rows || x < 0 || y < 0 || x >= image.cols)
            return;
        uchar* pixel = image.ptr<uchar>(y) + static_cast<std::size_t>(channels) * x;
        for (int c = 0; c < written; ++c)
            pixel[c] = cv::saturate_cast<uchar>(colour[c]);
    }
}

void BezierFit::DrawResultOnMat(cv::Mat& image, cv::Scalar& colour1, cv::Scalar& colour2)
{
    for (int segment = 0; segment < GetbezierNum(); ++segment)
        DrawResultOnMat(image, segment, segment % 2 == 0 ? colour1 : colour2);
}
