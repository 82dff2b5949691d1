// The roughing passes of a rotary relief operation: layers closing in on
// the axis, each as rings round it stepped along it or as lines along it
// stepped round it, every cell of a pass classified against the tool map
// (the cylinder map under the cutter's footprint); then the partition into
// the cutting order, an entry ramp in front of the whole path and the
// thinning of straight runs.
#include "toolpath/heightmap/engine/Fbvh.h"

#include "toolpath/heightmap/rotary/RotaryPasses.h"

#include "toolpath/heightmap/rotary/CylinderEnvelope.h"

#include "toolpath/heightmap/rotary/RotaryCells.h"
#include "toolpath/heightmap/rotary/RotaryRamps.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fbvh {

namespace {

class PassBuilder
{
public:
    PassBuilder(FBVH& engine, HeightMap<glm::vec3>& tool, int horizontal)
        : e_(engine), tool_(tool), horizontal_(horizontal), width_(tool.width),
          radius_(engine.cylinderDiameter / 2.0),
          layers_(int(std::ceil(engine.cylinderDiameter / 2.0 / double(engine.stepDown))))
    {
        const float s0 = std::floor(engine.stepOver / engine.cellSize);
        step_ = s0 >= 2.0f ? int(std::min(s0, 1.0e6f)) : 1;
        rows_ = width_ > 0 ? int(engine.cylinderRays.size() / std::size_t(width_)) : 0;
        engine.getMaxAndMinX(firstRow_, lastRow_);
    }

    void run()
    {
        if (layers_ <= 0 || width_ <= 0 || rows_ <= 0)
            return;
        lineStep_ = step_;
        for (int layer = 1;; ++layer) {
            layer_ = layer;
            layerCuts_ = false;
            rampPending_ = layer >= 2;
            if (horizontal_)
                linesLayer();
            else
                ringsLayer();
            // The last layer lies on the axis: past it the cutter would
            // come out on the part's far side.
            if (!layerCuts_ || layer >= layers_)
                break;
            if (horizontal_)
                adaptLineStep();
        }
    }

private:
    LayerCell cellAt(int row, int column) const
    {
        return layerCell(e_, row, column, layer_, layers_);
    }

    PassPoint classify(const LayerCell& c, float d) const
    {
        return classifyCell(c, d, layer_, layers_, radius_);
    }

    // Whether the line through this cell still has material to cut.
    bool needsCutting(const LayerCell& c, float d) const
    {
        if (d > 10000.0f)
            return layer_ <= layers_;
        return c.layerDepth <= std::fabs(d) || c.layerDepth - std::fabs(d) <= c.layerStep;
    }

    // The point the classification would give, for the stock-box test.
    glm::vec3 wouldAppend(const LayerCell& c, float d) const
    {
        if (d < 0.0f)
            return c.layerDepth <= std::fabs(d) ? c.layer : c.start + c.inward * d;
        return classify(c, d).position;
    }

    float depth(int column, int row, int window, int wrap)
    {
        return e_.safePathGetPixelInt(tool_, column, row, window, wrap).z;
    }

    // Classifies one cell and appends its point; true when one was added.
    bool append(int row, int column, float d, bool closing)
    {
        const LayerCell c = cellAt(row, column);
        const PassPoint p = classify(c, d);
        if (!p.append)
            return false;
        layerCuts_ = layerCuts_ || p.cutting == 1;
        auto flag = int(c.degrees * 1000.0f + float(e_.angleBase));
        if (closing)
            flag += 360000;
        const int step = horizontal_ ? lineStep_ : step_;
        e_.emplace_back_Data(0, p.position, 0.0, flag, p.zFlag, c.start, 1.0,
                             LocationIndex{column, row, 0, layer_, step, p.cutting});
        return true;
    }

    // The layer's ramp, once, in front of the last point appended.
    void rampIfPending(bool forward)
    {
        if (!rampPending_)
            return;
        rampPending_ = false;
        if (e_.pathVertex.size() < 2)
            return;
        const std::size_t last = e_.pathVertex.size() - 1;
        e_.genRampingPath(horizontal_, tool_, width_, int(last), forward);
        // The ramp went in front of the last point: its location moves on
        // with it, or partitioning would read a ramp point in its place.
        const std::size_t moved = e_.pathVertex.size() - 1;
        for (auto it = e_.locationIndexes.rbegin(); it != e_.locationIndexes.rend(); ++it)
            if (std::size_t(it->vertexIndex) == last) {
                it->vertexIndex = int32_t(moved);
                break;
            }
    }

    bool rowInRange(int row, int step) const
    {
        return firstRow_ - step < row && row < lastRow_ + step;
    }

    int clampRow(int row) const { return std::max(firstRow_, std::min(row, lastRow_)); }

