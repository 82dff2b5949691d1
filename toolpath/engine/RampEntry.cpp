#include "toolpath/engine/RampEntry.h"

#include "toolpath/engine/PathContant.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <stdexcept>

namespace OffsetEngine {

namespace {

// A leg count: zero, negative or not finite means no legs (and counts as
// even).
double legCount(double ratio)
{
    const double count = std::ceil(ratio);
    return std::isfinite(count) && count > 0.0 ? count : 0.0;
}

bool isOdd(double count)
{
    return std::fmod(count, 2.0) == 1.0;
}

// The point at distance `limit` along the walk, on the segment a -> b that
// brought the walked distance from below `limit` to `walked`.
glm::dvec2 crossing(const glm::dvec2& a, const glm::dvec2& b, double walked, double limit)
{
    const double length = glm::distance(a, b);
    if (length == 0.0)
        return b;
    return b - (b - a) * (walked - limit) / length;
}

class RampWalk
{
public:
    RampWalk(const PointList& pass, const RampSettings& settings)
        : pass(pass), working(PathContant::working_height)
    {
        for (size_t i = 1; i < pass.size(); ++i)
            passLength += glm::distance(pass[i - 1], pass[i]);
        if (settings.firstLayer) {
            descent = settings.rampStartHeight + settings.layerStep;
            slope = std::sin(settings.firstLayerRampAngle);
            const double start = static_cast<double>(settings.rampStartHeight) + working +
                                 static_cast<double>(settings.layerStep);
            startHeight = static_cast<float>(start);
        } else {
            descent = settings.layerStep;
            slope = std::sin(settings.rampAngle);
            startHeight = working + static_cast<double>(settings.layerStep);
        }
        needed = descent / slope;
        distance = settings.rampDistance;
    }

    std::vector<PathVertex> run()
    {
        const double P = passLength;
        const float L = distance;
        const float N = needed;
        appendVertex(pass.front(), startHeight, PathVertex::kRamp);
        walked.push_back(pass.front());
        if (L >= N && P >= L)
            straight();
        else if (N > L && P >= L)
            zigzagOverRampDistance();
        else if (N >= L && P < L)
            twoStageZigzag();
        else if (L > N && P < L && P >= N)
            straight();
        else if (L > N && P < L && P < N)
            zigzagOverPass();
        else
            out.clear(); // a setting that is not a number chooses no shape
        return out;
    }

private:
    double heightAt(double d) const { return startHeight - static_cast<double>(slope) * d; }
    double heightAtRampDistance() const
    {
        return startHeight - static_cast<double>(slope * distance);
    }

    void appendVertex(const glm::dvec2& p, double z, int32_t kind = PathVertex::kCut)
    {
        out.push_back(PathVertex{p.x, p.y, z, kind});
    }

    void checkSize(double legs, size_t perLeg) const
    {
        if (static_cast<double>(out.size()) + legs * static_cast<double>(perLeg) >
            static_cast<double>(kMaxRampVertices))
            throw std::invalid_argument("The ramp entry is too flat for its ramp distance: it "
                                        "would need more than 10000000 moves.");
    }

    void returnOverWalk()
    {
        for (auto p = walked.rbegin(); p != walked.rend(); ++p)
            appendVertex(*p, working);
    }

    void straight()
    {
        for (size_t i = 1; i < pass.size(); ++i) {
            d += glm::distance(pass[i - 1], pass[i]);
            if (static_cast<double>(slope) * d < static_cast<double>(descent)) {
                appendVertex(pass[i], heightAt(d));
                walked.push_back(pass[i]);
            } else {
                const glm::dvec2 end = crossing(pass[i - 1], pass[i], d, needed);
                appendVertex(end, working);
                walked.push_back(end);
                break;
            }
        }
        returnOverWalk();
    }

