#pragma once
// Holding tabs with scripted answers for the tab-splice tests.

#include "toolpath/engine/PathSupport.h"

#include <glm/vec2.hpp>

#include <vector>

namespace enginetest {

// Answers every whole-path question with the same stretch and run, and
// counts which form it was asked through.
class FixedTab : public PathSupport
{
public:
    FixedTab(int nearest, int entry, int exit, std::vector<PathVertex> run)
        : nearest(nearest), entry(entry), exit(exit), run(std::move(run))
    {
    }
    bool inside(const glm::dvec3&) const override { return false; }
    bool isIntersect(const glm::dvec3&, const glm::dvec3&, std::vector<PathVertex>&) const override
    {
        return false;
    }
    std::vector<glm::vec3> getVertices() const override { return {}; }
    std::vector<glm::vec3> getOutlinePoints() const override { return {}; }
    bool isIntersectYK(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                       int& nearestIndex, int& entryIndex, int& exitIndex,
                       int passIndex) const override
    {
        ++askedWithPass;
        lastPassIndex = passIndex;
        return answer(path, out, nearestIndex, entryIndex, exitIndex);
    }
    bool isIntersectNew(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                        int& nearestIndex, int& entryIndex, int& exitIndex) const override
    {
        ++askedWithoutPass;
        return answer(path, out, nearestIndex, entryIndex, exitIndex);
    }

    mutable int askedWithPass = 0;
    mutable int askedWithoutPass = 0;
    mutable int lastPassIndex = -100;

protected:
    virtual bool answer(const std::vector<PathVertex>&, std::vector<PathVertex>& out,
                        int& nearestIndex, int& entryIndex, int& exitIndex) const
    {
        out = run;
        nearestIndex = nearest;
        entryIndex = entry;
        exitIndex = exit;
        return true;
    }

    int nearest;
    int entry;
    int exit;
    std::vector<PathVertex> run;
};

// A tab between two places of the path: the stretch runs from the vertex
// at `from` to the next vertex at `to` (wrapping past the end of the ring
// when needed). Keeps every path it was shown.
class PlacedTab : public FixedTab
{
public:
    PlacedTab(glm::dvec2 from, glm::dvec2 to, std::vector<PathVertex> run)
        : FixedTab(0, 0, 0, std::move(run)), from(from), to(to)
    {
    }

    mutable std::vector<std::vector<PathVertex>> shown;

protected:
    bool answer(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                int& nearestIndex, int& entryIndex, int& exitIndex) const override
    {
        shown.push_back(path);
        const int n = static_cast<int>(path.size());
        int start = -1;
        for (int i = 0; i < n && start < 0; ++i)
            if (at(path, i) == from)
                start = i;
        if (start < 0)
            return false;
        int end = -1;
        for (int k = 1; k <= n && end < 0; ++k)
            if (at(path, (start + k) % n) == to)
                end = (start + k) % n;
        out = run;
        nearestIndex = start;
        entryIndex = start;
        exitIndex = end;
        return end >= 0;
    }

private:
    static glm::dvec2 at(const std::vector<PathVertex>& path, int i)
    {
        return {path[static_cast<size_t>(i)].x, path[static_cast<size_t>(i)].y};
    }

    glm::dvec2 from;
    glm::dvec2 to;
};

} // namespace enginetest