    void ringsLayer()
    {
        for (int row = rows_ - 1; row >= 0; row -= step_) {
            if (!rowInRange(row, step_))
                continue;
            const int rr = clampRow(row);
            for (int col = 0; col < width_; ++col) {
                append(rr, col, depth(col, rr, step_, 0), false);
                if (col == 0)
                    rampIfPending(true);
            }
            append(rr, 0, depth(0, rr, step_, 0), true);
        }
    }

    void linesLayer()
    {
        bool appended = false;
        for (int col = 0; col < width_; col += lineStep_) {
            bool needs = false;
            bool inStock = false;
            for (int row = firstRow_; row <= lastRow_; ++row) {
                const float d = depth(col, row, lineStep_, 1);
                const LayerCell c = cellAt(row, col);
                needs = needs || needsCutting(c, d);
                inStock = inStock || e_.localStockBox.contain(wouldAppend(c, d));
                if (needs && inStock)
                    break;
            }
            layerCuts_ = layerCuts_ || needs;
            int endRow = -1;
            if (needs && (!e_.checkStockBox || inStock)) {
                for (int k = 0; k < rows_; ++k) {
                    const int row = ascending_ ? k : rows_ - 1 - k;
                    if (!rowInRange(row, lineStep_))
                        continue;
                    const int rr = clampRow(row);
                    endRow = rr;
                    if (append(rr, col, depth(col, rr, lineStep_, 1), false) && !appended) {
                        appended = true;
                        rampIfPending(ascending_);
                    }
                }
                ascending_ = !ascending_;
            } else {
                if (ascending_ && firstRow_ <= lastRow_)
                    endRow = firstRow_;
                else if (!ascending_ && lastRow_ > firstRow_ - lineStep_)
                    endRow = lastRow_;
                if (endRow >= 0 && append(endRow, col, depth(col, endRow, lineStep_, 1), false) &&
                    !appended) {
                    appended = true;
                    rampIfPending(ascending_);
                }
            }
            if (col == width_ - 1 && endRow >= 0)
                append(endRow, 0, depth(0, endRow, lineStep_, 1), true);
        }
    }

    // Keeps the stepover about constant on the smaller radius, with at
    // least 36 lines a layer where the map is wide enough, and never less
    // than one column.
    void adaptLineStep()
    {
        const double cells = std::max(1.0, std::trunc(double(e_.stepOver / e_.cellSize)));
        const double ringRadius =
            std::max(double(e_.stepDown), std::fabs(radius_ - double(layer_) * e_.stepDown));
        double next = std::trunc(cells * radius_ / ringRadius);
        if (!(next >= 1.0))
            next = 1.0;
        lineStep_ = int(std::min(next, double(width_)));
        if (width_ / lineStep_ <= 35)
            lineStep_ = width_ / 36;
        lineStep_ = std::max(lineStep_, 1);
    }

    FBVH& e_;
    HeightMap<glm::vec3>& tool_;
    int horizontal_ = 0;
    int width_ = 0;
    int rows_ = 0;
    double radius_ = 0.0;
    int layers_ = 0;
    int step_ = 1;
    int lineStep_ = 1;
    int firstRow_ = 0;
    int lastRow_ = 0;
    int layer_ = 1;
    bool layerCuts_ = false;
    bool rampPending_ = false;
    bool ascending_ = true;
};

// A vertex with w above 0.5 starts a link (a rapid); any other a cut.
bool startsLink(const glm::vec4& v)
{
    return v.w > 0.5f;
}

bool sameDirection(const glm::vec4& a, const glm::vec4& b, const glm::vec4& c)
{
    const glm::vec3 u(b - a);
    const glm::vec3 v(c - b);
    const float lu = glm::length(u);
    const float lv = glm::length(v);
    if (!(lu > 0.0f) || !(lv > 0.0f))
        return false;
    return u * (1.0f / lu) == v * (1.0f / lv);
}

} // namespace

void finishRotaryPath(FBVH& e, const HeightMap<glm::vec3>& tool, int horizontal)
{
    const std::size_t n = e.pathVertex.size();
    const glm::vec4 first = e.pathVertex.front();
    const int firstFlag = e.pathFlags.at(0);
    RampPoints entry;
    if (e.useRamping) {
        e.rampingAngle2 = e.rampingAngle;
        e.depthLimit = -7.12f;
        entry = horizontal ? axialEntryRamp2(e, tool, first, firstFlag)
                           : circumferentialEntryRamp2(e, tool, first, firstFlag, first);
    }
    std::vector<glm::vec4> vertices(entry.points);
    std::vector<int> flags =
        horizontal ? std::vector<int>(entry.points.size(), firstFlag) : entry.codes;
    std::vector<unsigned> zFlags(entry.points.size(), e.pathZFlags.at(0));
    std::vector<glm::vec3> rays(entry.points.size(), e.rayPathVertex.at(0));
    std::vector<double> speeds(entry.points.size(), e.speeds.at(0));
    const auto keep = [&](std::size_t k) {
        vertices.push_back(e.pathVertex.at(k));
        flags.push_back(e.pathFlags.at(k));
        zFlags.push_back(e.pathZFlags.at(k));
        rays.push_back(e.rayPathVertex.at(k));
        speeds.push_back(e.speeds.at(k));
    };
    keep(0);
    // A vertex where the move kind changes stays even on a straight run: a
    // link's descent ends where the proof of its rapid ends, and dropping
    // that vertex would carry the rapid on into the cut below it.
    if (n >= 3)
        for (std::size_t k = 1; k + 1 < n; ++k)
            if (startsLink(e.pathVertex[k - 1]) != startsLink(e.pathVertex[k]) ||
                !sameDirection(e.pathVertex[k - 1], e.pathVertex[k], e.pathVertex[k + 1]))
                keep(k);
    if (n >= 2)
        keep(n - 1);
    e.pathVertex = std::move(vertices);
    e.pathFlags = std::move(flags);
    e.pathZFlags = std::move(zFlags);
    e.rayPathVertex = std::move(rays);
    e.speeds = std::move(speeds);
}