    // Forward along the pass until the walked distance reaches L.
    void firstLegToRampDistance()
    {
        for (size_t i = 1; i < pass.size(); ++i) {
            d += glm::distance(pass[i - 1], pass[i]);
            if (d < static_cast<double>(distance)) {
                appendVertex(pass[i], heightAt(d));
                walked.push_back(pass[i]);
            } else {
                const glm::dvec2 end = crossing(pass[i - 1], pass[i], d, distance);
                appendVertex(end, heightAtRampDistance());
                walked.push_back(end);
                d = distance;
                return;
            }
        }
    }

    // Legs back and forth over the walked path until the depth is reached
    // in the last of them, then the way back at full depth when the last
    // leg ended at the far end.
    void legsOverWalk()
    {
        const double k =
            legCount((static_cast<double>(needed) - distance) / static_cast<double>(distance));
        const PointList path = walked;
        checkSize(k, path.size() + 1);
        bool reached = false;
        for (double leg = 0.0; leg < k; leg += 1.0) {
            const bool backward = std::fmod(leg, 2.0) == 0.0;
            for (size_t step = 1; step < path.size(); ++step) {
                const size_t at = backward ? path.size() - 1 - step : step;
                const size_t from = backward ? at + 1 : at - 1;
                d += glm::distance(path[from], path[at]);
                if (d < static_cast<double>(needed)) {
                    appendVertex(path[at], heightAt(d));
                } else if (reached) {
                    appendVertex(path[at], working);
                } else {
                    appendVertex(crossing(path[from], path[at], d, needed), working);
                    appendVertex(path[at], working);
                    reached = true;
                }
            }
        }
        if (!isOdd(k))
            returnOverWalk();
    }

    void zigzagOverRampDistance()
    {
        firstLegToRampDistance();
        legsOverWalk();
    }

    // Legs over the pass's own points (backward first) that extend the
    // walked path until its length reaches `limit`; at `limit` the last
    // point is the crossing, at `endHeight` when given, else at the slope.
    // Returns whether the limit was reached.
    bool legsOverPass(double limit, double endHeight)
    {
        const double m = legCount((limit - passLength) / passLength);
        checkSize(m, pass.size());
        for (double leg = 0.0; leg < m; leg += 1.0) {
            const bool backward = std::fmod(leg, 2.0) == 0.0;
            for (size_t step = 1; step < pass.size(); ++step) {
                const size_t at = backward ? pass.size() - 1 - step : step;
                const size_t from = backward ? at + 1 : at - 1;
                d += glm::distance(pass[from], pass[at]);
                if (d < limit) {
                    appendVertex(pass[at], heightAt(d));
                    walked.push_back(pass[at]);
                } else {
                    const glm::dvec2 end = crossing(pass[from], pass[at], d, limit);
                    appendVertex(end, endHeight);
                    walked.push_back(end);
                    return true;
                }
            }
        }
        return false;
    }

    void walkWholePass()
    {
        for (size_t i = 1; i < pass.size(); ++i) {
            d += glm::distance(pass[i - 1], pass[i]);
            appendVertex(pass[i], heightAt(d));
            walked.push_back(pass[i]);
        }
    }

    void twoStageZigzag()
    {
        walkWholePass();
        if (legsOverPass(distance, heightAtRampDistance()))
            d = distance;
        legsOverWalk();
    }

    void zigzagOverPass()
    {
        walkWholePass();
        legsOverPass(needed, working);
        returnOverWalk();
    }

    const PointList& pass;
    const double working;
    double passLength = 0.0;
    float descent = 0.0f;
    float slope = 0.0f;
    float needed = 0.0f;
    float distance = 0.0f;
    double startHeight = 0.0;

    PointList walked;
    double d = 0.0;
    std::vector<PathVertex> out;
};

} // namespace

std::vector<PathVertex> rampEntry(const PointList& points, const RampSettings& settings)
{
    if (points.size() < 2)
        return {};
    return RampWalk(points, settings).run();
}

} // namespace OffsetEngine