LayerCell layerCell(const FBVH& e, int row, int column, int layer, int layers)
{
    const auto width = std::size_t(e.heightMap ? e.heightMap->width : 0);
    const glm::vec4& s = e.cylinderRays.at(std::size_t(row) * width + std::size_t(column));
    LayerCell c;
    c.start =
        glm::vec3(s.x + e.cylinderStart.x, s.y + e.cylinderOrigin.y, s.z + e.cylinderOrigin.z);
    c.axis = glm::vec3(c.start.x, e.cylinderOrigin.y, e.cylinderOrigin.z);
    const float length = std::hypot(s.y, s.z);
    if (length > 0.0f)
        c.inward = glm::vec3(0.0f, -s.y, -s.z) / length;
    const glm::vec3 v = (c.start - c.axis) / float(layers);
    c.layer = c.axis + v * float(layers - layer);
    c.layerDepth = glm::length(c.layer - c.start);
    c.layerStep = glm::length(v);
    c.degrees = s.w;
    return c;
}

PassPoint classifyCell(const LayerCell& c, float d, int layer, int layers, double radius)
{
    PassPoint p;
    if (d > 10000.0f) {
        p.append = true;
        p.position = layer < layers ? c.layer : c.axis;
        p.cutting = layer <= layers ? 1 : 0;
    } else if (d < 0.0f) {
        p.append = layer == 1;
        p.position = c.start + c.inward * d;
    } else if (c.layerDepth <= std::fabs(d)) {
        p.append = true;
        p.position = c.layer;
        p.zFlag = double(c.layerDepth) <= radius ? 0 : 1;
        p.cutting = 1;
    } else {
        p.append = true;
        p.position = c.start + c.inward * d;
        p.zFlag = double(d) <= radius ? 0 : 1;
        p.cutting = c.layerDepth - std::fabs(d) <= c.layerStep ? 1 : 0;
    }
    return p;
}

void recordRotaryPasses(FBVH& e, HeightMap<glm::vec3>& tool, int horizontal)
{
    PassBuilder(e, tool, horizontal).run();
}

void FBVH::genCylinderToScene2(const std::vector<Mesh*>& meshes, glm::AABB box, int horizontal,
                               bool, int unusedInt, bool)
{
    genCylinderToScene3(meshes, box, horizontal, false, unusedInt, false);
}

void FBVH::genCylinderToScene3(const std::vector<Mesh*>&, glm::AABB, int horizontal, bool, int,
                               bool)
{
    if (!(stepDown > 0.0f) || !std::isfinite(stepDown))
        throw std::invalid_argument("The step down must be above 0.");
    const HeightMap<glm::vec3> none;
    const HeightMap<glm::vec3>& cylinder = heightMap ? *heightMap : none;

    // The tool map lives only for this call. A failed device filter is
    // replaced by the processor's: a zero map would read as surfaces on
    // the outer cylinder, a path that cuts nothing.
    HeightMap<glm::vec3> tool(cylinder.width, cylinder.height);
    HeightMap<float> point(1, 1);
    const HeightMap<float>& knife = knifeHeightMap ? *knifeHeightMap : point;
    if (knifeProfile.known()) {
        const double pitch =
            cylinderRows > 0 ? double(cylinderSize.x) / double(cylinderRows) : double(cellSize);
        cylinderCutterEnvelope(cylinder, cylinderDiameter / 2.0, pitch, knifeProfile, tool);
    } else {
        cylinderFootprintFilterFastest(cylinder, knife, tool, knifeHeight);
    }

    clearData();
    recordRotaryPasses(*this, tool, horizontal);
    partitionProcessing(horizontal, tool);
    if (pathVertex.empty())
        return;
    angleBaseNext = uint32_t(std::ceil(float(unsigned(pathFlags.back())) / 360000.0f) * 360000.0f);
    finishRotaryPath(*this, tool, horizontal);
}

} // namespace fbvh
